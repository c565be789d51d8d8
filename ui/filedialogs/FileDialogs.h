// Helpers of the Open, Save As and Insert Image dialogs (LFile::Browse*), and the message shown when a
// save fails.
#pragma once

#include <windows.h>

// 1-based index of the filter to preselect for an extension ("png", ".png" or "*.png") in a classic
// double-zero-terminated filter text: among the filters whose ";"-separated pattern list holds "*.ext"
// exactly (the filter's characters compared lower-cased), the one with the shortest list, the first of
// equally short ones; 1 when the extension is empty or no filter lists it.
int PickFilterIndex(const wchar_t* extension, const wchar_t* filter);

// The extension without a leading "*." or ".".
const wchar_t* SkipExtensionPrefix(const wchar_t* extension);

// A message box without owner titled "Save Failed", with the error icon and the text.
void ShowSaveFailedBox(const wchar_t* text);
