// Names of keyboard shortcuts, as shown in menus and tooltips.
#include "ui/window/ShortcutKeyName.h"

#include "foundation/text/TextHelpers.h"

#include <windows.h>

#include <cwchar>

namespace {

// Appends text to the buffer, keeping the terminator inside its 260 characters.
void Append(wchar_t (&buffer)[260], const wchar_t* text)
{
    const size_t length = wcslen(buffer);
    CopyToBufferW(buffer + length, text, static_cast<uint32_t>(260 - length));
}

struct KeyName {
    UINT key;
    const wchar_t* name;
};

// The names a shortcut shows, built here rather than asked of the keyboard layout: the system's names
// depend on the layout and, under some hosts, are the host's own key names ("KP_Add").
constexpr KeyName kKeyNames[] = {
        {VK_BACK, L"Backspace"},
        {VK_TAB, L"Tab"},
        {VK_CLEAR, L"Num 5"},
        {VK_RETURN, L"Enter"},
        {VK_SHIFT, L"Shift"},
        {VK_CONTROL, L"Ctrl"},
        {VK_MENU, L"Alt"},
        {VK_PAUSE, L"Pause"},
        {VK_CAPITAL, L"Caps Lock"},
        {VK_ESCAPE, L"Esc"},
        {VK_SPACE, L"Space"},
        {VK_PRIOR, L"Page Up"},
        {VK_NEXT, L"Page Down"},
        {VK_END, L"End"},
        {VK_HOME, L"Home"},
        {VK_LEFT, L"Left"},
        {VK_UP, L"Up"},
        {VK_RIGHT, L"Right"},
        {VK_DOWN, L"Down"},
        {VK_SNAPSHOT, L"Prnt Scrn"},
        {VK_INSERT, L"Insert"},
        {VK_DELETE, L"Delete"},
        {VK_LWIN, L"Left Windows"},
        {VK_RWIN, L"Right Windows"},
        {VK_APPS, L"Application"},
        {VK_MULTIPLY, L"Num *"},
        {VK_ADD, L"Num +"},
        {VK_SEPARATOR, L"Num ,"},
        {VK_SUBTRACT, L"Num -"},
        {VK_DECIMAL, L"Num Del"},
        {VK_DIVIDE, L"Num /"},
        {VK_NUMLOCK, L"Num Lock"},
        {VK_SCROLL, L"Scroll Lock"},
        {VK_LSHIFT, L"Shift"},
        {VK_RSHIFT, L"Right Shift"},
        {VK_LCONTROL, L"Ctrl"},
        {VK_RCONTROL, L"Right Ctrl"},
        {VK_LMENU, L"Alt"},
        {VK_RMENU, L"Right Alt"},
        {VK_OEM_1, L";"},
        {VK_OEM_PLUS, L"="},
        {VK_OEM_COMMA, L","},
        {VK_OEM_MINUS, L"-"},
        {VK_OEM_PERIOD, L"."},
        {VK_OEM_2, L"/"},
        {VK_OEM_3, L"`"},
        {VK_OEM_4, L"["},
        {VK_OEM_5, L"\\"},
        {VK_OEM_6, L"]"},
        {VK_OEM_7, L"'"},
        {VK_OEM_102, L"\\"},
};

bool IsModifier(UINT key, UINT generic, UINT left, UINT right)
{
    return key == generic || key == left || key == right;
}

// The key's name: letters and digits as themselves, "F1" to "F24", "Num 0" to "Num 9", then the table;
// an unknown key is named by its code ("Key 0xE5") so that no shortcut shows an empty name.
void AppendKeyName(wchar_t (&buffer)[260], UINT key)
{
    wchar_t name[16] = {};
    if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z')) {
        name[0] = static_cast<wchar_t>(key);
    } else if (key >= VK_F1 && key <= VK_F24) {
        swprintf(name, 16, L"F%u", key - VK_F1 + 1);
    } else if (key >= VK_NUMPAD0 && key <= VK_NUMPAD9) {
        swprintf(name, 16, L"Num %u", key - VK_NUMPAD0);
    } else {
        for (const KeyName& entry : kKeyNames)
            if (entry.key == key) {
                Append(buffer, entry.name);
                return;
            }
        swprintf(name, 16, L"Key 0x%02X", key);
    }
    Append(buffer, name);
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
    buffer[0] = 0;
    if ((code & kShortcutCtrl) && !IsModifier(key, VK_CONTROL, VK_LCONTROL, VK_RCONTROL))
        Append(buffer, L"Ctrl+");
    if ((code & kShortcutAlt) && !IsModifier(key, VK_MENU, VK_LMENU, VK_RMENU))
        Append(buffer, L"Alt+");
    if ((code & kShortcutShift) && !IsModifier(key, VK_SHIFT, VK_LSHIFT, VK_RSHIFT))
        Append(buffer, L"Shift+");
    AppendKeyName(buffer, key);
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
