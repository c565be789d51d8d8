#include "targets/pdf/PdfWriter.h"

#include "graphics/LGdipPath.h"
#include "graphics/LPenStyle.h"
#include "targets/pdf/tests/PdfTestSupport.h"

#include "testsupport/GdiplusSession.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const bool kGdiplusPdfWriterContent = RegisterGdiplusSession();

constexpr char kFlip[] = "1.000000 0.000000 0.000000 -1.000000 0.000000 100.000000 cm\r\n";

// The page's content after the flip stream.
std::string Drawn(const PdfFile& file)
{
    const std::string content = file.PageContent();
    return content.compare(0, sizeof(kFlip) - 1, kFlip) == 0 ? content.substr(sizeof(kFlip) - 1) : content;
}

LGdipPath Square()
{
    LGdipPath path;
    path.AddRectangle(10, 20, 30, 40);
    return path;
}

TEST(PdfWriterContent, FillPutsTheColourInsideQBeforeThePath)
{
    LPaint red;
    red.InitSolid(LColor{0x0000FF, 255});
    const PdfFile file = WritePage([&](PdfWriter& writer) { writer.FillPath(red, Square()); });
    ASSERT_TRUE(file.xrefValid);
    EXPECT_EQ("q 1.000000 0.000000 0.000000 rg\r\n10.000000 20.000000 m 40.000000 20.000000 l 40.000000 60.000000 l "
              "10.000000 60.000000 l h\r\nf Q\r\n",
              Drawn(file));
}

TEST(PdfWriterContent, StrokeSetsAPlainLineThenPaints)
{
    LPaint blue;
    blue.InitSolid(LColor{0xFF0000, 255});
    LGdipPath curve;
    curve.AddBezier({0, 0}, {10, 0}, {20, 10}, {20, 20});
    const PdfFile file = WritePage([&](PdfWriter& writer) { writer.StrokePath(blue, curve, 3.0f); });
    EXPECT_EQ("3.000000 w\r\n[] 0 d\r\nq 0.000000 0.000000 1.000000 RG\r\n0.000000 0.000000 m 10.000000 0.000000 "
              "20.000000 10.000000 20.000000 20.000000 c S Q\r\n",
              Drawn(file));
}

TEST(PdfWriterContent, LineStyleOfPens)
{
    struct Case {
        double width;
        int startCap, dashCap, join;
        float miterLimit;
        int dash;
        std::vector<float> custom;
        const char* line;
    } cases[] = {
            {2,
             LPenStyle::CapFlat,
             0,
             LPenStyle::JoinMiter,
             10,
             LPenStyle::DashDash,
             {},
             "2.000000 w 0 J 0 j 10.000000 M [6.000000 2.000000] 0 d\r\n"},
            {2,
             LPenStyle::CapRound,
             1,
             LPenStyle::JoinRound,
             10,
             LPenStyle::DashCustom,
             {3, 1},
             "2.000000 w 1 J 1 j [4.000000 4.000000 ] 0 d\r\n"},
            // A dash shorter than the caps' reach becomes 0.
            {2,
             LPenStyle::CapRound,
             1,
             LPenStyle::JoinBevel,
             10,
             LPenStyle::DashCustom,
             {0.25f, 2},
             "2.000000 w 1 J 2 j [0.000000 6.000000 ] 0 d\r\n"},
            {4,
             LPenStyle::CapRound,
             1,
             LPenStyle::JoinRound,
             10,
             LPenStyle::DashDot,
             {},
             "4.000000 w 1 J 1 j [0 8.000000] 0 d\r\n"},
            {1,
             LPenStyle::CapFlat,
             0,
             LPenStyle::JoinMiterClipped,
             0.5f,
             LPenStyle::DashDot,
             {},
             "1.000000 w 0 J 0 j 10.000000 M [1.000000] 0 d\r\n"},
            {2,
             LPenStyle::CapRound,
             1,
             LPenStyle::JoinRound,
             10,
             LPenStyle::DashDash,
             {},
             "2.000000 w 1 J 1 j [4.000000] -1.000000 d\r\n"},
            {1,
             LPenStyle::CapFlat,
             0,
             LPenStyle::JoinRound,
             10,
             LPenStyle::DashDashDot,
             {},
             "1.000000 w 0 J 1 j [3.000000 1.000000 1.000000 1.000000] 0 d\r\n"},
            {1,
             LPenStyle::CapRound,
             1,
             LPenStyle::JoinRound,
             10,
             LPenStyle::DashDashDotDot,
             {},
             "1.000000 w 1 J 1 j [2.000000 2.000000 0 2.000000 0 2.000000] -0.500000 d\r\n"},
            // A square start cap stays square under a flat dash cap; solid lines keep the start cap.
            {1,
             LPenStyle::CapSquare,
             0,
             LPenStyle::JoinMiter,
             4,
             LPenStyle::DashDot,
             {},
             "1.000000 w 2 J 0 j 4.000000 M [0 2.000000] 0 d\r\n"},
            {1,
             LPenStyle::CapRound,
             0,
             LPenStyle::JoinRound,
             10,
             LPenStyle::DashSolid,
             {},
             "1.000000 w 1 J 1 j [] 0 d\r\n"},
            // A dashed line with a flat dash cap is butt-capped whatever its start cap.
            {1,
             LPenStyle::CapRound,
             0,
             LPenStyle::JoinRound,
             10,
             LPenStyle::DashDot,
             {},
             "1.000000 w 0 J 1 j [1.000000] 0 d\r\n"},
    };
    LPaint black;
    black.InitSolid(LColor{0, 255});
    LGdipPath line;
    line.AddLine(0, 0, 50, 0);
    for (const Case& c : cases) {
        LPenStyle pen;
        pen.InitWith(c.startCap, c.startCap, c.join, c.miterLimit, c.dash);
        pen.dashCap = c.dashCap;
        if (!c.custom.empty())
            pen.SetDashArray(c.custom.data(), static_cast<uint32_t>(c.custom.size()));
        const PdfFile file = WritePage(
                [&](PdfWriter& writer) { writer.StrokePathStyled(black, line, static_cast<float>(c.width), &pen); });
        const std::string drawn = Drawn(file);
        EXPECT_EQ(0u, drawn.find(c.line)) << c.line << "\n" << drawn;
        EXPECT_NE(std::string::npos, drawn.find("\r\nq 0.000000 0.000000 0.000000 RG\r\n0.000000 0.000000 m"));
    }
}

TEST(PdfWriterContent, TranslucentColoursWriteOneExtGStateEach)
{
    LPaint half;
    half.InitSolid(LColor{0x0000FF, 128});
    const PdfFile file = WritePage([&](PdfWriter& writer) {
        writer.FillPath(half, Square());
        writer.FillPath(half, Square());
        writer.StrokePath(half, Square(), 1.0f);
    });
    ASSERT_TRUE(file.xrefValid);
    const std::vector<int> fills = file.Find("<</Type /ExtGState /ca 0.501961>> ");
    ASSERT_EQ(2u, fills.size());
    const std::vector<int> strokes = file.Find("<</Type /ExtGState /CA 0.501961>> ");
    ASSERT_EQ(1u, strokes.size());
    const std::string drawn = Drawn(file);
    for (int state : fills) {
        const std::string name = "/A" + std::to_string(state);
        EXPECT_NE(std::string::npos, drawn.find("q 1.000000 0.000000 0.000000 rg " + name + " gs\r\n"));
        EXPECT_TRUE(file.Has(" " + name + " " + std::to_string(state) + " 0 R  "));
    }
    EXPECT_NE(std::string::npos, drawn.find("RG /A" + std::to_string(strokes[0]) + " gs\r\n"));
    EXPECT_TRUE(file.Has("/ExtGState << /A"));
}

TEST(PdfWriterContent, GradientsOfOneStopPaintTheirColourAndOfNoneNothing)
{
    LPaint one;
    one.InitEmpty();
    one.kind = LPaint::KindLinear;
    one.SetStopCount(1);
    one.SetStopColor(0, LColor{0x00FF00, 255});
    LPaint none;
    none.InitEmpty();
    none.kind = LPaint::KindRadial;
    LPaint empty;
    empty.InitEmpty();
    const PdfFile file = WritePage([&](PdfWriter& writer) {
        writer.StrokePath(one, Square(), 2.0f);
        writer.FillPath(none, Square());
        writer.StrokePath(none, Square(), 2.0f);
        writer.FillPath(empty, Square());
    });
    EXPECT_EQ("2.000000 w\r\n[] 0 d\r\nq 0.000000 1.000000 0.000000 RG\r\n10.000000 20.000000 m 40.000000 20.000000 "
              "l 40.000000 60.000000 l 10.000000 60.000000 l h\r\nS Q\r\n",
              Drawn(file));
    EXPECT_FALSE(file.Has("/Pattern"));
}

TEST(PdfWriterContent, LinesOnlyWhileContentCollects)
{
    const PdfFile file = WritePage([&](PdfWriter& writer) {
        EXPECT_FALSE(writer.LineTo(5, 5));
        writer.BeginContent();
        writer.SetLineWidth(2);
        EXPECT_TRUE(writer.LineTo(5, 6));
        EXPECT_TRUE(writer.LineTo(7, 8));
        writer.SetFillRgbOperator(1, 0.5, 0);
        writer.FlushContent();
        EXPECT_FALSE(writer.LineTo(9, 9));
    });
    EXPECT_EQ("2.000000 w\r\n5.000000 6.000000 l\r\n7.000000 8.000000 l\r\nS\r\n1.000000 0.500000 0.000000 rg\r\n",
              Drawn(file));
}

TEST(PdfWriterContent, ClipFollowsTheFillMode)
{
    LGdipPath winding = Square();
    winding.SetWinding(true);
    const PdfFile file = WritePage([&](PdfWriter& writer) {
        writer.PushState();
        writer.ClipPath(winding);
        writer.ClipPath(Square());
        writer.PopState();
    });
    const std::string square = "10.000000 20.000000 m 40.000000 20.000000 l 40.000000 60.000000 l 10.000000 "
                               "60.000000 l h\r\n";
    EXPECT_EQ("q\r\n" + square + "W n\r\n" + square + "W* n\r\nQ\r\n", Drawn(file));
}

TEST(PdfWriterContent, NestedStatesRestoreTheirOwnMatrices)
{
    LMatrix4 shift;
    shift.SetIdentity();
    shift.m[12] = 10;
    shift.m[13] = 5;
    LMatrix4 scale;
    scale.SetIdentity();
    scale.m[0] = 2;
    scale.m[5] = 3;
    const PdfFile file = WritePage([&](PdfWriter& writer) {
        writer.PushState();
        writer.ConcatMatrix(shift);
        writer.PushState();
        writer.ConcatMatrix(scale);
        const double* m = writer.CurrentMatrix().m;
        // The scale applies first, then the shift.
        EXPECT_EQ(2.0, m[0]);
        EXPECT_EQ(3.0, m[5]);
        EXPECT_EQ(10.0, m[12]);
        EXPECT_EQ(5.0, m[13]);
        writer.PopState();
        EXPECT_EQ(1.0, writer.CurrentMatrix().m[0]);
        EXPECT_EQ(10.0, writer.CurrentMatrix().m[12]);
        writer.PushState(true);
        writer.PopState(true);
        EXPECT_EQ(10.0, writer.CurrentMatrix().m[12]);
        writer.PopState();
        EXPECT_EQ(0.0, writer.CurrentMatrix().m[12]);
    });
    EXPECT_EQ("q\r\n1.000000 0.000000 0.000000 1.000000 10.000000 5.000000 cm\r\nq\r\n2.000000 0.000000 0.000000 "
              "3.000000 0.000000 0.000000 cm\r\nQ\r\nq\r\nQ\r\nQ\r\n",
              Drawn(file));
}

TEST(PdfWriterContent, NothingIsDrawnWithoutAPage)
{
    LPaint red;
    red.InitSolid(LColor{0x0000FF, 100});
    const PdfFile file = WritePdf([&](PdfWriter& writer) {
        writer.FillPath(red, Square());
        writer.StrokePath(red, Square(), 1);
        writer.ClipPath(Square());
        writer.PushState();
        writer.PopState();
    });
    EXPECT_TRUE(file.xrefValid);
    EXPECT_EQ(4, file.size);
}

} // namespace
