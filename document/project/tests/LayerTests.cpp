#include "testsupport/RecordingDrawTarget.h"
#include "document/bases/ElementGroup.h"
#include "document/bases/RasterTargetMaker.h"
#include "document/project/Layer.h"
#include "document/project/LayerDrawSkip.h"
#include "document/project/Project.h"
#include "testsupport/LayerTestElement.h"
#include "document/strokes/EraseStroke.h"
#include "foundation/threads/LNullTaskContext.h"
#include "imaging/PixelFormat.h"

#include "testsupport/RecordingTaskContext.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

// The drawing calls of the log, without the capability queries the recording target does not log.
std::vector<std::string> Calls(const RecordingDrawTarget& target)
{
    return target.calls;
}

TEST(LayerTest, ElementListKeepsBackToFrontOrder)
{
    Layer layer(L"L");
    auto* a = new LayerTestElement(1);
    auto* b = new LayerTestElement(2);
    auto* c = new LayerTestElement(3);
    layer.AppendElement(a);
    layer.AppendElement(c);
    layer.InsertElementAfter(b, a);
    EXPECT_EQ((std::vector<uint32_t>{1, 2, 3}), ElementNumbers(layer));
    auto* d = new LayerTestElement(4);
    layer.InsertElementAfter(d, nullptr); // the new backmost
    LayerTestElement stranger(9);
    auto* e = new LayerTestElement(5);
    layer.InsertElementAfter(e, &stranger); // a predecessor from elsewhere: the front-most end
    EXPECT_EQ((std::vector<uint32_t>{4, 1, 2, 3, 5}), ElementNumbers(layer));
    EXPECT_EQ(5u, layer.CountElements());
    EXPECT_EQ(2, layer.IndexOf(b));
    EXPECT_EQ(-1, layer.IndexOf(&stranger));
    EXPECT_EQ(e, layer.GetLastElement());

    Element* before = reinterpret_cast<Element*>(1);
    EXPECT_EQ(b, layer.RemoveElement(b, &before));
    EXPECT_EQ(a, before);
    EXPECT_EQ(d, layer.RemoveElement(d, &before));
    EXPECT_EQ(nullptr, before);
    EXPECT_EQ(nullptr, layer.RemoveElement(&stranger, &before));
    EXPECT_EQ((std::vector<uint32_t>{1, 3, 5}), ElementNumbers(layer));
    delete b;
    delete d;
}

TEST(LayerTest, AppendingAfterTheLastKeepsOrderFromAnEmptyOrAFilledLayer)
{
    Layer empty(L"E");
    Element* last = nullptr;
    for (uint32_t number : {1u, 2u, 3u})
        empty.AppendElementAfterLast(new LayerTestElement(number), last);
    EXPECT_EQ((std::vector<uint32_t>{1, 2, 3}), ElementNumbers(empty));
    EXPECT_EQ(empty.GetLastElement(), last);

    Layer filled(L"F");
    filled.AppendElement(new LayerTestElement(7));
    last = filled.GetLastElement();
    filled.AppendElementAfterLast(new LayerTestElement(8), last);
    filled.AppendElementAfterLast(nullptr, last); // ignored, as AppendElement ignores it
    filled.AppendElement(new LayerTestElement(9));
    EXPECT_EQ((std::vector<uint32_t>{7, 8, 9}), ElementNumbers(filled));
}

TEST(LayerTest, PictureFramesSetAndClearHoldsAFrame)
{
    Layer layer(L"L");
    auto* frame = new LayerTestElement(1);
    frame->typeId = ElementTypeId::Frame;
    auto* other = new LayerTestElement(2);
    other->typeId = ElementTypeId::Frame;
    layer.AppendElement(frame);
    EXPECT_TRUE(layer.holdsFrame);
    layer.AppendElement(other);
    layer.RemoveElement(frame, nullptr);
    // Taking one frame out clears the flag though another remains.
    EXPECT_FALSE(layer.holdsFrame);
    delete frame;
}

TEST(LayerTest, CountsVisibleBlendedAndSketchElements)
{
    Layer layer(L"L");
    auto* blended = new LayerTestElement(1);
    blended->blendMode = 3;
    auto* hiddenBlended = new LayerTestElement(2);
    hiddenBlended->blendMode = 3;
    hiddenBlended->visible = false;
    auto* sketch = new LayerTestElement(3);
    sketch->typeId = ElementTypeId::SketchImage;
    layer.AppendElement(blended);
    layer.AppendElement(hiddenBlended);
    layer.AppendElement(sketch);
    layer.AppendElement(new LayerTestElement(4));
    EXPECT_EQ(1u, layer.CountVisibleBlended());
    EXPECT_EQ(1u, layer.CountVisibleSketches());
}

TEST(LayerTest, OpaqueLayerDrawsStraightOntoTheTargetAndTranslucentOneInAGroup)
{
    for (int opacity : {255, 254}) {
        Layer layer(L"L");
        layer.opacity = static_cast<uint8_t>(opacity);
        layer.AppendElement(new LayerTestElement(1));
        auto* hidden = new LayerTestElement(2);
        hidden->visible = false;
        layer.AppendElement(hidden);
        layer.AppendElement(new LayerTestElement(3));
        RecordingDrawTarget target;
        LNullTaskContext task;
        int result = -1;
        bool changed = false;
        layer.Draw(&result, &task, &target, 0, 0, 100, 100, false, true, false, &changed, true);
        EXPECT_EQ(0, result);
        std::vector<std::string> expected = {"DrawBackground 1", "DrawBackground 3"};
        if (opacity < 255) {
            expected.insert(expected.begin(), "BeginOpacityGroup 254");
            expected.push_back("EndOpacityGroup");
        }
        EXPECT_EQ(expected, Calls(target)) << opacity;
        EXPECT_TRUE(changed); // nothing was cached: both drew their vector forms
    }
}

TEST(LayerTest, ASkipScopeLeavesElementsOutOnItsOwnThreadOnlyAndKeepsTheirVisibility)
{
    Layer layer(L"L");
    layer.AppendElement(new LayerTestElement(1));
    auto* dragged = new LayerTestElement(2);
    layer.AppendElement(dragged);
    layer.AppendElement(new LayerTestElement(3));
    const auto draw = [&layer] {
        RecordingDrawTarget target;
        LNullTaskContext task;
        int result = -1;
        bool changed = false;
        layer.Draw(&result, &task, &target, 0, 0, 100, 100, false, true, false, &changed, true);
        return Calls(target);
    };
    const std::vector<std::string> all = {"DrawBackground 1", "DrawBackground 2", "DrawBackground 3"};
    {
        const LayerDrawSkip skip({dragged});
        EXPECT_EQ((std::vector<std::string>{"DrawBackground 1", "DrawBackground 3"}), draw());
        EXPECT_TRUE(dragged->visible);
        // The render thread or a raster store worker drawing the layer meanwhile draws all of it.
        std::vector<std::string> other;
        std::thread worker([&] { other = draw(); });
        worker.join();
        EXPECT_EQ(all, other);
    }
    EXPECT_EQ(all, draw());
}

TEST(LayerTest, AnElementsFailureEndsTheDrawAndClosesTheGroup)
{
    Layer layer(L"L");
    layer.opacity = 10;
    layer.AppendElement(new LayerTestElement(1));
    layer.AppendElement(new LayerTestElement(2));
    RecordingDrawTarget target;
    target.failAfter = 0;
    LNullTaskContext task;
    int result = -1;
    layer.Draw(&result, &task, &target, 0, 0, 10, 10, false, false, false, nullptr, true);
    EXPECT_EQ(2, result);
    EXPECT_EQ((std::vector<std::string>{"BeginOpacityGroup 10", "DrawBackground 1", "EndOpacityGroup"}), Calls(target));
}

TEST(LayerTest, RenderBitmapWithoutARasterTargetFails)
{
    Layer layer(L"L");
    layer.AppendElement(new LayerTestElement(1));
    LNullTaskContext task;
    int result = -1;
    EXPECT_EQ(2, layer.RenderBitmap(&result, &task, 10, 10));
    EXPECT_FALSE(layer.bitmap.IsValid());
}

std::vector<std::string> RenderProject(Project& project, Layer* split, bool stopAtSplit)
{
    RecordingDrawTarget target;
    LNullTaskContext task;
    int result = -1;
    project.Render(&result, &task, &target, split, stopAtSplit, false);
    EXPECT_EQ(0, result);
    return target.calls;
}

TEST(ProjectRenderTest, SplitLayerChoosesTheLayersBelowOrAbove)
{
    Project project(L"P", 100, 100, 72, 0xFF000000u, false);
    Layer* layers[4];
    for (uint32_t i = 0; i < 4; ++i) {
        layers[i] = new Layer(L"L");
        layers[i]->AppendElement(new LayerTestElement(i));
        project.AppendLayer(layers[i]);
    }
    layers[3]->visible = false;
    using Log = std::vector<std::string>;
    EXPECT_EQ((Log{"DrawBackground 0", "DrawBackground 1", "DrawBackground 2"}),
              RenderProject(project, nullptr, false));
    EXPECT_EQ((Log{"DrawBackground 0"}), RenderProject(project, layers[1], true));
    EXPECT_EQ((Log{"DrawBackground 2"}), RenderProject(project, layers[1], false));
    // An invisible split layer is never reached: nothing above it is drawn.
    layers[1]->visible = false;
    EXPECT_EQ((Log{}), RenderProject(project, layers[1], false));
}

TEST(ProjectRenderTest, AStopRequestEndsTheRender)
{
    Project project(L"P");
    project.layers->AppendElement(new LayerTestElement(1));
    project.AppendLayer(new Layer(L"Second"));
    RecordingDrawTarget target;
    RecordingTaskContext stopping(0);
    int result = -1;
    project.Render(&result, &stopping, &target, nullptr, false, false);
    EXPECT_EQ(1, result);
}

TEST(LayerTest, DuplicateCopiesFlagsAndClonesTheElements)
{
    Layer source(L"Sky");
    source.locked = true;
    source.visible = false;
    source.current = true;
    source.opacity = 77;
    ElementGroup group(3, false, false, nullptr);
    auto* grouped = new LayerTestElement(1);
    grouped->group = &group;
    source.AppendElement(grouped);
    source.AppendElement(new LayerTestElement(2));
    UndoList history;
    for (bool copyName : {true, false}) {
        Layer* copy = Layer::Duplicate(source, &history, copyName);
        ASSERT_NE(nullptr, copy);
        EXPECT_STREQ(copyName ? L"Sky - Copy" : L"Sky", copy->name);
        EXPECT_TRUE(copy->locked);
        EXPECT_FALSE(copy->visible);
        EXPECT_FALSE(copy->current);
        EXPECT_EQ(77, copy->opacity);
        EXPECT_EQ((std::vector<uint32_t>{1, 2}), ElementNumbers(*copy));
        EXPECT_NE(source.elements, copy->elements);
        EXPECT_EQ(&group, copy->elements->group);
        EXPECT_EQ(nullptr, copy->elements->next->group);
        delete copy;
    }
    // A long name keeps its first 259 characters, the suffix cut.
    std::wstring longName(255, L'x');
    Layer named(longName.c_str());
    Layer* copy = Layer::Duplicate(named, nullptr, true);
    EXPECT_EQ(longName + L" - C", copy->name);
    delete copy;
}

TEST(LayerTest, RenameElementRecordsTheOldName)
{
    Layer layer(L"L");
    auto* element = new LayerTestElement(1);
    layer.AppendElement(element);
    UndoList history;
    EXPECT_FALSE(layer.RenameElement(element, L"", &history));
    EXPECT_FALSE(layer.RenameElement(nullptr, L"x", &history));
    EXPECT_EQ(0u, history.GetCount());
    EXPECT_TRUE(layer.RenameElement(element, L"Logo", &history));
    EXPECT_STREQ(L"Logo", element->name);
    EXPECT_TRUE(element->customName);
    ASSERT_EQ(1u, history.GetCount());
    history.Undo();
    EXPECT_STREQ(L"Test Shape", element->name);
}

TEST(LayerTest, ToggleVisibilityFlipsAMergedGroupTogetherAndOtherwiseLeavesTheGroup)
{
    Layer layer(L"L");
    ElementGroup merged(1, true, false, nullptr);
    ElementGroup plain(2, false, false, nullptr);
    LayerTestElement* items[4];
    for (uint32_t i = 0; i < 4; ++i) {
        items[i] = new LayerTestElement(i);
        layer.AppendElement(items[i]);
    }
    items[0]->group = &merged;
    items[2]->group = &merged;
    items[3]->group = &plain;
    UndoList history;
    EXPECT_TRUE(layer.ToggleElementVisibility(items[0], &history));
    EXPECT_FALSE(items[0]->visible);
    EXPECT_TRUE(items[1]->visible);
    EXPECT_FALSE(items[2]->visible);
    EXPECT_EQ(&merged, items[2]->group);
    EXPECT_TRUE(layer.ToggleElementVisibility(items[3], &history));
    EXPECT_FALSE(items[3]->visible);
    EXPECT_EQ(nullptr, items[3]->group);
    history.Undo();
    EXPECT_TRUE(items[3]->visible);
    EXPECT_EQ(&plain, items[3]->group);
    // Each element of the merged group has its own step.
    EXPECT_EQ(3u, history.GetCount());
    history.Undo();
    history.Undo();
    EXPECT_TRUE(items[0]->visible);
    EXPECT_TRUE(items[2]->visible);
    EXPECT_EQ(&merged, items[0]->group);
    LayerTestElement stranger(9);
    EXPECT_FALSE(layer.ToggleElementVisibility(&stranger, nullptr));
}

TEST(LayerTest, InvalidateBlendedAboveTouchesOnlyBlendedElementsInFront)
{
    Layer layer(L"L");
    LayerTestElement* items[4];
    for (uint32_t i = 0; i < 4; ++i) {
        items[i] = new LayerTestElement(i);
        items[i]->blendMode = i == 2 ? 0 : 4;
        layer.AppendElement(items[i]);
        items[i]->cacheHandle.state = kRenderCacheReady;
    }
    layer.cacheHandle.state = kRenderCacheReady;
    layer.InvalidateBlendedAbove(items[0]);
    EXPECT_TRUE(items[0]->cacheHandle.IsReady());
    EXPECT_FALSE(items[1]->cacheHandle.IsReady());
    EXPECT_TRUE(items[2]->cacheHandle.IsReady()); // no blend mode
    EXPECT_FALSE(items[3]->cacheHandle.IsReady());
    EXPECT_FALSE(layer.cacheHandle.IsReady());
    layer.InvalidateBlendedAbove(nullptr);
    EXPECT_FALSE(items[0]->cacheHandle.IsReady());
}

// A raster target over a real image, so that backdrops can be copied from what was drawn.
class ImageRecordingTarget : public RecordingDrawTarget {
public:
    ImageRecordingTarget(int32_t width, int32_t height) { m_image.Create(kPixelFormatBGRA32, width, height); }
    static DrawTarget* Make(int32_t width, int32_t height) { return new ImageRecordingTarget(width, height); }
};

class InstalledRecordingMaker {
public:
    InstalledRecordingMaker() : m_old(InstallRasterTargetMaker(RasterTargetMaker{&ImageRecordingTarget::Make, nullptr}))
    {}
    ~InstalledRecordingMaker() { InstallRasterTargetMaker(m_old); }

private:
    RasterTargetMaker m_old;
};

TEST(ProjectRenderTest, BlendBackdropsReachTheComposedElements)
{
    InstalledRecordingMaker maker;
    Project project(L"P", 8, 6, 72, 0xFF000000u, true);
    auto* plain = new LayerTestElement(1);
    auto* blended = new LayerTestElement(2);
    blended->blendMode = 3;
    project.layers->AppendElement(plain);
    project.layers->AppendElement(blended);
    LNullTaskContext task;
    project.RefreshBlendBackdrops(&task);
    EXPECT_FALSE(plain->GetImage().IsValid());
    ASSERT_TRUE(blended->GetImage().IsValid());
    EXPECT_EQ(8, blended->GetImage().format.width);

    // Without a composed element nothing is drawn.
    Project none(L"P", 8, 6, 72, 0xFF000000u, true);
    auto* only = new LayerTestElement(1);
    none.layers->AppendElement(only);
    none.RefreshBlendBackdrops(&task);
    EXPECT_FALSE(only->GetImage().IsValid());
}

TEST(ProjectRenderTest, LayerImagesAndBitmapsNeedARasterTarget)
{
    Project project(L"P", 8, 6, 72, 0xFF000000u, true);
    project.layers->AppendElement(new LayerTestElement(1));
    LNullTaskContext task;
    LImage image;
    int result = -1;
    EXPECT_EQ(2, project.RenderLayerImage(&result, &task, project.layers, image));
    {
        InstalledRecordingMaker maker;
        EXPECT_EQ(0, project.RenderLayerImage(&result, &task, project.layers, image));
        EXPECT_EQ(8, image.format.width);
        Layer stranger(L"S");
        EXPECT_EQ(2, project.RenderLayerImage(&result, &task, &stranger, image));
        EXPECT_EQ(0, project.RenderLayerBitmaps(&result, &task));
        EXPECT_TRUE(project.layers->bitmap.IsValid());
        EXPECT_EQ(0, project.CompositeLayerBitmaps(&result, &task, image));
        EXPECT_EQ(6, image.format.height);
    }
}

uint64_t g_availableMemory = 0;
uint64_t g_freeDisk = 0;
int g_memoryQuestions = 0;
int g_diskQuestions = 0;

// The first question of each kind is answered by freeing plenty; later ones are refused.
int AnswerMemoryQuestion(HWND)
{
    if (++g_memoryQuestions > 1)
        return IDCANCEL;
    g_availableMemory = 1ull << 40;
    return IDRETRY;
}

int AnswerDiskQuestion(HWND)
{
    if (++g_diskQuestions > 1)
        return 0;
    g_freeDisk = 1ull << 40;
    return 2;
}

TEST(LayerTest, AddEraseStrokeReachesTheTouchedElementsWhenMemoryAndDiskAllow)
{
    EditablePath centre(100, 100);
    centre.AddPoint(PathPoint::NewAt({5, 5}), false, false);
    centre.AddPoint(PathPoint::NewAt({15, 5}), false, false);
    const EraseStroke stroke(centre, 2, 0, 0xFFFFFF, 255, nullptr, nullptr, false, false);
    Layer layer(L"L");
    auto* touched = new LayerTestElement(1);
    auto* distant = new LayerTestElement(2);
    distant->bounds = {100, 100, 110, 110};
    layer.AppendElement(touched);
    layer.AppendElement(distant);

    EraseSpaceChecks old = SetEraseSpaceChecksForTesting(
            {[] { return g_availableMemory; }, [] { return g_freeDisk; }, &AnswerMemoryQuestion, &AnswerDiskQuestion});
    // 10 x 10 pixels need 2,000 bytes: 3,000 bytes of memory (a limit of 1,500) and 1,000 bytes of
    // disk each ask once.
    g_availableMemory = 3000;
    g_freeDisk = 1000;
    EXPECT_TRUE(layer.AddEraseStroke(nullptr, stroke, nullptr));
    EXPECT_EQ(1, g_memoryQuestions);
    EXPECT_EQ(1, g_diskQuestions);
    EXPECT_EQ(1, touched->erasedStrokes);
    EXPECT_EQ(0, distant->erasedStrokes);
    // A refused question leaves every element as it was.
    g_availableMemory = 3000;
    EXPECT_FALSE(layer.AddEraseStroke(nullptr, stroke, nullptr));
    EXPECT_EQ(2, g_memoryQuestions);
    g_availableMemory = 1ull << 40;
    g_freeDisk = 1000;
    EXPECT_FALSE(layer.AddEraseStroke(nullptr, stroke, nullptr));
    EXPECT_EQ(2, g_diskQuestions);
    EXPECT_EQ(1, touched->erasedStrokes);
    SetEraseSpaceChecksForTesting(old);
}

TEST(LayerTest, MoveElementCountsPositionsFromTheFrontAndUndoes)
{
    struct Case {
        uint32_t moved;
        int32_t position;
        std::vector<uint32_t> order;
    } cases[] = {
            {0, 0, {1, 2, 3, 0}}, // position 0: the front-most end
            {3, 3, {3, 0, 1, 2}}, // at the count: the back
            {3, 9, {3, 0, 1, 2}}, {0, 1, {1, 2, 0, 3}}, {2, 2, {0, 2, 1, 3}},
    };
    for (const Case& c : cases) {
        Layer layer(L"L");
        LayerTestElement* items[4];
        for (uint32_t i = 0; i < 4; ++i) {
            items[i] = new LayerTestElement(i);
            layer.AppendElement(items[i]);
        }
        UndoList history;
        EXPECT_TRUE(layer.MoveElement(items[c.moved], c.position, &history));
        EXPECT_EQ(c.order, ElementNumbers(layer)) << c.moved << " to " << c.position;
        ASSERT_EQ(1u, history.GetCount());
        wchar_t name[kUndoNameSize];
        history.head->GetName(name);
        EXPECT_STREQ(L"Test Shape Transfer and Reordering", name);
        history.Undo();
        EXPECT_EQ((std::vector<uint32_t>{0, 1, 2, 3}), ElementNumbers(layer));
        history.Redo();
        EXPECT_EQ(c.order, ElementNumbers(layer));
    }
    Layer layer(L"L");
    LayerTestElement stranger(9);
    EXPECT_FALSE(layer.MoveElement(&stranger, 0, nullptr));
}

TEST(LayerTest, GatherGroupClosesUpTowardsTheFrontmostMember)
{
    Layer layer(L"L");
    ElementGroup group(1, false, false, nullptr);
    ElementGroup other(2, false, false, nullptr);
    LayerTestElement* items[6];
    for (uint32_t i = 0; i < 6; ++i) {
        items[i] = new LayerTestElement(i);
        layer.AppendElement(items[i]);
    }
    // Back to front: 0, [1], 2, 3 (other group), [4], 5.
    items[1]->group = &group;
    items[4]->group = &group;
    items[3]->group = &other;
    UndoList history;
    EXPECT_TRUE(layer.GatherGroup(&group, &history));
    EXPECT_EQ((std::vector<uint32_t>{0, 2, 3, 1, 4, 5}), ElementNumbers(layer));
    EXPECT_EQ(2u, history.GetCount());
    EXPECT_FALSE(layer.GatherGroup(&group, &history)); // already together
    ElementGroup empty(3, false, false, nullptr);
    EXPECT_FALSE(layer.GatherGroup(&empty, &history));
    history.Undo();
    history.Undo();
    EXPECT_EQ((std::vector<uint32_t>{0, 1, 2, 3, 4, 5}), ElementNumbers(layer));
}

} // namespace
