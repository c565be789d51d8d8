// The shape option panels: the stroke width checks and their balloons, the size fields in the user's
// unit, the circle's square, the deferred apply of a held button, the records they build for a new
// element and for a selected one, and the star and bubble panels with their outlines.
#include "panels/shapes/BubbleOptionsPanel.h"
#include "panels/shapes/EllipseOptionsPanel.h"
#include "foundation/geometry/LineGeometry.h"
#include "panels/shapes/LineOptionsPanel.h"
#include "panels/shapes/PolygonOptionsPanel.h"
#include "panels/shapes/RectangleOptionsPanel.h"
#include "panels/shapes/StarOptionsPanel.h"
#include "panels/shapes/TriangleOptionsPanel.h"

#include "document/drawing/DrawingRecords.h"
#include "document/records/EffectStyles.h"
#include "imaging/LImage.h"
#include "panels/tests/KeptColourPanel.h"
#include "foundation/settings/LSettings.h"
#include "testsupport/DialogFixture.h"
#include "testsupport/NotificationSink.h"
#include "testsupport/SettingsTestRoot.h"
#include "ui/panels/PanelReleaseCheck.h"
#include "ui/panels/PanelStacking.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

bool g_shapeButtonHeld = false;
bool ShapeButtonHeld()
{
    return g_shapeButtonHeld;
}

// A shape panel in a column of a demo window, its notices recorded, the unit pinned to pixels.
class ShapePanelWindow : public SettingsTestRoot {
protected:
    void SetUp() override
    {
        SettingsTestRoot::SetUp();
        WriteSettingInt(L"Options", L"UnitDefault", 3);
        previousQuery = SetLeftButtonQueryForTesting(ShapeButtonHeld);
        g_shapeButtonHeld = false;
        owner = std::make_unique<uitest::Demo<>>();
        column.Create(owner->handle);
        MoveWindow(column.Handle(), 0, 0, 320, 900, TRUE);
        // Balloons show only over windows in sight.
        SetWindowPos(owner->handle, HWND_TOP, 0, 0, 340, 920, SWP_SHOWWINDOW);
        ShowWindow(column.Handle(), SW_SHOW);
        uitest::Pump();
    }
    void TearDown() override
    {
        column.DestroyPanels();
        if (column.Handle())
            DestroyWindow(column.Handle());
        owner.reset();
        SetLeftButtonQueryForTesting(previousQuery);
        SettingsTestRoot::TearDown();
    }
    template <typename Panel>
    Panel& Add(Panel* panel)
    {
        panel->SetCollapsed(false);
        EXPECT_TRUE(column.AddPanel(panel));
        uitest::Pump();
        sink.notices.clear();
        shown = panel;
        return *panel;
    }
    // Types into an edit as a paste does (one change notification).
    void Type(int edit, const wchar_t* text) { SetDlgItemTextW(shown->Handle(), edit, text); }
    // A radio button chosen as a click does: checked, its partner cleared, the click told.
    void Choose(int button, int partner)
    {
        SendDlgItemMessageW(shown->Handle(), button, BM_SETCHECK, BST_CHECKED, 0);
        SendDlgItemMessageW(shown->Handle(), partner, BM_SETCHECK, BST_UNCHECKED, 0);
        SendMessageW(shown->Handle(), WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(shown->Handle(), button)));
    }
    void Leave(int edit)
    {
        SendMessageW(shown->Handle(), WM_COMMAND, MAKEWPARAM(edit, EN_KILLFOCUS),
                     reinterpret_cast<LPARAM>(GetDlgItem(shown->Handle(), edit)));
    }
    std::wstring Text(int edit) const
    {
        wchar_t text[64] = {};
        GetDlgItemTextW(shown->Handle(), edit, text, 64);
        return text;
    }
    std::wstring Balloon() const
    {
        wchar_t text[260] = {};
        HWND tip = shown->BalloonWindow();
        if (!tip)
            return L"";
        TOOLINFOW tool = {};
        tool.cbSize = sizeof(tool);
        tool.hwnd = shown->Handle();
        tool.uId = reinterpret_cast<UINT_PTR>(shown->Balloon().item);
        tool.lpszText = text;
        SendMessageW(tip, TTM_GETTEXTW, 260, reinterpret_cast<LPARAM>(&tool));
        shown->CloseBalloon();
        return text;
    }
    std::vector<int> Codes()
    {
        std::vector<int> codes;
        for (const auto& notice : sink.notices)
            if (notice.code != 109)
                codes.push_back(notice.code);
        sink.notices.clear();
        return codes;
    }

    NotificationSink sink;
    KeptColourPanel colours{PaintValue::FromColour(LColor{RGB(10, 20, 30), 255}),
                            PaintValue::FromColour(LColor{RGB(0, 0, 255), 255}), L"Stroke"};
    std::unique_ptr<uitest::Demo<>> owner;
    OptionPanelHost column{nullptr};
    OptionPanel* shown = nullptr;
    bool (*previousQuery)() = nullptr;
};

const std::vector<int> kAppliedThenChanged = {kShapeNotifyApplied, kShapeNotifySettingsChanged};

} // namespace

TEST_F(ShapePanelWindow, SizeFieldsConvertInTheSettingsUnitAtTheResolution)
{
    const struct {
        int32_t unit;
        int32_t resolution;
        double pixels;
        double value;
    } rows[] = {
            {1, 72, 144.0, 5.08},   // centimetres
            {1, 96, 96.0, 2.54},    //
            {0, 96, 192.0, 2.0},    // inches
            {2, 72, 72.0, 25.4},    // millimetres
            {3, 300, 123.5, 123.5}, // pixels, the fraction kept
            {7, 72, 100.0, 0.0},    // an unknown unit
            {0, 0, 144.0, 2.0},     // no resolution counts as 72: no division by zero
    };
    for (const auto& row : rows) {
        WriteSettingInt(L"Options", L"UnitDefault", row.unit);
        DimensionFields fields;
        fields.resolution = row.resolution;
        EXPECT_NEAR(row.value, fields.PixelsToUnits(row.pixels), 1e-3) << row.unit;
    }
}

TEST(ShapePanelFields, OnlyAZeroWidthOverAFullyTransparentColourIsInvisible)
{
    GradientStyle gradient;
    gradient.Init({0, 0}, {1, 1}, LColor{0, 255}, LColor{0xFFFFFF, 255});
    PaintValue gradientPaint = PaintValue::FromGradient(gradient);
    gradientPaint.alpha = 0;
    const struct {
        float width;
        PaintValue paint;
        bool invisible;
    } rows[] = {{0.0f, PaintValue::FromColour(LColor{0, 0}), true},
                {0.0f, PaintValue::FromColour(LColor{0, 255}), false},
                {0.5f, PaintValue::FromColour(LColor{0, 0}), false},
                {0.0f, gradientPaint, false}};
    for (const auto& row : rows)
        EXPECT_EQ(row.invisible, IsOutlineInvisible(row.width, row.paint)) << row.width;
}

TEST_F(ShapePanelWindow, StrokeWidthShapesTheNextRectangleAndRefusesAnEmptyShape)
{
    auto& panel = Add(new RectangleOptionsPanel(kRectanglePanelId, &colours, sink.Window()));
    EXPECT_STREQ(L"Rectangle Options", panel.Title());
    Type(kShapeStrokeEdit, L"12");
    EXPECT_EQ(kAppliedThenChanged, Codes());
    RectangleProperties record;
    panel.GetProperties(record, nullptr);
    EXPECT_EQ(12.0f, record.strokeWidth);
    EXPECT_EQ(RGB(10, 20, 30), record.stroke.colour);
    ASSERT_NE(nullptr, record.fill);
    EXPECT_EQ(RGB(0, 0, 255), record.fill->colour);
    EXPECT_EQ(0.0f, record.bounds.right); // no bounds in tool mode

    // A gradient fill is kept; a transparent colour gives no fill, and in editing mode a width of 0 is
    // then refused and explained.
    GradientStyle gradient;
    gradient.Init({0, 0}, {1, 1}, LColor{0, 255}, LColor{0xFFFFFF, 255});
    colours.fill = PaintValue::FromGradient(gradient);
    panel.GetProperties(record, nullptr);
    ASSERT_NE(nullptr, record.fill);
    EXPECT_TRUE(record.fill->IsGradient());
    colours.fill = PaintValue::FromColour(LColor{RGB(0, 0, 255), 0});
    panel.GetProperties(record, nullptr);
    EXPECT_EQ(nullptr, record.fill);
    panel.SetSelectionMark(true, false);
    Type(kShapeStrokeEdit, L"0");
    EXPECT_EQ(L"Trying to create an empty shape element", Balloon());
    EXPECT_EQ(L"12", Text(kShapeStrokeEdit));
    EXPECT_EQ(12.0f, panel.StrokeWidth());
    EXPECT_TRUE(Codes().empty());

    // 600 changes nothing while typing; leaving the field sets 500 and says why.
    Type(kShapeStrokeEdit, L"600");
    EXPECT_EQ(12.0f, panel.StrokeWidth());
    EXPECT_TRUE(Codes().empty());
    Leave(kShapeStrokeEdit);
    EXPECT_EQ(L"Border width must be between 0 and 500", Balloon());
    EXPECT_EQ(500.0f, panel.StrokeWidth());
    EXPECT_EQ(kAppliedThenChanged, Codes());

    // A selected rectangle takes only the width: its own radius, bounds and paints stay.
    RectangleProperties selected;
    selected.cornerRadius = 9;
    selected.SetBounds(1, 2, 30, 40);
    selected.stroke = PaintValue::FromColour(LColor{RGB(200, 0, 0), 255});
    panel.GetProperties(record, &selected);
    EXPECT_EQ(500.0f, record.strokeWidth);
    EXPECT_EQ(9.0f, record.cornerRadius);
    EXPECT_EQ(30.0f, record.bounds.right);
    EXPECT_EQ(RGB(200, 0, 0), record.stroke.colour);

    // In tool mode a width of 0 over no fill is kept (the host explains the shape that is not made).
    panel.SetSelectionMark(false, false);
    Type(kShapeStrokeEdit, L"0");
    EXPECT_EQ(0.0f, panel.StrokeWidth());
    EXPECT_TRUE(Codes().empty());
}

TEST_F(ShapePanelWindow, RoundedCornersStayAtTheMinimumRadius)
{
    struct Case {
        int panelId;
        const wchar_t* title;
        float start;
        int lowest;
    };
    for (const Case& c : {Case{kRoundedRectanglePanelId, L"Rounded Rectangle Options", 5.0f, 5},
                          Case{kRectanglePanelId, L"Rectangle Options", 0.0f, 0}}) {
        auto& panel = Add(new RectangleOptionsPanel(c.panelId, &colours, sink.Window()));
        EXPECT_STREQ(c.title, panel.Title());
        EXPECT_EQ(c.start, panel.CornerRadius());
        panel.RevealSliders();
        // The slider stops at the minimum.
        SendDlgItemMessageW(panel.Handle(), kCornerSlider, TBM_SETPOS, TRUE, 0);
        SendMessageW(panel.Handle(), WM_HSCROLL, MAKEWPARAM(TB_ENDTRACK, 0),
                     reinterpret_cast<LPARAM>(GetDlgItem(panel.Handle(), kCornerSlider)));
        EXPECT_EQ(static_cast<float>(c.lowest), panel.CornerRadius()) << c.title;
        // A radius typed below the minimum is put back.
        Type(kCornerSpin + 1, L"3");
        EXPECT_EQ(static_cast<float>(c.lowest == 5 ? 5 : 3), panel.CornerRadius()) << c.title;
        Type(kCornerSpin + 1, L"40");
        EXPECT_EQ(40.0f, panel.CornerRadius());
        RectangleProperties selected;
        selected.strokeWidth = 7;
        RectangleProperties record;
        panel.GetProperties(record, &selected);
        EXPECT_EQ(40.0f, record.cornerRadius);
        EXPECT_EQ(7.0f, record.strokeWidth);
        RectangleProperties loaded;
        loaded.cornerRadius = 1;
        panel.LoadProperties(loaded);
        EXPECT_EQ(static_cast<float>(std::max(c.lowest, 1)), panel.CornerRadius()) << c.title;
    }
}

TEST_F(ShapePanelWindow, SizeFieldsShowTheUnitAndCheckTypedValues)
{
    WriteSettingInt(L"Options", L"UnitDefault", 1);
    auto& panel = Add(new TriangleOptionsPanel(&colours, sink.Window()));
    panel.SetSelectionMark(true, false);
    panel.SetResolution(72);
    panel.ShowElementBounds({10, 20, 154, 92});
    const int widthEdit = 3004 + 1;
    const int heightEdit = 3007 + 1;
    wchar_t label[64] = {};
    GetDlgItemTextW(panel.Handle(), 3003, label, 64);
    EXPECT_STREQ(L"Width (cm):", label);
    EXPECT_EQ(L"5.080", Text(widthEdit));
    EXPECT_EQ(L"2.540", Text(heightEdit));

    Type(widthEdit, L"2.54");
    EXPECT_EQ(kAppliedThenChanged, Codes());
    EXPECT_NEAR(82.0f, panel.Bounds().right, 1e-3f); // left 10 + 72 pixels
    EXPECT_NEAR(92.0f, panel.Bounds().bottom, 1e-3f);
    TriangleProperties selected;
    selected.strokeWidth = 3;
    TriangleProperties record;
    panel.GetProperties(record, &selected);
    EXPECT_NEAR(72.0f, record.bounds.right - record.bounds.left, 1e-3f);
    EXPECT_EQ(3.0f, record.strokeWidth);

    // A refresh with the shape's own bounds leaves the typing alone.
    Type(widthEdit, L"2.5");
    Codes();
    panel.ShowElementBounds(panel.Bounds());
    EXPECT_EQ(L"2.5", Text(widthEdit));

    const struct {
        const wchar_t* typed;
        const wchar_t* message;
    } refused[] = {{L"12000", L"Value exceeded max allowed width."}, {L"abc", L"Invalid value set."}};
    for (const auto& row : refused) {
        const LRectF before = panel.Bounds();
        Type(widthEdit, row.typed);
        EXPECT_EQ(row.message, Balloon()) << row.typed;
        EXPECT_EQ(L"2.500", Text(widthEdit)) << row.typed; // the shape's width again
        EXPECT_EQ(before.right, panel.Bounds().right);
        EXPECT_TRUE(Codes().empty());
    }
    Type(heightEdit, L"20000");
    EXPECT_EQ(L"Value exceeded max allowed height.", Balloon());
}

TEST_F(ShapePanelWindow, CircleWidthMakesASquare)
{
    auto& panel = Add(new EllipseOptionsPanel(&colours, sink.Window()));
    panel.SetSelectionMark(true, true);
    panel.ShowElementBounds({5, 5, 25, 35});
    Type(3004 + 1, L"40");
    EXPECT_EQ(L"40.000", Text(3007 + 1));
    EXPECT_EQ((LRectF{5, 5, 45, 45}.Differs(panel.Bounds())), false);
    Type(3007 + 1, L"0.25"); // below one pixel: one pixel
    EXPECT_EQ(6.0f, panel.Bounds().right);
    EXPECT_EQ(6.0f, panel.Bounds().bottom);
    // An ellipse keeps its own height.
    panel.SetSelectionMark(true, false);
    panel.ShowElementBounds({0, 0, 10, 30});
    Type(3004 + 1, L"40");
    EXPECT_EQ(40.0f, panel.Bounds().right);
    EXPECT_EQ(30.0f, panel.Bounds().bottom);
}

TEST_F(ShapePanelWindow, HeldButtonAppliesOnceAfterItsRelease)
{
    auto& panel = Add(new RectangleOptionsPanel(kRectanglePanelId, &colours, sink.Window()));
    panel.SetSelectionMark(true, false);
    g_shapeButtonHeld = true;
    Type(kShapeStrokeEdit, L"4");
    Type(kShapeStrokeEdit, L"5");
    EXPECT_EQ((std::vector<int>{kShapeNotifySettingsChanged, kShapeNotifySettingsChanged}), Codes());
    ASSERT_TRUE(panel.IsApplyPending());
    // The timer fires while the button is still down: it waits again.
    // The timer's message as the message loop hands it to the timer procedure.
    const auto tick = [&] { LTimer::CallbackProc(panel.ApplyTimerWindow(), WM_TIMER, panel.ApplyTimerId(), 0); };
    tick();
    EXPECT_TRUE(panel.IsApplyPending());
    EXPECT_TRUE(Codes().empty());
    g_shapeButtonHeld = false;
    tick();
    EXPECT_FALSE(panel.IsApplyPending());
    EXPECT_EQ(std::vector<int>{kShapeNotifyApplied}, Codes());
    EXPECT_EQ(5.0f, panel.StrokeWidth());
    // In tool mode a held button does not wait.
    panel.SetSelectionMark(false, false);
    g_shapeButtonHeld = true;
    Type(kShapeStrokeEdit, L"6");
    EXPECT_EQ(kAppliedThenChanged, Codes());
    g_shapeButtonHeld = false;
}

TEST_F(ShapePanelWindow, PolygonSidesAndBlendModeReachTheRecord)
{
    auto& panel = Add(new PolygonOptionsPanel(&colours, sink.Window()));
    Type(kSidesSpin + 1, L"7");
    EXPECT_EQ(kAppliedThenChanged, Codes());
    PolygonProperties record;
    panel.GetProperties(record, nullptr);
    EXPECT_EQ(7, record.sides);
    Type(kSidesSpin + 1, L"12");
    EXPECT_EQ(7, panel.Sides());
    Leave(kSidesSpin + 1);
    EXPECT_EQ(L"Number of sides must be between 3 and 10", Balloon());
    EXPECT_EQ(10, panel.Sides());
    EXPECT_EQ(kAppliedThenChanged, Codes()); // the clamped value is applied
    PolygonProperties selected;
    selected.strokeWidth = 9;
    panel.GetProperties(record, &selected);
    EXPECT_EQ(10, record.sides);
    EXPECT_EQ(9.0f, record.strokeWidth);

    // The blend row: ten modes; a choice is sent at once and taken by a selected polygon; leaving the
    // editing mode sets "None" again.
    panel.RevealBlendRow();
    panel.SetSelectionMark(true, false);
    EXPECT_EQ(10, SendDlgItemMessageW(panel.Handle(), 3014, CB_GETCOUNT, 0, 0));
    SendDlgItemMessageW(panel.Handle(), 3014, CB_SETCURSEL, 3, 0);
    SendMessageW(panel.Handle(), WM_COMMAND, MAKEWPARAM(3014, CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(GetDlgItem(panel.Handle(), 3014)));
    EXPECT_EQ(std::vector<int>{kShapeNotifyApplied}, Codes());
    panel.GetProperties(record, &selected);
    EXPECT_EQ(3, record.blendMode);
    EXPECT_EQ(selected.sides, record.sides);
    panel.SetSelectionMark(false, false);
    EXPECT_EQ(0, panel.BlendMode());
    EXPECT_EQ(0, SendDlgItemMessageW(panel.Handle(), 3014, CB_GETCURSEL, 0, 0));
}

TEST_F(ShapePanelWindow, BubbleCalloutFollowsItsButtonsAndWidthsKeepTheirBounds)
{
    auto& bubble = Add(new BubbleOptionsPanel(&colours, sink.Window()));
    EXPECT_EQ(1, bubble.GetCalloutKind());
    const struct {
        int button;
        int partner;
        int32_t kind;
    } clicks[] = {{kPositionLeft, kPositionRight, 3},
                  {kDirectionRight, kDirectionLeft, 2},
                  {kPositionRight, kPositionLeft, 0},
                  {kDirectionLeft, kDirectionRight, 1}};
    for (const auto& click : clicks) {
        Choose(click.button, click.partner);
        EXPECT_EQ(click.kind, bubble.GetCalloutKind()) << click.button;
        EXPECT_EQ(click.kind, bubble.StoredCallout()) << click.button;
        EXPECT_EQ(std::vector<int>{kShapeNotifySettingsChanged}, Codes());
    }
    // 0 passes the check but the bubble's arrows stop at 1; the star takes 0.
    Type(kOutlineWidthEdit, L"0");
    EXPECT_EQ(1.0f, bubble.StrokeWidth());
    Type(kOutlineWidthEdit, L"501");
    EXPECT_EQ(1.0f, bubble.StrokeWidth());
    Leave(kOutlineWidthEdit);
    EXPECT_EQ(L"Border width must be between 0 and 500", Balloon());
    EXPECT_EQ(500.0f, bubble.StrokeWidth());
    // The preview: the field's width, the colour panel's paints, round caps and join, closed at (0, 50).
    std::unique_ptr<StyledPath> preview(bubble.BuildPreview());
    ASSERT_NE(nullptr, preview);
    EXPECT_EQ(500.0f, preview->strokeWidth);
    EXPECT_EQ(RGB(10, 20, 30), preview->stroke.colour);
    ASSERT_NE(nullptr, preview->fill);
    EXPECT_EQ(RGB(0, 0, 255), preview->fill->colour);
    ASSERT_NE(nullptr, preview->penStyle);
    EXPECT_EQ(LPenStyle::CapRound, preview->penStyle->startCap);
    EXPECT_EQ(LPenStyle::CapRound, preview->penStyle->endCap);
    EXPECT_EQ(LPenStyle::JoinRound, preview->penStyle->lineJoin);
    LPointF last = {};
    ASSERT_TRUE(preview->outline.GetLastPoint(last));
    EXPECT_EQ(0.0f, last.x);
    EXPECT_EQ(50.0f, last.y);
    EXPECT_EQ(125.0f, preview->bounds.bottom);

    auto& star = Add(new StarOptionsPanel(&colours, sink.Window()));
    Type(kOutlineWidthEdit, L"0");
    EXPECT_EQ(0.0f, star.StrokeWidth());
    EXPECT_EQ(std::vector<int>{kShapeNotifySettingsChanged}, Codes());
    star.ExpandControls();
    SendDlgItemMessageW(star.Handle(), kStarSlider, TBM_SETPOS, TRUE, 33);
    SendMessageW(star.Handle(), WM_HSCROLL, MAKEWPARAM(TB_ENDTRACK, 0),
                 reinterpret_cast<LPARAM>(GetDlgItem(star.Handle(), kStarSlider)));
    EXPECT_EQ(33.0f, star.StrokeWidth());
    EXPECT_EQ(L"33", Text(kOutlineWidthEdit));
    std::unique_ptr<StyledPath> starPreview(star.BuildPreview());
    ASSERT_NE(nullptr, starPreview);
    EXPECT_EQ(10, starPreview->outline.PointCount());
    EXPECT_EQ(33.0f, starPreview->strokeWidth);
}

// Each callout group box spans the content width and holds its two radio buttons side by side below
// its caption, each (width - 2 x 7 - 4 units) / 2 wide, 7 units in; both groups lie inside the panel.
TEST_F(ShapePanelWindow, BubbleCalloutGroupsHoldTheirButtonsSideBySide)
{
    auto& bubble = Add(new BubbleOptionsPanel(&colours, sink.Window()));
    const auto place = [&](int id) {
        RECT box = {};
        HWND item = GetDlgItem(bubble.Handle(), id);
        GetWindowRect(item, &box);
        MapWindowPoints(nullptr, bubble.Handle(), reinterpret_cast<POINT*>(&box), 2);
        return box;
    };
    RECT client = {};
    GetClientRect(bubble.Handle(), &client);
    const int margin = bubble.DialogUnitsToPixelsX(7);
    const int gap = bubble.DialogUnitsToPixelsX(4);
    const int caption = bubble.MeasureTextHeight(500, L"Ly");
    const struct {
        int group, first, second;
    } groups[] = {{kPositionGroup, kPositionLeft, kPositionRight}, {kDirectionGroup, kDirectionLeft, kDirectionRight}};
    for (const auto& group : groups) {
        const RECT box = place(group.group);
        const RECT first = place(group.first);
        const RECT second = place(group.second);
        const int width = box.right - box.left;
        const int radio = (width - 2 * margin - gap) / 2;
        EXPECT_EQ(box.left + margin, first.left) << group.group;
        EXPECT_EQ(radio, first.right - first.left) << group.group;
        EXPECT_EQ(first.right + gap, second.left) << group.group;
        EXPECT_EQ(radio, second.right - second.left) << group.group;
        EXPECT_LE(second.right, box.right - margin) << group.group;
        EXPECT_GE(first.top, box.top + caption) << group.group;
        EXPECT_LE(first.bottom, box.bottom) << group.group;
        EXPECT_LE(box.right, client.right) << group.group;
        EXPECT_LE(box.bottom, client.bottom) << group.group;
    }
}

// Every row label gets the room its text takes in the panel's font, in both layouts.
TEST_F(ShapePanelWindow, RowLabelsAreNeverCutOff)
{
    auto& rectangle = Add(new RectangleOptionsPanel(kRoundedRectanglePanelId, &colours, sink.Window()));
    auto& polygon = Add(new PolygonOptionsPanel(&colours, sink.Window()));
    const struct {
        ShapePanel* panel;
        int label;
    } rows[] = {{&rectangle, kCornerLabel}, {&polygon, kSidesLabel}, {&rectangle, kShapeStrokeLabel}};
    for (bool sliders : {false, true}) {
        if (sliders) {
            rectangle.UseSliderLayout();
            polygon.UseSliderLayout();
            uitest::Pump();
        }
        for (const auto& row : rows) {
            RECT box = {};
            GetClientRect(GetDlgItem(row.panel->Handle(), row.label), &box);
            EXPECT_GE(box.right, row.panel->GetItemTextWidth(row.label)) << row.label << (sliders ? " sliders" : "");
        }
    }
}

// A new star's fill record: the panel's width, the stroke paint, and the fill paint only when it paints.
TEST_F(ShapePanelWindow, StarFillRecordTakesTheWidthAndAFillThatPaints)
{
    auto& star = Add(new StarOptionsPanel(&colours, sink.Window()));
    Type(kOutlineWidthEdit, L"14");
    LImage pattern;
    const struct {
        uint8_t alpha;
        LImage* pattern;
        bool filled;
    } rows[] = {{255, nullptr, true}, {1, nullptr, true}, {0, nullptr, false}, {0, &pattern, true}};
    for (const auto& row : rows) {
        colours.fill = PaintValue::FromColour(LColor{RGB(0, 0, 255), row.alpha});
        colours.fill.pattern = row.pattern;
        OwnFillRecord record;
        record.strokeWidth = 99.0f;
        ASSERT_TRUE(star.BuildStarFill(record));
        EXPECT_EQ(14.0f, record.strokeWidth);
        EXPECT_EQ(RGB(10, 20, 30), record.stroke.colour);
        EXPECT_EQ(row.filled ? &record.ownFill : nullptr, record.fill) << int(row.alpha);
        EXPECT_EQ(RGB(0, 0, 255), record.ownFill.colour);
        EXPECT_EQ(nullptr, record.shadow);
        colours.fill.pattern = nullptr;
    }
    // Other panels build no star fill.
    auto& bubble = Add(new BubbleOptionsPanel(&colours, sink.Window()));
    OwnFillRecord untouched;
    untouched.strokeWidth = 7.0f;
    EXPECT_FALSE(bubble.BuildStarFill(untouched));
    EXPECT_EQ(7.0f, untouched.strokeWidth);
}

namespace {

int g_lineMenuAnswer = 0;
int g_lineMenuEntries = 0;
int AnswerLineMenu(HMENU menu)
{
    g_lineMenuEntries = GetMenuItemCount(menu);
    return g_lineMenuAnswer;
}

} // namespace

TEST_F(ShapePanelWindow, LineWidthCapsAndDashesReachTheRecord)
{
    LineOptionsPanel::SetMenuChooserForTesting(AnswerLineMenu);
    auto& panel = Add(new LineOptionsPanel(&colours, sink.Window()));
    // A typed 0 is taken (the arrows stop at 1); 600 is refused with a balloon and the old width.
    Type(kLineWidthEdit, L"0");
    EXPECT_EQ(0.0f, panel.LineWidth());
    EXPECT_EQ((std::vector<int>{kShapeNotifyApplied, kShapeNotifySettingsChanged, 36}), Codes());
    Type(kLineWidthEdit, L"7");
    Codes();
    Type(kLineWidthEdit, L"600");
    EXPECT_EQ(L"Line width must be between 0 and 500", Balloon());
    EXPECT_EQ(L"7", Text(kLineWidthEdit));
    EXPECT_EQ(7.0f, panel.LineWidth());
    EXPECT_TRUE(Codes().empty());

    // "End" opens the seven caps; "Arrow" stores 4 and shows its picture.
    g_lineMenuAnswer = 1018;
    SendMessageW(panel.Handle(), WM_COMMAND, MAKEWPARAM(kLineEndButton, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(panel.Handle(), kLineEndButton)));
    EXPECT_EQ(7, g_lineMenuEntries);
    EXPECT_EQ(4, panel.EndCap());
    EXPECT_EQ(2334, panel.ShownBitmap(kLineEndButton));
    EXPECT_EQ(std::vector<int>{kShapeNotifyApplied}, Codes());
    g_lineMenuAnswer = 1025; // "Body": Half Dot
    SendMessageW(panel.Handle(), WM_COMMAND, MAKEWPARAM(kLineBodyButton, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(panel.Handle(), kLineBodyButton)));
    EXPECT_EQ(10, g_lineMenuEntries);
    EXPECT_EQ(8, panel.DashStyle());

    LineProperties record;
    panel.GetProperties(record, nullptr);
    EXPECT_EQ(7.0f, record.strokeWidth);
    EXPECT_EQ(4, record.endCap);
    EXPECT_EQ(8, record.dashStyle);
    EXPECT_EQ(RGB(10, 20, 30), record.stroke.colour);
    LineProperties selected;
    selected.strokeWidth = 3;
    panel.GetProperties(record, &selected); // only the dash changed last
    EXPECT_EQ(8, record.dashStyle);
    EXPECT_EQ(3.0f, record.strokeWidth);
    EXPECT_EQ(0, record.endCap);

    // Stored values without a picture of their own show "Flat" and "Solid".
    EXPECT_EQ(2315, LineStartCapBitmap(1));
    EXPECT_EQ(2312, LineEndCapBitmap(1));
    EXPECT_EQ(2318, LineDashBitmap(5));
    EXPECT_EQ(2318, LineDashBitmap(11));
    LineOptionsPanel::SetMenuChooserForTesting(nullptr);
}

// The width row, then (slider layout) the slider row, then "Start" and "End" side by side and "Body"
// below: no row overlaps the next, and the last ends inside the panel in both layouts.
TEST_F(ShapePanelWindow, LineRowsFollowOneAnotherInBothLayouts)
{
    auto& panel = Add(new LineOptionsPanel(&colours, sink.Window()));
    const auto place = [&](int id) {
        RECT box = {};
        GetWindowRect(GetDlgItem(panel.Handle(), id), &box);
        MapWindowPoints(nullptr, panel.Handle(), reinterpret_cast<POINT*>(&box), 2);
        return box;
    };
    for (bool sliders : {false, true}) {
        if (sliders) {
            panel.UseSliderLayout();
            // The host lays its column out again when a panel's height changes (notification 109).
            MoveWindow(column.Handle(), 0, 0, 321, 900, TRUE);
            uitest::Pump();
        }
        RECT client = {};
        GetClientRect(panel.Handle(), &client);
        const RECT label = place(kLineWidthLabel);
        const RECT field = place(kLineWidthEdit);
        const RECT start = place(kLineStartButton);
        const RECT end = place(kLineEndButton);
        const RECT body = place(kLineBodyButton);
        int rowBottom = std::max(label.bottom, field.bottom);
        if (sliders) {
            const RECT slider = place(kLineWidthSlider);
            EXPECT_GE(slider.top, label.bottom - 2);
            EXPECT_GE(field.top, label.bottom - 2);
            EXPECT_EQ(slider.right, field.left);
            rowBottom = std::max(slider.bottom, field.bottom);
        } else {
            EXPECT_EQ(label.top, field.top);
        }
        EXPECT_GE(start.top, rowBottom) << sliders;
        EXPECT_EQ(start.top, end.top) << sliders;
        EXPECT_EQ(start.right - start.left, end.right - end.left) << sliders;
        EXPECT_EQ(start.left, body.left) << sliders;
        EXPECT_NEAR(end.right, body.right, 1) << sliders; // halves of an odd width
        EXPECT_GT(body.top, start.bottom) << sliders;
        EXPECT_LE(body.bottom + panel.DialogUnitsToPixelsY(7), client.bottom + 1) << sliders;
    }
}

// The owner-drawn "Start", "End" and "Body" buttons paint a face and their picture: printed into a
// magenta bitmap, most of each button is covered.
TEST_F(ShapePanelWindow, LinePictureButtonsPaintThemselves)
{
    auto& panel = Add(new LineOptionsPanel(&colours, sink.Window()));
    for (int id : {kLineStartButton, kLineEndButton, kLineBodyButton}) {
        HWND button = GetDlgItem(panel.Handle(), id);
        RECT box = {};
        GetClientRect(button, &box);
        ASSERT_GT(box.right, 0) << id;
        ASSERT_GT(box.bottom, 0) << id;
        HDC screen = GetDC(nullptr);
        HDC dc = CreateCompatibleDC(screen);
        HBITMAP bitmap = CreateCompatibleBitmap(screen, box.right, box.bottom);
        ReleaseDC(nullptr, screen);
        HGDIOBJ old = SelectObject(dc, bitmap);
        HBRUSH magenta = CreateSolidBrush(RGB(255, 0, 255));
        FillRect(dc, &box, magenta);
        DeleteObject(magenta);
        SendMessageW(button, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
        int covered = 0;
        for (int y = 0; y < box.bottom; ++y)
            for (int x = 0; x < box.right; ++x)
                covered += GetPixel(dc, x, y) != RGB(255, 0, 255) ? 1 : 0;
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
        EXPECT_GT(covered, box.right * box.bottom / 2) << id;
    }
}

TEST(ShapeOutlines, BubbleTailAndStarCornersLieWhereTheyShould)
{
    BubbleSegment segments[kBubblePreviewSegments];
    const struct {
        int32_t kind;
        LPointF tip;
    } tails[] = {{0, {62.5f, 125}}, {1, {62.5f, 125}}, {2, {37.5f, 125}}, {3, {37.5f, 125}}};
    for (const auto& tail : tails) {
        ASSERT_TRUE(BuildBubblePreviewOutline(tail.kind, segments));
        bool found = false;
        for (const BubbleSegment& segment : segments)
            found = found || (segment.end.x == tail.tip.x && segment.end.y == tail.tip.y);
        EXPECT_TRUE(found) << tail.kind;
        EXPECT_EQ(0.0f, segments[kBubblePreviewSegments - 1].end.x); // closed at (0, 50)
        EXPECT_EQ(50.0f, segments[kBubblePreviewSegments - 1].end.y);
    }
    EXPECT_FALSE(BuildBubblePreviewOutline(4, segments));

    LPointF star[10];
    ASSERT_TRUE(BuildStarPreviewOutline(star));
    // Outer corners on the circle of radius 50 about the centre, inner points well inside it.
    for (int i = 0; i < 10; ++i) {
        const float dx = star[i].x - 50.0f;
        const float dy = star[i].y - 50.0f;
        const float radius = std::sqrt(dx * dx + dy * dy);
        if (i % 2 == 0)
            EXPECT_NEAR(50.0f, radius, 0.5f) << i;
        else
            EXPECT_LT(radius, 30.0f) << i;
    }
}

TEST(ShapeOutlines, IntersectLinesSolvesVerticalLinesAndRefusesParallelOnes)
{
    const struct {
        LPointF a1, a2, b1, b2;
        bool crosses;
        LPointF at;
    } rows[] = {
            {{0, 0}, {10, 10}, {0, 10}, {10, 0}, true, {5, 5}},  //
            {{5, 0}, {5, 10}, {0, 0}, {10, 10}, true, {5, 5}},   // first vertical
            {{0, 2}, {10, 2}, {3, -1}, {3, 8}, true, {3, 2}},    // second vertical
            {{0, 0}, {10, 10}, {0, 1}, {10, 11}, false, {0, 0}}, // parallel
            {{1, 0}, {1, 5}, {2, 0}, {2, 5}, false, {0, 0}},     // both vertical
    };
    for (const auto& row : rows) {
        LPointF out = {-99, -99};
        EXPECT_EQ(row.crosses, IntersectLines(row.a1, row.a2, row.b1, row.b2, out));
        if (row.crosses) {
            EXPECT_NEAR(row.at.x, out.x, 1e-4f);
            EXPECT_NEAR(row.at.y, out.y, 1e-4f);
        } else {
            EXPECT_EQ(-99.0f, out.x);
        }
    }
}
