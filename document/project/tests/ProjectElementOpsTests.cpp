#include "document/bases/ElementGroup.h"
#include "document/project/Layer.h"
#include "document/project/Project.h"
#include "document/project/ProjectDocument.h"
#include "document/project/ProjectFile.h"
#include "testsupport/LayerTestElement.h"
#include "foundation/memory/LBuffer.h"
#include "foundation/threads/LNullTaskContext.h"

#include "testsupport/ScratchFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A project with one layer holding elements numbered as given, back to front.
std::unique_ptr<Project> MakeProject(const std::vector<uint32_t>& numbers)
{
    auto project = std::make_unique<Project>(L"P", 100, 100, 72, 0xFF000000u, true);
    for (uint32_t number : numbers)
        project->layers->AppendElement(new LayerTestElement(number));
    return project;
}

Element* ElementNumbered(Layer* layer, uint32_t number)
{
    for (Element* element = layer->elements; element; element = element->next) {
        if (static_cast<LayerTestElement*>(element)->number == number)
            return element;
    }
    return nullptr;
}

} // namespace

TEST(ProjectElements, AddedElementsComeBackInFrontInTheSameOrder)
{
    auto project = MakeProject({1, 2});
    Layer* layer = project->layers;
    auto* a = new LayerTestElement(3);
    auto* b = new LayerTestElement(4);
    auto* c = new LayerTestElement(5);
    a->next = b;
    b->next = c;

    project->AddElements(a, layer);
    EXPECT_EQ((std::vector<uint32_t>{1, 2, 3, 4, 5}), ElementNumbers(layer));
    EXPECT_EQ(1u, project->history.GetCount());
    EXPECT_EQ(L"Add New Elements", NewestStepName(project->history));

    project->history.Undo();
    EXPECT_EQ((std::vector<uint32_t>{1, 2}), ElementNumbers(layer));
    project->history.Redo();
    EXPECT_EQ((std::vector<uint32_t>{1, 2, 3, 4, 5}), ElementNumbers(layer));
    project->history.Undo();
    project->history.Redo();
    EXPECT_EQ((std::vector<uint32_t>{1, 2, 3, 4, 5}), ElementNumbers(layer));
}

TEST(ProjectElements, AddElementRecordsOneStepOrGoesIntoTheGivenContainer)
{
    auto project = MakeProject({1});
    Layer* layer = project->layers;
    project->AddElement(new LayerTestElement(2), layer, false, true, nullptr);
    EXPECT_EQ((std::vector<uint32_t>{1, 2}), ElementNumbers(layer));
    EXPECT_EQ(L"Test Shape Creation", NewestStepName(project->history));
    project->history.Undo();
    EXPECT_EQ(std::vector<uint32_t>{1}, ElementNumbers(layer));

    // A container not yet in the history is recorded first, then filled: one step for both.
    auto* group = new UndoActionGroup(L"Paste");
    project->AddElement(new LayerTestElement(3), layer, false, true, group);
    project->AddElement(new LayerTestElement(4), layer, false, true, group);
    EXPECT_EQ(1u, project->history.GetCount()); // the undone creation was discarded
    EXPECT_EQ(L"Paste", NewestStepName(project->history));
    project->history.Undo();
    EXPECT_EQ(std::vector<uint32_t>{1}, ElementNumbers(layer));
    project->history.Redo();
    EXPECT_EQ((std::vector<uint32_t>{1, 3, 4}), ElementNumbers(layer));

    Layer outside(L"X");
    auto* stray = new LayerTestElement(9);
    project->AddElement(stray, &outside, false, true, nullptr);
    EXPECT_EQ(nullptr, outside.elements);
    delete stray;
}

TEST(ProjectElements, InsertBeforePlacesTheElementJustBehindTheOther)
{
    struct Case {
        uint32_t before; // 0: none
        std::vector<uint32_t> after;
    };
    const Case cases[] = {
            {1, {9, 1, 2, 3}}, // the backmost: at the very back
            {3, {1, 2, 9, 3}},
            {0, {1, 2, 3, 9}}, // no element: at the front
    };
    for (const Case& c : cases) {
        auto project = MakeProject({1, 2, 3});
        Layer* layer = project->layers;
        project->InsertElementBefore(new LayerTestElement(9), ElementNumbered(layer, c.before), layer, nullptr);
        EXPECT_EQ(c.after, ElementNumbers(layer)) << c.before;
        project->history.Undo();
        EXPECT_EQ((std::vector<uint32_t>{1, 2, 3}), ElementNumbers(layer));
        project->history.Redo();
        EXPECT_EQ(c.after, ElementNumbers(layer)) << c.before;
    }
}

TEST(ProjectElements, DeleteAndTransferUndoToTheOldPlace)
{
    auto project = MakeProject({1, 2, 3});
    Layer* layer = project->layers;
    Layer* target = new Layer(L"T");
    target->AppendElement(new LayerTestElement(7));
    target->AppendElement(new LayerTestElement(8));
    project->AppendLayer(target);

    EXPECT_TRUE(project->DeleteGivenElement(ElementNumbered(layer, 2), nullptr));
    EXPECT_EQ((std::vector<uint32_t>{1, 3}), ElementNumbers(layer));
    EXPECT_EQ(L"Test Shape Deletion", NewestStepName(project->history));
    project->history.Undo();
    EXPECT_EQ((std::vector<uint32_t>{1, 2, 3}), ElementNumbers(layer));
    project->history.Redo(); // element 2 is held by the action from here on
    EXPECT_FALSE(project->DeleteGivenElement(nullptr, nullptr));

    struct Case {
        int32_t positionFromFront;
        std::vector<uint32_t> target;
    };
    const Case cases[] = {
            {0, {7, 8, 1}}, // the front
            {1, {7, 1, 8}},
            {2, {1, 7, 8}}, // the target's count: the back
    };
    for (const Case& c : cases) {
        UndoActionGroup group(L"Move");
        ASSERT_TRUE(project->TransferElement(ElementNumbered(layer, 1), c.positionFromFront, target, &group));
        EXPECT_EQ(c.target, ElementNumbers(target)) << c.positionFromFront;
        EXPECT_EQ(std::vector<uint32_t>{3}, ElementNumbers(layer));
        group.Undo();
        EXPECT_EQ((std::vector<uint32_t>{1, 3}), ElementNumbers(layer));
        EXPECT_EQ((std::vector<uint32_t>{7, 8}), ElementNumbers(target));
    }
    Layer outside(L"X");
    UndoActionGroup group(L"Move");
    EXPECT_FALSE(project->TransferElement(ElementNumbered(layer, 1), 0, &outside, &group));
    EXPECT_EQ(nullptr, group.head);
}

TEST(ProjectElements, VisibilityNamesAndCounts)
{
    auto project = MakeProject({1, 2});
    Layer* layer = project->layers;
    Element* first = layer->elements;
    UndoActionGroup undo(L"Hide");
    EXPECT_TRUE(project->SetElementVisibility(first, &undo));
    EXPECT_FALSE(first->visible);
    EXPECT_EQ(1u, project->CountVisibleElements(layer));
    undo.Undo();
    EXPECT_TRUE(first->visible);
    Layer outside(L"X");
    EXPECT_EQ(0u, project->CountVisibleElements(&outside));

    EXPECT_TRUE(project->RenameElementOrGroup(first, L"Logo", nullptr));
    EXPECT_STREQ(L"Logo", first->name);

    // An element of a merged group renames its group.
    ElementGroup* group = project->CreateGroup(true, false, nullptr, nullptr);
    first->group = group;
    UndoActionGroup rename(L"Rename");
    EXPECT_TRUE(project->RenameElementOrGroup(first, L"Pair", &rename));
    EXPECT_STREQ(L"Pair", group->name);
    EXPECT_STREQ(L"Logo", first->name);
    rename.Undo();
    EXPECT_STREQ(L"Merged Elements_1", group->name);
}

class ProjectGroupFileTest : public ScratchFolderTest {};

TEST_F(ProjectGroupFileTest, GroupsTakeFreshIdsAlsoAfterASaveAndReload)
{
    LayerTestElementKind kind;
    auto project = MakeProject({});
    int32_t id = 0;
    ElementGroup* first = project->CreateGroup(false, false, nullptr, &id);
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(1, id);
    EXPECT_STREQ(L"Group_1", first->name);
    ElementGroup* second = project->CreateGroup(false, true, nullptr, &id);
    EXPECT_EQ(2, id);
    EXPECT_EQ(second, project->groups);

    ProjectDocument document(L"d.qvl");
    document.AddProject(project.release());
    LNullTaskContext task;
    LBuffer buffer;
    ASSERT_EQ(0, SaveProjectFile(document, &task, buffer));
    const std::wstring path =
            WriteScratchFile(L"groups.qvl", std::string(reinterpret_cast<const char*>(buffer.data), buffer.size));
    ProjectDocument back(L"d.qvl");
    ASSERT_EQ(0, ReadProjectFile(back, &task, path.c_str()));
    Project* reloaded = back.currentProject;
    ASSERT_NE(nullptr, reloaded);
    ASSERT_NE(nullptr, reloaded->groups);
    EXPECT_EQ(1, reloaded->groups->id); // the list came back reversed
    reloaded->CreateGroup(false, false, nullptr, &id);
    EXPECT_EQ(3, id);
}

TEST(ProjectElements, MergedMarkAndKeepTogetherReleaseUndo)
{
    auto project = MakeProject({});
    ElementGroup* group = project->CreateGroup(false, true, L"Set", nullptr);
    UndoActionGroup undo(L"Merge");
    project->MarkGroupMerged(group, &undo);
    EXPECT_TRUE(group->merged);
    EXPECT_STREQ(L"Merged Elements_1", group->name);
    project->MarkGroupMerged(group, &undo); // already merged: nothing more
    project->ReleaseKeepTogether(group, &undo);
    EXPECT_FALSE(group->keepTogether);
    UndoActionGroup none(L"None");
    project->ReleaseKeepTogether(group, &none); // flag clear: nothing recorded
    EXPECT_EQ(nullptr, none.head);
    undo.Undo();
    EXPECT_FALSE(group->merged);
    EXPECT_TRUE(group->keepTogether);
    EXPECT_STREQ(L"Set", group->name);
}

TEST_F(ProjectGroupFileTest, BackgroundColourSetAsAColorrefIsSavedAsRed)
{
    auto project = MakeProject({});
    project->SetBackgroundColor(0x0000FFu, 255, true, nullptr); // red 255
    ProjectDocument document(L"d.qvl");
    document.AddProject(project.release());
    LNullTaskContext task;
    LBuffer buffer;
    ASSERT_EQ(0, SaveProjectFile(document, &task, buffer));
    const std::wstring path =
            WriteScratchFile(L"colour.qvl", std::string(reinterpret_cast<const char*>(buffer.data), buffer.size));
    ProjectDocument back(L"d.qvl");
    ASSERT_EQ(0, ReadProjectFile(back, &task, path.c_str()));
    ASSERT_NE(nullptr, back.currentProject);
    EXPECT_EQ(0xFFFF0000u, back.currentProject->background); // bytes blue 0, green 0, red 255, alpha 255
}
