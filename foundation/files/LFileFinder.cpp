#include "foundation/files/LFileFinder.h"

#include "foundation/files/Paths.h"

bool LFileFinder::FindFirst(const wchar_t* folder, const wchar_t* pattern)
{
    Close();
    if (folder[0] == 0 || pattern[0] == 0)
        return false;
    wchar_t path[kPathChars];
    JoinPath(path, folder, pattern);
    handle_ = FindFirstFileW(path, &data_);
    return handle_ != INVALID_HANDLE_VALUE;
}

bool LFileFinder::FindNext()
{
    if (handle_ == INVALID_HANDLE_VALUE)
        return false;
    if (FindNextFileW(handle_, &data_))
        return true;
    Close();
    return false;
}

void LFileFinder::Close()
{
    if (handle_ != INVALID_HANDLE_VALUE)
        FindClose(handle_);
    handle_ = INVALID_HANDLE_VALUE;
}

bool LFileFinder::IsDotEntry() const
{
    const wchar_t* name = data_.cFileName;
    return name[0] == L'.' && (name[1] == 0 || (name[1] == L'.' && name[2] == 0));
}
