// The message bar's creation, showing and hiding, element layout and mouse handling.
#include "ui/mainwindow/InfoBarControl.h"

#include "foundation/system/WindowsVersion.h"
#include "foundation/text/TextHelpers.h"
#include "ui/window/LWindow.h"

#include <algorithm>

namespace {

// Leaves every system command of the owner to the default handling.
INT_PTR InfoBarSysCommand(LWindow*, const LMessageParams*, LHandlerData*)
{
    return 0;
}

bool Contains(const RECT& rect, int x, int y)
{
    return x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
}

} // namespace

InfoBarControl::~InfoBarControl()
{
    if (m_owner)
        m_owner->Messages().Remove(WM_SYSCOMMAND, InfoBarSysCommand, reinterpret_cast<uintptr_t>(this));
    if (m_borderPen)
        DeleteObject(m_borderPen);
}

bool InfoBarControl::Create(LWindow* owner)
{
    if (!owner)
        return false;
    RegisterWindowClass();
    if (!owner->CreateChildControl(L"", kInfoBarItemId, L"LPC", WS_CHILD | WS_VISIBLE, 0))
        return false;
    AttachToDialogItem(owner, kInfoBarItemId);
    owner->HideItem(kInfoBarItemId, true);
    m_shown = false;
    owner->CreateItemTooltip(m_tooltip, kInfoBarItemId, m_message);
    owner->Messages().AddForObject(WM_SYSCOMMAND, InfoBarSysCommand, this);
    if (!m_borderPen)
        m_borderPen = CreatePen(PS_SOLID, 1, 0x919191);
    if (owner->Handle())
        m_font.CreateScaled(owner->Handle(), 1.0f, nullptr, 0, 0, 0, 0);
    return true;
}

void InfoBarControl::Show(const wchar_t* message, const wchar_t* firstText, int firstCommand, const wchar_t* secondText,
                          int secondCommand, int closeCommand)
{
    CopyToBufferW(m_message, message, 260);
    CopyToBufferW(m_buttons[0].text, firstText, 260);
    CopyToBufferW(m_buttons[1].text, secondText, 260);
    m_buttons[0].command = firstText ? firstCommand : 0;
    m_buttons[1].command = secondText ? secondCommand : 0;
    m_buttons[0].isDefault = firstText != nullptr;
    m_buttons[1].isDefault = false;
    m_closeCommand = closeCommand == -1 ? 0 : closeCommand;
    m_hot = m_pressed = -1;
    if (m_owner && m_window)
        m_owner->UpdateTooltipText(m_tooltip, m_window, m_message);
    if (m_window) {
        RECT client;
        GetClientRect(m_window, &client);
        LayoutElements(client.right, client.bottom);
    }
    Invalidate();
    if (!m_shown) {
        m_shown = true;
        if (m_owner)
            m_owner->HideItem(kInfoBarItemId, false);
        RelayoutOwner();
    }
}

void InfoBarControl::Hide()
{
    m_shown = false;
    if (m_owner)
        m_owner->HideItem(kInfoBarItemId, true);
    RelayoutOwner();
}

void InfoBarControl::RelayoutOwner()
{
    if (!m_owner || !m_owner->Handle())
        return;
    RECT client;
    GetClientRect(m_owner->Handle(), &client);
    SendMessageW(m_owner->Handle(), WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right, client.bottom));
}

int InfoBarControl::UnitsX(int units) const
{
    return m_owner ? m_owner->DialogUnitsToPixelsX(units) : units * 6 / 4;
}

int InfoBarControl::UnitsY(int units) const
{
    return m_owner ? m_owner->DialogUnitsToPixelsY(units) : units * 13 / 8;
}

int InfoBarControl::TextWidth(const wchar_t* text)
{
    if (!m_window)
        return static_cast<int>(wcslen(text)) * 6;
    HDC dc = GetDC(m_window);
    HGDIOBJ old = m_font.Handle() ? SelectObject(dc, m_font.Handle()) : nullptr;
    SIZE size = {};
    GetTextExtentPoint32W(dc, text, static_cast<int>(wcslen(text)), &size);
    if (old)
        SelectObject(dc, old);
    ReleaseDC(m_window, dc);
    return size.cx;
}

bool InfoBarControl::IsFlatLook() const
{
    return IsWindows8OrLater();
}

void InfoBarControl::LayoutElements(int width, int height)
{
    int right = width;
    m_closeHit = m_crossRect = {};
    if (m_closeCommand > 0) {
        const int size = CharWidthsToPixels(1.5f);
        const int margin = UnitsX(7);
        const int hitBottom = LinesToPixels(2.375f);
        m_crossRect.right = width - margin;
        m_crossRect.left = m_crossRect.right - size;
        m_crossRect.top = std::max(0, (std::min(height, hitBottom) - size) / 2);
        m_crossRect.bottom = m_crossRect.top + size;
        m_closeHit = {m_crossRect.left - margin, 0, m_crossRect.right + margin, hitBottom};
        right = m_closeHit.left;
    } else {
        right = width - UnitsX(7);
    }
    const int buttonHeight = std::min(UnitsY(14), LinesToPixels(1.9f));
    const int top = (height - buttonHeight) / 2;
    int textRight = right;
    bool first = true;
    for (int i = 1; i >= 0; --i) {
        Button& button = m_buttons[i];
        if (!button.text[0]) {
            button.hit = {};
            continue;
        }
        const int buttonWidth = std::max(CharWidthsToPixels(15.0f), TextWidth(button.text) + CharWidthsToPixels(4.0f));
        if (!first)
            right -= UnitsX(4);
        first = false;
        button.hit = {right - buttonWidth, top, right, top + buttonHeight};
        right -= buttonWidth;
        textRight = right - UnitsX(7);
    }
    m_textRect = {UnitsX(7), 0, std::max(UnitsX(7), textRight), height};
}

int InfoBarControl::CommandAt(int x, int y) const
{
    for (const Button& button : m_buttons)
        if (button.text[0] && Contains(button.hit, x, y))
            return button.command;
    if (m_closeCommand > 0 && Contains(m_closeHit, x, y))
        return m_closeCommand;
    return -1;
}

void InfoBarControl::OnSize()
{
    if (!m_window)
        return;
    RECT client;
    GetClientRect(m_window, &client);
    LayoutElements(client.right, client.bottom);
    Invalidate();
}

void InfoBarControl::OnMouseMove(int x, int y)
{
    const int command = CommandAt(x, y);
    if (command != m_hot) {
        m_hot = command;
        Invalidate();
    }
}

void InfoBarControl::OnMouseLeave()
{
    if (m_hot != -1 || m_pressed != -1) {
        m_hot = m_pressed = -1;
        Invalidate();
    }
}

void InfoBarControl::OnLButtonDown(int x, int y)
{
    m_pressed = CommandAt(x, y);
    Invalidate();
}

void InfoBarControl::OnLButtonUp(int x, int y)
{
    const int pressed = m_pressed;
    m_pressed = -1;
    Invalidate();
    if (pressed == -1 || CommandAt(x, y) != pressed)
        return;
    Hide();
    if (pressed > 0 && m_owner && m_owner->Handle())
        SendMessageW(m_owner->Handle(), WM_COMMAND, static_cast<WPARAM>(pressed), 0);
}
