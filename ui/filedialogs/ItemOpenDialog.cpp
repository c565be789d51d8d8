#include "ui/filedialogs/ItemOpenDialog.h"

#include "foundation/files/Paths.h"
#include "foundation/memory/LMemory.h"
#include "foundation/text/LStringArray.h"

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

bool AppendItemPath(IShellItem* item, LStringArray& result)
{
    wchar_t* path = nullptr;
    if (FAILED(item->GetDisplayName(SIGDN_FILESYSPATH, &path)) || !path)
        return false;
    const bool added = result.AddCopy(path) != nullptr;
    CoTaskMemFree(path);
    return added;
}

} // namespace

bool ShowItemOpenDialog(HWND owner, LStringArray& result, const wchar_t* title, wchar_t* initialFolder,
                        const COMDLG_FILTERSPEC* pairs, int pairCount, const wchar_t* defaultExtension,
                        int* filterIndex, bool severalFiles)
{
    IFileOpenDialog* dialog = nullptr;
    if (FAILED(CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&dialog))))
        return false;
    DWORD options = 0;
    dialog->GetOptions(&options);
    options |= FOS_FILEMUSTEXIST | FOS_PATHMUSTEXIST | FOS_FORCEFILESYSTEM;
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
    const uint32_t before = result.GetCount();
    if (SUCCEEDED(dialog->Show(owner))) {
        IShellItemArray* items = nullptr;
        if (SUCCEEDED(dialog->GetResults(&items))) {
            DWORD count = 0;
            items->GetCount(&count);
            for (DWORD i = 0; i < count; ++i) {
                IShellItem* item = nullptr;
                if (SUCCEEDED(items->GetItemAt(i, &item))) {
                    AppendItemPath(item, result);
                    item->Release();
                }
            }
            items->Release();
        }
        UINT chosen = 0;
        if (filterIndex && SUCCEEDED(dialog->GetFileTypeIndex(&chosen)))
            *filterIndex = static_cast<int>(chosen);
    }
    dialog->Release();
    const bool chose = result.GetCount() > before;
    if (chose && initialFolder)
        ExtractFolderPath(initialFolder, result.GetAt(before));
    return chose;
}
