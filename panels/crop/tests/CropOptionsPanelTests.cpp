// The crop panel: sizes shown in the unit, typed sizes checked, aspect ratios and orientations fitted to
// the rectangle, Crop and Deselect, the plain layout's text lines and the crop tool taking the panel.
#include "panels/crop/CropOptionsPanel.h"

#include "foundation/settings/LSettings.h"
#include "testsupport/BalloonText.h"
#include "testsupport/PanelColumnWindow.h"
#include "tools/paths/CropTool.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr int kCropSixteenByNine = 10;
constexpr int kCropOriginal = 1;
constexpr int kCropUnitCentimetres = 1;
constexpr int kCropUnitPixels = 3;

class CropPanelWindow : public PanelColumnWindow {
protected:
    void SetUp() override
    {
        PanelColumnWindow::SetUp();
        OpenColumn({CropOptionsPanel::kNotifyCrop, CropOptionsPanel::kNotifyToolSettings});
    }
    void TearDown() override
    {
        CloseColumn();
        PanelColumnWindow::TearDown();
    }
    // The panel in the extended (or plain) layout, its unit the given "UnitDefault".
    CropOptionsPanel& Open(bool extended, int unit)
    {
        WriteSettingString(L"Software", L"SVar", extended ? L"DRPl" : L"DRPx");
        WriteSettingInt(L"Options", L"UnitDefault", unit);
        return AddToColumn(new CropOptionsPanel(NotifyWindow()));
    }
    // An entry chosen in a drop-down list as the user does (the list tells its owner).
    static void Choose(const OptionPanel& panel, int box, int index)
    {
        HWND list = GetDlgItem(panel.Handle(), box);
        SendMessageW(list, CB_SETCURSEL, index, 0);
        SendMessageW(panel.Handle(), WM_COMMAND, MAKEWPARAM(box, CBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
    }
    static int Chosen(const OptionPanel& panel, int box)
    {
        return static_cast<int>(SendDlgItemMessageW(panel.Handle(), box, CB_GETCURSEL, 0, 0));
    }
    static void Click(const OptionPanel& panel, int id) { SendDlgItemMessageW(panel.Handle(), id, BM_CLICK, 0, 0); }
    static bool Enabled(const OptionPanel& panel, int id) { return IsWindowEnabled(GetDlgItem(panel.Handle(), id)); }
};

} // namespace

TEST_F(CropPanelWindow, AspectChoicesFitTheRectangleAndTheOrientationTurnsIt)
{
    CropOptionsPanel& panel = Open(true, kCropUnitPixels);
    panel.SetCropSize(100, 100);
    // A square is neither portrait nor landscape.
    EXPECT_FALSE(panel.IsButtonChecked(CropOptionsPanel::kPortrait));
    EXPECT_FALSE(panel.IsButtonChecked(CropOptionsPanel::kLandscape));

    Choose(panel, CropOptionsPanel::kAspectBox, kCropSixteenByNine);
    EXPECT_EQ(178u, panel.CropWidth());
    EXPECT_EQ(100u, panel.CropHeight());
    EXPECT_TRUE(panel.KeepsAspectRatio());
    EXPECT_TRUE(panel.IsButtonChecked(CropOptionsPanel::kKeepAspect));
    EXPECT_EQ(L"178", ItemText(panel, CropOptionsPanel::kWidthEdit));
    EXPECT_TRUE(panel.IsButtonChecked(CropOptionsPanel::kLandscape));
    EXPECT_EQ((std::vector<Note>{{35, 0, 0}}), Notes());

    Click(panel, CropOptionsPanel::kPortrait);
    EXPECT_EQ(100u, panel.CropWidth());
    EXPECT_EQ(178u, panel.CropHeight());
    EXPECT_EQ(2u, Notes().size());
    // 16 : 9 turned upright still matches the rectangle.
    EXPECT_EQ(kCropSixteenByNine, Chosen(panel, CropOptionsPanel::kAspectBox));

    // With the lock off, a width that breaks the ratio shows "Custom"; the height stays.
    Click(panel, CropOptionsPanel::kKeepAspect);
    EXPECT_FALSE(panel.KeepsAspectRatio());
    Type(panel, CropOptionsPanel::kWidthEdit, L"150");
    EXPECT_EQ(150u, panel.CropWidth());
    EXPECT_EQ(178u, panel.CropHeight());
    EXPECT_EQ(0, Chosen(panel, CropOptionsPanel::kAspectBox));
    EXPECT_TRUE(panel.IsSizeTyped());

    // "Custom" keeps the size and takes its ratio; with the lock on a typed width brings the height.
    Choose(panel, CropOptionsPanel::kAspectBox, 0);
    EXPECT_EQ(150u, panel.CropWidth());
    EXPECT_FLOAT_EQ(150.0f / 178.0f, panel.TargetRatio());
    Click(panel, CropOptionsPanel::kKeepAspect);
    Type(panel, CropOptionsPanel::kWidthEdit, L"300");
    EXPECT_EQ(356u, panel.CropHeight());
    EXPECT_EQ(L"356", ItemText(panel, CropOptionsPanel::kHeightEdit));

    // "Original" is the project's ratio.
    panel.SetCropImageSize(1000, 500);
    panel.SetCropSize(100, 100);
    Choose(panel, CropOptionsPanel::kAspectBox, kCropOriginal);
    EXPECT_EQ(200u, panel.CropWidth());
    EXPECT_EQ(100u, panel.CropHeight());
}

TEST_F(CropPanelWindow, SizesShowInTheUnitAndTypedSizesAreChecked)
{
    CropOptionsPanel& panel = Open(true, kCropUnitCentimetres);
    panel.SetCropSize(144, 72);
    EXPECT_EQ(L"5.08", ItemText(panel, CropOptionsPanel::kWidthEdit));
    EXPECT_EQ(L"2.54", ItemText(panel, CropOptionsPanel::kHeightEdit));
    EXPECT_EQ(L"Width (cm):", ItemText(panel, CropOptionsPanel::kWidthLabel));
    // A new resolution shows the same pixels anew.
    panel.SetPanelResolution(144);
    EXPECT_EQ(L"2.54", ItemText(panel, CropOptionsPanel::kWidthEdit));
    panel.SetPanelResolution(72);
    Choose(panel, CropOptionsPanel::kUnitBox, kCropUnitPixels);
    EXPECT_EQ(kCropUnitPixels, panel.Unit());
    EXPECT_EQ(L"144", ItemText(panel, CropOptionsPanel::kWidthEdit));
    EXPECT_EQ(L"Height (px):", ItemText(panel, CropOptionsPanel::kHeightLabel));
    EXPECT_TRUE(Notes().empty());

    const struct {
        const wchar_t* typed;
        uint32_t width;
        const wchar_t* message; // empty: taken
    } cases[] = {
            {L"0", 144, L"Invalid value entered."},
            {L"12a", 144, L"Invalid character entered."},
            {L"5000", 3600, L""}, // the field's maximum
            {L"250", 250, L""},
    };
    for (const auto& c : cases) {
        panel.SetCropSize(144, 72);
        Notes().clear();
        Type(panel, CropOptionsPanel::kWidthEdit, c.typed);
        EXPECT_EQ(c.width, panel.CropWidth()) << c.typed;
        if (*c.message) {
            EXPECT_EQ(c.message, ItemBalloonText(panel)) << c.typed;
            EXPECT_EQ(L"144", ItemText(panel, CropOptionsPanel::kWidthEdit)) << c.typed;
            EXPECT_TRUE(Notes().empty()) << c.typed;
        } else {
            EXPECT_EQ((std::vector<Note>{{35, 0, 0}}), Notes()) << c.typed;
        }
    }
    // A typed centimetre value arrives in pixels.
    Choose(panel, CropOptionsPanel::kUnitBox, kCropUnitCentimetres);
    Type(panel, CropOptionsPanel::kHeightEdit, L"5.08");
    EXPECT_EQ(144u, panel.CropHeight());
}

TEST_F(CropPanelWindow, CropAndDeselectSendTheirChoiceAndForgetTheRectangle)
{
    CropOptionsPanel& panel = Open(true, kCropUnitPixels);
    EXPECT_FALSE(Enabled(panel, CropOptionsPanel::kCropButton));
    EXPECT_FALSE(Enabled(panel, CropOptionsPanel::kWidthEdit));

    // Set up for a crop without a size: Crop refuses the zero field and sends nothing.
    panel.SetUpAreaCrop();
    ASSERT_TRUE(Enabled(panel, CropOptionsPanel::kCropButton));
    Click(panel, CropOptionsPanel::kCropButton);
    EXPECT_EQ(L"Invalid input.", ItemBalloonText(panel));
    EXPECT_TRUE(Notes().empty());
    EXPECT_TRUE(panel.IsCropActive());

    panel.ResetCrop();
    panel.ShowCropSize(120, 80);
    EXPECT_TRUE(panel.IsCropActive());
    EXPECT_TRUE(Enabled(panel, CropOptionsPanel::kCropButton));
    Click(panel, CropOptionsPanel::kCropButton);
    EXPECT_EQ((std::vector<Note>{{25, 1, 0}}), Notes());
    EXPECT_FALSE(panel.IsCropActive());
    EXPECT_EQ(0u, panel.CropWidth());
    EXPECT_EQ(L"0", ItemText(panel, CropOptionsPanel::kWidthEdit));
    EXPECT_FALSE(Enabled(panel, CropOptionsPanel::kAspectBox));

    Notes().clear();
    panel.ShowCropSize(50, 50);
    Click(panel, CropOptionsPanel::kDeselectButton);
    EXPECT_EQ((std::vector<Note>{{25, 0, 0}}), Notes());
    EXPECT_FALSE(Enabled(panel, CropOptionsPanel::kDeselectButton));
}

TEST_F(CropPanelWindow, WithoutARectangleTheRatioStepsChangeNothing)
{
    CropOptionsPanel& panel = Open(true, kCropUnitPixels);
    panel.SetUpAreaCrop(); // controls on, size 0 x 0
    Choose(panel, CropOptionsPanel::kAspectBox, 0);
    EXPECT_FLOAT_EQ(1.0f, panel.TargetRatio());
    Choose(panel, CropOptionsPanel::kAspectBox, kCropSixteenByNine);
    EXPECT_EQ(0u, panel.CropWidth());
    EXPECT_EQ(0u, panel.CropHeight());
    EXPECT_FLOAT_EQ(16.0f / 9.0f, panel.TargetRatio());
    Click(panel, CropOptionsPanel::kKeepAspect);
    Click(panel, CropOptionsPanel::kLandscape);
    EXPECT_FLOAT_EQ(16.0f / 9.0f, panel.TargetRatio());
    EXPECT_EQ(0u, panel.CropWidth());
    // A typed width with the lock on leaves the height at 0 rather than dividing by it.
    Click(panel, CropOptionsPanel::kKeepAspect);
    ASSERT_TRUE(panel.KeepsAspectRatio());
    Type(panel, CropOptionsPanel::kWidthEdit, L"90");
    EXPECT_EQ(90u, panel.CropWidth());
    EXPECT_EQ(51u, panel.CropHeight()); // 90 / (16 / 9), the chosen ratio
}

TEST_F(CropPanelWindow, ThePlainLayoutShowsTheSizeAsTextAndCropsWithoutChecks)
{
    CropOptionsPanel& panel = Open(false, 0);
    ASSERT_FALSE(panel.IsExtendedLayout());
    panel.SetCropSize(144, 72);
    EXPECT_EQ(L"Width: 144 pixels   2.00 Inches", ItemText(panel, CropOptionsPanel::kWidthLine));
    EXPECT_EQ(L"Height: 72 pixels   1.00 Inches", ItemText(panel, CropOptionsPanel::kHeightLine));
    Click(panel, CropOptionsPanel::kCropButton);
    EXPECT_EQ((std::vector<Note>{{25, 1, 0}}), Notes());
    EXPECT_EQ(L"Width: 0 pixels   0.00 Inches", ItemText(panel, CropOptionsPanel::kWidthLine));

    CropOptionsPanel& pixels = Open(false, kCropUnitPixels);
    pixels.SetCropSize(30, 40);
    EXPECT_EQ(L"Width: 30 pixels", ItemText(pixels, CropOptionsPanel::kWidthLine));
}

TEST_F(CropPanelWindow, TheCropToolTakesTheTypedSizeAndTheLock)
{
    CropOptionsPanel& panel = Open(true, kCropUnitPixels);
    panel.SetCropSize(100, 100);
    Choose(panel, CropOptionsPanel::kAspectBox, kCropSixteenByNine);
    Type(panel, CropOptionsPanel::kWidthEdit, L"320");
    CropTool tool;
    tool.SetBounds(LRectF{10, 20, 60, 70}, true);
    // The host hands the tool over after the panel's change: the tool takes the panel's size.
    panel.LoadFromTool(&tool);
    const LRectF box = tool.GetBounds();
    EXPECT_FLOAT_EQ(10.0f, box.left);
    EXPECT_FLOAT_EQ(20.0f, box.top);
    EXPECT_FLOAT_EQ(330.0f, box.right);
    EXPECT_FLOAT_EQ(200.0f, box.bottom); // 320 / (16 / 9) = 180
    EXPECT_EQ(1, tool.keepAspect);
    EXPECT_EQ(1, tool.keepAspectDefault);
    EXPECT_EQ(1, tool.pendingApply);
    panel.ClearCropPending();
    EXPECT_FALSE(panel.IsSizeTyped());
    // A handle drag resized the box afterwards: the panel follows it rather than putting it back.
    tool.SetBounds(LRectF{10, 20, 250, 140}, true);
    panel.LoadFromTool(&tool);
    EXPECT_EQ(240u, panel.CropWidth());
    EXPECT_EQ(120u, panel.CropHeight());
    EXPECT_FLOAT_EQ(250.0f, tool.GetBounds().right);
    EXPECT_EQ(L"240", ItemText(panel, CropOptionsPanel::kWidthEdit));
    Tool other;
    EXPECT_FALSE(panel.ApplyToCropTool(&other));
}
