// Windows icon files (format code 4, ".ico"). The reader decodes the one directory entry that best
// represents the icon (the largest with the most colours), a PNG stream or a DIB with an AND mask.
// The writer stores up to thirteen images chosen by a bit set of sizes and depths, resampled to each
// size, 4- and 8-bit ones reduced through a generated palette, the 256 x 256 one as PNG. One
// implementation serves file and memory streams through the DIB source and sink adapters. All values
// are little-endian. Results: 0 done, 1 stopped, 2 failed.
#pragma once

#include <cstdint>

#include "imaging/interop/DibCodec.h"

struct IconDirEntry {
    uint8_t width = 0;  // 0 means 256
    uint8_t height = 0; // 0 means 256
    uint8_t colourCount = 0;
    uint8_t reserved = 0;
    uint16_t planes = 0;
    uint16_t bitsPerPixel = 0;
    uint32_t bytesInResource = 0;
    uint32_t imageOffset = 0;
};

struct IconImageKind {
    int32_t size = 0;
    int32_t bitsPerPixel = 0;
    bool png = false;
};

constexpr uint32_t kDefaultIconImageSet = 273; // 16 x 16 at 4 bits, 32 x 32 at 8, 48 x 48 at 32
constexpr int32_t kIconImageBits = 13;

// The image of bit k of the set; false for a bit outside the thirteen.
bool GetIconImageKind(int32_t bit, IconImageKind& kind);

// Reads n bytes at the current position and moves back there: the bytes read.
uint32_t PeekFileBytes(DibSource& source, void* buffer, uint32_t count);

// Decodes the best entry: 0 done, 2 failed, or the PNG decoder's result for a PNG entry.
// sourceBitsPerPixel is the entry's bit depth.
int DecodeIco(DibSource& source, LImage& target, int32_t& sourceBitsPerPixel, LTaskContext* task);

// Writes the images of the set (bits 0 to 12): 0 done, 1 stopped, 2 failed (also for a set
// without a defined bit).
int EncodeIco(LImage& image, uint32_t imageSet, DibSink& sink, LTaskContext* task);

// One S x S DIB entry at 4, 8 or 32 bits: the 40-byte header, the XOR part (colour table and index
// rows for 4 and 8 bits) and the AND mask, appended to the sink. False on failure.
bool EncodeIconDib(LImage& image, int32_t bitsPerPixel, DibSink& sink);

// Puts the ICO decoder and encoder into the codec table (format code 4).
void RegisterIcoCodecs();
