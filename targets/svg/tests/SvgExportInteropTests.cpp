// Projects written as SVG for the tools of this machine (svg-export-interop.sh): a project of every
// landed element kind with paints, effects and erase strokes, with every kind of drawing the SVG
// target writes added on top, once with the images embedded and once beside the file; and a project
// without effects and text written both as SVG and through the raster target as PNG, which
// rsvg-convert must draw alike.
#include "targets/svg/SvgExportTarget.h"

#include "document/drawing/DrawingRecords.h"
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
#include "imaging/brush/CustomBrushStyle.h"
#include "targets/raster/RasterTarget.h"
#include "testsupport/ImageCodecsSession.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

const bool kImageCodecsSvgExportInterop = RegisterImageCodecsSession();

void MakeChecks(LImage& image)
{
    image.Create(0, 32, 32);
    uint8_t* pixels = image.GetPixels();
    for (int y = 0; y < 32; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(pixels + y * image.format.stride0);
        for (int x = 0; x < 32; ++x)
            row[x] = ((x / 16 + y / 16) % 2) ? 0xFF2060C0u : 0xFFF0E040u;
    }
}

RectangleElement* NewRect(float left, float top, float right, float bottom, const PaintValue* fill, PaintValue stroke,
                          float width)
{
    RectangleProperties record;
    record.SetBounds(left, top, right, bottom);
    record.SetFillPaint(fill);
    record.stroke = stroke;
    record.strokeWidth = width;
    return new RectangleElement(record);
}

LineElement* NewLine(LPointF a, LPointF b, PaintValue paint, float width, int dash, int startCap, int endCap)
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

// Shapes and lines with colour, gradient and pattern paints, translucent outlines, rounded corners, on a
// canvas of 800 x 600. The SVG's half-pixel offset softens every edge that the raster target draws
// crisp, so the shapes are large enough for the edges not to dominate the comparison.
void AddPlainShapes(Layer& layer, LImage& checks)
{
    PaintValue red = PaintValue::FromRgba(220, 30, 30, 255);
    PaintValue blue = PaintValue::FromRgba(20, 40, 200, 255);
    layer.AppendElement(NewRect(40, 40, 240, 180, &red, blue, 3.0f));
    GradientStyle gradient;
    gradient.Init({0, 0}, {2, 2}, LColor{0x00C000, 255}, LColor{0xC00000, 255});
    PaintValue graded = PaintValue::FromGradient(gradient);
    layer.AppendElement(NewRect(300, 40, 560, 220, &graded, PaintValue::FromRgba(0, 0, 0, 128), 6.0f));
    PaintValue pattern = PaintValue::FromPattern(checks);
    RectangleElement* rounded = NewRect(600, 40, 760, 200, &pattern, PaintValue::FromRgba(90, 90, 90, 255), 2.0f);
    RectangleProperties roundedRecord = rounded->GetProperties();
    roundedRecord.cornerRadius = 24.0f;
    rounded->SetProperties(roundedRecord, false, nullptr);
    layer.AppendElement(rounded);
    PaintValue translucent = PaintValue::FromRgba(40, 160, 160, 128);
    layer.AppendElement(NewRect(80, 260, 400, 400, &translucent, PaintValue::FromRgba(0, 0, 0, 255), 1.0f));
    layer.AppendElement(NewLine({60, 480}, {740, 480}, PaintValue::FromRgba(0, 0, 0, 255), 6.0f, 0, 2, 2));
    layer.AppendElement(NewLine({60, 540}, {740, 560}, PaintValue::FromRgba(120, 0, 160, 255), 4.0f, 0, 0, 0));
}

Project* NewPlainProject(LImage& checks)
{
    auto* project = new Project(L"Plain", 800, 600, 72, 0xFFFFFFFFu, false);
    auto* layer = new Layer(L"Shapes");
    AddPlainShapes(*layer, checks);
    project->AppendLayer(layer);
    return project;
}

Project* NewEffectsProject(LImage& checks)
{
    auto* project = NewPlainProject(checks);
    auto* layer = new Layer(L"Effects & \"more\"");
    layer->opacity = 200;
    PaintValue gold = PaintValue::FromRgba(230, 180, 20, 255);
    RectangleProperties record;
    record.SetBounds(230, 140, 330, 200);
    record.SetFillPaint(&gold);
    ShadowStyle shadow;
    record.ShadowHolder::Set(&shadow);
    record.LOptionalValue::Set(4.0f);
    GlowStyle inner;
    GlowStyle outer;
    outer.colour = 0xFF0000;
    record.SetFirst(&inner);
    record.SetSecond(&outer);
    record.SetRotation(20.0f);
    EraseStroke brush;
    brush.width = 8.0f;
    brush.centreLine.AddPoint(PathPoint::NewAt({240, 150}), false, false);
    brush.centreLine.AddPoint(PathPoint::NewAt({320, 190}), false, false);
    record.AddStroke(brush);
    EraseStroke dot;
    dot.width = 10.0f;
    dot.centreLine.AddPoint(PathPoint::NewAt({300, 150}), false, false);
    record.AddStroke(dot);
    EraseStroke area;
    area.area = 1;
    area.outline.AddRectangle(230, 140, 10, 10);
    record.AddStroke(area);
    layer->AppendElement(new RectangleElement(record));
    layer->AppendElement(NewLine({20, 110}, {120, 110}, PaintValue::FromRgba(0, 0, 0, 255), 3.0f, 7, 4, 7));
    project->AppendLayer(layer);
    return project;
}

// Two anchors from (a) to (b) with their controls a third of the way.
PathPoint* NewStroke(LPointF a, LPointF b)
{
    PathPoint* first = PathPoint::NewWithHandles(a, a, {a.x + (b.x - a.x) / 3, a.y - 20});
    PathPoint* second = PathPoint::NewWithHandles(b, {b.x - (b.x - a.x) / 3, b.y + 20}, b);
    first->next = second;
    return first;
}

void FreeStroke(PathPoint* first)
{
    LFree(first->next);
    LFree(first);
}

class Colour : public BrushPaintSource {
public:
    explicit Colour(COLORREF colour) : m_colour(colour) {}
    COLORREF GetColour() const override { return m_colour; }
    uint8_t GetAlpha() const override { return 200; }
    bool HasContent() const override { return true; }
    Gdiplus::GpBrush* CreateBrush(float, float, float, float) const override { return nullptr; }

private:
    COLORREF m_colour;
};

// Everything the elements that have not landed yet will draw: strokes, brushes, text, images, paths.
void DrawDirectly(SvgExportTarget& target, LImage& checks)
{
    LNullTaskContext task;
    int status = 0;
    target.BeginLayerGroup(L"Direct");
    const int types[] = {0, 3, 4, 7, 8, 9, 11};
    float y = 20;
    for (int type : types) {
        PathPoint* stroke = NewStroke({420, y}, {560, y + 10});
        StrokeRenderParams params;
        params.fill.strokeWidth = 6.0f;
        params.fill.stroke = PaintValue::FromRgba(30, 30, 150, 180);
        params.softness = type == 9 ? 2 : 0;
        target.DrawFreehandStroke(&status, &task, type, stroke, &params, nullptr);
        EXPECT_EQ(kDrawDone, status) << type;
        FreeStroke(stroke);
        y += 30;
    }
    PathPoint* pen = NewStroke({420, 240}, {560, 260});
    PaintValue penStroke = PaintValue::FromRgba(0, 0, 0, 128);
    PaintValue penFill = PaintValue::FromRgba(250, 200, 0, 255);
    target.FillFreehandShape(&status, &task, pen, 4.0f, &penStroke, &penFill, {420, 220, 560, 280}, LPenStyle());
    float bevel = 2.0f;
    LRectF penBox = {420, 220, 560, 280};
    target.BevelFreehandStroke(&status, &task, 0, nullptr, pen, 3.0f, penStroke, &bevel, &penBox, nullptr);
    ShadowStyle shadow;
    target.CastFreehandShadow(&status, &task, 0, nullptr, pen, 3.0f, true, LPenStyle(), &shadow, &penBox, nullptr);
    StrokeRenderParams penParams;
    penParams.fill.strokeWidth = 3.0f;
    penParams.fill.stroke = penStroke;
    target.DrawFreehandStroke(&status, &task, 11, pen, &penParams, nullptr);
    target.SetNodeAttribute(L"id", L"shadowsource", L"path", nullptr, 1);

    CustomBrushStyle style;
    style.size = 8.0f;
    style.hardness = 0.5f;
    Colour stampPaint(0x008000);
    Colour strokePaint(0x800080);
    style.fillPaint = &stampPaint;
    style.secondPaint = &strokePaint;
    style.stampImage = &checks;
    target.DrawCustomBrushStroke(&status, &task, nullptr, &style, pen, &penBox, nullptr);
    EXPECT_EQ(kDrawDone, status);
    FreeStroke(pen);

    target.DrawImage(&status, &task, &checks, 600, 20, 64, 64);
    target.AttachSourceImage(&checks, 600, 100, 32, 32, 3);
    FillRecord text;
    text.Init();
    text.bounds = {600, 150, 760, 180};
    text.stroke = PaintValue::FromRgba(0, 0, 0, 255);
    target.DrawText(&status, &task, L"Text <&> \"quoted\"", 16, true, true, true, L"Tahoma", 1, &text);
    EXPECT_EQ(kDrawDone, status);
    target.CastTextShadow(&status, &task, L"Shadow", 16, false, false, false, L"Tahoma", 0, text.bounds, &shadow);
    target.DrawText(&status, &task, L"Shadow", 16, false, false, false, L"Tahoma", 0, &text);
    target.SetNodeAttribute(L"id", L"shadowsource", L"text", nullptr, 1);
    target.BevelText(&status, &task, L"Bevel", 16, false, false, false, L"Tahoma", 2, text.bounds, &bevel);

    LGdipPath path;
    path.AddEllipse(680, 240, 40, 30);
    PaintValue pathFill = PaintValue::FromPattern(checks);
    target.FillPath(&status, &task, &path, LColor{0x000000, 255}, 2.0f, &pathFill, &bevel);
    PixelCell cell(700, 280, 0x0000FF, 255);
    target.FillPixelCells(&status, &cell);
    target.BeginTextBox({600, 200, 700, 230}, {600, 200, 700, 230}, 0, 0);
    target.DrawText(&status, &task, L"boxed", 12, false, false, false, L"Tahoma", 0, &text);
    target.EndTextBox();
}

bool WriteSvg(Project& project, const std::wstring& path, bool embed, bool direct, LImage& checks)
{
    SvgExportTarget target(project.width, project.height);
    target.SetEmbedImages(embed);
    int status = 0;
    target.DrawBackground(&status, project.background);
    LNullTaskContext task;
    if (project.Render(&status, &task, &target, nullptr, false, false) != 0)
        return false;
    if (direct)
        DrawDirectly(target, checks);
    return target.WriteFile(path.c_str());
}

} // namespace

// With QUORVEL_SVG_EXPORT_INTEROP_OUT set: full-embedded.svg, beside\full-beside.svg with its PNG files,
// plain.svg and plain.png.
TEST(SvgExportInterop, WritesFilesForTheInteropCheck)
{
    const char* out = std::getenv("QUORVEL_SVG_EXPORT_INTEROP_OUT");
    if (!out)
        GTEST_SKIP() << "run by svg-export-interop.sh";
    const std::wstring folder(out, out + std::strlen(out));
    LImage checks;
    MakeChecks(checks);

    Project* full = NewEffectsProject(checks);
    EXPECT_TRUE(WriteSvg(*full, folder + L"\\full-embedded.svg", true, true, checks));
    CreateDirectoryW((folder + L"\\beside").c_str(), nullptr);
    EXPECT_TRUE(WriteSvg(*full, folder + L"\\beside\\full-beside.svg", false, true, checks));
    delete full;

    Project* plain = NewPlainProject(checks);
    EXPECT_TRUE(WriteSvg(*plain, folder + L"\\plain.svg", true, false, checks));
    RasterTarget raster(plain->width, plain->height);
    int status = 0;
    raster.DrawBackground(&status, plain->background);
    LNullTaskContext task;
    EXPECT_EQ(0, plain->Render(&status, &task, &raster, nullptr, false, false));
    EXPECT_TRUE(raster.WriteFile((folder + L"\\plain.png").c_str()));
    delete plain;
}
