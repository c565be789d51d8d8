#include "testsupport/TestDataFiles.h"

#include <cstdio>
#include <cstdlib>

std::wstring TestDataPath(const wchar_t* name)
{
    const wchar_t* folder = _wgetenv(L"QUORVEL_TEST_DATA");
    if (folder == nullptr || folder[0] == 0)
        return std::wstring();
    std::wstring path = folder;
    if (path[0] == L'/')
        path.insert(0, L"Z:");
    for (wchar_t& c : path)
        if (c == L'/')
            c = L'\\';
    if (path.back() != L'\\')
        path += L'\\';
    return path + name;
}

std::string ReadTestDataFile(const wchar_t* name)
{
    std::wstring path = TestDataPath(name);
    if (path.empty())
        return std::string();
    return ReadWholeFile(path.c_str());
}

std::string ReadWholeFile(const wchar_t* path)
{
    std::string bytes;
    HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return bytes;
    LARGE_INTEGER size{};
    if (GetFileSizeEx(file, &size) && size.QuadPart > 0 && size.QuadPart < (64LL << 20)) {
        bytes.resize(static_cast<size_t>(size.QuadPart));
        DWORD read = 0;
        if (!ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr) || read != bytes.size())
            bytes.clear();
    }
    CloseHandle(file);
    return bytes;
}

bool WriteWholeFile(const wchar_t* path, const std::string& bytes)
{
    HANDLE file = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    const bool ok = WriteFile(file, bytes.data(), DWORD(bytes.size()), &written, nullptr) && written == bytes.size();
    CloseHandle(file);
    return ok;
}
