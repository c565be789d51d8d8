#include "panels/common/LineEditButtons.h"
#include "panels/common/PanelValueChecks.h"
#include "panels/common/PercentRows.h"

#include "testsupport/DialogFixture.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <string>

namespace {

using uitest::kSpin;
using uitest::kSpinEdit;

std::wstring ItemText(const LWindow& window, int id)
{
    wchar_t text[260] = {};
    window.GetItemText(id, text);
    return text;
}

RECT ChildRect(HWND parent, int id)
{
    RECT rect = {};
    HWND item = GetDlgItem(parent, id);
    GetWindowRect(item, &rect);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

// Notes whether the spin's change command (712) arrives while the panel's guard is raised.
class GuardedPanel : public uitest::RecordingDialog {
public:
    uint8_t guard = 0;
    int seenWithGuard = 0; // 1 raised, 2 lowered
    void OnCommand(WPARAM wparam, int code) override
    {
        if (LOWORD(wparam) == 712)
            seenWithGuard = guard ? 1 : 2;
        RecordingDialog::OnCommand(wparam, code);
    }
};

} // namespace

TEST(PanelValueChecks, TypedIntegersAreCheckedAsTheyStand)
{
    uitest::Demo<> demo;
    LWindow& window = demo.object;
    SendMessageW(GetDlgItem(demo.handle, kSpin), UDM_SETRANGE32, static_cast<WPARAM>(-1000), 1000);
    struct Case {
        const wchar_t* text;
        bool integer;
        bool inRange; // bounds 0 and 500
    };
    const Case cases[] = {
            {L"", true, true},     {L"-", true, true},   {L"-12", true, false}, {L"007", true, true},
            {L"1-2", false, true}, {L"+5", false, true}, {L"1.5", false, true}, {L" 5", false, true},
            {L"0", true, true},    {L"500", true, true}, {L"501", true, false}, {L"-1", true, false},
            {L"abc", false, true}, // no number: reads as 0
    };
    for (const Case& c : cases) {
        SetDlgItemTextW(demo.handle, kSpinEdit, c.text);
        EXPECT_EQ(c.integer, IsIntegerText(window, kSpin)) << std::wstring(c.text);
        EXPECT_EQ(c.inRange, IsDialogIntInRange(window, kSpin, 0, 500)) << std::wstring(c.text);
    }
}

TEST(PanelValueChecks, ClampRewritesTheFieldToTheNearestBound)
{
    uitest::Demo<> demo;
    LWindow& window = demo.object;
    window.SetupSpinControl(kSpin, 0, 100);
    struct Case {
        const wchar_t* typed;
        bool inRange;
        const wchar_t* shown;
    };
    const Case cases[] = {{L"12", false, L"10"}, {L"1", false, L"3"}, {L"7", true, L"7"}};
    for (const Case& c : cases) {
        SetDlgItemTextW(demo.handle, kSpinEdit, c.typed);
        EXPECT_EQ(c.inRange, ClampSpinValue(window, kSpin, 3, 10)) << std::wstring(c.typed);
        EXPECT_EQ(std::wstring(c.shown), ItemText(window, kSpinEdit));
    }
}

TEST(PanelValueChecks, DecimalRangeAndPercentToAlpha)
{
    uitest::Demo<> demo;
    LWindow& window = demo.object;
    window.CreateEdit(0, 3001);
    const PanelNumberRange range = {0.5, 2.5};
    const struct {
        const wchar_t* text;
        bool inRange;
    } cases[] = {{L"0.5", true}, {L"2.5", true}, {L"2.51", false}, {L"1.2cm", true}, {L"x", false}, {L"", false}};
    for (const auto& c : cases) {
        SetDlgItemTextW(demo.handle, 3001, c.text);
        EXPECT_EQ(c.inRange, IsEditNumberInRange(window, range)) << std::wstring(c.text);
    }

    EXPECT_EQ(0, PercentToAlpha(0));
    EXPECT_EQ(3, PercentToAlpha(1));
    EXPECT_EQ(128, PercentToAlpha(50));
    EXPECT_EQ(255, PercentToAlpha(100));
}

TEST(PercentRows, RowsAreMadeSetAndLaidOut)
{
    uitest::Demo<> demo;
    LWindow& window = demo.object;
    CreatePercentSliderRow(window, 600, L"Opacity:", 601, 602, 700, 701);
    EXPECT_EQ(L"Opacity:", ItemText(window, 600));
    EXPECT_EQ(L"100%", ItemText(window, 602));
    EXPECT_EQ(100, SendMessageW(GetDlgItem(demo.handle, 601), TBM_GETRANGEMAX, 0, 0));

    SetPercentLabel(window, 601, 602, 37, false);
    EXPECT_EQ(L"37%", ItemText(window, 602));
    EXPECT_EQ(0, window.GetSliderPos(601));
    SetPercentLabel(window, 601, 602, 64, true);
    EXPECT_EQ(64, window.GetSliderPos(601));

    // The slider reports its moves as the two commands.
    demo.object.Reset();
    SendMessageW(demo.handle, WM_HSCROLL, MAKEWPARAM(TB_THUMBTRACK, 0),
                 reinterpret_cast<LPARAM>(GetDlgItem(demo.handle, 601)));
    SendMessageW(demo.handle, WM_HSCROLL, MAKEWPARAM(TB_ENDTRACK, 0),
                 reinterpret_cast<LPARAM>(GetDlgItem(demo.handle, 601)));
    bool moved = false;
    bool ended = false;
    for (WPARAM command : demo.object.commands) {
        moved |= LOWORD(command) == 700;
        ended |= LOWORD(command) == 701;
    }
    EXPECT_TRUE(moved);
    EXPECT_TRUE(ended);

    int y = 10;
    LayoutPercentSliderRow(window, y, 601, 600, 602, 200, 60, 5);
    const int h = window.DialogUnitsToPixelsY(15);
    const int w = LWindow::GetTextWidthInWindowFont(demo.handle, L"100%");
    const RECT label = ChildRect(demo.handle, 600);
    const RECT slider = ChildRect(demo.handle, 601);
    const RECT value = ChildRect(demo.handle, 602);
    EXPECT_EQ(5, label.left);
    EXPECT_EQ(60, label.right - label.left);
    EXPECT_EQ(5 + 60 + window.DialogUnitsToPixelsX(4), slider.left);
    EXPECT_EQ(205 - w, value.left);
    EXPECT_EQ(h, value.bottom - value.top);
    EXPECT_EQ(10 + h + window.DialogUnitsToPixelsY(4), y);
}

TEST(PercentRows, DensitySpinRowKeepsItsGuardAndStartsAtTheLeftEdge)
{
    uitest::Demo<GuardedPanel> demo;
    LWindow& window = demo.object;
    CreateDensitySpinRow(window, 610, 611, 612, 710, 711, 712);
    EXPECT_EQ(L"Density:", ItemText(window, 610));

    // A value the program sets arrives while the guard is raised; the panel ignores it.
    SetPercentSpin(window, 611, 612, 42, true, demo.object.guard);
    EXPECT_EQ(0, demo.object.guard);
    EXPECT_EQ(1, demo.object.seenWithGuard);
    EXPECT_EQ(L"42", ItemText(window, 613));
    EXPECT_EQ(42, window.GetSliderPos(611));

    int y = 20;
    LayoutSpinSliderRow(window, y, 611, 610, 612, 150, 100, 40, 8);
    const int labelHeight = window.DialogUnitsToPixelsY(12) + 2;
    EXPECT_EQ(8, ChildRect(demo.handle, 610).left);
    EXPECT_EQ(0, ChildRect(demo.handle, 611).left);
    EXPECT_EQ(20 + labelHeight, ChildRect(demo.handle, 611).top);
    EXPECT_EQ(100, ChildRect(demo.handle, 613).left);
    EXPECT_EQ(20 + labelHeight + window.DialogUnitsToPixelsY(19), y);
}

TEST(LineEditButtons, TheGroupMakesNothingAndTakesNoRoom)
{
    uitest::Demo<> demo;
    LineEditButtons brush;
    brush.Init(&demo.object, nullptr, 3016, 3013, 3015, 3014);
    EXPECT_EQ(1, brush.pointSelected);
    EXPECT_EQ(0, brush.inUse);
    EXPECT_EQ(1, brush.hasConvertButtons);
    LineEditButtons polyline;
    polyline.Init(&demo.object, nullptr, 3002, 3003, -1, -1);
    EXPECT_EQ(0, polyline.hasConvertButtons);

    brush.Create();
    int y = 30;
    brush.Layout(0, y, 100);
    brush.Show(true);
    EXPECT_EQ(30, y);
    EXPECT_EQ(0, brush.Height());
    EXPECT_EQ(nullptr, GetDlgItem(demo.handle, 3016));
}
