// A fresh folder under the temp folder for one test, deleted with everything in it afterwards.
#pragma once

#include "foundation/files/FolderTree.h"
#include "foundation/files/Paths.h"
#include "foundation/files/TempNames.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

class ScratchFolderTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(CreateUniqueTempFolder(m_folder)); }
    void TearDown() override { DeleteFolderRecursive(m_folder); }

    std::wstring PathOf(const wchar_t* name) const
    {
        wchar_t path[kPathChars];
        return JoinPath(path, m_folder, name);
    }

    // Writes the bytes as the whole content of a file in the folder and returns its path.
    std::wstring WriteScratchFile(const wchar_t* name, const std::string& bytes) const
    {
        std::wstring path = PathOf(name);
        HANDLE file =
                CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        EXPECT_NE(INVALID_HANDLE_VALUE, file);
        DWORD written = 0;
        ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
        CloseHandle(file);
        return path;
    }

    static std::string ReadWholeFile(const std::wstring& path)
    {
        HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE)
            return "<missing>";
        std::string bytes;
        char chunk[4096];
        DWORD read = 0;
        while (::ReadFile(file, chunk, sizeof(chunk), &read, nullptr) && read > 0)
            bytes.append(chunk, read);
        CloseHandle(file);
        return bytes;
    }

    // Names of the files and folders directly in the scratch folder, in the order the system lists them.
    std::vector<std::wstring> ListNames() const
    {
        std::vector<std::wstring> names;
        WIN32_FIND_DATAW data;
        HANDLE find = FindFirstFileW(PathOf(L"*").c_str(), &data);
        if (find == INVALID_HANDLE_VALUE)
            return names;
        do {
            std::wstring name = data.cFileName;
            if (name != L"." && name != L"..")
                names.push_back(name);
        } while (FindNextFileW(find, &data));
        FindClose(find);
        return names;
    }

    wchar_t m_folder[kPathChars] = {};
};
