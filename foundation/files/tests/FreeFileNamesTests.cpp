#include "foundation/files/FreeFileNames.h"

#include <gtest/gtest.h>

#include <string>

TEST(FreeFileNames, NamesAreReducedToOnePlainComponent)
{
    struct Case {
        const wchar_t* name;
        const wchar_t* reduced;
    } cases[] = {
            {L"Logo", L"Logo"},
            {L"..\\x", L"x"},
            {L"a/b\\c", L"c"},
            {L"C:\\Windows\\win.ini", L"win.ini"},
            {L"D:relative", L"relative"},
            {L"\\\\server\\share\\name", L"name"},
            {L"..", L"Untitled"},
            {L".", L"Untitled"},
            {L"", L"Untitled"},
            {nullptr, L"Untitled"},
            {L"trailing. . ", L"trailing"},
            {L"a<b>c\"d|e?f*g", L"a_b_c_d_e_f_g"},
            {L"tab\there", L"tab_here"},
            {L"con", L"_con"},
            {L"LPT1.txt", L"_LPT1.txt"},
            {L"console", L"console"},
            {L"Poster 2", L"Poster 2"},
    };
    for (const Case& c : cases) {
        wchar_t out[260];
        ReduceToFileNameComponent(out, c.name);
        EXPECT_EQ(std::wstring(c.reduced), out) << (c.name ? c.name : L"(null)");
    }
}

TEST(FreeFileNames, OnlyEntriesDirectlyInTheFolderCount)
{
    struct Case {
        const wchar_t* path;
        bool inside;
    } cases[] = {
            {L"C:\\data\\Recovery\\Logo.qvl", true},      {L"c:\\DATA\\recovery\\Logo.qvl", true},
            {L"C:\\data\\Recovery\\..\\Logo.qvl", false}, {L"C:\\data\\Recovery\\sub\\Logo.qvl", false},
            {L"C:\\data\\RecoveryX\\Logo.qvl", false},    {L"C:\\data\\Recovery\\", false},
            {L"C:\\data\\Recovery\\..", false},           {L"C:\\data\\Recovery", false},
            {L"C:\\data\\Recovery\\a:b", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.inside, IsPathDirectlyInFolder(c.path, L"C:\\data\\Recovery\\")) << c.path;
}
