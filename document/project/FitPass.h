#pragma once
// FitPass: the working values of one fit of a design to a banner layout, carried from layer to layer
// through both passes (Project::FitBlocks and Project::FitOthers). They live for one fit only.
#include "document/bases/ElementTypeId.h"
#include "document/project/BannerLayout.h"
#include "foundation/geometry/LGeometry.h"

#include <cstdint>

struct FitPass {
    const BannerLayout* layout = nullptr;
    float width = 0; // the new canvas
    float height = 0;
    LRectF textArea{0, 0, 0, 0};
    LRectF pictureArea{0, 0, 0, 0};
    int32_t textBlocks = 0; // from Project::CountFitItems
    int32_t pictureBlocks = 0;
    int32_t textSlot = -1;
    int32_t pictureSlot = -1;
    int32_t penPictureCount = 0; // -1 once the picture area is taken
    int32_t textAreaUsed = 0;    // -1 once the text area is taken
    // Second pass.
    int32_t penSlot = -1;
    uint8_t anchorIndex = 0;
    int32_t round = 0;

    // Canvas size and both areas from the layout (margin 10).
    explicit FitPass(const BannerLayout& banner);
};
