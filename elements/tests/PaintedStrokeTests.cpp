// The brush, crayon, pencil, marker and spray strokes: what they hand the target, their bounds and
// their project records.
#include "document/bases/ElementFactory.h"
#include "document/paths/EditablePath.h"
#include "elements/ShapeElementKinds.h"
#include "elements/freehand/FreehandRecordFile.h"
#include "elements/freehand/PaintedStrokes.h"
#include "elements/tests/ElementRecordingTarget.h"
#include "elements/tests/ElementStreams.h"

#include "testsupport/GdiplusSession.h"
#include "testsupport/RecordingTaskContext.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace element_streams;

namespace {

const bool kGdiplusPaintedStroke = RegisterGdiplusSession();

template <typename P>
P WithPath(P record)
{
    EditablePath path(640, 480);
    for (LPointF p : {LPointF{10, 20}, LPointF{50, 25}, LPointF{90, 20}})
        path.AddPoint(PathPoint::NewAt(p), false, false);
    record.smoothing = 0;
    record.SetInputPath(path);
    record.RebuildSmoothedPath(false);
    record.seed = 77;
    return record;
}

std::string DrawnStroke(Element& element)
{
    ElementRecordingTarget target;
    int status = -1;
    EXPECT_EQ(0, element.DrawVector(&status, nullptr, &target));
    for (const std::string& call : target.calls)
        if (call.rfind("DrawFreehandStroke", 0) == 0)
            return call;
    return "";
}

class PaintedStrokeTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { InstallShapeElementKinds(); }
};

TEST_F(PaintedStrokeTest, EachKindHandsItsStrokeKind)
{
    BrushProperties brush = WithPath(BrushProperties());
    brush.softness = 100;
    CrayonProperties crayon = WithPath(CrayonProperties());
    crayon.alpha = 90;
    PencilProperties pencil = WithPath(PencilProperties());
    MarkerProperties marker = WithPath(MarkerProperties());
    marker.kind = 3; // the marker draws as a marker whatever its record says
    SprayProperties spray = WithPath(SprayProperties());
    SprayProperties sprayAsMarker = spray;
    sprayAsMarker.kind = 8;

    struct Case {
        std::unique_ptr<Element> element;
        const wchar_t* key;
        ElementTypeId id;
        const wchar_t* name;
        std::string stroke;
    };
    Case cases[] = {
            {std::make_unique<BrushStroke>(brush), L"brush", ElementTypeId::BrushStroke, L"Brush Stroke",
             "DrawFreehandStroke k9 w10 s10 a255 seed77"},
            {std::make_unique<CrayonStroke>(crayon), L"crayon", ElementTypeId::CrayonStroke, L"Crayon Stroke",
             "DrawFreehandStroke k4 w20 s0 a90 seed77"},
            {std::make_unique<PencilStroke>(pencil), L"pencil", ElementTypeId::PencilStroke, L"Pencil Stroke",
             "DrawFreehandStroke k7 w10 s0 a255 seed77"},
            {std::make_unique<MarkerStroke>(marker), L"marker", ElementTypeId::MarkerStroke, L"Marker Stroke",
             "DrawFreehandStroke k8 w20 s0 a255 seed77"},
            {std::make_unique<SprayPaintStroke>(spray), L"spray", ElementTypeId::SprayPaintStroke,
             L"Spray Paint Stroke", "DrawFreehandStroke k3 w20 s0 a255 seed77"},
            {std::make_unique<SprayPaintStroke>(sprayAsMarker), L"spray", ElementTypeId::SprayPaintStroke,
             L"Spray Paint Stroke", "DrawFreehandStroke k8 w20 s0 a255 seed77"},
    };
    for (Case& c : cases) {
        Element& element = *c.element;
        SCOPED_TRACE(RecordingDrawTarget::Narrow(c.key));
        EXPECT_STREQ(c.key, element.GetTypeKey());
        EXPECT_EQ(c.id, element.GetTypeId());
        EXPECT_STREQ(c.name, element.name);
        EXPECT_EQ(c.stroke, DrawnStroke(element));
        EXPECT_FALSE(element.IsPlain());
        EXPECT_EQ(0, element.GetBlendMode());
        EXPECT_FALSE(element.SetBlendMode(0, false, nullptr));
        EXPECT_EQ(nullptr, element.ConvertToPath(10, 10, nullptr, nullptr));
        std::unique_ptr<Element> clone(element.Clone());
        EXPECT_STREQ(c.key, clone->GetTypeKey());
        EXPECT_EQ(c.stroke, DrawnStroke(*clone));

        // Saved and read back through the factory: the same drawing.
        int status = -1;
        const std::string stream = SaveElement(element, &status);
        EXPECT_EQ(0, status);
        std::unique_ptr<Element> read(CreateElementFromTypeKey(c.key));
        ASSERT_TRUE(read);
        EXPECT_EQ(0, LoadElement(*read, stream));
        EXPECT_EQ(c.stroke, DrawnStroke(*read));
        LRectF a{}, b{};
        EXPECT_TRUE(element.GetBounds(a).Equals(read->GetBounds(b)));
    }
}

TEST_F(PaintedStrokeTest, BrushBoundsGrowByTheBlur)
{
    BrushProperties record = WithPath(BrushProperties());
    LRectF hard{}, soft{};
    BrushStroke(record).GetBounds(hard);
    record.softness = 50; // a blur distance of 5
    BrushStroke(record).GetBounds(soft);
    EXPECT_NEAR(hard.left - 10, soft.left, 1e-3);
    EXPECT_NEAR(hard.bottom + 10, soft.bottom, 1e-3);
    EXPECT_EQ("DrawFreehandStroke k9 w10 s5 a255 seed77", DrawnStroke(*std::make_unique<BrushStroke>(record)));

    std::unique_ptr<Tool> tool(BrushStroke(record).CreateEditTool());
    EXPECT_EQ(15.0f, static_cast<StrokeEditTool*>(tool.get())->strokeHalfWidth);
}

TEST_F(PaintedStrokeTest, BrushMarginCoversTheJitterOnEverySideAndInItsTool)
{
    BrushProperties record = WithPath(BrushProperties());
    record.size = 20;
    record.softness = 50;
    LRectF bounds{};
    BrushStroke(record).GetBounds(bounds);
    const LRectF path = record.GetPathBounds(20);
    EXPECT_NEAR(30.0f, path.left - bounds.left, 1e-3);
    EXPECT_NEAR(30.0f, path.top - bounds.top, 1e-3);
    EXPECT_NEAR(30.0f, bounds.right - path.right, 1e-3);
    EXPECT_NEAR(30.0f, bounds.bottom - path.bottom, 1e-3);
    EXPECT_EQ("DrawFreehandStroke k9 w20 s10 a255 seed77", DrawnStroke(*std::make_unique<BrushStroke>(record)));

    record.size = 20.5f; // the tool's stroke width is the size rounded, halves away from zero
    record.lineEditing = 1;
    BrushStroke brush(record);
    std::unique_ptr<Tool> tool(brush.CreateEditTool());
    auto* edit = static_cast<StrokeEditTool*>(tool.get());
    EXPECT_EQ(21u, edit->strokeWidth);
    EXPECT_NEAR(20.5f * 0.5f * 2.0f + 20.5f / 2.0f, edit->GetMargin(), 1e-3);
    EXPECT_EQ(&brush.cacheHandle, edit->renderCache);
    EXPECT_EQ(3u, edit->anchors.GetPointCount());
    EXPECT_TRUE(edit->pointEditMode);
    EXPECT_FALSE(edit->IsCuttableShape());

    // Without a path: no anchors, and the box is the empty path's bounds.
    std::unique_ptr<Tool> empty(BrushStroke(BrushProperties()).CreateEditTool());
    EXPECT_EQ(0u, static_cast<StrokeEditTool*>(empty.get())->anchors.GetPointCount());
    EXPECT_TRUE(empty->GetBounds().Equals(LRectF{0, 0, 0, 0}));
}

// Reports each step's end to the task it was given, so the parent sees how the steps are weighted.
class ProgressReportingTarget : public ElementRecordingTarget {
public:
    int DrawFreehandStroke(int* status, LTaskContext* task, int tipType, PathPoint* points, StrokeRenderParams* params,
                           PressureSamples* pressure) override
    {
        if (task)
            task->SetProgress(1.0);
        return ElementRecordingTarget::DrawFreehandStroke(status, task, tipType, points, params, pressure);
    }
    int EndInnerGlow(int* status, LTaskContext* task) override
    {
        if (task)
            task->SetProgress(1.0);
        return ElementRecordingTarget::EndInnerGlow(status, task);
    }
    int EndOuterGlow(int* status, LTaskContext* task) override
    {
        if (task)
            task->SetProgress(1.0);
        return ElementRecordingTarget::EndOuterGlow(status, task);
    }
};

TEST_F(PaintedStrokeTest, BrushProgressIsSplitBetweenStrokeAndGlows)
{
    BrushProperties record = WithPath(BrushProperties());
    GlowStyle glow;
    record.SetFirst(&glow);
    record.SetSecond(&glow);
    BrushStroke brush(record);
    RecordingTaskContext task;
    ProgressReportingTarget target;
    int status = -1;
    EXPECT_EQ(0, brush.DrawVector(&status, &task, &target));
    ASSERT_EQ(3u, task.progress.size());
    EXPECT_NEAR(2.0 / 14, task.progress[0], 1e-6);
    EXPECT_NEAR(8.0 / 14, task.progress[1], 1e-6);
    EXPECT_NEAR(1.0, task.progress[2], 1e-6);

    // Without glows the stroke is the only weighted step.
    BrushStroke plain(WithPath(BrushProperties()));
    RecordingTaskContext alone;
    ProgressReportingTarget plainTarget;
    EXPECT_EQ(0, plain.DrawVector(&status, &alone, &plainTarget));
    ASSERT_EQ(1u, alone.progress.size());
    EXPECT_NEAR(1.0, alone.progress[0], 1e-6);

    // A stop request once the first glow closed ends the drawing cancelled, without composing the
    // second glow's progress step.
    RecordingTaskContext stopping(0);
    ProgressReportingTarget stoppedTarget;
    EXPECT_EQ(1, brush.DrawVector(&status, &stopping, &stoppedTarget));
    EXPECT_EQ(1, status);
    EXPECT_EQ(2u, stopping.progress.size());
}

TEST_F(PaintedStrokeTest, OlderOpacityReplacesTheAlpha)
{
    const std::string colour = Container(5, Int(1004, 10) + Int(1005, 20) + Int(1006, 30) + Int(1007, 255));
    const std::string freehand = Container(kChunkFreehand, Int(2097, 5));
    SprayPaintStroke spray{SprayProperties()};
    ASSERT_EQ(0, LoadElement(spray, ElementStream(Int(1009, 128) + freehand + colour)));
    EXPECT_EQ(128, spray.GetProperties().alpha);
    EXPECT_EQ(5u, spray.GetProperties().seed);
    BrushStroke brush{BrushProperties()};
    ASSERT_EQ(0, LoadElement(brush, ElementStream(colour + Int(1009, 0x140) + freehand)));
    EXPECT_EQ(0x40, brush.GetProperties().alpha);
    const std::string halfAlpha = Container(5, Int(1004, 10) + Int(1005, 20) + Int(1006, 30) + Int(1007, 128));
    ASSERT_EQ(0, LoadElement(brush, ElementStream(halfAlpha + Int(1009, 255) + freehand)));
    EXPECT_EQ(255, brush.GetProperties().alpha);
    MarkerStroke marker{MarkerProperties()};
    ASSERT_EQ(0, LoadElement(marker, ElementStream(freehand + colour + Int(1009, 128))));
    EXPECT_EQ(255, marker.GetProperties().alpha);

    // Chunk 2023 starts from the kind's defaults: values written before it are lost (writers never
    // put them there).
    CrayonStroke crayon{CrayonProperties()};
    ASSERT_EQ(0, LoadElement(crayon, ElementStream(Float(1008, 33) + freehand)));
    EXPECT_EQ(20.0f, crayon.GetProperties().size);
}

TEST_F(PaintedStrokeTest, PencilKeepsOnlyTheColourOfItsPaint)
{
    PencilProperties record = WithPath(PencilProperties());
    GradientStyle gradient;
    gradient.Init({0, 0}, {1, 1}, LColor{0x0000FF, 200}, LColor{0x00FF00, 128});
    record.paint = PaintValue::FromGradient(gradient);
    record.paint.colour = 0x123456;
    record.paint.alpha = 99;
    PencilStroke pencil(record);
    PencilStroke read{PencilProperties()};
    ASSERT_EQ(0, LoadElement(read, SaveElement(pencil)));
    const PaintValue paint = read.GetProperties().paint;
    EXPECT_FALSE(paint.IsGradient());
    EXPECT_EQ(0x123456u, paint.colour);
    EXPECT_EQ(99, paint.alpha);
}

TEST_F(PaintedStrokeTest, CrayonNeverNarrowerThanFive)
{
    CrayonProperties record = WithPath(CrayonProperties());
    record.size = 6;
    CrayonStroke crayon(record);
    crayon.ScaleBy(0.25f, 0.25f, false);
    EXPECT_EQ(5.0f, crayon.GetProperties().size);
    BrushStroke brush(WithPath(BrushProperties()));
    brush.ScaleBy(0.25f, 0.25f, false);
    EXPECT_EQ(2.5f, brush.GetProperties().size);
}

TEST_F(PaintedStrokeTest, StyleTakesSizeColourAndSmoothing)
{
    MarkerStroke marker(WithPath(MarkerProperties()));
    MarkerProperties style;
    style.size = 40;
    style.colour = 0xFF;
    style.alpha = 10;
    style.kind = 3;
    style.smoothing = 0.25f;
    style.lineEditing = 1;
    GlowStyle glow;
    style.SetSecond(&glow);
    marker.ApplyStyleFrom(style, false, nullptr);
    const MarkerProperties record = marker.GetProperties();
    EXPECT_EQ(40.0f, record.size);
    EXPECT_EQ(0xFFu, record.colour);
    EXPECT_EQ(3, record.kind);
    EXPECT_EQ(0.25f, record.smoothing);
    EXPECT_EQ(1, record.lineEditing);
    EXPECT_TRUE(record.second);
    EXPECT_EQ(3u, record.smoothed->GetPointCount());
}

} // namespace
