// The Photoshop document reader (format code 16, ".psd"): the merged image at the end of the file
// only; resources, layers and masks are skipped. Grey, indexed, RGB and CMYK documents of 8 or 16
// bits a channel read as 24-bit B,G,R, or 32-bit B,G,R,A with an extra channel. Big-endian values.
// Results: 0 done, 1 stopped, 2 failed.
#pragma once

#include <cstdint>

#include "codecs/raster/RasterStreams.h"

class LImage;
class LTaskContext;

struct PsdHeader {
    uint16_t channels = 0;
    uint32_t height = 0;
    uint32_t width = 0;
    uint16_t depth = 0;
    uint16_t colourMode = 0;
};

enum PsdColourMode : uint16_t { kPsdGrey = 1, kPsdIndexed = 2, kPsdRgb = 3, kPsdCmyk = 4 };

// Entries of three bytes B, G, R.
struct PsdPalette {
    uint8_t entries[256][3] = {};
};

// "8BPS", version 1, zero reserved bytes, 1 to 24 channels, 1 to 30000 rows and columns, depth 1, 8
// or 16: 0, else 2.
int ReadPsdHeader(RasterReader& source, PsdHeader& header);
// The colour mode data of an indexed document: exactly 768 bytes of 256 reds, greens and blues.
int ReadPsdPalette(RasterReader& source, PsdPalette& palette);
// Reads a 32-bit length and moves forward by it; false past the end of the input.
bool SkipPsdSection(RasterReader& source);
// Pixel format 1 or 0 for a document, or -1 when refused; channelsRead is the number of channels
// the reader takes (never more than the document has).
int32_t PsdImageFormat(uint16_t depth, uint16_t channels, uint16_t colourMode, uint32_t* channelsRead = nullptr);

int DecodePsd(DibSource& source, LImage& target, int32_t& sourceBitsPerPixel, LTaskContext* task);
