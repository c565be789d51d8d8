#include "foundation/files/LFileFinder.h"

#include "foundation/files/Paths.h"

bool LFileFinder::FindFirst(const wchar_t* folder, const wchar_t* pattern)
{
    Close();
    if (folder[0] == 0 || pattern[0] == 0)
        return false;
    wchar_t path[kPathChars];
    JoinPath(path, folder, pattern);
    m_handle = FindFirstFileW(path, &m_data);
    return m_handle != INVALID_HANDLE_VALUE;
}

bool LFileFinder::FindNext()
{
    if (m_handle == INVALID_HANDLE_VALUE)
        return false;
    if (FindNextFileW(m_handle, &m_data))
        return true;
    Close();
    return false;
}

void LFileFinder::Close()
{
    if (m_handle != INVALID_HANDLE_VALUE)
        FindClose(m_handle);
    m_handle = INVALID_HANDLE_VALUE;
}

bool LFileFinder::IsDotEntry() const
{
    const wchar_t* name = m_data.cFileName;
    return name[0] == L'.' && (name[1] == 0 || (name[1] == L'.' && name[2] == 0));
}
