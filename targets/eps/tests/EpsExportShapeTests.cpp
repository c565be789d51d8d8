// The EPS export target's vector operators: polygons, rectangles, ellipses, gradients, lines with
// their caps and dashes, GDI+ paths, freehand strokes and pen fills, text, and the balance of the
// graphics-state stack.
#include "targets/eps/EpsExportTarget.h"

#include "targets/eps/tests/EpsTestSupport.h"

#include "document/paths/PathPoint.h"
#include "foundation/memory/LMemory.h"
#include "foundation/threads/LNullTaskContext.h"
#include "graphics/LGdipPath.h"
#include "testsupport/ImageCodecsSession.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const bool kImageCodecsEpsShapes = RegisterImageCodecsSession();

GradientStyle EpsShapeGradient(uint32_t stops, bool radial, LPointF start, LPointF end)
{
    GradientStyle gradient;
    gradient.Init(start, end, LColor{0x0000FF, 255}, LColor{0xFF0000, 255});
    if (stops > 2) {
        gradient.ResizeStops(stops);
        gradient.stopCount = stops;
        for (uint32_t i = 0; i < stops; ++i) {
            gradient.stopColours[i] = LColor{0x102030u * (i + 1), 255};
            gradient.stopPositions[i] = float(i) / float(stops - 1);
        }
    }
    gradient.radial = radial ? 1 : 0;
    return gradient;
}

// Two anchors (a) to (b) with their controls between them.
PathPoint* NewEpsShapeStroke(LPointF a, LPointF b)
{
    PathPoint* first = PathPoint::NewWithHandles(a, a, {a.x + 10, a.y + 5});
    PathPoint* second = PathPoint::NewWithHandles(b, {b.x - 10, b.y - 5}, b);
    first->next = second;
    return first;
}

void FreeEpsShapeStroke(PathPoint* first)
{
    LFree(first->next);
    LFree(first);
}

} // namespace

TEST(EpsExportShapes, PolygonsAreAPathOfTheirPointsWithFillAndOutline)
{
    EpsExportTarget target(100, 100);
    FillRecord record;
    record.Init();
    record.strokeWidth = 2.5f;
    record.stroke = PaintValue::FromRgba(255, 0, 0, 255);
    LPointF points[3] = {{10, 10}, {40.6f, 10}, {25, 30.5f}};
    int status = 5;
    // Without a fill nothing happens, not even in the mirror.
    EXPECT_EQ(kDrawNotDrawn, target.FillPolygon(&status, nullptr, &record, points, 3));
    EXPECT_EQ("", EpsBody(target));
    EXPECT_EQ(kDrawDone, target.StrokePolygon(&status, nullptr, &record, points, 3));
    EXPECT_EQ("newpath\n10 90 moveto\n41 90 lineto\n25 70 lineto\nclosepath\n1.000 0.000 0.000 setrgbcolor\n"
              "2.5 setlinewidth\nstroke\n",
              EpsBody(target));
    PaintValue fill = PaintValue::FromRgba(0, 0, 255, 255);
    record.fill = &fill;
    EpsExportTarget filled(100, 100);
    EXPECT_EQ(kDrawDone, filled.FillPolygon(&status, nullptr, &record, points, 3));
    EXPECT_EQ("newpath\n10 90 moveto\n41 90 lineto\n25 70 lineto\nclosepath\ngsave\n0.000 0.000 1.000 setrgbcolor\n"
              "fill\ngrestore\n1.000 0.000 0.000 setrgbcolor\n2.5 setlinewidth\nstroke\n",
              EpsBody(filled));
    // The mirror drew the shape.
    const LImage* mirror = filled.GetMirror().GetImage();
    EXPECT_EQ(255, const_cast<LImage*>(mirror)->GetPixels()[15 * mirror->rowStride0 + 4 * 25 + 3]);
}

TEST(EpsExportShapes, RectanglesAndEllipses)
{
    EpsExportTarget target(100, 100);
    RectRecord rect;
    rect.Init();
    rect.cornerRadius = 8;
    rect.bounds = {10.4f, 20, 50, 60.5f};
    rect.stroke = PaintValue::FromRgba(0, 0, 0, 255);
    int status = 5;
    target.StrokeRect(&status, nullptr, &rect);
    EXPECT_EQ("newpath\n10 80 moveto\n50 80 lineto\n50 40 lineto\n10 40 lineto\nclosepath\n"
              "0.000 0.000 0.000 setrgbcolor\n1.0 setlinewidth\nstroke\n",
              EpsBody(target));
    EpsExportTarget unfilled(100, 100);
    unfilled.FillRect(&status, nullptr, &rect);
    EXPECT_TRUE(EpsHas(EpsBody(unfilled), "closepath\ngsave\ngrestore\n0.000 0.000 0.000 setrgbcolor\n"));

    EpsExportTarget ellipses(100, 100);
    FillRecord record;
    record.Init();
    record.bounds = {10, 20, 50, 40};
    EXPECT_EQ(kDrawNotDrawn, ellipses.FillEllipse(&status, nullptr, &record));
    ellipses.StrokeEllipse(&status, nullptr, &record);
    PaintValue fill = PaintValue::FromRgba(0, 255, 0, 255);
    record.fill = &fill;
    ellipses.FillEllipse(&status, nullptr, &record);
    const std::string body = EpsBody(ellipses);
    EXPECT_EQ(2u, EpsCount(body, "newpath\n30.0 70.0 20.0 10.0 0 360 ellipse\n"));
    EXPECT_TRUE(EpsHas(body, "ellipse\ngsave\n0.000 1.000 0.000 setrgbcolor\nfill\ngrestore\n"));
    // Two ellipses put the procedure into the prolog once.
    EXPECT_EQ(1u, EpsCount(EpsProlog(ellipses), "/ellipse {"));
}

TEST(EpsExportShapes, GradientsShadeTheFlippedBox)
{
    EpsExportTarget target(100, 100);
    RectRecord rect;
    rect.Init();
    rect.bounds = {20, 10, 60, 50};
    rect.stroke = PaintValue::FromRgba(0, 0, 0, 255);
    int status = 5;

    // Linear, top-left to bottom-left: 90.0 down to 50.0; the outline follows along the shape's path.
    PaintValue linear = PaintValue::FromGradient(EpsShapeGradient(2, false, {0, 0}, {0, 1}));
    rect.fill = &linear;
    target.FillRect(&status, nullptr, &rect);
    std::string body = EpsBody(target);
    EXPECT_TRUE(EpsHas(body, "closepath\ngsave\n%Single stop gradient\nclip\n<<\n/ShadingType 2\n"
                             "/ColorSpace /DeviceRGB\n/Coords [ 20.0 90.0 20.0 50.0 ]\n/Function <<\n"
                             "/FunctionType 2\n/Domain [ 0 1 ]\n/C0 [ 1.000 0.000 0.000 ]\n"
                             "/C1 [ 0.000 0.000 1.000 ]\n/N 1\n>>\n>> shfill\ngrestore\n"
                             "0.000 0.000 0.000 setrgbcolor\n1.0 setlinewidth\nstroke\n"));

    // Radial over a box 40 high: radius 20.0, the shape first filled with the first stop.
    EpsExportTarget radialTarget(100, 100);
    PaintValue radial = PaintValue::FromGradient(EpsShapeGradient(2, true, {0.5f, 0.5f}, {1, 1}));
    rect.fill = &radial;
    radialTarget.FillRect(&status, nullptr, &rect);
    body = EpsBody(radialTarget);
    EXPECT_TRUE(EpsHas(body, "gsave\n1.000 0.000 0.000 setrgbcolor\nfill\ngrestore\ngsave\n"));
    EXPECT_TRUE(EpsHas(body, "/ShadingType 3\n/ColorSpace /DeviceRGB\n/Coords [ 40.0 70.0 20.0 40.0 70.0 0 ]\n"));

    // Four stops: functions G to G + 2, two bounds, three encode pairs; the next starts at G + 4.
    EpsExportTarget multi(100, 100);
    PaintValue four = PaintValue::FromGradient(EpsShapeGradient(4, false, {0, 0}, {1, 0}));
    FillRecord record;
    record.Init();
    record.bounds = {0, 0, 30, 30};
    record.fill = &four;
    LPointF points[3] = {{0, 0}, {30, 0}, {0, 30}};
    const uint32_t g = EpsExportTarget::GetGradientFunctionCounter();
    multi.FillPolygon(&status, nullptr, &record, points, 3);
    multi.FillPolygon(&status, nullptr, &record, points, 3);
    EXPECT_EQ(g + 8, EpsExportTarget::GetGradientFunctionCounter());
    body = EpsBody(multi);
    const std::string gs = std::to_string(g);
    EXPECT_TRUE(EpsHas(body, "%Multiple stop gradient\n/Function" + gs + " 7 dict def Function" + gs + " begin\n"));
    EXPECT_TRUE(EpsHas(body, "/Functions [ Function" + gs + " Function" + std::to_string(g + 1) + " Function" +
                                     std::to_string(g + 2) +
                                     " ]\n/Domain [ 0 1 ]\n/Bounds [ 0.33 0.67 ]\n"
                                     "/Encode [ 0 1 0 1 0 1 ]\n/N 1\n>>\n>> shfill\n"));
    EXPECT_TRUE(EpsHas(body, "/Function" + std::to_string(g + 4) + " 7 dict def"));
    EXPECT_FALSE(EpsHas(body, "/Function" + std::to_string(g + 3) + " "));
}

TEST(EpsExportShapes, LinesWriteTheirCapsAndDashes)
{
    struct Case {
        const char* name;
        int startCap, endCap, dash;
        const char* present;
        const char* absent;
    };
    const Case cases[] = {
            {"round caps, solid", 2, 2, 0, "4.0 setlinewidth\n1 setlinecap\nstroke\n", "arc"},
            {"flat caps, solid", 0, 0, 0, "0 setlinecap\nstroke\n", "gsave"},
            {"round caps, dashed: two discs and the dash", 2, 2, 1,
             "gsave\nnewpath\n10.000 90.000 2.000 0 360 arc\n0.000 0.000 0.000 setrgbcolor\nfill\ngrestore\n"
             "gsave\nnewpath\n50.000 90.000 2.000 0 360 arc\n0.000 0.000 0.000 setrgbcolor\nfill\ngrestore\n"
             "gsave\n[12 4] 0 setdash\nstroke\ngrestore\n",
             "setlinecap"},
            {"dots", 0, 0, 2, "gsave\n[4] 0 setdash\nstroke\ngrestore\n", "setlinecap"},
            {"dash dot dot", 0, 0, 4, "[12 4 4 4 4 4] 0 setdash\n", "setlinecap"},
            {"custom dash: not stroked", 0, 0, 5, "4.0 setlinewidth\n", "stroke"},
            {"arrow at the end points away from the line", 0, 4, 0,
             "gsave\nnewpath\n50.000 90.000 translate\n0.000 rotate\n-50.000 -90.000 translate\n"
             "50.000 86.000 moveto\n54.000 90.000 lineto\n50.000 94.000 lineto\nclosepath\n",
             "setlinecap"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        EpsExportTarget target(100, 100);
        PaintValue paint = PaintValue::FromRgba(0, 0, 0, 255);
        int status = 5;
        EXPECT_EQ(kDrawDone,
                  target.DrawLine(&status, nullptr, 4.0f, &paint, row.startCap, row.endCap, row.dash, 10, 10, 50, 10));
        const std::string body = EpsBody(target);
        EXPECT_EQ(0u, body.find("newpath\n10.0 90.0 moveto\n50.0 90.0 lineto\n0.000 0.000 0.000 setrgbcolor\n"));
        EXPECT_TRUE(EpsHas(body, row.present)) << body;
        EXPECT_FALSE(EpsHas(body, row.absent)) << body;
        EXPECT_EQ(EpsCount(body, "gsave"), EpsCount(body, "grestore"));
    }
}

TEST(EpsExportShapes, PathsWalkTheirFiguresAndPixelCellsAreUnitSquares)
{
    EpsExportTarget target(100, 100);
    int status = 5;
    LGdipPath empty;
    PaintValue fill = PaintValue::FromRgba(0, 128, 0, 255);
    EXPECT_EQ(kDrawNotDrawn, target.FillPath(&status, nullptr, &empty, LColor{0, 255}, 1.0f, &fill, nullptr));
    EXPECT_EQ("", EpsBody(target));

    LGdipPath path;
    const LPointF first[3] = {{10, 10}, {20, 10}, {20, 20}};
    path.AddLines(first, 3);
    path.StartFigure();
    path.AddBezier({30, 30}, {40, 30}, {40, 40}, {30, 40});
    EXPECT_EQ(kDrawDone, target.FillPath(&status, nullptr, &path, LColor{0xFF, 255}, 0.0f, &fill, nullptr));
    EXPECT_EQ("newpath\n10 90 moveto\n20 90 lineto\n20 80 lineto\n10 90 lineto\n30 70 moveto\n"
              "40 70 40 60 30 60 curveto\ngsave\n1 setlinejoin\n1 setlinecap\ngsave\n0.000 0.502 0.000 setrgbcolor\n"
              "fill\ngrestore\n1.000 0.000 0.000 setrgbcolor\n0.0 setlinewidth\nstroke\ngrestore\n",
              EpsBody(target));

    EpsExportTarget cells(100, 100);
    PixelCell second(7, 8, 0x0000FF, 255);
    PixelCell cell(3, 4, 0x00FF00, 255);
    cell.next = &second;
    EXPECT_EQ(kDrawDone, cells.FillPixelCells(&status, &cell));
    const std::string body = EpsBody(cells);
    EXPECT_EQ(2u, EpsCount(body, "newpath\n"));
    EXPECT_TRUE(EpsHas(body, "newpath\n3 96 moveto\n4 96 lineto\n4 95 lineto\n3 95 lineto\n3 96 lineto\n"));
    EXPECT_TRUE(EpsHas(body, "gsave\n1.000 0.000 0.000 setrgbcolor\nfill\ngrestore\n1.000 0.000 0.000 setrgbcolor\n"));
}

TEST(EpsExportShapes, FreehandStrokesAndPenFills)
{
    EpsExportTarget target(100, 100);
    int status = 5;
    StrokeRenderParams params;
    params.fill.strokeWidth = 3.0f;
    params.fill.stroke = PaintValue::FromRgba(0, 0, 255, 255);
    params.penStyle.lineJoin = LPenStyle::JoinRound;
    EXPECT_EQ(kDrawDone, target.DrawFreehandStroke(&status, nullptr, 0, nullptr, &params, nullptr));
    EXPECT_EQ("", EpsBody(target));

    PathPoint* stroke = NewEpsShapeStroke({10, 10}, {50, 30});
    target.DrawFreehandStroke(&status, nullptr, 0, stroke, &params, nullptr);
    EXPECT_EQ("newpath\n10 90 moveto\n20 85 40 75 50 70 curveto\ngsave\n1 setlinejoin\n1 setlinecap\n"
              "0.000 0.000 1.000 setrgbcolor\n3.0 setlinewidth\nstroke\ngrestore\n",
              EpsBody(target));
    // The round plain pen keeps the current cap.
    EpsExportTarget pen(100, 100);
    params.penStyle.dashStyle = 1;
    params.penStyle.lineJoin = LPenStyle::JoinBevel;
    pen.DrawFreehandStroke(&status, nullptr, 11, stroke, &params, nullptr);
    EXPECT_FALSE(EpsHas(EpsBody(pen), "setlinecap"));
    EXPECT_TRUE(EpsHas(EpsBody(pen), "2 setlinejoin\n0.000 0.000 1.000 setrgbcolor\n3.0 setlinewidth\n"
                                     "[9 3] 0 setdash\nstroke\ngrestore\n"));

    EpsExportTarget fills(100, 100);
    PaintValue outline = PaintValue::FromRgba(0, 0, 0, 255);
    PaintValue yellow = PaintValue::FromRgba(255, 255, 0, 255);
    fills.FillFreehandShape(&status, nullptr, stroke, 2.0f, &outline, &yellow, {10, 10, 50, 30}, LPenStyle());
    EXPECT_EQ("newpath\n10 90 moveto\n20 85 40 75 50 70 curveto\ngsave\n1.000 1.000 0.000 setrgbcolor\neofill\n"
              "grestore\n",
              EpsBody(fills));
    EpsExportTarget graded(100, 100);
    PaintValue gradient = PaintValue::FromGradient(EpsShapeGradient(2, false, {0, 0}, {1, 0}));
    graded.FillFreehandShape(&status, nullptr, stroke, 2.0f, &outline, &gradient, {10, 10, 50, 30}, LPenStyle());
    EXPECT_TRUE(EpsHas(EpsBody(graded), "curveto\ngsave\n%Single stop gradient\nclip\n"));
    EXPECT_TRUE(EpsHas(EpsBody(graded), "/Coords [ 10.0 90.0 50.0 90.0 ]\n"));
    FreeEpsShapeStroke(stroke);
}

TEST(EpsExportShapes, TextIsOneClippedLineInAPostScriptFont)
{
    struct Case {
        const wchar_t* text;
        const wchar_t* face;
        bool bold, italic, underline;
        int alignment;
        const char* font;
        const char* show;
    };
    const Case cases[] = {
            {L"a(b", L"Arial", false, false, false, 0, "/Arial findfont\n", "(a\\(b) show\n"},
            {L"back\\slash)", L"Times New Roman", true, true, false, 2, "/Times-New-Roman-BoldOblique findfont\n",
             "(back\\\\slash\\)) 80 rightalign show\n"},
            {L"x", L"x)%y", true, false, false, 1, "/x--y-Bold findfont\n", "(x) 80 centeralign show\n"},
            {L"under", L"Arial", false, true, true, 0, "/Arial-Oblique findfont\n", "(under) underlineshow\n"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.font);
        EpsExportTarget target(200, 100);
        FillRecord record;
        record.Init();
        record.bounds = {10, 20, 90.7f, 50};
        record.stroke = PaintValue::FromRgba(255, 0, 0, 255);
        int status = 5;
        EXPECT_EQ(kDrawDone, target.DrawText(&status, nullptr, row.text, 16, row.bold, row.italic, row.underline,
                                             row.face, row.alignment, &record));
        const std::string body = EpsBody(target);
        EXPECT_EQ(0u, body.find("newpath\n10 80 moveto\n91 80 lineto\n91 50 lineto\n10 50 lineto\n"
                                "closepath\ngsave\nclip\n"));
        EXPECT_TRUE(EpsHas(body, std::string(row.font) + "16 scalefont\nsetfont\n1.000 0.000 0.000 setrgbcolor\n"
                                                         "newpath\n10.0 "));
        EXPECT_TRUE(EpsHas(body, std::string(row.show) + "grestore\n")) << body;
        const std::string prolog = EpsProlog(target);
        EXPECT_EQ(row.alignment == 2, EpsHas(prolog, "/rightalign"));
        EXPECT_EQ(row.alignment == 1, EpsHas(prolog, "/centeralign"));
        EXPECT_EQ(row.underline, EpsHas(prolog, "/underlineshow"));
    }
}

TEST(EpsExportShapes, GraphicsStateStaysBalancedThroughDashesPenFillsAndGroups)
{
    EpsExportTarget target(300, 300);
    int status = 0;
    PaintValue paint = PaintValue::FromRgba(10, 20, 30, 255);
    PaintValue fill = PaintValue::FromRgba(200, 100, 0, 255);
    PathPoint* stroke = NewEpsShapeStroke({10, 10}, {80, 60});
    StrokeRenderParams params;
    params.fill.stroke = paint;
    for (int i = 0; i < 200; ++i) {
        const bool nested = i % 20 == 0;
        if (nested) {
            target.BeginRotateGroup(float(i), 100, 100);
            target.BeginScaleGroup(1.5f, 1.5f);
            target.BeginTranslateGroup(3, 4);
        }
        target.DrawLine(&status, nullptr, 2.0f, &paint, i % 8, (i + 3) % 8, i % 6, 10, float(i), 200, float(i) + 5);
        params.penStyle.dashStyle = i % 5;
        target.DrawFreehandStroke(&status, nullptr, i % 12, stroke, &params, nullptr);
        target.FillFreehandShape(&status, nullptr, stroke, 1.0f, &paint, &fill, {10, 10, 80, 60}, LPenStyle());
        if (nested) {
            target.EndTranslateGroup();
            target.EndScaleGroup();
            target.EndRotateGroup();
        }
    }
    FreeEpsShapeStroke(stroke);
    const std::string body = EpsBody(target);
    EXPECT_GT(EpsCount(body, "gsave"), 600u);
    EXPECT_EQ(EpsCount(body, "gsave"), EpsCount(body, "grestore"));
}
