#include "ui/panels/PanelReleaseCheck.h"

#include "ui/window/LWindow.h"

namespace {

constexpr int kPanelChanged = 2;
constexpr int kPanelSizeChanged = 37;

bool IsLeftButtonDown()
{
    return (GetAsyncKeyState(VK_LBUTTON) & 0x8000) != 0;
}

bool (*g_leftButtonQuery)() = IsLeftButtonDown;

} // namespace

bool IsLeftButtonHeld()
{
    return g_leftButtonQuery();
}

bool (*SetLeftButtonQueryForTesting(bool (*query)()))()
{
    bool (*previous)() = g_leftButtonQuery;
    g_leftButtonQuery = query ? query : IsLeftButtonDown;
    return previous;
}

bool PanelReleaseCheck::Arm(bool sizeChangedLast)
{
    HWND window = m_panel ? m_panel->Handle() : nullptr;
    if (m_call.Window() != window)
        m_call.SetWindow(window);
    m_sizeChangedLast = sizeChangedLast;
    return m_call.Arm(this);
}

void PanelReleaseCheck::Check()
{
    if (g_leftButtonQuery()) {
        m_call.Arm(this);
        return;
    }
    if (m_sizeChangedLast)
        m_panel->NotifyParent(kPanelSizeChanged, 1, 1);
    m_panel->NotifyParent(kPanelChanged, 0, 0);
}
