// Blending a coverage mask in one colour straight into 32-bit pixels (blue, green, red, alpha; alpha not
// premultiplied), as the GDI+ device's solid fills come out on its drawing surface.
#pragma once

#include <cstdint>

// The pixels painted on: rows of stride bytes.
struct PdfPixelSurface {
    uint8_t* pixels = nullptr;
    int32_t stride = 0;
    int32_t width = 0;
    int32_t height = 0;
};

// Lays colour (red in bits 0-7, green 8-15, blue 16-23) at alpha (0 to 255) times each coverage value
// over the surface: the mask's rows of width bytes, its top-left pixel at (left, top). Only pixels inside
// clip (left, top, right, bottom; right and bottom exclusive) and the surface change.
void BlendCoverage(const PdfPixelSurface& surface, const int32_t clip[4], const uint8_t* coverage, uint32_t width,
                   uint32_t height, int32_t left, int32_t top, uint32_t colour, uint8_t alpha);
