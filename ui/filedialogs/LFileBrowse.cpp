// LFile::BrowseReadFilePath, BrowseSaveFilePath and BrowseInsertImagePaths: the item dialog on Windows
// Vista and later (never under Wine), else the classic common dialogs; Save As is always classic.
#include "foundation/files/LFile.h"

#include "foundation/files/Paths.h"
#include "foundation/memory/LMemory.h"
#include "foundation/system/WindowsVersion.h"
#include "foundation/text/LStringArray.h"
#include "ui/filedialogs/FileDialogs.h"
#include "ui/filedialogs/ItemOpenDialog.h"
#include "ui/window/ScreenGeometry.h"

#include <commdlg.h>

#include <cwchar>

namespace {

// Path buffers hold 260 characters; the classic dialogs are told one less.
constexpr DWORD kClassicMaxFile = kPathChars - 1;
constexpr DWORD kMultiSelectChars = 65536;

bool ItemDialogServes()
{
    return IsWindowsVistaOrLater();
}

// Shows the item dialog and hands back the first chosen path in file.
bool BrowseReadWithItemDialog(const wchar_t* extension, HWND owner, wchar_t* file, const wchar_t* title,
                              wchar_t* initialFolder, const wchar_t* filter, int* filterIndex)
{
    COMDLG_FILTERSPEC* pairs = nullptr;
    const int pairCount = ParseFilterPairs(filter, &pairs);
    LStringArray chosen;
    const bool ok =
            ShowItemOpenDialog(owner, chosen, title, initialFolder, pairs, pairCount, extension, filterIndex, false);
    LFree(pairs);
    if (ok && chosen.GetCount() > 0)
        wcsncpy_s(file, kPathChars, chosen.GetAt(0), _TRUNCATE);
    return ok;
}

// The classic dialogs open where their template says, which is the screen's top-left corner under
// Wine: the hook centres the dialog over its owner's top-level window (or on the screen without owner),
// kept inside the work area of that window's monitor.
UINT_PTR CALLBACK CentreOverOwnerHook(HWND child, UINT message, WPARAM, LPARAM lParam)
{
    if (message != WM_NOTIFY || reinterpret_cast<const NMHDR*>(lParam)->code != CDN_INITDONE)
        return 0;
    HWND dialog = GetParent(child);
    HWND owner = GetWindow(dialog, GW_OWNER);
    if (owner)
        owner = GetAncestor(owner, GA_ROOT);
    RECT area = {};
    RECT over = {};
    if (owner && !IsIconic(owner) && GetWindowRect(owner, &over)) {
        GetWorkAreaOfWindow(owner, area);
    } else {
        const POINT origin = {0, 0};
        GetWorkAreaAtPoint(origin, area);
        over = area;
    }
    RECT own = {};
    GetWindowRect(dialog, &own);
    const LONG width = own.right - own.left;
    const LONG height = own.bottom - own.top;
    LONG x = (over.left + over.right) / 2 - width / 2;
    LONG y = (over.top + over.bottom) / 2 - height / 2;
    if (area.right > area.left) {
        x = x + width > area.right ? area.right - width : x;
        y = y + height > area.bottom ? area.bottom - height : y;
        x = x < area.left ? area.left : x;
        y = y < area.top ? area.top : y;
    }
    SetWindowPos(dialog, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    return 0;
}

// Flags every classic dialog adds: the positioning hook, and sizing, which a hook would otherwise turn off.
constexpr DWORD kClassicHookFlags = OFN_ENABLEHOOK | OFN_ENABLESIZING;

} // namespace

bool LFile::BrowseReadFilePath(const wchar_t* defaultExtension, HWND owner, wchar_t* file, const wchar_t* title,
                               wchar_t* initialFolder, const wchar_t* filter, int* filterIndex)
{
    if (file[0]) {
        ExtractFolderPath(initialFolder, file);
        file[0] = 0;
    }
    const wchar_t* extension = SkipExtensionPrefix(defaultExtension);
    if (extension[0] == 0)
        return false;
    if (ItemDialogServes())
        return BrowseReadWithItemDialog(extension, owner, file, title, initialFolder, filter, filterIndex);

    OPENFILENAMEW dialog = {};
    dialog.lStructSize = sizeof(dialog);
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = filter;
    dialog.nFilterIndex = (filterIndex && *filterIndex > 0) ? static_cast<DWORD>(*filterIndex)
                                                            : static_cast<DWORD>(PickFilterIndex(extension, filter));
    dialog.lpstrFile = file;
    dialog.nMaxFile = kClassicMaxFile;
    dialog.lpstrInitialDir = initialFolder;
    dialog.lpstrTitle = title;
    dialog.Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR | OFN_HIDEREADONLY |
                   kClassicHookFlags;
    dialog.lpfnHook = CentreOverOwnerHook;
    dialog.lpstrDefExt = extension;
    if (!GetOpenFileNameW(&dialog))
        return false;
    ExtractFolderPath(initialFolder, file);
    if (filterIndex)
        *filterIndex = static_cast<int>(dialog.nFilterIndex);
    return true;
}

bool LFile::BrowseSaveFilePath(const wchar_t* defaultExtension, HWND owner, wchar_t* file, wchar_t* initialFolder,
                               const wchar_t* filter)
{
    if (file[0])
        ExtractFolderPath(initialFolder, file);
    const wchar_t* extension = SkipExtensionPrefix(defaultExtension);
    if (extension[0] == 0)
        return false;

    OPENFILENAMEW dialog = {};
    dialog.lStructSize = sizeof(dialog);
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = filter;
    dialog.nFilterIndex = static_cast<DWORD>(PickFilterIndex(extension, filter));
    dialog.lpstrFile = file;
    dialog.nMaxFile = kClassicMaxFile;
    dialog.lpstrInitialDir = initialFolder;
    dialog.lpstrTitle = L"Save As";
    dialog.Flags = OFN_EXPLORER | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT |
                   kClassicHookFlags;
    dialog.lpfnHook = CentreOverOwnerHook;
    dialog.lpstrDefExt = extension;
    if (!GetSaveFileNameW(&dialog))
        return false;
    ExtractFolderPath(initialFolder, file);
    return true;
}

bool LFile::BrowseInsertImagePaths(const wchar_t* filter, HWND owner, LStringArray& paths, wchar_t* initialFolder)
{
    if (ItemDialogServes()) {
        COMDLG_FILTERSPEC* pairs = nullptr;
        const int pairCount = ParseFilterPairs(filter, &pairs);
        const bool ok = ShowItemOpenDialog(owner, paths, L"Insert Image", initialFolder, pairs, pairCount, L"jpg",
                                           nullptr, true);
        LFree(pairs);
        return ok;
    }

    auto* buffer = static_cast<wchar_t*>(LMalloc(kMultiSelectChars * sizeof(wchar_t)));
    if (!buffer)
        return false;
    buffer[0] = 0;
    OPENFILENAMEW dialog = {};
    dialog.lStructSize = sizeof(dialog);
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = filter;
    // The first filter lists every picture; the JPEG entry alone would hide the other formats.
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = buffer;
    dialog.nMaxFile = kMultiSelectChars - 1;
    dialog.lpstrInitialDir = initialFolder;
    dialog.lpstrTitle = L"Insert Image";
    dialog.Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_ALLOWMULTISELECT | OFN_NOCHANGEDIR |
                   OFN_HIDEREADONLY | kClassicHookFlags;
    dialog.lpfnHook = CentreOverOwnerHook;
    const bool chose = GetOpenFileNameW(&dialog) != 0;
    if (chose) {
        // The list ends with two zeros; make sure it does even when the buffer was filled to the end.
        buffer[kMultiSelectChars - 2] = 0;
        buffer[kMultiSelectChars - 1] = 0;
        const wchar_t* first = buffer;
        const wchar_t* name = first + wcslen(first) + 1;
        if (*name) {
            // A folder followed by the names chosen in it.
            wcsncpy_s(initialFolder, kPathChars, first, _TRUNCATE);
            for (; *name; name += wcslen(name) + 1) {
                wchar_t path[kPathChars];
                paths.AddCopy(JoinPath(path, first, name));
            }
        } else {
            ExtractFolderPath(initialFolder, first);
            paths.AddCopy(first);
        }
    }
    LFree(buffer);
    return chose;
}
