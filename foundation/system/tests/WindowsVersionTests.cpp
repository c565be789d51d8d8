#include "foundation/system/LocalTime.h"
#include "foundation/system/SystemInfo.h"
#include "foundation/system/WindowsVersion.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

// A pretend system: version record, VerifyVersionInfo over that record, registry texts, Wine.
struct FakeSystem {
    uint32_t major = 10, minor = 0, build = 19045;
    uint16_t servicePack = 0;
    bool wine = false;
    std::map<std::wstring, std::wstring> texts;
};
FakeSystem g_fake;

bool FakeGetVersion(OSVERSIONINFOEXW& info)
{
    info = {};
    info.dwMajorVersion = g_fake.major;
    info.dwMinorVersion = g_fake.minor;
    info.dwBuildNumber = g_fake.build;
    info.wServicePackMajor = g_fake.servicePack;
    return true;
}
bool FakeVerify(uint32_t major, uint32_t minor, uint16_t spMajor, uint16_t)
{
    if (g_fake.major != major)
        return g_fake.major > major;
    if (g_fake.minor != minor)
        return g_fake.minor > minor;
    return g_fake.servicePack >= spMajor;
}
bool FakeRead(const wchar_t* name, wchar_t* out, uint32_t chars)
{
    auto found = g_fake.texts.find(name);
    if (found == g_fake.texts.end())
        return false;
    wcsncpy(out, found->second.c_str(), chars - 1);
    out[chars - 1] = 0;
    return true;
}
bool FakeWine()
{
    return g_fake.wine;
}

const OsVersionSource kFake = {FakeGetVersion, FakeVerify, FakeRead, FakeWine};

class WindowsVersionTest : public testing::Test {
protected:
    void SetUp() override
    {
        g_fake = FakeSystem();
        SetOsVersionSourceForTesting(&kFake);
    }
    void TearDown() override { SetOsVersionSourceForTesting(nullptr); }
};

TEST_F(WindowsVersionTest, OrLaterTestsPerVersion)
{
    struct Case {
        uint32_t major, minor, build;
        bool vista, seven, eight, eightOne, ten, eleven;
    } cases[] = {
            {5, 1, 2600, false, false, false, false, false, false},
            {6, 0, 6000, true, false, false, false, false, false},
            {6, 1, 7601, true, true, false, false, false, false},
            {6, 2, 9200, true, true, true, false, false, false},
            {6, 3, 9600, true, true, true, true, false, false},
            {10, 0, 19045, true, true, true, true, true, false},
            {10, 0, 22000, true, true, true, true, true, true},
    };
    for (const Case& c : cases) {
        g_fake.major = c.major;
        g_fake.minor = c.minor;
        g_fake.build = c.build;
        SCOPED_TRACE(testing::Message() << c.major << "." << c.minor << " build " << c.build);
        EXPECT_EQ(c.vista, IsWindowsVistaOrLater());
        EXPECT_EQ(c.seven, IsWindows7OrLater());
        EXPECT_EQ(c.eight, IsWindows8OrLater());
        EXPECT_EQ(c.eightOne, IsWindows81OrLater());
        EXPECT_EQ(c.ten, IsWindows10OrLater());
        EXPECT_EQ(c.eleven, IsWindows11OrLater());
        EXPECT_FALSE(IsWindowsVersion101OrLater());
        EXPECT_EQ(c.build, GetOsBuildNumber());
    }
}

TEST_F(WindowsVersionTest, UnderWineTheOrLaterTestsAreFalse)
{
    g_fake.wine = true;
    g_fake.build = 22631;
    EXPECT_TRUE(IsRunningOnWine());
    EXPECT_FALSE(IsWindowsVistaOrLater());
    EXPECT_FALSE(IsWindows7OrLater());
    EXPECT_FALSE(IsWindows8OrLater());
    EXPECT_FALSE(IsWindows10OrLater());
    EXPECT_FALSE(IsWindows11OrLater());
    EXPECT_TRUE(IsWindowsXpSp3OrLater());
    EXPECT_TRUE(IsWindowsVersionOrLater(5, 1)); // still asks the system
    EXPECT_FALSE(IsWindowsVersionOrLater(6, 0));
    EXPECT_EQ(0u, GetWindows10ReleaseId());
}

TEST_F(WindowsVersionTest, XpServicePackAndVersionText)
{
    g_fake.major = 5;
    g_fake.minor = 1;
    g_fake.servicePack = 2;
    EXPECT_FALSE(IsWindowsXpSp3OrLater());
    g_fake.servicePack = 3;
    EXPECT_TRUE(IsWindowsXpSp3OrLater());
    int major = 0, minor = 0;
    EXPECT_EQ(1, GetOsVersion(major, minor));
    EXPECT_EQ(5, major);
    wchar_t text[260];
    FormatOsVersion(text);
    EXPECT_STREQ(L"5.1", text);
}

TEST_F(WindowsVersionTest, ReleaseIdFromDisplayVersionOrReleaseId)
{
    struct Case {
        const wchar_t* displayVersion;
        const wchar_t* releaseId;
        uint32_t expected;
    } cases[] = {
            {L"21H1", nullptr, 2104}, {L"21H2", L"2009", 2109}, {L"22H2", nullptr, 2209}, // Windows 10 22H2 is 2209
            {nullptr, L"1909", 1909}, {L"odd", L"2004", 2004},  {nullptr, nullptr, 0},
    };
    for (const Case& c : cases) {
        g_fake.texts.clear();
        if (c.displayVersion != nullptr)
            g_fake.texts[L"DisplayVersion"] = c.displayVersion;
        if (c.releaseId != nullptr)
            g_fake.texts[L"ReleaseId"] = c.releaseId;
        EXPECT_EQ(c.expected, GetWindows10ReleaseId());
    }
    g_fake.major = 6;
    g_fake.minor = 3;
    g_fake.texts[L"ReleaseId"] = L"1909";
    EXPECT_EQ(0u, GetWindows10ReleaseId());
}

TEST_F(WindowsVersionTest, ReleaseTimes)
{
    uint32_t expected = 0;
    g_fake.texts[L"DisplayVersion"] = L"22H2";
    MakeTime(2022, 1, expected, 9, 0, 0, 0);
    EXPECT_EQ(expected, GetOsReleaseTime());
    g_fake.major = 6;
    g_fake.minor = 1;
    MakeTime(2009, 22, expected, 10, 0, 0, 0);
    EXPECT_EQ(expected, GetOsReleaseTime());
    g_fake.major = 5;
    MakeTime(2001, 25, expected, 10, 0, 0, 0);
    EXPECT_EQ(expected, GetOsReleaseTime());
    g_fake.major = 10;
    g_fake.minor = 1;
    EXPECT_EQ(0xFFFFFFFFu, GetOsReleaseTime());
    EXPECT_TRUE(IsWindows11OrLater());
}

TEST(WindowsVersionPlatformTest, WineIsDetectedByItsExport)
{
    bool wine = GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name") != nullptr;
    EXPECT_EQ(wine, IsRunningOnWine());
    if (wine) {
        EXPECT_FALSE(IsWindowsVistaOrLater());
        EXPECT_FALSE(IsWindows10OrLater());
    }
    EXPECT_NE(0u, GetOsBuildNumber());
}

} // namespace
