#pragma once
// What a tool keeps for its drag preview: the element's styled outline prepared for the vector form,
// and the zoomed bitmap of the raster form's fast path.
#include "document/drawing/DrawingRecords.h"
#include "document/elements/Tool.h"
#include "imaging/LImage.h"

struct PreviewOutline : Tool::Owned {
    StyledPath styled;
};

struct PreviewOverlay : Tool::Owned {
    LImage bitmap;
    float zoom = 0;
};
