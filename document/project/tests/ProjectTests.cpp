#include "document/bases/ElementGroup.h"
#include "document/history/AutoRecoveryWorker.h"
#include "document/project/Layer.h"
#include "document/project/Project.h"
#include "document/project/ProjectDocument.h"
#include "testsupport/LayerTestElement.h"

#include "testsupport/ScratchFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// An action that counts how often it was undone and redone.
class CountingAction : public UndoAction {
public:
    int undone = 0;
    int redone = 0;
    void Undo() override { ++undone; }
    void Redo() override { ++redone; }
    void GetName(wchar_t* buffer) const override { buffer[0] = 0; }
};

std::wstring LayerNamesProject(const Project& project)
{
    std::wstring names;
    for (const Layer* layer = project.layers; layer; layer = layer->next)
        names += std::wstring(layer->name) + L";";
    return names;
}

TEST(ProjectTest, LoadFormTakesTheDefaultsAndOneLayer)
{
    Project project(L"P");
    EXPECT_EQ(1024, project.width);
    EXPECT_EQ(768, project.height);
    EXPECT_EQ(72, project.resolution);
    EXPECT_EQ(1, project.nextLayerNumber);
    EXPECT_EQ(0xFF000000u, project.background); // opaque black
    EXPECT_FLOAT_EQ(-1.0f, project.zoom);
    EXPECT_TRUE(project.embedSvgImages);
    EXPECT_EQ(L"Layer;", LayerNamesProject(project));
    EXPECT_STREQ(L"P", project.name);
    EXPECT_STREQ(L"", project.filePath);
}

TEST(ProjectTest, NewFormTakesItsArgumentsAndMakesALayerOnlyWhenAsked)
{
    Project with(L"N", 300, 200, 96, 0x80112233u, true);
    EXPECT_EQ(300, with.width);
    EXPECT_EQ(200, with.height);
    EXPECT_EQ(96, with.resolution);
    EXPECT_EQ(0x80112233u, with.background);
    EXPECT_EQ(L"Layer;", LayerNamesProject(with));
    Project without(L"N", 300, 200, 72, 0xFF000000u, false);
    EXPECT_EQ(nullptr, without.layers);
    EXPECT_EQ(nullptr, without.GetLastLayer());
}

TEST(ProjectTest, NamesAreCutAt259Characters)
{
    std::wstring longName(300, L'n');
    Project project(longName.c_str());
    EXPECT_EQ(259u, std::wstring(project.name).size());
    Layer layer(longName.c_str());
    EXPECT_EQ(259u, std::wstring(layer.name).size());
}

TEST(ProjectTest, SetFilePathNamesAnUnnamedProjectAfterTheFile)
{
    struct Case {
        const wchar_t* name;
        const wchar_t* path;
        const wchar_t* expectedName;
    } cases[] = {
            {L"", L"C:\\work\\b.c.qvl", L"b.c"},
            {L"", L"C:\\work\\plain", L"plain"},
            {L"", L"design.qvl", L"design"},
            {L"Kept", L"C:\\work\\b.c.qvl", L"Kept"},
    };
    for (const Case& c : cases) {
        Project project(c.name);
        project.SetFilePath(c.path);
        EXPECT_STREQ(c.path, project.filePath);
        EXPECT_STREQ(c.expectedName, project.name) << c.path;
    }
}

TEST(ProjectTest, GuidesAndGroupsGoToTheFrontOfTheirLists)
{
    Project project(L"P");
    for (float x : {10.0f, 20.0f, 30.0f})
        ASSERT_TRUE(project.AddVerticalGuide(x));
    std::vector<float> order;
    for (ProjectGuide* guide = project.verticalGuides; guide; guide = guide->next) {
        order.push_back(guide->position);
        EXPECT_EQ(1, guide->shown);
        EXPECT_EQ(1, guide->marked);
    }
    EXPECT_EQ((std::vector<float>{30, 20, 10}), order);

    EXPECT_EQ(1, project.GetNextGroupId());
    project.AddGroup(new ElementGroup(7, false, false, nullptr));
    project.AddGroup(new ElementGroup(3, true, false, nullptr));
    EXPECT_EQ(3, project.groups->id);
    EXPECT_EQ(7, project.FindGroup(7)->id);
    EXPECT_EQ(nullptr, project.FindGroup(5));
    // One more than the largest id, not the newest one's: ids stay unique after a reload.
    EXPECT_EQ(8, project.GetNextGroupId());
}

TEST(ProjectDocumentTest, AddProjectMakesItCurrentAtTheHead)
{
    ProjectDocument document(L"C:\\d.qvl");
    EXPECT_FALSE(document.CanUndo());
    EXPECT_FALSE(document.CanRedo());
    Project* a = new Project(L"A");
    Layer* bottom = document.AddProject(a);
    EXPECT_EQ(a->layers, bottom);
    Project* b = new Project(L"B");
    document.AddProject(b);
    EXPECT_EQ(b, document.currentProject);
    EXPECT_EQ(b, document.projects);
    EXPECT_EQ(a, b->next);
    document.SetProjectName(L"Renamed");
    EXPECT_STREQ(L"Renamed", b->name);
    EXPECT_STREQ(L"A", a->name);
}

TEST(ProjectDocumentTest, UndoAndRedoFollowTheHistory)
{
    ProjectDocument document(L"d");
    document.AddProject(new Project(L"P"));
    EXPECT_FALSE(document.CanUndo());
    auto* action = new CountingAction;
    document.RecordAction(action);
    EXPECT_TRUE(document.CanUndo());
    EXPECT_FALSE(document.CanRedo());
    document.Undo();
    EXPECT_EQ(1, action->undone);
    EXPECT_FALSE(document.CanUndo());
    EXPECT_TRUE(document.CanRedo());
    document.Redo();
    EXPECT_EQ(1, action->redone);
    EXPECT_TRUE(document.CanUndo());
}

TEST(ProjectDocumentTest, WithoutAProjectEverythingIsRefused)
{
    ProjectDocument document(L"d");
    document.Undo();
    document.Redo();
    document.MarkSaved();
    document.RecordAction(new CountingAction); // freed, not leaked
    EXPECT_FALSE(document.HasManyElements());
    int result = -1;
    EXPECT_EQ(2, document.RenderProject(&result, nullptr, nullptr, nullptr, false, false));
    EXPECT_EQ(2, document.RenderLayerBitmaps(&result, nullptr));
}

TEST(ProjectDocumentTest, HasManyElementsCountsEveryLayer)
{
    ProjectDocument document(L"d");
    Project* project = new Project(L"P");
    document.AddProject(project);
    Layer* second = new Layer(L"Second");
    project->AppendLayer(second);
    for (int i = 0; i < 49; ++i)
        project->layers->AppendElement(new LayerTestElement(i));
    EXPECT_FALSE(document.HasManyElements());
    second->AppendElement(new LayerTestElement(49));
    EXPECT_TRUE(document.HasManyElements());
}

TEST(ProjectDocumentTest, SetCurrentLayerMarksOnlyThatLayer)
{
    ProjectDocument document(L"d");
    Project* project = new Project(L"P");
    document.AddProject(project);
    Layer* second = new Layer(L"Second");
    project->AppendLayer(second);
    document.SetCurrentLayer(project->layers);
    EXPECT_TRUE(project->layers->current);
    EXPECT_FALSE(second->current);
    document.SetCurrentLayer(second);
    EXPECT_FALSE(project->layers->current);
    EXPECT_TRUE(second->current);
}

TEST(ProjectDocumentTest, TakeLayersFromMovesTheWholeChain)
{
    ProjectDocument document(L"d");
    document.AddProject(new Project(L"P"));
    Project other(L"O");
    other.AppendLayer(new Layer(L"Second"));
    Layer* first = other.layers;
    document.TakeLayersFrom(other);
    EXPECT_EQ(first, document.currentProject->layers);
    EXPECT_EQ(L"Layer;Second;", LayerNamesProject(*document.currentProject));
    EXPECT_EQ(nullptr, other.layers);
}

// Copies the worker would write are held back, so the file holds only what the test writes.
class ProjectDocumentRecoveryTest : public ScratchFolderTest {
protected:
    void SetUp() override
    {
        ScratchFolderTest::SetUp();
        m_gate = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        SetRecoveryWriteGateForTesting(m_gate);
    }
    void TearDown() override
    {
        SetRecoveryWriteGateForTesting(nullptr);
        CloseHandle(m_gate);
        ScratchFolderTest::TearDown();
    }
    HANDLE m_gate = nullptr;
};

// Undoing back to the saved state deletes the recovery copy, which then holds nothing new.
TEST_F(ProjectDocumentRecoveryTest, ReachingTheSavedStateDeletesTheRecoveryCopy)
{
    ProjectDocument document(L"d");
    document.AddProject(new Project(L"P"));
    std::wstring copy = PathOf(L"copy.qvl");
    wcscpy(document.recoveryPath, copy.c_str());

    WriteScratchFile(L"copy.qvl", "x");
    document.MarkSaved();
    EXPECT_EQ("<missing>", ReadWholeFile(copy));
    EXPECT_NE(0u, document.savedTime);

    document.RecordAction(new CountingAction);
    WriteScratchFile(L"copy.qvl", "x");
    document.Redo(); // nothing undone: still one step past the save
    EXPECT_EQ("x", ReadWholeFile(copy));
    document.Undo();
    EXPECT_EQ("<missing>", ReadWholeFile(copy));

    document.Redo();
    document.MarkSaved();
    WriteScratchFile(L"copy.qvl", "x");
    document.Undo();
    EXPECT_EQ("x", ReadWholeFile(copy));
    document.Redo();
    EXPECT_EQ("<missing>", ReadWholeFile(copy));
}

} // namespace
