#include "panels/shapes/StarOptionsPanel.h"

#include "document/drawing/DrawingRecords.h"
#include "document/records/EffectStyles.h"
#include "elements/PolygonProperties.h"
#include "foundation/geometry/LineGeometry.h"
#include "tools/ColourPanelAccess.h"

#include <new>

namespace {

constexpr int kStarCorners = 5;

} // namespace

bool BuildStarPreviewOutline(LPointF (&out)[10])
{
    PolygonProperties polygon;
    polygon.SetBounds(0, 0, 100, 100);
    polygon.SetSideCount(kStarCorners);
    if (static_cast<int>(polygon.corners.count) != kStarCorners)
        return false;
    LPointF corners[kStarCorners];
    for (int i = 0; i < kStarCorners; ++i) {
        const LPointF& corner = polygon.corners[static_cast<uint32_t>(i)];
        corners[i] = {100.0f - corner.x, 100.0f - corner.y};
    }
    for (int k = 0; k < kStarCorners; ++k) {
        LPointF inner;
        if (!IntersectLines(corners[k], corners[(k + 2) % kStarCorners], corners[(k + 1) % kStarCorners],
                            corners[(k + kStarCorners - 1) % kStarCorners], inner))
            return false;
        out[2 * k] = corners[k];
        out[2 * k + 1] = inner;
    }
    return true;
}

StarOptionsPanel::StarOptionsPanel(ColourPanelAccess* colour, HWND host)
        : OutlineShapePanel(kStarPanelId, L"Star Options", kStarSlider, 0, colour, host)
{}

StyledPath* StarOptionsPanel::BuildPreview() const
{
    LPointF outline[10];
    if (!BuildStarPreviewOutline(outline))
        return nullptr;
    auto* styled = new (std::nothrow) StyledPath();
    if (!styled)
        return nullptr;
    styled->outline.AddLines(outline, 10);
    styled->outline.CloseFigure();
    StylePreview(*styled, {0, 0, 100, 100});
    return styled;
}

void StarOptionsPanel::BuildFill(OwnFillRecord& out) const
{
    out.InitWithOwnFill();
    if (m_colour) {
        out.stroke = m_colour->GetStrokePaint();
        out.ownFill = m_colour->GetFillPaint();
    }
    out.UseOwnFill();
    out.strokeWidth = StrokeWidth();
}

int StarOptionsPanel::ContentUnits() const
{
    return 12 + 2 * 7;
}
