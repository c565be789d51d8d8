#pragma once
// TransformTool: the edit tool of the image kinds. Besides the move, resize and rotate handles of a shape
// tool it skews (mode 1), perspective-warps (mode 2) and distorts (mode 3) the picture: the canvas's tool
// commands 5, 6 and 2 start a mode, handles on the sides or corners of a quadrilateral are dragged with a
// live preview of the transformed picture, and once finished the image element reads the result and
// transforms its own picture (SkewImage, TaperImage, DistortImage). Commands 8 and 9 flip the preview.
#include "elements/paths/ShapeEditTool.h"
#include "foundation/geometry/LGeometry.h"
#include "imaging/LImage.h"

#include <cstdint>

class Element;

// The transformation in force; plain when none is active or pending.
enum TransformMode : int32_t {
    kTransformPlain = 0,
    kTransformSkew = 1,
    kTransformPerspective = 2,
    kTransformDistort = 3,
};

// The canvas's tool commands the tool takes.
constexpr int kToolCommandDistort = 2;
constexpr int kToolCommandSkew = 5;
constexpr int kToolCommandPerspective = 6;
constexpr int kToolCommandFlipHorizontal = 8;
constexpr int kToolCommandFlipVertical = 9;

// The handles of a transformation: corners 1 to 4 (top-left, top-right, bottom-right, bottom-left),
// sides 5 left, 6 top, 7 right, 8 bottom, 9 inside the box.
constexpr int32_t kTransformSideLeft = 5;
constexpr int32_t kTransformSideTop = 6;
constexpr int32_t kTransformSideRight = 7;
constexpr int32_t kTransformSideBottom = 8;
constexpr int32_t kTransformInside = 9;

class TransformTool : public ShapeEditTool {
public:
    bool manualPositioning = false; // a watermark placed by hand
    bool flipHorizontal = false;    // the flips applied to the preview
    bool flipVertical = false;

    explicit TransformTool(Element* element);

    // The box and rotation, the picture (taken from the fresh tool), the margin, frame flag and manual
    // positioning; the flips stay. Refused while a transformation is active or pending.
    bool FollowElementTool(Tool& fresh) override;
    void DrawOutline(LGraphics& graphics, bool highlight) override { DrawBoxOutline(graphics, highlight); }
    // The knife may cut every image but a sketch.
    bool IsCuttableShape() const override;

    // The picture's unrotated rectangle (left, top, right, bottom): the tool's box.
    void SetRect(const LRectF& rect) { SetBounds(rect, true); }
    LRectF GetRect() const { return GetBounds(); }
    // The source becomes a copy of the picture (the drag delta cleared); false, the source empty, when it
    // cannot be copied.
    bool SetSourceImage(LImage& picture);
    bool SetImage(LImage& picture) { return SetSourceImage(picture); }
    LImage& GetImage() { return m_source; }
    // The flips; the preview follows while a transformation is active or pending.
    void SetFlips(bool horizontal, bool vertical);

    // --- the transformations ---
    bool OnCommand(int commandId, bool& needsRedraw, bool& changedOut) override;
    // The mode while a transformation is active or pending, else plain.
    int32_t GetActiveMode() const { return m_active || m_pending ? m_mode : kTransformPlain; }
    bool IsTransforming() const { return m_active; }
    // Shear (top shift - bottom shift, left shift - right shift) and origin (the smaller of each pair);
    // true when there is a shear.
    bool GetSkew(LPointF& shear, LPointF& origin) const;
    // The top and bottom edge shifts and the smaller one; true when either is not 0.
    bool GetPerspective(float& top, float& bottom, float& smaller) const;
    // The corners as offsets from the box's top-left; the pending mark clears. True when a corner moved.
    bool GetDistortCorners(LPointF corners[4]);
    // The picture the transformation starts from: the preview when there is one, else the source.
    LImage& GetTransformSource() { return m_preview.IsValid() ? m_preview : m_source; }
    // The picture transformed as the element will (bilinear) or as the live preview shows it (nearest),
    // in the tool's mode, and where its top-left lies from the box's; false when it cannot be made.
    bool RenderTransformed(bool bilinear, LImage& out, LPointF& origin);
    // The box the transformation works on (the element's box grown around its rotation).
    const LRectF& TransformBox() const { return m_box; }
    // The tool paints the transformed picture over the view in place of its element: while a handle is
    // dragged, and from then until the element takes the transformation or it is dropped.
    bool ShowsTransformation() const;
    // The handle of a transformation under the point (0 none); the transform handles without one.
    int32_t HitTransformHandle(float x, float y) const;

    // Ends the transformation: pending until the element applies it; the box becomes the transformed
    // one, the rotation 0. True.
    bool Finish();
    // Drops the transformation in progress.
    void Cancel();
    // The element took the transformation: nothing is pending and the preview goes.
    void Applied();
    // A transformation being edited or finished and not yet taken by the element.
    bool HasPendingChange() const override { return m_active || m_pending; }
    // Drops the transformation, finished or not.
    void DiscardPendingChange() override;

    void PaintFrame(LGraphics& graphics) override;
    // While a transformation is edited the corners are its quadrilateral's: a new scale or box keeps them.
    void UpdateCorners() override;
    bool OnMouseDown(float x, float y, bool& needsRedraw, bool& changedOut) override;
    bool OnMouseUp(float x, float y, bool& needsRedraw, bool& changedOut) override;
    // While a transformation is edited, Enter finishes it for the element to take (changed) and Esc drops
    // it; other keys as for a shape.
    bool OnKeyDown(int virtualKey, bool& needsRedraw, bool& changedOut) override;
    bool OnMouseMove(float x, float y, bool& needsRedraw, bool& changedOut, const void* horizontalGuides,
                     const void* verticalGuides, const SelectionBox* boxes) override;

private:
    void Start(int32_t mode);
    void ComputeBox();
    void RebuildPreview();
    void RestoreRenderFlag();
    // The quadrilateral from the box, the shifts and the distort offsets.
    void PlaceCorners();
    LPointF SideMiddle(int32_t side) const;

    bool m_active = false;
    bool m_pending = false;
    bool m_dragging = false;
    bool m_renderFlagSaved = false;
    uint8_t m_savedRenderFlag = 0;
    int32_t m_mode = kTransformDistort;
    LRectF m_box = {0, 0, 0, 0};
    LPointF m_distortStart[4] = {};
    LPointF m_distort[4] = {};
    LPointF m_dragStart = {0, 0};
    LPointF m_dragDelta = {0, 0};
    float m_skew[4] = {0, 0, 0, 0};  // left edge vertical, top horizontal, right vertical, bottom horizontal
    float m_perspective[2] = {0, 0}; // top edge, bottom edge
    LImage m_source;
    LImage m_preview;
};
