// The editor's window builds the code-built presets through the installed maker: the galleries open
// with every item, and a picked button lands in the project as its elements in one step.
#include "shell/tests/ShellFrameFixture.h"

#include "document/bases/Element.h"
#include "document/bases/RasterTargetMaker.h"
#include "document/history/UndoAction.h"
#include "document/project/Layer.h"
#include "document/project/Project.h"
#include "document/project/ProjectDocument.h"
#include "editor/galleries/PresetGalleries.h"
#include "newproject/presets/CodeBuiltPresetSource.h"
#include "shell/commands/CommandIds.h"
#include "targets/raster/RasterTarget.h"

#include <gtest/gtest.h>

#include <cwchar>

namespace {

// The program's maker, installed before the window is made.
class CodeBuiltGalleryTest : public shelltest::ShownEditorTest {
protected:
    CodeBuiltGalleryTest() : ShownEditorTest(L"HAgn") {}
    void SetUp() override
    {
        // The thumbnails are drawn into raster targets, as at the program's start.
        m_previousTargets = GetRasterTargetMaker();
        InstallRasterTargets();
        m_previous = InstallPresetSourceMaker(MakeCodeBuiltPresetSource);
        ShownEditorTest::SetUp();
    }
    void TearDown() override
    {
        ShownEditorTest::TearDown();
        InstallPresetSourceMaker(m_previous);
        InstallRasterTargetMaker(m_previousTargets);
    }

private:
    PresetSourceMaker m_previous = nullptr;
    RasterTargetMaker m_previousTargets;
};

int ElementsOf(const Project& project)
{
    int count = 0;
    for (const Layer* layer = project.layers; layer; layer = layer->next)
        for (const Element* element = layer->elements; element; element = element->next)
            ++count;
    return count;
}

} // namespace

TEST_F(CodeBuiltGalleryTest, TheGalleriesOpenWithEveryPresetAndAButtonIsAddedInOneStep)
{
    ASSERT_NE(editor.NewBlankProject(), nullptr);
    const struct {
        int command, first, count;
        const wchar_t* tip;
    } galleries[] = {
            {kCmdBannerButton, kCmdCallToActionFirst, 27, L"Add this button"},
            {kCmdBannerText, kCmdPresetTextFirst, 8, L"Add this text"},
            {kCmdShapeButton, kCmdShapeButtonFirst, 20, L"Add this shape"},
            {kCmdCustomShapes, kCmdShapeFirst, 20, L"Add this shape"},
            {kCmdResizeBanner, kCmdBannerSizeFirst, 25, L"Convert project to this size"},
            {kCmdPresetBrushes, kCmdPresetBrushFirst, 10, L"Select preset brush."},
    };
    for (const auto& gallery : galleries) {
        SCOPED_TRACE(gallery.command);
        ASSERT_TRUE(editor.OpenGallery(gallery.command));
        ASSERT_NE(editor.Gallery(), nullptr);
        EXPECT_STREQ(editor.Gallery()->TooltipText(gallery.first), gallery.tip);
        EXPECT_STREQ(editor.Gallery()->TooltipText(gallery.first + gallery.count - 1), gallery.tip);
        EXPECT_STRNE(editor.Gallery()->TooltipText(gallery.first + gallery.count), gallery.tip);
    }

    Project& project = *editor.CurrentDocument()->currentProject;
    const uint32_t steps = project.history.GetCount();
    const int before = ElementsOf(project);
    SendMessageW(window, WM_COMMAND, kCmdCallToActionFirst, 0);
    shelltest::Pump();
    EXPECT_EQ(ElementsOf(project), before + 2); // the rectangle and its text
    EXPECT_EQ(project.history.GetCount(), steps + 1);
    editor.CurrentDocument()->Undo();
    EXPECT_EQ(ElementsOf(project), before);
}
