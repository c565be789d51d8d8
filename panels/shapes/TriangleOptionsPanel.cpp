#include "panels/shapes/TriangleOptionsPanel.h"

#include "elements/ShapeEditTools.h"

namespace {

constexpr ShapePanelItems kTriangleItems = {3003, 3004, 3006, 3007, 3009, 3010, 3011, 1003, 1003, 1002, 1004, 1005};

} // namespace

TriangleOptionsPanel::TriangleOptionsPanel(ColourPanelAccess* colour, HWND host)
        : ShapePanel(kTrianglePanelId, L"Triangle Options", kTriangleItems, colour, host)
{}

TriangleProperties& TriangleOptionsPanel::GetProperties(TriangleProperties& out, const TriangleProperties* base) const
{
    if (base) {
        out = *base;
        CopySharedChange(out);
        return out;
    }
    out = TriangleProperties();
    FillNewRecord(out);
    return out;
}

void TriangleOptionsPanel::LoadProperties(const TriangleProperties& record)
{
    LoadShared(record.strokeWidth, record.blendMode, record.bounds);
}

bool TriangleOptionsPanel::ApplyToTool(Tool* tool)
{
    auto* triangle = dynamic_cast<TriangleEditTool*>(tool);
    if (!triangle)
        return false;
    // The effect margin stays; only the stroke's half of the outline margin follows the new width.
    const float effectMargin = triangle->outlineMargin - static_cast<float>(triangle->strokeWidth) * 0.5f;
    triangle->SetOutlineMargin(effectMargin > 0.0f ? effectMargin : 0.0f, StrokeWidth());
    const LRectF& box = Bounds();
    if (box.right > box.left && box.bottom > box.top)
        triangle->SetBounds(box, true);
    return true;
}

int TriangleOptionsPanel::BaseContentHeight() const
{
    int height = 2 * (DialogY(7) + DialogY(4)) + 3 * DialogY(12);
    if (m_sliderLayout)
        height += DialogY(15);
    return height;
}
