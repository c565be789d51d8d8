#include "testsupport/DialogFixture.h"
#include "foundation/text/LString.h"
#include "foundation/system/SystemInfo.h"
#include "ui/window/LWindow.h"

#include <gtest/gtest.h>

#include <string>

using namespace uitest;

namespace {

int MappedRight(HWND window, int units)
{
    RECT rect = {0, 0, units, 0};
    MapDialogRect(window, &rect);
    return rect.right;
}

// A text at an odd address inside a buffer of wide characters.
struct OddText {
    alignas(4) char bytes[2 * 400 + 4];
    wchar_t* Text() { return reinterpret_cast<wchar_t*>(bytes + 1); }
    void Fill(wchar_t unit, int count)
    {
        for (int i = 0; i < count; ++i)
            memcpy(bytes + 1 + 2 * i, &unit, 2);
        memset(bytes + 1 + 2 * count, 0, 2);
    }
};

} // namespace

TEST(DialogUnits, ConversionsUseTheDialogsOwnFont)
{
    Demo<> small(8);
    Demo<> large(16);
    const LWindow& s = small.object;
    EXPECT_EQ(s.DialogUnitsToPixelsX(50), MappedRight(small.handle, 50));
    EXPECT_GT(large.object.DialogUnitsToPixelsX(50), s.DialogUnitsToPixelsX(50));
    EXPECT_GT(large.object.DialogUnitsToPixelsY(14), s.DialogUnitsToPixelsY(14));
    // Character cells are truncated to whole dialog units before the conversion.
    EXPECT_EQ(s.CharHeightsToPixels(1.29f), s.DialogUnitsToPixelsY(10));
    EXPECT_EQ(s.CharWidthsToPixels(2.6f), s.DialogUnitsToPixelsX(10));
    EXPECT_EQ(CharWidthsToPixels(small.handle, 1.0f), DialogUnitsToPixelsX(small.handle, 4));
    EXPECT_EQ(CharHeightsToPixels(small.handle, 2.0f), DialogUnitsToPixelsY(small.handle, 16));
}

TEST(DialogItems, MovingItemsKeepsTheComboHeightRuleOfTheSystem)
{
    Demo<> demo;
    LWindow& w = demo.object;
    const bool oldRules = IsRunningOnWine(); // Wine takes the rules of systems before Vista

    w.MoveItem(kEdit, 10, 12, 80, 20);
    EXPECT_EQ(w.GetItemRect(kEdit).x, 10);
    EXPECT_EQ(w.GetItemRect(kEdit).y, 12);
    EXPECT_EQ(w.GetItemWidth(kEdit), 80);
    EXPECT_EQ(w.GetItemHeight(kEdit), 20);

    // The window of a combo box is its closed field plus the list: under the old rules a combo box
    // moved to 20 pixels is given 96, as if it had been sized to 96 directly; an edit keeps 20.
    auto droppedHeight = [&](int id) {
        RECT dropped = {};
        SendMessageW(w.Item(id), CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped));
        return dropped.bottom - dropped.top;
    };
    SetWindowPos(w.Item(kCombo), nullptr, 0, 0, 90, 96, SWP_NOMOVE | SWP_NOZORDER);
    const int heightAt96 = droppedHeight(kCombo);
    SetWindowPos(w.Item(kCombo), nullptr, 0, 0, 90, 40, SWP_NOMOVE | SWP_NOZORDER);
    ASSERT_NE(droppedHeight(kCombo), heightAt96);
    w.MoveItem(kCombo, 10, 40, 90, 20);
    EXPECT_EQ(w.GetItemRect(kCombo).x, 10);
    if (oldRules) {
        EXPECT_EQ(droppedHeight(kCombo), heightAt96);
    }
    EXPECT_TRUE(w.MoveComboItem(kCombo, 12, 40, 90, 22));
    EXPECT_FALSE(w.MoveComboItem(999, 0, 0, 10, 10));
    EXPECT_EQ(w.GetItemRect(kCombo).x, 12);
    if (oldRules) {
        EXPECT_EQ(droppedHeight(kCombo), heightAt96);
    }

    w.MoveItemTo(kLabel, 3, 4);
    w.SetItemWidth(kLabel, 55);
    w.SetItemHeight(kLabel, 17);
    EXPECT_EQ(w.GetItemRect(kLabel).x, 3);
    EXPECT_EQ(w.GetItemRect(kLabel).y, 4);
    EXPECT_EQ(w.GetItemRect(kLabel).width, 55);
    EXPECT_EQ(w.GetItemRect(kLabel).height, 17);

    w.MoveItemInDialogUnits(kEditTwo, 8, 16, 40, 12);
    RECT expected = {8, 16, 40, 12};
    MapDialogRect(demo.handle, &expected);
    EXPECT_EQ(w.GetItemRect(kEditTwo).x, expected.left);
    EXPECT_EQ(w.GetItemRect(kEditTwo).y, expected.top);
    EXPECT_EQ(w.GetItemRect(kEditTwo).width, expected.right);
    EXPECT_EQ(w.GetItemRect(kEditTwo).height, expected.bottom);

    // The up-down takes the last scroll-bar width of the row, its buddy edit the rest.
    const int arrows = GetSystemMetrics(SM_CXVSCROLL);
    w.MoveSpinEditPair(20, kSpin, 30, 100, 24);
    EXPECT_EQ(w.GetItemRect(kSpinEdit).x, 20);
    EXPECT_EQ(w.GetItemRect(kSpinEdit).width, 100 - arrows);
    EXPECT_EQ(w.GetItemRect(kSpin).x, 120 - arrows);
    EXPECT_EQ(w.GetItemRect(kSpin).width, arrows);
    w.MoveSpinEdit(kSpin, 20, 60, 100);
    EXPECT_EQ(w.GetItemHeight(kSpinEdit), w.DialogUnitsToPixelsY(12) + 2);

    EXPECT_TRUE(w.IsItemVisible(kLabel));
    w.ShowItemRange(kSpin, kLabel, false);
    EXPECT_FALSE(w.IsItemVisible(kSpin));
    EXPECT_FALSE(w.IsItemVisible(kSpinEdit));
    EXPECT_FALSE(w.IsItemVisible(kLabel));
    w.ShowItemRange(kSpin, kSpinEdit, true);
    EXPECT_TRUE(w.IsItemVisible(kSpinEdit));
    EXPECT_FALSE(w.IsItemVisible(kLabel));
    w.DestroyItem(kLabel);
    EXPECT_EQ(w.Item(kLabel), nullptr);
}

TEST(DialogItems, ItemTextsShortLongOddAndTrimmed)
{
    Demo<> demo;
    LWindow& w = demo.object;
    OddText odd;
    odd.Fill(L'x', 300);

    w.SetItemTextShort(kLabel, odd.Text());
    LString text;
    ASSERT_TRUE(w.GetItemTextAsString(kLabel, text));
    EXPECT_EQ(text.length, 259u);
    w.SetItemText(kLabel, odd.Text());
    ASSERT_TRUE(w.GetItemWindowTextAsString(kLabel, text));
    EXPECT_EQ(text.length, 300u);

    // Reading into a 260-character buffer keeps 259 characters, also into an odd buffer.
    wchar_t buffer[260];
    w.GetItemText(kLabel, buffer);
    EXPECT_EQ(wcslen(buffer), 259u);
    OddText target;
    w.GetItemText(kLabel, target.Text());
    wchar_t copy[260];
    memcpy(copy, target.bytes + 1, sizeof(copy));
    EXPECT_EQ(wcslen(copy), 259u);

    wchar_t small[8];
    w.GetItemTextN(kLabel, small, 8);
    EXPECT_STREQ(small, L"xxxxxxx");

    w.SetItemText(kEdit, L" \t padded text \r\n ");
    w.GetItemTextTrimmed(kEdit, buffer);
    EXPECT_STREQ(buffer, L"padded text");

    w.SetItemText(kSpinEdit, L"-42");
    EXPECT_EQ(w.GetSpinEditValue(kSpin), -42);

    // A missing item reads as empty.
    w.GetItemText(999, buffer);
    EXPECT_STREQ(buffer, L"");
    EXPECT_FALSE(w.GetItemTextAsString(999, text));
}

TEST(DialogItems, CheckComboTrackbarAndUpDownValues)
{
    Demo<> demo;
    LWindow& w = demo.object;

    EXPECT_FALSE(w.IsChecked(kCheck));
    w.SetChecked(kCheck, true);
    EXPECT_TRUE(w.IsChecked(kCheck));
    EXPECT_TRUE(w.IsButtonChecked(kCheck));
    w.SetItemCheck(kCheck, false);
    EXPECT_FALSE(w.IsButtonChecked(kCheck));

    EXPECT_EQ(w.AddComboStringWithData(kDropList, L"Small", 11), 0);
    EXPECT_EQ(w.AddComboStringWithData(kDropList, L"Large", 22), 1);
    OddText odd;
    odd.Fill(L'm', 3);
    EXPECT_EQ(w.AddComboString(kDropList, odd.Text()), 2);
    EXPECT_EQ(w.GetComboSel(kDropList), CB_ERR);
    w.SetComboSel(kDropList, 1);
    EXPECT_EQ(w.GetComboSel(kDropList), 1);
    EXPECT_EQ(w.GetComboItemData(kDropList, 1), 22);
    EXPECT_EQ(w.GetComboItemData(kDropList, 7), 0); // CB_ERR reads as 0
    wchar_t text[260];
    EXPECT_EQ(w.GetComboItemText(kDropList, 2, text), 3);
    EXPECT_STREQ(text, L"mmm");
    EXPECT_EQ(w.GetComboItemText(kDropList, 9, text), 0);
    EXPECT_STREQ(text, L"");

    w.SetSliderRange(kSlider, 10, 250);
    w.SetSliderPos(kSlider, 120);
    EXPECT_EQ(w.GetSliderPos(kSlider), 120);
    w.SetSliderPos(kSlider, 999);
    EXPECT_EQ(w.GetSliderPos(kSlider), 250);
    w.SetSliderRangeAndTicks(kSlider, 0, 200);
    EXPECT_EQ(SendMessageW(w.Item(kSlider), TBM_GETRANGEMIN, 0, 0), 0);
    EXPECT_EQ(SendMessageW(w.Item(kSlider), TBM_GETRANGEMAX, 0, 0), 200);

    // The up-down gets its buddy (id + 1) and a 32-bit range; positions are clamped by the control.
    w.SetupSpinControl(kSpin, -5, 100000);
    int low = 0, high = 0;
    SendMessageW(w.Item(kSpin), UDM_GETRANGE32, reinterpret_cast<WPARAM>(&low), reinterpret_cast<LPARAM>(&high));
    EXPECT_EQ(low, -5);
    EXPECT_EQ(high, 100000);
    EXPECT_EQ(reinterpret_cast<HWND>(SendMessageW(w.Item(kSpin), UDM_GETBUDDY, 0, 0)), w.Item(kSpinEdit));
    w.SetSpinPos(kSpin, 70000);
    EXPECT_EQ(w.GetSpinPos(kSpin), 70000);
    EXPECT_EQ(w.GetSpinEditValue(kSpin), 70000);
    w.SetSpinPos(kSpin, -50);
    EXPECT_EQ(w.GetSpinPos(kSpin), -5);

    w.EnableSpin(kSpin, false);
    EXPECT_FALSE(w.IsItemEnabled(kSpin));
    EXPECT_FALSE(w.IsItemEnabled(kSpinEdit));
    w.EnableSpin(kSpin, true);
    EXPECT_TRUE(w.IsItemEnabled(kSpinEdit));
}

TEST(DialogItems, DisablingTheFocusedItemMovesTheFocusBackwards)
{
    Demo<> demo;
    LWindow& w = demo.object;
    ShowWindow(demo.handle, SW_SHOW);
    SetForegroundWindow(demo.handle);
    SetFocus(w.Item(kEditTwo));
    Pump();
    ASSERT_TRUE(w.IsItemFocused(kEditTwo));
    EXPECT_TRUE(LWindow::IsFocusInEdit());
    w.EnableItem(kEditTwo, false);
    Pump();
    EXPECT_FALSE(w.IsItemEnabled(kEditTwo));
    EXPECT_TRUE(w.IsItemFocused(kEdit)) << GetDlgCtrlID(GetFocus()); // the previous control in the tab order

    w.EnableItemRange(kEdit, kCheck, false);
    EXPECT_FALSE(w.IsItemEnabled(kEdit));
    EXPECT_FALSE(w.IsItemEnabled(kCheck));
    w.EnableItemRange(kEdit, kCheck, true);
    EXPECT_TRUE(w.IsItemEnabled(kEdit));
    EXPECT_TRUE(w.IsItemEnabled(kCheck));
}

TEST(DialogItems, StandardButtonsArePlacedRightToLeft)
{
    struct Case {
        const char* name;
        bool help;
        const wchar_t* cancelText;
        int cancelUnits;
    };
    const Case cases[] = {
            {"no help, short cancel", false, L"Cancel", 50},
            {"help, short cancel", true, L"Cancel", 50},
            {"no help, long cancel", false, L"Cancel the whole long operation", 80},
    };
    for (const Case& c : cases) {
        RecordingDialog d;
        DialogTemplate t = StandardTemplate();
        if (c.help)
            t.Add({9, L"Button", WS_TABSTOP, L"Help", 10, 170, 50, 14});
        HWND handle = CreateDemo(d, t);
        ASSERT_NE(handle, nullptr);
        d.SetItemText(IDCANCEL, c.cancelText);
        const SIZE client = d.GetClientSize();
        const int gap = d.PlaceStandardButtons(0, 0, client.cx, client.cy);
        const int x = [&](int units) { return d.DialogUnitsToPixelsX(units); }(4);
        EXPECT_EQ(gap, x) << c.name;

        int right = client.cx - d.DialogUnitsToPixelsX(7);
        const int top = client.cy - d.DialogUnitsToPixelsY(7) - d.DialogUnitsToPixelsY(14);
        if (c.help) {
            EXPECT_EQ(d.GetItemRect(9).x, right - d.DialogUnitsToPixelsX(50)) << c.name;
            right -= d.DialogUnitsToPixelsX(50) + gap;
        }
        const int cancelWidth = d.DialogUnitsToPixelsX(c.cancelUnits);
        EXPECT_EQ(d.GetItemRect(IDCANCEL).x, right - cancelWidth) << c.name;
        EXPECT_EQ(d.GetItemRect(IDCANCEL).width, cancelWidth) << c.name;
        EXPECT_EQ(d.GetItemRect(IDCANCEL).y, top) << c.name;
        EXPECT_EQ(d.GetItemRect(IDCANCEL).height, d.DialogUnitsToPixelsY(14)) << c.name;
        right -= cancelWidth + gap;
        EXPECT_EQ(d.GetItemRect(IDOK).x, right - d.DialogUnitsToPixelsX(50)) << c.name;
        DestroyWindow(handle);
        Pump();
    }
}

TEST(DialogItems, OkAndCancelWidthsAddTwentyUnitsToTheirText)
{
    Demo<> demo;
    LWindow& w = demo.object;
    const int narrow = w.DialogUnitsToPixelsX(50);
    const int wide = w.DialogUnitsToPixelsX(80);
    EXPECT_EQ(w.GetOkButtonWidth(), narrow);
    // Text of about 40 units: with the margin it no longer fits into 50.
    std::wstring text = L"W";
    while (w.GetTextButtonWidth(text.c_str()) - w.DialogUnitsToPixelsX(20) < w.DialogUnitsToPixelsX(40))
        text += L"W";
    w.SetItemText(IDOK, text.c_str());
    EXPECT_EQ(w.GetOkButtonWidth(), wide);
    // Text of 120 units: still 80.
    while (w.GetTextButtonWidth(text.c_str()) - w.DialogUnitsToPixelsX(20) < w.DialogUnitsToPixelsX(120))
        text += L"W";
    w.SetItemText(IDOK, text.c_str());
    EXPECT_EQ(w.GetOkButtonWidth(), wide);
    EXPECT_EQ(w.GetCancelButtonWidth(), narrow);
}

TEST(DialogItems, CreatedControlsTakeTheWindowFontAndAreAddressedById)
{
    Demo<> demo;
    LWindow& w = demo.object;
    OddText odd;
    odd.Fill(L'q', 5);
    HWND label = w.CreateLabel(odd.Text(), 300);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(w.Item(300), label);
    EXPECT_EQ(SendMessageW(label, WM_GETFONT, 0, 0), SendMessageW(demo.handle, WM_GETFONT, 0, 0));
    wchar_t text[260];
    w.GetItemText(300, text);
    EXPECT_STREQ(text, L"qqqqq");
    EXPECT_EQ(w.GetItemWidth(300), 0); // placed later with MoveItem

    ASSERT_NE(w.CreateCheckBox(L"Option", 301), nullptr);
    // The dark skin owner-draws its check boxes; the light look keeps the automatic check box.
    EXPECT_EQ(GetWindowLongW(w.Item(301), GWL_STYLE) & BS_TYPEMASK, w.IsSkinned() ? BS_OWNERDRAW : BS_AUTOCHECKBOX);
    ASSERT_NE(w.CreateSpinEdit(ES_NUMBER, 302), nullptr);
    EXPECT_NE(w.Item(303), nullptr); // the buddy edit
    ASSERT_NE(w.CreateSlider(304), nullptr);
    w.SetSliderRange(304, 0, 10);
    w.SetSliderPos(304, 4);
    EXPECT_EQ(w.GetSliderPos(304), 4);
    ASSERT_NE(w.CreateComboBox(305), nullptr);
    EXPECT_EQ(w.AddComboString(305, L"one"), 0);
    ASSERT_NE(w.CreateSeparator(306), nullptr);
    // In the dark look the skin draws the separator's line itself.
    EXPECT_EQ(GetWindowLongW(w.Item(306), GWL_STYLE) & SS_TYPEMASK, w.IsSkinned() ? SS_OWNERDRAW : SS_ETCHEDHORZ);

    // Measuring in the window's font: a wrapped text grows taller at a smaller width.
    const wchar_t* words = L"several words that wrap onto more than one line";
    EXPECT_GT(w.MeasureTextHeight(40, words), w.MeasureTextHeight(2000, words));
    EXPECT_EQ(MeasureWrappedTextHeight(demo.handle, 2000, words), w.MeasureTextHeight(2000, words));
}

TEST(DialogItems, WindowSizeAndCentring)
{
    Demo<> demo;
    LWindow& w = demo.object;
    w.SetClientSize(400, 250);
    EXPECT_EQ(w.GetClientSize().cx, 400);
    EXPECT_EQ(w.GetClientSize().cy, 250);
    w.SetClientSizeInDialogUnits(100, 50);
    EXPECT_EQ(w.GetClientSize().cx, w.DialogUnitsToPixelsX(100));
    EXPECT_EQ(w.GetClientSize().cy, w.DialogUnitsToPixelsY(50));

    const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
    w.CentreOnScreen();
    const SIZE size = w.GetWindowSize();
    EXPECT_EQ(w.GetWindowPos().x, screenWidth / 2 - size.cx / 2);
    EXPECT_EQ(w.GetWindowPos().y, screenHeight / 2 - size.cy / 2);

    // Clamping pulls the rectangle inside the desktop and cuts it to the desktop's size.
    w.MoveWindowClamped(screenWidth - 50, -30, 200, 100, true);
    EXPECT_EQ(w.GetWindowPos().x, screenWidth - 200);
    EXPECT_EQ(w.GetWindowPos().y, 0);
    w.MoveWindowClamped(0, 0, screenWidth + 500, 100, true);
    EXPECT_EQ(w.GetWindowSize().cx, screenWidth);
    w.MoveTo(5, 6);
    EXPECT_EQ(w.GetWindowPos().x, 5);
    EXPECT_EQ(w.GetWindowPos().y, 6);
    w.SetText(L"Caption");
    wchar_t caption[32];
    GetWindowTextW(demo.handle, caption, 32);
    EXPECT_STREQ(caption, L"Caption");
}
