#include "panels/shapes/StarOptionsPanel.h"

#include "elements/PolygonProperties.h"
#include "panels/shapes/LineIntersection.h"

namespace {

constexpr int kCorners = 5;

} // namespace

bool BuildStarPreviewOutline(LPointF (&out)[10])
{
    PolygonProperties polygon;
    polygon.SetBounds(0, 0, 100, 100);
    polygon.SetSideCount(kCorners);
    if (static_cast<int>(polygon.corners.count) != kCorners)
        return false;
    LPointF corners[kCorners];
    for (int i = 0; i < kCorners; ++i) {
        const LPointF& corner = polygon.corners[static_cast<uint32_t>(i)];
        corners[i] = {100.0f - corner.x, 100.0f - corner.y};
    }
    for (int k = 0; k < kCorners; ++k) {
        LPointF inner;
        if (!IntersectLines(corners[k], corners[(k + 2) % kCorners], corners[(k + 1) % kCorners],
                            corners[(k + kCorners - 1) % kCorners], inner))
            return false;
        out[2 * k] = corners[k];
        out[2 * k + 1] = inner;
    }
    return true;
}

StarOptionsPanel::StarOptionsPanel(ColourPanelAccess* colour, HWND host)
        : OutlineShapePanel(kStarPanelId, L"Star Options", kStarSlider, 0, colour, host)
{}

int StarOptionsPanel::ContentUnits() const
{
    return 12 + 2 * 7;
}
