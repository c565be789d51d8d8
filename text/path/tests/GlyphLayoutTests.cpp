// Glyphs along a baseline: outlines per character, where the first one starts, the turn on a straight
// line, and what happens when the text is longer than the baseline.
#include "document/paths/EditablePath.h"
#include "document/paths/PathPoint.h"
#include "text/elements/TextRun.h"
#include "text/path/BaselinePath.h"

#include "testsupport/GdiplusSession.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

const bool kGdiplusGlyphLayout = RegisterGdiplusSession();

// A straight baseline from a to b: control points on the line a third of the way in.
EditablePath Line(LPointF a, LPointF b)
{
    EditablePath path(1000, 1000);
    const LPointF d{(b.x - a.x) / 3, (b.y - a.y) / 3};
    path.AddPoint(PathPoint::NewWithHandles(a, a, {a.x + d.x, a.y + d.y}), false, false);
    path.AddPoint(PathPoint::NewWithHandles(b, {b.x - d.x, b.y - d.y}, b), false, false);
    return path;
}

TextRun GlyphRun(const wchar_t* text, float size = 20.0f)
{
    TextRun run;
    run.SetFace(L"Arial");
    run.fontSize = size;
    run.text.Assign(text);
    return run;
}

std::vector<BaselinePath*> Glyphs(BaselinePath* head)
{
    std::vector<BaselinePath*> list;
    for (; head; head = head->next)
        list.push_back(head);
    return list;
}

struct Layout {
    BaselinePath* glyphs = nullptr;
    ~Layout() { FreeBaselinePathList(glyphs); }
};

TEST(GlyphLayoutTest, OneAnchorLaysOutNothing)
{
    EditablePath path(100, 100);
    path.AddPoint(PathPoint::NewAt({10, 10}), false, false);
    TextRun run = GlyphRun(L"abc");
    Layout layout;
    LayoutGlyphsOnPath(layout.glyphs, &run, path.First());
    EXPECT_EQ(nullptr, layout.glyphs);
    LayoutGlyphsOnPath(layout.glyphs, &run, nullptr);
    EXPECT_EQ(nullptr, layout.glyphs);
}

TEST(GlyphLayoutTest, StraightLineTurnsEveryGlyphWithoutBending)
{
    const float angle = 30.0f * 3.14159265f / 180.0f;
    const LPointF start{20, 30};
    const LPointF end{start.x + 600 * std::cos(angle), start.y + 600 * std::sin(angle)};
    const EditablePath path = Line(start, end);
    TextRun run = GlyphRun(L"H H");
    Layout layout;
    LayoutGlyphsOnPath(layout.glyphs, &run, path.First());
    const std::vector<BaselinePath*> glyphs = Glyphs(layout.glyphs);
    ASSERT_EQ(3u, glyphs.size());

    // The first glyph starts where the curve is at t = 0.01.
    const LPointF first{start.x + (end.x - start.x) * 0.01f, start.y + (end.y - start.y) * 0.01f};
    EXPECT_NEAR(first.x, glyphs[0]->startPoint.x, 0.05f);
    EXPECT_NEAR(first.y, glyphs[0]->startPoint.y, 0.05f);

    // The space: no outline, a positive advance, never bent or turned.
    EXPECT_FALSE(glyphs[1]->HasPoints());
    EXPECT_GT(glyphs[1]->advance, 0.0f);

    // Each H is turned by the line's angle and keeps its width: its flat outline, turned back about its
    // start, is a box as wide at the top as at the bottom.
    for (BaselinePath* glyph : {glyphs[0], glyphs[2]}) {
        EXPECT_NEAR(angle + 1.5707963f, glyph->endNormal, 1e-3f);
        BaselinePath upright(*glyph);
        upright.Translate(-glyph->startPoint.x, -glyph->startPoint.y);
        upright.Rotate(-30.0f);
        LRectF box{};
        upright.GetFlatBounds(box);
        EXPECT_NEAR(0.0f, box.bottom, 1.0f); // the baseline at y = 0
        EXPECT_LT(box.top, -10.0f);          // the glyph above it
        EXPECT_TRUE(upright.ContainsPoint(box.left + 1.0f, box.top + 1.5f));
        EXPECT_TRUE(upright.ContainsPoint(box.right - 1.0f, box.top + 1.5f));
        EXPECT_TRUE(upright.ContainsPoint(box.left + 1.0f, box.bottom - 1.5f));
    }
    // Glyphs follow each other along the line.
    EXPECT_GT(glyphs[2]->startPoint.x, glyphs[0]->startPoint.x);
}

TEST(GlyphLayoutTest, TextLongerThanTheBaselineKeepsThePlacedGlyphs)
{
    const EditablePath path = Line({0, 100}, {60, 100});
    TextRun run = GlyphRun(L"WWWWWWWWWW", 20);
    Layout layout;
    LayoutGlyphsOnPath(layout.glyphs, &run, path.First());
    const size_t placed = Glyphs(layout.glyphs).size();
    EXPECT_GT(placed, 0u);
    EXPECT_LT(placed, 10u);
    run.text.Append(L"WWW");
    LayoutGlyphsOnPath(layout.glyphs, &run, path.First());
    EXPECT_EQ(placed, Glyphs(layout.glyphs).size());
}

TEST(GlyphLayoutTest, BentBaselinePlacesEveryGlyphWithItsOutline)
{
    // An arch: every glyph that fits keeps an outline after it is bent.
    EditablePath path(1000, 1000);
    path.AddPoint(PathPoint::NewWithHandles({0, 200}, {0, 200}, {0, 0}), false, false);
    path.AddPoint(PathPoint::NewWithHandles({200, 200}, {200, 0}, {200, 200}), false, false);
    TextRun run = GlyphRun(L"MMMM", 30);
    Layout layout;
    LayoutGlyphsOnPath(layout.glyphs, &run, path.First());
    ASSERT_GE(Glyphs(layout.glyphs).size(), 2u);
    for (BaselinePath* glyph : Glyphs(layout.glyphs))
        EXPECT_TRUE(glyph->HasPoints());
}

} // namespace

namespace {

// Sizes from damaged files: the layout ends, whatever it places.
TEST(GlyphLayoutTest, HugeSizesLayOutWithoutFault)
{
    const EditablePath path = Line({0, 100}, {300, 100});
    for (float size : {10000.0f, 32767.0f, -5.0f, 0.0f}) {
        TextRun run = GlyphRun(L"On a curve", size);
        Layout layout;
        LayoutGlyphsOnPath(layout.glyphs, &run, path.First());
        SUCCEED() << size;
    }
}

} // namespace
