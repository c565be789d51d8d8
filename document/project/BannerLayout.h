#pragma once
// BannerLayout: one banner size preset as the design-fit reads it: the canvas size and where the text
// and the pictures of a design go on that canvas. PlaceBoxAtAnchor is the anchor rule those areas follow.
#include "foundation/geometry/LGeometry.h"

#include <cstdint>

struct BannerLayout {
    wchar_t name[260] = {};
    int32_t width = 0; // canvas size of the preset in pixels
    int32_t height = 0;
    uint8_t stackText = 0;    // set: text blocks one above the other; clear: side by side
    int32_t textAnchor = 0;   // PlaceBoxAtAnchor anchor code 0..8
    float textWidthRatio = 0; // fractions of the canvas width and height
    float textHeightRatio = 0;
    int32_t pictureAnchor = 0;
    float pictureWidthRatio = 0;
    float pictureHeightRatio = 0;
};

// The box of that size at the anchor inside the container, kept the margin away from its edges.
// Horizontally codes 0-2 sit at the left, 3-5 are centred and 6-8 sit at the right; vertically codes
// 0, 3, 6 are centred, 1, 4, 7 sit at the top and 2, 5, 8 at the bottom. Other codes put the box at
// (0, 0). The result is clipped to the container shrunk by the margin.
LRectF PlaceBoxAtAnchor(int32_t anchor, float margin, float width, float height, float left, float top, float right,
                        float bottom);
