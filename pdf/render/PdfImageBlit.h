// Laying a picture straight into 32-bit pixels where it stands upright on the page and is sampled, not
// smoothed: each device pixel takes the picture sample under its centre. Wine's GDI+ places such
// pictures a pixel off and draws them slowly.
#pragma once

#include "pdf/render/PdfCoverageBlend.h"

#include <cstdint>

struct PdfPicturePixels {
    const uint8_t* pixels = nullptr;
    int32_t stride = 0;
    int32_t width = 0;
    int32_t height = 0;
    bool hasAlpha = false; // bytes B, G, R, A (alpha not premultiplied); else B, G, R
};

// Stretches the picture over the device pixels box (left, top, right, bottom; right and bottom
// exclusive), mirrored across when flipX and down when flipY, and lays it over the surface inside clip.
void BlitNearest(const PdfPixelSurface& surface, const int32_t clip[4], const PdfPicturePixels& picture,
                 const int32_t box[4], bool flipX, bool flipY);
