// ElementSelectWidget: the rubber band with which several elements are picked on the canvas. It runs
// from the press point to the pointer; the canvas reads its box when the drag ends.
#pragma once

#include "document/bases/Tool.h"

constexpr int32_t kElementSelectWidgetSortKey = 2147483647;

class ElementSelectWidget : public Tool {
public:
    // Start and current point both at (x, y), canvas units.
    ElementSelectWidget(float x, float y);

    int32_t GetKind() const override { return kElementSelectWidgetKind; }
    // Forwards to SetCurrentPoint.
    bool OnMouseMove(float x, float y, bool& needsRedraw, bool& changedOut, const void* horizontalGuides,
                     const void* verticalGuides, const SelectionBox* boxes) override;
    // The box stroked twice, 1.5 screen pixels wide: white, then grey 0x808080 dashed 4 on 4 off.
    void PaintFrame(LGraphics& graphics) override;

    // The pointer moved: the current point follows (and the tool's bounds, which the canvas reads when
    // the drag ends, become the box); a redraw is asked; handled.
    bool SetCurrentPoint(float x, float y, bool& needsRedraw);
    // {min x, min y, max x, max y} of the start and current points.
    LRectF GetBox() const;

private:
    LPointF m_start;
    LPointF m_current;
};

// The canvas's marquee maker: a new widget pressed at the point (canvas units), or null.
Tool* MakeElementSelectWidget(LPointF at);
