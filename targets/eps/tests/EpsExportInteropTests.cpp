// A project written as EPS for Ghostscript (eps-interop.sh): shapes with colour and gradient paints,
// lines with caps and dashes, a rotated group, drop shadows and glows, and text, freehand strokes and
// paths drawn directly in a group of their own; the same drawing goes through the raster target into
// a PNG, which Ghostscript's rendering of the EPS file must match.
#include "targets/eps/EpsExportTarget.h"

#include "document/paths/PathPoint.h"
#include "document/project/Layer.h"
#include "document/project/Project.h"
#include "elements/LineElement.h"
#include "elements/LineProperties.h"
#include "elements/RectangleElement.h"
#include "elements/RectangleProperties.h"
#include "foundation/memory/LMemory.h"
#include "foundation/threads/LNullTaskContext.h"
#include "graphics/LGdipPath.h"
#include "targets/raster/RasterTarget.h"
#include "testsupport/ImageCodecsSession.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

const bool kImageCodecsEpsInterop = RegisterImageCodecsSession();

RectangleElement* NewEpsInteropRect(float left, float top, float right, float bottom, const PaintValue* fill,
                                    PaintValue stroke, float width)
{
    RectangleProperties record;
    record.SetBounds(left, top, right, bottom);
    record.SetFillPaint(fill);
    record.stroke = stroke;
    record.strokeWidth = width;
    return new RectangleElement(record);
}

LineElement* NewEpsInteropLine(LPointF a, LPointF b, PaintValue paint, float width, int dash, int startCap, int endCap)
{
    LineProperties record;
    record.SetPoints(a, b);
    record.stroke = paint;
    record.strokeWidth = width;
    record.dashStyle = dash;
    record.startCap = startCap;
    record.endCap = endCap;
    return new LineElement(record);
}

Project* NewEpsInteropProject()
{
    auto* project = new Project(L"Interop", 640, 480, 72, 0xFFF4F0E8u, false);
    auto* shapes = new Layer(L"Shapes");
    PaintValue red = PaintValue::FromRgba(220, 30, 30, 255);
    shapes->AppendElement(NewEpsInteropRect(30, 30, 200, 150, &red, PaintValue::FromRgba(20, 40, 200, 255), 3.0f));
    GradientStyle twoStops;
    twoStops.Init({0, 0}, {1, 1}, LColor{0x00C000, 255}, LColor{0xC00000, 255});
    PaintValue linear = PaintValue::FromGradient(twoStops);
    shapes->AppendElement(NewEpsInteropRect(240, 30, 420, 160, &linear, PaintValue::FromRgba(0, 0, 0, 255), 2.0f));
    GradientStyle fourStops;
    fourStops.Init({0.5f, 0.5f}, {1, 1}, LColor{0xFFFF00, 255}, LColor{0x800080, 255});
    fourStops.ResizeStops(4);
    fourStops.stopCount = 4;
    const uint32_t colours[4] = {0x00FFFF, 0x0080FF, 0xFF0080, 0x202020};
    for (uint32_t i = 0; i < 4; ++i) {
        fourStops.stopColours[i] = LColor{colours[i], 255};
        fourStops.stopPositions[i] = float(i) / 3.0f;
    }
    fourStops.radial = 1;
    PaintValue radial = PaintValue::FromGradient(fourStops);
    shapes->AppendElement(NewEpsInteropRect(460, 30, 610, 180, &radial, PaintValue::FromRgba(0, 0, 0, 255), 1.0f));
    shapes->AppendElement(NewEpsInteropLine({40, 200}, {600, 200}, PaintValue::FromRgba(0, 0, 0, 255), 6.0f, 0, 2, 2));
    shapes->AppendElement(
            NewEpsInteropLine({40, 230}, {600, 240}, PaintValue::FromRgba(120, 0, 160, 255), 4.0f, 1, 4, 7));
    project->AppendLayer(shapes);

    auto* effects = new Layer(L"Effects");
    PaintValue gold = PaintValue::FromRgba(230, 180, 20, 255);
    RectangleProperties record;
    record.SetBounds(80, 290, 260, 400);
    record.SetFillPaint(&gold);
    ShadowStyle shadow;
    record.ShadowHolder::Set(&shadow);
    GlowStyle inner;
    GlowStyle outer;
    outer.colour = 0x00EEFF;
    outer.size = 8.0f;
    record.SetFirst(&inner);
    record.SetSecond(&outer);
    record.SetRotation(15.0f);
    effects->AppendElement(new RectangleElement(record));
    project->AppendLayer(effects);
    return project;
}

// Text, a freehand stroke, a pen fill and a path, in a group of their own as a layer would be.
void DrawEpsInteropDirectly(DrawTarget& target)
{
    LNullTaskContext task;
    int status = 0;
    target.BeginOpacityGroup(255);
    FillRecord text;
    text.Init();
    text.bounds = {320, 300, 620, 340};
    text.stroke = PaintValue::FromRgba(0, 0, 0, 255);
    target.DrawText(&status, &task, L"Quorvel (EPS)", 24, true, false, true, L"Arial", 0, &text);
    PathPoint* first = PathPoint::NewWithHandles({330, 380}, {330, 380}, {380, 350});
    PathPoint* second = PathPoint::NewWithHandles({600, 420}, {550, 450}, {600, 420});
    first->next = second;
    StrokeRenderParams params;
    params.fill.strokeWidth = 5.0f;
    params.fill.stroke = PaintValue::FromRgba(30, 30, 150, 255);
    target.DrawFreehandStroke(&status, &task, 11, first, &params, nullptr);
    PaintValue outline = PaintValue::FromRgba(0, 0, 0, 255);
    PaintValue green = PaintValue::FromRgba(40, 180, 90, 255);
    target.FillFreehandShape(&status, &task, first, 1.0f, &outline, &green, {330, 350, 600, 450}, LPenStyle());
    LFree(second);
    LFree(first);
    LGdipPath path;
    path.AddEllipse(560, 280, 40, 25);
    PaintValue fill = PaintValue::FromRgba(250, 120, 0, 255);
    target.FillPath(&status, &task, &path, LColor{0x000000, 255}, 2.0f, &fill, nullptr);
    target.EndOpacityGroup();
}

} // namespace

// With QUORVEL_EPS_EXPORT_INTEROP_OUT set: project.eps and the raster target's project.png.
TEST(EpsExportInterop, WritesFilesForTheInteropCheck)
{
    const char* out = std::getenv("QUORVEL_EPS_EXPORT_INTEROP_OUT");
    if (!out)
        GTEST_SKIP() << "run by eps-interop.sh";
    const std::wstring folder(out, out + std::strlen(out));
    Project* project = NewEpsInteropProject();
    LNullTaskContext task;
    int status = 0;

    EpsExportTarget eps(project->width, project->height);
    eps.DrawBackground(&status, project->background);
    EXPECT_EQ(0, project->Render(&status, &task, &eps, nullptr, false, false));
    DrawEpsInteropDirectly(eps);
    EXPECT_TRUE(eps.WriteFile((folder + L"\\project.eps").c_str()));

    RasterTarget raster(project->width, project->height);
    raster.DrawBackground(&status, project->background);
    EXPECT_EQ(0, project->Render(&status, &task, &raster, nullptr, false, false));
    DrawEpsInteropDirectly(raster);
    EXPECT_TRUE(raster.WriteFile((folder + L"\\project.png").c_str()));
    delete project;
}
