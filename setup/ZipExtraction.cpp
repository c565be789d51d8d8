#include "setup/ZipExtraction.h"

#include <windows.h>
#include <objbase.h>
#include <shlobj.h>

#include <cwchar>

#include "codecs/archives/SevenZip.h"
#include "foundation/files/FileQueries.h"
#include "foundation/files/FolderTree.h"
#include "foundation/files/Paths.h"
#include "foundation/system/DesktopActions.h"
#include "foundation/threads/LTaskContext.h"
#include "setup/ComponentInstall.h"
#include "setup/InstalledComponent.h"

namespace {

// An item name of one level: never empty, ".", ".." or a text with a separator, drive or stream mark.
bool IsPlainItemName(const wchar_t* name)
{
    if (!name || !name[0] || wcscmp(name, L".") == 0 || wcscmp(name, L"..") == 0)
        return false;
    return wcspbrk(name, L"\\/:") == nullptr;
}

bool CopyStorage(IStorage* source, IStorage* target, int depth)
{
    if (depth > 64)
        return false;
    IEnumSTATSTG* items = nullptr;
    if (FAILED(source->EnumElements(0, nullptr, 0, &items)))
        return false;
    bool ok = true;
    STATSTG item = {};
    while (ok && items->Next(1, &item, nullptr) == S_OK) {
        ok = IsPlainItemName(item.pwcsName);
        if (ok && item.type == STGTY_STORAGE) {
            IStorage* from = nullptr;
            IStorage* to = nullptr;
            ok = SUCCEEDED(source->OpenStorage(item.pwcsName, nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, nullptr, 0,
                                               &from)) &&
                 SUCCEEDED(target->CreateStorage(item.pwcsName, STGM_WRITE | STGM_SHARE_EXCLUSIVE | STGM_CREATE, 0, 0,
                                                 &to)) &&
                 CopyStorage(from, to, depth + 1) && SUCCEEDED(to->Commit(STGC_DEFAULT));
            if (to)
                to->Release();
            if (from)
                from->Release();
        } else if (ok && item.type == STGTY_STREAM) {
            IStream* from = nullptr;
            IStream* to = nullptr;
            ULARGE_INTEGER all;
            all.QuadPart = ~0ull;
            ok = SUCCEEDED(source->OpenStream(item.pwcsName, nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, &from)) &&
                 SUCCEEDED(target->CreateStream(item.pwcsName, STGM_WRITE | STGM_SHARE_EXCLUSIVE | STGM_CREATE, 0, 0,
                                                &to)) &&
                 SUCCEEDED(from->CopyTo(to, all, nullptr, nullptr)) && SUCCEEDED(to->Commit(STGC_DEFAULT));
            if (to)
                to->Release();
            if (from)
                from->Release();
        }
        CoTaskMemFree(item.pwcsName);
        item.pwcsName = nullptr;
    }
    items->Release();
    return ok;
}

// The path's shell item bound as a storage; null when it cannot be parsed or bound.
IStorage* BindStorage(IShellFolder* desktop, const wchar_t* path)
{
    PIDLIST_RELATIVE item = nullptr;
    if (FAILED(desktop->ParseDisplayName(nullptr, nullptr, const_cast<wchar_t*>(path), nullptr, &item, nullptr)))
        return nullptr;
    IStorage* storage = nullptr;
    if (FAILED(desktop->BindToObject(item, nullptr, IID_IStorage, reinterpret_cast<void**>(&storage))))
        storage = nullptr;
    CoTaskMemFree(item);
    return storage;
}

} // namespace

bool ExtractZipWithShell(const wchar_t* zipPath, const wchar_t* destinationFolder)
{
    if (!zipPath || !zipPath[0] || !destinationFolder || !destinationFolder[0])
        return false;
    LComInit com;
    IShellFolder* desktop = nullptr;
    if (FAILED(SHGetDesktopFolder(&desktop)))
        return false;
    bool ok = false;
    if (IStorage* source = BindStorage(desktop, zipPath)) {
        if (IStorage* target = BindStorage(desktop, destinationFolder)) {
            ok = CopyStorage(source, target, 0) && SUCCEEDED(target->Commit(STGC_DEFAULT));
            target->Release();
        }
        source->Release();
    }
    desktop->Release();
    return ok;
}

bool ExtractZipToNamedFolder(LTaskContext& task, const wchar_t* zipPath, const wchar_t* destinationFolder)
{
    if (!zipPath || !zipPath[0] || !destinationFolder || !destinationFolder[0])
        return false;
    wchar_t title[kPathChars];
    GetFileTitle(title, zipPath);
    wchar_t target[kPathChars];
    JoinPath(target, destinationFolder, title);
    const bool existed = IsFolder(target);
    if (!title[0] || !CreateFolderTree(target))
        return false;
    wchar_t tool[kPathChars];
    if (!FindInstalledComponent(kSevenZipComponent, tool))
        EnsureComponentInstalled(&task, kSevenZipComponent, tool);
    int result = 2;
    ExtractWithSevenZip(result, task, zipPath, target);
    // A failed extraction leaves no folder of its own behind, so nobody takes it for an unpacked one.
    if (result != 0 && !existed)
        RemoveDirectoryW(target);
    return result == 0;
}
