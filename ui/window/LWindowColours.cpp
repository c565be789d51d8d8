// Text and background colours of static items through WM_CTLCOLORSTATIC records.
#include "ui/window/LWindow.h"

#include "ui/window/SkinHooks.h"

namespace {

// The item that owns the panel background.
constexpr int kPanelBackgroundItem = 998;
// Marks a record that keeps the text colour of the system.
constexpr uintptr_t kNoTextColour = ~uintptr_t{0};

// Key: the item id; context: the text colour (or kNoTextColour); extra: the brush (0: the window's).
INT_PTR ItemColourHandler(LWindow* window, const LMessageParams* params, LHandlerData* data)
{
    HWND item = reinterpret_cast<HWND>(params->lparam);
    if (!item || static_cast<uintptr_t>(GetDlgCtrlID(item)) != data->key)
        return 0;
    HDC dc = reinterpret_cast<HDC>(params->wparam);
    SetBkMode(dc, TRANSPARENT);
    if (data->context != kNoTextColour)
        SetTextColor(dc, static_cast<COLORREF>(data->context));
    if (data->extra)
        return static_cast<INT_PTR>(data->extra);
    return static_cast<INT_PTR>(
            SendMessageW(window->Handle(), WM_CTLCOLORDLG, params->wparam, reinterpret_cast<LPARAM>(window->Handle())));
}

} // namespace

void LWindow::SetPanelBackgroundBrush(HBRUSH brush)
{
    if (m_darkSkin && SetSkinnedStaticColours(Item(kPanelBackgroundItem), 0xFFFFFF, brush))
        return;
    m_messageMap.Add(WM_CTLCOLORSTATIC, ItemColourHandler, kPanelBackgroundItem, kNoTextColour,
                     reinterpret_cast<uintptr_t>(brush));
}

void LWindow::SetItemTextColour(int id, COLORREF colour)
{
    if (m_darkSkin && SetSkinnedStaticColours(Item(id), colour, nullptr))
        return;
    m_messageMap.Add(WM_CTLCOLORSTATIC, ItemColourHandler, static_cast<uintptr_t>(id), colour, 0);
}

void LWindow::SetItemColours(int id, COLORREF colour, HBRUSH brush)
{
    if (m_darkSkin && SetSkinnedStaticColours(Item(id), colour, brush))
        return;
    m_messageMap.Add(WM_CTLCOLORSTATIC, ItemColourHandler, static_cast<uintptr_t>(id), colour,
                     reinterpret_cast<uintptr_t>(brush));
}
