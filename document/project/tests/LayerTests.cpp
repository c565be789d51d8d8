#include "document/drawing/tests/RecordingDrawTarget.h"
#include "document/project/Layer.h"
#include "document/project/Project.h"
#include "document/project/tests/LayerTestElement.h"
#include "foundation/threads/LNullTaskContext.h"

#include "testsupport/RecordingTaskContext.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<uint32_t> Numbers(const Layer& layer)
{
    std::vector<uint32_t> numbers;
    for (Element* element = layer.elements; element; element = element->next)
        numbers.push_back(static_cast<LayerTestElement*>(element)->number);
    return numbers;
}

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
    EXPECT_EQ((std::vector<uint32_t>{1, 2, 3}), Numbers(layer));
    auto* d = new LayerTestElement(4);
    layer.InsertElementAfter(d, nullptr); // the new backmost
    LayerTestElement stranger(9);
    auto* e = new LayerTestElement(5);
    layer.InsertElementAfter(e, &stranger); // a predecessor from elsewhere: the front-most end
    EXPECT_EQ((std::vector<uint32_t>{4, 1, 2, 3, 5}), Numbers(layer));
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
    EXPECT_EQ((std::vector<uint32_t>{1, 3, 5}), Numbers(layer));
    delete b;
    delete d;
}

TEST(LayerTest, PictureFramesSetAndClearHoldsAFrame)
{
    Layer layer(L"L");
    auto* frame = new LayerTestElement(1);
    frame->typeId = kFrameElementTypeId;
    auto* other = new LayerTestElement(2);
    other->typeId = kFrameElementTypeId;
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
    sketch->typeId = kSketchElementTypeId;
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

} // namespace
