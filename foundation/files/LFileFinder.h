// Folder search over FindFirstFileW; callers loop while IsOpen().
#pragma once

#include <windows.h>

class LFileFinder {
public:
    LFileFinder() = default;
    ~LFileFinder() { Close(); }
    LFileFinder(const LFileFinder&) = delete;
    LFileFinder& operator=(const LFileFinder&) = delete;

    // Starts a search for the pattern in the folder; nothing when either text is empty.
    bool FindFirst(const wchar_t* folder, const wchar_t* pattern);
    // Moves to the next entry; at the end closes the search and answers false.
    bool FindNext();
    void Close();

    bool IsOpen() const { return m_handle != INVALID_HANDLE_VALUE; }
    // "." or "..".
    bool IsDotEntry() const;
    bool IsFolderEntry() const { return (m_data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0; }
    // A junction or symbolic link: never followed by the recursive folder operations.
    bool IsLinkEntry() const { return (m_data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0; }
    const wchar_t* GetName() const { return m_data.cFileName; }
    const WIN32_FIND_DATAW& GetData() const { return m_data; }

private:
    HANDLE m_handle = INVALID_HANDLE_VALUE;
    WIN32_FIND_DATAW m_data = {};
};
