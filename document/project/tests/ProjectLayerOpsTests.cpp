#include "document/project/Layer.h"
#include "document/project/Project.h"
#include "testsupport/LayerTestElement.h"
#include "document/strokes/EraseStroke.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// An element with a position and a scale; moves are recorded into the container given, like the
// property-change records of the real kinds.
class PlacedElement : public LayerTestElement {
public:
    float x = 0;
    float y = 0;
    float scaleX = 1;
    float scaleY = 1;
    bool background = false;
    int fitted = 0;

    PlacedElement(uint32_t value, float atX, float atY) : LayerTestElement(value), x(atX), y(atY) {}

    void MoveBy(float dx, float dy, float, float, UndoActionGroup* container) override
    {
        const float oldX = x;
        const float oldY = y;
        x -= dx;
        y -= dy;
        if (container)
            container->Add(new PositionAction(this, oldX, oldY, x, y));
    }
    void ScaleBy(float sx, float sy, bool) override
    {
        scaleX *= sx;
        scaleY *= sy;
    }
    bool IsCanvasBackground() const override { return background; }
    void FitToCanvas(UndoActionGroup*, float, float, float, float, float, float, float, float) override { ++fitted; }

private:
    class PositionAction : public UndoAction {
    public:
        PositionAction(PlacedElement* element, float oldX, float oldY, float newX, float newY)
                : m_element(element), m_oldX(oldX), m_oldY(oldY), m_newX(newX), m_newY(newY)
        {}
        void Undo() override { m_element->x = m_oldX, m_element->y = m_oldY; }
        void Redo() override { m_element->x = m_newX, m_element->y = m_newY; }
        void GetName(wchar_t* buffer) const override { buffer[0] = 0; }

    private:
        PlacedElement* m_element;
        float m_oldX, m_oldY, m_newX, m_newY;
    };
};

std::vector<std::wstring> LayerNames(const Project& project)
{
    std::vector<std::wstring> names;
    for (const Layer* layer = project.layers; layer; layer = layer->next)
        names.push_back(layer->name);
    return names;
}

// A project of layers named by the letters given, bottom first; no step recorded.
Project* MakeLayers(const std::vector<const wchar_t*>& names)
{
    Project* project = new Project(L"P", 1000, 500, 72, 0xFF000000u, false);
    for (const wchar_t* name : names)
        project->AppendLayer(new Layer(name));
    return project;
}

} // namespace

TEST(ProjectCanvas, CropKeepsTheAreaAndUndoRestoresSizeAndPlaces)
{
    Project project(L"P", 200, 300, 72, 0xFF000000u, true);
    auto* element = new PlacedElement(1, 10, 20);
    project.layers->AppendElement(element);

    project.Crop(10, 20, 110.5f, 220.5f, false, true);
    EXPECT_EQ(101, project.width);
    EXPECT_EQ(201, project.height);
    EXPECT_FLOAT_EQ(0, element->x);
    EXPECT_FLOAT_EQ(0, element->y);
    EXPECT_EQ(1u, project.history.GetCount());
    EXPECT_EQ(L"Crop", NewestStepName(project.history));

    project.history.Undo();
    EXPECT_EQ(200, project.width);
    EXPECT_EQ(300, project.height);
    EXPECT_FLOAT_EQ(10, element->x);
    EXPECT_FLOAT_EQ(20, element->y);

    project.history.Redo();
    EXPECT_EQ(101, project.width);
    EXPECT_EQ(201, project.height);
    EXPECT_FLOAT_EQ(0, element->x);
    EXPECT_FLOAT_EQ(0, element->y);
}

TEST(ProjectCanvas, CropWithBackgroundFitRefitsTheFirstBackgroundAndLeavesItInPlace)
{
    Project project(L"P", 200, 300, 72, 0xFF000000u, true);
    auto* back = new PlacedElement(1, 0, 0);
    back->background = true;
    auto* other = new PlacedElement(2, 50, 60);
    project.layers->AppendElement(back);
    project.layers->AppendElement(other);
    Layer* top = new Layer(L"Top");
    auto* secondBack = new PlacedElement(3, 0, 0);
    secondBack->background = true;
    top->AppendElement(secondBack);
    project.AppendLayer(top);

    project.Crop(5, 5, 105, 105, true, false);
    EXPECT_EQ(1, back->fitted);
    EXPECT_EQ(0, secondBack->fitted); // only the first layer holding one
    EXPECT_FLOAT_EQ(0, back->x);      // refitted, never moved
    EXPECT_FLOAT_EQ(0, secondBack->x);
    EXPECT_FLOAT_EQ(45, other->x);
    EXPECT_EQ(0u, project.history.GetCount());
}

TEST(ProjectCanvas, ResizeScalesEveryElementByTheRatioOfTheSizes)
{
    Project project(L"P", 1000, 500, 72, 0xFF000000u, true);
    auto* element = new PlacedElement(1, 0, 0);
    project.layers->AppendElement(element);

    project.Resize(500, 500, 96, true);
    EXPECT_FLOAT_EQ(0.5f, element->scaleX);
    EXPECT_FLOAT_EQ(1.0f, element->scaleY);
    EXPECT_EQ(96, project.resolution);
    EXPECT_EQ(L"Resize", NewestStepName(project.history));

    project.history.Undo();
    EXPECT_EQ(1000, project.width);
    EXPECT_EQ(72, project.resolution);
    EXPECT_FLOAT_EQ(1.0f, element->scaleX);
    EXPECT_FLOAT_EQ(1.0f, element->scaleY);
}

TEST(ProjectCanvas, BackgroundColourTakesAColorrefAndUndoes)
{
    Project project(L"P", 10, 10, 72, 0xFF000000u, true);
    auto* element = new LayerTestElement(1);
    project.layers->AppendElement(element);

    project.SetBackgroundColor(0x00102030u /* blue 0x10, green 0x20, red 0x30 */, 200, true, nullptr);
    EXPECT_EQ(0xC8302010u, project.background);
    EXPECT_EQ(0x00102030u, project.GetBackgroundColorRef());
    EXPECT_EQ(L"Change Background Color", NewestStepName(project.history));
    project.history.Undo();
    EXPECT_EQ(0xFF000000u, project.background);

    // Into a container: nothing of its own in the history.
    UndoActionGroup group(L"Outer");
    project.SetBackgroundColor(0x0000FFu, 255, true, &group);
    EXPECT_EQ(0xFFFF0000u, project.background);
    EXPECT_NE(nullptr, group.head);
    EXPECT_EQ(1u, project.history.GetCount());
}

TEST(ProjectLayers, InsertedLayerComesBackAtItsPositionAfterUndoAndRedo)
{
    struct Case {
        bool atBottom;
        std::vector<std::wstring> after;
    };
    const Case cases[] = {
            {true, {L"N", L"A", L"B", L"C"}},
            {false, {L"A", L"B", L"C", L"N"}},
    };
    for (const Case& c : cases) {
        std::unique_ptr<Project> project(MakeLayers({L"A", L"B", L"C"}));
        project->InsertLayer(new Layer(L"N"), true, nullptr, c.atBottom);
        EXPECT_EQ(c.after, LayerNames(*project));
        EXPECT_EQ(L"Layer Creation", NewestStepName(project->history));
        project->history.Undo();
        EXPECT_EQ((std::vector<std::wstring>{L"A", L"B", L"C"}), LayerNames(*project));
        project->history.Redo();
        EXPECT_EQ(c.after, LayerNames(*project)) << c.atBottom;
    }
}

TEST(ProjectLayers, InsertIntoAGivenListLeavesTheHistoryAlone)
{
    std::unique_ptr<Project> project(MakeLayers({L"A"}));
    UndoList list;
    project->AddLayer(new Layer(L"N"), true, &list, true);
    EXPECT_EQ(0u, project->history.GetCount());
    ASSERT_EQ(1u, list.GetCount());
    list.Undo();
    EXPECT_EQ((std::vector<std::wstring>{L"A"}), LayerNames(*project));
    list.Redo();
    EXPECT_EQ((std::vector<std::wstring>{L"N", L"A"}), LayerNames(*project));
}

TEST(ProjectLayers, RemoveRefusesTheLastLayerAndUndoPutsALayerBack)
{
    std::unique_ptr<Project> single(MakeLayers({L"A"}));
    EXPECT_EQ(nullptr, single->RemoveLayer(single->layers, true));
    EXPECT_EQ(0u, single->history.GetCount());
    EXPECT_EQ(1u, single->CountLayers());

    std::unique_ptr<Project> project(MakeLayers({L"A", L"B", L"C"}));
    Layer* middle = project->layers->next;
    middle->AppendElement(new LayerTestElement(7));
    EXPECT_EQ(middle, project->RemoveLayer(middle, true));
    EXPECT_EQ((std::vector<std::wstring>{L"A", L"C"}), LayerNames(*project));
    EXPECT_EQ(L"Layer Deletion", NewestStepName(project->history));
    project->history.Undo();
    EXPECT_EQ((std::vector<std::wstring>{L"A", L"B", L"C"}), LayerNames(*project));
    EXPECT_EQ(std::vector<uint32_t>{7}, ElementNumbers(project->layers->next));
    project->history.Redo();
    EXPECT_EQ((std::vector<std::wstring>{L"A", L"C"}), LayerNames(*project));
    // The deleted layer now belongs to the history, which frees it with the project.

    Layer* given = project->RemoveLayer(project->layers, false);
    ASSERT_NE(nullptr, given);
    delete given; // without a record the caller owns it
}

TEST(ProjectLayers, CopiesAreNamedAndPlacedAndDuplicationUndoes)
{
    std::unique_ptr<Project> project(MakeLayers({L"A", L"B"}));
    project->layers->AppendElement(new LayerTestElement(1));

    Layer* copy = project->DuplicateLayer(project->layers);
    ASSERT_NE(nullptr, copy);
    EXPECT_EQ((std::vector<std::wstring>{L"A", L"B", L"A - Copy"}), LayerNames(*project));
    EXPECT_EQ(std::vector<uint32_t>{1}, ElementNumbers(copy));
    EXPECT_EQ(L"Layer Duplication", NewestStepName(project->history));
    project->history.Undo();
    EXPECT_EQ((std::vector<std::wstring>{L"A", L"B"}), LayerNames(*project));
    project->history.Redo();
    EXPECT_EQ((std::vector<std::wstring>{L"A", L"B", L"A - Copy"}), LayerNames(*project));

    Layer* above = project->InsertLayerCopyAbove(project->layers, project->layers);
    ASSERT_NE(nullptr, above);
    EXPECT_EQ((std::vector<std::wstring>{L"A", L"A", L"B", L"A - Copy"}), LayerNames(*project));
    project->history.Undo();
    project->history.Redo(); // back at position 1
    EXPECT_EQ(above, project->layers->next);

    Layer outside(L"X");
    EXPECT_EQ(nullptr, project->InsertLayerCopyAbove(project->layers, &outside));
    std::unique_ptr<Layer> loose(project->MakeLayerCopy(project->layers));
    ASSERT_NE(nullptr, loose);
    EXPECT_STREQ(L"A - Copy", loose->name);
    EXPECT_EQ(4u, project->CountLayers());
}

TEST(ProjectLayers, MergeMovesTheUpperElementsInFrontAndUndoSplitsThemAgain)
{
    std::unique_ptr<Project> project(MakeLayers({L"A", L"B", L"C"}));
    Layer* lower = project->layers;
    Layer* upper = lower->next;
    lower->AppendElement(new LayerTestElement(1));
    upper->AppendElement(new LayerTestElement(2));
    upper->AppendElement(new LayerTestElement(3));
    lower->visible = false;

    EXPECT_EQ(nullptr, project->MergeLayers(upper->next, lower, true)); // not directly above
    EXPECT_EQ(0u, project->history.GetCount());

    EXPECT_EQ(lower, project->MergeLayers(upper, lower, true));
    EXPECT_EQ((std::vector<std::wstring>{L"A", L"C"}), LayerNames(*project));
    EXPECT_EQ((std::vector<uint32_t>{1, 2, 3}), ElementNumbers(lower));
    EXPECT_TRUE(lower->visible);
    EXPECT_EQ(L"Merge Layers", NewestStepName(project->history));

    project->history.Undo();
    EXPECT_EQ((std::vector<std::wstring>{L"A", L"B", L"C"}), LayerNames(*project));
    EXPECT_EQ(std::vector<uint32_t>{1}, ElementNumbers(lower));
    EXPECT_EQ((std::vector<uint32_t>{2, 3}), ElementNumbers(upper));
    project->history.Redo();
    EXPECT_EQ((std::vector<uint32_t>{1, 2, 3}), ElementNumbers(lower));

    // Without a record the emptied layer is freed at once.
    EXPECT_EQ(lower, project->MergeLayers(lower->next, lower, false));
    EXPECT_EQ(1u, project->CountLayers());
}

TEST(ProjectLayers, NameOpacityAndLockAreUndoableAndMovesAreNot)
{
    std::unique_ptr<Project> project(MakeLayers({L"A", L"B", L"C"}));
    Layer* layer = project->layers;

    const std::wstring longName(300, L'n');
    project->RenameLayer(layer, longName.c_str(), true);
    EXPECT_EQ(longName.substr(0, 259), layer->name);
    EXPECT_EQ(L"Layer Rename", NewestStepName(project->history));
    project->history.Undo();
    EXPECT_STREQ(L"A", layer->name);

    project->SetLayerOpacity(layer, 40);
    EXPECT_EQ(40, layer->opacity);
    EXPECT_EQ(L"Change Layer Opacity", NewestStepName(project->history));
    project->history.Undo();
    EXPECT_EQ(255, layer->opacity);

    project->SetLayerLock(layer, true);
    EXPECT_TRUE(layer->locked);
    EXPECT_EQ(L"Toggle Layer lock", NewestStepName(project->history));
    project->history.Undo();
    EXPECT_FALSE(layer->locked);

    const uint32_t steps = project->history.GetCount();
    project->MoveLayer(layer, 2);
    EXPECT_EQ((std::vector<std::wstring>{L"B", L"C", L"A"}), LayerNames(*project));
    project->MoveLayer(layer, 0);
    EXPECT_EQ((std::vector<std::wstring>{L"A", L"B", L"C"}), LayerNames(*project));
    project->MoveLayer(layer, 9);
    EXPECT_EQ((std::vector<std::wstring>{L"B", L"C", L"A"}), LayerNames(*project));
    project->SetLayerVisibility(layer, false);
    EXPECT_FALSE(layer->visible);
    EXPECT_EQ(steps, project->history.GetCount());
}

TEST(ProjectLayers, CopyLayersIntoTakesLayersWithElementsBottomFirst)
{
    std::unique_ptr<Project> source(MakeLayers({L"A", L"Empty", L"B", L"Top"}));
    source->layers->AppendElement(new LayerTestElement(1));
    source->layers->next->next->AppendElement(new LayerTestElement(2));

    std::unique_ptr<Project> target(MakeLayers({L"T"}));
    source->CopyLayersInto(*target);
    EXPECT_EQ((std::vector<std::wstring>{L"T", L"A", L"B"}), LayerNames(*target));

    std::unique_ptr<Project> empty(MakeLayers({}));
    source->CopyLayersInto(*empty);
    EXPECT_EQ((std::vector<std::wstring>{L"A", L"B"}), LayerNames(*empty)); // an empty top only alone

    std::unique_ptr<Project> onlyEmpty(MakeLayers({L"Only"}));
    std::unique_ptr<Project> fresh(MakeLayers({}));
    onlyEmpty->CopyLayersInto(*fresh);
    EXPECT_EQ((std::vector<std::wstring>{L"Only"}), LayerNames(*fresh));
}

namespace {

// Keeps the colour of the last erase stroke it was given and records a change, unless it is one that
// a stroke leaves as it was.
class ErasedElement : public LayerTestElement {
public:
    uint32_t strokeColour = 0;
    uint8_t strokeAlpha = 0;
    bool unchanged = false;
    void AddEraseStroke(const EraseStroke& stroke, bool addUndo, UndoActionGroup* container) override
    {
        ++erasedStrokes;
        strokeColour = stroke.colour;
        strokeAlpha = stroke.alpha;
        if (addUndo && container && !unchanged)
            container->Add(new UndoActionGroup(L"Erased"));
    }
};

EraseStroke* StrokeAt(float x, float y)
{
    EditablePath centre(100, 100);
    centre.AddPoint(PathPoint::NewAt({x, y}), false, false);
    centre.AddPoint(PathPoint::NewAt({x + 10, y}), false, false);
    return new EraseStroke(centre, 2, 0, 0x123456, 10, nullptr, nullptr, false, false);
}

} // namespace

TEST(ProjectCanvas, EraseContentGivesTheBackgroundColourAndMakesOneStep)
{
    EraseSpaceChecks old = SetEraseSpaceChecksForTesting(
            {[]() -> uint64_t { return 1ull << 40; }, []() -> uint64_t { return 1ull << 40; }, nullptr, nullptr});
    Project project(L"P", 100, 100, 72, 0xFF102030u, true); // red 0x10, green 0x20, blue 0x30
    auto* element = new ErasedElement;
    project.layers->AppendElement(element);
    std::unique_ptr<EraseStroke> touching(StrokeAt(2, 5));
    std::unique_ptr<EraseStroke> distant(StrokeAt(60, 60));

    EXPECT_TRUE(project.EraseContent(nullptr, *touching, project.layers, nullptr));
    EXPECT_EQ(0x302010u, element->strokeColour); // as a COLORREF
    EXPECT_EQ(255, element->strokeAlpha);
    EXPECT_EQ(L"Erase content", NewestStepName(project.history));
    EXPECT_EQ(1u, project.history.GetCount());

    EXPECT_FALSE(project.EraseContent(nullptr, *distant, project.layers, nullptr));
    EXPECT_EQ(1u, project.history.GetCount());

    // Several strokes into one group: recorded once.
    auto* group = new UndoActionGroup(L"Strokes");
    EXPECT_TRUE(project.EraseContent(nullptr, *touching, project.layers, group));
    EXPECT_TRUE(project.EraseContent(nullptr, *touching, project.layers, group));
    EXPECT_EQ(2u, project.history.GetCount());
    EXPECT_EQ(3, element->erasedStrokes);

    Layer outside(L"X");
    EXPECT_TRUE(project.EraseContent(nullptr, *touching, &outside, nullptr));

    // A stroke that the element it meets leaves as it was changes nothing and records no step.
    element->unchanged = true;
    EXPECT_FALSE(project.EraseContent(nullptr, *touching, project.layers, nullptr));
    EXPECT_EQ(2u, project.history.GetCount());
    SetEraseSpaceChecksForTesting(old);
}
