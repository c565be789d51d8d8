#include "elements/images/PictureRecord.h"

#include "elements/images/ImagePictureLimits.h"
#include "foundation/memory/LMemory.h"
#include "foundation/streams/ChunkReader.h"
#include "imaging/ImageFileTypes.h"
#include "imaging/LImage.h"

#include <cstring>

namespace {

const uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
// Signature, then the IHDR chunk's length and type, then its width and height (big-endian).
constexpr uint32_t kPngHeaderBytes = 24;

uint32_t BigEndian32(const uint8_t* bytes)
{
    return static_cast<uint32_t>(bytes[0]) << 24 | static_cast<uint32_t>(bytes[1]) << 16 |
           static_cast<uint32_t>(bytes[2]) << 8 | bytes[3];
}

} // namespace

bool ReadPictureChunk(ChunkHeader& header, LImage& out)
{
    out.Free();
    const uint64_t length = header.payloadLength;
    bool decoded = false;
    if (length >= kPngHeaderBytes && length < 0x80000000ull) {
        auto* bytes = static_cast<uint8_t*>(AllocateChecked(static_cast<size_t>(length)));
        if (bytes && header.ReadBytes(bytes, static_cast<uint32_t>(length)) &&
            std::memcmp(bytes, kPngSignature, sizeof(kPngSignature)) == 0 && std::memcmp(bytes + 12, "IHDR", 4) == 0 &&
            IsPictureSizeAllowed(BigEndian32(bytes + 16), BigEndian32(bytes + 20))) {
            decoded = LImage::LoadFromMemory(out, bytes, length, kMemoryImagePng) != 0 && out.IsValid();
        }
        LFree(bytes);
    }
    header.SkipPayload();
    if (!decoded)
        out.Free();
    return decoded;
}
