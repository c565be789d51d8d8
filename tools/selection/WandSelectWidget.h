// WandSelectWidget: the magic wand. A click selects the pixels of the picture joined to the clicked one
// whose colour lies within the tolerance of its colour on every channel; Ctrl joins them to the
// selection, Alt takes them away, neither replaces it. A drag inside the selection moves it. The fill
// tool uses the same wand to find the area it fills.
#pragma once

#include "imaging/LImage.h"
#include "tools/selection/SelectionWidget.h"
#include "tools/widgets/FillToolWidget.h"

#include <memory>

// The wand's starting tolerance (percent) and the cursor shown outside the selection (feature "UWNg").
constexpr int kWandDefaultTolerance = 5;
constexpr int kWandCursorResource = 2183;

class WandSelectWidget : public SelectionWidget, public WandSelection {
public:
    // Samples a copy of the picture (the flattened project); without a valid one every click fails.
    WandSelectWidget(CanvasView* canvas, LImage* source);

    int GetOptionPanelId() const override { return kWandOptionPanelId; }
    void PaintFrame(LGraphics& graphics) override { SelectionWidget::PaintOutline(graphics); }
    // Pressed inside the selection: moving it (handled); else the outline is kept (not handled).
    bool OnMouseDown(float x, float y, bool& needsRedraw, bool& changedOut) override;
    bool OnMouseUp(float x, float y, bool& needsRedraw, bool& changedOut) override;
    bool OnMouseMove(float x, float y, bool& needsRedraw, bool& changedOut, const void* horizontalGuides,
                     const void* verticalGuides, const SelectionBox* boxes) override;

    // Grows the selection from the point (canvas pixels): joined with add, taken away without. False
    // (nothing changed) when the picture is missing or the point lies off it.
    bool FloodSelect(LPointF at, bool add);

    // --- WandSelection (the fill tool's) ---
    bool HasOutline() const override { return outline.HasPoints(); }
    bool OutlineContains(float x, float y) const override { return SelectionContains(x, y); }
    void KeepOutlineCopy() override { KeepBefore(); }
    bool SelectAt(float x, float y, int tolerancePercent) override;
    void PaintOutline(LGraphics& graphics) override { SelectionWidget::PaintOutline(graphics); }
    const LGdipPath* Outline() const override { return &outline; }

    uint8_t tolerance = kWandDefaultTolerance;
    LPointF lastPoint = {0, 0};
    LImage source;

private:
    // The release away from a move: the selection grows from the point as the modifiers say.
    bool SelectFrom(LPointF at);
    bool m_cursorFeature = false;
};

// The fill tool's widget with a wand of its own over the picture.
class WandFillWidget : public FillToolWidget {
public:
    WandFillWidget(std::unique_ptr<WandSelectWidget> wand, LCustomControl* target);
    WandSelectWidget& Wand() { return *m_wand; }

private:
    std::unique_ptr<WandSelectWidget> m_wand;
};
