// The picture kinds' panels: the sketch brightness taken at the end of a drag, the frame style sent only
// when it changes, and the watermark's scale, alignment, manual placement and deferred apply.
#include "panels/pictures/FrameTypePanel.h"
#include "panels/pictures/SketchEffectPanel.h"
#include "panels/pictures/WatermarkOptionsPanel.h"

#include "document/bases/Tool.h"
#include "elements/images/ImageKinds.h"
#include "elements/images/TransformTool.h"
#include "testsupport/BalloonText.h"
#include "testsupport/PanelColumnWindow.h"
#include "ui/panels/PanelReleaseCheck.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

bool g_pictureButtonHeld = false;

bool PictureHeldButton()
{
    return g_pictureButtonHeld;
}

class PicturePanelWindow : public PanelColumnWindow {
protected:
    void SetUp() override
    {
        PanelColumnWindow::SetUp();
        previousQuery = SetLeftButtonQueryForTesting(PictureHeldButton);
        g_pictureButtonHeld = false;
        OpenColumn({2, 35});
    }
    void TearDown() override
    {
        CloseColumn();
        SetLeftButtonQueryForTesting(previousQuery);
        PanelColumnWindow::TearDown();
    }
    static void Click(const OptionPanel& panel, int id) { SendDlgItemMessageW(panel.Handle(), id, BM_CLICK, 0, 0); }
    // The state the button shows (a skinned button keeps its own).
    static bool Checked(const OptionPanel& panel, int id) { return panel.IsButtonChecked(id); }
    // The slider moved by a drag through the positions, then released.
    static void DragSlider(const OptionPanel& panel, int slider, std::initializer_list<int> positions,
                           std::vector<std::wstring>* labels, int label)
    {
        HWND bar = GetDlgItem(panel.Handle(), slider);
        for (int position : positions) {
            SendMessageW(bar, TBM_SETPOS, TRUE, position);
            SendMessageW(panel.Handle(), WM_HSCROLL, MAKEWPARAM(TB_THUMBTRACK, position),
                         reinterpret_cast<LPARAM>(bar));
            if (labels)
                labels->push_back(ItemText(panel, label));
        }
        SendMessageW(panel.Handle(), WM_HSCROLL, MAKEWPARAM(TB_ENDTRACK, 0), reinterpret_cast<LPARAM>(bar));
    }

    bool (*previousQuery)() = nullptr;
};

// A watermark of 200 x 100 on a 1000 x 500 project, not aligned.
ImageProperties WatermarkRecord()
{
    ImageProperties record;
    record.watermark = 1;
    record.canvasWidth = 1000;
    record.canvasHeight = 500;
    record.width = 200;
    record.height = 100;
    record.scale = 20;
    record.opacity = 128;
    return record;
}

} // namespace

TEST_F(PicturePanelWindow, SketchBrightnessIsTakenOnceAtTheEndOfADrag)
{
    SketchEffectPanel& panel = AddToColumn(new SketchEffectPanel(NotifyWindow()));
    // A new panel: 0 with the slider in its middle.
    EXPECT_EQ(0, panel.SketchValue());
    EXPECT_EQ(L"0", ItemText(panel, SketchEffectPanel::kValueLabel));
    EXPECT_EQ(0, SendDlgItemMessageW(panel.Handle(), SketchEffectPanel::kSlider, TBM_GETPOS, 0, 0));

    std::vector<std::wstring> shown;
    DragSlider(panel, SketchEffectPanel::kSlider, {-10, -25, -40}, &shown, SketchEffectPanel::kValueLabel);
    EXPECT_EQ((std::vector<std::wstring>{L"-10", L"-25", L"-40"}), shown);
    ASSERT_EQ(1u, Notes().size());
    EXPECT_EQ((Note{2, kSketchEffectPanelId, 0}), Notes()[0]);
    EXPECT_EQ(-40, panel.SketchValue());

    // Loading a value moves the slider to its end and sends nothing.
    Notes().clear();
    panel.SetSketchValue(100);
    EXPECT_EQ(100, panel.SketchValue());
    EXPECT_EQ(100, SendDlgItemMessageW(panel.Handle(), SketchEffectPanel::kSlider, TBM_GETPOS, 0, 0));
    EXPECT_EQ(L"100", ItemText(panel, SketchEffectPanel::kValueLabel));
    EXPECT_TRUE(Notes().empty());
}

TEST_F(PicturePanelWindow, FrameTypeSendsOnlyARealChangeAndFollowsASelectedFrame)
{
    FrameTypePanel& panel = AddToColumn(new FrameTypePanel(NotifyWindow()));
    EXPECT_TRUE(Checked(panel, FrameTypePanel::kWooden));
    Click(panel, FrameTypePanel::kWooden);
    EXPECT_TRUE(Notes().empty());
    Click(panel, FrameTypePanel::kDecorative);
    ASSERT_EQ(1u, Notes().size());
    EXPECT_EQ((Note{2, 0, 0}), Notes()[0]);
    EXPECT_EQ(1, panel.FrameType());
    Click(panel, FrameTypePanel::kDecorative);
    EXPECT_EQ(1u, Notes().size());

    // A selected wooden frame is shown and stored: choosing "Decorative" then is a change for it.
    Notes().clear();
    panel.SetFrameType(0);
    EXPECT_TRUE(Checked(panel, FrameTypePanel::kWooden));
    EXPECT_FALSE(Checked(panel, FrameTypePanel::kDecorative));
    EXPECT_TRUE(Notes().empty());
    Click(panel, FrameTypePanel::kDecorative);
    EXPECT_EQ(1u, Notes().size());
}

TEST_F(PicturePanelWindow, WatermarkScaleAndAlignmentPlaceTheFrame)
{
    WatermarkOptionsPanel& panel = AddToColumn(new WatermarkOptionsPanel(NotifyWindow()));
    panel.LoadImageRecord(WatermarkRecord());
    EXPECT_EQ(L"20.00", ItemText(panel, WatermarkOptionsPanel::kScaleEdit));
    EXPECT_EQ(128, SendDlgItemMessageW(panel.Handle(), WatermarkOptionsPanel::kTransparencySlider, TBM_GETPOS, 0, 0));
    EXPECT_TRUE(Notes().empty());

    // fit = min(1000 / 200, 500 / 100) = 5: 50 % makes the frame 500 x 250.
    Type(panel, WatermarkOptionsPanel::kScaleEdit, L"50");
    EXPECT_FLOAT_EQ(500.0f, panel.Record().width);
    EXPECT_FLOAT_EQ(250.0f, panel.Record().height);
    EXPECT_EQ((std::vector<Note>{{2, 0, 0}}), Notes());

    Notes().clear();
    Click(panel, 3119);
    EXPECT_FLOAT_EQ(500.0f, panel.Record().x);
    EXPECT_FLOAT_EQ(250.0f, panel.Record().y);
    EXPECT_EQ(3119, panel.Record().alignment);
    EXPECT_EQ((std::vector<Note>{{2, 0, 0}}), Notes());
    // The chosen position clicked again stays checked and sends nothing; another one takes its place.
    Click(panel, 3119);
    EXPECT_TRUE(Checked(panel, 3119));
    EXPECT_EQ(1u, Notes().size());
    Click(panel, 3115);
    EXPECT_FALSE(Checked(panel, 3119));
    EXPECT_TRUE(Checked(panel, 3115));
    EXPECT_FLOAT_EQ(250.0f, panel.Record().x);
    EXPECT_FLOAT_EQ(125.0f, panel.Record().y);

    // Out of range: the message with the maximum, the previous scale back, nothing applied.
    Notes().clear();
    Type(panel, WatermarkOptionsPanel::kScaleEdit, L"250");
    EXPECT_STREQ(L"Image scale should be within range of 1.0 - 200.0", panel.LastMessage());
    EXPECT_EQ(L"Image scale should be within range of 1.0 - 200.0", ItemBalloonText(panel));
    EXPECT_EQ(L"50.00", ItemText(panel, WatermarkOptionsPanel::kScaleEdit));
    EXPECT_FLOAT_EQ(500.0f, panel.Record().width);
    EXPECT_TRUE(Notes().empty());

    // The transparency is taken when the slider is let go.
    DragSlider(panel, WatermarkOptionsPanel::kTransparencySlider, {90, 60}, nullptr, 0);
    EXPECT_EQ(60, panel.Record().opacity);
    EXPECT_EQ((std::vector<Note>{{2, 0, 0}}), Notes());

    // The record the editor applies carries the panel's placement.
    ImageProperties built = WatermarkRecord();
    ASSERT_TRUE(panel.BuildImageRecord(built));
    EXPECT_FLOAT_EQ(250.0f, built.x);
    EXPECT_FLOAT_EQ(500.0f, built.width);
    EXPECT_EQ(3115, built.alignment);
    EXPECT_EQ(60, built.opacity);
    EXPECT_FLOAT_EQ(50.0f, built.scale);
}

TEST_F(PicturePanelWindow, WatermarkScaleHeldOnTheArrowsIsAppliedAfterTheRelease)
{
    WatermarkOptionsPanel& panel = AddToColumn(new WatermarkOptionsPanel(NotifyWindow()));
    panel.LoadImageRecord(WatermarkRecord());
    const ApplyDeferTimer& timer = panel.DeferredApply();
    g_pictureButtonHeld = true;
    SendDlgItemMessageW(panel.Handle(), WatermarkOptionsPanel::kScaleEdit, WM_SETTEXT, 0,
                        reinterpret_cast<LPARAM>(L"21.00"));
    SendDlgItemMessageW(panel.Handle(), WatermarkOptionsPanel::kScaleEdit, WM_SETTEXT, 0,
                        reinterpret_cast<LPARAM>(L"22.00"));
    EXPECT_TRUE(Notes().empty());
    EXPECT_TRUE(timer.IsArmed());
    // A tick while the button is still down waits again.
    SendMessageW(timer.Window(), WM_TIMER, timer.Id(), 0);
    EXPECT_TRUE(Notes().empty());
    EXPECT_TRUE(timer.IsArmed());
    g_pictureButtonHeld = false;
    SendMessageW(timer.Window(), WM_TIMER, timer.Id(), 0);
    EXPECT_EQ((std::vector<Note>{{2, 0, 0}}), Notes());
    EXPECT_FALSE(timer.IsArmed());
    EXPECT_FLOAT_EQ(22.0f, panel.Record().scale);
}

TEST_F(PicturePanelWindow, ManualPositioningExcludesTheAlignments)
{
    WatermarkOptionsPanel& panel = AddToColumn(new WatermarkOptionsPanel(NotifyWindow()));
    ImageProperties record = WatermarkRecord();
    record.alignment = 3113;
    panel.LoadImageRecord(record);
    EXPECT_TRUE(Checked(panel, 3113));

    Click(panel, WatermarkOptionsPanel::kManualPositioning);
    EXPECT_EQ((std::vector<Note>{{2, 0, 0}, {35, 0, 0}}), Notes());
    EXPECT_TRUE(panel.Record().manualPositioning);
    EXPECT_EQ(kAlignManual, panel.Record().alignment);
    for (int id = 3111; id <= 3119; ++id) {
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(panel.Handle(), id))) << id;
        EXPECT_FALSE(Checked(panel, id)) << id;
    }
    EXPECT_TRUE(Checked(panel, WatermarkOptionsPanel::kManualPositioning));
    // A scale typed while placed by hand keeps the frame's centre and tells the tool too.
    Notes().clear();
    const float centreX = panel.Record().x + panel.Record().width / 2;
    Type(panel, WatermarkOptionsPanel::kScaleEdit, L"40");
    EXPECT_FLOAT_EQ(centreX, panel.Record().x + panel.Record().width / 2);
    EXPECT_EQ((std::vector<Note>{{2, 0, 0}, {35, 0, 0}}), Notes());

    Click(panel, WatermarkOptionsPanel::kManualPositioning);
    EXPECT_FALSE(panel.Record().manualPositioning);
    for (int id = 3111; id <= 3119; ++id) {
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(panel.Handle(), id))) << id;
        EXPECT_FALSE(Checked(panel, id)) << id;
    }
}

TEST_F(PicturePanelWindow, WatermarkFollowsAndDrivesItsTool)
{
    WatermarkOptionsPanel& panel = AddToColumn(new WatermarkOptionsPanel(NotifyWindow()));
    // Before any watermark the panel builds no record: an element keeps its placement.
    ImageProperties untouched = WatermarkRecord();
    EXPECT_FALSE(panel.BuildImageRecord(untouched));
    EXPECT_FLOAT_EQ(200.0f, untouched.width);
    EXPECT_FLOAT_EQ(20.0f, untouched.scale);

    // The tool of a watermark the panel has not shown brings the watermark's record with it.
    LImage picture;
    picture.Create(0, 200, 100);
    WatermarkElement mark(picture, 1000, 500);
    Tool markTool;
    markTool.element = &mark;
    const ImageProperties placed = mark.GetProperties();
    markTool.SetBounds(placed.GetRect(), true);
    panel.LoadFromTool(&markTool);
    markTool.element = nullptr;
    EXPECT_EQ(1000, panel.Record().canvasWidth);
    EXPECT_EQ(placed.alignment, panel.Record().alignment);
    EXPECT_TRUE(panel.BuildImageRecord(untouched));

    panel.LoadImageRecord(WatermarkRecord());
    // The tool's frame, 600 x 150 on 1000 x 500: the scale becomes max(0.6, 0.3) x 100.
    Tool dragged;
    dragged.SetBounds(LRectF{100, 50, 700, 200}, true);
    panel.LoadFromTool(&dragged);
    EXPECT_FLOAT_EQ(100.0f, panel.Record().x);
    EXPECT_FLOAT_EQ(600.0f, panel.Record().width);
    EXPECT_EQ(L"60.00", ItemText(panel, WatermarkOptionsPanel::kScaleEdit));
    EXPECT_TRUE(Notes().empty());

    // Another record kind is not loaded; a plain tool is not the watermark's.
    ImageProperties plain;
    plain.width = 5;
    panel.LoadImageRecord(plain);
    EXPECT_FLOAT_EQ(600.0f, panel.Record().width);
    EXPECT_FALSE(panel.ApplyToTool(&dragged));
}
