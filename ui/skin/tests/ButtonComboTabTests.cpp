#include "testsupport/SkinTestSupport.h"

#include "ui/skin/SkinnedCheck.h"
#include "ui/skin/SkinnedCombo.h"
#include "ui/skin/SkinnedControls.h"
#include "ui/skin/SkinnedTab.h"
#include "ui/window/SkinHooks.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>

using namespace skintest;

namespace {

constexpr int kRadioFirst = 730; // two groups: 730-732 and 733-734
constexpr int kTabId = 740;
constexpr int kComboId = 741;

void Click(HWND button)
{
    SendMessageW(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
    SendMessageW(button, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
}

struct RadioDemo : DarkDemo {
    HWND radios[5];
    RadioDemo()
    {
        for (int i = 0; i < 5; ++i) {
            const DWORD group = (i == 0 || i == 3) ? WS_GROUP : 0;
            radios[i] =
                    Add(L"Button", BS_AUTORADIOBUTTON | group, kRadioFirst + i, 20, 20 + 20 * i, 120, 16, 0, L"Choice");
            SkinCheckOrRadio(&object, radios[i]);
        }
    }
    bool Checked(int i) const { return CheckRecordOf(radios[i])->checked; }
};

} // namespace

TEST(SkinnedRadio, ReleaseChecksItAndClearsOnlyItsGroup)
{
    RadioDemo demo;
    for (HWND radio : demo.radios)
        ASSERT_NE(CheckRecordOf(radio), nullptr);
    EXPECT_EQ(GetWindowLongPtrW(demo.radios[0], GWL_STYLE) & BS_TYPEMASK, BS_OWNERDRAW);
    demo.object.SetChecked(kRadioFirst + 0, true);
    demo.object.SetChecked(kRadioFirst + 3, true);

    Click(demo.radios[1]);
    EXPECT_FALSE(demo.Checked(0));
    EXPECT_TRUE(demo.Checked(1));
    EXPECT_FALSE(demo.Checked(2));
    EXPECT_TRUE(demo.Checked(3)); // the other group keeps its choice
    // Released again, it stays checked.
    Click(demo.radios[1]);
    EXPECT_TRUE(demo.Checked(1));
    EXPECT_TRUE(demo.object.IsChecked(kRadioFirst + 1));
    EXPECT_FALSE(demo.object.IsChecked(kRadioFirst + 0));
    // The disc is dark; a checked one carries the dot in its middle.
    const int s = CharWidthsToPixels(demo.handle, 1.4f);
    RECT client = {};
    GetClientRect(demo.radios[2], &client);
    const POINT middle = {s / 2, (client.bottom - s) / 2 + s / 2};
    EXPECT_EQ(Picture(demo.radios[2]).Pixel(middle.x, middle.y), 0x303030u);
    EXPECT_EQ(Picture(demo.radios[1]).Pixel(middle.x, middle.y), 0xFFFFFFu);
    // A release without a press changes nothing.
    SendMessageW(demo.radios[2], WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
    EXPECT_FALSE(demo.Checked(2));
}

TEST(SkinnedCheckBox, TogglesOnReleaseAndPaintsItsStates)
{
    DarkDemo demo;
    HWND box = demo.object.Item(uitest::kCheck);
    SkinCheckOrRadio(&demo.object, box);
    ASSERT_NE(CheckRecordOf(box), nullptr);
    const int s = CharWidthsToPixels(demo.handle, 1.4f);
    RECT client = {};
    GetClientRect(box, &client);
    const int boxMiddleY = client.bottom / 2;
    // A point inside the box away from the mark, and the panel right of the text.
    const POINT inBox = {s - 3, (client.bottom - s) / 2 + 3};

    Picture plain(box);
    EXPECT_EQ(plain.Pixel(inBox.x, inBox.y), 0x303030u);
    EXPECT_EQ(plain.Pixel(client.right - 2, boxMiddleY), 0x4B4B4Bu);

    Click(box);
    bool checked = false;
    EXPECT_TRUE(GetSkinnedCheck(box, false, checked));
    EXPECT_TRUE(checked);
    Click(box);
    EXPECT_TRUE(GetSkinnedCheck(box, false, checked));
    EXPECT_FALSE(checked);

    EnableWindow(box, FALSE);
    Picture disabled(box);
    // The dimming panel (the panel colour at alpha 150) lightens the box towards the panel.
    const uint32_t dimmed = disabled.Pixel(inBox.x, inBox.y);
    EXPECT_GT(dimmed & 0xFF, 0x30u);
    EXPECT_LT(dimmed & 0xFF, 0x4Bu);
    EXPECT_EQ(disabled.Pixel(client.right - 2, boxMiddleY), 0x4B4B4Bu);
}

namespace {

struct ComboDemo : DarkDemo {
    HWND combo;
    ComboDemo()
    {
        combo = Add(L"ComboBox", CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS | WS_VSCROLL, kComboId, 20, 20,
                    150, 200);
        for (const wchar_t* text : {L"Zero", L"One", L"Two", L"Three", L"Four"})
            SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
        SkinDropListCombo(&object, combo);
    }
    // Draws list item index on a canvas and answers the colour at the separator line's place.
    uint32_t LineAt(int index)
    {
        DibCanvas canvas(100, 20, 0xFF00FF);
        DRAWITEMSTRUCT item = {};
        item.CtlType = ODT_COMBOBOX;
        item.CtlID = kComboId;
        item.itemID = static_cast<UINT>(index);
        item.itemAction = ODA_DRAWENTIRE;
        item.hwndItem = combo;
        item.hDC = canvas.dc;
        item.rcItem = {0, 0, 100, 20};
        SendMessageW(handle, WM_DRAWITEM, kComboId, reinterpret_cast<LPARAM>(&item));
        return canvas.Pixel(50, 18);
    }
};

} // namespace

TEST(SkinnedCombo, SeparatorRecordDrawsLinesUnderListedItemsOnly)
{
    ComboDemo demo;
    EXPECT_EQ(demo.combo, demo.object.Item(kComboId)); // already owner-drawn: not created again
    LComboSeparators separators = {};
    static_assert(offsetof(LComboSeparators, count) == 40);
    SetPropW(demo.combo, L"Separator", &separators);

    // Items are filled with first, first + 1, ...; only the first count of them are listed.
    struct Case {
        uint8_t count;
        int32_t first;
        int index;
        bool line;
    } cases[] = {
            {1, 2, 2, true},
            {1, 2, 1, false},
            {1, 2, 3, false},
            {0, 2, 2, false},
            // A count above ten reads ten indexes: the count byte itself is no index.
            {11, 100, 109, true},
            {11, 100, 11, false},
    };
    for (const Case& c : cases) {
        for (int k = 0; k < 10; ++k)
            separators.items[k] = c.first + k;
        separators.count = c.count;
        EXPECT_EQ(demo.LineAt(c.index) == 0x646464u, c.line) << int(c.count) << " " << c.index;
        EXPECT_EQ(ComboHasSeparatorAfter(demo.combo, c.index), c.line);
    }
    RemovePropW(demo.combo, L"Separator");
    EXPECT_EQ(demo.LineAt(2), 0x303030u);
}

TEST(SkinnedCombo, ClosedComboPaintsTheSelectionOnDarkFace)
{
    ComboDemo demo;
    SendMessageW(demo.combo, CB_SETCURSEL, 1, 0);
    Picture normal(demo.combo);
    RECT client = {};
    GetClientRect(demo.combo, &client);
    EXPECT_EQ(normal.Pixel(2, 2), 0x303030u);
    EXPECT_EQ(normal.Pixel(0, 0), 0x000000u);
    EXPECT_EQ(normal.Pixel(client.right - 1, 2), 0x646464u);
    SendMessageW(demo.combo, WM_MOUSEMOVE, 0, MAKELPARAM(3, 3));
    Picture hovered(demo.combo);
    EXPECT_EQ(hovered.Pixel(2, 2), 0x404040u);
}

TEST(SkinnedTab, DeletingTheSelectedLastTabSelectsTheNewLast)
{
    DarkDemo demo;
    HWND tab = demo.Add(WC_TABCONTROLW, 0, kTabId, 20, 20, 300, 150);
    SkinTabControl(&demo.object, tab);
    LTabRecord* record = TabRecordOf(tab);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->selected, -1);
    for (const wchar_t* text : {L"One", L"Two", L"Three"}) {
        TCITEMW item = {};
        item.mask = TCIF_TEXT;
        item.pszText = const_cast<wchar_t*>(text);
        SendMessageW(tab, TCM_INSERTITEMW, static_cast<WPARAM>(record->count), reinterpret_cast<LPARAM>(&item));
    }
    EXPECT_EQ(record->count, 3);
    EXPECT_EQ(record->selected, 0);

    struct Step {
        int select, expected;
    } steps[] = {{5, 2}, {-3, 0}, {1, 1}, {2, 2}};
    for (const Step& step : steps) {
        SelectSkinTab(record, step.select);
        EXPECT_EQ(record->selected, step.expected) << step.select;
    }
    // The selected tab is painted in the panel colour, the others lighter.
    RECT selected = {}, other = {};
    SendMessageW(tab, TCM_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&selected));
    SendMessageW(tab, TCM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&other));
    Picture picture(tab);
    EXPECT_EQ(picture.Pixel(selected.left + 6, selected.top + 3), 0x4B4B4Bu);
    EXPECT_EQ(picture.Pixel(other.left + 3, other.top + 3), 0x646464u);

    SendMessageW(tab, TCM_DELETEITEM, 2, 0);
    EXPECT_EQ(record->count, 2);
    EXPECT_EQ(record->selected, 1);
    SendMessageW(tab, TCM_DELETEALLITEMS, 0, 0);
    EXPECT_EQ(record->count, 0);
    EXPECT_EQ(record->selected, -1);
    SelectSkinTab(record, 0);
    EXPECT_EQ(record->selected, -1);
}

TEST(SkinnedCheckBox, SpaceBarTogglesLikeAClick)
{
    DarkDemo demo;
    HWND box = demo.object.Item(uitest::kCheck);
    SkinCheckOrRadio(&demo.object, box);
    SendMessageW(box, WM_KEYDOWN, VK_SPACE, 0);
    SendMessageW(box, WM_KEYUP, VK_SPACE, 0);
    EXPECT_TRUE(demo.object.IsChecked(uitest::kCheck));
    SendMessageW(box, WM_KEYDOWN, VK_SPACE, 0);
    SendMessageW(box, WM_KEYUP, VK_SPACE, 0);
    EXPECT_FALSE(demo.object.IsChecked(uitest::kCheck));
}

TEST(SkinnedCheckBox, KeepsItsStateUnderATooltipThatSubclassesIt)
{
    DarkDemo demo;
    HWND box = demo.object.Item(uitest::kCheck);
    SkinCheckOrRadio(&demo.object, box);
    HWND tooltip = nullptr;
    ASSERT_TRUE(demo.object.AddTooltip(tooltip, uitest::kCheck, L"Tip"));
    EXPECT_NE(CheckRecordOf(box), nullptr);
    demo.object.SetChecked(uitest::kCheck, true);
    EXPECT_TRUE(demo.object.IsChecked(uitest::kCheck));
    EXPECT_EQ(BST_CHECKED, SendMessageW(box, BM_GETCHECK, 0, 0));
    SendMessageW(box, WM_KEYDOWN, VK_SPACE, 0);
    SendMessageW(box, WM_KEYUP, VK_SPACE, 0);
    EXPECT_FALSE(demo.object.IsChecked(uitest::kCheck));
    DestroyWindow(tooltip);
}

TEST(SkinnedCombo, ClosingTheListReleasesThePressedLook)
{
    ComboDemo demo;
    auto* record = reinterpret_cast<LDropListComboRecord*>(GetWindowLongPtrW(demo.combo, GWLP_USERDATA));
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->control, demo.combo);
    record->pressed = true;
    SendMessageW(demo.handle, WM_COMMAND, MAKEWPARAM(kComboId, CBN_CLOSEUP), reinterpret_cast<LPARAM>(demo.combo));
    EXPECT_FALSE(record->pressed);
}

TEST(SkinnedTab, SelectionByCodeIsFollowed)
{
    DarkDemo demo;
    HWND tab = demo.Add(WC_TABCONTROLW, 0, kTabId, 20, 20, 300, 150);
    for (const wchar_t* text : {L"One", L"Two"}) {
        TCITEMW item = {};
        item.mask = TCIF_TEXT;
        item.pszText = const_cast<wchar_t*>(text);
        SendMessageW(tab, TCM_INSERTITEMW, 9, reinterpret_cast<LPARAM>(&item));
    }
    SkinTabControl(&demo.object, tab); // a control with tabs already starts with them
    LTabRecord* record = TabRecordOf(tab);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->count, 2);
    EXPECT_EQ(record->selected, 0);
    SendMessageW(tab, TCM_SETCURSEL, 1, 0);
    EXPECT_EQ(record->selected, 1);
    EXPECT_EQ(SendMessageW(tab, TCM_GETCURSEL, 0, 0), 1);
}
