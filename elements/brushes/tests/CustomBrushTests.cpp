// The custom brush's style, its record and the "custombrush" element: what it hands the drawing
// target, its project record and its undo records.
#include "testsupport/PixelTestSupport.h"
#include "document/bases/ElementFactory.h"
#include "document/history/UndoAction.h"
#include "document/paths/EditablePath.h"
#include "elements/ShapeElementKinds.h"
#include "elements/brushes/CustomBrushElement.h"
#include "elements/brushes/CustomBrushStyleRecord.h"
#include "elements/tests/ElementRecordingTarget.h"
#include "elements/tests/ElementStreams.h"
#include "foundation/system/SharedRandom.h"
#include "foundation/system/SystemInfo.h"
#include "graphics/LGdipPath.h"

#include "testsupport/GdiplusSession.h"

#include <objidl.h>
#include <gdiplus.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace element_streams;

namespace {

const bool kGdiplusCustomBrush = RegisterGdiplusSession();

// A picture of the given size, every pixel the same.
void FillPicture(LImage& picture, int width, int height, uint32_t pixel)
{
    picture.Create(0, width, height);
    picture.Fill(pixel);
}

CustomBrushProperties StrokeWithPath(CustomBrushProperties record, bool pressure = false)
{
    EditablePath path(640, 480);
    for (LPointF p : {LPointF{10, 20}, LPointF{50, 25}, LPointF{90, 20}})
        path.AddPoint(PathPoint::NewAt(p), false, false);
    if (pressure) {
        const int32_t values[] = {500, 700, 900};
        path.SetPressureSamples(values, 3, 1000);
    }
    record.smoothing = 0;
    record.SetInputPath(path);
    record.RebuildSmoothedPath(false);
    return record;
}

// Logs, for each stamp pass, the first number the thread's generator gives at that moment and the
// first point of the path handed over.
class SeedRecordingTarget : public ElementRecordingTarget {
public:
    int CastFreehandShadow(int* status, LTaskContext*, int tipType, CustomBrushStyle*, PathPoint* points, float, bool,
                           LPenStyle, ShadowStyle*, LRectF*, PressureSamples*) override
    {
        return Pass(status, "shadow k" + Number(tipType), points);
    }
    int DrawCustomBrushStroke(int* status, LTaskContext*, LGraphics*, CustomBrushStyle* style, PathPoint* points,
                              LRectF*, PressureSamples*) override
    {
        return Pass(status, "stamps z" + Number(style->size), points);
    }
    int BevelFreehandStroke(int* status, LTaskContext*, int tipType, CustomBrushStyle*, PathPoint* points, float,
                            PaintValue, float* bevel, LRectF*, PressureSamples*) override
    {
        return Pass(status, "bevel k" + Number(tipType) + " s" + Number(*bevel), points);
    }

private:
    int Pass(int* status, const std::string& name, PathPoint* points)
    {
        calls.push_back(name + " r" + Number(NextSharedRandom()) + " at" + Number(points->position.x));
        *status = 0;
        return 0;
    }
};

bool g_wine = true;
bool WineAnswer()
{
    return g_wine;
}

class CustomBrushTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { InstallShapeElementKinds(); }
    void TearDown() override { SetWineAnswerForTesting(nullptr); }
};

} // namespace

TEST_F(CustomBrushTest, StyleTintsSharesAndRebuildsItsStamp)
{
    CustomBrushStyle style;
    ASSERT_NE(nullptr, style.GetSourceStamp());
    EXPECT_EQ(500, style.GetSourceStamp()->format.width);
    EXPECT_EQ(style.stampImage, style.GetTintedStamp());

    LImage picture;
    FillPicture(picture, 4, 2, 0xFF00FF00u); // opaque green
    ASSERT_TRUE(style.SetStampImage(picture));
    style.SetStampPaint(StylePaint(RGB(255, 0, 0), 128));
    EXPECT_EQ(0x80FF0000u, Pixel32At(*style.GetTintedStamp(), 1, 1)); // red, alpha 128
    style.SetUseColorFlag(true);
    EXPECT_EQ(0xFF00FF00u, Pixel32At(*style.GetTintedStamp(), 1, 1));
    LImage* tinted = style.GetTintedStamp();
    style.SetStampPaint(StylePaint(RGB(0, 0, 255), 255)); // own colours: the stamp stays
    EXPECT_EQ(tinted, style.GetTintedStamp());

    // Copies share the pictures; the last release frees them.
    {
        CustomBrushStyle copy(style);
        EXPECT_EQ(style.GetSourceStamp(), copy.GetSourceStamp());
        EXPECT_EQ(copy.GetTintedStamp(), copy.stampImage);
    }
    EXPECT_EQ(0xFF00FF00u, Pixel32At(*style.GetSourceStamp(), 0, 0));

    LImage clear;
    FillPicture(clear, 3, 3, 0x00FFFFFFu);
    CustomBrushStyle transparent;
    ASSERT_TRUE(transparent.SetStampImage(clear));
    EXPECT_EQ(0u, Pixel32At(*transparent.GetTintedStamp(), 2, 2));

    // An outline replaces the pictures; flips and roundness rebuild it at twice the size.
    LGdipPath square;
    square.AddLine(0, 0, 10, 0);
    square.AddLine(10, 0, 10, 10);
    square.AddLine(10, 10, 0, 10);
    ASSERT_TRUE(style.SetOutlinePath(square.path));
    EXPECT_EQ(nullptr, style.GetSourceStamp());
    EXPECT_EQ(nullptr, style.stampImage);
    style.SetSize(25.0f);
    style.SetRoundness(0.5f);
    style.SetFlip(true, false);
    Gdiplus::GpRectF box{};
    Gdiplus::DllExports::GdipGetPathWorldBounds(style.outlinePath, &box, nullptr, nullptr);
    EXPECT_FLOAT_EQ(50.0f, box.Width);
    EXPECT_FLOAT_EQ(25.0f, box.Height);
    EXPECT_FLOAT_EQ(-25.0f, box.Y); // mirrored top to bottom

    CustomBrushStyle* list = new CustomBrushStyle;
    list->next = new CustomBrushStyle(style);
    FreeBrushStampList(list);
    EXPECT_EQ(nullptr, list);
}

TEST_F(CustomBrushTest, StrokeReadsBackWithItsStyle)
{
    CustomBrushProperties record = StrokeWithPath(CustomBrushProperties(), true);
    LImage picture;
    FillPicture(picture, 6, 3, 0x80102030u);
    ASSERT_TRUE(record.style.SetStampImage(picture));
    record.SetSize(30.0f);
    CustomBrushStyle& s = record.style;
    s.angle = 15;
    s.hardness = 0.75f;
    s.spacing = 0.25f;
    s.count = 3;
    s.countFade = 4;
    s.scatterDivisor = 2;
    s.scatter = 0.5f;
    s.scatterX = true;
    s.angleJitter = 90;
    s.countJitter = 0.25f;
    s.sizeJitter = 0.5f;
    s.outlineWidth = 3;
    s.seed = 1234;
    s.SetRoundness(0.5f);
    s.SetFlip(false, true);
    s.spacingByPressure = s.angleByPressure = true;
    s.SetStampPaint(StylePaint(RGB(1, 2, 3), 200));
    s.SetStrokePaint(StylePaint(RGB(4, 5, 6), 7));
    ShadowStyle shadow;
    record.ShadowHolder::Set(&shadow);
    record.LOptionalValue::Set(4.0f);
    CustomBrushElement written(record);

    int status = -1;
    const std::string stream = SaveElement(written, &status);
    ASSERT_EQ(0, status);
    CustomBrushElement read{CustomBrushProperties()};
    ASSERT_EQ(0, LoadElement(read, stream));
    const CustomBrushProperties back = read.GetProperties();
    const CustomBrushStyle& b = back.style;
    EXPECT_EQ(15.0f, b.size);
    EXPECT_EQ(15.0f, b.angle);
    EXPECT_EQ(0.75f, b.hardness);
    EXPECT_EQ(0.25f, b.spacing);
    EXPECT_EQ(3, b.count);
    EXPECT_EQ(4, b.countFade);
    EXPECT_EQ(2, b.scatterDivisor);
    EXPECT_EQ(0.5f, b.scatter);
    EXPECT_TRUE(b.scatterX);
    EXPECT_FALSE(b.scatterY);
    EXPECT_EQ(90.0f, b.angleJitter);
    EXPECT_EQ(0.25f, b.countJitter);
    EXPECT_EQ(0.5f, b.sizeJitter);
    EXPECT_EQ(3.0f, b.outlineWidth);
    EXPECT_EQ(1234, b.seed);
    EXPECT_EQ(0.5f, b.roundness);
    EXPECT_TRUE(b.flipHorizontally);
    EXPECT_FALSE(b.flipVertically);
    EXPECT_TRUE(b.spacingByPressure && b.angleByPressure);
    EXPECT_FALSE(b.sizeByPressure || b.countByPressure);
    EXPECT_TRUE(b.GetStampPaint() == StylePaint(RGB(1, 2, 3), 200));
    EXPECT_TRUE(b.GetSecondPaint() == StylePaint(RGB(4, 5, 6), 7));
    ASSERT_NE(nullptr, b.GetSourceStamp());
    EXPECT_EQ(6, b.GetSourceStamp()->format.width);
    EXPECT_EQ(0x80102030u, Pixel32At(*b.GetSourceStamp(), 5, 2));
    EXPECT_TRUE(back.shadow != nullptr);
    EXPECT_EQ(4.0f, back.Get());
    ASSERT_TRUE(back.smoothed);
    EXPECT_EQ(3u, back.smoothed->GetPointCount());

    // The factory makes the kind from its key.
    std::unique_ptr<Element> made(CreateElementFromTypeKey(kCustomBrushTypeKey));
    ASSERT_TRUE(made);
    EXPECT_EQ(ElementTypeId::CustomBrush, made->GetTypeId());
    EXPECT_STREQ(L"Custom Brush", made->GetDisplayName());
}

// Older and odd records: a second seed is ignored, an old whole-number size 1017 reads, a stamp that
// does not decode fails the element with 2.
TEST_F(CustomBrushTest, StyleRecordVariants)
{
    const std::string freehand = Container(2023, "");
    struct Case {
        const char* name;
        std::string style;
        int result;
        float size;
        int32_t seed;
    };
    const Case cases[] = {
            {"two seeds", Int(2070, 5) + Int(2070, 9) + Int(2068, 3), 0, 50.0f, 5},
            {"old size", Int(1017, 40), 0, 40.0f, -1},
            {"float size", Float(1019, 12.5f), 0, 12.5f, -1},
            {"bad stamp", Chunk(2022, 7, "not a picture"), 2, 50.0f, -1},
    };
    for (const Case& c : cases) {
        CustomBrushElement element{CustomBrushProperties()};
        EXPECT_EQ(c.result, LoadElement(element, ElementStream(freehand + Container(30, c.style)))) << c.name;
        const CustomBrushStyle style = element.GetProperties().style;
        EXPECT_EQ(c.size, style.size) << c.name;
        EXPECT_EQ(c.seed, style.seed) << c.name;
    }
}

TEST_F(CustomBrushTest, MouseStrokeClearsPressureFlags)
{
    CustomBrushProperties record;
    record.style.sizeByPressure = record.style.countByPressure = record.style.angleByPressure = true;
    auto* mouse = new EditablePath(640, 480);
    mouse->AddPoint(PathPoint::NewAt({1, 2}), false, false);
    mouse->AddPoint(PathPoint::NewAt({30, 40}), false, false);
    CustomBrushElement drawn(record, mouse);
    const CustomBrushStyle style = drawn.GetProperties().style;
    EXPECT_FALSE(style.sizeByPressure || style.countByPressure || style.angleByPressure);
    EXPECT_TRUE(drawn.GetProperties().smoothed);

    auto* pen = new EditablePath(640, 480);
    pen->AddPoint(PathPoint::NewAt({1, 2}), false, false);
    const int32_t values[] = {400};
    pen->SetPressureSamples(values, 1, 1000);
    CustomBrushElement pressed(record, pen);
    EXPECT_TRUE(pressed.GetProperties().style.sizeByPressure);
}

// Every pass is seeded with the style's seed: the shadow, stamps and bevel see the same numbers, on
// every draw. Under Wine the paths are relative to the element's corner inside a translation back; on
// Windows only a tile target gets relative paths.
TEST_F(CustomBrushTest, PassesAreSeededAndPlacedByPlatform)
{
    CustomBrushProperties record = StrokeWithPath(CustomBrushProperties());
    record.SetSize(10.0f);
    record.style.seed = 1;
    ShadowStyle shadow;
    record.ShadowHolder::Set(&shadow);
    record.LOptionalValue::Set(2.0f);
    CustomBrushElement element(record);
    LRectF bounds{};
    element.GetBounds(bounds);
    // The path's bounds at width 10, grown by 10 and by the shadow's margin.
    EXPECT_LT(bounds.left, 10.0f - 5.0f - 10.0f);

    SetWineAnswerForTesting(WineAnswer);
    for (bool wine : {true, false}) {
        g_wine = wine;
        for (int draw = 0; draw < 2; ++draw) {
            SeedRecordingTarget target;
            int status = -1;
            SeedSharedRandom(99); // whatever ran before on the thread
            EXPECT_EQ(0, element.DrawVector(&status, nullptr, &target));
            const std::string at = wine ? RecordingDrawTarget::Number(10.0f - bounds.left) : "10";
            std::vector<std::string> expected;
            if (wine)
                expected.push_back("BeginTranslateGroup " + RecordingDrawTarget::Number(bounds.left) + " " +
                                   RecordingDrawTarget::Number(bounds.top));
            expected.push_back("BeginEraseClip");
            expected.push_back("shadow k12 r41 at" + at);
            expected.push_back("stamps z5 r41 at" + at);
            expected.push_back("bevel k12 s2 r41 at" + at);
            expected.push_back("EndEraseClip");
            if (wine)
                expected.push_back("EndTranslateGroup");
            EXPECT_EQ(expected, target.calls) << wine;
        }
    }
    g_wine = false;
    SeedRecordingTarget tileTarget;
    tileTarget.elementTile = true;
    int status = -1;
    element.DrawVector(&status, nullptr, &tileTarget);
    EXPECT_EQ("stamps z5 r41 at" + RecordingDrawTarget::Number(10.0f - bounds.left), tileTarget.calls[2]);
}

TEST_F(CustomBrushTest, PropertyChangeIsOneUndoStep)
{
    CustomBrushElement element(StrokeWithPath(CustomBrushProperties()));
    UndoList undo;
    element.SetUndoList(&undo);
    CustomBrushProperties changed = element.GetProperties();
    changed.style.count = 7;
    element.SetProperties(changed, true, nullptr);
    ASSERT_EQ(1u, undo.GetCount());
    wchar_t name[260];
    undo.GetAt(0)->GetName(name);
    EXPECT_STREQ(L"Custom Brush Modification", name);
    undo.GetAt(0)->Undo();
    EXPECT_EQ(1, element.GetProperties().style.count);
    undo.GetAt(0)->Redo();
    EXPECT_EQ(7, element.GetProperties().style.count);
    EXPECT_EQ(1u, undo.GetCount());

    // Another stroke's style is taken over with its effects.
    CustomBrushProperties style = StrokeWithPath(CustomBrushProperties());
    style.style.count = 9;
    style.presetIndex = 3;
    style.LOptionalValue::Set(5.0f);
    element.ApplyStyleFrom(style, false, nullptr);
    EXPECT_EQ(9, element.GetProperties().style.count);
    EXPECT_EQ(3, element.GetProperties().presetIndex);
    EXPECT_EQ(5.0f, element.GetProperties().Get());
    EXPECT_FALSE(element.SetBlendMode(2, false, nullptr));
}

// A selected stroke's edit tool stays while a panel changes the record: it follows the new record, so
// that ticking "Allow line editing" shows the anchors and clearing it drops the selected point.
TEST_F(CustomBrushTest, AnEditToolFollowsTheRecordAfterAChange)
{
    CustomBrushElement element(StrokeWithPath(CustomBrushProperties()));
    std::unique_ptr<Tool> made(element.CreateEditTool());
    auto* tool = dynamic_cast<StrokeEditTool*>(made.get());
    ASSERT_NE(nullptr, tool);
    EXPECT_FALSE(tool->pointEditMode);

    CustomBrushProperties changed = element.GetProperties();
    changed.lineEditing = 1;
    element.SetProperties(changed, false, nullptr);
    element.RefreshEditTool(*tool);
    EXPECT_TRUE(tool->pointEditMode);
    EXPECT_EQ(3u, tool->anchors.GetPointCount());

    tool->selectedAnchor = 1;
    changed.lineEditing = 0;
    element.SetProperties(changed, false, nullptr);
    element.RefreshEditTool(*tool);
    EXPECT_FALSE(tool->pointEditMode);
    EXPECT_EQ(-1, tool->selectedAnchor);
}
