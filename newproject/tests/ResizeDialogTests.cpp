// The resize and canvas-size dialogs: units and resolutions, proportions, the memory rule, presets,
// the edit left with too large a value, and the anchor buttons made again as under Wine.
#include "document/project/Project.h"
#include "foundation/settings/LSettings.h"
#include "foundation/system/SystemInfo.h"
#include "newproject/ResizeByDialog.h"
#include "newproject/ResizeDialog.h"
#include "newproject/tests/NewProjectTestSupport.h"
#include "testsupport/ModalDialogDriver.h"
#include "testsupport/SettingsTestRoot.h"

#include <gtest/gtest.h>

#include <string>

using newprojecttest::AvailableMemoryScope;
using newprojecttest::ReadBalloon;
using Driver = ModalDialogDriver;

namespace {

class ResizeDialogTest : public newprojecttest::DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        WriteSettingInt(L"Options", L"UnitDefault", 3); // Pixels first
    }
};

} // namespace

TEST_F(ResizeDialogTest, MetricUnitsShowWholePixelsPerUnitEvenAtLowResolutions)
{
    struct Case {
        int resolution;
        int unit;
        const wchar_t* label;
        int shown;
    };
    const Case cases[] = {{72, 4, L"Pixels Per Centimeter:", 28},
                          {72, 3, L"Pixels Per Millimeter:", 3},
                          {10, 3, L"Pixels Per Millimeter:", 1},
                          {72, 2, L"Pixels Per Inch:", 72}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.resolution * 10 + c.unit);
        Project project(L"p", 800, 600, c.resolution, 0xFFFFFFFFu, true);
        ResizeDialog dialog(project);
        std::wstring label, width;
        int shown = 0;
        bool enabled = false;
        Driver driver([&](HWND window, int) {
            Driver::Choose(window, 101, c.unit);
            label = Driver::ItemText(window, 112);
            shown = static_cast<int>(SendDlgItemMessageW(window, 110, UDM_GETPOS32, 0, 0));
            enabled = IsWindowEnabled(GetDlgItem(window, 111)) != FALSE;
            width = Driver::ItemText(window, 104);
            Driver::PostPress(window, IDOK);
        });
        ASSERT_TRUE(dialog.Run(nullptr));
        EXPECT_EQ(c.label, label);
        EXPECT_EQ(c.shown, shown);
        EXPECT_TRUE(enabled);
        EXPECT_NE(std::wstring::npos, width.find(L'.')) << "no size divided by zero: " << testing::PrintToString(width);
        EXPECT_EQ(800u, dialog.width);
    }
}

TEST_F(ResizeDialogTest, ProportionsFollowAndTooLargeSizesShrinkToMemory)
{
    AvailableMemoryScope memory(100000000);
    Project project(L"p", 800, 400, 72, 0xFFFFFFFFu, true);
    ResizeDialog dialog(project);
    std::wstring heightShown, letters, refusal;
    std::wstring shrunkWidth;
    Driver driver([&](HWND window, int) {
        Driver::Press(window, 109); // Keep Aspect Ratio
        SendDlgItemMessageW(window, 109, BM_SETCHECK, BST_CHECKED, 0);
        Driver::Press(window, 109);
        Driver::Type(window, 104, L"1000");
        heightShown = Driver::ItemText(window, 107);
        Driver::Type(window, 104, L"1000x");
        letters = ReadBalloon(dialog).text + L"|" + Driver::ItemText(window, 104);
        Driver::Type(window, 104, L"3000");
        Driver::Press(window, IDOK); // 3000 x 1500 x 48 bytes do not fit into 50 MB
        refusal = ReadBalloon(dialog).text;
        shrunkWidth = Driver::ItemText(window, 104);
        Driver::PostPress(window, IDOK);
    });
    ASSERT_TRUE(dialog.Run(nullptr));
    EXPECT_EQ(L"500", heightShown);
    EXPECT_EQ(L"You can only type in numbers here.|1000", letters);
    EXPECT_EQ(L"Your selected size is too large, you do not have enough available memory. Size has been reduced "
              L"to fit available memory",
              refusal);
    // floor(sqrt(1,041,666 / 2)) = 721, and 721 x 2 = 1442.
    EXPECT_EQ(L"1442", shrunkWidth);
    EXPECT_EQ(1442u, dialog.width);
    EXPECT_EQ(721u, dialog.height);
}

TEST_F(ResizeDialogTest, CanvasPresetsSelectTheirUnitsAndALeftEditKeepsTheLimit)
{
    WriteSettingString(L"Software", L"SVar", L"NORa");
    Project project(L"p", 640, 480, 72, 0xFFFFFFFFu, true);
    ResizeByDialog dialog(project);
    std::wstring print, banner, limited, row9;
    Driver driver([&](HWND window, int) {
        wchar_t text[64] = {};
        SendDlgItemMessageW(window, 101, CB_GETLBTEXT, 5, reinterpret_cast<LPARAM>(text));
        row9 = text;
        Driver::Choose(window, 101, 5); // 8 x 10 in
        print = Driver::ItemText(window, 103) + L" " + Driver::ItemText(window, 106) + L" x " +
                Driver::ItemText(window, 109) + L" " + std::to_wstring(dialog.Unit());
        Driver::Choose(window, 101, 12); // Leaderboard
        banner = Driver::ItemText(window, 106) + L" x " + Driver::ItemText(window, 109) + L" " +
                 std::to_wstring(dialog.Unit());
        SetFocus(GetDlgItem(window, 106));
        Driver::Type(window, 106, L"20000");
        SetFocus(GetDlgItem(window, 109));
        limited = Driver::ItemText(window, 106);
        Driver::Press(window, 124); // bottom right
        Driver::PostPress(window, IDOK);
    });
    ASSERT_TRUE(dialog.Run(nullptr));
    EXPECT_TRUE(dialog.HasPresets());
    EXPECT_EQ(L"8 x 10 in", row9);
    EXPECT_EQ(L"Inches 8.000 x 10.000 2", print);
    EXPECT_EQ(L"728 x 90 0", banner);
    EXPECT_EQ(L"10000", limited);
    EXPECT_EQ(10000u, dialog.width);
    EXPECT_EQ(90u, dialog.height);
    EXPECT_EQ(124, dialog.anchor);
}

TEST_F(ResizeDialogTest, AnchorButtonsWorkMadeAgainOrAsTheResourceMadeThem)
{
    WriteSettingString(L"Software", L"SVar", L"NORm"); // no presets: the row goes
    for (int recreate : {0, 1}) {
        SCOPED_TRACE(recreate);
        ResizeByDialog::SetRecreateAnchorsForTesting(recreate);
        Project project(L"p", 300, 200, 72, 0xFFFFFFFFu, true);
        ResizeByDialog dialog(project);
        bool pictures = true;
        bool presetGone = false;
        int anchorAtStart = 0;
        Driver driver([&](HWND window, int) {
            presetGone = GetDlgItem(window, 101) == nullptr;
            for (int id : {114, 115, 116, 118, 119, 120, 122, 123, 124})
                pictures = pictures && (SendDlgItemMessageW(window, id, BM_GETIMAGE, IMAGE_ICON, 0) != 0 ||
                                        SendDlgItemMessageW(window, id, BM_GETIMAGE, IMAGE_BITMAP, 0) != 0);
            anchorAtStart = dialog.anchor;
            Driver::Press(window, 114);
            Driver::Press(window, 114); // pressing the anchor again keeps it
            Driver::PostPress(window, IDOK);
        });
        ASSERT_TRUE(dialog.Run(nullptr));
        EXPECT_TRUE(presetGone);
        // Wine's buttons take the arrows as icons, which a bitmap button made by the resource cannot show.
        EXPECT_EQ(recreate == 1 || !IsRunningOnWine(), pictures);
        EXPECT_EQ(119, anchorAtStart);
        EXPECT_EQ(114, dialog.anchor);
        EXPECT_EQ(300u, dialog.width);
    }
    ResizeByDialog::SetRecreateAnchorsForTesting(-1);
}
