// A project of every kind of element, with paints, effects, erase strokes and images, saved through the
// SVG export target and imported back: the same layers, elements and records, but for what the dialect
// does not carry back (a filled path comes back as a pen, a text box's runs are laid out again).
#include "targets/svgimport/SvgImport.h"

#include "document/bases/PropertyElement.h"
#include "document/paths/EditablePath.h"
#include "document/paths/PathPoint.h"
#include "document/project/Layer.h"
#include "document/drawing/SvgTargetMaker.h"
#include "document/project/Project.h"
#include "document/project/ProjectDocument.h"
#include "document/project/SaveDispatch.h"
#include "elements/EllipseElement.h"
#include "elements/LineElement.h"
#include "elements/PolygonElement.h"
#include "elements/RectangleElement.h"
#include "elements/TriangleElement.h"
#include "elements/brushes/CustomBrushElement.h"
#include "elements/freehand/PaintedStrokes.h"
#include "elements/freehand/PenStroke.h"
#include "elements/images/ImageElement.h"
#include "elements/pixelart/PixelArtBrushElement.h"
#include "elements/pixelart/PixelArtProperties.h"
#include "foundation/threads/LNullTaskContext.h"
#include "imaging/LImage.h"
#include "targets/svg/SvgExportTarget.h"
#include "targets/svgimport/SvgImportRequest.h"
#include "testsupport/ImageCodecsSession.h"
#include "testsupport/RecordingTaskContext.h"
#include "testsupport/ScratchFolder.h"
#include "text/elements/RichTextElement.h"

#include <gtest/gtest.h>

#include <cstring>
#include <cwchar>
#include <memory>
#include <string>
#include <vector>

namespace {

const bool kImageCodecsSvgRoundTrip = RegisterImageCodecsSession();

void MakeTiles(LImage& image, uint32_t first, uint32_t second)
{
    image.Create(0, 8, 8);
    for (int y = 0; y < 8; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(image.GetPixels() + y * image.format.stride0);
        for (int x = 0; x < 8; ++x)
            row[x] = ((x / 4 + y / 4) % 2) ? first : second;
    }
}

EditablePath TripPath(std::initializer_list<LPointF> points)
{
    EditablePath path(400, 300);
    LPointF previous{0, 0};
    bool first = true;
    for (LPointF p : points) {
        // Curved segments: controls a third of the way, pushed off the straight line.
        const LPointF in = first ? p : LPointF{p.x - (p.x - previous.x) / 3, p.y - 6};
        const LPointF out{p.x + 5, p.y + 4};
        path.AddPoint(PathPoint::NewWithHandles(p, in, out), false, false);
        previous = p;
        first = false;
    }
    return path;
}

template <typename Record>
void SetTripPath(Record& record, const EditablePath& path)
{
    record.smoothing = 0.0f;
    record.SetInputPath(path);
    delete record.smoothed;
    record.smoothed = new EditablePath(path);
}

EraseStroke* NewEraseLine(LPointF a, LPointF b, float width)
{
    auto* stroke = new EraseStroke;
    stroke->width = width;
    stroke->centreLine.AddPoint(PathPoint::NewAt(a), false, false);
    stroke->centreLine.AddPoint(PathPoint::NewAt(b), false, false);
    return stroke;
}

void AddShapes(Layer& layer, LImage& tiles)
{
    RectangleProperties rect;
    rect.SetBounds(20, 20, 120, 80);
    PaintValue gold = PaintValue::FromRgba(230, 180, 20, 255);
    rect.SetFillPaint(&gold);
    rect.stroke = PaintValue::FromRgba(10, 20, 30, 255);
    rect.strokeWidth = 3.0f;
    rect.cornerRadius = 6.0f;
    ShadowStyle shadow;
    shadow.size = 10;
    shadow.offsetX = 4;
    shadow.offsetY = 6;
    rect.ShadowHolder::Set(&shadow);
    rect.LOptionalValue::Set(4.0f);
    GlowStyle inner;
    inner.size = 3.0f;
    GlowStyle outer;
    outer.colour = 0x0000FF;
    rect.SetFirst(&inner);
    rect.SetSecond(&outer);
    std::unique_ptr<EraseStroke> erase(NewEraseLine({30, 30}, {100, 70}, 8.0f));
    rect.AddStroke(*erase);
    layer.AppendElement(new RectangleElement(rect));

    EllipseProperties ellipse;
    ellipse.SetBounds(150, 20, 250, 90);
    GradientStyle gradient;
    gradient.Init({0, 0}, {1, 0}, LColor{0x00C000, 255}, LColor{0xC00000, 255});
    PaintValue graded = PaintValue::FromGradient(gradient);
    ellipse.SetFillPaint(&graded);
    ellipse.strokeWidth = 2.0f;
    layer.AppendElement(new EllipseElement(ellipse));

    PolygonProperties polygon;
    polygon.SetBounds(270, 20, 370, 100);
    polygon.SetSideCount(6);
    PaintValue pattern = PaintValue::FromPattern(tiles);
    polygon.SetFillPaint(&pattern);
    polygon.strokeWidth = 2.0f;
    layer.AppendElement(new PolygonElement(polygon));

    TriangleProperties triangle;
    triangle.SetBounds(20, 110, 100, 190);
    triangle.corner = kTriangleTopRight;
    triangle.strokeWidth = 2.0f;
    layer.AppendElement(new TriangleElement(triangle));

    LineProperties line;
    line.SetPoints({120, 120}, {220, 180});
    line.stroke = PaintValue::FromRgba(0, 0, 200, 255);
    line.strokeWidth = 4.0f;
    line.dashStyle = 1;
    layer.AppendElement(new LineElement(line));

    ImageProperties image;
    image.picture.Create(0, 6, 4);
    std::memset(image.picture.GetPixels(), 0x80, static_cast<size_t>(image.picture.format.stride0) * 4);
    image.imageSupplied = 1;
    image.SetRect({250, 120, 310, 160});
    layer.AppendElement(new ImageElement(image));
}

void AddStrokes(Layer& layer, LImage& tiles)
{
    const EditablePath path = TripPath({{30, 220}, {80, 240}, {130, 225}});
    PenProperties pen;
    SetTripPath(pen, path);
    pen.width = 4.0f;
    pen.stroke = PaintValue::FromRgba(200, 0, 0, 255);
    PaintValue fill = PaintValue::FromRgba(0, 200, 0, 255);
    pen.SetFillPaint(&fill);
    layer.AppendElement(new PenStroke(pen));

    BrushProperties brush;
    SetTripPath(brush, TripPath({{150, 220}, {200, 250}, {240, 230}}));
    brush.size = 6.0f;
    brush.colour = 0x123456;
    layer.AppendElement(new BrushStroke(brush));

    PencilProperties pencil;
    SetTripPath(pencil, TripPath({{250, 220}, {300, 240}}));
    pencil.size = 3.0f;
    pencil.paint = PaintValue::FromRgba(5, 6, 7, 255);
    GlowStyle glow;
    pencil.SetSecond(&glow);
    layer.AppendElement(new PencilStroke(pencil));

    MarkerProperties marker;
    SetTripPath(marker, TripPath({{20, 260}, {90, 280}}));
    marker.size = 8.0f;
    marker.colour = 0x00FFFF;
    marker.alpha = 200;
    layer.AppendElement(new MarkerStroke(marker));

    CrayonProperties crayon;
    SetTripPath(crayon, TripPath({{110, 260}, {170, 285}}));
    crayon.size = 10.0f;
    crayon.colour = 0x0000AA;
    layer.AppendElement(new CrayonStroke(crayon));

    SprayProperties spray;
    SetTripPath(spray, TripPath({{190, 260}, {240, 285}}));
    spray.size = 12.0f;
    spray.colour = 0xAA00AA;
    layer.AppendElement(new SprayPaintStroke(spray));

    CustomBrushProperties custom;
    SetTripPath(custom, TripPath({{260, 260}, {320, 280}, {380, 265}}));
    ASSERT_TRUE(custom.style.SetStampImage(tiles));
    custom.SetSize(12.0f);
    custom.style.seed = 5;
    custom.style.count = 2;
    custom.style.scatterX = true;
    custom.style.SetStampPaint(StylePaint(0x00AA00, 255));
    layer.AppendElement(new CustomBrushElement(custom));

    PixelArtProperties pixels;
    PixelCell* cells = new PixelCell(340, 120, 0x0000FF, 255);
    cells->next = new PixelCell(341, 120, 0x00FF00, 255);
    cells->next->next = new PixelCell(340, 121, 0xFF0000, 128);
    pixels.TakeCells(cells);
    layer.AppendElement(new PixelArtBrushElement(pixels));

    RichTextProperties rich;
    rich.box = {150, 120, 330, 200};
    for (const wchar_t* text : {L"First ", L"second"}) {
        auto* run = new TextRun;
        run->SetFace(L"Tahoma");
        run->fontSize = 20.0f;
        run->colour = LColor{0x336699, 255};
        run->text.Assign(text);
        rich.AppendRun(run);
    }
    rich.runs->bold = 1;
    layer.AppendElement(new RichTextElement(rich));
}

std::unique_ptr<Project> TripProject(LImage& tiles)
{
    auto project = std::make_unique<Project>(L"Trip", 400, 300, 72, 0xFFFFEEDDu, false);
    auto* shapes = new Layer(L"Shapes");
    AddShapes(*shapes, tiles);
    project->AppendLayer(shapes);
    auto* strokes = new Layer(L"Strokes & text");
    AddStrokes(*strokes, tiles);
    project->AppendLayer(strokes);
    return project;
}

bool g_embedAnswer = true;
int AnswerEmbed(HWND, const wchar_t*, const wchar_t*, const wchar_t*, const wchar_t*)
{
    return g_embedAnswer ? 1 : 0;
}

bool PlentyOfSpace(const wchar_t*, uint64_t* bytes)
{
    *bytes = UINT64_MAX;
    return true;
}

// Saves the document's project as the editor's SVG save does, answering the images question.
bool SaveTripSvg(ProjectDocument& document, const std::wstring& path, bool embed)
{
    SaveProbes probes;
    probes.askQuestion = AnswerEmbed;
    probes.getFreeSpace = PlentyOfSpace;
    const SaveProbes oldProbes = InstallSaveProbes(probes);
    const SvgTargetMaker oldMaker = InstallSvgTargetMaker(SvgTargetMaker());
    InstallSvgExportTargets();
    g_embedAnswer = embed;
    SaveRequest request;
    InitSaveRequest(&document, request);
    request.owner = GetDesktopWindow();
    wcscpy(request.path, path.c_str());
    wcscpy(request.extension, L".svg");
    LNullTaskContext task;
    const bool saved = SaveAsSvg(request, &task);
    InstallSvgTargetMaker(oldMaker);
    InstallSaveProbes(oldProbes);
    return saved;
}

std::vector<const Element*> TripElements(const Layer* layer)
{
    std::vector<const Element*> out;
    for (const Element* element = layer ? layer->elements : nullptr; element; element = element->next)
        out.push_back(element);
    return out;
}

std::string TypesOf(const Layer* layer)
{
    std::string out;
    for (const Element* element : TripElements(layer))
        out += std::to_string(static_cast<int>(element->GetTypeId())) + " ";
    return out;
}

template <typename P>
P TripRecord(const Element* element)
{
    const auto* holder = dynamic_cast<const PropertyElement<P>*>(element);
    EXPECT_NE(holder, nullptr);
    return holder ? holder->GetProperties() : P();
}

// The anchors of two paths agree to the tenth the file keeps.
void ExpectSameAnchors(const EditablePath* expected, const EditablePath* actual)
{
    ASSERT_NE(expected, nullptr);
    ASSERT_NE(actual, nullptr);
    ASSERT_EQ(expected->GetPointCount(), actual->GetPointCount());
    // The segments carry no control after the last anchor.
    for (const PathPoint *e = expected->First(), *a = actual->First(); e && a; e = e->Next(), a = a->Next()) {
        EXPECT_NEAR(e->position.x, a->position.x, 0.051f);
        EXPECT_NEAR(e->position.y, a->position.y, 0.051f);
        if (e->Next()) {
            EXPECT_NEAR(e->outgoing.x, a->outgoing.x, 0.051f);
            EXPECT_NEAR(e->outgoing.y, a->outgoing.y, 0.051f);
        }
        if (e != expected->First()) {
            EXPECT_NEAR(e->incoming.x, a->incoming.x, 0.051f);
            EXPECT_NEAR(e->incoming.y, a->incoming.y, 0.051f);
        }
    }
}

void ExpectSameBounds(const LRectF& expected, const LRectF& actual)
{
    EXPECT_NEAR(expected.left, actual.left, 0.001f);
    EXPECT_NEAR(expected.top, actual.top, 0.001f);
    EXPECT_NEAR(expected.right, actual.right, 0.001f);
    EXPECT_NEAR(expected.bottom, actual.bottom, 0.001f);
}

void ExpectSameColour(const PaintValue& expected, const PaintValue& actual)
{
    EXPECT_EQ(expected.colour, actual.colour);
    EXPECT_EQ(expected.alpha, actual.alpha);
}

void ExpectSameShapes(const Layer& expected, const Layer& actual)
{
    const auto was = TripElements(&expected);
    const auto is = TripElements(&actual);
    ASSERT_EQ(TypesOf(&expected), TypesOf(&actual));

    const auto rect = TripRecord<RectangleProperties>(was[0]), rectBack = TripRecord<RectangleProperties>(is[0]);
    ExpectSameBounds(rect.bounds, rectBack.bounds);
    ExpectSameColour(rect.stroke, rectBack.stroke);
    EXPECT_EQ(rect.strokeWidth, rectBack.strokeWidth);
    EXPECT_EQ(rect.cornerRadius, rectBack.cornerRadius);
    ASSERT_NE(rectBack.fill, nullptr);
    ExpectSameColour(*rect.fill, *rectBack.fill);
    ASSERT_NE(rectBack.shadow, nullptr);
    EXPECT_EQ(rect.shadow->size, rectBack.shadow->size);
    EXPECT_EQ(rect.shadow->offsetX, rectBack.shadow->offsetX);
    EXPECT_EQ(rect.shadow->offsetY, rectBack.shadow->offsetY);
    EXPECT_EQ(rect.shadow->colour, rectBack.shadow->colour);
    EXPECT_EQ(rect.shadow->alpha, rectBack.shadow->alpha);
    ASSERT_NE(rectBack.GetBevel(), nullptr);
    EXPECT_EQ(*rect.GetBevel(), *rectBack.GetBevel());
    ASSERT_NE(rectBack.first, nullptr);
    ASSERT_NE(rectBack.second, nullptr);
    EXPECT_EQ(rect.first->size, rectBack.first->size);
    EXPECT_EQ(rect.first->colour, rectBack.first->colour);
    EXPECT_EQ(rect.second->colour, rectBack.second->colour);
    ASSERT_EQ(rectBack.GetCount(), 1u);
    EXPECT_EQ(rectBack.head->width, 8.0f);
    ExpectSameAnchors(&rect.head->centreLine, &rectBack.head->centreLine);

    const auto ellipse = TripRecord<EllipseProperties>(was[1]), ellipseBack = TripRecord<EllipseProperties>(is[1]);
    ExpectSameBounds(ellipse.bounds, ellipseBack.bounds);
    EXPECT_EQ(ellipse.strokeWidth, ellipseBack.strokeWidth);
    ASSERT_TRUE(ellipseBack.fill && ellipseBack.fill->IsGradient());
    const GradientStyle& gradient = *ellipseBack.fill->gradient;
    EXPECT_EQ(gradient.end.x, 1.0f);
    ASSERT_EQ(gradient.stopCount, 2u);
    EXPECT_EQ(gradient.stopColours[0].colour, 0x00C000u);
    EXPECT_EQ(gradient.stopColours[1].colour, 0xC00000u);
    EXPECT_EQ(gradient.stopColours[1].alpha, 255);

    const auto polygon = TripRecord<PolygonProperties>(was[2]), polygonBack = TripRecord<PolygonProperties>(is[2]);
    ExpectSameBounds(polygon.bounds, polygonBack.bounds);
    EXPECT_EQ(polygonBack.sides, 6);
    ASSERT_TRUE(polygonBack.fill && polygonBack.fill->IsPattern());
    EXPECT_EQ(polygonBack.fill->pattern->format.width, 8);

    const auto triangle = TripRecord<TriangleProperties>(was[3]), triangleBack = TripRecord<TriangleProperties>(is[3]);
    ExpectSameBounds(triangle.bounds, triangleBack.bounds);
    EXPECT_EQ(triangle.corner, triangleBack.corner);

    const auto line = TripRecord<LineProperties>(was[4]), lineBack = TripRecord<LineProperties>(is[4]);
    EXPECT_EQ(line.start.x, lineBack.start.x);
    EXPECT_EQ(line.end.y, lineBack.end.y);
    ExpectSameColour(line.stroke, lineBack.stroke);
    EXPECT_EQ(line.strokeWidth, lineBack.strokeWidth);
    EXPECT_EQ(line.dashStyle, lineBack.dashStyle);

    const auto* image = dynamic_cast<const ImageElement*>(was[5]);
    const auto* imageBack = dynamic_cast<const ImageElement*>(is[5]);
    ASSERT_TRUE(image && imageBack);
    ExpectSameBounds(image->GetProperties().GetRect(), imageBack->GetProperties().GetRect());
    LImage picture;
    ASSERT_TRUE(imageBack->CopyPicture(picture));
    EXPECT_EQ(picture.format.width, 6);
    EXPECT_EQ(picture.format.height, 4);
}

void ExpectSameStrokes(const Layer& expected, const Layer& actual)
{
    const auto was = TripElements(&expected);
    const auto is = TripElements(&actual);
    ASSERT_EQ(TypesOf(&expected), TypesOf(&actual));

    const auto pen = TripRecord<PenProperties>(was[0]), penBack = TripRecord<PenProperties>(is[0]);
    ExpectSameAnchors(pen.smoothed, penBack.smoothed);
    EXPECT_EQ(pen.width, penBack.width);
    ExpectSameColour(pen.stroke, penBack.stroke);
    ASSERT_NE(penBack.fill, nullptr);
    ExpectSameColour(*pen.fill, *penBack.fill);

    const auto brush = TripRecord<BrushProperties>(was[1]), brushBack = TripRecord<BrushProperties>(is[1]);
    ExpectSameAnchors(brush.smoothed, brushBack.smoothed);
    EXPECT_EQ(brush.size, brushBack.size);
    EXPECT_EQ(brush.colour, brushBack.colour);
    EXPECT_EQ(brush.alpha, brushBack.alpha);

    const auto pencil = TripRecord<PencilProperties>(was[2]), pencilBack = TripRecord<PencilProperties>(is[2]);
    ExpectSameAnchors(pencil.smoothed, pencilBack.smoothed);
    EXPECT_EQ(pencil.size, pencilBack.size);
    ExpectSameColour(pencil.paint, pencilBack.paint);
    ASSERT_NE(pencilBack.second, nullptr);
    EXPECT_EQ(pencil.second->colour, pencilBack.second->colour);
    EXPECT_EQ(pencil.second->size, pencilBack.second->size);

    const auto marker = TripRecord<MarkerProperties>(was[3]), markerBack = TripRecord<MarkerProperties>(is[3]);
    EXPECT_EQ(marker.size, markerBack.size);
    EXPECT_EQ(marker.colour, markerBack.colour);
    EXPECT_EQ(marker.alpha, markerBack.alpha);

    const auto crayon = TripRecord<CrayonProperties>(was[4]), crayonBack = TripRecord<CrayonProperties>(is[4]);
    ExpectSameAnchors(crayon.smoothed, crayonBack.smoothed);
    EXPECT_EQ(crayon.size, crayonBack.size);
    EXPECT_EQ(crayon.colour, crayonBack.colour);

    const auto spray = TripRecord<SprayProperties>(was[5]), sprayBack = TripRecord<SprayProperties>(is[5]);
    EXPECT_EQ(spray.size, sprayBack.size);
    EXPECT_EQ(spray.colour, sprayBack.colour);

    const auto custom = TripRecord<CustomBrushProperties>(was[6]);
    const auto customBack = TripRecord<CustomBrushProperties>(is[6]);
    ExpectSameAnchors(custom.smoothed, customBack.smoothed);
    EXPECT_TRUE(customBack.style.HasStamp());
    EXPECT_EQ(custom.style.size, customBack.style.size);
    EXPECT_EQ(custom.style.seed, customBack.style.seed);
    EXPECT_EQ(custom.style.count, customBack.style.count);
    EXPECT_EQ(custom.style.scatterX, customBack.style.scatterX);
    EXPECT_EQ(custom.style.hardness, customBack.style.hardness);
    EXPECT_EQ(custom.style.GetStampPaint().GetColour(), customBack.style.GetStampPaint().GetColour());

    const auto pixels = TripRecord<PixelArtProperties>(was[7]), pixelsBack = TripRecord<PixelArtProperties>(is[7]);
    ASSERT_EQ(CountPixelCells(pixelsBack.cells), 3u);
    for (const PixelCell* cell = pixels.cells; cell; cell = cell->next) {
        bool found = false;
        for (const PixelCell* back = pixelsBack.cells; back; back = back->next)
            found |= back->x == cell->x && back->y == cell->y && back->colour == cell->colour &&
                     back->alpha == cell->alpha;
        EXPECT_TRUE(found) << cell->x << "," << cell->y;
    }

    // The text box is written with room for the caret: its right edge grows by the largest font size.
    const auto rich = TripRecord<RichTextProperties>(was[8]), richBack = TripRecord<RichTextProperties>(is[8]);
    ExpectSameBounds(LRectF{rich.box.left, rich.box.top, rich.box.right + 20.0f, rich.box.bottom}, richBack.box);
    ASSERT_EQ(CountTextRuns(richBack.runs), CountTextRuns(rich.runs));
    EXPECT_STREQ(richBack.runs->text.Text(), L"First ");
    EXPECT_EQ(richBack.runs->bold, 1);
    EXPECT_EQ(richBack.runs->fontSize, 20.0f);
    EXPECT_STREQ(richBack.runs->faceName, L"Tahoma");
    EXPECT_EQ(richBack.runs->colour.colour, 0x336699u);
    EXPECT_STREQ(richBack.runs->next->text.Text(), L"second");
}

void ExpectSameProject(const Project& expected, const Project& actual)
{
    EXPECT_EQ(actual.width, expected.width);
    EXPECT_EQ(actual.height, expected.height);
    EXPECT_EQ(actual.GetBackgroundColorRef(), expected.GetBackgroundColorRef());
    EXPECT_EQ(actual.background >> 24, expected.background >> 24);
    ASSERT_EQ(actual.CountLayers(), 2u);
    EXPECT_STREQ(actual.layers->name, L"Shapes");
    EXPECT_STREQ(actual.GetLastLayer()->name, L"Strokes & text");
    ExpectSameShapes(*expected.layers, *actual.layers);
    ExpectSameStrokes(*expected.GetLastLayer(), *actual.GetLastLayer());
}

class SvgRoundTrip : public ScratchFolderTest {};

} // namespace

TEST_F(SvgRoundTrip, EveryKindComesBackEmbeddedAndBesideTheFile)
{
    LImage tiles;
    MakeTiles(tiles, 0xFF2060C0u, 0xFFF0E040u);
    ProjectDocument document(L"Trip");
    document.AddProject(TripProject(tiles).release());
    const Project* original = document.currentProject;
    for (const bool embed : {true, false}) {
        const std::wstring folder = PathOf(embed ? L"embedded" : L"beside");
        ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
        const std::wstring path = folder + L"\\trip.svg";
        ASSERT_TRUE(SaveTripSvg(document, path, embed));
        Project back(L"Untitled");
        SvgImportRequest request;
        request.project = &back;
        request.path.Assign(path.c_str());
        RecordingTaskContext task;
        int result = -1;
        ImportSvgFile(request, &result, &task);
        ASSERT_EQ(result, 0);
        SCOPED_TRACE(embed ? "embedded" : "beside");
        ExpectSameProject(*original, back);
    }
}

// Layers at part opacity are written as one faded group each: their elements come back the same (the
// erased, glowing rectangle with its one erase stroke too).
TEST_F(SvgRoundTrip, LayersAtPartOpacityComeBackTheSame)
{
    LImage tiles;
    MakeTiles(tiles, 0xFF2060C0u, 0xFFF0E040u);
    ProjectDocument document(L"Trip");
    Project* project = TripProject(tiles).release();
    project->layers->opacity = 160;
    project->GetLastLayer()->opacity = 90;
    document.AddProject(project);
    const std::wstring path = PathOf(L"faded.svg");
    ASSERT_TRUE(SaveTripSvg(document, path, true));
    Project back(L"Untitled");
    SvgImportRequest request;
    request.project = &back;
    request.path.Assign(path.c_str());
    RecordingTaskContext task;
    int result = -1;
    ImportSvgFile(request, &result, &task);
    ASSERT_EQ(result, 0);
    ExpectSameProject(*project, back);
}
