#include "document/bases/ElementMultiSelectTool.h"
#include "testsupport/RecordingDrawTarget.h"
#include "document/bases/RasterTargetMaker.h"
#include "document/bases/Tool.h"
#include "document/project/Layer.h"
#include "document/project/Project.h"
#include "testsupport/LayerTestElement.h"
#include "foundation/text/TextHelpers.h"
#include "imaging/PixelFormat.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// Edits the elements with the numbers it holds.
class NumberTool : public Tool {
public:
    explicit NumberTool(std::vector<uint32_t> numbers) : m_numbers(std::move(numbers)) {}
    bool IsForElement(const Element* element) const override
    {
        const uint32_t number = static_cast<const LayerTestElement*>(element)->number;
        return std::find(m_numbers.begin(), m_numbers.end(), number) != m_numbers.end();
    }
    int32_t GetKind() const override { return 90; }

private:
    std::vector<uint32_t> m_numbers;
};

// An element that makes a tool of its own and keeps the blend mode it is given.
class ToolElementProjectToolOps : public LayerTestElement {
public:
    ToolElementProjectToolOps(uint32_t value, LRectF box = {0, 0, 10, 10}) : LayerTestElement(value) { bounds = box; }
    Tool* CreateEditTool() override { return new NumberTool({number}); }
    bool SetBlendMode(int32_t mode, bool, UndoActionGroup*) override { return blendMode = mode, true; }
};

std::unique_ptr<Project> MakeProjectProjectToolOps(const std::vector<uint32_t>& numbers)
{
    auto project = std::make_unique<Project>(L"P", 100, 100, 72, 0xFF000000u, true);
    for (uint32_t number : numbers)
        project->layers->AppendElement(new ToolElementProjectToolOps(number));
    return project;
}

// Raster targets over real images; the last one made is kept for the test to read its log.
class KeptTarget : public RecordingDrawTarget {
public:
    static inline int32_t width = 0;
    static inline int32_t height = 0;
    static inline std::vector<std::string> log;

    KeptTarget(int32_t w, int32_t h) { m_image.Create(kPixelFormatBGRA32, w, h); }
    ~KeptTarget() override { log = calls; }
    static DrawTarget* Make(int32_t w, int32_t h)
    {
        width = w;
        height = h;
        return new KeptTarget(w, h);
    }
};

class InstalledKeptMaker {
public:
    InstalledKeptMaker() : m_old(InstallRasterTargetMaker(RasterTargetMaker{&KeptTarget::Make, nullptr})) {}
    ~InstalledKeptMaker() { InstallRasterTargetMaker(m_old); }

private:
    RasterTargetMaker m_old;
};

} // namespace

TEST(ProjectTools, ReplaceTakesTheOldPlaceAndBlendModeAndUndoes)
{
    auto project = MakeProjectProjectToolOps({1, 2, 3});
    Layer* layer = project->layers;
    static_cast<ToolElementProjectToolOps*>(layer->elements->next)->blendMode = 5;
    NumberTool tool({2});
    tool.stackIndex = 1;

    auto* replacement = new ToolElementProjectToolOps(9);
    std::unique_ptr<Tool> made(project->ReplaceElement(replacement, &tool, layer, true, true, nullptr));
    ASSERT_NE(nullptr, made);
    EXPECT_EQ(1, made->stackIndex);
    EXPECT_TRUE(made->IsForElement(replacement));
    EXPECT_EQ(5, replacement->blendMode);
    EXPECT_EQ((std::vector<uint32_t>{1, 9, 3}), ElementNumbers(layer));
    ASSERT_EQ(1u, project->history.GetCount());
    wchar_t name[kUndoNameSize];
    project->history.GetAt(0)->GetName(name);
    EXPECT_STREQ(L"Replace Element", name);

    project->history.Undo();
    EXPECT_EQ((std::vector<uint32_t>{1, 2, 3}), ElementNumbers(layer));
    project->history.Redo();
    EXPECT_EQ((std::vector<uint32_t>{1, 9, 3}), ElementNumbers(layer));

    // No element of the tool: nothing happens and the new element stays the caller's.
    NumberTool none({7});
    ToolElementProjectToolOps unused(8);
    EXPECT_EQ(nullptr, project->ReplaceElement(&unused, &none, layer, true, true, nullptr));
    EXPECT_EQ(1u, project->history.GetCount());
}

TEST(ProjectTools, DeleteByToolAndToolQueries)
{
    auto project = MakeProjectProjectToolOps({1, 2});
    Layer* layer = project->layers;
    NumberTool both({1, 2});
    EXPECT_EQ(1u, static_cast<const LayerTestElement*>(Project::FindToolElement(layer, &both))->number);

    NumberTool second({2});
    EXPECT_TRUE(project->SetToolElementBlendMode(layer, &second, 3));
    EXPECT_EQ(3, static_cast<ToolElementProjectToolOps*>(layer->elements->next)->blendMode);
    EXPECT_FALSE(project->ToolElementHasGlow(layer, &second));

    EXPECT_TRUE(project->DeleteElement(&second, nullptr));
    EXPECT_EQ(std::vector<uint32_t>{1}, ElementNumbers(layer));
    project->history.Undo();
    EXPECT_EQ((std::vector<uint32_t>{1, 2}), ElementNumbers(layer));
    NumberTool none({7});
    EXPECT_FALSE(project->DeleteElement(&none, nullptr));

    Layer outside(L"X");
    const LRectF empty = project->GetToolElementsBounds(&outside, &both);
    EXPECT_TRUE(empty.Equals(LRectF{0, 0, 0, 0}));
}

TEST(ProjectTools, AddedElementsComeWithOneMultiElementTool)
{
    auto project = MakeProjectProjectToolOps({1});
    auto* a = new ToolElementProjectToolOps(2);
    a->next = new ToolElementProjectToolOps(3);
    std::unique_ptr<ElementMultiSelectTool> multi(project->AddElements(a, project->layers));
    ASSERT_NE(nullptr, multi);
    EXPECT_EQ(kMultiElementToolTypeId, multi->GetKind());
    EXPECT_EQ(2u, multi->GetTools().size());
    EXPECT_TRUE(multi->IsForElement(project->layers->elements->next));
    EXPECT_FALSE(multi->IsForElement(project->layers->elements));
}

TEST(ProjectTools, ToolPicturesAreSizedFromTheElementsBounds)
{
    InstalledKeptMaker maker;
    struct Case {
        std::vector<LRectF> boxes;
        bool multi;
        int32_t width, height;             // of the picture
        int32_t targetWidth, targetHeight; // of the target drawn on
        std::string translate;
    };
    const Case cases[] = {
            // Larger than the 100 by 100 canvas and starting inside it: the whole element.
            {{{10, 20, 1210.4f, 920.6f}}, false, 1200, 901, 1201, 901, "BeginTranslateGroup -10 -20"},
            // Off the canvas to the top left.
            {{{-20.5f, -8, 30, 12}}, false, 51, 20, 51, 20, "BeginTranslateGroup 21 8"},
            // Two elements of a multi-element tool: their union.
            {{{-5, -5, 5, 5}, {10, 10, 30, 20}}, true, 35, 25, 35, 25, "BeginTranslateGroup 5 5"},
    };
    for (const Case& c : cases) {
        auto project = MakeProjectProjectToolOps({});
        std::vector<uint32_t> numbers;
        for (size_t i = 0; i < c.boxes.size(); ++i) {
            project->layers->AppendElement(new ToolElementProjectToolOps(static_cast<uint32_t>(i + 1), c.boxes[i]));
            numbers.push_back(static_cast<uint32_t>(i + 1));
        }
        ElementMultiSelectTool multi;
        for (uint32_t number : numbers)
            multi.AddMember(new NumberTool({number}));
        NumberTool single({1});
        const Tool* tool = c.multi ? static_cast<const Tool*>(&multi) : &single;

        LImage picture;
        ASSERT_TRUE(project->RenderToolElements(picture, tool)) << c.translate;
        EXPECT_EQ(c.width, picture.format.width) << c.translate;
        EXPECT_EQ(c.height, picture.format.height) << c.translate;
        EXPECT_EQ(c.targetWidth, KeptTarget::width) << c.translate;
        EXPECT_EQ(c.targetHeight, KeptTarget::height) << c.translate;
        ASSERT_GE(KeptTarget::log.size(), 2u);
        EXPECT_EQ(c.translate, KeptTarget::log[1]);
        const size_t drawn = std::count(KeptTarget::log.begin(), KeptTarget::log.end(), "DrawBackground 1") +
                             std::count(KeptTarget::log.begin(), KeptTarget::log.end(), "DrawBackground 2");
        EXPECT_EQ(c.boxes.size(), drawn) << c.translate;
    }

    auto project = MakeProjectProjectToolOps({1});
    NumberTool none({7});
    LImage picture;
    EXPECT_FALSE(project->RenderToolElements(picture, &none));
    EXPECT_FALSE(picture.IsValid());
}

TEST(ProjectTools, DeleteSelectedElementTakesTheElementOrItsLayer)
{
    struct Case {
        const char* name;
        std::vector<uint32_t> bottom; // the bottom layer's elements; a layer "Top" holding 8 lies above
        const wchar_t* bottomName;
        std::vector<uint32_t> after; // the bottom layer's elements afterwards, or {} when it went
        std::wstring renamed;
        bool layerRemoved;
    };
    const Case cases[] = {
            {"only element", {1}, L"Art", {}, L"", true},
            {"background image", {1, 2}, L"Background Image", {2}, L"Layer 1", false},
            {"other name", {1, 2}, L"Art", {2}, L"Art", false},
    };
    for (const Case& c : cases) {
        auto project = MakeProjectProjectToolOps(c.bottom);
        CopyToBufferW(project->layers->name, c.bottomName, kLayerNameSize);
        Layer* top = new Layer(L"Top");
        top->AppendElement(new ToolElementProjectToolOps(8));
        project->AppendLayer(top);
        NumberTool selected({1});
        project->editTool = &selected;
        Layer* bottom = project->layers;

        UndoList undo;
        ASSERT_TRUE(project->DeleteSelectedElement(&undo)) << c.name;
        EXPECT_EQ(1u, undo.GetCount()) << c.name;
        if (c.layerRemoved) {
            EXPECT_EQ(top, project->layers) << c.name;
            undo.Undo();
            EXPECT_EQ(bottom, project->layers) << c.name;
            EXPECT_EQ(std::vector<uint32_t>{1}, ElementNumbers(bottom)) << c.name;
        } else {
            EXPECT_EQ(c.after, ElementNumbers(bottom)) << c.name;
            EXPECT_EQ(c.renamed, bottom->name) << c.name;
            EXPECT_EQ(c.renamed == L"Layer 1" ? 2 : 1, project->nextLayerNumber) << c.name;
        }
    }

    // The last layer stays: its element goes.
    auto project = MakeProjectProjectToolOps({1});
    NumberTool selected({1});
    EXPECT_FALSE(project->DeleteSelectedElement(nullptr)); // no edit tool yet
    project->editTool = &selected;
    EXPECT_TRUE(project->DeleteSelectedElement(nullptr));
    EXPECT_EQ(1u, project->CountLayers());
    EXPECT_EQ(nullptr, project->layers->elements);
}

TEST(ProjectTools, EditedElementStaysOutOfLayerCopiesAndEditsComeBack)
{
    auto project = MakeProjectProjectToolOps({1, 2, 3});
    NumberTool selected({2});
    project->editTool = &selected;
    Project target(L"T", 100, 100, 72, 0xFF000000u, false);
    project->CopyLayersInto(target);
    ASSERT_EQ(1u, target.CountLayers());
    EXPECT_EQ((std::vector<uint32_t>{1, 3}), ElementNumbers(target.layers));
    EXPECT_EQ((std::vector<uint32_t>{1, 2, 3}), ElementNumbers(project->layers)); // put back in place

    // The test element takes no edits: nothing changes and nothing is freed.
    EXPECT_FALSE(project->ApplyEditTool(&selected, project->layers, true, nullptr));
    EXPECT_TRUE(project->RequestToolElementRenders(project->layers, &selected));
    EXPECT_EQ(nullptr, project->ConvertToolElement(project->layers, &selected, nullptr, nullptr));
}
