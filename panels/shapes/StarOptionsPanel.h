// StarOptionsPanel: "Star Options" (panel 4025): the stroke width of the star tool, and the star's
// preview outline in a 100 x 100 design box.
#pragma once

#include "foundation/geometry/LGeometry.h"
#include "panels/shapes/OutlineShapePanel.h"

struct OwnFillRecord;

constexpr int kStarPanelId = 4025;
constexpr int kStarSlider = 3003;

// The star's outline in the design box: the five corners of a five-sided polygon in (0, 0, 100, 100)
// turned by 180 degrees about the centre, each followed by the inner point where the lines between
// the corners cross (P0, I0, P1, I1 ... P4, I4). False when the outline cannot be made.
bool BuildStarPreviewOutline(LPointF (&out)[10]);

class StarOptionsPanel : public OutlineShapePanel {
public:
    StarOptionsPanel(ColourPanelAccess* colour, HWND host);

    // The tool's preview shape: the outline in the design box, styled as the next star (null when
    // the outline cannot be made). The caller owns it.
    StyledPath* BuildPreview() const;
    // A new star's fill record: both paints of the colour panel (the stroke as the record's paint, the
    // fill as its own fill, used only when it has a pattern or a non-zero alpha) and this panel's width.
    void BuildFill(OwnFillRecord& out) const;
    bool BuildStarFill(OwnFillRecord& out) const override
    {
        BuildFill(out);
        return true;
    }

protected:
    int ContentUnits() const override;
};
