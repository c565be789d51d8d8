// Settings between a selected text or image element and its option panels, through the editor: the
// element's record reaches its panel when it is selected (notification 77), and the panel's settings
// reach the element as one step (notification 15), keeping what the panel does not show.
#include "shell/tests/ShellFrameFixture.h"

#include "document/bases/Tool.h"
#include "document/history/UndoAction.h"
#include "document/project/DocumentPrompts.h"
#include "document/project/Layer.h"
#include "document/project/Project.h"
#include "document/project/ProjectDocument.h"
#include "editor/canvasarea/CanvasAreaWindow.h"
#include "elements/RectangleElement.h"
#include "elements/images/ImageElement.h"
#include "elements/images/ImageTracer.h"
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
    void LoadImageRecord(const ImageProperties& record) override
    {
        shownWidth = record.width;
        ++imageShows;
    }
    bool BuildImageRecord(ImageProperties& out) const override
    {
        out.flipHorizontal = 1;
        out.vectorised = vectorised;
        if (detail >= 0)
            out.vectorDetail = detail;
        return true;
    }

    std::wstring shownText;
    float shownWidth = 0.0f;
    int imageShows = 0;
    // What the image panel asks of its element's tracing; a negative detail keeps the element's.
    uint8_t vectorised = 0;
    int32_t detail = -1;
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

    Notify(kNotifySelectionChanged, reinterpret_cast<WPARAM>(tool), 0);
    EXPECT_EQ(L"Hello", Panel(ToolPanel::Text)->shownText);

    const uint32_t before = CurrentProject()->history.GetCount();
    Notify(kCanvasNotifyApplyToolSettings, reinterpret_cast<WPARAM>(tool), 0);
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

    Notify(kNotifySelectionChanged, reinterpret_cast<WPARAM>(tool), 0);
    EXPECT_FLOAT_EQ(30.0f, Panel(ToolPanel::Image)->shownWidth);

    const uint32_t before = CurrentProject()->history.GetCount();
    Notify(kCanvasNotifyApplyToolSettings, reinterpret_cast<WPARAM>(tool), 0);
    EXPECT_EQ(before + 1, CurrentProject()->history.GetCount());
    EXPECT_EQ(L"Image Element Modification", NewestStep());
    EXPECT_EQ(1, image->GetProperties().flipHorizontal);
    EXPECT_FLOAT_EQ(30.0f, image->GetProperties().width);
    Settled();
    editor.UndoCommand();
    Settled();
    EXPECT_EQ(0, image->GetProperties().flipHorizontal);
}

namespace {

// The tracer the image tests install: it notes the picture's size and its top-left pixel, and makes
// one path unless told to fail.
struct TracedPicture {
    int calls = 0;
    int width = 0;
    int height = 0;
    uint32_t firstPixel = 0;
    int result = 0;
};
TracedPicture g_traced;

int NotingTracer(LTaskContext*, LImage& picture, int32_t, Element*& chain)
{
    ++g_traced.calls;
    g_traced.width = picture.format.width;
    g_traced.height = picture.format.height;
    // The picture comes flattened to 24 bits, blue first.
    if (const uint8_t* row = picture.GetPixels())
        g_traced.firstPixel = (uint32_t{row[2]} << 16) | (uint32_t{row[1]} << 8) | row[0];
    if (g_traced.result != 0)
        return g_traced.result;
    RectangleProperties record;
    record.bounds = {0, 0, 10, 10};
    chain = new RectangleElement(record);
    return 0;
}

} // namespace

TEST_F(ElementSettingsTransferTest, AnImageAskedToBeTracedAnewIsTracedFromItsOwnPictureOrLeftAsItWas)
{
    // The picture's left half is red and its right half blue: a horizontal flip starts it blue.
    LImage picture;
    picture.Create(kPixelFormatBGRA32, 30, 20);
    uint8_t* pixels = picture.GetPixels();
    ASSERT_NE(nullptr, pixels);
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 30; ++x) {
            uint8_t* pixel = pixels + y * picture.format.stride0 + x * 4;
            pixel[0] = x < 15 ? 0 : 255; // blue
            pixel[1] = 0;
            pixel[2] = x < 15 ? 255 : 0; // red
            pixel[3] = 255;
        }
    }
    auto* image = new ImageElement(picture);
    image->SetPosition(300, 200, false, false);
    Tool* tool = AddSelected(image);
    ASSERT_NE(nullptr, tool);
    TransferPanel* panel = Panel(ToolPanel::Image);
    ASSERT_NE(nullptr, panel);
    const ImageTracerFunction previous = InstallImageTracer(NotingTracer);
    // No progress window: the tracing is over before one could show.
    static const DocumentPrompts kSilent{};
    const DocumentPrompts* previousPrompts = InstallDocumentPrompts(&kSilent);
    const uint32_t start = CurrentProject()->history.GetCount();

    // The tracer fails: nothing is stored and the panel shows the element's record again.
    g_traced = TracedPicture();
    g_traced.result = 2;
    panel->vectorised = 1;
    const int shows = panel->imageShows;
    Notify(kCanvasNotifyApplyToolSettings, reinterpret_cast<WPARAM>(tool), 0);
    EXPECT_EQ(1, g_traced.calls);
    EXPECT_EQ(start, CurrentProject()->history.GetCount());
    EXPECT_EQ(shows + 1, panel->imageShows);
    EXPECT_EQ(0, image->GetProperties().vectorised);
    EXPECT_EQ(0, image->GetProperties().flipHorizontal);

    // Tracing is asked for and the element has no paths: its picture, mirrored once, is traced at the
    // displayed size, and the traced record is one step.
    g_traced = TracedPicture();
    Notify(kCanvasNotifyApplyToolSettings, reinterpret_cast<WPARAM>(tool), 0);
    EXPECT_EQ(1, g_traced.calls);
    EXPECT_EQ(30, g_traced.width);
    EXPECT_EQ(20, g_traced.height);
    EXPECT_EQ(0x0000FFu, g_traced.firstPixel) << "the picture is mirrored by the panel's flip, once";
    EXPECT_EQ(start + 1, CurrentProject()->history.GetCount());
    EXPECT_EQ(1, image->GetProperties().vectorised);
    EXPECT_EQ(1, image->GetProperties().flipHorizontal);
    EXPECT_EQ(1u, image->CountPaths());
    Settled();

    // The same settings again: the paths stand, nothing is traced.
    tool = editor.Canvas()->GetActiveTool();
    g_traced = TracedPicture();
    Notify(kCanvasNotifyApplyToolSettings, reinterpret_cast<WPARAM>(tool), 0);
    EXPECT_EQ(0, g_traced.calls);
    EXPECT_EQ(1u, image->CountPaths());
    Settled();

    // A new detail traces again.
    tool = editor.Canvas()->GetActiveTool();
    panel->detail = 80;
    Notify(kCanvasNotifyApplyToolSettings, reinterpret_cast<WPARAM>(tool), 0);
    EXPECT_EQ(1, g_traced.calls);
    EXPECT_EQ(80, image->GetProperties().vectorDetail);
    Settled();

    // Undo takes the first tracing back with its picture.
    // Two tracings and the untraced settings between them, each a step of its own.
    const uint32_t steps = CurrentProject()->history.GetCount() - start;
    EXPECT_EQ(3u, steps);
    for (uint32_t i = 0; i < steps; ++i) {
        editor.UndoCommand();
        Settled();
    }
    EXPECT_EQ(0, image->GetProperties().vectorised);
    EXPECT_EQ(0, image->GetProperties().flipHorizontal);
    LImage kept;
    ASSERT_TRUE(image->CopyPicture(kept));
    EXPECT_EQ(30, kept.format.width);
    InstallDocumentPrompts(previousPrompts);
    InstallImageTracer(previous);
}
