#include "net/CloudStorage.h"

void CloudStorage::FolderExists(int& result, LTaskContext&, const wchar_t*)
{
    result = 2;
}

void CloudStorage::GetShareLink(int& result, LTaskContext&, const wchar_t*, wchar_t* link)
{
    if (link)
        link[0] = 0;
    result = 2;
}

bool CloudStorage::ReservedQuery()
{
    return false;
}

void CloudStorage::ListFolderWithProperty(int& result, LTaskContext&, const wchar_t*, LList&, const wchar_t*,
                                          const wchar_t*)
{
    result = 2;
}

void CloudStorage::ListSharedWithProperty(int& result, LTaskContext&, LList&, const wchar_t*, const wchar_t*)
{
    result = 2;
}

void CloudStorage::ListShared(int& result, LTaskContext&, LList&)
{
    result = 2;
}

void CloudStorage::CopyFile(int& result, LTaskContext&, const wchar_t*, const wchar_t*)
{
    result = 2;
}

void CloudStorage::MoveFile(int& result, LTaskContext&, const wchar_t*, const wchar_t*)
{
    result = 2;
}

void CloudStorage::MoveFolder(int& result, LTaskContext&, const wchar_t*, const wchar_t*)
{
    result = 2;
}

void CloudStorage::CreateFolder(int& result, LTaskContext&, const wchar_t*)
{
    result = 2;
}

void CloudStorage::ShareFolder(int& result, LTaskContext&, const wchar_t*, const wchar_t*, const wchar_t*, bool)
{
    result = 2;
}

void CloudStorage::UnshareFolder(int& result, LTaskContext&, const wchar_t*, const wchar_t*)
{
    result = 2;
}

void CloudStorage::AddSharedEntry(int& result, LTaskContext&, const CloudEntry&, const wchar_t*)
{
    result = 2;
}

void CloudStorage::ListFolderMembers(int& result, LTaskContext&, const wchar_t*, LList&)
{
    result = 2;
}

void CloudStorage::SetEntryProperty(int& result, LTaskContext&, const CloudEntry&, const wchar_t*, const wchar_t*)
{
    result = 2;
}

void CloudStorage::SetFileProperty(int& result, LTaskContext&, const wchar_t*, const wchar_t*, const wchar_t*)
{
    result = 2;
}

void CloudStorage::SetFolderProperty(int& result, LTaskContext&, const wchar_t*, const wchar_t*, const wchar_t*)
{
    result = 2;
}

void CloudStorage::CreateShortcutToEntry(int& result, LTaskContext&, const CloudEntry&, const wchar_t*)
{
    result = 2;
}

void CloudStorage::CreateShortcutToFile(int& result, LTaskContext&, const wchar_t*, const wchar_t*)
{
    result = 2;
}

void CloudStorage::CreateShortcutToFolder(int& result, LTaskContext&, const wchar_t*, const wchar_t*)
{
    result = 2;
}
