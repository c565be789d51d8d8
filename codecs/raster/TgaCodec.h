// Truevision TGA pictures: the reader of colour-mapped, true-colour and grey images, plain or
// run-length encoded, in any of the four origins; the writer that picks the smallest of the
// colour-mapped, true-colour and grey kinds and keeps run-length data when it is smaller. Values are
// little-endian.
#pragma once

#include <cstdint>

#include "codecs/raster/RasterStreams.h"

struct TgaHeader {
    uint8_t idLength = 0;
    uint8_t colourMapType = 0;
    uint8_t imageType = 0;
    uint16_t mapFirst = 0;
    uint16_t mapLength = 0;
    uint8_t mapEntryBits = 0;
    uint16_t xOrigin = 0;
    uint16_t yOrigin = 0;
    uint16_t width = 0;
    uint16_t height = 0;
    uint8_t depth = 0;
    uint8_t descriptor = 0; // bits 0-3 alpha bits, bit 4 right to left, bit 5 top to bottom
};

// Pixel reading modes: each gives a 32-bit B, G, R, A colour.
enum TgaPixelMode : int32_t {
    kTgaMapped = 1, // an index into the loaded colour map
    kTgaGrey8 = 2,
    kTgaGrey16 = 3,   // grey, alpha
    kTgaColour16 = 4, // 5-5-5, bit 15 ignored
    kTgaColour24 = 5,
    kTgaColour32 = 6,
};

// The loaded colour map: at most 256 entries, index 0 being the map's entry "first index".
struct TgaColourMap {
    uint32_t entries[256] = {};
    uint32_t count = 0;
};

// What the writer learns of an image before choosing the kind.
struct TgaColourAnalysis {
    uint32_t palette[256] = {}; // B, G, R, A as little-endian words, sorted ascending when complete
    int32_t count = 0;          // -1: more than 256 colours
    bool alpha = false;         // some pixel's alpha is below 255
    bool grey = true;           // every pixel has blue = green = red
};

// Reads the 18 bytes: 0, or 2 on a short read, an image type of 16 or more or a zero size.
int ReadTgaHeader(RasterReader& reader, TgaHeader& header);
// Bytes a pixel of a mode takes.
int32_t TgaPixelBytes(int32_t mode);
// Converts `count` stored pixels of a mode into B,G,R,A words; false for an index not below the
// number of loaded entries.
bool ConvertTgaPixels(int32_t mode, const uint8_t* in, int32_t count, const TgaColourMap& map, uint32_t* out);
// Reads one pixel: 0, or 2 on a short read or a bad index.
int ReadTgaPixel(RasterReader& reader, int32_t mode, const TgaColourMap& map, uint32_t& bgra);

// 0 done, 1 stopped, 2 failed; on success sourceBits is the pixel depth field.
int DecodeTga(DibSource& source, LImage& target, int32_t& sourceBits, LTaskContext* task);

void AnalyseTgaColours(LImage& image, TgaColourAnalysis& analysis);
// 0 done, 1 stopped, 2 failed.
int EncodeTga(LImage& image, DibSink& sink, LTaskContext* task);

void RegisterTgaCodecs();
