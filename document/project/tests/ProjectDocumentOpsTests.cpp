#include "document/bases/Tool.h"
#include "document/history/UndoAction.h"
#include "document/project/Layer.h"
#include "document/project/Project.h"
#include "document/project/ProjectDocument.h"
#include "testsupport/LayerTestElement.h"
#include "document/strokes/EraseStroke.h"
#include "imaging/PixelFormat.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// Edits the element with its number; counts the tools alive so that deletions show.
class CountedTool : public Tool {
public:
    static inline int alive = 0;
    explicit CountedTool(uint32_t number) : m_number(number) { ++alive; }
    ~CountedTool() override { --alive; }
    bool IsForElement(const Element* element) const override
    {
        return static_cast<const LayerTestElement*>(element)->number == m_number;
    }
    int32_t GetKind() const override { return 90; }

private:
    uint32_t m_number;
};

class ToolElement : public LayerTestElement {
public:
    explicit ToolElement(uint32_t value) : LayerTestElement(value) {}
    Tool* CreateEditTool() override { return new CountedTool(number); }
};

// A document whose current project has one layer holding tool elements numbered as given.
struct DocumentFixture {
    ProjectDocument document{L"d.qvl"};
    Project* project = nullptr;
    Layer* layer = nullptr;

    explicit DocumentFixture(const std::vector<uint32_t>& numbers)
    {
        project = new Project(L"P", 200, 100, 72, 0xFF000000u, true);
        for (uint32_t number : numbers)
            project->layers->AppendElement(new ToolElement(number));
        layer = document.AddProject(project);
    }
    Element* Numbered(uint32_t number) const
    {
        for (Layer* item = project->layers; item; item = item->next) {
            for (Element* element = item->elements; element; element = element->next) {
                if (static_cast<LayerTestElement*>(element)->number == number)
                    return element;
            }
        }
        return nullptr;
    }
};

} // namespace

TEST(ProjectDocumentEdits, WithoutACurrentProjectNothingHappensAndNothingIsTaken)
{
    ProjectDocument document(L"empty.qvl");
    LayerTestElement element(1);
    Layer layer(L"L");
    CountedTool tool(1);
    EraseStroke stroke;
    UndoActionGroup* group = nullptr;
    std::vector<Tool*> tools;
    document.Crop(0, 0, 10, 10, false);
    document.SetBackgroundColor(0x0000FFu, 255, nullptr);
    EXPECT_FALSE(document.InsertLayer(&layer, true, nullptr, false));
    EXPECT_FALSE(document.ApplyEditTool(&tool, &layer, true, nullptr));
    EXPECT_FALSE(document.EraseContent(nullptr, stroke, &layer, nullptr));
    EXPECT_FALSE(document.InvalidateElementRender(&layer, &element));
    EXPECT_EQ(document.AddElement(&element, &layer, true, true, nullptr), nullptr);
    document.InsertElement(&element, nullptr, &layer, nullptr);
    EXPECT_EQ(document.ReplaceElement(&element, &tool, &layer, true, true, nullptr), nullptr);
    EXPECT_FALSE(document.DeleteElement(&tool, nullptr));
    EXPECT_FALSE(document.DeleteSelectedElement(nullptr));
    EXPECT_FALSE(document.ReorderElement(&element, 0, nullptr));
    EXPECT_FALSE(document.SetElementVisibility(&element, nullptr));
    EXPECT_FALSE(document.DeleteEmptyTextElements(&layer, group));
    document.SetEditTool(&tool); // left to the caller: not deleted, not kept
    document.CreateLayerEditTools(&layer, tools);
    EXPECT_EQ(layer.elements, nullptr);
    EXPECT_EQ(layer.next, nullptr);
    EXPECT_TRUE(tools.empty());
    EXPECT_EQ(CountedTool::alive, 1);
}

TEST(ProjectDocumentEdits, CanvasEditsAreAlwaysRecordedAndUndoThroughTheDocument)
{
    DocumentFixture f({1});
    f.document.Crop(10, 10, 60.4f, 40.6f, false);
    EXPECT_EQ(f.project->width, 50);
    EXPECT_EQ(f.project->height, 31);
    EXPECT_EQ(NewestStepName(f.project->history), L"Crop");
    f.document.Undo();
    EXPECT_EQ(f.project->width, 200);
    EXPECT_EQ(f.project->height, 100);

    f.document.SetBackgroundColor(0x00302010u, 128, nullptr); // red 0x10, green 0x20, blue 0x30
    EXPECT_EQ(f.project->background, 0x80102030u);
    EXPECT_TRUE(f.document.CanUndo());
    f.document.Undo();
    EXPECT_EQ(f.project->background, 0xFF000000u);
    f.document.Redo();
    EXPECT_EQ(f.project->background, 0x80102030u);

    auto* top = new Layer(L"Top");
    EXPECT_TRUE(f.document.InsertLayer(top, true, nullptr, false));
    EXPECT_EQ(f.project->GetLastLayer(), top);
    f.document.Undo();
    EXPECT_EQ(f.project->CountLayers(), 1u);
    f.document.Redo();
    EXPECT_EQ(f.project->GetLastLayer(), top);
}

TEST(ProjectDocumentEdits, ElementEditsReachTheCurrentProjectAndUndo)
{
    DocumentFixture f({1, 2, 3});
    Tool* tool = f.document.AddElement(new ToolElement(4), f.layer, true, true, nullptr);
    ASSERT_NE(tool, nullptr);
    EXPECT_TRUE(tool->IsForElement(f.Numbered(4)));
    delete tool;
    EXPECT_EQ(ElementNumbers(f.layer), (std::vector<uint32_t>{1, 2, 3, 4}));
    f.document.InsertElement(new ToolElement(5), f.Numbered(2), f.layer, nullptr);
    EXPECT_EQ(ElementNumbers(f.layer), (std::vector<uint32_t>{1, 5, 2, 3, 4}));

    // Reordering moves the element in the layer that holds it and frees the composite.
    f.project->composite.Create(kPixelFormatBGRA32, 4, 4);
    auto* move = new UndoActionGroup(L"Move");
    f.document.RecordAction(move);
    EXPECT_TRUE(f.document.ReorderElement(f.Numbered(1), 0, move));
    EXPECT_EQ(ElementNumbers(f.layer), (std::vector<uint32_t>{5, 2, 3, 4, 1}));
    EXPECT_FALSE(f.project->composite.IsValid());
    LayerTestElement stray(9);
    EXPECT_FALSE(f.document.ReorderElement(&stray, 0, nullptr));
    f.document.Undo();
    EXPECT_EQ(ElementNumbers(f.layer), (std::vector<uint32_t>{1, 5, 2, 3, 4}));
    f.document.Redo();

    CountedTool three(3);
    Tool* replaced = f.document.ReplaceElement(new ToolElement(6), &three, f.layer, true, true, nullptr);
    ASSERT_NE(replaced, nullptr);
    delete replaced;
    EXPECT_EQ(ElementNumbers(f.layer), (std::vector<uint32_t>{5, 2, 6, 4, 1}));
    CountedTool two(2);
    EXPECT_TRUE(f.document.DeleteElement(&two, nullptr));
    EXPECT_EQ(ElementNumbers(f.layer), (std::vector<uint32_t>{5, 6, 4, 1}));

    Element* four = f.Numbered(4);
    EXPECT_TRUE(f.document.SetElementVisibility(four, nullptr));
    EXPECT_FALSE(four->visible);
    EXPECT_TRUE(f.document.InvalidateElementRender(f.layer, four));
    Layer outside(L"X");
    EXPECT_FALSE(f.document.InvalidateElementRender(&outside, four));

    // Every step undoes back to the three first elements.
    while (f.document.CanUndo())
        f.document.Undo();
    EXPECT_EQ(ElementNumbers(f.layer), (std::vector<uint32_t>{1, 2, 3}));
}

TEST(ProjectDocumentEdits, TheEditToolIsReplacedAndDeletedAndDeletesItsElement)
{
    DocumentFixture f({1, 2});
    const int before = CountedTool::alive;
    auto* first = new CountedTool(1);
    f.document.SetEditTool(first);
    f.document.SetEditTool(first); // the same tool stays
    EXPECT_EQ(f.project->editTool, first);
    EXPECT_EQ(CountedTool::alive, before + 1);
    f.document.SetEditTool(new CountedTool(2)); // the previous one is deleted
    EXPECT_EQ(CountedTool::alive, before + 1);

    EXPECT_TRUE(f.document.DeleteSelectedElement(nullptr));
    EXPECT_EQ(ElementNumbers(f.layer), std::vector<uint32_t>{1});
    f.document.Undo();
    EXPECT_EQ(ElementNumbers(f.layer), (std::vector<uint32_t>{1, 2}));

    std::vector<Tool*> tools;
    f.document.CreateLayerEditTools(f.layer, tools);
    ASSERT_EQ(tools.size(), 2u);
    EXPECT_TRUE(tools[0]->IsForElement(f.Numbered(1)));
    for (Tool* tool : tools)
        delete tool;
    Layer outside(L"X");
    outside.AppendElement(new ToolElement(7));
    tools.clear();
    f.document.CreateLayerEditTools(&outside, tools);
    EXPECT_TRUE(tools.empty());

    f.document.SetEditTool(nullptr);
    EXPECT_EQ(CountedTool::alive, before);
}
