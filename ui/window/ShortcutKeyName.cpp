// Names of keyboard shortcuts, as shown in menus and tooltips.
#include "ui/window/ShortcutKeyName.h"

#include "foundation/text/TextHelpers.h"

#include <windows.h>

#include <cwchar>

namespace {

constexpr UINT kScanCtrl = 29;
constexpr UINT kScanAlt = 56;
constexpr UINT kScanShift = 42;

// Appends text to the buffer, keeping the terminator inside its 260 characters.
void Append(wchar_t (&buffer)[260], const wchar_t* text)
{
    const size_t length = wcslen(buffer);
    CopyToBufferW(buffer + length, text, static_cast<uint32_t>(260 - length));
}

// Navigation keys share scan codes with the keypad; the extended bit names the navigation key.
bool IsExtendedKey(UINT key)
{
    return (key >= VK_PRIOR && key <= VK_DOWN) || key == VK_INSERT || key == VK_DELETE ||
           (key >= VK_LWIN && key <= VK_APPS);
}

} // namespace

const LShortcut* FindShortcut(const LShortcut* table, int count, int command)
{
    if (!table)
        return nullptr;
    for (int i = 0; i < count; ++i)
        if (table[i].command == static_cast<uint16_t>(command))
            return &table[i];
    return nullptr;
}

const wchar_t* ShortcutKeyName(uint32_t code, wchar_t (&buffer)[260])
{
    const UINT key = code & 0xFFFF;
    const UINT scan = MapVirtualKeyW(key, MAPVK_VK_TO_VSC);
    buffer[0] = 0;
    if ((code & kShortcutCtrl) && scan != kScanCtrl)
        Append(buffer, L"Ctrl+");
    if ((code & kShortcutAlt) && scan != kScanAlt)
        Append(buffer, L"Alt+");
    if ((code & kShortcutShift) && scan != kScanShift)
        Append(buffer, L"Shift+");
    LONG keyParam = static_cast<LONG>(scan << 16);
    if (IsExtendedKey(key))
        keyParam |= 1 << 24;
    wchar_t name[260] = {};
    GetKeyNameTextW(keyParam, name, 260);
    if (!name[0] && key == VK_PAUSE)
        CopyToBufferW(name, L"Pause", 260);
    Append(buffer, name);
    return buffer;
}

const wchar_t* TextWithShortcut(const wchar_t* text, const wchar_t* separator, const wchar_t* suffix,
                                const LShortcut* table, int count, int command, wchar_t (&buffer)[260])
{
    const LShortcut* entry = FindShortcut(table, count, command);
    if (!entry || !text)
        return text;
    wchar_t name[260];
    ShortcutKeyName(entry->code, name);
    buffer[0] = 0;
    Append(buffer, text);
    Append(buffer, separator);
    Append(buffer, name);
    Append(buffer, suffix);
    return buffer;
}
