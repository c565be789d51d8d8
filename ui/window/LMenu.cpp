// Popup menu holder.
#include "ui/window/LMenu.h"

#include "foundation/system/SystemInfo.h"
#include "foundation/text/TextHelpers.h"
#include "foundation/system/WindowsVersion.h"

#include <cstdint>
#include <new>

LMenu::LMenu() : owned(CreatePopupMenu()), target(owned)
{}

LMenu::LMenu(const LShortcut* table, int count) : LMenu()
{
    shortcuts = table;
    shortcutCount = table ? count : 0;
}

LMenu::~LMenu()
{
    if (owned)
        DestroyMenu(owned);
    // Taken-over menus normally go with the menu they hang in; one detached meanwhile goes here.
    while (submenus) {
        OwnedSubmenu* next = submenus->next;
        if (IsMenu(submenus->menu))
            DestroyMenu(submenus->menu);
        delete submenus;
        submenus = next;
    }
}

bool LMenu::AppendItem(int id, const wchar_t* text)
{
    wchar_t buffer[260];
    const wchar_t* shown = TextWithShortcut(text, L"\t", L"", shortcuts, shortcutCount, id, buffer);
    if (shown == text && text && (reinterpret_cast<uintptr_t>(text) & 3) != 0) {
        CopyToBufferW(buffer, text, 260);
        shown = buffer;
    }
    return AppendMenuW(target, MF_STRING, static_cast<UINT_PTR>(id), shown) != FALSE;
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
        SetMenuItemBitmaps(target, static_cast<UINT>(id), MF_BYCOMMAND, unchecked, checked);
    return true;
}

bool LMenu::AppendSeparator()
{
    return AppendMenuW(target, MF_SEPARATOR, 0, nullptr) != FALSE;
}

void LMenu::EnableItem(int id, bool enabled)
{
    EnableMenuItem(target, static_cast<UINT>(id), MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
}

void LMenu::CheckItem(int id, bool checked)
{
    CheckMenuItem(target, static_cast<UINT>(id), MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED));
}

bool LMenu::AttachAsSubmenu(LMenu& parent, const wchar_t* text)
{
    if (!target || &parent == this)
        return false;
    if (!AppendMenuW(parent.target, MF_STRING | MF_POPUP, reinterpret_cast<UINT_PTR>(target), text))
        return false;
    if (IsRunningOnWine() && owned) {
        auto* node = new (std::nothrow) OwnedSubmenu{parent.submenus, owned};
        if (node) {
            parent.submenus = node;
            owned = nullptr;
        }
    }
    return true;
}
