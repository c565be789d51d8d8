#include "panels/shapes/EllipseOptionsPanel.h"

#include <algorithm>

namespace {

constexpr ShapePanelItems kEllipseItems = {3003, 3004, 3006, 3007, 3009, 3010, 3011, 1003, 1004, 1002, 1005, 1006};

} // namespace

EllipseOptionsPanel::EllipseOptionsPanel(ColourPanelAccess* colour, HWND host)
        : ShapePanel(kEllipsePanelId, L"Ellipse Options", kEllipseItems, colour, host)
{}

EllipseProperties& EllipseOptionsPanel::GetProperties(EllipseProperties& out, const EllipseProperties* base) const
{
    if (base) {
        out = *base;
        CopySharedChange(out);
        return out;
    }
    out = EllipseProperties();
    FillNewRecord(out);
    return out;
}

void EllipseOptionsPanel::LoadProperties(const EllipseProperties& record)
{
    LoadShared(record.strokeWidth, record.blendMode, record.bounds);
}

int EllipseOptionsPanel::BaseContentHeight() const
{
    int height = 2 * (DialogY(7) + DialogY(4)) + 3 * DialogY(12);
    if (m_sliderLayout)
        height += DialogY(15);
    return height;
}

void EllipseOptionsPanel::ApplyTypedSize(int command, long double width, long double height)
{
    if (!m_dims.circle) {
        ShapePanel::ApplyTypedSize(command, width, height);
        return;
    }
    // A circle stays square: the edited field decides, the other field follows.
    const long double side = command == m_items.widthCommand ? width : height;
    const auto size = static_cast<float>(std::max<long double>(1.0L, side));
    m_bounds = {m_bounds.left, m_bounds.top, m_bounds.left + size, m_bounds.top + size};
    const uint8_t saved = m_updating;
    m_updating = 1;
    LNumberEdit& follower = command == m_items.widthCommand ? m_dims.heightEdit : m_dims.widthEdit;
    const LNumberEdit& edited = command == m_items.widthCommand ? m_dims.widthEdit : m_dims.heightEdit;
    follower.SetValue(edited.GetRawValue());
    m_updating = saved;
}
