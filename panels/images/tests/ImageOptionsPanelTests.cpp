// The Image Options panel: quarter turns and typed rotations, the detail that is reported only with
// vectorization on (and never posted for ever), the record it shows and builds, and Apply and Cancel of
// a picture being skewed.
#include "panels/images/ImageOptionsPanel.h"

#include "elements/images/ImageElement.h"
#include "elements/images/TransformTool.h"
#include "imaging/LImage.h"
#include "imaging/PixelFormat.h"
#include "testsupport/BalloonText.h"
#include "testsupport/CpuScalerScope.h"
#include "testsupport/PanelColumnWindow.h"
#include "ui/window/SkinHooks.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

int g_postCalls = 0;
bool g_postSucceeds = true;
std::vector<UINT> g_posted;

BOOL WINAPI RecordingPost(HWND, UINT message, WPARAM, LPARAM)
{
    ++g_postCalls;
    if (g_postSucceeds)
        g_posted.push_back(message);
    return g_postSucceeds ? TRUE : FALSE;
}

class ImagePanelWindow : public PanelColumnWindow {
protected:
    void SetUp() override
    {
        PanelColumnWindow::SetUp();
        OpenColumn({kImageNotifyApplied, kImageNotifyChanged, kImageNotifyToolState, kImageNotifyRotation,
                    kImageNotifyRelayout});
        g_postCalls = 0;
        g_postSucceeds = true;
        g_posted.clear();
        ImageOptionsPanel::SetPostForTesting(RecordingPost);
        panel = &AddToColumn(new ImageOptionsPanel(NotifyWindow()));
    }
    void TearDown() override
    {
        ImageOptionsPanel::SetPostForTesting(nullptr);
        CloseColumn();
        PanelColumnWindow::TearDown();
    }
    std::vector<int> Codes()
    {
        std::vector<int> codes;
        for (const Note& note : Notes())
            codes.push_back(note.code);
        return codes;
    }
    float StoredRotation() const
    {
        ImagePanelTransform transform;
        EXPECT_TRUE(panel->ReadImageTransform(transform));
        return transform.angle;
    }
    // A check box or toggle is checked (the program's own push-like toggles keep their state themselves).
    bool Pressed(int id) const
    {
        bool on = false;
        if (GetSkinnedCheck(GetDlgItem(panel->Handle(), id), true, on))
            return on;
        return IsDlgButtonChecked(panel->Handle(), id) == BST_CHECKED;
    }
    void EndDragAt(int position)
    {
        SendDlgItemMessageW(panel->Handle(), ImageOptionsPanel::kDetailSlider, TBM_SETPOS, TRUE, position);
        panel->OnCommand(ImageOptionsPanel::kDetailReleased, 0);
    }

    ImageOptionsPanel* panel = nullptr;
};

} // namespace

TEST_F(ImagePanelWindow, ImageRotationSteps)
{
    // Quarter turns from the rotation shown: each sends 102 with the new angle, and an angle above 270 is
    // stored as its negative remainder.
    const struct {
        float from;
        bool clockwise;
        int to;
        float stored;
    } turns[] = {
            {300, true, 30, 30}, {270, true, 360, 0}, {30, false, 300, -60}, {0, false, 270, 270}, {90, true, 180, 180},
    };
    for (const auto& row : turns) {
        panel->SetRotation(row.from, true);
        Notes().clear();
        panel->OnCommand(row.clockwise ? ImageOptionsPanel::kTurnClockwise : ImageOptionsPanel::kTurnCounterClockwise,
                         BN_CLICKED);
        ASSERT_EQ(1u, Notes().size()) << row.from;
        EXPECT_EQ((Note{kImageNotifyRotation, static_cast<WPARAM>(row.to), 0}), Notes()[0]) << row.from;
        EXPECT_EQ(std::to_wstring(row.to), ItemText(*panel, ImageOptionsPanel::kRotationEdit)) << row.from;
        EXPECT_FLOAT_EQ(row.stored, StoredRotation()) << row.from;
    }

    // Shown angles are taken into 0 to 360 and rounded half away from zero; nothing is sent.
    const struct {
        float angle;
        const wchar_t* shown;
    } shown[] = {{-45.0f, L"315"}, {450.0f, L"90"}, {359.6f, L"360"}, {44.5f, L"45"}};
    Notes().clear();
    for (const auto& row : shown) {
        panel->SetRotation(row.angle, false);
        EXPECT_EQ(row.shown, ItemText(*panel, ImageOptionsPanel::kRotationEdit)) << row.angle;
    }
    EXPECT_TRUE(Notes().empty());

    // Typed rotations: a number within 0 to 360 is stored and sent; anything else is explained.
    panel->SetRotation(120.0f, true);
    Notes().clear();
    Type(*panel, ImageOptionsPanel::kRotationEdit, L"abc");
    EXPECT_STREQ(L"You can only type a number here.", panel->LastMessage());
    EXPECT_EQ(L"You can only type a number here.", ItemBalloonText(*panel));
    EXPECT_EQ(L"120", ItemText(*panel, ImageOptionsPanel::kRotationEdit));
    Type(*panel, ImageOptionsPanel::kRotationEdit, L"400");
    EXPECT_STREQ(L"Valid rotation value range is 0 to 360.", panel->LastMessage());
    EXPECT_FLOAT_EQ(120.0f, StoredRotation());
    Type(*panel, ImageOptionsPanel::kRotationEdit, L"");
    EXPECT_TRUE(Notes().empty());
    Type(*panel, ImageOptionsPanel::kRotationEdit, L"90");
    ASSERT_EQ(1u, Notes().size());
    EXPECT_EQ((Note{kImageNotifyRotation, 90, 0}), Notes()[0]);
    EXPECT_FLOAT_EQ(90.0f, StoredRotation());
}

TEST_F(ImagePanelWindow, DetailIsReportedOnlyWithVectorizationAndOnlyWhenItChanged)
{
    // The starting detail is the one applied: ending a drag there reports nothing.
    EndDragAt(50);
    EXPECT_EQ(0, g_postCalls);
    // Vectorization off: the balloon, the label follows, nothing posted; the same position explains again.
    EndDragAt(70);
    EXPECT_STREQ(L"Check this to apply vectorization detail", panel->LastMessage());
    EXPECT_EQ(L"70", ItemText(*panel, ImageOptionsPanel::kDetailValue));
    EXPECT_EQ(50, panel->LastAppliedDetail());
    EXPECT_EQ(0, g_postCalls);
    panel->OnCommand(ImageOptionsPanel::kVectorize, BN_CLICKED);
    ASSERT_EQ(std::vector<int>{kImageNotifyApplied}, Codes());
    // Vectorization on: 2 is posted once and the detail becomes the applied one.
    EndDragAt(70);
    ASSERT_EQ(1u, g_posted.size());
    EXPECT_EQ(static_cast<UINT>(WM_APP_NOTIFY_BASE + kImageNotifyApplied), g_posted[0]);
    EXPECT_EQ(70, panel->LastAppliedDetail());
    // A host that refuses every post is tried a few times, then given up; the detail stays unapplied.
    g_postSucceeds = false;
    g_postCalls = 0;
    EndDragAt(20);
    EXPECT_EQ(ImageOptionsPanel::kDetailPostTries, g_postCalls);
    EXPECT_EQ(70, panel->LastAppliedDetail());
    ImageProperties built;
    ASSERT_TRUE(panel->BuildImageRecord(built));
    EXPECT_EQ(20, built.vectorDetail);
    EXPECT_EQ(1, built.vectorised);
}

TEST_F(ImagePanelWindow, FlipsAndTheAspectLockReachTheRecordAndLoadingLocksAgain)
{
    panel->OnCommand(ImageOptionsPanel::kFlipHorizontal, BN_CLICKED);
    EXPECT_EQ((std::vector<int>{kImageNotifyApplied, kImageNotifyChanged}), Codes());
    Notes().clear();
    panel->OnCommand(ImageOptionsPanel::kLockAspect, BN_CLICKED);
    EXPECT_EQ(std::vector<int>{kImageNotifyChanged}, Codes());
    ImagePanelTransform transform;
    ASSERT_TRUE(panel->ReadImageTransform(transform));
    EXPECT_FALSE(transform.keepAspect);
    EXPECT_TRUE(transform.flipHorizontal);
    EXPECT_FALSE(transform.flipVertical);

    // An element's record: its values shown, the lock on again, nothing sent.
    ImageProperties record;
    record.flipVertical = 1;
    record.vectorised = 1;
    record.vectorDetail = 12;
    record.rotation = -30.0f;
    record.x = 40;
    Notes().clear();
    panel->LoadImageRecord(record);
    EXPECT_TRUE(Notes().empty());
    EXPECT_TRUE(panel->LockAspect());
    EXPECT_TRUE(Pressed(ImageOptionsPanel::kLockAspect));
    EXPECT_TRUE(Pressed(ImageOptionsPanel::kFlipVertical));
    EXPECT_FALSE(Pressed(ImageOptionsPanel::kFlipHorizontal));
    EXPECT_EQ(L"330", ItemText(*panel, ImageOptionsPanel::kRotationEdit));
    EXPECT_EQ(L"12", ItemText(*panel, ImageOptionsPanel::kDetailValue));
    EXPECT_EQ(12, SendDlgItemMessageW(panel->Handle(), ImageOptionsPanel::kDetailSlider, TBM_GETPOS, 0, 0));

    // The built record keeps what the panel does not show.
    ImageProperties built;
    built.x = 77;
    ASSERT_TRUE(panel->BuildImageRecord(built));
    EXPECT_FLOAT_EQ(77.0f, built.x);
    EXPECT_EQ(1, built.flipVertical);
    EXPECT_EQ(0, built.flipHorizontal);
    EXPECT_FLOAT_EQ(330.0f, built.rotation);
}

TEST_F(ImagePanelWindow, ApplyAndCancelShowOnlyWhileThePictureIsWarped)
{
    CpuScalerScope scaler;
    LImage picture;
    picture.Create(kPixelFormatBGRA32, 10, 5);
    ASSERT_TRUE(picture.IsValid());
    ImageElement element(picture);
    std::unique_ptr<TransformTool> tool(static_cast<TransformTool*>(element.CreateEditTool()));
    ASSERT_NE(tool, nullptr);
    panel->ShowEditToolState(tool.get());
    EXPECT_FALSE(panel->ShowsApplyAndCancel());
    EXPECT_EQ(std::vector<int>{kImageNotifyRelayout}, Codes());

    bool redraw = false, changed = false;
    ASSERT_TRUE(tool->OnCommand(kToolCommandSkew, redraw, changed));
    panel->ShowEditToolState(tool.get());
    EXPECT_TRUE(panel->ShowsApplyAndCancel());
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(panel->Handle(), ImageOptionsPanel::kApply)));
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(panel->Handle(), ImageOptionsPanel::kCancel)));

    Notes().clear();
    panel->OnCommand(ImageOptionsPanel::kApply, BN_CLICKED);
    ASSERT_EQ(1u, Notes().size());
    EXPECT_EQ((Note{kImageNotifyToolState, 1, 0}), Notes()[0]);
    EXPECT_FALSE(panel->ShowsApplyAndCancel());
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(panel->Handle(), ImageOptionsPanel::kApply)));
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(panel->Handle(), ImageOptionsPanel::kCancel)));
}

TEST_F(ImagePanelWindow, TheBlendRowIsAddedOnceAndItsChoiceIsSent)
{
    const int before = panel->ContentHeight();
    panel->AddBlendModeRow();
    panel->AddBlendModeRow();
    EXPECT_TRUE(panel->HasBlendRow());
    EXPECT_GT(panel->ContentHeight(), before);
    HWND combo = GetDlgItem(panel->Handle(), ImageOptionsPanel::kBlendCombo);
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(10, SendMessageW(combo, CB_GETCOUNT, 0, 0));
    SendMessageW(combo, CB_SETCURSEL, 5, 0);
    panel->OnCommand(ImageOptionsPanel::kBlendChosen, CBN_SELCHANGE);
    EXPECT_EQ(std::vector<int>{kImageNotifyApplied}, Codes());
    ImageProperties built;
    ASSERT_TRUE(panel->BuildImageRecord(built));
    EXPECT_EQ(5, built.blendMode); // "Overlay"
}
