#include "panels/brushes/BrushOptionPanel.h"

#include "foundation/text/TextHelpers.h"

#include <cmath>
#include <cwchar>

BrushOptionPanel::BrushOptionPanel(int panelId, const wchar_t* title, HWND notify)
        : OptionPanel(panelId, title, 0), m_notify(notify)
{}

void BrushOptionPanel::Send(int code, WPARAM wparam, LPARAM lparam)
{
    if (m_notify)
        SendMessageW(m_notify, WM_APP_NOTIFY_BASE + code, wparam, lparam);
}

void BrushOptionPanel::ShowMessageAt(int itemId, const wchar_t* text)
{
    CopyToBufferW(m_lastMessage, text, 260);
    if (m_window)
        ShowItemBalloon(itemId, 0, nullptr, text);
}

bool BrushOptionPanel::ReadInt(int editId, int& value) const
{
    if (!m_window)
        return false;
    wchar_t text[260] = {};
    GetItemText(editId, text);
    wchar_t* end = nullptr;
    const long read = std::wcstol(text, &end, 10);
    if (end == text || read < -1000000 || read > 1000000)
        return false;
    value = static_cast<int>(read);
    return true;
}

void BrushOptionPanel::SetSpinQuietly(int spinId, int value)
{
    if (!m_window)
        return;
    const uint8_t was = m_updating;
    m_updating = 1;
    SetSpinPos(spinId, value);
    wchar_t text[16];
    std::swprintf(text, 16, L"%d", value);
    SetItemText(spinId + 1, text);
    m_updating = was;
}

int BrushOptionPanel::WidestText(const wchar_t* const* texts, int count) const
{
    int widest = 0;
    for (int i = 0; i < count; ++i) {
        const int width = GetTextWidthInWindowFont(m_window, texts[i]);
        if (width > widest)
            widest = width;
    }
    return widest;
}

void BrushOptionPanel::SetContentPixels(int height)
{
    SetContentHeight(height);
    SetContentSize(DialogUnitsToPixelsX(kContentUnits), height);
}

int BrushOptionPanel::DensityPercentOf(uint8_t alpha)
{
    return static_cast<int>(std::lround(alpha * 0.003921569 * 100.0));
}
