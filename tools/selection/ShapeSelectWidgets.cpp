#include "tools/selection/ShapeSelectWidgets.h"

#include "foundation/geometry/LNumeric.h"

#include <cmath>

namespace {

// The drag selections take the middle of the pixel under the pointer.
LPointF PixelMiddle(float x, float y)
{
    return LPointF{x + 0.5f, y + 0.5f};
}

} // namespace

void DragSelectWidget::ChooseGesture(LPointF at)
{
    startPoint = lastPoint = at;
    const bool modifier = ControlDown() || AltDown();
    if (!SelectionContains(at.x, at.y) || (modifyInside && modifier)) {
        dragging = 1;
    } else {
        moving = true;
    }
    KeepBefore();
}

bool DragSelectWidget::OnMouseDown(float x, float y, bool& needsRedraw, bool& changedOut)
{
    needsRedraw = false;
    changedOut = false;
    PressAt(PixelMiddle(x, y));
    return true;
}

bool DragSelectWidget::OnMouseMove(float x, float y, bool& needsRedraw, bool& changedOut, const void*, const void*,
                                   const SelectionBox*)
{
    const LPointF at = PixelMiddle(x, y);
    return OnPointerMove(at.x, at.y, needsRedraw, changedOut);
}

bool DragSelectWidget::OnPointerMove(float x, float y, bool& needsRedraw, bool& changedOut)
{
    needsRedraw = false;
    changedOut = false;
    UpdateCursor(x, y);
    if (moving)
        MoveOutlineBy(x - lastPoint.x, y - lastPoint.y);
    else if (!dragging)
        return true;
    lastPoint = LPointF{x, y};
    needsRedraw = true;
    return true;
}

void DragSelectWidget::ApplyShape(const LGdipPath& shape)
{
    if (AltDown()) {
        SubtractShape(shape);
        return;
    }
    if (!ControlDown())
        ResetSelectionPath();
    AddShape(shape);
}

bool DragSelectWidget::OnMouseUp(float x, float y, bool& needsRedraw, bool& changedOut)
{
    needsRedraw = false;
    changedOut = false;
    const LPointF at = PixelMiddle(x, y);
    if (dragging) {
        dragging = 0;
        if (lastPoint.x != startPoint.x || lastPoint.y != startPoint.y) {
            lastPoint = at;
            LGdipPath shape;
            if (MakeShape(at, shape))
                ApplyShape(shape);
        } else {
            // A click without a drag lets the selection go.
            ResetSelectionPath();
            Repaint();
        }
        needsRedraw = changedOut = true;
        RecordChange();
        return true;
    }
    if (moving) {
        MoveOutlineBy(at.x - lastPoint.x, at.y - lastPoint.y);
        lastPoint = at;
        moving = false;
        changedOut = true;
        RecordChange();
        return true;
    }
    return false;
}

void DragSelectWidget::PaintFrame(LGraphics& graphics)
{
    PaintOutline(graphics);
    if (!dragging)
        return;
    LGdipPath band;
    if (MakeShape(lastPoint, band))
        DrawDashedOutline(graphics, band, 0.0f);
}

bool RectSelectWidget::MakeShape(LPointF to, LGdipPath& shape) const
{
    const float width = std::fabs(to.x - startPoint.x);
    const float height = std::fabs(to.y - startPoint.y);
    if (width == 0.0f || height == 0.0f)
        return false;
    shape.AddRectangle(std::fmin(startPoint.x, to.x), std::fmin(startPoint.y, to.y), width, height);
    return true;
}

bool EllipseSelectWidget::MakeShape(LPointF to, LGdipPath& shape) const
{
    const float width = std::fabs(to.x - startPoint.x);
    const float height = std::fabs(to.y - startPoint.y);
    shape.AddEllipse((startPoint.x + to.x) * 0.5f, (startPoint.y + to.y) * 0.5f, width * 0.5f, height * 0.5f);
    return true;
}

void LassoSelectWidget::PressAt(LPointF at)
{
    // A fresh lasso from the press; its figure grows with every move while drawing.
    lasso.Reset();
    lasso.StartFigure();
    roundedStartX = static_cast<int32_t>(RoundFloat(at.x));
    roundedStartY = static_cast<int32_t>(RoundFloat(at.y));
    DragSelectWidget::PressAt(at);
}

bool LassoSelectWidget::MakeShape(LPointF, LGdipPath& shape) const
{
    shape.Assign(lasso);
    return lasso.HasPoints();
}

bool LassoSelectWidget::OnPointerMove(float x, float y, bool& needsRedraw, bool& changedOut)
{
    if (dragging)
        lasso.AddLine(lastPoint.x, lastPoint.y, x, y);
    return DragSelectWidget::OnPointerMove(x, y, needsRedraw, changedOut);
}

bool LassoSelectWidget::OnMouseUp(float x, float y, bool& needsRedraw, bool& changedOut)
{
    if (!dragging)
        return DragSelectWidget::OnMouseUp(x, y, needsRedraw, changedOut);
    needsRedraw = changedOut = true;
    dragging = 0;
    const LRectF bounds = lasso.GetFlatBounds();
    if (!(bounds.right - bounds.left > 0.0f) || !(bounds.bottom - bounds.top > 0.0f)) {
        // A lasso that encloses nothing lets the selection go.
        ResetSelectionPath();
        Repaint();
    } else {
        const LPointF at{x + 0.5f, y + 0.5f};
        lasso.AddLine(lastPoint.x, lastPoint.y, at.x, at.y);
        lasso.CloseFigure();
        lastPoint = at;
        ApplyShape(lasso);
    }
    RecordChange();
    return true;
}
