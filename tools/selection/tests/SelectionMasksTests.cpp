#include "graphics/GdipFlat.h"
#include "graphics/LGdipPath.h"
#include "graphics/LImageGraphics.h"
#include "graphics/LPenStyle.h"
#include "graphics/LSolidBrush.h"
#include "imaging/LImage.h"
#include "imaging/PixelFormat.h"
#include "testsupport/GdiplusSession.h"
#include "tools/selection/SelectionMasks.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

const bool kGdiplusSelectionMasks = RegisterGdiplusSession();

struct TracedFigure {
    std::vector<LPointF> points;
    bool closed = false;
};

// The figures of a path as GDI+ holds them.
std::vector<TracedFigure> FiguresOf(const LGdipPath& path)
{
    std::vector<TracedFigure> figures;
    INT count = 0;
    if (!path.path || GdipGetPointCount(path.path, &count) != Ok || count <= 0)
        return figures;
    std::vector<GpPointF> points(count);
    std::vector<BYTE> types(count);
    GdipGetPathPoints(path.path, points.data(), count);
    GdipGetPathTypes(path.path, types.data(), count);
    for (INT i = 0; i < count; ++i) {
        if ((types[i] & PathPointTypePathTypeMask) == PathPointTypeStart)
            figures.emplace_back();
        figures.back().points.push_back(LPointF{points[i].X, points[i].Y});
        figures.back().closed = (types[i] & PathPointTypeCloseSubpath) != 0;
    }
    return figures;
}

// A mask of the size with the listed pixels selected.
void PaintMask(LImage& mask, int width, int height, const std::vector<POINT>& selected)
{
    ASSERT_TRUE(MakeSelectionMask(mask, width, height));
    for (const POINT& p : selected)
        reinterpret_cast<uint32_t*>(mask.GetPixels() + p.y * mask.format.stride0)[p.x] = 0xFFFFFFFFu;
}

int CountWhite(LImage& mask)
{
    int white = 0;
    for (int y = 0; y < mask.format.height; ++y)
        for (int x = 0; x < mask.format.width; ++x)
            white += reinterpret_cast<uint32_t*>(mask.GetPixels() + y * mask.format.stride0)[x] == 0xFFFFFFFFu;
    return white;
}

} // namespace

TEST(SelectionMasks, TraceMaskContours)
{
    const struct {
        const char* what;
        int width, height;
        std::vector<POINT> selected;
        std::vector<std::vector<LPointF>> figures; // corners of each closed figure
    } cases[] = {
            {"one pixel: three lines and the closing one", 3, 3, {{1, 1}}, {{{1, 1}, {2, 1}, {2, 2}, {1, 2}}}},
            {"a border pixel runs along the border", 2, 2, {{0, 0}}, {{{0, 0}, {1, 0}, {1, 1}, {0, 1}}}},
            {"a hole runs the other way",
             3,
             3,
             {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {2, 1}, {0, 2}, {1, 2}, {2, 2}},
             {{{0, 0}, {3, 0}, {3, 3}, {0, 3}}, {{1, 2}, {2, 2}, {2, 1}, {1, 1}}}},
            {"pixels meeting at a corner continue through it",
             2,
             2,
             {{0, 0}, {1, 1}},
             {{{0, 0}, {1, 0}, {1, 2}, {2, 2}, {2, 1}, {0, 1}}}},
            {"nothing selected traces nothing", 2, 2, {}, {}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.what);
        LImage mask;
        PaintMask(mask, row.width, row.height, row.selected);
        LGdipPath outline;
        ASSERT_TRUE(TraceMaskOutline(mask, outline));
        const std::vector<TracedFigure> figures = FiguresOf(outline);
        ASSERT_EQ(row.figures.size(), figures.size());
        for (size_t f = 0; f < figures.size(); ++f) {
            EXPECT_TRUE(figures[f].closed);
            ASSERT_EQ(row.figures[f].size(), figures[f].points.size());
            for (size_t i = 0; i < figures[f].points.size(); ++i) {
                EXPECT_EQ(row.figures[f][i].x, figures[f].points[i].x) << "figure " << f << " point " << i;
                EXPECT_EQ(row.figures[f][i].y, figures[f].points[i].y) << "figure " << f << " point " << i;
            }
        }
    }
    // A mask of another pixel format is refused and leaves the outline empty.
    LImage rgb;
    rgb.Create(kPixelFormatBGR24, 2, 2);
    LGdipPath outline;
    outline.AddRectangle(0, 0, 1, 1);
    EXPECT_FALSE(TraceMaskOutline(rgb, outline));
    EXPECT_FALSE(outline.HasPoints());
}

TEST(SelectionMasks, WandReachAndFloodTable)
{
    const struct {
        int tolerance, reach;
    } reaches[] = {{0, 0}, {5, 12}, {20, 51}, {64, 163}, {100, 255}};
    for (const auto& row : reaches)
        EXPECT_EQ(row.reach, WandChannelReach(row.tolerance)) << row.tolerance;

    // Left half grey 100, right half grey 140, and one pixel of 112 inside the left half.
    LImage picture;
    picture.Create(kPixelFormatBGRA32, 8, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) {
            const uint32_t grey = x < 4 ? 100u : 140u;
            reinterpret_cast<uint32_t*>(picture.GetPixels() + y * picture.format.stride0)[x] =
                    0xFF000000u | grey << 16 | grey << 8 | grey;
        }
    reinterpret_cast<uint32_t*>(picture.GetPixels() + 2 * picture.format.stride0)[1] = 0xFF707070u;
    const struct {
        int tolerance, seedX, white;
    } floods[] = {{0, 0, 15}, {5, 0, 16}, {20, 0, 32}, {5, 7, 16}};
    for (const auto& row : floods) {
        LImage mask;
        ASSERT_TRUE(MakeSelectionMask(mask, 8, 4));
        std::vector<double> progress;
        ASSERT_TRUE(
                WandFloodMask(picture, mask, row.seedX, 0, row.tolerance, [&](double f) { progress.push_back(f); }));
        EXPECT_EQ(row.white, CountWhite(mask)) << "tolerance " << row.tolerance << " from " << row.seedX;
        ASSERT_FALSE(progress.empty());
        EXPECT_EQ(0.05, progress.front());
    }
    // A seed off the picture or a mask of another size fills nothing.
    LImage mask;
    ASSERT_TRUE(MakeSelectionMask(mask, 8, 4));
    EXPECT_FALSE(WandFloodMask(picture, mask, 8, 0, 5, nullptr));
    LImage small;
    ASSERT_TRUE(MakeSelectionMask(small, 4, 4));
    EXPECT_FALSE(WandFloodMask(picture, small, 0, 0, 5, nullptr));
    EXPECT_EQ(0, CountWhite(mask));
}

TEST(SelectionMasks, SubtractingAMaskAndOrientingHoles)
{
    // Subtracting: where the mask is white the selection turns black; elsewhere it stays.
    LImage selection, mask;
    PaintMask(selection, 3, 1, {{0, 0}, {1, 0}});
    PaintMask(mask, 3, 1, {{1, 0}, {2, 0}});
    SubtractMaskPixels(selection, mask);
    const auto* row = reinterpret_cast<const uint32_t*>(selection.GetPixels());
    EXPECT_EQ(0xFFFFFFFFu, row[0]);
    EXPECT_EQ(0xFF000000u, row[1]);
    EXPECT_EQ(0xFF000000u, row[2]);

    // A figure inside another is reversed; the figures keep their order.
    LGdipPath outline;
    const LPointF outer[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    const LPointF inner[] = {{2, 2}, {4, 2}, {4, 4}, {2, 4}};
    outline.StartFigure();
    outline.AddLines(outer, 4);
    outline.CloseFigure();
    outline.StartFigure();
    outline.AddLines(inner, 4);
    outline.CloseFigure();
    OrientHoles(outline);
    const std::vector<TracedFigure> figures = FiguresOf(outline);
    ASSERT_EQ(2u, figures.size());
    EXPECT_EQ(0.0f, figures[0].points[1].y); // the outer one as it was
    EXPECT_EQ(10.0f, figures[0].points[1].x);
    EXPECT_EQ(2.0f, figures[1].points[0].x); // the inner one reversed: (2,4) follows (2,2)
    EXPECT_EQ(4.0f, figures[1].points[0].y);
    EXPECT_TRUE(figures[1].closed);
    // Beside them a figure and its twin of the same bounds: each lies within the other, both turn round.
    const LPointF twin[] = {{20, 0}, {30, 0}, {30, 5}, {20, 5}};
    LGdipPath paired;
    for (const LPointF* figure : {outer, inner, twin, twin}) {
        paired.StartFigure();
        paired.AddLines(figure, 4);
        paired.CloseFigure();
    }
    OrientHoles(paired);
    const std::vector<TracedFigure> four = FiguresOf(paired);
    ASSERT_EQ(4u, four.size());
    EXPECT_EQ(10.0f, four[0].points[1].x); // the outer one still as it was
    EXPECT_EQ(4.0f, four[1].points[0].y);  // the hole turned round
    EXPECT_EQ(5.0f, four[2].points[0].y);
    EXPECT_EQ(5.0f, four[3].points[0].y);
    LGdipPath clockwise, anticlockwise;
    clockwise.AddLines(outer, 4);
    const LPointF back[] = {{0, 10}, {10, 10}, {10, 0}, {0, 0}};
    anticlockwise.AddLines(back, 4);
    EXPECT_NE(IsPositiveOrientation(clockwise), IsPositiveOrientation(anticlockwise));
}

// A traced outline filled and spread on the mask gives the pixels GDI+ paints when it fills the outline
// and strokes it with a pen of width 2 x radius, round caps and mitred joins (black shrinks, white grows),
// but for a few corner pixels.
TEST(SelectionMasks, SpreadingATracedOutlinePaintsWhatThePenPaints)
{
    // Blocks touching the left border and the bottom, a hole, a pixel meeting another at a corner only,
    // and a thin arm.
    const int width = 40, height = 30;
    std::vector<POINT> selected;
    for (int y = 3; y < 30; ++y)
        for (int x = 0; x < 22; ++x)
            if (!(x >= 8 && x < 12 && y >= 10 && y < 15))
                selected.push_back(POINT{x, y});
    for (int x = 22; x < 36; ++x)
        selected.push_back(POINT{x, 6});
    selected.push_back(POINT{22, 2});
    selected.push_back(POINT{30, 20});
    LImage source;
    PaintMask(source, width, height, selected);
    LGdipPath traced;
    ASSERT_TRUE(TraceMaskOutline(source, traced));
    ASSERT_TRUE(IsPixelEdgeOutline(traced));

    LImage filled;
    ASSERT_TRUE(MakeSelectionMask(filled, width, height));
    ASSERT_TRUE(FillPixelEdgeOutline(traced, filled));
    EXPECT_EQ(0, std::memcmp(source.GetPixels(), filled.GetPixels(), source.format.stride0 * height));

    // The pen's reference: the same figures, each starting halfway along its first line, so that a
    // closed figure's start, which Wine's widening rounds like an end, lies on a straight stretch
    // where the round end adds nothing; the corners then all get mitred joins.
    LGdipPath stroked;
    for (const TracedFigure& figure : FiguresOf(traced)) {
        std::vector<LPointF> run;
        const std::vector<LPointF>& p = figure.points;
        run.push_back(LPointF{(p[0].x + p[1].x) / 2, (p[0].y + p[1].y) / 2});
        for (size_t i = 1; i < p.size(); ++i)
            run.push_back(p[i]);
        run.push_back(p[0]);
        stroked.StartFigure();
        stroked.AddLines(run.data(), static_cast<int>(run.size()));
        stroked.CloseFigure();
    }

    for (const int radius : {1, 2, 3}) {
        for (const bool grow : {false, true}) {
            SCOPED_TRACE(testing::Message() << "radius " << radius << (grow ? " grown" : " shrunk"));
            LImage drawn;
            ASSERT_TRUE(MakeSelectionMask(drawn, width, height));
            {
                LImageGraphics graphics(drawn);
                ASSERT_TRUE(graphics.HasGdip());
                graphics.SetAntiAlias(false);
                graphics.FillPathColour(0xFFFFFF, traced);
                LSolidBrush pen;
                pen.FromRgb(grow ? 0xFFFFFF : 0x000000);
                LPenStyle round;
                round.InitWith(LPenStyle::CapRound, LPenStyle::CapRound, LPenStyle::JoinMiter, 10.0f,
                               LPenStyle::DashSolid);
                graphics.StrokePath(pen, stroked, 2.0f * radius, &round);
            }
            LImage spread;
            ASSERT_TRUE(spread.CopyFrom(source));
            ASSERT_TRUE(SpreadMaskSquare(spread, radius, grow));
            // Wine's widening turns a few corner pixels otherwise (at most radius x radius in this
            // picture); every other pixel must agree.
            int differing = 0;
            std::string where;
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    if ((spread.GetPixels()[y * spread.format.stride0 + x * 4 + 2] > 128) !=
                        (drawn.GetPixels()[y * drawn.format.stride0 + x * 4 + 2] > 128)) {
                        ++differing;
                        where += " (" + std::to_string(x) + "," + std::to_string(y) + ")";
                    }
            EXPECT_LE(differing, radius * radius) << "differing at" << where;
        }
    }

    // Curves and slanted lines are not pixel edges; such an outline is left to GDI+.
    LGdipPath ellipse;
    ellipse.AddEllipse(20, 15, 8, 5);
    EXPECT_FALSE(IsPixelEdgeOutline(ellipse));
    LGdipPath slanted;
    const LPointF corners[] = {{0, 0}, {10, 0}, {5, 8}};
    slanted.AddLines(corners, 3);
    EXPECT_FALSE(IsPixelEdgeOutline(slanted));
    EXPECT_FALSE(FillPixelEdgeOutline(slanted, filled));
    EXPECT_FALSE(IsPixelEdgeOutline(LGdipPath()));
}
