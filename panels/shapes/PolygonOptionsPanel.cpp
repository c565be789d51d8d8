#include "panels/shapes/PolygonOptionsPanel.h"

#include "panels/common/PanelValueChecks.h"

#include <commctrl.h>

namespace {

constexpr ShapePanelItems kPolygonItems = {3006, 3007, 3009, 3010, 3012, 3013, 3014, 1005, 1005, 1003, 1006, 1007};
constexpr int kPolygonMinimumSides = 3;
constexpr int kPolygonMaximumSides = 10;

} // namespace

PolygonOptionsPanel::PolygonOptionsPanel(ColourPanelAccess* colour, HWND host)
        : ShapePanel(kPolygonPanelId, L"Polygon Options", kPolygonItems, colour, host)
{}

PolygonProperties& PolygonOptionsPanel::GetProperties(PolygonProperties& out, const PolygonProperties* base) const
{
    if (base) {
        out = *base;
        if (m_lastCommand == kSidesTyped || m_lastCommand == kSidesLeft)
            out.SetSideCount(m_sides);
        else
            CopySharedChange(out);
        return out;
    }
    out = PolygonProperties();
    FillNewRecord(out);
    if (m_sides >= kPolygonMinimumSides)
        out.SetSideCount(m_sides);
    return out;
}

void PolygonOptionsPanel::LoadProperties(const PolygonProperties& record)
{
    LoadShared(record.strokeWidth, record.blendMode, record.bounds);
    if (record.sides >= kPolygonMinimumSides && record.sides <= kPolygonMaximumSides) {
        m_sides = record.sides;
        SetSpinGuarded(kSidesSpin, m_sides);
    }
}

void PolygonOptionsPanel::CreateExtraRow()
{
    CreateLabel(L"Number of Sides:", kSidesLabel);
    CreateSpinEdit(WS_TABSTOP | WS_BORDER | ES_NUMBER | ES_AUTOHSCROLL, kSidesSpin);
    SetupSpinControl(kSidesSpin, kPolygonMinimumSides, kPolygonMaximumSides);
    SetSpinGuarded(kSidesSpin, m_sides);
    MapEditChange(kSidesSpin + 1, kSidesTyped);
    MapItemNotification(kSidesSpin + 1, kSidesLeft, EN_KILLFOCUS);
}

void PolygonOptionsPanel::LayoutExtraRow(int x, int& y, int width)
{
    (void)width;
    const int labelWidth = LabelColumnWidth();
    MoveItem(kSidesLabel, x, y, labelWidth, DialogY(12) + 2);
    MoveSpinEdit(kSidesSpin, x + labelWidth, y, DialogUnitsToPixelsX(32));
    y += DialogY(15) + DialogY(4);
}

int PolygonOptionsPanel::ExtraRowsHeight() const
{
    return DialogY(15) + DialogY(4);
}

int PolygonOptionsPanel::BaseContentHeight() const
{
    int height = 2 * DialogY(7) + 3 * DialogY(4) + 4 * DialogY(12);
    if (m_sliderLayout)
        height += DialogY(12) + 2;
    return height;
}

bool PolygonOptionsPanel::OnExtraCommand(int command)
{
    if (command == kSidesTyped) {
        if (m_updating || !IsDialogIntInRange(*this, kSidesSpin, kPolygonMinimumSides, kPolygonMaximumSides))
            return true;
        m_sides = GetSpinEditValue(kSidesSpin);
        m_lastCommand = command;
        Send(kShapeNotifyApplied);
        Send(kShapeNotifySettingsChanged);
        return true;
    }
    if (command == kSidesLeft) {
        if (!m_updating && !ClampSpinValue(*this, kSidesSpin, kPolygonMinimumSides, kPolygonMaximumSides))
            ShowItemBalloon(kSidesSpin + 1, TTI_NONE, nullptr, L"Number of sides must be between 3 and 10");
        return true;
    }
    return false;
}
