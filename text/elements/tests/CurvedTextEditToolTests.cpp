// The curved-text edit tool: typing and formatting runs, the caret under a click and the keys, the
// curve's points and its scaling.
#include "document/paths/EditablePath.h"
#include "document/paths/PathPoint.h"
#include "document/records/PaintValue.h"
#include "imaging/LImage.h"
#include "imaging/PixelFormat.h"
#include "text/elements/CurvedTextEditTool.h"
#include "text/elements/CurvedTextPresets.h"
#include "text/elements/tests/TextTestSupport.h"

#include "testsupport/DibCanvas.h"
#include "testsupport/GdiplusSession.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace {

const bool kGdiplusCurvedTool = RegisterGdiplusSession();

class CurvedTextEditToolTest : public text_test::TextFlagsTest {
protected:
    void SetUp() override
    {
        text_test::TextFlagsTest::SetUp();
        SetToolKeyStateForTesting(0, 0);
    }
    void TearDown() override
    {
        SetToolKeyStateForTesting(-1, -1);
        text_test::TextFlagsTest::TearDown();
    }

    // A straight baseline from (0, 100) to (600, 100) with the points given in between, and the text in
    // Arial 20.
    static void Prepare(CurvedTextEditTool& tool, const wchar_t* text, int middlePoints = 0)
    {
        EditablePath path(1000, 1000);
        path.AddPoint(PathPoint::NewWithHandles({0, 100}, {0, 100}, {0, 100}), false, false);
        for (int i = 1; i <= middlePoints; ++i) {
            const float x = 600.0f * static_cast<float>(i) / static_cast<float>(middlePoints + 1);
            path.AddPoint(PathPoint::NewWithHandles({x, 100}, {x, 100}, {x, 100}), false, false);
        }
        path.AddPoint(PathPoint::NewWithHandles({600, 100}, {600, 100}, {600, 100}), false, false);
        tool.SetPath(&path, 1, 1);
        tool.SetScale(1.0f);
        tool.SetFont(L"Arial", 20, 1.0f, false, false, false);
        if (text[0])
            tool.InsertText(text);
    }

    static std::wstring Text(const CurvedTextEditTool& tool)
    {
        std::wstring text;
        for (const TextRun* run = tool.runs; run; run = run->next)
            text += run->text.Text();
        return text;
    }

    static bool Key(CurvedTextEditTool& tool, int key)
    {
        bool redraw = false;
        bool changed = false;
        return tool.OnKeyDown(key, redraw, changed);
    }
};

TEST_F(CurvedTextEditToolTest, TypingAndFormattingSplitTheRunsOnlyWhereNeeded)
{
    CurvedTextEditTool tool(nullptr);
    Prepare(tool, L"abcdef");
    EXPECT_EQ(1u, CountTextRuns(tool.runs));
    EXPECT_EQ(6u, tool.GlyphCount());
    EXPECT_EQ(6, tool.caret);

    // Bold over "cd": three runs, only the middle one bold.
    tool.anchor = 2;
    tool.caret = 4;
    tool.SetFont(L"Arial", 20, 1.0f, true, false, false);
    ASSERT_EQ(3u, CountTextRuns(tool.runs));
    EXPECT_EQ(0, tool.runs->bold);
    EXPECT_EQ(1, tool.runs->next->bold);
    EXPECT_EQ(std::wstring(L"cd"), tool.runs->next->text.Text());
    EXPECT_EQ(0, tool.runs->next->next->bold);

    // A red character typed into the first run splits it around the new one.
    tool.anchor = -1;
    tool.caret = 1;
    tool.LoadFormatAtCaret();
    tool.SetTextColor(LColor{0x0000FF, 255});
    EXPECT_TRUE(tool.OnChar(L'X'));
    EXPECT_EQ(L"aXbcdef", Text(tool));
    EXPECT_EQ(5u, CountTextRuns(tool.runs));
    EXPECT_EQ(2, tool.caret);

    // A selection across runs is deleted whole; Backspace takes the character before the caret.
    tool.anchor = 1;
    tool.caret = 4;
    tool.DeleteChar(true);
    EXPECT_EQ(L"adef", Text(tool));
    EXPECT_EQ(1, tool.caret);
    EXPECT_TRUE(tool.OnChar(VK_BACK));
    EXPECT_EQ(L"def", Text(tool));
    EXPECT_EQ(0, tool.caret);
}

TEST_F(CurvedTextEditToolTest, TheFirstCharacterTypedReplacesAReplaceableText)
{
    struct Case {
        const char* name;
        const wchar_t* typed; // VK_BACK counts as a character
        const wchar_t* expected;
    };
    const Case cases[] = {
            {"a character replaces all", L"X", L"X"},
            {"only the first one does", L"XY", L"XY"},
            {"Backspace keeps the text and the mark goes", L"\bZ", L"Sample TexZ"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CurvedTextEditTool tool(nullptr);
        Prepare(tool, L"Sample Text");
        tool.textReplaceable = 1;
        for (const wchar_t* typed = c.typed; *typed; ++typed)
            EXPECT_TRUE(tool.OnChar(*typed));
        EXPECT_EQ(c.expected, Text(tool));
        EXPECT_EQ(0, tool.textReplaceable);
    }
    // Without the mark a character goes in at the caret.
    CurvedTextEditTool plain(nullptr);
    Prepare(plain, L"ab");
    plain.caret = 1;
    EXPECT_TRUE(plain.OnChar(L'X'));
    EXPECT_EQ(L"aXb", Text(plain));
}

TEST_F(CurvedTextEditToolTest, AClickFarFromEveryGlyphKeepsTheCaret)
{
    CurvedTextEditTool tool(nullptr);
    Prepare(tool, L"abcdef");
    tool.caret = 3;
    ASSERT_NE(nullptr, tool.glyphs);
    const LPointF start = tool.glyphs->startPoint;
    // The caret offset point of a glyph lies 40 units along its normal (up from a straight baseline).
    struct Case {
        float dy;
        int32_t expected;
    };
    for (const Case c : {Case{-81.0f, -1}, Case{81.0f, -1}, Case{-20.0f, 0}}) {
        SCOPED_TRACE(c.dy);
        EXPECT_EQ(c.expected, tool.CaretFromPoint(start.x, start.y + c.dy));
    }
    // Inside the box but far from the glyphs the press is not a caret move: it moves the curve.
    const LRectF box = tool.GetBounds();
    ASSERT_GT(start.y - 5.0f, box.top);
    bool redraw = false;
    bool changed = false;
    tool.OnMouseDown(500.0f, start.y - 5.0f, redraw, changed);
    EXPECT_EQ(3, tool.caret);
    EXPECT_FALSE(tool.selectingText);
    EXPECT_TRUE(tool.moving);
    tool.OnMouseUp(500.0f, start.y - 5.0f, redraw, changed);
    tool.OnMouseDown(start.x, start.y - 10.0f, redraw, changed);
    EXPECT_EQ(0, tool.caret);
    EXPECT_TRUE(tool.selectingText);
}

TEST_F(CurvedTextEditToolTest, CaretKeysStopAtTheEnds)
{
    CurvedTextEditTool tool(nullptr);
    Prepare(tool, L"abc");
    const std::wstring before = Text(tool);
    tool.caret = 3;
    EXPECT_TRUE(Key(tool, VK_RIGHT));
    EXPECT_EQ(3, tool.caret);
    tool.caret = 0;
    EXPECT_TRUE(Key(tool, VK_LEFT));
    EXPECT_EQ(0, tool.caret);
    EXPECT_EQ(-1, tool.anchor);

    EXPECT_TRUE(Key(tool, 'A' | 0x20000));
    EXPECT_EQ(3, tool.caret);
    EXPECT_EQ(0, tool.anchor);
    // After select-all Left goes to the start and ends the selection; Shift+End selects to the end.
    EXPECT_TRUE(Key(tool, VK_LEFT));
    EXPECT_EQ(0, tool.caret);
    EXPECT_EQ(-1, tool.anchor);
    EXPECT_TRUE(Key(tool, VK_END | 0x40000));
    EXPECT_EQ(3, tool.caret);
    EXPECT_EQ(0, tool.anchor);
    EXPECT_EQ(before, Text(tool));

    // Right after select-all collapses the selection at the end; the select-all is over then, so Left
    // steps back one glyph instead of jumping to the start.
    EXPECT_TRUE(Key(tool, 'A' | 0x20000));
    EXPECT_TRUE(Key(tool, VK_RIGHT));
    EXPECT_EQ(3, tool.caret);
    EXPECT_EQ(-1, tool.anchor);
    EXPECT_TRUE(Key(tool, VK_LEFT));
    EXPECT_EQ(2, tool.caret);
}

TEST_F(CurvedTextEditToolTest, ACurveKeepsAtLeastTwoPoints)
{
    struct Case {
        int middlePoints;
        bool deleted;
    };
    for (const Case c : {Case{0, false}, Case{1, true}}) {
        SCOPED_TRACE(c.middlePoints);
        CurvedTextEditTool tool(nullptr);
        Prepare(tool, L"ab", c.middlePoints);
        const uint32_t count = tool.baseline->GetPointCount();
        bool redraw = false;
        bool changed = false;
        // A press on the last anchor chooses it.
        ASSERT_TRUE(tool.OnMouseDown(600, 100, redraw, changed));
        tool.OnMouseUp(600, 100, redraw, changed);
        ASSERT_EQ(tool.path.Last(), tool.selectedPoint);
        EXPECT_EQ(c.deleted, tool.OnCommand(kCurvedTextDeletePoint, redraw, changed));
        EXPECT_EQ(c.deleted ? count - 1 : count, tool.baseline->GetPointCount());
        EXPECT_EQ(tool.baseline->GetPointCount(), tool.path.GetPointCount());
        if (!c.deleted) {
            EXPECT_EQ(600.0f, tool.baseline->Last()->position.x);
            EXPECT_EQ(0.0f, tool.baseline->First()->position.x);
        }
    }
}

TEST_F(CurvedTextEditToolTest, AnchorEditsAreBezierStepsThatUndoAndRedo)
{
    CurvedTextEditTool tool(nullptr);
    Prepare(tool, L"abc", 1);
    bool redraw = false;
    bool changed = false;
    const float firstGlyphY = tool.glyphs->startPoint.y;
    // The middle anchor dragged 60 units up: the baseline and the glyphs on it follow.
    ASSERT_TRUE(tool.OnMouseDown(300, 100, redraw, changed));
    tool.OnMouseMove(300, 70, redraw, changed, nullptr, nullptr, nullptr);
    tool.OnMouseMove(300, 40, redraw, changed, nullptr, nullptr, nullptr);
    tool.OnMouseUp(300, 40, redraw, changed);
    EXPECT_TRUE(changed);
    EXPECT_EQ(40.5f, tool.baseline->GetPointAt(1)->position.y);
    EXPECT_NE(firstGlyphY, tool.glyphs->startPoint.y);
    ASSERT_TRUE(tool.CanUndo());
    wchar_t name[kUndoNameSize];
    tool.GetUndoName(name);
    EXPECT_STREQ(L"Bezier Widget Path Modifications", name);

    // The anchor's menu deletes it as a second step.
    void* menu = nullptr;
    tool.OnRightButtonDown(300, 40, &menu);
    ASSERT_NE(nullptr, menu);
    EXPECT_EQ(2, GetMenuItemCount(static_cast<HMENU>(menu)));
    DestroyMenu(static_cast<HMENU>(menu));
    ASSERT_TRUE(tool.OnCommand(kCurvedTextDeletePoint, redraw, changed));
    EXPECT_EQ(2u, tool.baseline->GetPointCount());

    // Undo and Redo go through the widget's steps and the baseline follows each.
    struct Step {
        int command;
        uint32_t points;
        float middleY; // of anchor 1 when there are three
    };
    for (const Step step : {Step{kBezierCommandUndo, 3, 40.5f}, Step{kBezierCommandUndo, 3, 100.0f},
                            Step{kBezierCommandRedo, 3, 40.5f}, Step{kBezierCommandRedo, 2, 0.0f}}) {
        SCOPED_TRACE(step.command);
        ASSERT_TRUE(tool.OnCommand(step.command, redraw, changed));
        EXPECT_TRUE(changed);
        ASSERT_EQ(step.points, tool.baseline->GetPointCount());
        if (step.points == 3) {
            EXPECT_EQ(step.middleY, tool.baseline->GetPointAt(1)->position.y);
        }
        EXPECT_EQ(nullptr, tool.selectedPoint);
    }
    EXPECT_FALSE(tool.CanRedo());
    EXPECT_NEAR(firstGlyphY, tool.glyphs->startPoint.y, 0.01f);
}

TEST_F(CurvedTextEditToolTest, OnlyACurveMadeMuchLargerTakesALargerFont)
{
    struct Case {
        const char* name;
        float dragTo;         // where the bottom-right corner is let go, on both axes
        float expectedFactor; // of the mean side; 0: the size stays
    };
    for (const Case c : {Case{"shrunk", 300.0f, 0.0f}, Case{"grown", 2000.0f, 0.125f}}) {
        SCOPED_TRACE(c.name);
        CurvedTextEditTool tool(nullptr);
        Prepare(tool, L"ab");
        const LRectF box = tool.GetBounds();
        bool redraw = false;
        bool changed = false;
        ASSERT_EQ(HandleBottomRight, tool.HitTestTransformHandle(box.right + 7, box.bottom + 7));
        ASSERT_TRUE(tool.OnMouseDown(box.right + 7, box.bottom + 7, redraw, changed));
        tool.OnMouseMove(c.dragTo, c.dragTo, redraw, changed, nullptr, nullptr, nullptr);
        const LRectF scaled = tool.GetBounds();
        const float mean = (scaled.Width() + scaled.Height()) * 0.5f;
        tool.OnMouseUp(c.dragTo, c.dragTo, redraw, changed);
        EXPECT_TRUE(changed);
        if (c.expectedFactor == 0.0f) {
            EXPECT_EQ(20.0f, tool.font.fontSize);
        } else {
            EXPECT_GT(0.05f * mean, 20.0f);
            EXPECT_NEAR(c.expectedFactor * mean, tool.font.fontSize, 0.5f);
            EXPECT_EQ(tool.font.fontSize, tool.runs->fontSize);
        }
    }
}

TEST_F(CurvedTextEditToolTest, ACompositionIsReplacedUntilItsResult)
{
    CurvedTextEditTool tool(nullptr);
    Prepare(tool, L"ab");
    ImeEventRecord event;
    event.kind = kImeEventStart;
    tool.OnImeEvent(event);
    event.kind = kImeEventUpdate;
    event.text = L"k";
    event.cursor = 1;
    tool.OnImeEvent(event);
    event.text = L"ka";
    event.cursor = 2;
    tool.OnImeEvent(event);
    EXPECT_EQ(L"abka", Text(tool));
    EXPECT_EQ(1, tool.composing);
    event.text = L"\x304B";
    event.cursor = 1;
    event.result = 1;
    tool.OnImeEvent(event);
    EXPECT_EQ(L"ab\x304B", Text(tool));
    EXPECT_EQ(0, tool.composing);
    EXPECT_EQ(3, tool.caret);
}

TEST_F(CurvedTextEditToolTest, APresetBaselineIsRecognisedUntilAPointMoves)
{
    for (int32_t type : {kCurvedPresetArch, kCurvedPresetOval, kCurvedPresetTriangle, kCurvedPresetRectangle}) {
        SCOPED_TRACE(type);
        EditablePath path(1000, 1000);
        BuildCurvedTextPreset(type, LRectF{100, 50, 400, 250}, path);
        CurvedTextEditTool tool(nullptr);
        tool.SetPath(&path, 1, 1);
        EXPECT_EQ(type, tool.DetectPreset());
        // An anchor moved off its place (the box stays the same) makes it a custom curve.
        tool.baseline->GetPointAt(1)->Offset(7.0f, 0.0f);
        EXPECT_EQ(kCurvedPresetNone, tool.DetectPreset());
    }
    // Three points with the middle one raised: an arch's anchors, but not its handles.
    CurvedTextEditTool custom(nullptr);
    Prepare(custom, L"", 1);
    PathPoint* middle = custom.baseline->GetPointAt(1);
    middle->Offset(0.0f, -60.0f);
    EXPECT_EQ(kCurvedPresetNone, custom.DetectPreset());
}

} // namespace

TEST_F(CurvedTextEditToolTest, GlyphsAreFilledWithTheRunsPatternOrGradient)
{
    // A green pattern and a green gradient fill the glyphs green, not in either paint's plain colour
    // (black).
    LImage green;
    green.Create(kPixelFormatBGRA32, 4, 4);
    ASSERT_TRUE(green.IsValid());
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            const uint32_t pixel = 0xFF00C000; // BGRA: opaque green
            std::memcpy(green.GetPixels() + y * green.rowStride0 + x * 4, &pixel, 4);
        }
    GradientStyle gradient;
    gradient.Init(LPointF{0, 0}, LPointF{1, 0}, LColor::Opaque(RGB(0, 0xC0, 0)), LColor::Opaque(RGB(0, 0xC0, 0)));
    struct Case {
        const char* name;
        PaintValue paint;
    };
    const Case cases[] = {{"pattern", PaintValue::FromPattern(green)},
                          {"gradient", PaintValue::FromGradient(gradient)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CurvedTextEditTool tool(nullptr);
        Prepare(tool, L"");
        tool.SetFont(L"Arial", 60, 1.0f, true, false, false);
        tool.SetTextPaint(c.paint);
        tool.InsertText(L"MMMM");
        DibCanvas canvas(700, 200);
        LGraphics graphics;
        canvas.Attach(graphics);
        tool.PaintFrame(graphics);
        graphics.ReleaseGdip();
        int greenPixels = 0;
        for (int y = 0; y < canvas.height; ++y)
            for (int x = 0; x < canvas.width; ++x)
                greenPixels += canvas.Pixel(x, y) == RGB(0, 0xC0, 0);
        EXPECT_GT(greenPixels, 500) << "the glyphs' insides";
    }
}

TEST_F(CurvedTextEditToolTest, ExportDrawsTheGlyphsAboutTheBoxCentreWithTheirOutlines)
{
    // For export the centre of the box goes to the origin (here moved to the canvas's centre): the
    // glyphs land on their own bounds shifted by as much. They are filled with the run's paint and
    // outlined in the run's colour only while the outline width is not 0.
    for (const float outline : {3.0f, 0.0f}) {
        SCOPED_TRACE(outline);
        CurvedTextEditTool tool(nullptr);
        Prepare(tool, L"");
        tool.SetFont(L"Arial", 60, outline, true, false, false);
        tool.SetTextPaint(PaintValue::FromRgba(0, 0xC0, 0, 255));
        tool.SetTextColor(LColor{RGB(0xC0, 0, 0), 255});
        tool.InsertText(L"MMMM");
        ASSERT_NE(tool.glyphs, nullptr);
        LRectF glyphs = tool.glyphs->GetFlatBounds();
        for (const BaselinePath* glyph = tool.glyphs->next; glyph; glyph = glyph->next) {
            const LRectF b = glyph->GetFlatBounds();
            glyphs = {std::min(glyphs.left, b.left), std::min(glyphs.top, b.top), std::max(glyphs.right, b.right),
                      std::max(glyphs.bottom, b.bottom)};
        }
        const LRectF box = tool.GetBounds();
        const float dx = 400.0f - (box.left + box.right) * 0.5f;
        const float dy = 150.0f - (box.top + box.bottom) * 0.5f;

        DibCanvas canvas(800, 300);
        LGraphics graphics;
        canvas.Attach(graphics);
        graphics.TranslateTransform(400, 150);
        tool.RenderGlyphs(graphics);
        graphics.ReleaseGdip();
        int green = 0, red = 0;
        LRectF drawn{1e9f, 1e9f, -1e9f, -1e9f};
        for (int y = 0; y < canvas.height; ++y)
            for (int x = 0; x < canvas.width; ++x) {
                const uint32_t pixel = canvas.Pixel(x, y);
                if (pixel == RGB(255, 255, 255))
                    continue;
                green += pixel == RGB(0, 0xC0, 0);
                red += pixel == RGB(0xC0, 0, 0);
                drawn = {std::min(drawn.left, float(x)), std::min(drawn.top, float(y)),
                         std::max(drawn.right, float(x + 1)), std::max(drawn.bottom, float(y + 1))};
            }
        EXPECT_GT(green, 500) << "the glyphs' insides";
        if (outline != 0.0f)
            EXPECT_GT(red, 200) << "the outlines";
        else
            EXPECT_EQ(0, red);
        // Within the outline's reach and a pixel of antialiasing.
        const float reach = outline / 2.0f + 2.0f;
        EXPECT_NEAR(glyphs.left + dx, drawn.left, reach);
        EXPECT_NEAR(glyphs.top + dy, drawn.top, reach);
        EXPECT_NEAR(glyphs.right + dx, drawn.right, reach);
        EXPECT_NEAR(glyphs.bottom + dy, drawn.bottom, reach);
    }
}
