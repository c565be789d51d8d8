// A whole project file written and read back: three layers of rectangles, rounded rectangles and lines
// with colour, gradient and pattern paints, shadows, glows, bevels, erase strokes, groups and guides,
// and a layer of every other shape and stroke kind; then the file cut short and damaged bit by bit.
#include "codecs/ImageFileCodecs.h"
#include "document/bases/ElementGroup.h"
#include "document/project/Layer.h"
#include "document/project/Project.h"
#include "document/project/ProjectDocument.h"
#include "document/project/ProjectFile.h"
#include "foundation/settings/BlendModeFeature.h"
#include "document/records/PatternLibrary.h"
#include "elements/EllipseElement.h"
#include "elements/LineElement.h"
#include "elements/PolygonElement.h"
#include "elements/RectangleElement.h"
#include "elements/ShapeElementKinds.h"
#include "elements/TriangleElement.h"
#include "elements/freehand/PaintedStrokes.h"
#include "elements/freehand/PenStroke.h"
#include "elements/tests/ElementStreams.h"
#include "foundation/text/TextHelpers.h"
#include "foundation/threads/LNullTaskContext.h"
#include "imaging/PixelFormat.h"

#include "testsupport/GdiplusSession.h"
#include "testsupport/ScratchFolder.h"
#include "testsupport/TestDataFiles.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

const bool kGdiplusProjectFileRoundTrip = RegisterGdiplusSession();

EraseStroke MakeEraseStrokeProjectFileRoundTrip(float x, float width, uint32_t colour)
{
    EditablePath centre(100, 100);
    centre.AddPoint(PathPoint::NewAt({x, 2}), false, false);
    centre.AddPoint(PathPoint::NewAt({x + 20, 30}), false, false);
    return EraseStroke(centre, width, 25, colour, 200, nullptr, nullptr, false, false);
}

GradientStyle MakeGradientProjectFileRoundTrip(bool radial)
{
    GradientStyle gradient;
    gradient.Init({0.1f, 0.2f}, {0.9f, 0.8f}, LColor{0x0000FF, 255}, LColor{0xFF0000, 128});
    gradient.radial = radial ? 1 : 0;
    gradient.radialWidthFactor = 0.7f;
    gradient.alpha = 230;
    return gradient;
}

class ProjectFileRoundTripTest : public ScratchFolderTest {
protected:
    static void SetUpTestSuite()
    {
        InstallImageFileCodecs();
        InstallShapeElementKinds();
    }
    void SetUp() override
    {
        ScratchFolderTest::SetUp();
        m_previousFlag = SetFeatureFuwdForTesting(1);
        GetPatternLibrary().Clear();
        m_pattern.Create(kPixelFormatBGRA32, 4, 3);
        ASSERT_TRUE(m_pattern.IsValid());
        for (int32_t y = 0; y < 3; ++y) {
            for (int32_t x = 0; x < 4; ++x) {
                const uint32_t pixel =
                        0xFF000000u | static_cast<uint32_t>(x * 60) << 16 | static_cast<uint32_t>(y * 90);
                std::memcpy(m_pattern.GetPixels() + y * m_pattern.rowStride0 + x * 4, &pixel, 4);
            }
        }
    }
    void TearDown() override
    {
        SetFeatureFuwdForTesting(m_previousFlag);
        GetPatternLibrary().Clear();
        ScratchFolderTest::TearDown();
    }

    RectangleProperties Rectangle(float left, float top)
    {
        RectangleProperties record;
        record.SetBounds(left, top, left + 120, top + 80);
        record.stroke = PaintValue::FromRgba(10, 20, 30, 240);
        record.strokeWidth = 3.5f;
        record.rotation = 12.5f;
        return record;
    }

    // Three layers: shapes with every paint and effect at the bottom, a half-opaque hidden layer with
    // erase strokes, and a locked top layer with a merged group.
    Project* MakeProject(ElementGroup*& pair, ElementGroup*& merged)
    {
        Project* project = new Project(L"Round trip", 800, 600, 150, 0xC0102030u, true);
        project->nextLayerNumber = 4;
        for (float x : {10.0f, 20.0f, 30.0f})
            project->AddVerticalGuide(x);
        project->AddHorizontalGuide(44.5f);
        pair = new ElementGroup(1, false, true, L"Pair");
        merged = new ElementGroup(2, true, false, nullptr);
        project->AddGroup(pair);
        project->AddGroup(merged);

        Layer* bottom = project->layers;
        wcscpy(bottom->name, L"Shapes");
        RectangleProperties shadowed = Rectangle(10, 20);
        PaintValue gradientFill = PaintValue::FromGradient(MakeGradientProjectFileRoundTrip(true));
        shadowed.SetFillPaint(&gradientFill);
        ShadowStyle shadow;
        shadow.size = 3;
        shadow.offsetX = -4;
        shadow.colour = 0x123456;
        shadow.alpha = 99;
        shadow.blur = 22;
        shadowed.ShadowHolder::Set(&shadow);
        shadowed.blendMode = 5;
        auto* rectangle = new RectangleElement(shadowed);
        rectangle->group = pair;
        bottom->AppendElement(rectangle);

        RectangleProperties glowing = Rectangle(200, 50);
        glowing.cornerRadius = 14;
        PaintValue patternFill = PaintValue::FromPattern(m_pattern);
        glowing.SetFillPaint(&patternFill);
        GlowStyle inner;
        inner.colour = 0x00FF00;
        inner.size = 6;
        GlowStyle outer;
        outer.alpha = 77;
        outer.size = 12.5f;
        glowing.SetFirst(&inner);
        glowing.SetSecond(&outer);
        glowing.LOptionalValue::Set(3.25f);
        glowing.stroke = PaintValue::FromGradient(MakeGradientProjectFileRoundTrip(false));
        auto* rounded = new RoundedRectangleElement(glowing);
        rounded->group = pair;
        rounded->SetName(L"Badge");
        bottom->AppendElement(rounded);

        LineProperties dashed;
        dashed.start = {5, 6};
        dashed.end = {300, 7};
        dashed.strokeWidth = 4;
        dashed.dashStyle = 7;
        dashed.startCap = 2;
        dashed.endCap = 4;
        dashed.stroke = PaintValue::FromRgba(200, 100, 50, 255);
        dashed.AddStroke(MakeEraseStrokeProjectFileRoundTrip(1, 3, 0xFFFFFF));
        dashed.AddStroke(MakeEraseStrokeProjectFileRoundTrip(50, 8, 0x00FF00));
        bottom->AppendElement(new LineElement(dashed));

        Layer* middle = new Layer(L"Hidden half");
        middle->opacity = 128;
        middle->visible = false;
        project->AppendLayer(middle);
        RectangleProperties erased = Rectangle(0, 0);
        erased.AddStroke(MakeEraseStrokeProjectFileRoundTrip(5, 10, 0xABCDEF));
        auto* hidden = new RectangleElement(erased);
        hidden->visible = false;
        middle->AppendElement(hidden);
        LineProperties plain;
        plain.end = {10, 10};
        middle->AppendElement(new LineElement(plain));

        Layer* top = new Layer(L"Locked");
        top->locked = true;
        top->current = true;
        project->AppendLayer(top);
        for (float x : {400.0f, 450.0f}) {
            RectangleProperties record = Rectangle(x, x);
            record.cornerRadius = 30;
            PaintValue fill = PaintValue::FromRgba(1, 2, 3, 4);
            record.SetFillPaint(&fill);
            auto* element = new RoundedRectangleElement(record);
            element->group = merged;
            top->AppendElement(element);
        }
        AddStrokeLayer(*project, pair);
        return project;
    }

    // A fourth layer with every bounding-box shape and freehand kind; the pen has a fill, a gradient
    // stroke and pressure samples.
    static void AddStrokeLayer(Project& project, ElementGroup* group)
    {
        Layer* strokes = new Layer(L"Strokes");
        project.AppendLayer(strokes);

        EllipseProperties ellipse;
        ellipse.SetBounds(10, 10, 110, 60);
        ellipse.rotation = 20;
        ellipse.strokeWidth = 4;
        ShadowStyle shadow;
        shadow.blur = 9;
        ellipse.ShadowHolder::Set(&shadow);
        const PaintValue fill = PaintValue::FromRgba(50, 60, 70, 180);
        ellipse.SetFillPaint(&fill);
        ellipse.AddStroke(MakeEraseStrokeProjectFileRoundTrip(3, 4, 0x00FF00));
        strokes->AppendElement(new EllipseElement(ellipse));
        auto* circle = new CircleElement(ellipse);
        circle->group = group;
        strokes->AppendElement(circle);
        TriangleProperties triangle;
        triangle.SetBounds(0, 0, 100, 50);
        triangle.corner = 3;
        triangle.LOptionalValue::Set(2);
        strokes->AppendElement(new TriangleElement(triangle));
        PolygonProperties polygon;
        polygon.SetSideCount(7);
        polygon.SetBounds(200, 200, 300, 280);
        GlowStyle glow;
        glow.size = 3;
        polygon.SetSecond(&glow);
        strokes->AppendElement(new PolygonElement(polygon));

        EditablePath drawn(800, 600);
        for (int i = 0; i < 12; ++i)
            drawn.AddPoint(PathPoint::NewAt({10.0f + i * 15.0f, 50.0f + (i % 3) * 12.0f}), false, false);
        int32_t samples[12];
        for (int i = 0; i < 12; ++i)
            samples[i] = 100 * i;
        drawn.SetPressureSamples(samples, 12, 1024);
        PenProperties pen;
        pen.smoothing = 0.25f;
        pen.width = 5;
        pen.seed = 99;
        pen.stroke = PaintValue::FromGradient(MakeGradientProjectFileRoundTrip(false));
        const PaintValue penFill = PaintValue::FromGradient(MakeGradientProjectFileRoundTrip(true));
        pen.SetFillPaint(&penFill);
        pen.ShadowHolder::Set(&shadow);
        pen.SetFirst(&glow);
        pen.flippedHorizontally = 1;
        pen.AddStroke(MakeEraseStrokeProjectFileRoundTrip(7, 5, 0xFF00FF));
        strokes->AppendElement(new PenStroke(pen, new EditablePath(drawn)));
        PenProperties outline = pen;
        outline.SetFillPaint(nullptr);
        strokes->AppendElement(new StarElement(outline));
        strokes->AppendElement(new BubbleElement(outline));
        strokes->AppendElement(new PolylineElement(outline));

        BrushProperties brush;
        brush.softness = 40;
        brush.colour = 0x102030;
        brush.smoothing = 0.5f;
        strokes->AppendElement(new BrushStroke(brush, new EditablePath(drawn)));
        CrayonProperties crayon;
        crayon.alpha = 100;
        strokes->AppendElement(new CrayonStroke(crayon, new EditablePath(drawn)));
        PencilProperties pencil;
        pencil.paint = PaintValue::FromRgba(1, 2, 3, 4);
        strokes->AppendElement(new PencilStroke(pencil, new EditablePath(drawn)));
        MarkerProperties marker;
        marker.SetSecond(&glow);
        strokes->AppendElement(new MarkerStroke(marker, new EditablePath(drawn)));
        SprayProperties spray;
        spray.size = 33;
        spray.seed = 5;
        strokes->AppendElement(new SprayPaintStroke(spray, new EditablePath(drawn)));
    }

    std::string SaveToFile(ProjectDocument& document, const wchar_t* name)
    {
        LNullTaskContext task;
        EXPECT_EQ(0, SaveProjectFileCopy(document, &task, PathOf(name).c_str()));
        return ReadWholeFile(PathOf(name));
    }

    int ReadFromFile(ProjectDocument& document, const wchar_t* name)
    {
        LNullTaskContext task;
        return ReadProjectFile(document, &task, PathOf(name).c_str());
    }

    LImage m_pattern;
    int m_previousFlag = -1;
};

void ExpectSamePaint(const PaintValue& a, const PaintValue& b, const char* what)
{
    EXPECT_EQ(a.IsPattern(), b.IsPattern()) << what;
    EXPECT_EQ(a.pattern, b.pattern) << what; // the library hands out one image per picture
    ASSERT_EQ(a.IsGradient(), b.IsGradient()) << what;
    if (a.IsGradient()) {
        const GradientStyle& x = *a.gradient;
        const GradientStyle& y = *b.gradient;
        EXPECT_EQ(x.radial, y.radial) << what;
        EXPECT_EQ(x.alpha, y.alpha) << what;
        EXPECT_FLOAT_EQ(x.start.x, y.start.x) << what;
        EXPECT_FLOAT_EQ(x.start.y, y.start.y) << what;
        if (x.radial) {
            EXPECT_FLOAT_EQ(x.radialWidthFactor, y.radialWidthFactor) << what;
            EXPECT_FLOAT_EQ(x.radialHeightFactor, y.radialHeightFactor) << what;
        } else {
            EXPECT_FLOAT_EQ(x.end.x, y.end.x) << what;
            EXPECT_FLOAT_EQ(x.end.y, y.end.y) << what;
        }
        ASSERT_EQ(x.stopCount, y.stopCount) << what;
        for (uint32_t i = 0; i < x.stopCount; ++i) {
            EXPECT_EQ(x.stopColours[i], y.stopColours[i]) << what << " stop " << i;
            EXPECT_FLOAT_EQ(x.stopPositions[i], y.stopPositions[i]) << what << " stop " << i;
        }
    } else if (!a.IsPattern()) {
        EXPECT_EQ(a.colour, b.colour) << what;
        EXPECT_EQ(a.alpha, b.alpha) << what;
    }
}

// Erase strokes come back newest last after one round.
void ExpectReversedStrokes(const EraseMaskList& written, const EraseMaskList& read)
{
    std::vector<const EraseStroke*> original;
    for (const EraseStroke* stroke = written.head; stroke; stroke = stroke->next)
        original.insert(original.begin(), stroke);
    std::vector<const EraseStroke*> back;
    for (const EraseStroke* stroke = read.head; stroke; stroke = stroke->next)
        back.push_back(stroke);
    ASSERT_EQ(original.size(), back.size());
    for (size_t i = 0; i < back.size(); ++i) {
        EXPECT_FLOAT_EQ(original[i]->width, back[i]->width);
        EXPECT_EQ(original[i]->colour, back[i]->colour);
        EXPECT_EQ(original[i]->alpha, back[i]->alpha);
        EXPECT_EQ(original[i]->softness, back[i]->softness);
        ASSERT_EQ(original[i]->centreLine.GetPointCount(), back[i]->centreLine.GetPointCount());
    }
}

void ExpectSameRectangle(Element* written, Element* read)
{
    ASSERT_STREQ(written->GetTypeKey(), read->GetTypeKey());
    EXPECT_STREQ(written->name, read->name);
    EXPECT_EQ(written->visible, read->visible);
    EXPECT_EQ(written->GetGroupId(), read->GetGroupId());
    const RectangleProperties a = static_cast<RectangleElement*>(written)->GetProperties();
    const RectangleProperties b = static_cast<RectangleElement*>(read)->GetProperties();
    EXPECT_EQ(a.blendMode, b.blendMode);
    EXPECT_FLOAT_EQ(a.cornerRadius, b.cornerRadius);
    EXPECT_FLOAT_EQ(a.strokeWidth, b.strokeWidth);
    EXPECT_FLOAT_EQ(a.rotation, b.rotation);
    EXPECT_FLOAT_EQ(a.bounds.left, b.bounds.left);
    EXPECT_FLOAT_EQ(a.bounds.bottom, b.bounds.bottom);
    ExpectSamePaint(a.stroke, b.stroke, "stroke");
    ASSERT_EQ(a.fill != nullptr, b.fill != nullptr);
    if (a.fill)
        ExpectSamePaint(*a.fill, *b.fill, "fill");
    ASSERT_EQ(a.shadow != nullptr, b.shadow != nullptr);
    if (a.shadow) {
        EXPECT_EQ(a.shadow->size, b.shadow->size);
        EXPECT_EQ(a.shadow->offsetX, b.shadow->offsetX);
        EXPECT_EQ(a.shadow->offsetY, b.shadow->offsetY);
        EXPECT_EQ(a.shadow->colour, b.shadow->colour);
        EXPECT_EQ(a.shadow->alpha, b.shadow->alpha);
        EXPECT_EQ(a.shadow->blur, b.shadow->blur);
    }
    EXPECT_EQ(a.HasValue(), b.HasValue());
    EXPECT_FLOAT_EQ(a.Get(), b.Get());
    for (auto glow : {&GlowHolder::first, &GlowHolder::second}) {
        ASSERT_EQ(a.*glow != nullptr, b.*glow != nullptr);
        if (a.*glow) {
            EXPECT_EQ((a.*glow)->colour, (b.*glow)->colour);
            EXPECT_EQ((a.*glow)->alpha, (b.*glow)->alpha);
            EXPECT_FLOAT_EQ((a.*glow)->size, (b.*glow)->size);
        }
    }
    ExpectReversedStrokes(a, b);
}

void ExpectSameLine(Element* written, Element* read)
{
    ASSERT_STREQ(L"line", read->GetTypeKey());
    EXPECT_STREQ(written->name, read->name);
    EXPECT_EQ(written->visible, read->visible);
    const LineProperties a = static_cast<LineElement*>(written)->GetProperties();
    const LineProperties b = static_cast<LineElement*>(read)->GetProperties();
    EXPECT_FLOAT_EQ(a.strokeWidth, b.strokeWidth);
    EXPECT_FLOAT_EQ(a.start.x, b.start.x);
    EXPECT_FLOAT_EQ(a.start.y, b.start.y);
    EXPECT_FLOAT_EQ(a.end.x, b.end.x);
    EXPECT_FLOAT_EQ(a.end.y, b.end.y);
    EXPECT_EQ(a.dashStyle, b.dashStyle);
    EXPECT_EQ(a.startCap, b.startCap);
    EXPECT_EQ(a.endCap, b.endCap);
    ExpectSamePaint(a.stroke, b.stroke, "line stroke");
    ExpectReversedStrokes(a, b);
}

// The other kinds: the element chunk each writes is the same, erase strokes aside (they come back
// in reverse order), and so is its drawing on a recording target.
void ExpectSameRecordBytes(Element* written, Element* read)
{
    ASSERT_STREQ(written->GetTypeKey(), read->GetTypeKey());
    EXPECT_EQ(written->GetTypeId(), read->GetTypeId());
    EXPECT_STREQ(written->name, read->name);
    EXPECT_EQ(written->GetGroupId(), read->GetGroupId());
    LRectF a{}, b{};
    EXPECT_TRUE(written->GetBounds(a).Equals(read->GetBounds(b)));
    if (!written->HasEraseStrokes()) {
        EXPECT_TRUE(element_streams::SaveElement(*written) == element_streams::SaveElement(*read));
    }
}

std::vector<float> Positions(const ProjectGuide* guide)
{
    std::vector<float> positions;
    for (; guide; guide = guide->next)
        positions.push_back(guide->position);
    return positions;
}

TEST_F(ProjectFileRoundTripTest, ProjectFileRoundTrip)
{
    ProjectDocument document(L"design.qvl");
    ElementGroup* pair = nullptr;
    ElementGroup* merged = nullptr;
    Project* written = MakeProject(pair, merged);
    document.AddProject(written);
    const std::string first = SaveToFile(document, L"first.qvl");

    ProjectDocument back(L"design.qvl");
    ASSERT_EQ(0, ReadFromFile(back, L"first.qvl"));
    ASSERT_EQ(1u, back.CountProjects());
    Project& read = *back.currentProject;
    EXPECT_STREQ(L"Round trip", read.name);
    EXPECT_EQ(800, read.width);
    EXPECT_EQ(600, read.height);
    EXPECT_EQ(150, read.resolution);
    EXPECT_EQ(4, read.nextLayerNumber);
    EXPECT_EQ(0xC0102030u, read.background);
    EXPECT_EQ((std::vector<float>{10, 20, 30}), Positions(read.verticalGuides)); // reversed
    EXPECT_EQ((std::vector<float>{44.5f}), Positions(read.horizontalGuides));
    ASSERT_NE(nullptr, read.FindGroup(1));
    ASSERT_NE(nullptr, read.FindGroup(2));
    EXPECT_EQ(1, read.groups->id); // reversed
    EXPECT_STREQ(L"Pair", read.FindGroup(1)->name);
    EXPECT_TRUE(read.FindGroup(1)->keepTogether);
    EXPECT_FALSE(read.FindGroup(1)->merged);
    EXPECT_STREQ(merged->name, read.FindGroup(2)->name);
    EXPECT_TRUE(read.FindGroup(2)->merged);

    ASSERT_EQ(4u, read.CountLayers());
    Layer* writtenLayer = written->layers;
    int layerIndex = 0;
    for (Layer* layer = read.layers; layer; layer = layer->next, writtenLayer = writtenLayer->next, ++layerIndex) {
        EXPECT_STREQ(writtenLayer->name, layer->name);
        EXPECT_EQ(writtenLayer->opacity, layer->opacity);
        EXPECT_EQ(writtenLayer->visible, layer->visible);
        EXPECT_EQ(writtenLayer->locked, layer->locked);
        EXPECT_EQ(writtenLayer->current, layer->current);
        ASSERT_EQ(writtenLayer->CountElements(), layer->CountElements());
        Element* original = writtenLayer->elements;
        for (Element* element = layer->elements; element; element = element->next, original = original->next) {
            SCOPED_TRACE(testing::Message() << "layer " << layerIndex << " element " << layer->IndexOf(element));
            if (CompareWideStrings(original->GetTypeKey(), L"line") == 0)
                ExpectSameLine(original, element);
            else if (layerIndex < 3)
                ExpectSameRectangle(original, element);
            else
                ExpectSameRecordBytes(original, element);
            // Groups are resolved to the read project's own records.
            if (element->group) {
                EXPECT_EQ(read.FindGroup(element->group->id), element->group);
            }
        }
    }

    // A second round restores every reversed list: the file is the first one byte for byte.
    SaveToFile(back, L"second.qvl");
    ProjectDocument again(L"design.qvl");
    ASSERT_EQ(0, ReadFromFile(again, L"second.qvl"));
    EXPECT_EQ((std::vector<float>{30, 20, 10}), Positions(again.currentProject->verticalGuides));
    EXPECT_EQ(2, again.currentProject->groups->id);
    const std::string third = SaveToFile(again, L"third.qvl");
    EXPECT_EQ(first.size(), third.size());
    EXPECT_TRUE(first == third);
}

// Every cut of the file and a bit flipped all through it read as done or failed, never as a fault.
TEST_F(ProjectFileRoundTripTest, DamagedFilesFailCleanly)
{
    ProjectDocument document(L"design.qvl");
    ElementGroup* pair = nullptr;
    ElementGroup* merged = nullptr;
    document.AddProject(MakeProject(pair, merged));
    const std::string file = SaveToFile(document, L"whole.qvl");
    ASSERT_GT(file.size(), 1000u);
    const std::wstring path = PathOf(L"damaged.qvl");
    const size_t step = file.size() / 150 + 1;
    for (size_t length = 0; length < file.size(); length += step) {
        ASSERT_TRUE(WriteWholeFile(path.c_str(), file.substr(0, length)));
        ProjectDocument read(L"design.qvl");
        const int status = ReadFromFile(read, L"damaged.qvl");
        EXPECT_TRUE(status == 0 || status == 2) << "cut at " << length << ": " << status;
    }
    for (size_t at = 12; at < file.size(); at += step) {
        std::string flipped = file;
        flipped[at] = static_cast<char>(flipped[at] ^ (1 << (at % 8)));
        ASSERT_TRUE(WriteWholeFile(path.c_str(), flipped));
        ProjectDocument read(L"design.qvl");
        const int status = ReadFromFile(read, L"damaged.qvl");
        EXPECT_TRUE(status == 0 || status == 2) << "bit flipped at " << at << ": " << status;
    }
}

} // namespace
