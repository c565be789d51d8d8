// A unique file name in the temp folder for one test, deleted when the test is done.
#pragma once

#include <windows.h>

#include <string>

class TempFilePath {
public:
    TempFilePath()
    {
        wchar_t folder[MAX_PATH];
        wchar_t name[MAX_PATH];
        GetTempPathW(MAX_PATH, folder);
        GetTempFileNameW(folder, L"qvs", 0, name);
        path = name;
    }
    ~TempFilePath() { DeleteFileW(path.c_str()); }
    TempFilePath(const TempFilePath&) = delete;
    TempFilePath& operator=(const TempFilePath&) = delete;

    const wchar_t* c_str() const { return path.c_str(); }

    void Write(const std::string& bytes) const
    {
        HANDLE file =
                CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        DWORD written = 0;
        WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
        CloseHandle(file);
    }
    std::string Read() const
    {
        HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        std::string bytes;
        char piece[4096];
        DWORD read = 0;
        while (ReadFile(file, piece, sizeof(piece), &read, nullptr) && read > 0)
            bytes.append(piece, read);
        CloseHandle(file);
        return bytes;
    }
    // True when nobody else holds the file open.
    bool IsClosedEverywhere() const
    {
        HANDLE file = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE)
            return false;
        CloseHandle(file);
        return true;
    }
    HANDLE CreateForWriting() const
    {
        return CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                           nullptr);
    }

    std::wstring path;
};

// How many files and folders in the temp folder match the pattern (wildcards of the file system).
inline int CountInTempFolder(const std::wstring& pattern)
{
    wchar_t folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW((std::wstring(folder) + pattern).c_str(), &data);
    if (find == INVALID_HANDLE_VALUE)
        return 0;
    int count = 0;
    do
        ++count;
    while (FindNextFileW(find, &data));
    FindClose(find);
    return count;
}
