#pragma once
// The edit tool of the image kinds as the elements see it: the picture's rectangle and rotation, a
// copy of the picture it shows, the manual-positioning flag of a watermark, and the distortion mode
// with its parameters. The drawing tools give it its handles and dragging; the image elements create
// it and take its rectangle, rotation and distorted picture back.
#include "document/bases/Tool.h"
#include "foundation/geometry/LGeometry.h"
#include "imaging/LImage.h"

#include <cstdint>

class Element;

// Modes of the tool: a plain transform, or one of the three distortions.
enum TransformMode : int32_t {
    kTransformPlain = 0,
    kTransformDistortFree = 1,    // the picture and an offset by which x and y move
    kTransformDistortSkew = 2,    // the picture and an x offset; only x and the width change
    kTransformDistortInPlace = 3, // the picture; the position stays
};

// What the distortion modes are given besides the picture: the four corners the user dragged
// (top-left, top-right, bottom-right, bottom-left, in the picture's pixels) and an amount.
struct TransformDistortion {
    LPointF corners[4] = {{0, 0}, {0, 0}, {0, 0}, {0, 0}};
    float amount = 0.0f;
};

// A distortion: a new picture of the source for the mode and parameters, and its offset; false when it
// cannot be made. The option panels install it at start-up; until then no distortion can be made.
using ImageDistortionFunction = bool (*)(int32_t mode, LImage& source, const TransformDistortion& parameters,
                                         LImage& out, LPointF& offset);
// Installs the function and hands back the one it replaces (tests restore it).
ImageDistortionFunction InstallImageDistortion(ImageDistortionFunction function);

class TransformTool : public Tool {
public:
    TransformDistortion distortion;
    bool manualPositioning = false; // a watermark placed by hand
    bool flipHorizontal = false;    // the flips the image panel asks of the picture
    bool flipVertical = false;
    float marginX = 0.0f; // how far the picture's painting reaches beyond its box

    explicit TransformTool(Element* element);

    float GetMargin() const override { return marginX; }
    // The box and rotation, the picture's rectangle, the picture itself (taken from the fresh tool),
    // the margin, frame flag and manual positioning; the flips the panel asks for stay. Refused in a
    // distortion mode, whose corners belong to the picture the tool holds.
    bool FollowElementTool(Tool& fresh) override;
    // The picture's box as the element outline; none for a watermark whose frame flag is clear.
    void DrawOutline(LGraphics& graphics, bool highlight) override;

    // The picture's unrotated rectangle (left, top, right, bottom): the tool's box, which drags and
    // the editor's exact sizes change.
    void SetRect(const LRectF& rect);
    LRectF GetRect() const { return GetBounds(); }
    // Copies the picture; false, the tool's picture empty, when it cannot be copied.
    bool SetImage(LImage& picture);
    LImage& GetImage() { return m_picture; }
    void SetFlips(bool horizontal, bool vertical)
    {
        flipHorizontal = horizontal;
        flipVertical = vertical;
    }
    int32_t GetActiveMode() const { return m_mode; }
    void SetActiveMode(int32_t mode) { m_mode = mode; }
    // The distortion of the active mode through the installed function; false in the plain mode,
    // without a function or when it fails.
    bool Distort(LImage& out, LPointF& offset);

private:
    LImage m_picture;
    int32_t m_mode = kTransformPlain;
};
