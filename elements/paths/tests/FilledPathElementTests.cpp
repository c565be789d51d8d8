#include "document/drawing/DrawingRecords.h"
#include "document/bases/ElementFactory.h"
#include "document/paths/EditablePath.h"
#include "elements/ShapeElementKinds.h"
#include "elements/paths/FilledPathElement.h"
#include "elements/paths/ShapeEditTool.h"
#include "elements/tests/ElementRecordingTarget.h"
#include "elements/tests/ElementStreams.h"
#include "foundation/settings/BlendModeFeature.h"
#include "graphics/LGdipPath.h"

#include "testsupport/GdiplusSession.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace element_streams;

namespace {

const bool kGdiplusFilledPath = RegisterGdiplusSession();

// A path of one closed rectangle figure, or of two when second is set (a second box right of the first).
LGdipPath BoxPath(float left, float top, float right, float bottom, bool second = false)
{
    LGdipPath path;
    path.AddRectangle(left, top, right - left, bottom - top);
    path.CloseFigure();
    if (second) {
        path.StartFigure();
        path.AddRectangle(right + 10, top, 20, 20);
        path.CloseFigure();
    }
    return path;
}

EraseStroke EraseStrokeAtFilledPath(float x, float y)
{
    EditablePath centre(100, 100);
    centre.AddPoint(PathPoint::NewAt({x, y}), false, false);
    centre.AddPoint(PathPoint::NewAt({x + 10, y + 10}), false, false);
    return EraseStroke(centre, 6, 10, 0xFFFFFF, 255, nullptr, nullptr, false, false);
}

// Where the record's newest erase stroke's transform takes the stroke's first point (x, y) and the
// point (x + 10, y + 10), as a box.
LRectF EraseBoundsFilledPath(const FilledPathElement& element, float x = 20, float y = 30)
{
    const FilledPathProperties record = element.GetProperties();
    float x1 = x, y1 = y, x2 = x + 10, y2 = y + 10;
    if (record.head) {
        record.head->transform.TransformPoint(x1, y1);
        record.head->transform.TransformPoint(x2, y2);
    }
    return LRectF{x1, y1, x2, y2};
}

LRectF BoundsOf(const Element& element)
{
    LRectF box{};
    element.GetBounds(box);
    return box;
}

void ExpectBox(const LRectF& box, float left, float top, float right, float bottom)
{
    EXPECT_NEAR(box.left, left, 0.01f);
    EXPECT_NEAR(box.top, top, 0.01f);
    EXPECT_NEAR(box.right, right, 0.01f);
    EXPECT_NEAR(box.bottom, bottom, 0.01f);
}

// Logs FillPath with the bounds of the path it is given and its paint's alpha.
class FilledPathTarget : public ElementRecordingTarget {
public:
    int FillPath(int* status, LTaskContext*, LGdipPath* path, LColor stroke, float width, PaintValue* fill,
                 float*) override
    {
        LRectF box{};
        path->GetFlatBounds(box);
        calls.push_back("FillPath " + Box(box) + " stroke a" + Number(stroke.alpha) + " w" + Number(width) + " fill a" +
                        Number(fill->alpha));
        if (status)
            *status = result;
        return result;
    }
};

TEST(FilledPathElement, MovesScalesAndPlacesThePath)
{
    FilledPathElement element(BoxPath(10, 20, 110, 70), PaintValue::FromRgba(1, 2, 3, 200));
    EXPECT_STREQ(element.GetDisplayName(), L"Filled Path");
    EXPECT_EQ(element.GetTypeId(), ElementTypeId::SimplePath);
    EXPECT_STREQ(element.GetTypeKey(), L"simplepath");
    element.AddEraseStroke(EraseStrokeAtFilledPath(20, 30), false, nullptr);
    const LRectF erase = EraseBoundsFilledPath(element);

    // MoveBy takes the offset from the new position to the old one.
    element.MoveBy(5, 5, 0, 0, nullptr);
    ExpectBox(BoundsOf(element), 5, 15, 105, 65);
    ExpectBox(EraseBoundsFilledPath(element), erase.left - 5, erase.top - 5, erase.right - 5, erase.bottom - 5);

    element.SetPosition(5, 5, true, false);
    ExpectBox(BoundsOf(element), 10, 20, 110, 70);
    ExpectBox(EraseBoundsFilledPath(element), erase.left, erase.top, erase.right, erase.bottom);

    element.SetPosition(0, 0, false, false);
    ExpectBox(BoundsOf(element), 0, 0, 100, 50);

    element.ScaleBy(2, 3, false);
    ExpectBox(BoundsOf(element), 0, 0, 200, 150);
}

TEST(FilledPathElement, EditToolResizesAboutTheNewBox)
{
    struct Row {
        const char* name;
        LRectF from;
        LRectF to;
        bool applied;
        LRectF expected;
    } rows[] = {
            {"doubled about its left edge", {100, 0, 200, 50}, {100, 0, 300, 50}, true, {100, 0, 300, 50}},
            {"doubled and moved", {100, 0, 200, 50}, {40, 10, 240, 60}, true, {40, 10, 240, 60}},
            {"same size: moved", {100, 0, 200, 50}, {110, 5, 210, 55}, true, {110, 5, 210, 55}},
            {"unchanged", {100, 0, 200, 50}, {100, 0, 200, 50}, false, {100, 0, 200, 50}},
            {"unchanged, unrounded",
             {10.3f, 20.7f, 110.1f, 70.9f},
             {10.3f, 20.7f, 110.1f, 70.9f},
             false,
             {10.3f, 20.7f, 110.1f, 70.9f}},
            // A flat path has no height to scale from: it is only moved by the box's corner.
            {"flat: moved only", {100, 20, 200, 20}, {120, 30, 300, 80}, true, {120, 30, 220, 30}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        LGdipPath path;
        if (row.from.Height() == 0.0f)
            path.AddLine(row.from.left, row.from.top, row.from.right, row.from.bottom);
        else
            path = BoxPath(row.from.left, row.from.top, row.from.right, row.from.bottom);
        FilledPathElement element(path, PaintValue());
        std::unique_ptr<Tool> tool(element.CreateEditTool());
        auto* edit = dynamic_cast<ShapeEditTool*>(tool.get());
        ASSERT_NE(edit, nullptr);
        LRectF start{};
        edit->GetBox(start);
        ExpectBox(start, row.from.left, row.from.top, row.from.right, row.from.bottom);
        ExpectBox(edit->boundsAtStart, row.from.left, row.from.top, row.from.right, row.from.bottom);
        EXPECT_EQ(edit->element, &element);
        EXPECT_EQ(edit->GetAngle(), 0.0f);
        edit->SetBox(row.to.left, row.to.top, row.to.right, row.to.bottom, true);
        EXPECT_EQ(element.ApplyEditTool(edit, false, nullptr), row.applied);
        ExpectBox(BoundsOf(element), row.expected.left, row.expected.top, row.expected.right, row.expected.bottom);
    }

    FilledPathElement element(BoxPath(0, 0, 10, 10), PaintValue());
    EXPECT_FALSE(element.ApplyEditTool(nullptr, false, nullptr));
    Tool other;
    EXPECT_FALSE(element.ApplyEditTool(&other, false, nullptr));
}

TEST(FilledPathElement, EditToolCarriesEraseStrokesAndRecordsUndo)
{
    FilledPathElement element(BoxPath(100, 0, 200, 50), PaintValue());
    element.AddEraseStroke(EraseStrokeAtFilledPath(110, 10), false, nullptr);
    const LRectF erase = EraseBoundsFilledPath(element, 110, 10);
    UndoList undo;
    element.SetUndoList(&undo);
    std::unique_ptr<Tool> tool(element.CreateEditTool());
    auto* edit = static_cast<ShapeEditTool*>(tool.get());
    edit->SetBox(100, 0, 300, 50, true);
    ASSERT_TRUE(element.ApplyEditTool(edit, true, nullptr));
    const LRectF moved = EraseBoundsFilledPath(element, 110, 10);
    EXPECT_NEAR(moved.left - 100, 2 * (erase.left - 100), 0.01f); // doubled about the left edge
    EXPECT_NEAR(moved.right - 100, 2 * (erase.right - 100), 0.01f);
    EXPECT_NEAR(moved.top, erase.top, 0.01f);
    undo.Undo();
    ExpectBox(BoundsOf(element), 100, 0, 200, 50);
}

TEST(FilledPathElement, RoundTripKeepsPathPaintBlendModeAndEraseStrokes)
{
    const uint8_t previous = SetFeatureFuwdForTesting(1);
    FilledPathProperties record;
    record.path.Assign(BoxPath(10, 20, 60, 90, true));
    record.fill = PaintValue::FromRgba(200, 100, 50, 128);
    record.blendMode = 5;
    FilledPathElement element(record);
    element.SetName(L"outline");
    element.AddEraseStroke(EraseStrokeAtFilledPath(20, 30), false, nullptr);
    element.AddEraseStroke(EraseStrokeAtFilledPath(40, 50), false, nullptr);
    int status = -1;
    const std::string stream = SaveElement(element, &status);
    ASSERT_EQ(status, 0);

    InstallShapeElementKinds();
    std::unique_ptr<Element> made(CreateElementFromTypeKey(L"simplepath"));
    auto* back = dynamic_cast<FilledPathElement*>(made.get());
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(LoadElement(*back, stream), 0);
    const FilledPathProperties read = back->GetProperties();
    EXPECT_EQ(read.blendMode, 5);
    EXPECT_EQ(read.GetCount(), 2u);
    EXPECT_EQ(read.fill.alpha, 128);
    EXPECT_EQ(read.fill.colour, record.fill.colour);
    EXPECT_EQ(read.path.PointCount(), record.path.PointCount());
    ExpectBox(BoundsOf(*back), 10, 20, 90, 90);
    EXPECT_STREQ(back->GetDisplayName(), L"outline");

    // Blend modes are a feature behind the flag: without it a read-back element is normal.
    SetFeatureFuwdForTesting(0);
    FilledPathElement plain(BoxPath(0, 0, 1, 1), PaintValue());
    ASSERT_EQ(LoadElement(plain, stream), 0);
    EXPECT_EQ(plain.GetBlendMode(), 0);
    SetFeatureFuwdForTesting(previous);
}

TEST(FilledPathElement, ConvertsEveryFigureIntoOneEditablePath)
{
    FilledPathElement element(BoxPath(0, 0, 40, 40, true), PaintValue());
    float width = -1;
    uint32_t colour = 7;
    std::unique_ptr<EditablePath> path(element.ConvertToPath(800, 600, &width, &colour));
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(width, 0.0f);
    EXPECT_EQ(colour, 7u);
    EXPECT_EQ(path->referenceWidth, 800u);
    // Each closed box gives its four corners and the closing repeat: the first box's come first.
    ASSERT_EQ(path->GetPointCount(), 10u);
    EXPECT_EQ(path->GetPointAt(0)->position.x, 0.0f);
    EXPECT_EQ(path->GetPointAt(5)->position.x, 50.0f);
}

TEST(FilledPathElement, DrawsThePathInsideItsGroups)
{
    FilledPathElement element(BoxPath(10, 20, 110, 70), PaintValue::FromRgba(0, 0, 0, 90));
    EXPECT_TRUE(element.IsPlain());
    EXPECT_FALSE(element.NeedsRasterCache());
    {
        FilledPathTarget target;
        ASSERT_EQ(element.DrawVector(nullptr, nullptr, &target), 0);
        EXPECT_EQ(target.calls,
                  (std::vector<std::string>{"BeginEraseClip", "FillPath 10,20,110,70 stroke a0 w0 fill a90",
                                            "EndEraseClip"}));
    }

    // Erase strokes on the SVG export: an erasable group, and the mark by which it is read back; on an
    // element tile the path moves to the tile's origin.
    element.AddEraseStroke(EraseStrokeAtFilledPath(20, 30), false, nullptr);
    EXPECT_TRUE(element.IsPlain());
    EXPECT_TRUE(element.NeedsRasterCache());
    {
        FilledPathTarget target;
        target.textDocument = true;
        ASSERT_EQ(element.DrawVector(nullptr, nullptr, &target), 0);
        EXPECT_EQ(target.calls,
                  (std::vector<std::string>{"BeginErasableGroup", "BeginEraseClip list",
                                            "FillPath 10,20,110,70 stroke a0 w0 fill a90", "EndEraseClip list",
                                            "SetNodeAttribute qib:stamp=simplepath path 1", "EndErasableGroup"}));
    }
    {
        FilledPathTarget target;
        target.elementTile = true;
        ASSERT_EQ(element.DrawVector(nullptr, nullptr, &target), 0);
        EXPECT_EQ(target.calls[1], "FillPath 0,0,100,50 stroke a0 w0 fill a90");
        target.calls.clear();
        target.result = 2;
        EXPECT_EQ(element.DrawVector(nullptr, nullptr, &target), 2);
    }

    // A blend mode with a backdrop draws into a blend layer.
    ASSERT_TRUE(element.SetBlendMode(1, false, nullptr));
    EXPECT_FALSE(element.SetBlendMode(11, false, nullptr));
    EXPECT_FALSE(element.IsPlain());
    LImage backdrop;
    backdrop.Create(0, 4, 4);
    element.SetImage(backdrop);
    FilledPathTarget target;
    ASSERT_EQ(element.DrawVector(nullptr, nullptr, &target), 0);
    EXPECT_EQ(target.calls.front(), "BeginBlendLayer 1 10,20,110,70");
    EXPECT_EQ(target.calls.back(), "EndBlendLayer");
}

TEST(FilledPathElement, StyledPathAndStyleTakeThePaint)
{
    FilledPathElement element(BoxPath(0, 0, 30, 20), PaintValue::FromRgba(9, 9, 9, 60));
    StyledPath styled;
    element.FillStyledPath(&styled);
    element.FillStyledPath(nullptr);
    EXPECT_EQ(styled.strokeWidth, 0.0f);
    ASSERT_NE(styled.fill, nullptr);
    EXPECT_EQ(styled.fill->alpha, 60);
    ASSERT_NE(styled.fillOutline, nullptr);
    EXPECT_EQ(styled.fillOutline->PointCount(), styled.outline.PointCount());
    ExpectBox(styled.bounds, 0, 0, 30, 20);

    FilledPathProperties style;
    style.fill = PaintValue::FromRgba(1, 1, 1, 33);
    style.path.Assign(BoxPath(500, 500, 600, 600));
    style.blendMode = 3;
    element.ApplyStyleFrom(style, false, nullptr);
    EXPECT_EQ(element.GetProperties().fill.alpha, 33);
    EXPECT_EQ(element.GetBlendMode(), 0);
    ExpectBox(BoundsOf(element), 0, 0, 30, 20);

    std::unique_ptr<Element> copy(element.Clone());
    ExpectBox(BoundsOf(*copy), 0, 0, 30, 20);
}

} // namespace
