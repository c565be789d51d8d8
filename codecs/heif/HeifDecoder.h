// The HEIF codec (format code 3): heif-convert of the "libheif" component turns the file into a PNG
// that GDI+ reads; when it leaves no readable PNG the program decodes the file itself, each coded
// tile through the HEVC decoder, the tiles placed into one picture and turned as the file says.
// Results: 0 done, 1 stopped, 2 failed.
#pragma once

#include <cstdint>

class AvCodecContext;
class LComStream;
class LImage;
class LTaskContext;
struct HevcPacket;
struct ImageDecodeRequest;

// What composing a picture from its tiles needs. The decoder is made on demand; the owner deletes it.
struct HevcTileComposition {
    AvCodecContext* decoder = nullptr;
    HevcPacket* packets = nullptr; // tile order; not owned
    int32_t width = 0;             // the picture before turning
    int32_t height = 0;
    int32_t columns = 0;
    int32_t rows = 0;
    int32_t rotation = 0; // degrees anticlockwise
};

// The codec entry of the decode dispatch.
int DecodeHeif(LTaskContext* task, ImageDecodeRequest& request);
// Copies the source into "intermediate.heif" in the folder and runs heif-convert on it, writing
// "temp.png" (or "temp-1.png" and on for several images) there. The tool's exit code is not looked
// at: what it leaves decides.
int RunHeifConvert(LTaskContext* task, LComStream* source, const wchar_t* folder);
// The rest of a file or memory stream into a new file (waiting up to 3 s while another process holds
// it).
int CopyStreamToFile(LTaskContext* task, LComStream* source, const wchar_t* path);
// The program's own decoding: 32 source bits.
int DecodeHeifWithFfmpeg(LTaskContext* task, ImageDecodeRequest& request);
// Decodes the packets into one 32-bit B,G,R,A picture, row by row, each tile clipped to the picture
// and to its decoded size. Succeeds when at least one tile decoded; the target is replaced only then.
int ComposeHevcTiles(HevcTileComposition& composition, LTaskContext* task, LImage& target);
// One tile as 32-bit B,G,R,A (or the RGB format it came in).
int DecodePacketToImage(AvCodecContext& decoder, const HevcPacket& packet, LTaskContext* task, LImage& image);

// Registers the decoder of code 3 and the HEIF frame source.
void RegisterHeifCodec();
