// The settings of every image encoder in one record; the encode dispatch hands each encoder its part.
#pragma once

#include <cstdint>

struct LImageSaveOptions {
    uint32_t icoImageSet;
    int32_t jpegQuality;  // 0 to 100
    int32_t jpeg2000Mode; // 0 lossless, 1 lossy
    int32_t jpeg2000Quality;
    // The PDF block: no image encoder reads it.
    int32_t pdfValue1;
    int32_t pdfValue2;
    double pdfValue3;
    double pdfValue4;
    double pdfValue5;
    int32_t pdfValue6;
    int32_t pdfValue7;
    int32_t pdfValue8;
    int32_t pdfValue9;
    int32_t bmpPixelFormat;
    uint32_t bmpColour;
    uint32_t pngPaletteSize; // 0 full colour, 1 to 256 colours
    uint8_t pngKeepTransparency;
    uint32_t pngBackground; // B, G, R, A bytes
    // The second raster block: no image encoder reads it.
    uint8_t rasterFlag;
    uint32_t rasterPaletteSize;
    uint8_t rasterKeepTransparency;
    uint32_t rasterColour;
    int32_t pnmFormat;
    int32_t pnmThreshold;
    int32_t pgfMode; // 0 lossless, 1 lossy
    int32_t pgfCompressionRate;
    int32_t heifMode;
    int32_t heifQuality;

    void SetDefaults();
};

// The PNG encoder's part of the options.
struct PngSaveOptions {
    uint32_t paletteSize;
    uint8_t keepTransparency;
    uint32_t background;
};
