#include "foundation/settings/LSettings.h"
#include "foundation/web/RelatedProducts.h"
#include "foundation/system/SystemInfo.h"
#include "foundation/system/WindowsVersion.h"

#include <gtest/gtest.h>
#include <windows.h>
#include <shlwapi.h>
#include <string>
#include <vector>

namespace {

// Product keys of this test run, under the current root or the one of older releases.
class RelatedProductsTest : public ::testing::Test {
protected:
    std::wstring Name(const wchar_t* stem)
    {
        wchar_t name[64];
        _snwprintf(name, 64, L"QvRel%s%lu", stem, GetCurrentProcessId());
        name[63] = 0;
        m_names.push_back(name);
        return name;
    }

    void Install(const std::wstring& name, bool olderRoot)
    {
        std::wstring path = std::wstring(olderRoot ? L"Software\\Qib Ferro Audio\\" : L"Software\\Qib Software\\") +
                            name + L"\\Settings";
        WriteRegistryString(HKEY_CURRENT_USER, path.c_str(), L"v", L"1");
    }

    void TearDown() override
    {
        for (const std::wstring& name : m_names) {
            SHDeleteKeyW(HKEY_CURRENT_USER, (L"Software\\Qib Software\\" + name).c_str());
            SHDeleteKeyW(HKEY_CURRENT_USER, (L"Software\\Qib Ferro Audio\\" + name).c_str());
        }
        SHDeleteEmptyKeyW(HKEY_CURRENT_USER, L"Software\\Qib Ferro Audio");
    }

    std::vector<std::wstring> m_names;
};

RelatedProduct Row(const std::wstring& product, const wchar_t* category, bool needsAdmin = false)
{
    return {L"Display", L"setup.exe", product.c_str(), L"InstallDate", category, needsAdmin};
}

TEST_F(RelatedProductsTest, CountsProgramsNotInstalledUnderTheirRoots)
{
    std::wstring installed = Name(L"Here"), missing = Name(L"Gone"), oldPlus = Name(L"OldPlus"),
                 oldPlain = Name(L"OldPlain"), adminOnly = Name(L"Admin");
    Install(installed, false);
    Install(oldPlus, true);
    Install(oldPlain, true);
    RelatedProduct rows[] = {
            Row(installed, L"graphics"),    Row(missing, L"audio"),
            Row(oldPlus, L"+video"), // the older root does not count for "+" rows
            Row(oldPlain, L"video"), // it does for the others
            Row(adminOnly, L"tools", true),
    };
    int expected = 2 + (IsCurrentUserAdmin() ? 1 : 0);
    EXPECT_EQ(expected, CountMissingRelatedProducts(rows, 5));
    EXPECT_EQ(0, CountMissingRelatedProducts(rows, 1));
    EXPECT_EQ(0, CountMissingRelatedProducts(nullptr, 3));

    int width = 0, height = 0;
    GetRelatedProductsPanelSize(rows, 5, width, height);
    EXPECT_EQ(IsWindowsVistaOrLater() ? 325 : 347, width);
    EXPECT_EQ(167, height);
}

TEST_F(RelatedProductsTest, CountingStopsAtFourAndMakesThePanelTaller)
{
    std::vector<std::wstring> products;
    const wchar_t* stems[] = {L"A", L"B", L"C", L"D", L"E", L"F"};
    for (const wchar_t* stem : stems)
        products.push_back(Name(stem));
    std::vector<RelatedProduct> rows;
    for (const std::wstring& product : products)
        rows.push_back(Row(product, L"misc"));

    EXPECT_EQ(4, CountMissingRelatedProducts(rows.data(), 6));
    EXPECT_EQ(3, CountMissingRelatedProducts(rows.data(), 3));
    int width = 0, height = 0;
    GetRelatedProductsPanelSize(rows.data(), 6, width, height);
    EXPECT_EQ(202, height);
    GetRelatedProductsPanelSize(rows.data(), 3, width, height);
    EXPECT_EQ(167, height);
}

bool GetVersionTen(OSVERSIONINFOEXW& info)
{
    info.dwMajorVersion = 10;
    info.dwMinorVersion = 0;
    info.dwBuildNumber = 19045;
    return true;
}
bool VerifyAny(uint32_t, uint32_t, uint16_t, uint16_t)
{
    return true;
}
bool NoVersionText(const wchar_t*, wchar_t*, uint32_t)
{
    return false;
}
bool NotWine()
{
    return false;
}
bool Wine()
{
    return true;
}

TEST_F(RelatedProductsTest, PanelIsWiderBeforeWindowsVista)
{
    const OsVersionSource windows10 = {GetVersionTen, VerifyAny, NoVersionText, NotWine};
    const OsVersionSource wine = {GetVersionTen, VerifyAny, NoVersionText, Wine};
    struct Case {
        const OsVersionSource* source;
        int width;
    } cases[] = {{&windows10, 325}, {&wine, 347}};
    for (const Case& c : cases) {
        SetOsVersionSourceForTesting(c.source);
        int width = 0, height = 0;
        GetRelatedProductsPanelSize(nullptr, 0, width, height);
        SetOsVersionSourceForTesting(nullptr);
        EXPECT_EQ(c.width, width);
        EXPECT_EQ(167, height);
    }
}

} // namespace
