#include "document/bases/Tool.h"
#include "document/history/UndoAction.h"
#include "document/project/Layer.h"
#include "document/project/Project.h"
#include "testsupport/LayerTestElement.h"
#include "document/records/PaintValue.h"
#include "elements/RectangleElement.h"
#include "imaging/PixelFormat.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Edits the one element it was made for.
class SingleTool : public Tool {
public:
    explicit SingleTool(const Element* element) : m_element(element) {}
    bool IsForElement(const Element* element) const override { return element == m_element; }
    int32_t GetKind() const override { return 90; }

private:
    const Element* m_element;
};

// A test element that answers the element-level questions as it is told.
class AnsweringElement : public LayerTestElement {
public:
    bool background = false;
    bool raster = false;
    bool vectorized = false;
    bool emptyText = false;

    AnsweringElement(uint32_t value, ElementTypeId kind) : LayerTestElement(value) { typeId = kind; }
    Tool* CreateEditTool() override { return new SingleTool(this); }
    bool IsCanvasBackground() const override { return background; }
    bool HoldsRasterPicture() const override { return raster; }
    bool IsVectorizedImage() const override { return vectorized; }
    bool IsEmptyText() const override { return emptyText; }
};

AnsweringElement* Add(Layer* layer, uint32_t number, ElementTypeId kind = static_cast<ElementTypeId>(90))
{
    auto* element = new AnsweringElement(number, kind);
    layer->AppendElement(element);
    return element;
}

RectangleProperties RectangleRecord(const PaintValue* fill, bool background)
{
    RectangleProperties record;
    record.bounds = {0, 0, 50, 40};
    record.background = background ? 1 : 0;
    record.SetFillPaint(fill);
    return record;
}

} // namespace

TEST(ElementQuestions, RectangleAnswersFromItsFill)
{
    LImage picture;
    picture.Create(kPixelFormatBGRA32, 4, 4);
    PaintValue pattern;
    pattern.pattern = &picture;
    const PaintValue colour = PaintValue::FromRgba(10, 20, 30, 200);
    struct Case {
        const PaintValue* fill;
        bool raster;
    } cases[] = {{nullptr, false}, {&colour, false}, {&pattern, true}};
    for (const Case& c : cases) {
        RectangleElement rectangle(RectangleRecord(c.fill, false));
        const Element& element = rectangle;
        EXPECT_EQ(c.raster, element.HoldsRasterPicture());
        EXPECT_FALSE(element.IsVectorizedImage());
        EXPECT_FALSE(element.IsEmptyText());
        PaintValue* copy = element.CopyBackgroundFill();
        ASSERT_EQ(c.fill != nullptr, copy != nullptr);
        if (copy) {
            EXPECT_NE(c.fill, copy);
            EXPECT_EQ(c.fill->IsPattern(), copy->IsPattern());
            EXPECT_EQ(c.fill->colour, copy->colour);
            EXPECT_EQ(c.fill->alpha, copy->alpha);
        }
        DeletePaintValue(copy);
    }
    // The base answers neutrally.
    LayerTestElement plain;
    EXPECT_FALSE(plain.HoldsRasterPicture());
    EXPECT_EQ(nullptr, plain.CopyBackgroundFill());
}

TEST(LayerTools, BackgroundToolAndSortedEditTools)
{
    Layer layer(L"L");
    Add(&layer, 1);
    AnsweringElement* hidden = Add(&layer, 2);
    hidden->visible = false;
    AnsweringElement* back = Add(&layer, 3);
    back->background = true;
    Add(&layer, 4)->background = true;
    layer.opacity = 120;

    std::unique_ptr<Tool> tool(layer.CreateBackgroundTool());
    ASSERT_TRUE(tool);
    EXPECT_TRUE(tool->IsForElement(back));
    Layer none(L"N");
    Add(&none, 5);
    EXPECT_EQ(nullptr, none.CreateBackgroundTool());
    // A background rectangle gives its own edit tool.
    Layer rectangles(L"R");
    rectangles.AppendElement(new RectangleElement(RectangleRecord(nullptr, true)));
    std::unique_ptr<Tool> rectangleTool(rectangles.CreateBackgroundTool());
    ASSERT_TRUE(rectangleTool);
    EXPECT_TRUE(rectangleTool->IsForElement(rectangles.elements));

    // Tools already in the list keep their places; new ones go in by position index.
    SingleTool early(nullptr), late(nullptr);
    early.stackIndex = 1;
    late.stackIndex = 2;
    std::vector<Tool*> sorted{&early, &late};
    layer.CreateEditTools(sorted);
    ASSERT_EQ(5u, sorted.size());
    std::vector<int32_t> indexes;
    for (const Tool* item : sorted)
        indexes.push_back(item->stackIndex);
    EXPECT_EQ((std::vector<int32_t>{0, 1, 2, 2, 3}), indexes);
    EXPECT_EQ(&early, sorted[1]);
    EXPECT_EQ(&late, sorted[2]);
    EXPECT_TRUE(sorted[3]->IsForElement(back));
    EXPECT_FALSE(sorted[0]->IsForElement(hidden));
    for (Tool* item : sorted) {
        if (item != &early && item != &late) {
            EXPECT_EQ(120, item->opacity);
            delete item;
        }
    }
}

TEST(LayerTools, EmptyTextElementsGoAsOneUndoableGroup)
{
    Project project(L"P", 100, 100, 72, 0xFF000000u, true);
    Layer* first = project.layers;
    Layer* second = new Layer(L"Second");
    project.AppendLayer(second);
    Add(first, 1, ElementTypeId::RichText)->emptyText = true;
    Add(first, 2, ElementTypeId::RichText); // has text
    Add(first, 3)->emptyText = true;        // not a text kind
    Add(first, 4, ElementTypeId::CurvedText)->emptyText = true;
    Add(second, 5, ElementTypeId::CurvedText);

    // Only the given layer loses elements: the answer is false, the group is made and named.
    UndoActionGroup* group = nullptr;
    EXPECT_FALSE(project.DeleteEmptyTextElements(first, group));
    ASSERT_NE(nullptr, group);
    wchar_t name[kUndoNameSize] = {};
    group->GetName(name);
    EXPECT_EQ(std::wstring(L"Add Text element"), name);
    EXPECT_EQ((std::vector<uint32_t>{2, 3}), ElementNumbers(first));
    group->Undo();
    EXPECT_EQ((std::vector<uint32_t>{1, 2, 3, 4}), ElementNumbers(first));
    group->Redo();
    EXPECT_EQ((std::vector<uint32_t>{2, 3}), ElementNumbers(first));

    // Another layer losing one makes the answer true; the same group takes the deletion.
    Add(second, 6, ElementTypeId::RichText)->emptyText = true;
    UndoActionGroup* same = group;
    EXPECT_TRUE(project.DeleteEmptyTextElements(first, group));
    EXPECT_EQ(same, group);
    EXPECT_EQ((std::vector<uint32_t>{5}), ElementNumbers(second));
    // Nothing left to take: false and the layers stay.
    EXPECT_FALSE(project.DeleteEmptyTextElements(nullptr, group));
    EXPECT_FALSE(second->DeleteEmptyTextElements(group));
    delete group;
}

TEST(ProjectQuestions, PicturesAndVectorizedImagesOfVisibleElements)
{
    LImage picture;
    picture.Create(kPixelFormatBGRA32, 4, 4);
    PaintValue pattern;
    pattern.pattern = &picture;

    Project project(L"P", 100, 100, 72, 0xFF000000u, true);
    EXPECT_FALSE(project.HasEmbeddableImages());
    EXPECT_FALSE(project.HasVectorizedImage());
    auto* rectangle = new RectangleElement(RectangleRecord(&pattern, false));
    rectangle->visible = false;
    project.layers->AppendElement(rectangle);
    AnsweringElement* image = Add(project.layers, 1, ElementTypeId::Image);
    image->vectorized = true;
    image->visible = false;
    EXPECT_FALSE(project.HasEmbeddableImages());
    EXPECT_FALSE(project.HasVectorizedImage());
    rectangle->visible = true;
    image->visible = true;
    EXPECT_TRUE(project.HasEmbeddableImages());
    EXPECT_TRUE(project.HasVectorizedImage());
}

TEST(ProjectQuestions, BackgroundSelectionAndFill)
{
    Project project(L"P", 100, 100, 72, 0xFF000000u, true);
    Layer* top = new Layer(L"Top");
    project.AppendLayer(top);
    Add(project.layers, 1);
    AnsweringElement* back = Add(top, 2);
    EXPECT_EQ(nullptr, project.GetBackgroundFill()); // no edit tool
    project.SelectBackground();
    EXPECT_EQ(nullptr, project.editTool);
    back->background = true;
    project.SelectBackground();
    std::unique_ptr<Tool> selected(project.editTool);
    ASSERT_TRUE(selected);
    EXPECT_TRUE(selected->IsForElement(back));
    // An edit tool already there is kept.
    project.SelectBackground();
    EXPECT_EQ(selected.get(), project.editTool);
    // The test element has no fill.
    EXPECT_EQ(nullptr, project.GetBackgroundFill());
    EXPECT_EQ(nullptr, project.FindBackgroundLayer());

    const PaintValue blue = PaintValue::FromRgba(0, 0, 255, 128);
    auto* rectangle = new RectangleElement(RectangleRecord(&blue, true));
    top->AppendElement(rectangle);
    SingleTool rectangleTool(rectangle);
    project.editTool = &rectangleTool;
    PaintValue* fill = project.GetBackgroundFill();
    ASSERT_NE(nullptr, fill);
    EXPECT_EQ(blue.colour, fill->colour);
    EXPECT_EQ(128, fill->alpha);
    DeletePaintValue(fill);
    EXPECT_EQ(top, project.FindBackgroundLayer());
    project.editTool = nullptr;
}

TEST(ProjectQuestions, BackdropOnlyCopiesTheToolElementsBackdrop)
{
    Project project(L"P", 100, 100, 72, 0xFF000000u, true);
    Layer* top = new Layer(L"Top");
    project.AppendLayer(top);
    AnsweringElement* bare = Add(project.layers, 1);
    AnsweringElement* blended = Add(top, 2);
    LImage backdrop;
    backdrop.Create(kPixelFormatBGRA32, 3, 2);
    ASSERT_TRUE(backdrop.IsValid());
    ASSERT_EQ(0, backdrop.Fill(0x5A5A5A5Au));
    blended->SetImage(backdrop);

    LImage output;
    output.Create(kPixelFormatBGRA32, 1, 1);
    SingleTool tool(blended);
    ASSERT_TRUE(project.RenderToolElements(output, &tool, true));
    ASSERT_TRUE(output.IsValid());
    EXPECT_EQ(3, output.format.width);
    EXPECT_EQ(2, output.format.height);
    EXPECT_EQ(0x5A, output.GetPixels()[0]);
    EXPECT_TRUE(blended->GetImage().IsValid()); // copied, not taken

    // An element without a backdrop, or no element at all: false, the output freed.
    SingleTool bareTool(bare);
    EXPECT_FALSE(project.RenderToolElements(output, &bareTool, true));
    EXPECT_FALSE(output.IsValid());
    SingleTool nobody(nullptr);
    EXPECT_FALSE(project.RenderToolElements(output, &nobody, true));
}

TEST(ProjectQuestions, RectangleBackdropIsCopiedUnderItsLock)
{
    RectangleElement rectangle(RectangleRecord(nullptr, false));
    LImage out;
    EXPECT_FALSE(rectangle.CopyBackdrop(out));
    LImage backdrop;
    backdrop.Create(kPixelFormatBGRA32, 2, 2);
    rectangle.SetImage(backdrop);
    EXPECT_TRUE(rectangle.CopyBackdrop(out));
    EXPECT_EQ(2, out.format.width);
}
