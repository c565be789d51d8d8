#pragma once
// CropTool: the crop frame, a plain transform box that is moved and resized with the base handles and
// hit only inside its edges. The crop panel sets its size and aspect lock; the editor crops the
// project to its box.
#include "document/bases/Tool.h"

#include <cstdint>

class LGdipPath;

class CropTool : public Tool {
public:
    uint8_t pendingApply = 0;
    uint8_t panelOption = 0; // set from the crop panel's option when the panel loads the tool

    CropTool();
    // The crop frame over an area selection: the box is the outline's flattened bounds.
    explicit CropTool(const LGdipPath& outline);

    int32_t GetKind() const override { return kCropToolKind; }
    // The box with corner handles and the centre mark.
    void PaintFrame(LGraphics& graphics) override;
    void DrawOutline(LGraphics&, bool) override {}
    void SetDefaultCursor() override;
    virtual const wchar_t* GetCropKey() const { return L"crop"; }
    virtual int32_t GetCropKind() const { return kCropToolKind; }

    // The box of the two corners in any order (the end of a crop drag).
    void SetFrameFromCorners(float x1, float y1, float x2, float y2);
};

// The canvas's maker of the crop tool a crop drag leaves (box in canvas units); null when memory runs
// out.
Tool* MakeCropToolForBox(const LRectF& box);
