// The command bar's mouse input: tabs, buttons, the overflow menu and the help buttons.
#include "ui/bars/LTabbedToolBar.h"

#include "ui/bars/ToolBarMenus.h"
#include "ui/bars/ToolBarText.h"
#include "ui/window/LWindow.h"

#include <cwchar>
#include <vector>

namespace {

// The time of the last press that opened something, shared by every bar of the process.
DWORD g_pressTime = 0;

} // namespace

int LTabbedToolBar::HitTestTab(int x, int y, bool released) const
{
    if (x >= m_tabRowRight)
        return -1;
    const int margin = released ? CharWidthsToPixels(1.0f) : 0;
    for (int i = 0; i < TabCount(); ++i)
        if (IsInTab(i, x, y, margin))
            return i;
    return -1;
}

bool LTabbedToolBar::IsInTab(int index, int x, int y, int margin) const
{
    if (index < 0 || index >= TabCount())
        return false;
    const ToolBarTab& tab = m_tabs[index];
    if (!tab.IsVisible() || (tab.flags & kTabDisabled))
        return false;
    return x >= tab.x - margin && x <= tab.x + tab.width + margin && y >= m_tabRowHeight - m_tabHeight - margin &&
           y <= m_tabRowHeight + margin;
}

int LTabbedToolBar::HitTestRightButtons(int x, int y) const
{
    const int size = LinesToPixels(1.25f);
    const int top = (m_tabRowHeight - size) / 2;
    if (m_betaShown && x >= m_betaRect.left && x <= m_betaRect.right && y >= m_betaRect.top && y <= m_betaRect.bottom)
        return 7;
    if (y < top || y > top + size)
        return 0;
    if (x >= m_helpX && x <= m_helpX + size)
        return 1;
    if (x >= m_helpMenuX && x <= m_helpMenuX + CharWidthsToPixels(1.5f))
        return 2;
    return 0;
}

int LTabbedToolBar::HitTestItem(int x, int y, bool* onArrow) const
{
    if (onArrow)
        *onArrow = false;
    if (m_currentTab <= 0 || m_currentTab >= TabCount())
        return -1;
    if (y < m_tabRowHeight || y >= m_tabRowHeight + m_itemRowHeight)
        return -1;
    const std::vector<ToolBarItem>& items = m_tabs[m_currentTab].items;
    for (size_t i = 0; i < items.size(); ++i) {
        const ToolBarItem& item = items[i];
        if (!item.AnswersMouse() || x < item.x || x >= item.x + item.width)
            continue;
        if (onArrow && item.IsSplit())
            *onArrow = x >= item.x + item.width - 3 - SplitArrowWidth();
        return static_cast<int>(i);
    }
    return -1;
}

void LTabbedToolBar::OnLButtonDown(int x, int y)
{
    if (!m_parent)
        return;
    if (m_hotTab >= 0) {
        InvalidateTab(m_hotTab);
        m_hotTab = -1;
    }
    m_suppressRelease = false;
    m_hoverCode = 0;
    m_pressedTab = HitTestTab(x, y, false);
    if (m_pressedTab >= 0) {
        const DWORD now = TickCount();
        if (m_pressedTab == 0 && now < g_pressTime + 2) {
            m_pressedTab = -1;
            return;
        }
        g_pressTime = now;
        m_tabs[m_pressedTab].flags |= kTabPressed;
        if (m_emphasisedTab >= 0 && IsFirstRunEmphasis()) {
            m_emphasisedTab = -1;
            Invalidate();
        }
        return;
    }
    m_pressedCode = HitTestRightButtons(x, y);
    m_pressedInside = m_pressedCode != 0;
    if (m_pressedCode == 7) {
        PostMessageW(m_parent->Handle(), WM_COMMAND, kBetaNoticeCommand, 0);
        m_pressedCode = 0;
    } else if (m_pressedCode == 2) {
        Redraw();
        if (m_helpMenu)
            TrackPopup(m_helpMenu, width, m_tabRowHeight, true);
        m_pressedCode = 0;
        Invalidate();
    }
    if (TickCount() > g_pressTime + 2)
        PressItem(x, y);
    if (TickCount() > g_pressTime + 2)
        CaptureItem(x, y);
    if (m_shareStrip->IsShown() && m_shareStrip->Press(x, y)) {
        SetCapture(m_window);
        Invalidate();
    }
}

void LTabbedToolBar::PressItem(int x, int y)
{
    if (m_currentTab <= 0 || m_currentTab >= TabCount())
        return;
    bool onArrow = false;
    const int hit = HitTestItem(x, y, &onArrow);
    std::vector<ToolBarItem>& items = CurrentRow();
    for (int i = 0; i < static_cast<int>(items.size()); ++i)
        if (i != hit && items[i].hot) {
            items[i].hot = false;
            InvalidateItem(items[i]);
        }
    if (hit < 0)
        return;
    ToolBarItem& item = items[hit];
    if (!(item.IsDropDown() || (item.IsSplit() && onArrow) || item.chevron))
        return;
    if (item.IsSplit() && !item.IsDropDown())
        item.arrowPressed = true;
    else
        item.pressed = true;
    InvalidateItem(item);
    if (item.chevron) {
        ShowOverflowMenu();
        item.pressed = false;
        InvalidateItem(item);
        return;
    }
    const int command = item.IsDropDown() ? item.command : item.alternateCommand;
    item.clicked = true;
    UpdateWindow(m_window);
    m_parent->SendCommand(command);
    // The command may have changed the rows: find the item again.
    if (hit < static_cast<int>(CurrentRow().size()))
        CurrentRow()[hit].clicked = false;
    g_pressTime = TickCount();
    OnMouseLeave();
}

void LTabbedToolBar::CaptureItem(int x, int y)
{
    bool onArrow = false;
    const int hit = HitTestItem(x, y, &onArrow);
    if (hit < 0)
        return;
    ToolBarItem& item = CurrentRow()[hit];
    if (item.IsDropDown() || item.chevron || (item.IsSplit() && onArrow))
        return;
    SetCapture(m_window);
    m_capturedItem = &item;
    item.pressed = true;
    item.hot = false;
    InvalidateItem(item);
}

void LTabbedToolBar::OnMouseMove(int x, int y)
{
    if (m_capturedItem) {
        if (GetCapture() != m_window) {
            m_capturedItem->pressed = false;
            InvalidateItem(*m_capturedItem);
            m_capturedItem = nullptr;
            return;
        }
        ToolBarItem& item = *m_capturedItem;
        const bool over =
                x >= item.x && x < item.x + item.width && y >= m_tabRowHeight && y < m_tabRowHeight + m_itemRowHeight;
        if (item.pressed != over) {
            item.pressed = over;
            InvalidateItem(item);
        }
        return;
    }
    const int hit = HitTestItem(x, y, nullptr);
    if (m_currentTab > 0 && m_currentTab < TabCount()) {
        std::vector<ToolBarItem>& items = CurrentRow();
        for (int i = 0; i < static_cast<int>(items.size()); ++i) {
            ToolBarItem& item = items[i];
            if (i == hit)
                continue;
            bool changed = false;
            if (item.pressed && !item.clicked) {
                item.pressed = false;
                changed = true;
            }
            if (item.arrowPressed && !item.clicked) {
                item.arrowPressed = false;
                changed = true;
            }
            if (item.hot) {
                item.hot = false;
                changed = true;
            }
            if (changed)
                InvalidateItem(item);
        }
    }
    if (y >= m_tabRowHeight - m_tabHeight && y < m_tabRowHeight) {
        const int tab = HitTestTab(x, y, false);
        if (tab >= 0) {
            if (tab != m_currentTab && tab != m_hotTab) {
                InvalidateTab(m_hotTab);
                m_hotTab = tab;
                InvalidateTab(tab);
                SetTooltip(m_tabs[tab].tooltip);
            }
            return;
        }
    }
    if (m_pressedCode) {
        m_pressedInside = HitTestRightButtons(x, y) == m_pressedCode;
        return;
    }
    const int code = HitTestRightButtons(x, y);
    if (code != m_hoverCode) {
        m_hoverCode = code;
        Invalidate();
    }
    if (m_hotTab >= 0) {
        InvalidateTab(m_hotTab);
        m_hotTab = -1;
    }
    if (code == 1) {
        wchar_t text[260], key[260];
        ShortcutKeyName(VK_F1, key);
        JoinText(text, {L"Show the program help pages", L" (", key, L")"});
        SetTooltip(text);
        return;
    }
    if (code == 2) {
        SetTooltip(L"Show the help menu");
        return;
    }
    if (code == 7) {
        SetTooltip(L"This is a new beta release of Quorvel. Click to find out more or report problems.");
        return;
    }
    if (hit >= 0) {
        ToolBarItem& item = CurrentRow()[hit];
        const int button = GetSystemMetrics(SM_SWAPBUTTON) ? VK_RBUTTON : VK_LBUTTON;
        if (!(GetKeyState(button) & 0x8000) && !item.pressed && !item.hot) {
            item.hot = true;
            InvalidateItem(item);
        }
        for (ToolBarItem& other : CurrentRow())
            if (&other != &item)
                other.tooltipShown = false;
        if (!item.tooltipShown) {
            item.tooltipShown = true;
            wchar_t text[260];
            if (item.shortcutText[0] && item.tooltip[0])
                JoinText(text, {item.tooltip, L" (", item.shortcutText, L")"});
            else
                JoinText(text, {item.tooltip});
            SetTooltip(text);
        }
        return;
    }
    if (m_currentTab > 0 && m_currentTab < TabCount())
        for (ToolBarItem& other : CurrentRow())
            other.tooltipShown = false;
    bool changed = false;
    if (const wchar_t* tip = m_shareStrip->IsShown() ? m_shareStrip->HotEntry(x, y, changed) : nullptr) {
        SetTooltip(tip);
        if (changed)
            Invalidate();
        return;
    }
    if (m_tooltipText[0])
        SetTooltip(nullptr);
}

void LTabbedToolBar::OnLButtonUp(int x, int y)
{
    if (GetCapture() == m_window)
        ReleaseCapture();
    if (!m_parent || m_suppressRelease)
        return;
    if (m_pressedTab >= 0) {
        const int pressed = m_pressedTab;
        // Still within the pressed tab, grown by CW 1.0 (a neighbour's margin does not take it over).
        if (x < m_tabRowRight && IsInTab(pressed, x, y, CharWidthsToPixels(1.0f)))
            SelectTab(pressed);
        if (pressed < TabCount())
            m_tabs[pressed].flags &= ~kTabPressed;
        m_pressedTab = -1;
        return;
    }
    if (m_shareStrip->IsShown()) {
        if (const int command = m_shareStrip->Release(x, y)) {
            m_parent->SendCommand(command);
            Invalidate();
        }
    }
    if (m_pressedCode == 1 && HitTestRightButtons(x, y) == 1)
        m_parent->ShowHelp();
    m_pressedCode = 0;
    bool onArrow = false;
    const int hit = HitTestItem(x, y, &onArrow);
    if (hit >= 0) {
        std::vector<ToolBarItem>& items = CurrentRow();
        ToolBarItem& item = items[hit];
        if (item.pressed && !item.IsDropDown() && !(item.IsSplit() && onArrow)) {
            if (item.IsRadio()) {
                for (ToolBarItem& other : items) {
                    if (&other != &item && other.IsRadio()) {
                        if (other.checked)
                            InvalidateItem(other);
                        other.checked = false;
                        other.clicked = false;
                    }
                }
                item.checked = true;
            } else if (item.IsToggle()) {
                item.checked = !item.checked;
            }
            if (item.IsToggle())
                item.pressed = false;
            item.clicked = true;
            if (item.command > 0)
                m_parent->PostCommand(item.command);
            item.pressed = false;
            item.arrowPressed = false;
            if (!(item.IsToggle() && item.checked))
                InvalidateItem(item);
        }
    }
    if (m_capturedItem) {
        m_capturedItem->pressed = false;
        m_capturedItem = nullptr;
    }
    Invalidate();
}

void LTabbedToolBar::OnRButtonUp(int x, int y)
{
    if (m_shareStrip->IsShown() && m_shareStrip->Contains(x, y) && m_parent) {
        POINT cursor;
        GetCursorPos(&cursor);
        m_shareStrip->OpenMenu(m_parent->Handle(), cursor.x, cursor.y);
        SetTooltip(nullptr);
    }
}

void LTabbedToolBar::OnMouseEnter()
{
    for (ToolBarTab& tab : m_tabs)
        tab.flags &= ~kTabPressed;
}

void LTabbedToolBar::OnMouseLeave()
{
    if (m_hotTab >= 0)
        InvalidateTab(m_hotTab);
    m_hotTab = -1;
    for (ToolBarTab& tab : m_tabs)
        tab.flags &= ~kTabPressed;
    if (m_currentTab > 0 && m_currentTab < TabCount()) {
        for (ToolBarItem& item : CurrentRow()) {
            const bool changed = item.hot || (!item.clicked && (item.pressed || item.arrowPressed));
            item.hot = false;
            item.tooltipShown = false;
            if (!item.clicked)
                item.pressed = item.arrowPressed = false;
            if (changed)
                InvalidateItem(item);
        }
    }
    SetTooltip(nullptr);
    if (m_hoverCode) {
        m_hoverCode = 0;
        Invalidate();
    }
    m_shareStrip->ClearHot();
}

void LTabbedToolBar::ShowOverflowMenu()
{
    static DWORD lastShown = 0;
    if (!m_parent || m_currentTab <= 0 || m_currentTab >= TabCount())
        return;
    const DWORD now = TickCount();
    if (lastShown && now - lastShown < 2)
        return;
    LMenu menu;
    std::vector<HBITMAP> pictures;
    bool pendingSeparator = false;
    int entries = 0;
    for (ToolBarItem& item : CurrentRow()) {
        if (item.drawn || item.hidden || item.chevron)
            continue;
        if (item.IsSeparatorLike()) {
            pendingSeparator = entries > 0;
            continue;
        }
        if (pendingSeparator)
            menu.AppendSeparator();
        pendingSeparator = false;
        wchar_t text[260];
        const bool split = item.IsSplit() && !item.IsDropDown();
        JoinText(text, {item.label, item.IsSplit() ? L"..." : L""});
        const int command = split ? item.alternateCommand : item.command;
        // An entry is greyed and shows its button's greyed picture where the button would look so.
        AppendMenuCommand(menu, command, text, item.shortcutText, !item.LooksUnavailable(), item.checked);
        if (HBITMAP picture = ItemPicture(item))
            if (HBITMAP shown = SetMenuCommandPicture(menu, command, picture))
                pictures.push_back(shown);
        ++entries;
    }
    TrackPopup(menu.Handle(), width, m_tabRowHeight + m_itemRowHeight, true);
    for (HBITMAP picture : pictures)
        DeleteObject(picture);
    lastShown = TickCount();
}
