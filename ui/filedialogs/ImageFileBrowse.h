// The open dialog for one image file, offering every format the editor loads.
#pragma once

#include <windows.h>

// "All images" first and preselected, then each format: true with the chosen path in file (MAX_PATH characters) on OK.
// folder is the initial folder and receives the chosen file's folder.
bool BrowseImageFileToOpen(HWND owner, const wchar_t* defaultExtension, const wchar_t* title, wchar_t* folder,
                           wchar_t* file);
