#include "testsupport/DialogFixture.h"
#include "testsupport/GdiplusSession.h"

#include "foundation/text/LFontDesc.h"
#include "ui/fonts/FontCombo.h"
#include "ui/fonts/LFontFamilyList.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <string>
#include <vector>

namespace {

const bool kGdiplusFontList = RegisterGdiplusSession();

std::vector<std::wstring> NamesOf(const FontNameList& list)
{
    std::vector<std::wstring> names;
    for (const FontNameNode* node = list.First(); node; node = node->next)
        names.push_back(node->name);
    return names;
}

TEST(FontNameList, SortsByCodeUnitKeepingCaseVariants)
{
    ASSERT_TRUE(kGdiplusFontList);
    LFontFamilyList list{LFontFamilyList::Empty{}};
    for (const wchar_t* name : {L"arial", L"Tahoma", L"Arial", L"", L"Arial", L"Zapf", L"_Hidden", L"Courier New"})
        list.Names().AddFront(name);
    list.Sort();
    list.Rewind();
    const std::vector<std::wstring> expected = {L"Arial", L"Courier New", L"Tahoma", L"Zapf", L"_Hidden", L"arial"};
    EXPECT_EQ(expected, NamesOf(list.Names()));
    std::vector<std::wstring> walked;
    while (const wchar_t* name = list.Next())
        walked.push_back(name);
    EXPECT_EQ(expected, walked);
    EXPECT_EQ(nullptr, list.Next());

    FontNameList cut;
    const std::wstring longName(300, L'F');
    EXPECT_TRUE(cut.AddFront(longName.c_str()));
    EXPECT_EQ(259u, wcslen(cut.First()->name));
    EXPECT_FALSE(cut.AddFront(longName.c_str())); // the same after cutting
}

TEST(FontFamilyList, InstalledFamiliesAreSortedAndUnique)
{
    LFontFamilyList list;
    const std::vector<std::wstring> names = NamesOf(list.Names());
    ASSERT_FALSE(names.empty());
    for (size_t i = 1; i < names.size(); ++i)
        EXPECT_LT(names[i - 1], names[i]);
    EXPECT_EQ(list.First()->name, std::wstring(list.Next()));
}

TEST(FontMetrics, MissingFacesFallBackToFractionsOfTheSize)
{
    LFontDesc desc;
    desc.Set(L"No Such Face 12345", 20.0f, LFontDesc::UnitPixels, 0);
    EXPECT_FLOAT_EQ(16.0f, GetFontCellMetric(desc, true, L"Nor This One 6789"));
    EXPECT_FLOAT_EQ(4.0f, GetFontCellMetric(desc, false, L"Nor This One 6789"));
    EXPECT_FLOAT_EQ(16.0f, GetFontCellMetric(desc, true, nullptr));

    // A real family gives its cell metrics: ascent and descent together near the size.
    LFontFamilyList installed;
    ASSERT_NE(nullptr, installed.First());
    desc.Set(installed.First()->name, 20.0f, LFontDesc::UnitPixels, 0);
    const float ascent = GetFontAscent(desc), descent = GetFontDescent(desc);
    EXPECT_GT(ascent, 0.0f);
    EXPECT_GT(descent, 0.0f);
    EXPECT_GT(ascent, descent);
}

TEST(FontCombo, EnumerationFilter)
{
    struct Case {
        const wchar_t* name;
        const wchar_t* style;
        DWORD type;
        bool regularOnly;
        bool accepted;
    } cases[] = {
            {L"Arial", L"Regular", TRUETYPE_FONTTYPE, false, true},
            {L"@Arial Unicode", L"Regular", TRUETYPE_FONTTYPE, false, false},
            {L".Hidden UI", L"Regular", TRUETYPE_FONTTYPE, false, false},
            {L"Small Fonts", L"Regular", RASTER_FONTTYPE, false, false},
            {L"Arial", L"Bold", TRUETYPE_FONTTYPE, true, false},
            {L"Arial", L"regular", TRUETYPE_FONTTYPE, true, true},
            {L"Arial", L"Bold", TRUETYPE_FONTTYPE, false, true},
            {L"", L"Regular", TRUETYPE_FONTTYPE, false, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.accepted, AcceptEnumeratedFamily(c.name, c.style, c.type, c.regularOnly)) << c.name;
}

TEST(FontCombo, FillsTheComboInOrderWithoutVerticalFamiliesAndDrawsItems)
{
    uitest::Demo<> demo;
    LWindow& dialog = demo.object;
    dialog.SetSkinned(false);
    HWND combo = dialog.CreateFontComboBox();
    ASSERT_NE(nullptr, combo);
    const int id = GetDlgCtrlID(combo);
    FontEnumLists lists;
    AttachFontCombo(&dialog, lists, id);
    const int count = static_cast<int>(SendMessageW(combo, CB_GETCOUNT, 0, 0));
    EXPECT_EQ(lists.families.Count(), count);
    ASSERT_GT(count, 0);
    std::wstring previous;
    for (int i = 0; i < count; ++i) {
        wchar_t name[260] = {};
        SendMessageW(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(name));
        EXPECT_NE(L'@', name[0]);
        if (i) {
            EXPECT_LT(previous, std::wstring(name));
        }
        previous = name;
        const LPARAM data = SendMessageW(combo, CB_GETITEMDATA, i, 0);
        EXPECT_EQ(lists.symbolFonts.Contains(name) ? 1 : 0, data) << name;
    }

    // Each kind of item draws (the owner-drawn handler answers for this combo only).
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 200, 20);
    HGDIOBJ old = SelectObject(memory, bitmap);
    DRAWITEMSTRUCT item = {};
    item.CtlType = ODT_COMBOBOX;
    item.CtlID = static_cast<UINT>(id);
    item.hwndItem = combo;
    item.hDC = memory;
    item.rcItem = {0, 0, 200, 20};
    for (UINT state : {0u, static_cast<UINT>(ODS_SELECTED), static_cast<UINT>(ODS_COMBOBOXEDIT)}) {
        item.itemID = 0;
        item.itemState = state;
        SendMessageW(demo.handle, WM_DRAWITEM, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(&item));
    }
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
}

} // namespace
