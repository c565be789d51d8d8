// Settings between a selected text or image element and its option panels, through the editor: the
// element's record reaches its panel when it is selected (notification 77), and the panel's settings
// reach the element as one step (notification 15), keeping what the panel does not show.
#include "shell/tests/ShellFrameFixture.h"

#include "document/elements/Tool.h"
#include "document/history/UndoAction.h"
#include "document/project/Layer.h"
#include "document/project/Project.h"
#include "document/project/ProjectDocument.h"
#include "editor/canvasarea/CanvasAreaWindow.h"
#include "elements/images/ImageElement.h"
#include "imaging/PixelFormat.h"
#include "shell/EditorTools.h"
#include "text/elements/TextElement.h"
#include "tools/ToolPanelAccess.h"
#include "tools/ToolPanelHost.h"
#include "tools/ToolRegistry.h"
#include "ui/panels/OptionPanel.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr int32_t kTextPanelId = 4006;
constexpr int32_t kImagePanelId = 4016;

// The text and image panels as the host sees them: they record what they were shown and build their
// records with one value of their own.
class TransferPanel : public OptionPanel, public ToolPanelAccess {
public:
    TransferPanel(int id, const wchar_t* caption) : OptionPanel(id, caption, 0)
    {
        SetHeaderHeight(20);
        SetContentHeight(40);
    }
    void PrepareContent() override {}
    void LayoutContent(int, int, int, int) override {}
    void LoadTextRecord(const TextProperties& record) override { shownText = record.text.Text(); }
    bool BuildTextRecord(TextProperties& out, int32_t, int32_t) const override
    {
        out.fontSize = 40;
        return true;
    }
    void LoadImageRecord(const ImageProperties& record) override { shownWidth = record.width; }
    bool BuildImageRecord(ImageProperties& out) const override
    {
        out.flipHorizontal = 1;
        return true;
    }

    std::wstring shownText;
    float shownWidth = 0.0f;
};

OptionPanel* MakeTransferPanel(const ToolPanelRow& row, ToolPanelHost&)
{
    if (row.panelId == kTextPanelId || row.panelId == kImagePanelId)
        return new TransferPanel(row.panelId, row.caption);
    return nullptr;
}

class ElementSettingsTransferTest : public SettingsTestRoot {
protected:
    void SetUp() override
    {
        SettingsTestRoot::SetUp();
        previousMaker = SetToolPanelMaker(MakeTransferPanel);
        window = shelltest::CreateSeededFrame(editor, L"Gkfm");
        ASSERT_NE(window, nullptr);
        editor.CreateMessageBar();
        shelltest::ShowFrameAt(window, 1000, 760);
        SendMessageW(window, WM_COMMAND, kCmdNewProject, 0);
        ASSERT_NE(editor.CurrentDocument(), nullptr);
        ASSERT_TRUE(Settled());
    }
    void TearDown() override
    {
        shelltest::CloseFrame(window);
        SetToolPanelMaker(previousMaker);
        SettingsTestRoot::TearDown();
    }
    bool Settled()
    {
        return shelltest::PumpUntil([this] {
            return editor.Cycle() && !editor.Cycle()->IsRenderRunning() && editor.Cycle()->Jobs() == nullptr &&
                   editor.Canvas()->HasProjectImage();
        });
    }
    // Adds the element to the current layer and selects it; its canvas tool.
    Tool* AddSelected(Element* element)
    {
        Tool* tool =
                editor.CurrentDocument()->AddElement(element, editor.Selection().CurrentLayer(), true, true, nullptr);
        if (!tool || !editor.Tools()->Registry().SelectElement(tool, false))
            return nullptr;
        Settled();
        return editor.Canvas()->GetActiveTool();
    }
    LRESULT Notify(int code, WPARAM wparam, LPARAM lparam)
    {
        return SendMessageW(editor.CanvasArea()->Handle(), WM_APP_NOTIFY_BASE + code, wparam, lparam);
    }
    TransferPanel* Panel(ToolPanel slot)
    {
        return dynamic_cast<TransferPanel*>(editor.Tools()->PanelHost()->GetPanel(slot));
    }
    Project* CurrentProject() { return editor.CurrentDocument()->currentProject; }
    std::wstring NewestStep() { return shelltest::NewestStepName(*CurrentProject()); }

    EditorWindow editor;
    HWND window = nullptr;
    ToolPanelMaker previousMaker = nullptr;
};

} // namespace

TEST_F(ElementSettingsTransferTest, ATextShowsInItsPanelAndTakesItsSettingsAsOneStepKeepingItsText)
{
    ASSERT_NE(nullptr, Panel(ToolPanel::Text));
    TextProperties record;
    record.text.Assign(L"Hello");
    record.box = LRectF{40, 40, 240, 90};
    auto* text = new TextElement(record);
    Tool* tool = AddSelected(text);
    ASSERT_NE(nullptr, tool);
    ASSERT_EQ(19, tool->GetKind());

    Notify(77, reinterpret_cast<WPARAM>(tool), 0);
    EXPECT_EQ(L"Hello", Panel(ToolPanel::Text)->shownText);

    const uint32_t before = CurrentProject()->history.GetCount();
    Notify(15, reinterpret_cast<WPARAM>(tool), 0);
    EXPECT_EQ(before + 1, CurrentProject()->history.GetCount());
    EXPECT_EQ(L"Text Modification", NewestStep());
    const TextProperties now = text->GetProperties();
    EXPECT_EQ(40u, now.fontSize);
    EXPECT_STREQ(L"Hello", now.text.Text());
    EXPECT_FLOAT_EQ(240.0f, now.box.right);
    Settled();
}

TEST_F(ElementSettingsTransferTest, AnImageShowsInItsPanelAndTakesItsSettingsAsOneStep)
{
    LImage picture;
    picture.Create(kPixelFormatBGRA32, 30, 20);
    picture.Fill(0xFF336699u);
    auto* image = new ImageElement(picture);
    image->SetPosition(300, 200, false, false);
    Tool* tool = AddSelected(image);
    ASSERT_NE(nullptr, tool);
    ASSERT_EQ(11, tool->GetKind());

    Notify(77, reinterpret_cast<WPARAM>(tool), 0);
    EXPECT_FLOAT_EQ(30.0f, Panel(ToolPanel::Image)->shownWidth);

    const uint32_t before = CurrentProject()->history.GetCount();
    Notify(15, reinterpret_cast<WPARAM>(tool), 0);
    EXPECT_EQ(before + 1, CurrentProject()->history.GetCount());
    EXPECT_EQ(L"Image Element Modification", NewestStep());
    EXPECT_EQ(1, image->GetProperties().flipHorizontal);
    EXPECT_FLOAT_EQ(30.0f, image->GetProperties().width);
    Settled();
    editor.UndoCommand();
    Settled();
    EXPECT_EQ(0, image->GetProperties().flipHorizontal);
}
