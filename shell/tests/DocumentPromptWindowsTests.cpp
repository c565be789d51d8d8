#include "shell/DocumentPromptWindows.h"

#include "document/bases/RasterTargetMaker.h"
#include "document/project/DocumentPrompts.h"
#include "document/project/Layer.h"
#include "document/project/Project.h"
#include "document/project/ProjectDocument.h"
#include "document/project/SaveDispatch.h"
#include "targets/raster/RasterTarget.h"
#include "testsupport/ImageCodecsSession.h"
#include "testsupport/LayerTestElement.h"
#include "testsupport/ScratchFolder.h"

#include <gtest/gtest.h>

namespace {

const bool kImageCodecs = RegisterImageCodecsSession();

class DocumentPromptWindowsTest : public ScratchFolderTest {
protected:
    void SetUp() override
    {
        ScratchFolderTest::SetUp();
        m_oldPrompts = InstallDocumentPromptWindows();
        m_oldMaker = GetRasterTargetMaker();
        InstallRasterTargets();
    }
    void TearDown() override
    {
        InstallRasterTargetMaker(m_oldMaker);
        InstallDocumentPrompts(m_oldPrompts);
        ScratchFolderTest::TearDown();
    }

    const DocumentPrompts* m_oldPrompts = nullptr;
    RasterTargetMaker m_oldMaker;
    LayerTestElementKind m_kind;
};

} // namespace

TEST_F(DocumentPromptWindowsTest, ASaveWithoutAProgressObjectRunsUnderTheProgressWindow)
{
    ProjectDocument document{L"Poster"};
    Project* project = new Project(L"Poster", 40, 30, 72, 0xFF336699u, false);
    document.AddProject(project);
    Layer* layer = new Layer(L"Shapes");
    layer->AppendElement(new LayerTestElement(0xFF20A040u));
    project->AppendLayer(layer);
    SaveRequest request;
    InitSaveRequest(&document, request);

    HWND owner = CreateWindowExW(0, L"STATIC", L"owner", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr, nullptr,
                                 nullptr);
    ASSERT_NE(nullptr, owner);
    request.owner = owner;
    wcscpy(request.path, PathOf(L"dialog.png").c_str());
    EXPECT_TRUE(RunSaveRequest(request, false));
    EXPECT_EQ("\x89PNG", ReadWholeFile(PathOf(L"dialog.png")).substr(0, 4));
    EXPECT_TRUE(IsWindowEnabled(owner)) << "the progress window gives the owner back";
    DestroyWindow(owner);
}

TEST(DocumentPromptWindows, InstallingHandsBackThePreviousTable)
{
    const DocumentPrompts* before = InstallDocumentPromptWindows();
    EXPECT_EQ(&DocumentPromptWindows(), InstallDocumentPrompts(before));
}
