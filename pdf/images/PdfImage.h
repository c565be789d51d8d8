// PDF images into LImages: the image colour map, the sample reader, colour images with colour keys,
// soft masks, stencil masks and Matte, image masks, and the reduction of very large images while they
// decode. Status codes: 0 done, 1 stopped by the task context, 2 failed.
#pragma once

#include "pdf/PdfObjects.h"
#include "pdf/colour/PdfColorSpace.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class LImage;
class LTaskContext;
class PdfStream;

// Images and decoded image data larger than this fail (width x height x components x bits in 64 bits).
constexpr uint64_t kPdfMaxImageBytes = uint64_t(1) << 30;

// Per component, max value + 1 entries: the component's byte for each sample value.
struct PdfImageColorMap {
    PdfPtr<PdfColorSpace> space;
    PdfPtr<PdfColorSpace> base; // the base of Indexed, the alternate of Separation; null otherwise
    int bits = 8;
    int maxValue = 255;
    int count = 0;     // components of a sample
    int baseCount = 0; // components of the base space
    std::vector<uint32_t> tables[kPdfMaxColorComponents];
    double lows[kPdfMaxColorComponents] = {};
    double widths[kPdfMaxColorComponents] = {};
    bool valid = false;
};

// The map of a space at a depth with an optional Decode array (check valid).
std::unique_ptr<PdfImageColorMap> CreateImageColorMap(PdfColorSpace* space, int bitsPerComponent, PdfObject* decode);
// The colour (red in bits 0-7) of one sample's component values; false, colour untouched, when a value
// exceeds the map's max value.
bool GetRGB(PdfImageColorMap& map, const uint8_t* components, uint32_t& colour);
bool GetRGB(PdfImageColorMap& map, const uint16_t* components, uint32_t& colour);

// MSB-first bits over a byte range.
struct PdfBitReader {
    const uint8_t* data = nullptr;
    size_t size = 0;
    uint64_t bit = 0;
    // Skips to the next byte boundary (rows of samples end on one).
    void AlignToByte() { bit = (bit + 7) & ~uint64_t(7); }
};
// 1 to 24 bits; false (value untouched) past the end of the data.
bool ReadBits(PdfBitReader& reader, int count, uint32_t& value);

// An image XObject or inline image as the decoder reads it.
struct PdfImage {
    int32_t width = 0;
    int32_t height = 0;
    int32_t bitsPerComponent = 8;
    bool imageMask = false;
    bool isSoftMask = false;
    bool useSoftMask = true;
    std::unique_ptr<PdfImageColorMap> colorMap;
    PdfObjectPtr decode;            // the Decode array, or null
    std::vector<int32_t> colourKey; // (min, max) pairs of a Mask array, or empty
    std::unique_ptr<PdfImage> mask; // an SMask, or a stencil made from a Mask stream
    std::vector<double> matte;      // of a soft mask
    PdfObjectPtr filter;            // Filter and DecodeParms as written
    PdfObjectPtr parameters;
    bool hasFilters = false;
    bool decodedReady = false;
    std::string raw;
    std::string decoded;
    uint64_t decodingLimit = 0; // pixels; 0 for none
    // The device pixels the image covers along its width and height, 0 when unknown: a JPEG much
    // larger than that is decoded at a fraction of its size (never below these).
    int32_t targetWidth = 0;
    int32_t targetHeight = 0;
    PdfFile* file = nullptr;
};

// Reads an image stream's dictionary into an image (Width, Height, BitsPerComponent, ImageMask,
// ColorSpace given directly or by reference, Decode, Mask, SMask, Matte, Filter, DecodeParms); false
// for a stream that is not an image of a usable size.
bool ReadPdfImage(PdfStream& stream, PdfImage& image);

// ceil(sqrt(W x H / limit)) with a decoding limit, else 1; 1 when that exceeds W or H.
int DecodeScale(const PdfImage& image);

// The filter chain over the raw bytes, once (only when the image has filters and no decoded bytes).
int DecodeStreamData(PdfImage& image, LTaskContext& task);
// Every image into out: 24-bit, 32-bit with alpha (a soft or stencil mask, a colour key), or for soft
// masks and image masks their grey levels as a 24-bit grey image. A non-zero status leaves out empty.
int DecodeImage(PdfImage& image, LTaskContext& task, LImage& out);
// An ImageMask drawn in fill (red in bits 0-7): 32-bit, fill where the mask paints, transparent black
// elsewhere. An image that is not a 1-bit mask gives nothing and 0.
int DecodeStencilMask(PdfImage& image, LTaskContext& task, LImage& out, uint32_t fill);
