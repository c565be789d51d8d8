// Popup menu holder.
#include "ui/window/LMenu.h"

#include "foundation/system/SystemInfo.h"
#include "foundation/text/TextHelpers.h"
#include "foundation/system/WindowsVersion.h"

#include <cstdint>
#include <new>

LMenu::LMenu() : m_owned(CreatePopupMenu()), m_target(m_owned)
{}

LMenu::LMenu(const LShortcut* table, int count) : LMenu()
{
    m_shortcuts = table;
    m_shortcutCount = table ? count : 0;
}

namespace {

constexpr UINT kBetaMarkerCommand = 9011;

// Destroys a menu whose submenus belong to another menu: they are unhooked first.
void DestroySharingMenu(HMENU menu)
{
    for (int position = GetMenuItemCount(menu) - 1; position >= 0; --position)
        if (GetSubMenu(menu, position))
            RemoveMenu(menu, static_cast<UINT>(position), MF_BYPOSITION);
    DestroyMenu(menu);
}

} // namespace

LMenu::~LMenu()
{
    if (m_owned && m_sharesSubmenus)
        DestroySharingMenu(m_owned);
    else if (m_owned)
        DestroyMenu(m_owned);
    // Taken-over menus normally go with the menu they hang in; one detached meanwhile goes here.
    while (m_submenus) {
        OwnedSubmenu* next = m_submenus->next;
        if (IsMenu(m_submenus->menu))
            DestroyMenu(m_submenus->menu);
        delete m_submenus;
        m_submenus = next;
    }
}

bool LMenu::AppendItem(int id, const wchar_t* text)
{
    wchar_t buffer[260];
    const wchar_t* shown = TextWithShortcut(text, L"\t", L"", m_shortcuts, m_shortcutCount, id, buffer);
    if (shown == text && text && (reinterpret_cast<uintptr_t>(text) & 3) != 0) {
        CopyToBufferW(buffer, text, 260);
        shown = buffer;
    }
    return AppendMenuW(m_target, MF_STRING, static_cast<UINT_PTR>(id), shown) != FALSE;
}

bool LMenu::AppendItemEnabled(int id, const wchar_t* text, bool enabled)
{
    if (!AppendItem(id, text))
        return false;
    EnableItem(id, enabled);
    return true;
}

bool LMenu::AppendItemWithBitmaps(int id, const wchar_t* text, HBITMAP checked, HBITMAP unchecked)
{
    if (!AppendItem(id, text))
        return false;
    if (IsWindowsVistaOrLater())
        SetMenuItemBitmaps(m_target, static_cast<UINT>(id), MF_BYCOMMAND, unchecked, checked);
    return true;
}

bool LMenu::AppendSeparator()
{
    return AppendMenuW(m_target, MF_SEPARATOR, 0, nullptr) != FALSE;
}

void LMenu::EnableItem(int id, bool enabled)
{
    EnableMenuItem(m_target, static_cast<UINT>(id), MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
}

void LMenu::CheckItem(int id, bool checked)
{
    CheckMenuItem(m_target, static_cast<UINT>(id), MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED));
}

bool LMenu::AttachAsSubmenu(LMenu& parent, const wchar_t* text)
{
    if (!m_target || &parent == this)
        return false;
    if (!AppendMenuW(parent.m_target, MF_STRING | MF_POPUP, reinterpret_cast<UINT_PTR>(m_target), text))
        return false;
    if (IsRunningOnWine() && m_owned) {
        auto* node = new (std::nothrow) OwnedSubmenu{parent.m_submenus, m_owned};
        if (node) {
            parent.m_submenus = node;
            m_owned = nullptr;
        }
    }
    return true;
}

bool LMenu::CopyFromMenuBar(HWND window, HMENU bar)
{
    if (!bar)
        return false;
    SendMessageW(window, WM_INITMENU, reinterpret_cast<WPARAM>(bar), 0);
    HMENU copy = CreatePopupMenu();
    if (!copy)
        return false;
    const int count = GetMenuItemCount(bar);
    UINT inserted = 0;
    for (int position = 0; position < count; ++position) {
        wchar_t text[260] = {};
        MENUITEMINFOW item = {};
        item.cbSize = sizeof(item);
        item.fMask = MIIM_STATE | MIIM_ID | MIIM_SUBMENU | MIIM_CHECKMARKS | MIIM_DATA | MIIM_STRING | MIIM_BITMAP |
                     MIIM_FTYPE;
        item.dwTypeData = text;
        item.cch = 260;
        if (!GetMenuItemInfoW(bar, static_cast<UINT>(position), TRUE, &item))
            continue;
        if (item.fType & MFT_OWNERDRAW) {
            if (item.wID == kBetaMarkerCommand)
                continue;
            // The bar draws these itself from the text in their data; the copy shows it as a string.
            const auto* drawn = reinterpret_cast<const wchar_t*>(item.dwItemData);
            CopyToBufferW(text, drawn ? drawn : L"", 260);
            item.fType &= ~static_cast<UINT>(MFT_OWNERDRAW);
        }
        if (!text[0])
            continue;
        item.fMask |= MIIM_STRING;
        item.dwTypeData = text;
        item.cch = static_cast<UINT>(wcslen(text));
        if (InsertMenuItemW(copy, inserted, TRUE, &item))
            ++inserted;
    }
    if (m_owned && m_sharesSubmenus)
        DestroySharingMenu(m_owned);
    else if (m_owned)
        DestroyMenu(m_owned);
    m_owned = m_target = copy;
    m_sharesSubmenus = true;
    return true;
}
