#include "document/drawing/DrawingRecords.h"
#include "document/bases/ElementFactory.h"
#include "document/history/UndoAction.h"
#include "document/paths/EditablePath.h"
#include "foundation/settings/BlendModeFeature.h"
#include "document/records/PropertyRecords.h"
#include "document/records/ShadowMargin.h"
#include "elements/RectangleElement.h"
#include "elements/ShapeElementKinds.h"
#include "elements/tests/ElementRecordingTarget.h"
#include "elements/tests/ElementStreams.h"
#include "foundation/threads/LNullTaskContext.h"
#include "imaging/PixelFormat.h"
#include "graphics/LGdipPath.h"

#include "testsupport/GdiplusSession.h"
#include "testsupport/StoppedTaskContext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

using namespace element_streams;

namespace {

const bool kGdiplusRectangleElement = RegisterGdiplusSession();

RectangleProperties BoxRectangleElement(float left, float top, float right, float bottom)
{
    RectangleProperties record;
    record.bounds = {left, top, right, bottom};
    return record;
}

EraseStroke MakeEraseStrokeRectangleElement()
{
    EditablePath centre(100, 100);
    centre.AddPoint(PathPoint::NewAt({1, 2}), false, false);
    centre.AddPoint(PathPoint::NewAt({30, 40}), false, false);
    return EraseStroke(centre, 6, 10, 0xFFFFFF, 255, nullptr, nullptr, false, false);
}

// A record with every effect, a gradient stroke, a pattern-free colour fill and an erase stroke.
RectangleProperties FullRecordRectangleElement()
{
    RectangleProperties record = BoxRectangleElement(10, 20, 110, 80);
    GradientStyle gradient;
    gradient.Init({0, 0}, {1, 1}, LColor{0x0000FF, 255}, LColor{0x00FF00, 128});
    record.stroke = PaintValue::FromGradient(gradient);
    const PaintValue fill = PaintValue::FromRgba(10, 20, 30, 200);
    record.SetFillPaint(&fill);
    ShadowStyle shadow;
    shadow.offsetX = -3;
    shadow.blur = 40;
    record.ShadowHolder::Set(&shadow);
    record.LOptionalValue::Set(4.5f);
    GlowStyle inner, outer;
    inner.size = 3;
    outer.size = 12;
    record.SetFirst(&inner);
    record.SetSecond(&outer);
    record.AddStroke(MakeEraseStrokeRectangleElement());
    record.cornerRadius = 7;
    record.strokeWidth = 3;
    record.rotation = 15;
    record.background = 1;
    record.blendMode = 4;
    return record;
}

void ExpectSameRecordRectangleElement(const RectangleProperties& a, const RectangleProperties& b)
{
    EXPECT_TRUE(a.bounds.Equals(b.bounds));
    EXPECT_EQ(a.strokeWidth, b.strokeWidth);
    EXPECT_EQ(a.cornerRadius, b.cornerRadius);
    EXPECT_EQ(a.rotation, b.rotation);
    EXPECT_EQ(a.background, b.background);
    EXPECT_EQ(a.blendMode, b.blendMode);
    EXPECT_EQ(a.stroke.IsGradient(), b.stroke.IsGradient());
    if (a.stroke.IsGradient() && b.stroke.IsGradient()) {
        EXPECT_EQ(a.stroke.gradient->stopCount, b.stroke.gradient->stopCount);
        EXPECT_TRUE(a.stroke.gradient->end.Equals(b.stroke.gradient->end));
    } else {
        EXPECT_EQ(a.stroke.GetColour(), b.stroke.GetColour());
    }
    ASSERT_EQ(a.fill != nullptr, b.fill != nullptr);
    if (a.fill) {
        EXPECT_EQ(a.fill->GetColour(), b.fill->GetColour());
    }
    ASSERT_EQ(a.shadow != nullptr, b.shadow != nullptr);
    if (a.shadow) {
        EXPECT_EQ(a.shadow->offsetX, b.shadow->offsetX);
        EXPECT_EQ(a.shadow->blur, b.shadow->blur);
    }
    EXPECT_EQ(a.HasValue(), b.HasValue());
    EXPECT_EQ(a.Get(-1), b.Get(-1));
    ASSERT_EQ(a.first != nullptr, b.first != nullptr);
    ASSERT_EQ(a.second != nullptr, b.second != nullptr);
    if (a.first) {
        EXPECT_EQ(a.first->size, b.first->size);
    }
    if (a.second) {
        EXPECT_EQ(a.second->size, b.second->size);
    }
    EXPECT_EQ(a.GetCount(), b.GetCount());
}

struct RectangleTest : ::testing::Test {
    int previousFlag = 0;
    void SetUp() override { previousFlag = SetFeatureFuwdForTesting(0); }
    void TearDown() override { SetFeatureFuwdForTesting(previousFlag); }
};

} // namespace

TEST_F(RectangleTest, RecordDefaultsAndDeepCopies)
{
    const RectangleProperties defaults;
    EXPECT_EQ(1.0f, defaults.strokeWidth);
    EXPECT_EQ(0.0f, defaults.cornerRadius);
    EXPECT_EQ((LColor{0, 255}), defaults.stroke.GetColour());
    EXPECT_TRUE(defaults.IsPlain());
    EXPECT_EQ(nullptr, defaults.fill);

    const RectangleProperties full = FullRecordRectangleElement();
    RectangleProperties copy(full);
    ExpectSameRecordRectangleElement(full, copy);
    EXPECT_NE(full.fill, copy.fill);
    EXPECT_NE(full.shadow, copy.shadow);
    EXPECT_NE(full.GetBevel(), copy.GetBevel());
    EXPECT_NE(full.head, copy.head);

    // Blend mode 11 is never taken over: the target keeps its own.
    RectangleProperties eleven = BoxRectangleElement(0, 0, 1, 1);
    eleven.blendMode = kRefusedBlendMode;
    copy = eleven;
    EXPECT_EQ(4, copy.blendMode);
    EXPECT_EQ(0, RectangleProperties(eleven).blendMode);
    EXPECT_EQ(nullptr, copy.fill);
    EXPECT_EQ(nullptr, copy.shadow);
    EXPECT_EQ(0u, copy.GetCount());
}

TEST_F(RectangleTest, EffectMarginAndPlainness)
{
    RectangleProperties record = BoxRectangleElement(0, 0, 100, 100);
    EXPECT_EQ(0.0f, record.GetEffectMargin());
    GlowStyle outer;
    outer.size = 10;
    record.SetSecond(&outer);
    EXPECT_EQ(20.0f, record.GetEffectMargin());
    EXPECT_FALSE(record.IsPlain());

    record.SetSecond(nullptr);
    record.strokeWidth = 1;
    const ShadowStyle shadow;
    record.ShadowHolder::Set(&shadow);
    EXPECT_EQ(1.0f + ShadowMargin(shadow, 1, 0, 0, 100, 100), record.GetEffectMargin());

    // The bevel and the inner glow reach nowhere beyond the bounds, but make the record non-plain.
    RectangleProperties bevelled = BoxRectangleElement(0, 0, 10, 10);
    bevelled.LOptionalValue::Set(2);
    EXPECT_EQ(0.0f, bevelled.GetEffectMargin());
    EXPECT_FALSE(bevelled.IsPlain());
}

TEST_F(RectangleTest, KindsNamesKeysAndFactoryRows)
{
    InstallShapeElementKinds();
    struct Case {
        const wchar_t* key;
        const wchar_t* name;
    } cases[] = {{L"rectangle", L"Rectangle"}, {L"rounded rectangle", L"Rounded Rectangle"}};
    for (const Case& c : cases) {
        std::unique_ptr<Element> element(CreateElementFromTypeKey(c.key));
        ASSERT_TRUE(element);
        EXPECT_STREQ(c.key, element->GetTypeKey());
        EXPECT_STREQ(c.name, element->GetDisplayName());
        EXPECT_EQ(ElementTypeId::Rectangle, element->GetTypeId());
        EXPECT_TRUE(element->visible);
        EXPECT_EQ(-1, element->GetGroupId());
        std::unique_ptr<Element> clone(element->Clone());
        ASSERT_TRUE(clone);
        EXPECT_STREQ(c.key, clone->GetTypeKey());
    }
}

TEST_F(RectangleTest, MovesScalesAndPositions)
{
    RectangleProperties record = BoxRectangleElement(10, 10, 30, 20);
    record.strokeWidth = 300;
    record.cornerRadius = 6;
    RectangleElement element(record);
    element.ScaleBy(2, 2, false);
    RectangleProperties scaled = element.GetProperties();
    EXPECT_TRUE(scaled.bounds.Equals(LRectF{20, 20, 60, 40}));
    EXPECT_EQ(500.0f, scaled.strokeWidth);
    EXPECT_EQ(6.0f, scaled.cornerRadius);

    element.ScaleBy(0.001f, 0.001f, false);
    EXPECT_EQ(1.0f, element.GetProperties().strokeWidth);

    RectangleElement moved(BoxRectangleElement(10, 10, 30, 20));
    UndoList list;
    moved.MoveBy(4, -2, 0, 0, &list);
    EXPECT_TRUE(moved.GetProperties().bounds.Equals(LRectF{6, 12, 26, 22}));
    EXPECT_EQ(1u, list.GetCount());
    moved.SetPosition(100, 50, false, false);
    EXPECT_TRUE(moved.GetProperties().bounds.Equals(LRectF{100, 50, 120, 60}));
    moved.SetPosition(-5, 5, true, false);
    EXPECT_TRUE(moved.GetProperties().bounds.Equals(LRectF{95, 55, 115, 65}));
    list.Undo();
    EXPECT_TRUE(moved.GetProperties().bounds.Equals(LRectF{10, 10, 30, 20}));
}

TEST_F(RectangleTest, BlendModesAndStylesWithUndo)
{
    RectangleElement element(BoxRectangleElement(0, 0, 10, 10));
    UndoList list;
    element.SetUndoList(&list);
    EXPECT_FALSE(element.SetBlendMode(kRefusedBlendMode, true, nullptr));
    EXPECT_EQ(0, element.GetBlendMode());
    EXPECT_EQ(0u, list.GetCount());
    EXPECT_TRUE(element.SetBlendMode(4, true, nullptr));
    EXPECT_EQ(4, element.GetBlendMode());
    EXPECT_FALSE(element.IsPlain());
    list.Undo();
    EXPECT_EQ(0, element.GetBlendMode());
    list.Redo();
    EXPECT_EQ(4, element.GetBlendMode());

    // A style takes over paints, widths, effects and non-empty bounds; the blend mode only with
    // "Fuwd" on.
    RectangleProperties style = FullRecordRectangleElement();
    style.blendMode = 7;
    RectangleElement target(BoxRectangleElement(0, 0, 10, 10));
    target.ApplyStyleFrom(style, false, nullptr);
    RectangleProperties taken = target.GetProperties();
    EXPECT_EQ(0, taken.blendMode);
    EXPECT_TRUE(taken.bounds.Equals(style.bounds));
    EXPECT_EQ(3.0f, taken.strokeWidth);
    EXPECT_EQ(7.0f, taken.cornerRadius);
    EXPECT_TRUE(taken.fill && taken.shadow && taken.HasValue() && taken.first && taken.second);
    EXPECT_EQ(0u, taken.GetCount()); // erase strokes are not style
    SetFeatureFuwdForTesting(1);
    RectangleProperties empty = BoxRectangleElement(0, 0, 0, 0);
    empty.blendMode = 7;
    target.ApplyStyleFrom(empty, false, nullptr);
    taken = target.GetProperties();
    EXPECT_EQ(7, taken.blendMode);
    EXPECT_TRUE(taken.bounds.Equals(style.bounds));
    EXPECT_FALSE(taken.fill || taken.shadow || taken.HasValue() || taken.first || taken.second);

    ShadowHolder shadow;
    LOptionalValue bevel;
    GlowHolder glows;
    RectangleElement(FullRecordRectangleElement()).GetEffects(shadow, bevel, glows);
    EXPECT_TRUE(shadow.shadow && bevel.HasValue() && glows.first && glows.second);
    RectangleElement(BoxRectangleElement(0, 0, 1, 1)).GetEffects(shadow, bevel, glows);
    EXPECT_FALSE(shadow.shadow || bevel.HasValue() || glows.first || glows.second);
}

TEST_F(RectangleTest, BoundsCoverStrokeRotationAndEffects)
{
    RectangleProperties record = BoxRectangleElement(0, 0, 100, 40);
    record.strokeWidth = 2;
    LRectF bounds{};
    RectangleElement(record).GetBounds(bounds);
    EXPECT_NEAR(-1, bounds.left, 1e-3);
    EXPECT_NEAR(41, bounds.bottom, 1e-3);

    // Turned a quarter about its centre (50, 20): 40 wide and 100 high.
    record.rotation = 90;
    RectangleElement(record).GetBounds(bounds);
    EXPECT_NEAR(29, bounds.left, 1e-2);
    EXPECT_NEAR(71, bounds.right, 1e-2);
    EXPECT_NEAR(-31, bounds.top, 1e-2);

    // Not plain: grown by the effect margin, twice the outer glow here.
    record.rotation = 0;
    GlowStyle outer;
    outer.size = 5;
    record.SetSecond(&outer);
    RectangleElement(record).GetBounds(bounds);
    EXPECT_NEAR(-11, bounds.left, 1e-3);
    EXPECT_NEAR(111, bounds.right, 1e-3);
}

TEST_F(RectangleTest, ConvertsToPathWithTheLimitedRadius)
{
    RectangleProperties record = BoxRectangleElement(0, 0, 100, 40);
    record.strokeWidth = 4;
    record.stroke = PaintValue::FromRgba(1, 2, 3, 255);
    float width = 0;
    uint32_t colour = 0;
    std::unique_ptr<EditablePath> square(RectangleElement(record).ConvertToPath(800, 600, &width, &colour));
    ASSERT_TRUE(square);
    EXPECT_EQ(5u, square->GetPointCount());
    EXPECT_EQ(4.0f, width);
    EXPECT_EQ(0x030201u, colour);
    EXPECT_EQ(800u, square->referenceWidth);

    // A rounded rectangle of 100 by 40 with radius 30 converts with radius 20; the kind does not
    // matter, only the radius.
    record.cornerRadius = 30;
    std::unique_ptr<EditablePath> rounded(RectangleElement(record).ConvertToPath(800, 600, &width, &colour));
    ASSERT_TRUE(rounded);
    EXPECT_GT(rounded->GetPointCount(), 5u);
    EXPECT_NEAR(20, rounded->First()->position.x, 1e-3);
    EXPECT_NEAR(0, rounded->First()->position.y, 1e-3);
}

TEST_F(RectangleTest, StyledPathsInsetTheFillUnderATranslucentStroke)
{
    struct Case {
        const char* name;
        float radius;
        uint8_t strokeAlpha;
        uint8_t fillAlpha;
        bool penStyle;
        LRectF fillBounds;
    } cases[] = {
            {"square, opaque stroke", 0, 255, 255, false, {0, 0, 100, 40}},
            {"square, translucent stroke", 0, 128, 255, false, {2, 2, 98, 38}},
            {"rounded, translucent stroke", 10, 128, 255, true, {1.75f, 1.75f, 98.25f, 38.25f}},
            {"rounded, opaque stroke", 10, 255, 255, true, {0, 0, 100, 40}},
            // An invisible fill under a rounded outline takes the polygon.
            {"rounded, invisible fill", 10, 128, 0, true, {2, 2, 98, 38}},
    };
    for (const Case& c : cases) {
        RectangleProperties record = BoxRectangleElement(0, 0, 100, 40);
        record.strokeWidth = 4;
        record.cornerRadius = c.radius;
        record.rotation = 5;
        record.stroke = PaintValue::FromRgba(0, 0, 0, c.strokeAlpha);
        const PaintValue fill = PaintValue::FromRgba(9, 9, 9, c.fillAlpha);
        record.SetFillPaint(&fill);
        StyledPath styled;
        RectangleElement(record).FillStyledPath(&styled);
        EXPECT_EQ(4.0f, styled.strokeWidth) << c.name;
        EXPECT_EQ(5.0f, styled.rotation) << c.name;
        EXPECT_TRUE(styled.bounds.Equals(record.bounds)) << c.name;
        ASSERT_TRUE(styled.fill) << c.name;
        EXPECT_TRUE(styled.outline.HasPoints()) << c.name;
        EXPECT_EQ(c.penStyle, styled.penStyle != nullptr) << c.name;
        if (styled.penStyle) {
            EXPECT_EQ(LPenStyle::CapRound, styled.penStyle->endCap) << c.name;
            EXPECT_EQ(LPenStyle::JoinRound, styled.penStyle->lineJoin) << c.name;
        }
        ASSERT_TRUE(styled.fillOutline) << c.name;
        LRectF area{};
        styled.fillOutline->GetBoundsRect(area);
        EXPECT_NEAR(c.fillBounds.left, area.left, 1e-3) << c.name;
        EXPECT_NEAR(c.fillBounds.bottom, area.bottom, 1e-3) << c.name;
    }

    StyledPath unfilled;
    RectangleElement(BoxRectangleElement(0, 0, 10, 10)).FillStyledPath(&unfilled);
    EXPECT_EQ(nullptr, unfilled.fill);
    EXPECT_EQ(nullptr, unfilled.fillOutline);

    std::unique_ptr<StyledPath> preview(BuildRectangleStylePreview(FullRecordRectangleElement()));
    ASSERT_TRUE(preview);
    EXPECT_TRUE(preview->bounds.Equals(LRectF{0, 0, 100, 100}));
    EXPECT_EQ(7.0f, preview->cornerRadius);
    EXPECT_TRUE(preview->fill);
}

TEST_F(RectangleTest, DrawsEffectsInOrder)
{
    RectangleProperties record = FullRecordRectangleElement();
    record.rotation = 0;
    record.blendMode = 0;
    record.EraseMaskList::Clear();
    RectangleElement element(record);
    ElementRecordingTarget target;
    int status = -1;
    EXPECT_EQ(0, element.DrawVector(&status, nullptr, &target));
    EXPECT_EQ(0, status);
    const std::vector<std::string> expected = {
            "BeginEraseClip",
            "CastRectShadow 10,20,110,80 r7 w3 fill",
            "BeginOuterGlow 12",
            "BeginInnerGlow 3",
            "FillRect 10,20,110,80 r7 w3 fill",
            "BevelFilledRect s4.5",
            "EndInnerGlow",
            "EndOuterGlow",
            "EndEraseClip",
    };
    EXPECT_EQ(expected, target.calls);
}

TEST_F(RectangleTest, DefaultShadowMarksTheSvgNode)
{
    RectangleProperties record = BoxRectangleElement(0, 0, 50, 50);
    const ShadowStyle shadow;
    record.ShadowHolder::Set(&shadow);
    RectangleElement element(record);
    ElementRecordingTarget svg;
    svg.textDocument = true;
    int status = -1;
    element.DrawVector(&status, nullptr, &svg);
    const std::vector<std::string> expected = {
            "BeginEraseClip",
            "CastRectShadow 0,0,50,50 r0 w1",
            "StrokeRect 0,0,50,50 r0 w1",
            "SetNodeAttribute qib:shadow=15,5,5,0 rect 1",
            "SetNodeAttribute id=shadowsource rect 1",
            "EndEraseClip",
    };
    EXPECT_EQ(expected, svg.calls);

    // Not on a target that is not a markup export.
    ElementRecordingTarget raster;
    element.DrawVector(&status, nullptr, &raster);
    for (const std::string& call : raster.calls)
        EXPECT_EQ(std::string::npos, call.find("SetNodeAttribute"));
}

TEST_F(RectangleTest, DrawsShiftedRotatedBlendedAndErasable)
{
    RectangleProperties record = BoxRectangleElement(10, 20, 50, 40);
    record.rotation = 30;
    record.blendMode = 3;
    record.AddStroke(MakeEraseStrokeRectangleElement());
    RectangleElement element(record);
    LImage backdrop;
    backdrop.Create(kPixelFormatBGRA32, 4, 4);
    ASSERT_TRUE(backdrop.IsValid());
    element.SetImage(backdrop);
    LRectF bounds{};
    element.GetBounds(bounds);

    ElementRecordingTarget tile;
    tile.elementTile = true;
    tile.textDocument = true;
    int status = -1;
    EXPECT_EQ(0, element.DrawVector(&status, nullptr, &tile));
    const LRectF shifted = {10 - bounds.left, 20 - bounds.top, 50 - bounds.left, 40 - bounds.top};
    const std::vector<std::string> expected = {
            "BeginErasableGroup",
            "BeginEraseClip list",
            "BeginBlendLayer 3 " + ElementRecordingTarget::Box(bounds),
            "BeginRotateGroup 30 " + RecordingDrawTarget::Number((shifted.left + shifted.right) / 2) + " " +
                    RecordingDrawTarget::Number((shifted.top + shifted.bottom) / 2),
            "StrokeRect " + ElementRecordingTarget::Box(shifted) + " r0 w1",
            "EndRotateGroup",
            "EndEraseClip list",
            "EndErasableGroup",
            "EndBlendLayer",
    };
    EXPECT_EQ(expected, tile.calls);

    // A plain element without strokes stays at its canvas position on a tile, unless cached when plain.
    RectangleElement plain(BoxRectangleElement(10, 20, 50, 40));
    ElementRecordingTarget plainTile;
    plainTile.elementTile = true;
    plain.DrawVector(&status, nullptr, &plainTile);
    EXPECT_EQ("StrokeRect 10,20,50,40 r0 w1", plainTile.calls[1]);
    plain.cacheWhenPlain = true;
    plainTile.calls.clear();
    plain.DrawVector(&status, nullptr, &plainTile);
    EXPECT_EQ("StrokeRect 0.5,0.5,40.5,20.5 r0 w1", plainTile.calls[1]);
}

TEST_F(RectangleTest, FirstFailureEndsTheDrawingAndClosesItsGroups)
{
    RectangleProperties record = FullRecordRectangleElement();
    record.blendMode = 0;
    record.rotation = 0;
    record.EraseMaskList::Clear();
    RectangleElement element(record);
    ElementRecordingTarget target;
    target.failing = "FillRect";
    int status = -1;
    EXPECT_EQ(2, element.DrawVector(&status, nullptr, &target));
    EXPECT_EQ(2, status);
    const std::vector<std::string> expected = {
            "BeginEraseClip",
            "CastRectShadow 10,20,110,80 r7 w3 fill",
            "BeginOuterGlow 12",
            "BeginInnerGlow 3",
            "FillRect 10,20,110,80 r7 w3 fill",
            "EndInnerGlow",
            "EndOuterGlow",
            "EndEraseClip",
    };
    EXPECT_EQ(expected, target.calls);

    // Element::Draw passes the failure on without an erase pass or a cache request.
    ElementRecordingTarget drawn;
    drawn.failing = "FillRect";
    bool vector = false;
    EXPECT_EQ(2, element.Draw(&status, nullptr, &drawn, &vector));
    for (const std::string& call : drawn.calls) {
        EXPECT_EQ(std::string::npos, call.find("DrawEraseMask"));
        EXPECT_EQ(std::string::npos, call.find("CacheElementImage"));
    }
}

// A target that cannot open a rotation or a glow group: the drawing ends with 2, draws nothing more
// and closes only the groups that opened.
TEST_F(RectangleTest, AGroupTheTargetCannotOpenEndsTheDrawing)
{
    class RefusingTarget : public ElementRecordingTarget {
    public:
        std::string refused;
        DrawTarget* BeginRotateGroup(float angle, float x, float y) override
        {
            return refused == "rotate" ? nullptr : ElementRecordingTarget::BeginRotateGroup(angle, x, y);
        }
        DrawTarget* BeginInnerGlow(GlowStyle glow) override
        {
            return refused == "glow" ? nullptr : ElementRecordingTarget::BeginInnerGlow(glow);
        }
    };
    RectangleProperties record = FullRecordRectangleElement();
    record.blendMode = 0;
    record.rotation = 30;
    record.EraseMaskList::Clear();
    RectangleElement element(record);

    RefusingTarget turned;
    turned.refused = "rotate";
    int status = -1;
    EXPECT_EQ(2, element.DrawVector(&status, nullptr, &turned));
    EXPECT_EQ(2, status);
    EXPECT_EQ((std::vector<std::string>{"BeginEraseClip", "EndEraseClip"}), turned.calls);

    RefusingTarget glowing;
    glowing.refused = "glow";
    status = -1;
    EXPECT_EQ(2, element.DrawVector(&status, nullptr, &glowing));
    EXPECT_EQ(2, status);
    // The shadow is cast inside the rotation; after the refused glow only closers follow.
    ASSERT_EQ(7u, glowing.calls.size());
    EXPECT_EQ("BeginOuterGlow 12", glowing.calls[3]);
    EXPECT_EQ((std::vector<std::string>{"EndOuterGlow", "EndRotateGroup", "EndEraseClip"}),
              std::vector<std::string>(glowing.calls.begin() + 4, glowing.calls.end()));
}

TEST_F(RectangleTest, SavesAndLoadsEveryField)
{
    SetFeatureFuwdForTesting(1);
    InstallShapeElementKinds();
    for (bool rounded : {false, true}) {
        std::unique_ptr<RectangleElement> element(rounded ? new RoundedRectangleElement(FullRecordRectangleElement())
                                                          : new RectangleElement(FullRecordRectangleElement()));
        element->SetName(L"Banner");
        element->visible = false;
        int status = -1;
        const std::string stream = SaveElement(*element, &status);
        EXPECT_EQ(0, status);

        std::unique_ptr<Element> read(CreateElementFromTypeKey(element->GetTypeKey()));
        ASSERT_TRUE(read);
        EXPECT_EQ(0, LoadElement(*read, stream));
        EXPECT_STREQ(L"Banner", read->GetDisplayName());
        EXPECT_FALSE(read->visible);
        EXPECT_EQ(-1, read->fileGroupId);
        ExpectSameRecordRectangleElement(element->GetProperties(),
                                         static_cast<RectangleElement&>(*read).GetProperties());
        // Saving again gives the same bytes.
        EXPECT_EQ(stream, SaveElement(*read));
    }
}

TEST_F(RectangleTest, LoadingClampsWidthGatesBlendModesAndSkipsUnknownChunks)
{
    struct Case {
        const char* name;
        std::string values;
        int flag;
        float width;
        int32_t blendMode;
    } cases[] = {
            {"width 0 reads 0", Float(1008, 0), 0, 0.0f, 0},
            {"width -3 reads 0", Float(1008, -3), 0, 0.0f, 0},
            {"width 900 reads 500", Float(1008, 900), 0, 500.0f, 0},
            {"blend 4 with the flag off", Int(2096, 4), 0, 1.0f, 0},
            {"blend 4 with the flag on", Int(2096, 4), 1, 1.0f, 4},
            {"blend -2 always", Int(2096, -2), 0, 1.0f, -2},
            {"blend 11 never", Int(2096, 11), 1, 1.0f, 0},
            {"unknown chunks", Int(4000, 9) + Container(4001, Int(1008, 3)) + Float(1008, 2), 0, 2.0f, 0},
    };
    for (const Case& c : cases) {
        SetFeatureFuwdForTesting(c.flag);
        RectangleElement element(BoxRectangleElement(1, 2, 3, 4));
        EXPECT_EQ(0, LoadElement(element, ElementStream(c.values))) << c.name;
        const RectangleProperties record = element.GetProperties();
        EXPECT_EQ(c.width, record.strokeWidth) << c.name;
        EXPECT_EQ(c.blendMode, record.blendMode) << c.name;
        EXPECT_TRUE(record.bounds.Equals(LRectF{1, 2, 3, 4})) << c.name;
    }

    // A rectangle without an outline, as the panel allows, keeps it through a save.
    RectangleProperties outlineless = BoxRectangleElement(1, 2, 3, 4);
    outlineless.strokeWidth = 0.0f;
    RectangleElement saved(outlineless);
    RectangleElement reread(BoxRectangleElement(0, 0, 1, 1));
    EXPECT_EQ(0, LoadElement(reread, SaveElement(saved)));
    EXPECT_EQ(0.0f, reread.GetProperties().strokeWidth);

    // A stop request ends the read with 1 after the first chunk, leaving the record as it was.
    RectangleElement element(BoxRectangleElement(1, 2, 3, 4));
    StoppedContext stop;
    EXPECT_EQ(1, LoadElement(element, ElementStream(Float(1008, 7) + Float(1017, 5)), &stop));
    EXPECT_EQ(1.0f, element.GetProperties().strokeWidth);

    // A record saved as a plain rectangle with a radius still draws rounded corners.
    RectangleElement rounded(BoxRectangleElement(0, 0, 10, 10));
    EXPECT_EQ(0, LoadElement(rounded, ElementStream(Float(1017, 10))));
    ElementRecordingTarget target;
    int status = -1;
    rounded.DrawVector(&status, nullptr, &target);
    EXPECT_EQ("StrokeRect 0,0,10,10 r10 w1", target.calls[1]);
}

TEST_F(RectangleTest, BackgroundRectangleFitsTheCroppedCanvas)
{
    RectangleProperties record = BoxRectangleElement(0, 0, 200, 100);
    record.background = 1;
    RectangleElement background(record);
    EXPECT_TRUE(background.IsCanvasBackground());
    UndoList list;
    static_cast<Element&>(background).FitToCanvas(&list, 0, 0, 100, 50, 0, 0, 200, 100); // through the base
    EXPECT_TRUE(background.GetProperties().bounds.Equals(LRectF{0, 0, 100, 50}));
    EXPECT_EQ(1u, list.GetCount());

    // Other rectangles, and an old canvas without area, are left alone.
    RectangleElement other(BoxRectangleElement(10, 10, 20, 20));
    EXPECT_FALSE(other.IsCanvasBackground());
    other.FitToCanvas(nullptr, 0, 0, 100, 50, 0, 0, 200, 100);
    EXPECT_TRUE(other.GetProperties().bounds.Equals(LRectF{10, 10, 20, 20}));
    background.FitToCanvas(nullptr, 0, 0, 100, 50, 0, 0, 0, 100);
    EXPECT_TRUE(background.GetProperties().bounds.Equals(LRectF{0, 0, 100, 50}));
}

TEST_F(RectangleTest, EditedBoxesAreTakenOnlyWhenTheyChanged)
{
    RectangleElement element(BoxRectangleElement(0, 0, 10, 10));
    UndoList list;
    element.SetUndoList(&list);
    EXPECT_FALSE(element.ApplyEditedBox(LRectF{0, 0, 10, 10}, 0, true, nullptr));
    EXPECT_EQ(0u, list.GetCount());
    EXPECT_TRUE(element.ApplyEditedBox(LRectF{0, 0, 10, 10}, 45, true, nullptr));
    EXPECT_TRUE(element.ApplyEditedBox(LRectF{5, 5, 20, 20}, 45, true, nullptr));
    EXPECT_EQ(2u, list.GetCount());
    RectangleProperties record = element.GetProperties();
    EXPECT_TRUE(record.bounds.Equals(LRectF{5, 5, 20, 20}));
    EXPECT_EQ(45.0f, record.rotation);
    list.Undo();
    list.Undo();
    record = element.GetProperties();
    EXPECT_TRUE(record.bounds.Equals(LRectF{0, 0, 10, 10}));
    EXPECT_EQ(0.0f, record.rotation);
}

TEST_F(RectangleTest, DamagedGeometryFromAFileIsMeasuredWithoutFault)
{
    const float nan = std::nanf("");
    struct Case {
        const char* name;
        std::string values;
    } cases[] = {
            {"rotation not a number", Float(1013, nan)},
            {"infinite rotation", Float(1013, INFINITY)},
            {"huge rotation", Float(1013, 3e38f)},
            {"infinite bounds", Container(6, Float(2002, -INFINITY) + Float(2004, INFINITY))},
            {"bounds not a number", Container(6, Float(2003, nan) + Float(2005, nan))},
            {"huge bounds", Container(6, Float(2002, -3e38f) + Float(2003, -3e38f) + Float(2004, 3e38f))},
            {"radius not a number", Float(1017, nan)},
            {"huge radius", Float(1017, 3e38f)},
    };
    for (const Case& c : cases) {
        RectangleElement element(BoxRectangleElement(0, 0, 10, 10));
        EXPECT_EQ(0, LoadElement(element, ElementStream(c.values))) << c.name;
        // Non-finite values are passed over and huge ones held in range as they are read.
        const RectangleProperties record = element.GetProperties();
        for (float value : {record.rotation, record.cornerRadius, record.bounds.left, record.bounds.top,
                            record.bounds.right, record.bounds.bottom})
            EXPECT_TRUE(std::isfinite(value) && std::fabs(value) <= kMaxRecordMagnitude) << c.name;
        LRectF bounds{};
        element.GetBounds(bounds);
        StyledPath styled;
        element.FillStyledPath(&styled);
        float width = 0;
        uint32_t colour = 0;
        delete element.ConvertToPath(100, 100, &width, &colour);
        ElementRecordingTarget target;
        int status = -1;
        element.DrawVector(&status, nullptr, &target);
    }
}
