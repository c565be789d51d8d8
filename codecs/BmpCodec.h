// Windows bitmap files: the 14-byte file header around one DIB (imaging/interop/DibCodec.h). The
// decoder and encoder serve memory and file streams alike; the overloads only pick the adapter.
#pragma once

#include <cstdint>

#include "imaging/interop/DibCodec.h"

struct BmpFileHeader {
    uint16_t type = 0; // "BM" reads as 0x4D42
    uint32_t fileSize = 0;
    uint32_t pixelOffset = 0; // from the start of the file header
};

constexpr uint16_t kBmpFileType = 0x4D42;

// The encoder's part of the save options: the pixel format choice (0 16-bit 5-6-5 precision, 1
// 24-bit, 2 32-bit with alpha) and the colour that pixels with alpha are laid over for 0 and 1
// (bytes blue, green, red, alpha).
struct BmpEncodeOptions {
    int32_t choice = 1;
    uint32_t colour = 0xFFFFFFFFu;
};

// 0, or 2 when a read comes up short.
int ReadBmpFileHeader(DibSource& source, BmpFileHeader& header);
// "BM" and three 32-bit zeros: 0, or 2 when a write fails.
int WriteBmpFileHeader(DibSink& sink);

// Decodes a BMP file from the source's position: 0 done, 1 stopped, 2 failed. On success
// sourceBitsPerPixel is the DIB's bit count.
int DecodeBmp(DibSource& source, LImage& target, int32_t& sourceBitsPerPixel, LTaskContext* task);
int DecodeBmp(LMemoryReadStreamBase& stream, LImage& target, int32_t& sourceBitsPerPixel, LTaskContext* task);
int DecodeBmp(LFileReadStream& stream, LImage& target, int32_t& sourceBitsPerPixel, LTaskContext* task);

// Writes the image as a BMP file: 0 done, 1 stopped, 2 failed.
int EncodeBmp(LImage& image, const BmpEncodeOptions& options, DibSink& sink, LTaskContext* task);
int EncodeBmp(LImage& image, const BmpEncodeOptions& options, LMemoryWriteStream& stream, LTaskContext* task);
int EncodeBmp(LImage& image, const BmpEncodeOptions& options, LFileWriteStream& stream, LTaskContext* task);

// Puts the BMP decoder and encoder into the codec table (format code 0).
void RegisterBmpCodecs();
