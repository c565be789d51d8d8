// Link tips and the texts of item tooltips.
#include "ui/window/LWindow.h"

#include "foundation/text/TextHelpers.h"
#include "ui/window/ScreenGeometry.h"
#include "ui/window/ToolInfo.h"

#include <commctrl.h>

#include <cwchar>

namespace {

constexpr int kLinkTipWidth = 300;
constexpr int kWideTooltipItem = 2124;
constexpr int kWideTooltipWidth = 240;
constexpr int kLinkTipItem = 1000;
constexpr int kWebsiteItem = 128;

TOOLINFOW ToolOf(HWND owner, HWND item, wchar_t* text)
{
    return WindowTool(owner, item, 0, text);
}

} // namespace

void LWindow::UpdateTooltipText(HWND holder, HWND item, const wchar_t* text)
{
    if (!holder || !item)
        return;
    wchar_t buffer[260];
    CopyToBufferW(buffer, text ? text : L"", 260);
    TOOLINFOW tool = ToolOf(m_window, item, buffer);
    SendMessageW(holder, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
}

void LWindow::SetWideTooltipText(HWND holder, const wchar_t* text)
{
    if (!holder)
        return;
    SendMessageW(holder, TTM_SETMAXTIPWIDTH, 0, kWideTooltipWidth);
    UpdateTooltipText(holder, Item(kWideTooltipItem), text);
}

void LWindow::ShowLinkTip(LLinkTip& record, HWND target, const wchar_t* text, int x, int y, const wchar_t* title)
{
    if (!target)
        return;
    if (record.tip && !IsWindow(record.tip))
        record = {};
    if (!record.tip) {
        record.tip = CreateTipWindow(WS_EX_TRANSPARENT, WS_POPUP | WS_SYSMENU | TTS_CLOSE | TTS_NOPREFIX);
        if (!record.tip)
            return;
        SendMessageW(record.tip, TTM_SETMAXTIPWIDTH, 0, kLinkTipWidth);
    }
    if (record.target != target) {
        if (record.target) {
            TOOLINFOW old = ToolOf(m_window, record.target, nullptr);
            SendMessageW(record.tip, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&old));
        }
        TOOLINFOW tool = ToolOf(m_window, target, const_cast<wchar_t*>(L""));
        tool.uFlags = TTF_IDISHWND | TTF_TRACK | TTF_ABSOLUTE | TTF_PARSELINKS;
        SendMessageW(record.tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
        record.target = target;
    }
    wchar_t current[260] = {};
    TOOLINFOW tool = ToolOf(m_window, target, current);
    if (text) {
        // The same text again leaves the tip as it is (a new text makes it lay out again).
        SendMessageW(record.tip, TTM_GETTEXTW, 260, reinterpret_cast<LPARAM>(&tool));
        if (wcsncmp(current, text, 259) != 0) {
            wchar_t buffer[260];
            CopyToBufferW(buffer, text, 260);
            tool.lpszText = buffer;
            SendMessageW(record.tip, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
        }
    }
    if (title && *title)
        SendMessageW(record.tip, TTM_SETTITLEW, TTI_NONE, reinterpret_cast<LPARAM>(title));
    tool.lpszText = nullptr;
    if (!IsInSight()) {
        SendMessageW(record.tip, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&tool));
        return;
    }
    // The tip ends at the right edge of the work area at the point.
    int width = static_cast<int>(SendMessageW(record.tip, TTM_GETMAXTIPWIDTH, 0, 0));
    if (width <= 0)
        width = kLinkTipWidth;
    RECT work = {};
    if (GetWorkAreaAtPoint({x, y}, work) && x + width > work.right)
        x = work.right - width;
    SendMessageW(record.tip, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&tool));
    SendMessageW(record.tip, TTM_TRACKPOSITION, 0, MAKELPARAM(x, y));
}

void LWindow::ShowItemLinkTip(LLinkTip& record, const wchar_t* text, int x, int y)
{
    ShowLinkTip(record, Item(kLinkTipItem), text, x, y, nullptr);
}

void LWindow::ShowWebsiteLinkTip(LLinkTip& record, int x, int y)
{
    const POINT point = ClientToScreenBelowCaptionBar({x, y});
    ShowLinkTip(record, Item(kWebsiteItem), L"Click to visit our website", point.x, point.y, nullptr);
}

void LWindow::CloseLinkTip(LLinkTip& record)
{
    if (record.tip && IsWindow(record.tip))
        DestroyWindow(record.tip);
    record = {};
}

POINT LWindow::ClientToScreenBelowCaptionBar(POINT point) const
{
    ClientToScreen(m_window, &point);
    point.y += GetCaptionOffset();
    return point;
}
