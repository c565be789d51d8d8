// The rectangle, ellipse and lasso selections: a drag outside the selection (or with Ctrl or Alt when
// the selection may be changed from inside) draws a new shape that replaces the selection, joins it
// with Ctrl or is taken away with Alt; a drag inside moves the selection. A click empties it.
#pragma once

#include "tools/selection/SelectionWidget.h"

class DragSelectWidget : public SelectionWidget {
public:
    explicit DragSelectWidget(CanvasView* canvas) : SelectionWidget(canvas) {}

    void PaintFrame(LGraphics& graphics) override;
    bool OnMouseDown(float x, float y, bool& needsRedraw, bool& changedOut) override;
    bool OnMouseUp(float x, float y, bool& needsRedraw, bool& changedOut) override;
    bool OnMouseMove(float x, float y, bool& needsRedraw, bool& changedOut, const void* horizontalGuides,
                     const void* verticalGuides, const SelectionBox* boxes) override;
    // The widget's own pointer move (points in canvas pixels, already shifted by half a pixel).
    virtual bool OnPointerMove(float x, float y, bool& needsRedraw, bool& changedOut);

    LPointF startPoint = {0, 0};
    LPointF lastPoint = {0, 0};

protected:
    // The shape the drag from the start point to the point makes into the path; false when it makes none.
    virtual bool MakeShape(LPointF to, LGdipPath& shape) const = 0;
    // Draws a new shape or moves the selection, as the press at the point decides.
    virtual void PressAt(LPointF at) { ChooseGesture(at); }
    void ChooseGesture(LPointF at);
    // Joins or takes away the finished shape as the modifiers say (the outline emptied first without).
    void ApplyShape(const LGdipPath& shape);
};

class RectSelectWidget : public DragSelectWidget {
public:
    explicit RectSelectWidget(CanvasView* canvas) : DragSelectWidget(canvas) {}

protected:
    bool MakeShape(LPointF to, LGdipPath& shape) const override;
};

class EllipseSelectWidget : public DragSelectWidget {
public:
    explicit EllipseSelectWidget(CanvasView* canvas) : DragSelectWidget(canvas) {}

protected:
    bool MakeShape(LPointF to, LGdipPath& shape) const override;
};

class LassoSelectWidget : public DragSelectWidget {
public:
    explicit LassoSelectWidget(CanvasView* canvas) : DragSelectWidget(canvas) {}

    bool OnMouseUp(float x, float y, bool& needsRedraw, bool& changedOut) override;
    bool OnPointerMove(float x, float y, bool& needsRedraw, bool& changedOut) override;

    LGdipPath lasso;
    int32_t roundedStartX = 0, roundedStartY = 0;

protected:
    bool MakeShape(LPointF to, LGdipPath& shape) const override;
    void PressAt(LPointF at) override;
};
