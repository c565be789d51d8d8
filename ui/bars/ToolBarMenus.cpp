#include "ui/bars/ToolBarMenus.h"

#include "ui/bars/LTabbedToolBar.h"
#include "ui/bars/ToolBarText.h"
#include "ui/window/LMenu.h"
#include "ui/window/LWindow.h"
#include "ui/window/MenuPictures.h"

#include <commctrl.h>

#include <algorithm>
#include <cwchar>

void ToolBarPopups::Track(LWindow* parent, HMENU menu, int x, int y, bool rightAligned)
{
    if (!parent || !menu)
        return;
    POINT point = {x, y};
    ClientToScreen(parent->Handle(), &point);
    const UINT align = rightAligned ? TPM_RIGHTALIGN : TPM_LEFTALIGN;
    TrackPopupMenu(menu, align | TPM_TOPALIGN | TPM_LEFTBUTTON, point.x, point.y, 0, parent->Handle(), nullptr);
}

void DetachMenuEntries(LMenu& holder)
{
    while (holder.Handle() && RemoveMenu(holder.Handle(), 0, MF_BYPOSITION)) {
    }
}

void AppendMenuCommand(LMenu& holder, int command, const wchar_t* text, const wchar_t* shortcut, bool enabled,
                       bool checked)
{
    wchar_t buffer[260];
    JoinText(buffer, {text, shortcut && *shortcut ? L"\t" : L"", shortcut});
    holder.AppendItemEnabled(command, buffer, enabled);
    if (checked)
        holder.CheckItem(command, true);
}

HBITMAP SetMenuCommandPicture(LMenu& holder, int command, HBITMAP picture)
{
    BITMAP info = {};
    if (!holder.Handle() || !picture || !GetObjectW(picture, sizeof(info), &info) || info.bmWidth <= 0)
        return nullptr;
    const int side = std::max(16, GetSystemMetrics(SM_CYMENU) - 3);
    const int sourceHeight = info.bmHeight < 0 ? -info.bmHeight : info.bmHeight;
    const int width = sourceHeight > 0
                              ? std::max(1, std::min(2 * side, static_cast<int>(info.bmWidth) * side / sourceHeight))
                              : side;
    HBITMAP scaled = MakeMenuPicture(picture, width, side);
    if (!scaled)
        return nullptr;
    // The picture takes a column of its own after the check marks' (the menu's default layout): where
    // the two share one column, the entry's text starts inside a picture wider than a check mark.
    MENUITEMINFOW item = {};
    item.cbSize = sizeof(item);
    item.fMask = MIIM_BITMAP;
    item.hbmpItem = scaled;
    if (!SetMenuItemInfoW(holder.Handle(), static_cast<UINT>(command), FALSE, &item)) {
        DeleteObject(scaled);
        return nullptr;
    }
    return scaled;
}

void BindItemTooltip(LWindow* parent, HWND& tooltip, int id)
{
    if (!parent || !parent->CreateItemTooltip(tooltip, id, L""))
        return;
    // The tip is sized to the text's advance and clips what it draws to that: a last glyph that
    // reaches past its advance (the ")" of "(Alt)" under Wine) would lose its right edge.
    RECT margin = {kBarTooltipMargin, 0, kBarTooltipMargin, 0};
    SendMessageW(tooltip, TTM_SETMARGIN, 0, reinterpret_cast<LPARAM>(&margin));
}

void SetItemTooltipText(HWND tooltip, LWindow* parent, int id, const wchar_t* text)
{
    if (!tooltip || !parent)
        return;
    TOOLINFOW tool = {};
    tool.cbSize = sizeof(tool);
    tool.hwnd = parent->Handle();
    tool.uId = reinterpret_cast<UINT_PTR>(parent->Item(id));
    tool.lpszText = const_cast<wchar_t*>(text ? text : L"");
    SendMessageW(tooltip, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
    if (!text || !*text)
        SendMessageW(tooltip, TTM_POP, 0, 0);
}

void ShowBalloonAtButton(LWindow* parent, HWND bar, POINT screenPoint, const RECT& button, const wchar_t* title,
                         const wchar_t* text)
{
    if (!parent || !bar)
        return;
    parent->CloseBalloon();
    parent->ShowBalloonAt(bar, text, screenPoint.x, screenPoint.y, title, &button);
}
