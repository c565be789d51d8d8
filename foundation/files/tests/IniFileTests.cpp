#include "foundation/files/FileQueries.h"
#include "foundation/files/FileRetry.h"
#include "foundation/files/IniFile.h"

#include "testsupport/ScratchFolder.h"

namespace {

void NoSleepIniFile(uint32_t)
{}

class IniFileTest : public ScratchFolderTest {};

TEST_F(IniFileTest, SavesSectionsInOrderAsUtf8)
{
    std::wstring path = PathOf(L"a.ini");
    IniFile ini(path.c_str());
    EXPECT_FALSE(ini.IsDirty());
    ini.SetValue(L"Second", L"k", L"v");
    ini.SetValue(L"First", L"name", L"caf\u00e9");
    ini.SetValue(L"Second", L"other", L"1");
    ini.SetValue(L"Second", L"k", L"replaced");
    EXPECT_TRUE(ini.IsDirty());
    ASSERT_TRUE(ini.Save());
    EXPECT_FALSE(ini.IsDirty());
    EXPECT_EQ("[Second]\r\nk=replaced\r\nother=1\r\n\r\n"
              "[First]\r\nname=caf\xc3\xa9\r\n\r\n",
              ReadWholeFile(path));
    EXPECT_EQ(GetFileSizeOfPath(path.c_str()), ini.GetSavedSize());
    EXPECT_EQ(GetFileModifiedTime(path.c_str()), ini.GetSavedTime());
    EXPECT_NE(0u, ini.GetSavedTime());
}

TEST_F(IniFileTest, DestroyingSavesUnsavedChanges)
{
    std::wstring path = PathOf(L"b.ini");
    {
        IniFile ini(path.c_str());
        ini.SetValue(L"S", L"k", L"v");
    }
    EXPECT_EQ("[S]\r\nk=v\r\n\r\n", ReadWholeFile(path));
}

TEST_F(IniFileTest, AHeldFileStaysDirty)
{
    SetRetrySleepForTesting(NoSleepIniFile);
    std::wstring path = WriteScratchFile(L"c.ini", "old");
    HANDLE lock = CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, lock);
    {
        IniFile ini(path.c_str());
        ini.SetValue(L"S", L"k", L"v");
        EXPECT_FALSE(ini.Save());
        EXPECT_TRUE(ini.IsDirty());
        CloseHandle(lock);
        EXPECT_TRUE(ini.Save());
    }
    EXPECT_EQ("[S]\r\nk=v\r\n\r\n", ReadWholeFile(path));
    SetRetrySleepForTesting(nullptr);
}

} // namespace
