// The system's file-open item dialog (Windows Vista and later; the Browse operations never use it
// under Wine, where the classic dialogs serve).
#pragma once

#include <windows.h>

#include <shobjidl.h>

class LStringArray;

// Splits a double-zero-terminated filter text into (name, pattern list) pairs that point into the text.
// The new array (LMalloc) replaces and frees *pairs; returns the pair count (0, array null, when there is
// none or the array cannot be had).
int ParseFilterPairs(const wchar_t* filter, COMDLG_FILTERSPEC** pairs);

// Shows the item dialog for existing files (several with severalFiles) in initialFolder with the
// filters, the default extension and *filterIndex (1-based, when given and positive). On OK every chosen
// path is appended to result: items that exist only as shell streams (devices, archive contents) are
// copied into the temp folder first, under the "Importing Files" progress window when any byte must be
// copied, and their copies are appended. initialFolder (260 characters) becomes the folder of the first
// item with a file-system path and *filterIndex receives the filter chosen; true when the user chose and
// the import was not stopped.
bool ShowItemOpenDialog(HWND owner, LStringArray& result, const wchar_t* title, wchar_t* initialFolder,
                        const COMDLG_FILTERSPEC* pairs, int pairCount, const wchar_t* defaultExtension,
                        int* filterIndex, bool severalFiles);
