#pragma once
// What a tool keeps for its drag preview: the element's styled outline prepared for the vector form,
// and the zoomed bitmap of the raster form's fast path.
#include "document/drawing/DrawingRecords.h"
#include "document/bases/Tool.h"
#include "graphics/LResourceBitmap.h"
#include "imaging/LImage.h"

struct PreviewOutline : Tool::Owned {
    StyledPath styled;
};

// The snapshot resampled once at the zoom and painted at the opacity, kept as a GDI+ cached bitmap.
struct PreviewOverlay : Tool::Owned {
    LImage bitmap;
    LCachedBitmap cached;
    float zoom = 0;
    uint8_t opacity = 255;
};
