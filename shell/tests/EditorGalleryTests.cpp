#include "shell/tests/ShellFrameFixture.h"

#include "editor/canvas/CanvasView.h"
#include "editor/galleries/PresetGalleries.h"
#include "imaging/LImage.h"
#include "shell/commands/CommandStubTable.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Eight preset texts of solid pictures.
class EightTexts : public PresetGallerySource {
public:
    EightTexts() { m_picture.Create(0, 300, 120), m_picture.Fill(0xFF808080); }
    std::vector<PresetGalleryItem> PresetsOf(int command) const override
    {
        std::vector<PresetGalleryItem> items;
        if (command == kCmdBannerText)
            items.assign(8, PresetGalleryItem{&m_picture, nullptr, 0, 0});
        return items;
    }

private:
    LImage m_picture;
};

class EditorGalleryTest : public shelltest::ShownEditorTest {
protected:
    EditorGalleryTest() : ShownEditorTest(L"HAgn") {}
};

} // namespace

TEST_F(EditorGalleryTest, WithoutPresetsTheCommandSaysSoAndOpensNothing)
{
    ASSERT_NE(editor.NewBlankProject(), nullptr);
    SendMessageW(window, WM_COMMAND, kCmdBannerButton, 0);
    shelltest::Pump();
    EXPECT_EQ(editor.Gallery(), nullptr);
    EXPECT_STREQ(editor.LastHint(), kCommandNotBuiltText);
}

TEST_F(EditorGalleryTest, AGalleryIsReplacedByTheNextAndItsAreaKeptWhileOpen)
{
    ASSERT_NE(editor.NewBlankProject(), nullptr);
    editor.SetPresetGallerySource(std::make_unique<EightTexts>());
    ASSERT_TRUE(editor.OpenGallery(kCmdBannerText));
    GalleryListView* first = editor.Gallery();
    ASSERT_NE(first, nullptr);
    HWND firstWindow = first->Handle();
    RECT area = {};
    ASSERT_TRUE(editor.Canvas()->FindHintArea(firstWindow, area));
    EXPECT_TRUE(EqualRect(&area, &first->Area()));

    ASSERT_TRUE(editor.OpenGallery(kCmdBannerText)); // the open one closes first
    EXPECT_FALSE(editor.Canvas()->FindHintArea(firstWindow, area));
    ASSERT_NE(editor.Gallery(), nullptr);
    HWND second = editor.Gallery()->Handle();
    EXPECT_TRUE(IsWindowVisible(editor.Gallery()->Handle()));

    // Choosing an item closes the popup, frees the area and runs the item's command.
    editor.Gallery()->SelectListItem(kGalleryListId, 0);
    SendMessageW(editor.Gallery()->Handle(), WM_COMMAND, kCmdGalleryItemClicked, 0);
    shelltest::Pump();
    EXPECT_FALSE(IsWindow(editor.Gallery()->Handle()));
    EXPECT_FALSE(editor.Canvas()->FindHintArea(second, area));
    // The item's command ran: a preset list without that entry adds nothing and says nothing.
    EXPECT_STRNE(editor.LastHint(), kCommandNotBuiltText);
}
