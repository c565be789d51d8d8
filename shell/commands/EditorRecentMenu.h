// The editor's recent-files submenu: the recent files the editor can open, as items 3501, 3502, ...
#pragma once

#include <windows.h>

#include <string>
#include <vector>

constexpr int kFirstEditorRecentCommand = 3501;
// The greyed item of an empty list has the first item's command.
constexpr int kEditorNoRecentCommand = 3501;

// True for the extensions the editor opens from the list (".qvl", ".jpg", ".jpeg", ".jpe", ".jfif",
// ".bmp", ".ico", ".png", ".tiff", ".tif", ".gif", ".pdf", ".svg"), whatever their case.
bool IsEditorRecentFile(const wchar_t* path);
// The popup: the matching paths in order (all of them, or at most 10 unless all is set), each with its
// path as text; one greyed "No Recent Files" when none matches. Null when no menu could be made.
HMENU BuildEditorRecentMenu(const std::vector<std::wstring>& paths, bool all);
