#include "panels/brushes/EraserOptionsPanel.h"

#include "panels/common/PanelValueChecks.h"

#include <cmath>

namespace {

constexpr int kEraserMinimumSize = 1;
constexpr int kEraserMaximumSize = 500;

} // namespace

EraserOptionsPanel::EraserOptionsPanel(HWND notify) : BrushOptionPanel(kEraserPanelId, L"Eraser Options", notify)
{}

void EraserOptionsPanel::PrepareContent()
{
    CreateLabel(L"Size:", kEraserSizeLabel);
    CreateSpinEdit(ES_NUMBER | WS_BORDER, kEraserSizeSpin);
    SetupSpinControl(kEraserSizeSpin, kEraserMinimumSize, kEraserMaximumSize);
    SetSpinQuietly(kEraserSizeSpin, m_size);
    MapItemNotification(kEraserSizeEdit, kEraserSizeChanged, EN_CHANGE);
    MapItemNotification(kEraserSizeEdit, kEraserSizeLeft, EN_KILLFOCUS);
    MapItemNotification(kEraserSizeEdit, kEraserSizeEntered, EN_SETFOCUS);
    SetContentPixels(2 * DialogUnitsToPixelsY(kMarginUnits) + RowPixels());
}

void EraserOptionsPanel::LayoutContent(int x, int y, int width, int)
{
    if (!m_window)
        return;
    const wchar_t* labels[] = {L"Size:"};
    const int label = WidestText(labels, 1);
    const int margin = MarginPixels();
    const int top = y + DialogUnitsToPixelsY(kMarginUnits);
    MoveItem(kEraserSizeLabel, x + margin, top, label, RowPixels());
    const int fieldX = x + margin + label + DialogUnitsToPixelsX(kGapUnits);
    MoveSpinEdit(kEraserSizeSpin, fieldX, top, width - (fieldX - x) - margin);
}

void EraserOptionsPanel::OnSizeChanged()
{
    if (m_updating)
        return;
    int value = 0;
    if (!ReadInt(kEraserSizeEdit, value) || value < kEraserMinimumSize || value > kEraserMaximumSize)
        return;
    m_size = value;
    Send(kNotifySize, static_cast<WPARAM>(value), 0);
}

void EraserOptionsPanel::OnCommand(WPARAM wparam, int notificationCode)
{
    switch (LOWORD(wparam)) {
    case kEraserSizeChanged:
        OnSizeChanged();
        return;
    case kEraserSizeEntered:
        SelectEnteredField(*this, kEraserSizeEdit);
        return;
    case kEraserSizeLeft:
        if (!m_updating && m_window && !ClampSpinValue(*this, kEraserSizeSpin, kEraserMinimumSize, kEraserMaximumSize))
            ShowMessageAt(kEraserSizeEdit, L"Eraser size must be between 1 and 500");
        return;
    default:
        OptionPanel::OnCommand(wparam, notificationCode);
        return;
    }
}

void EraserOptionsPanel::SetStrokeSize(int size)
{
    const int clamped = size < kEraserMinimumSize   ? kEraserMinimumSize
                        : size > kEraserMaximumSize ? kEraserMaximumSize
                                                    : size;
    int shown = -1;
    if (!m_window) {
        // Without controls the size is the field.
        if (clamped != m_size) {
            m_size = clamped;
            Send(kNotifySize, static_cast<WPARAM>(clamped), 0);
        }
        return;
    }
    if (ReadInt(kEraserSizeEdit, shown) && shown == clamped)
        return;
    SetSpinQuietly(kEraserSizeSpin, clamped);
    SendMessageW(m_window, WM_COMMAND, MAKEWPARAM(kEraserSizeChanged, 0), 0);
}

void EraserOptionsPanel::SetToolSize(float size)
{
    SetStrokeSize(static_cast<int>(std::lround(size)));
}
