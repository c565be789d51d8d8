#include "ui/filedialogs/ItemOpenDialog.h"

#include "foundation/files/Paths.h"
#include "foundation/files/TempNames.h"
#include "foundation/memory/LMemory.h"
#include "foundation/system/DesktopActions.h"
#include "foundation/text/LStringArray.h"
#include "foundation/threads/LNullTaskContext.h"
#include "ui/filedialogs/ItemImport.h"

#include <shlobj.h>

#include <cwchar>

int ParseFilterPairs(const wchar_t* filter, COMDLG_FILTERSPEC** pairs)
{
    LFree(*pairs);
    *pairs = nullptr;
    if (!filter)
        return 0;
    int count = 0;
    for (const wchar_t* name = filter; *name;) {
        const wchar_t* list = name + wcslen(name) + 1;
        if (*list == 0)
            break;
        ++count;
        name = list + wcslen(list) + 1;
    }
    if (count == 0)
        return 0;
    auto* array = static_cast<COMDLG_FILTERSPEC*>(LMalloc(sizeof(COMDLG_FILTERSPEC) * count));
    if (!array)
        return 0;
    const wchar_t* name = filter;
    for (int i = 0; i < count; ++i) {
        const wchar_t* list = name + wcslen(name) + 1;
        array[i].pszName = name;
        array[i].pszSpec = list;
        name = list + wcslen(list) + 1;
    }
    *pairs = array;
    return count;
}

namespace {

// The folder of the first chosen item that has a file-system path; false when none has.
bool FirstItemFolder(IShellItemArray* items, wchar_t* folder)
{
    DWORD count = 0;
    items->GetCount(&count);
    bool found = false;
    for (DWORD i = 0; i < count && !found; ++i) {
        IShellItem* item = nullptr;
        if (FAILED(items->GetItemAt(i, &item)))
            continue;
        wchar_t* path = nullptr;
        if (SUCCEEDED(item->GetDisplayName(SIGDN_FILESYSPATH, &path)) && path) {
            ExtractFolderPath(folder, path);
            found = true;
        }
        CoTaskMemFree(path);
        item->Release();
    }
    return found;
}

} // namespace

bool ShowItemOpenDialog(HWND owner, LStringArray& result, const wchar_t* title, wchar_t* initialFolder,
                        const COMDLG_FILTERSPEC* pairs, int pairCount, const wchar_t* defaultExtension,
                        int* filterIndex, bool severalFiles)
{
    LComInit com;
    IFileOpenDialog* dialog = nullptr;
    if (FAILED(CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&dialog))))
        return false;
    DWORD options = 0;
    dialog->GetOptions(&options);
    options |= FOS_FILEMUSTEXIST | FOS_PATHMUSTEXIST;
    if (severalFiles)
        options |= FOS_ALLOWMULTISELECT;
    dialog->SetOptions(options);
    if (title)
        dialog->SetTitle(title);
    if (pairs && pairCount > 0) {
        dialog->SetFileTypes(static_cast<UINT>(pairCount), pairs);
        if (filterIndex && *filterIndex > 0)
            dialog->SetFileTypeIndex(static_cast<UINT>(*filterIndex));
    }
    if (defaultExtension && *defaultExtension)
        dialog->SetDefaultExtension(defaultExtension);
    if (initialFolder && *initialFolder) {
        IShellItem* folder = nullptr;
        if (SUCCEEDED(SHCreateItemFromParsingName(initialFolder, nullptr, IID_PPV_ARGS(&folder)))) {
            dialog->SetFolder(folder);
            folder->Release();
        }
    }
    // Items that exist only as shell streams are copied into the temp folder and returned as those copies.
    int imported = 2;
    if (SUCCEEDED(dialog->Show(owner))) {
        UINT chosen = 0;
        if (filterIndex && SUCCEEDED(dialog->GetFileTypeIndex(&chosen)))
            *filterIndex = static_cast<int>(chosen);
        IShellItemArray* items = nullptr;
        if (SUCCEEDED(dialog->GetResults(&items))) {
            wchar_t folder[kPathChars];
            if (initialFolder && FirstItemFolder(items, folder))
                wcscpy_s(initialFolder, kPathChars, folder);
            ImportJob job;
            job.items = items;
            job.result = &result;
            GetTempFolder(job.destination);
            const size_t length = wcslen(job.destination);
            if (length > 0 && job.destination[length - 1] == L'\\')
                job.destination[length - 1] = 0;
            if (MeasureImport(job) > 0) {
                imported = ImportFilesProgressDialog(owner, job);
            } else {
                LNullTaskContext direct;
                imported = RunItemImport(direct, job);
            }
            items->Release();
        }
    }
    dialog->Release();
    return imported == 0;
}
