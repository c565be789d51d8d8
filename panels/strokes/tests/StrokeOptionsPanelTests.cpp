// The freehand stroke option panels: what they tell the host and when, the sizes they refuse, and the
// records they build for new strokes and for a selected stroke.
#include "panels/strokes/PaintedStrokePanels.h"
#include "panels/strokes/PenOptionsPanel.h"

#include "elements/freehand/StrokeEditTool.h"
#include "panels/tests/KeptColourPanel.h"
#include "testsupport/BalloonText.h"
#include "testsupport/DialogFixture.h"
#include "testsupport/EditTyping.h"
#include "ui/panels/PanelReleaseCheck.h"
#include "ui/panels/PanelStacking.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The left button as the tests hold it.
bool g_buttonHeld = false;
bool HeldButton()
{
    return g_buttonHeld;
}

using StrokeNote = uitest::NotingDialog::Note;

// A panel in a column of the host window, which records the panel's notifications.
class StrokePanelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        previousQuery = SetLeftButtonQueryForTesting(HeldButton);
        g_buttonHeld = false;
        host = std::make_unique<uitest::Demo<uitest::NotingDialog>>();
        for (int code : {2, 35, 36, 37, 58, 82, 84, 109})
            host->object.Listen(code);
        column.Create(host->handle);
        MoveWindow(column.Handle(), 0, 0, 320, 900, TRUE);
        // Balloons show only at a window in sight.
        ShowWindow(host->handle, SW_SHOWNOACTIVATE);
    }
    void TearDown() override
    {
        column.DestroyPanels();
        if (column.Handle())
            DestroyWindow(column.Handle());
        host.reset();
        SetLeftButtonQueryForTesting(previousQuery);
    }
    template <typename Panel>
    Panel& Open()
    {
        auto* panel = new Panel(host->handle, &colour);
        EXPECT_TRUE(column.AddPanel(panel));
        panel->EnsureContent();
        uitest::Pump();
        host->object.notes.clear();
        return *panel;
    }
    std::vector<StrokeNote>& Notes() { return host->object.notes; }
    static void Type(StrokeOptionsPanel& panel, int spin, const wchar_t* text)
    {
        SetDlgItemTextW(panel.Handle(), spin + 1, text);
    }
    static std::wstring Field(StrokeOptionsPanel& panel, int spin)
    {
        wchar_t text[260] = {};
        panel.GetItemText(spin + 1, text);
        return text;
    }
    // The slider scrolled as a drag does: each position by thumb tracking, then the end of the drag.
    static void Drag(StrokeOptionsPanel& panel, int slider, std::initializer_list<int> positions)
    {
        HWND bar = GetDlgItem(panel.Handle(), slider);
        for (int position : positions)
            SendMessageW(panel.Handle(), WM_HSCROLL, MAKEWPARAM(TB_THUMBTRACK, position),
                         reinterpret_cast<LPARAM>(bar));
        SendMessageW(panel.Handle(), WM_HSCROLL, MAKEWPARAM(TB_ENDTRACK, 0), reinterpret_cast<LPARAM>(bar));
    }
    static void FireApplyTimer(StrokeOptionsPanel& panel)
    {
        SendMessageW(panel.ApplyTimer().Window(), WM_TIMER, panel.ApplyTimer().Id(), 0);
    }
    int Count(int code) const
    {
        int n = 0;
        for (const StrokeNote& note : host->object.notes)
            n += note.code == code ? 1 : 0;
        return n;
    }

    bool (*previousQuery)() = nullptr;
    KeptColourPanel colour{PaintValue::FromRgba(10, 20, 30, 255), PaintValue::FromRgba(0, 0, 0, 0), L"Stroke"};
    std::unique_ptr<uitest::Demo<uitest::NotingDialog>> host;
    OptionPanelHost column{nullptr};
};

TEST_F(StrokePanelTest, DensityDragTellsNothingUntilItsEndThenDensityAndApplyOnce)
{
    BrushOptionsPanel& panel = Open<BrushOptionsPanel>();
    Drag(panel, kStrokeDensitySlider, {80, 65, 50});
    EXPECT_EQ((std::vector<StrokeNote>{{37, 1, 1}, {2, 0, 0}}), Notes());
    // The new stroke takes the colour panel's colour at alpha 128; a loaded 128 shows as 50 %.
    const BrushProperties made = panel.GetProperties(nullptr);
    EXPECT_EQ(128, made.alpha);
    EXPECT_EQ(colour.stroke.colour, made.colour);
    EXPECT_EQ(128, panel.GetDensityAlpha());
    BrushProperties record;
    record.alpha = 128;
    panel.LoadProperties(record);
    EXPECT_EQ(50, panel.GetSliderPos(kStrokeDensitySlider));
    EXPECT_EQ(50, StrokeOptionsPanel::DensityPercent(128));
    // The brush keeps the glows of the record it showed for its new strokes.
    EXPECT_EQ(nullptr, panel.GetProperties(nullptr).second);
    GlowStyle glow;
    glow.size = 6;
    record.SetSecond(&glow);
    panel.LoadProperties(record);
    const BrushProperties glowing = panel.GetProperties(nullptr);
    ASSERT_NE(nullptr, glowing.second);
    EXPECT_EQ(6, glowing.second->size);

    // Given the opaque paint that replaced a stroke at density 0, the panel shows 100 % and tells nothing.
    Drag(panel, kStrokeDensitySlider, {0});
    EXPECT_EQ(0, panel.Opacity());
    host->object.notes.clear();
    static_cast<ToolPanelAccess&>(panel).TakeStrokePaint(RGB(1, 2, 3), 255);
    EXPECT_EQ(100, panel.GetSliderPos(kStrokeDensitySlider));
    EXPECT_EQ(255, panel.Opacity());
    EXPECT_TRUE(Notes().empty());
}

TEST_F(StrokePanelTest, HeldSizeArrowOverASelectedStrokeAppliesOnceAfterTheRelease)
{
    BrushOptionsPanel& panel = Open<BrushOptionsPanel>();
    panel.SetShownForSelection(true);
    g_buttonHeld = true;
    for (const wchar_t* step : {L"11", L"12", L"13"})
        Type(panel, kStrokeSizeSpin, step);
    EXPECT_EQ(0, Count(2));
    EXPECT_EQ(3, Count(36));
    EXPECT_TRUE(panel.ApplyTimer().IsArmed());
    FireApplyTimer(panel); // still held: waits again
    EXPECT_EQ(0, Count(2));
    EXPECT_TRUE(panel.ApplyTimer().IsArmed());
    g_buttonHeld = false;
    FireApplyTimer(panel);
    EXPECT_EQ(1, Count(2));
    EXPECT_FALSE(panel.ApplyTimer().IsArmed());
    EXPECT_FLOAT_EQ(13.0f, panel.Size());

    // Shown for the tool, each step applies at once.
    panel.SetShownForSelection(false);
    Notes().clear();
    g_buttonHeld = true;
    Type(panel, kStrokeSizeSpin, L"14");
    Type(panel, kStrokeSizeSpin, L"15");
    EXPECT_EQ(2, Count(2));
}

TEST_F(StrokePanelTest, TypedDensityWaitsForTheTimerThenTellsDensityAndApply)
{
    BrushOptionsPanel& panel = Open<BrushOptionsPanel>();
    panel.ExpandControls();
    Notes().clear();
    Type(panel, kStrokeDensitySpin, L"40");
    EXPECT_TRUE(Notes().empty());
    EXPECT_EQ(40, panel.GetSliderPos(kStrokeDensitySlider));
    FireApplyTimer(panel);
    EXPECT_EQ((std::vector<StrokeNote>{{37, 1, 1}, {2, 0, 0}}), Notes());
    // Out of range: silently put back.
    Notes().clear();
    Type(panel, kStrokeDensitySpin, L"140");
    EXPECT_EQ(L"40", Field(panel, kStrokeDensitySpin));
    EXPECT_FALSE(panel.ApplyTimer().IsArmed());
}

TEST_F(StrokePanelTest, SizesOutsideTheRangeAreRefusedWithTheMembersMessage)
{
    struct Case {
        const wchar_t* typed;
        bool crayon;
        const wchar_t* message;
    };
    const Case cases[] = {
            {L"0", false, L"Brush size must be between 1 and 500"},
            {L"501", false, L"Brush size must be between 1 and 500"},
            {L"", false, L"Brush size must be between 1 and 500"},
            {L"4", true, L"Crayon size must be between 5 and 500"},
            {L"-7", true, L"Crayon size must be between 5 and 500"},
    };
    BrushOptionsPanel& brush = Open<BrushOptionsPanel>();
    CrayonOptionsPanel& crayon = Open<CrayonOptionsPanel>();
    for (const Case& c : cases) {
        StrokeOptionsPanel& panel = c.crayon ? static_cast<StrokeOptionsPanel&>(crayon) : brush;
        const std::wstring before = Field(panel, kStrokeSizeSpin);
        const float size = panel.Size();
        Notes().clear();
        Type(panel, kStrokeSizeSpin, c.typed);
        EXPECT_EQ(std::wstring(c.message), ItemBalloonText(panel)) << c.typed;
        EXPECT_EQ(before, Field(panel, kStrokeSizeSpin)) << c.typed;
        EXPECT_FLOAT_EQ(size, panel.Size()) << c.typed;
        EXPECT_TRUE(Notes().empty()) << c.typed;
        panel.CloseBalloon();
    }
    // Sizes handed in are clamped to the member's range.
    brush.SetStrokeSize(900.0f);
    EXPECT_FLOAT_EQ(500.0f, brush.Size());
    crayon.SetStrokeSize(2.0f);
    EXPECT_FLOAT_EQ(5.0f, crayon.Size());
    EXPECT_EQ(L"5", Field(crayon, kStrokeSizeSpin));
}

// A click in the size field selects its number: typed digits make the new size (10 and 30 gave 103).
TEST_F(StrokePanelTest, AClickInTheSizeFieldSelectsItSoTypedDigitsReplaceTheSize)
{
    PencilOptionsPanel& panel = Open<PencilOptionsPanel>();
    HWND edit = GetDlgItem(panel.Handle(), kStrokeSizeSpin + 1);
    ASSERT_NE(nullptr, edit);
    uitest::ClickAtTheEnd(edit);
    ASSERT_EQ(edit, GetFocus());
    uitest::TypeChars(edit, L"30");
    EXPECT_EQ(L"30", Field(panel, kStrokeSizeSpin));
    EXPECT_FLOAT_EQ(30.0f, panel.Size());
}

TEST_F(StrokePanelTest, ASelectedStrokeTakesOnlyTheSettingChangedLast)
{
    BrushOptionsPanel& panel = Open<BrushOptionsPanel>();
    BrushProperties selected;
    selected.size = 33.0f;
    selected.softness = 12;
    selected.colour = 0x00112233;
    selected.alpha = 77;
    selected.smoothing = 0.1f;
    // Nothing changed yet: the copy is the record.
    BrushProperties same = panel.GetProperties(&selected);
    EXPECT_FLOAT_EQ(33.0f, same.size);

    Drag(panel, kStrokeSmoothingSlider, {60});
    EXPECT_EQ((std::vector<StrokeNote>{{2, 0, 0}, {82, 60, 0}}), Notes());
    const BrushProperties smoothed = panel.GetProperties(&selected);
    EXPECT_FLOAT_EQ(0.6f, smoothed.smoothing);
    EXPECT_FLOAT_EQ(33.0f, smoothed.size);
    EXPECT_EQ(12u, smoothed.softness);
    EXPECT_EQ(0x00112233u, smoothed.colour);
    EXPECT_EQ(77, smoothed.alpha);

    Drag(panel, kStrokeSoftnessSlider, {30});
    const BrushProperties softer = panel.GetProperties(&selected);
    EXPECT_EQ(30u, softer.softness);
    EXPECT_FLOAT_EQ(0.1f, softer.smoothing);

    // The line-editing box is its own setting.
    panel.SetShownForSelection(true);
    panel.OnCommand(kStrokeLineEditingCheck, BN_CLICKED);
    EXPECT_EQ(1, panel.GetProperties(&selected).lineEditing);
    EXPECT_EQ(0, panel.GetProperties(nullptr).lineEditing); // a new stroke never edits lines
}

TEST_F(StrokePanelTest, LoadedRecordsShowTheirValuesAndNewRecordsTakeThePanels)
{
    PencilOptionsPanel& pencil = Open<PencilOptionsPanel>();
    PencilProperties loaded;
    loaded.size = 42.4f;
    loaded.smoothing = 0.35f;
    loaded.paint = PaintValue::FromRgba(200, 100, 50, 64);
    pencil.LoadProperties(loaded);
    EXPECT_EQ(L"42", Field(pencil, kStrokeSizeSpin));
    EXPECT_EQ(35, pencil.GetSliderPos(kStrokeSmoothingSlider));
    EXPECT_EQ(25, pencil.GetSliderPos(kStrokeDensitySlider));
    EXPECT_EQ(loaded.paint.colour, colour.stroke.colour); // the colour panel shows the stroke's colour
    EXPECT_EQ((std::vector<StrokeNote>{{82, 35, 0}}), Notes());
    const PencilProperties made = pencil.GetProperties(nullptr);
    EXPECT_FLOAT_EQ(42.4f, made.size);
    EXPECT_FLOAT_EQ(0.35f, made.smoothing);
    EXPECT_EQ(64, made.paint.alpha);

    // A pencil's graded (or patterned) paint reaches the colour panel whole, and a density change to
    // the selected stroke keeps it.
    GradientStyle gradient;
    gradient.Init({0, 0}, {1, 1}, LColor{0, 255}, LColor{0xFFFFFF, 255});
    PencilProperties graded;
    graded.paint = PaintValue::FromGradient(gradient);
    pencil.LoadProperties(graded);
    EXPECT_TRUE(colour.stroke.IsGradient());
    Drag(pencil, kStrokeDensitySlider, {40});
    const PencilProperties thinner = pencil.GetProperties(&graded);
    EXPECT_TRUE(thinner.paint.IsGradient());
    EXPECT_EQ(102, thinner.paint.alpha);

    // The marker and the spray write their stroke kinds; only the exact kind is built or loaded.
    MarkerOptionsPanel& marker = Open<MarkerOptionsPanel>();
    SprayOptionsPanel& spray = Open<SprayOptionsPanel>();
    EXPECT_EQ(kMarkerStrokeKind, marker.GetProperties(nullptr).kind);
    EXPECT_EQ(kSprayStrokeKind, spray.GetProperties(nullptr).kind);
    SprayProperties sprayRecord;
    EXPECT_FALSE(marker.BuildStrokeRecord(sprayRecord, nullptr));
    EXPECT_FALSE(marker.LoadStrokeRecord(sprayRecord));
    EXPECT_TRUE(spray.BuildStrokeRecord(sprayRecord, nullptr));
    BrushProperties brushRecord;
    EXPECT_FALSE(pencil.BuildStrokeRecord(brushRecord, nullptr));
}

TEST_F(StrokePanelTest, MarkerTellsSizeBeforeApplyingAndPenIgnoresTheSameSize)
{
    MarkerOptionsPanel& marker = Open<MarkerOptionsPanel>();
    Type(marker, kStrokeSizeSpin, L"30");
    EXPECT_EQ((std::vector<StrokeNote>{{36, 30, 0}, {35, 0, 0}, {2, 0, 0}}), Notes());
    BrushOptionsPanel& brush = Open<BrushOptionsPanel>();
    Type(brush, kStrokeSizeSpin, L"30");
    EXPECT_EQ((std::vector<StrokeNote>{{2, 0, 0}, {36, 30, 0}, {35, 0, 0}}), Notes());
    PenOptionsPanel& pen = Open<PenOptionsPanel>();
    Type(pen, kStrokeSizeSpin, L"2"); // the pen's width is 2 already
    EXPECT_TRUE(Notes().empty());
}

TEST_F(StrokePanelTest, PenMenusStoreTheirChoicesAndOnlyTheChosenSettingReachesASelectedPen)
{
    PenOptionsPanel& pen = Open<PenOptionsPanel>();
    pen.OnCommand(kPenTypeCalligraphy1, 0);
    EXPECT_EQ(kPenCalligraphy2, pen.PenType()); // "Calligraphy 1" is pen type 2
    EXPECT_EQ((std::vector<StrokeNote>{{2, 0, 0}, {58, 2, 0}}), Notes());
    EXPECT_EQ(2299, PenTypePicture(pen.PenType()));
    EXPECT_EQ(2298, PenTypePicture(kPenCalligraphy1));

    PenProperties selected;
    selected.width = 9.0f;
    selected.lineJoin = 0;
    selected.penType = kPenPlain;
    pen.OnCommand(kPenJoinBeveled, 0);
    const PenProperties joined = pen.GetProperties(&selected);
    EXPECT_EQ(1, joined.lineJoin);
    EXPECT_EQ(kPenPlain, joined.penType);
    EXPECT_FLOAT_EQ(9.0f, joined.width);

    // A converted shape shows its line style; shown for the tool again, the menu's pen type returns.
    PenProperties outline;
    outline.penType = kPenShapeOutline;
    outline.lineStyle = 3;
    pen.SetShownForSelection(true);
    pen.LoadProperties(outline);
    EXPECT_EQ(3, pen.LineStyle());
    EXPECT_FALSE(pen.IsItemVisible(kPenTypeButton));
    EXPECT_TRUE(pen.IsItemVisible(kPenLineStyleButton));
    pen.OnCommand(kPenLineSolid + 1, 0);
    EXPECT_EQ(1, pen.GetProperties(&outline).lineStyle);
    pen.SetShownForSelection(false);
    EXPECT_EQ(kPenCalligraphy2, pen.PenType());
    EXPECT_TRUE(pen.IsItemVisible(kPenTypeButton));
}

TEST_F(StrokePanelTest, NewPenRecordTakesTheColourPanelsFillOnlyWhenItShows)
{
    PenOptionsPanel& pen = Open<PenOptionsPanel>();
    colour.fill = PaintValue::FromRgba(1, 2, 3, 0);
    EXPECT_EQ(nullptr, pen.GetProperties(nullptr).fill);
    colour.fill = PaintValue::FromRgba(1, 2, 3, 90);
    const PenProperties filled = pen.GetProperties(nullptr);
    ASSERT_NE(nullptr, filled.fill);
    EXPECT_EQ(90, filled.fill->alpha);
    EXPECT_EQ(255, filled.stroke.alpha);
    EXPECT_EQ(2, filled.lineJoin);
    // A width below 1 shows as 1.
    PenProperties thin;
    thin.width = 0.3f;
    pen.LoadProperties(thin);
    EXPECT_EQ(L"1", Field(pen, kStrokeSizeSpin));
}

// A point or warp handle held by the stroke edit tool offers "Apply" and "Cancel"; either tells 84 once
// and hides both again; a box drag, a released point and showing the panel again leave nothing pending.
TEST_F(StrokePanelTest, ADraggedPointOffersApplyAndCancelWhichEndThePendingEdit)
{
    PencilOptionsPanel& panel = Open<PencilOptionsPanel>();
    panel.SetShownForSelection(true);
    Notes().clear();
    auto shown = [&panel](int item) {
        return (GetWindowLongW(GetDlgItem(panel.Handle(), item), GWL_STYLE) & WS_VISIBLE) != 0;
    };
    StrokeEditTool tool(10.0f, false);
    panel.ShowEditToolState(&tool);
    tool.dragging = 1; // a drag of the box, not of a point
    panel.ShowEditToolState(&tool);
    EXPECT_FALSE(panel.EditPending());
    EXPECT_TRUE(Notes().empty());
    EXPECT_FALSE(shown(kStrokeApplyButton));

    const struct {
        bool point;
        bool warp;
        int button;
        WPARAM told;
    } rows[] = {{true, false, kStrokeApplyButton, 1}, {false, true, kStrokeCancelButton, 0}};
    for (const auto& row : rows) {
        tool.pointDragActive = row.point;
        tool.distortMode = row.warp;
        panel.ShowEditToolState(&tool);
        EXPECT_TRUE(panel.EditPending());
        EXPECT_EQ((std::vector<StrokeNote>{{109, 0, 0}}), Notes());
        EXPECT_TRUE(shown(kStrokeApplyButton));
        EXPECT_TRUE(shown(kStrokeCancelButton));
        Notes().clear();
        SendMessageW(panel.Handle(), WM_COMMAND, MAKEWPARAM(row.button, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(panel.Handle(), row.button)));
        EXPECT_EQ((std::vector<StrokeNote>{{84, row.told, 0}}), Notes());
        EXPECT_FALSE(panel.EditPending());
        EXPECT_FALSE(shown(kStrokeApplyButton));
        EXPECT_FALSE(shown(kStrokeCancelButton));
        Notes().clear();
    }
    // A point no longer held changes nothing; a pending edit goes when the host shows the panel again.
    tool.dragging = 0;
    panel.ShowEditToolState(&tool);
    EXPECT_FALSE(panel.EditPending());
    tool.dragging = 1;
    panel.ShowEditToolState(&tool);
    ASSERT_TRUE(panel.EditPending());
    panel.SetShownForSelection(true);
    EXPECT_FALSE(panel.EditPending());
    EXPECT_FALSE(shown(kStrokeApplyButton));
}

} // namespace
