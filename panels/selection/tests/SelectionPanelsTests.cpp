// The wand, selection brush, rotate and mirror panels: their starting values, typed values and their
// messages, the turns and the notifications they send.
#include "panels/selection/SelectionPanels.h"

#include "document/bases/Tool.h"
#include "foundation/settings/LSettings.h"
#include "testsupport/PanelColumnWindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class SelectionPanelWindow : public PanelColumnWindow {
protected:
    void SetUp() override
    {
        PanelColumnWindow::SetUp();
        OpenColumn({kPanelNotifySettingsChanged, kPanelNotifyBrushSize, kPanelNotifyGuideOrientation,
                    kPanelNotifyRotation, kPanelNotifyCentreGuide, kPanelNotifyRotationFocus});
    }
    void TearDown() override
    {
        CloseColumn();
        PanelColumnWindow::TearDown();
    }
    // The rotations sent so far, in degrees.
    std::vector<int> Rotations()
    {
        std::vector<int> degrees;
        for (const Note& note : Notes())
            if (note.code == kPanelNotifyRotation)
                degrees.push_back(static_cast<int>(static_cast<intptr_t>(note.wparam)));
        return degrees;
    }
};

} // namespace

TEST_F(SelectionPanelWindow, TheWandToleranceStartsFromItsSettingAndRefusesOutOfRange)
{
    // No stored tolerance: the feature pair's value is stored (64 on, 5 off); a stored one is used.
    {
        WandOptionsPanel first(NotifyWindow());
        const int stored = ReadSettingInt(L"Settings", L"DefaulTolerance", -1);
        EXPECT_TRUE(stored == 64 || stored == 5) << stored;
        EXPECT_EQ(stored, first.Tolerance());
    }
    WriteSettingInt(L"Settings", L"DefaulTolerance", 37);
    WandOptionsPanel& panel = AddToColumn(new WandOptionsPanel(NotifyWindow()));
    EXPECT_EQ(37, panel.Tolerance());
    EXPECT_EQ(L"37", ItemText(panel, WandOptionsPanel::kSpin + 1));
    int32_t read = -1;
    ASSERT_TRUE(panel.ReadWandTolerance(read));
    EXPECT_EQ(37, read);

    Type(panel, WandOptionsPanel::kSpin + 1, L"20");
    EXPECT_EQ(20, panel.Tolerance());
    ASSERT_EQ(1u, Notes().size());
    EXPECT_EQ((Note{kPanelNotifySettingsChanged, 0, 0}), Notes()[0]);
    // 150: the range message, the previous tolerance back, nothing sent; the setting keeps its value.
    Notes().clear();
    Type(panel, WandOptionsPanel::kSpin + 1, L"150");
    EXPECT_STREQ(L"Tolerance value must be within range of 0 to 100", panel.LastMessage());
    EXPECT_EQ(20, panel.Tolerance());
    EXPECT_EQ(L"20", ItemText(panel, WandOptionsPanel::kSpin + 1));
    EXPECT_TRUE(Notes().empty());
    EXPECT_EQ(37, ReadSettingInt(L"Settings", L"DefaulTolerance", -1));
}

TEST_F(SelectionPanelWindow, TheSelectionBrushSizeIsSentWithItsSizeThenAsAChange)
{
    SelectionBrushOptionsPanel& panel = AddToColumn(new SelectionBrushOptionsPanel(NotifyWindow()));
    EXPECT_EQ(20, panel.BrushSize());
    Type(panel, SelectionBrushOptionsPanel::kSpin + 1, L"48");
    EXPECT_EQ(48, panel.BrushSize());
    ASSERT_EQ(2u, Notes().size());
    EXPECT_EQ((Note{kPanelNotifyBrushSize, 48, 0}), Notes()[0]);
    EXPECT_EQ((Note{kPanelNotifySettingsChanged, 0, 0}), Notes()[1]);
}

TEST_F(SelectionPanelWindow, RotateTurnsKeepTheSignAndTypedRotationsAreChecked)
{
    const struct {
        int32_t rotation, degrees, turned;
    } turns[] = {{0, -90, -90}, {300, 90, 30}, {-300, -90, -30}, {270, 180, 90}, {-90, 90, 0}};
    for (const auto& row : turns)
        EXPECT_EQ(row.turned, RotateToolPanel::TurnedBy(row.rotation, row.degrees)) << row.rotation;

    RotateToolPanel& panel = AddToColumn(new RotateToolPanel(NotifyWindow()));
    panel.OnCommand(RotateToolPanel::kTurnLeft, BN_CLICKED);
    ASSERT_EQ(1u, Notes().size());
    EXPECT_EQ(-90, static_cast<int>(static_cast<intptr_t>(Notes()[0].wparam)));
    EXPECT_EQ(kPanelNotifyRotation, Notes()[0].code);

    // A tool's rotation shows, rounded half away from zero, and sends nothing.
    Tool tool;
    tool.rotation = 44.5f;
    Notes().clear();
    panel.ShowToolRotation(&tool);
    EXPECT_EQ(45, panel.Rotation());
    EXPECT_EQ(L"45", ItemText(panel, RotateToolPanel::kSpin + 1));
    EXPECT_TRUE(Notes().empty());

    Type(panel, RotateToolPanel::kSpin + 1, L"12a");
    EXPECT_STREQ(L"You can only type a number here.", panel.LastMessage());
    EXPECT_EQ(L"45", ItemText(panel, RotateToolPanel::kSpin + 1));
    EXPECT_TRUE(Rotations().empty()); // the balloon's focus on the field may tell 130
    // 400: the range message and the field at 360, which then arrives as a rotation of its own.
    Type(panel, RotateToolPanel::kSpin + 1, L"400");
    EXPECT_STREQ(L"Valid rotation value range is -360 to 360.", panel.LastMessage());
    EXPECT_EQ(L"360", ItemText(panel, RotateToolPanel::kSpin + 1));
    ASSERT_EQ(1u, Rotations().size());
    EXPECT_EQ(360, Rotations()[0]);
}

TEST_F(SelectionPanelWindow, TheMirrorGuideSendsOnlyARealChangeOfOrientation)
{
    CenterGuidePanel& panel = AddToColumn(new CenterGuidePanel(NotifyWindow()));
    panel.SetOrientation(true, false);
    EXPECT_TRUE(IsDlgButtonChecked(panel.Handle(), CenterGuidePanel::kHorizontal));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(panel.Handle(), CenterGuidePanel::kCentreButton)));
    panel.OnCommand(CenterGuidePanel::kHorizontal, BN_CLICKED); // already checked
    EXPECT_TRUE(Notes().empty());
    panel.OnCommand(CenterGuidePanel::kVertical, BN_CLICKED);
    EXPECT_FALSE(panel.IsHorizontal());
    panel.SetOrientation(false, true);
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(panel.Handle(), CenterGuidePanel::kCentreButton)));
    panel.OnCommand(CenterGuidePanel::kCentreButton, BN_CLICKED);
    ASSERT_EQ(2u, Notes().size());
    EXPECT_EQ(kPanelNotifyGuideOrientation, Notes()[0].code);
    EXPECT_EQ(kPanelNotifyCentreGuide, Notes()[1].code);
}
