// Keyboard shortcuts: codes, tables pairing them with commands, and their readable names.
#pragma once

#include <cstdint>

// A shortcut code: the virtual key in the low 16 bits and the modifiers above it.
constexpr uint32_t kShortcutAlt = 1u << 16;
constexpr uint32_t kShortcutCtrl = 1u << 17;
constexpr uint32_t kShortcutShift = 1u << 18;

// One entry of a shortcut table (stored without padding).
#pragma pack(push, 1)
struct LShortcut {
    uint32_t code;
    uint16_t command;
};
#pragma pack(pop)

// The entry of the table for the command, or null.
const LShortcut* FindShortcut(const LShortcut* table, int count, int command);

// "Ctrl+", "Alt+", "Shift+" (those set, unless the key is that modifier) and the key's English name
// ("Num +", "Page Up", "F3", "S"), built by the program whatever the keyboard layout; answers the buffer.
const wchar_t* ShortcutKeyName(uint32_t code, wchar_t (&buffer)[260]);

// "<text><separator><shortcut name>" in the buffer (cut to 259 characters) when the table has an
// entry for the command; otherwise the text itself.
const wchar_t* TextWithShortcut(const wchar_t* text, const wchar_t* separator, const wchar_t* suffix,
                                const LShortcut* table, int count, int command, wchar_t (&buffer)[260]);
