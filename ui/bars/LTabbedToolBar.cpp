// The command bar's model: tabs and items, command states, the keyboard and the full menu.
#include "ui/bars/LTabbedToolBar.h"

#include "ui/bars/ToolBarMenus.h"
#include "ui/bars/ToolBarText.h"

#include "foundation/settings/FeatureFlags.h"
#include "foundation/settings/LSettings.h"
#include "foundation/system/WindowsVersion.h"
#include "ui/window/LWindow.h"

#include <algorithm>
#include <cwchar>

namespace {

// Copies at most 259 characters.
void CopyText(wchar_t (&target)[260], const wchar_t* text)
{
    CopyToBufferW(target, text, 260);
}

ToolBarPopups g_systemPopups;
ToolBarServices g_noServices;

} // namespace

INT_PTR ToolBarExitMenuLoop(LWindow*, const LMessageParams*, LHandlerData* data)
{
    auto* bar = reinterpret_cast<LTabbedToolBar*>(data->key);
    bar->m_altReleased = !bar->IsAltDown();
    return 0;
}

LTabbedToolBar::LTabbedToolBar()
{
    UseModernColours(IsWindows8OrLater());
    m_shareStrip = std::make_unique<ShareButtonStrip>();
}

void LTabbedToolBar::UseModernColours(bool modern)
{
    m_modernColours = modern;
    m_bandColour = modern ? RGB(32, 32, 32) : RGB(48, 48, 48);
    m_outlineColour = modern ? RGB(160, 160, 160) : RGB(92, 92, 92);
}

LTabbedToolBar::~LTabbedToolBar()
{
    if (m_popup) {
        DetachMenuEntries(*m_popup);
        delete m_popup;
    }
    m_helpMenu = nullptr; // a submenu of the window's menu, destroyed with it
    m_shareStrip.reset();
    // The tooltip and the child window go with the parent when it was destroyed first.
    if (m_tooltip && IsWindow(m_tooltip))
        DestroyWindow(m_tooltip);
    m_tabs.clear();
    if (m_window && IsWindow(m_window) &&
        GetWindowLongPtrW(m_window, GWLP_USERDATA) == reinterpret_cast<LONG_PTR>(this)) {
        HWND window = m_window;
        Bind(window, nullptr);
        m_window = nullptr;
        DestroyWindow(window);
    }
}

bool LTabbedToolBar::IsAltDown() const
{
    return LWindow::IsKeyDown(VK_MENU);
}

bool LTabbedToolBar::IsFirstRunEmphasis() const
{
    if (ReadSettingInt(L"Settings", L"Runs", 0) != 0 || m_tabs.size() < 2)
        return false;
    return GetFeatureFlagByKeys(L"QUORVELSofttbson", L"QUORVELSofttbsoff");
}

bool LTabbedToolBar::Create(void* editor, LWindow* parent, const ToolBarTabDecl* tabs)
{
    m_editor = editor;
    m_parent = parent;
    m_controlId = kToolBarControlId;
    if (!m_services)
        m_services = &g_noServices;
    if (!m_popups)
        m_popups = &g_systemPopups;
    m_beta = m_services->IsNewBetaRelease();
    m_helpImage.LoadById(357);
    m_helpHotImage.LoadById(358);
    m_frameMenu = parent ? ::GetMenu(parent->Handle()) : nullptr;
    FindHelpMenu();
    BuildTabs(tabs ? tabs : DeclaredTabs());
    if (!parent)
        return false;
    RegisterWindowClass();
    if (!parent->CreatePanelEx(WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, m_controlId))
        return false;
    AttachToDialogItem(parent, m_controlId);
    UpdateMetrics();
    m_font.CreateScaled(parent->Handle(), 1.0f, nullptr, 0, 0, 0, 0);
    m_shareStrip->Initialise(this);
    BindItemTooltip(parent, m_tooltip, m_controlId);
    PostMessageW(m_window, WM_COMMAND, kRemoveFrameMenuCommand, 0);
    if (IsFirstRunEmphasis())
        m_emphasisedTab = 1;
    return true;
}

void LTabbedToolBar::OnCommand(WPARAM wparam, int)
{
    if (LOWORD(wparam) == kRemoveFrameMenuCommand)
        RemoveFrameMenu();
}

void LTabbedToolBar::RemoveFrameMenu()
{
    if (!m_parent)
        return;
    HWND frame = m_parent->Handle();
    SetMenu(frame, nullptr);
    RECT client;
    GetClientRect(frame, &client);
    SendMessageW(frame, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right, client.bottom));
    RedrawWindow(frame, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
}

void LTabbedToolBar::FindHelpMenu()
{
    m_helpMenu = nullptr;
    if (!m_frameMenu)
        return;
    for (UINT position = 0;; ++position) {
        wchar_t text[260] = {};
        MENUITEMINFOW info = {};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_FTYPE | MIIM_STRING | MIIM_DATA | MIIM_SUBMENU;
        info.dwTypeData = text;
        info.cch = 259;
        if (!GetMenuItemInfoW(m_frameMenu, position, TRUE, &info))
            return;
        const wchar_t* name = text;
        if ((info.fType & MFT_OWNERDRAW) && info.dwItemData)
            name = reinterpret_cast<const wchar_t*>(info.dwItemData);
        if (wcscmp(name, L"&Help") == 0) {
            m_helpMenu = info.hSubMenu;
            return;
        }
    }
}

void LTabbedToolBar::ConvertDecl(const ToolBarItemDecl& decl, ToolBarItem& item)
{
    item.command = decl.command;
    item.icon = decl.icon;
    CopyText(item.label, decl.label);
    CopyText(item.tooltip, decl.tooltip);
    if (decl.command == kRightAlignCommand) {
        item.kind = kItemRightAlign;
    } else if (decl.flags & kDeclSeparator) {
        item.kind = kItemSeparator;
    } else {
        uint32_t kind = 0;
        if (decl.flags & kDeclToggle)
            kind |= kItemToggle;
        if ((decl.flags & (kDeclToggle | kDeclRadio)) == (kDeclToggle | kDeclRadio))
            kind |= kItemRadio;
        if (decl.flags & kDeclSplit)
            kind |= kItemSplit;
        if (decl.flags & kDeclDropDown)
            kind |= kItemDropDown;
        item.kind = kind ? kind : kItemButton;
    }
    item.shortcutKey = 0;
    item.shortcutText[0] = 0;
}

int LTabbedToolBar::BuildTabs(const ToolBarTabDecl* tabs)
{
    int declared = 0;
    while (tabs[declared].label)
        ++declared;
    m_tabs.clear();
    m_tabs.resize(static_cast<size_t>(declared) + 1);
    ToolBarTab& menu = m_tabs[0];
    CopyText(menu.label, L"Menu");
    wchar_t altName[260];
    ShortcutKeyName(VK_MENU, altName);
    JoinText(menu.tooltip, {L"Show full menu", L" (", altName, L")"});
    for (int i = 0; i < declared; ++i) {
        ToolBarTab& tab = m_tabs[static_cast<size_t>(i) + 1];
        tab.command = tabs[i].command;
        CopyText(tab.label, tabs[i].label);
        tab.items.resize(static_cast<size_t>(tabs[i].count) + 2);
        for (int k = 0; k < tabs[i].count; ++k)
            ConvertDecl(tabs[i].items[k], tab.items[k]);
        ToolBarItem& marker = tab.items[tabs[i].count];
        marker.command = kRightAlignCommand;
        marker.kind = kItemRightAlign;
        ToolBarItem& chevron = tab.items[tabs[i].count + 1];
        CopyText(chevron.tooltip, L"Show the hidden options");
        chevron.hidden = true;
        chevron.chevron = true;
    }
    return static_cast<int>(m_tabs.size());
}

void LTabbedToolBar::SelectTab(int index)
{
    if (index < 0 || index >= TabCount())
        return;
    if (m_parent && index != m_currentTab && index != 0) {
        m_currentTab = index;
        m_parent->SendCommand(m_tabs[index].command);
    }
    Invalidate();
    if (index == 0 && (m_tabs[0].flags & kTabPressed))
        ShowFullMenu();
}

void LTabbedToolBar::ShowTab(int index)
{
    if (index != 0)
        SelectTab(index);
    Invalidate();
    if (m_window)
        UpdateWindow(m_window);
}

void LTabbedToolBar::ShowFullMenu()
{
    if (!m_parent)
        return;
    if (!m_popup)
        m_popup = new LMenu();
    // The menu bar's items may be owner-drawn (the dark bar): the copy shows their texts as strings.
    HMENU source = m_parent->GetMenu() ? m_parent->GetMenu() : GetMenu();
    if (!m_popup || !m_popup->CopyFromMenuBar(m_parent->Handle(), source))
        return;
    m_parent->Messages().AddForObject(WM_EXITMENULOOP, ToolBarExitMenuLoop, this);
    const int x = m_tabs.empty() ? 0 : m_tabs[0].x;
    TrackPopup(m_popup->Handle(), x, m_tabRowHeight - 1, false);
    m_parent->Messages().Remove(WM_EXITMENULOOP, ToolBarExitMenuLoop, reinterpret_cast<uintptr_t>(this));
    DetachMenuEntries(*m_popup);
}

bool LTabbedToolBar::FindItemById(int& tab, int command, int& item) const
{
    for (; tab >= 0 && tab < TabCount(); ++tab) {
        const std::vector<ToolBarItem>& items = m_tabs[tab].items;
        for (size_t i = 0; i < items.size(); ++i) {
            if (items[i].command == command) {
                item = static_cast<int>(i);
                return true;
            }
        }
    }
    return false;
}

ToolBarItem* LTabbedToolBar::FindItemPreferVisible(int command)
{
    ToolBarItem* hidden = nullptr;
    for (ToolBarTab& tab : m_tabs) {
        for (ToolBarItem& item : tab.items) {
            if (item.command != command)
                continue;
            if (!item.hidden)
                return &item;
            if (!hidden)
                hidden = &item;
        }
    }
    return hidden;
}

void LTabbedToolBar::InsertItem(int row, const ToolBarItemDecl& decl, int anchor, bool after, int shortcut)
{
    if (row < 0 || row >= TabCount())
        return;
    std::vector<ToolBarItem>& items = m_tabs[row].items;
    auto found = std::find_if(items.begin(), items.end(), [&](const ToolBarItem& i) { return i.command == anchor; });
    if (found == items.end())
        return;
    if (after)
        ++found;
    if (m_capturedItem)
        m_capturedItem = nullptr; // the row moves in memory
    auto inserted = items.emplace(found);
    ConvertDecl(decl, *inserted);
    if (shortcut)
        SetItemShortcut(*inserted, shortcut);
}

void LTabbedToolBar::SetItemShortcut(ToolBarItem& item, int key)
{
    item.shortcutKey = key;
    ShortcutKeyName(static_cast<uint32_t>(key), item.shortcutText);
}

void LTabbedToolBar::SetShortcutKeys(const LShortcut* table, int count)
{
    for (int i = count - 1; i >= 0; --i) {
        for (ToolBarTab& tab : m_tabs)
            for (ToolBarItem& item : tab.items)
                if (item.command == table[i].command)
                    SetItemShortcut(item, static_cast<int>(table[i].code));
    }
}

void LTabbedToolBar::SetAlternateCommand(int command, int alternate)
{
    for (ToolBarTab& tab : m_tabs)
        for (ToolBarItem& item : tab.items)
            if (item.command == command)
                item.alternateCommand = alternate;
}

void LTabbedToolBar::HideCommand(int command)
{
    for (size_t t = 0; t < m_tabs.size(); ++t) {
        for (ToolBarItem& item : m_tabs[t].items) {
            if (item.command != command)
                continue;
            item.hidden = true;
            if (static_cast<int>(t) == m_currentTab)
                InvalidateItem(item);
        }
    }
    Invalidate();
}

void LTabbedToolBar::SetCommandDisabled(int command, bool disabled)
{
    for (size_t t = 0; t < m_tabs.size(); ++t) {
        for (ToolBarItem& item : m_tabs[t].items) {
            if (item.command != command || item.disabled == disabled)
                continue;
            item.disabled = disabled;
            if (static_cast<int>(t) == m_currentTab)
                InvalidateItem(item);
        }
    }
}

bool LTabbedToolBar::IsCommandEnabled(int command) const
{
    int tab = 0, index = 0;
    if (!FindItemById(tab, command, index))
        return false;
    const ToolBarItem& item = m_tabs[tab].items[index];
    return item.enabled && !item.disabled;
}

void LTabbedToolBar::SetCommandChecked(int command, bool checked)
{
    int tab = 0, index = 0;
    for (; FindItemById(tab, command, index); ++tab) {
        ToolBarItem& item = m_tabs[tab].items[index];
        if (!item.IsToggle() || (item.IsRadio() && !checked))
            return;
        if (item.checked == checked)
            continue;
        if (item.IsRadio()) {
            for (ToolBarItem& other : m_tabs[tab].items) {
                if (&other != &item && other.IsRadio() && other.checked) {
                    other.checked = false;
                    break;
                }
            }
            item.checked = true;
            Invalidate();
        } else {
            item.checked = checked;
            if (tab == m_currentTab)
                InvalidateItem(item);
        }
    }
}

bool LTabbedToolBar::IsCommandChecked(int command) const
{
    int tab = 0, index = 0;
    return FindItemById(tab, command, index) && m_tabs[tab].items[index].checked;
}

void LTabbedToolBar::SetCommandLabel(int command, const wchar_t* text)
{
    if (!text)
        text = L"";
    wchar_t cut[260];
    CopyText(cut, text);
    for (size_t t = 0; t < m_tabs.size(); ++t) {
        for (ToolBarItem& item : m_tabs[t].items) {
            if (item.command != command || wcscmp(item.label, cut) == 0)
                continue;
            CopyText(item.label, cut);
            if (static_cast<int>(t) == m_currentTab)
                InvalidateArea(item.x, item.y, width - item.x, item.height);
        }
    }
}

void LTabbedToolBar::SetCommandIcon(int command, int icon)
{
    for (ToolBarTab& tab : m_tabs) {
        for (ToolBarItem& item : tab.items) {
            if (item.command != command || item.icon == icon)
                continue;
            item.icon = static_cast<int16_t>(icon);
            item.image.reset();
        }
    }
    Invalidate();
}

void LTabbedToolBar::SetPenTooltip(const wchar_t* text)
{
    for (ToolBarTab& tab : m_tabs)
        for (ToolBarItem& item : tab.items)
            if (item.command == 2212)
                CopyText(item.tooltip, text);
}

void LTabbedToolBar::ShowCommandBalloon(int command, const wchar_t* text, const wchar_t* title)
{
    const int count = TabCount();
    if (count == 0 || !m_parent)
        return;
    for (int n = 0; n < count; ++n) {
        const int tab = (m_currentTab + n) % count;
        std::vector<ToolBarItem>& items = m_tabs[tab].items;
        auto found =
                std::find_if(items.begin(), items.end(), [&](const ToolBarItem& i) { return i.command == command; });
        if (found == items.end())
            continue;
        if (tab != m_currentTab) {
            SelectTab(tab);
            // Lay the newly selected row out now so that the balloon finds its button.
            if (m_window)
                UpdateWindow(m_window);
        }
        const ToolBarItem* target = &*found;
        if (!found->drawn) {
            const ToolBarItem& chevron = items.back();
            if (found->hidden || !chevron.chevron || !chevron.drawn || chevron.hidden)
                return;
            target = &chevron;
        }
        RECT window;
        GetWindowRect(m_window, &window);
        const int centre = std::min(target->x + target->width / 2, width - m_parent->DialogUnitsToPixelsX(4));
        POINT point = {window.left + centre, window.top + m_tabRowHeight + m_itemRowHeight / 2};
        const RECT button = {target->x, target->y, target->x + target->width, target->y + target->height};
        ShowBalloonAtButton(m_parent, m_window, point, button, title, text);
        return;
    }
}

bool LTabbedToolBar::GetItemAnchor(int command, int& x, int& y, int& w, int& h)
{
    if (!m_parent || m_currentTab >= TabCount())
        return false;
    // A split button's arrow sends its alternate command: the button is that command's anchor too.
    for (const ToolBarItem& item : CurrentRow()) {
        if (item.command != command && item.alternateCommand != command)
            continue;
        const LItemRect place = m_parent->GetItemRect(m_controlId);
        x = item.x + 1;
        y = place.y + m_tabRowHeight - m_parent->GetCaptionOffset();
        w = item.width;
        h = m_itemRowHeight;
        return true;
    }
    return false;
}

bool LTabbedToolBar::HandleKeyMessage(UINT message, WPARAM key)
{
    if (m_capturedItem || (m_window && GetCapture() == m_window))
        return true;
    if (m_shareStrip->IsShown() && (message == WM_KEYUP || message == WM_SYSKEYUP) && key == VK_APPS) {
        if (m_parent) {
            m_shareStrip->OpenMenu(m_parent->Handle(), m_shareStrip->Left(), m_tabRowHeight);
            SetTooltip(nullptr);
        }
        return true;
    }
    if (message == WM_SYSKEYUP && key == VK_MENU) {
        if (m_altReleased && m_altMenuState == 0) {
            ShowFullMenu();
            return true;
        }
        if (m_altMenuState == 2)
            m_altMenuState = 0;
        m_altReleased = true;
        return true;
    }
    m_altReleased = true;
    return false;
}

bool ToolBarKeyHook::ConsumeMessage(MSG& message)
{
    switch (message.message) {
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
        return m_bar.HandleKeyMessage(message.message, message.wParam);
    default:
        return false;
    }
}

void LTabbedToolBar::SetAltGesture(bool active)
{
    if (active)
        m_altMenuState = 1;
    else
        m_altMenuState = IsAltDown() ? 2 : 0;
}

void LTabbedToolBar::AddSearchEntries(void* index)
{
    std::vector<ToolBarSearchEntry> entries;
    for (const ToolBarTab& tab : m_tabs) {
        for (const ToolBarItem& item : tab.items) {
            if (item.hidden)
                continue;
            ToolBarSearchEntry entry = {item.command, item.label, item.tooltip, {}, -1};
            JoinText(entry.category, {L"Toolbar - ", tab.label});
            entries.push_back(entry);
        }
    }
    if (m_services)
        m_services->AddFeatureSearchEntries(index, entries.data(), static_cast<int>(entries.size()));
}

HMENU LTabbedToolBar::GetMenu()
{
    if (m_parent)
        if (HMENU menu = ::GetMenu(m_parent->Handle()))
            return menu;
    return m_frameMenu;
}

void LTabbedToolBar::PlaceInWindow(int& y, int w)
{
    if (!m_parent)
        return;
    UpdateMetrics();
    const int h = m_tabRowHeight + m_itemRowHeight;
    m_parent->MoveItem(m_controlId, 0, y, w, h);
    y += h;
    Invalidate();
}

void LTabbedToolBar::InvalidateItem(const ToolBarItem& item)
{
    InvalidateArea(item.x, item.y, item.width, item.height);
}

void LTabbedToolBar::InvalidateTab(int index)
{
    if (index < 0 || index >= TabCount())
        return;
    const ToolBarTab& tab = m_tabs[index];
    InvalidateArea(tab.x, m_tabRowHeight - m_tabHeight, tab.width + 1, m_tabHeight);
}

void LTabbedToolBar::SetTooltip(const wchar_t* text)
{
    CopyText(m_tooltipText, text);
    SetItemTooltipText(m_tooltip, m_parent, m_controlId, m_tooltipText);
}

void LTabbedToolBar::TrackPopup(HMENU menu, int x, int y, bool rightAligned)
{
    SetTooltip(nullptr);
    m_popups->Track(m_parent, menu, x, y, rightAligned);
}

// The editor's handle.

LToolbarCommandTarget::~LToolbarCommandTarget()
{
    delete m_bar;
}

void LToolbarCommandTarget::SetBar(LTabbedToolBar* bar)
{
    if (bar != m_bar)
        delete m_bar;
    m_bar = bar;
}

void LToolbarCommandTarget::AddSearchEntries(void* index)
{
    if (m_bar)
        m_bar->AddSearchEntries(index);
}

void LToolbarCommandTarget::InsertItem(int row, const ToolBarItemDecl& decl, int anchor, bool after, int shortcut)
{
    if (m_bar)
        m_bar->InsertItem(row, decl, anchor, after, shortcut);
}

int LToolbarCommandTarget::GetCurrentTab() const
{
    return m_bar ? m_bar->CurrentTab() : 0;
}

void LToolbarCommandTarget::HideCommand(int command)
{
    if (m_bar)
        m_bar->HideCommand(command);
}

void LToolbarCommandTarget::EnableCommand(int command, bool enabled)
{
    if (m_bar)
        m_bar->SetCommandDisabled(command, !enabled);
}

void LToolbarCommandTarget::SetCommandDisabled(int command, bool disabled)
{
    if (m_bar)
        m_bar->SetCommandDisabled(command, disabled);
}

bool LToolbarCommandTarget::IsCommandEnabled(int command) const
{
    return m_bar && m_bar->IsCommandEnabled(command);
}

void LToolbarCommandTarget::SetCommandLabel(int command, const wchar_t* text)
{
    if (m_bar)
        m_bar->SetCommandLabel(command, text);
}

void LToolbarCommandTarget::SetPenTooltip(const wchar_t* text)
{
    if (m_bar)
        m_bar->SetPenTooltip(text);
}

void LToolbarCommandTarget::SetCommandChecked(int command, bool checked)
{
    if (m_bar)
        m_bar->SetCommandChecked(command, checked);
}

bool LToolbarCommandTarget::IsCommandChecked(int command) const
{
    return m_bar && m_bar->IsCommandChecked(command);
}

void LToolbarCommandTarget::SetCommandIcon(int command, int icon)
{
    if (m_bar)
        m_bar->SetCommandIcon(command, icon);
}

void LToolbarCommandTarget::ShowTab(int index)
{
    if (m_bar)
        m_bar->ShowTab(index);
}

HMENU LToolbarCommandTarget::GetMenu()
{
    return m_bar ? m_bar->GetMenu() : nullptr;
}

void LToolbarCommandTarget::ShowCommandBalloon(int command, const wchar_t* text, const wchar_t* title)
{
    if (m_bar)
        m_bar->ShowCommandBalloon(command, text, title);
}

bool LToolbarCommandTarget::GetItemAnchor(int command, int& x, int& y, int& width, int& height)
{
    return m_bar && m_bar->GetItemAnchor(command, x, y, width, height);
}

void LToolbarCommandTarget::SetAltGesture(bool active)
{
    if (m_bar)
        m_bar->SetAltGesture(active);
}
