// The editor's keyboard shortcuts and the main menu as tables: the frame builds its menu bar from the
// menu table (each item showing the key of its first shortcut row) and sends the command of a
// pressed key through DispatchShortcutKey.
#pragma once

#include "shell/commands/CommandIds.h"
#include "ui/window/MenuTables.h"
#include "ui/window/ShortcutKeyName.h"

#include <windows.h>

#include <cstdint>

constexpr int kShortcutTableRows = 66;
constexpr int kMainMenuTableRows = 195;

// The commands of the "Recent Files" item of the File menu and of its entries (9050 + index), and
// the greyed entry shown when the list is empty.
constexpr int kRecentFilesMenuCommand = kCmdRecentFilesMenu;
constexpr int kFirstRecentFileCommand = 9050;
constexpr int kLastRecentFileCommand = 9059;
constexpr int kNoRecentFilesCommand = 9060;

// Maps a character to its virtual key and shift state as VkKeyScanW does (-1 when no key types it).
using KeyScanFunction = SHORT (*)(wchar_t character);

// Fills the 66 rows: rows 1 to 17 are fixed keys; the letters of rows 18 to 66 are the virtual keys
// that scan gives for them on the current keyboard layout (the letter itself when no key types it),
// so that a letter shortcut stays on the key that types the letter.
void BuildShortcutTable(LShortcut (&rows)[kShortcutTableRows], KeyScanFunction scan);

// The program's shortcut table, built with VkKeyScanW once per process on first use.
const LShortcut* GetShortcutTable();

// The 195 rows of the main menu, from "&File" to the last launch popup (see MenuTables.h for the
// meaning of a row).
const LMenuTableEntry* GetMainMenuTable();

// The command of the first row whose key code equals code (virtual key with kShortcutCtrl,
// kShortcutAlt and kShortcutShift), or -1 when no row has it.
int FindShortcutCommand(const LShortcut* table, int count, uint32_t code);

// Looks the key code up in the program's shortcut table, first row first; on a match sends the frame
// WM_COMMAND with the row's command (notification code 0, no control) and answers true; otherwise
// answers false and sends nothing.
bool DispatchShortcutKey(HWND frame, uint32_t code);
