// FillToolWidget: the fill tool. A click inside the area selection, or where the magic wand finds a
// region (with the fill tool's own tolerance, 64), asks the editor to fill it: notification 61 with the
// tool, sent from the canvas.
#pragma once

#include "document/bases/Tool.h"

class LCustomControl;
class LGdipPath;

// What the fill tool needs of the magic wand's area selection.
class WandSelection {
public:
    virtual ~WandSelection() = default;
    // Whether an area is selected, and whether the point lies inside it (canvas units).
    virtual bool HasOutline() const = 0;
    virtual bool OutlineContains(float x, float y) const = 0;
    // Keeps a copy of the outline as it was before the click.
    virtual void KeepOutlineCopy() = 0;
    // The wand's release at the point: a selection grown there with the tolerance, recorded as an area
    // selection change. True when it reports handled (also outside the canvas), false when it failed.
    virtual bool SelectAt(float x, float y, int tolerance) = 0;
    // Paints the selection's outline.
    virtual void PaintOutline(LGraphics& graphics) = 0;
    // The outline of the selected area (not a copy), or null when none is held.
    virtual const LGdipPath* Outline() const { return nullptr; }
};

constexpr int kNotifyFillRequest = 61;
constexpr int kFillToolTolerance = 64;
constexpr int kWandOptionPanelId = 4021;
constexpr int kFillCursorResource = 2187;

class FillToolWidget : public Tool {
public:
    // The wand and the canvas that sends the request (neither owned).
    FillToolWidget(WandSelection* wand, LCustomControl* target);

    int32_t GetKind() const override { return kFillToolWidgetKind; }
    void PaintFrame(LGraphics& graphics) override;
    // Pressed; the outline before the click is kept; handled.
    bool OnMouseDown(float x, float y, bool& needsRedraw, bool& changedOut) override;
    // Unless pressed nothing; otherwise the fill request when the point counts (see the .cpp).
    bool OnMouseUp(float x, float y, bool& needsRedraw, bool& changedOut) override;
    // Shows the fill cursor unless a canvas image cursor is shown; handled.
    bool OnMouseMove(float x, float y, bool& needsRedraw, bool& changedOut, const void* horizontalGuides,
                     const void* verticalGuides, const SelectionBox* boxes) override;

    // The option panel the registry shows for the tool: the wand's.
    int OptionPanelId() const { return kWandOptionPanelId; }
    int tolerance = kFillToolTolerance;
    bool IsPressed() const { return m_pressed; }
    // The area the fill covers: the wand's outline, or null.
    const LGdipPath* Outline() const { return m_wand ? m_wand->Outline() : nullptr; }

private:
    WandSelection* m_wand;
    LCustomControl* m_target;
    bool m_pressed = false;
};
