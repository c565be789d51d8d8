// The canvas notifications the editor answers on its own: the pen input and the zoom control follow
// the settings and the shown zoom, the candidate window follows a text tool's caret, the Rotate
// button, a selected picture's flip, the layer made current later, renders made again, the tool hint
// and the text tools, a tool's own undo steps, and the background paint. Pointers count only from this
// thread and when the project or the canvas holds what they name.
#include "shell/tests/ToolFrameFixture.h"

#include "document/bases/Element.h"
#include "document/history/UndoAction.h"
#include "document/history/UndoHistory.h"
#include "document/project/Layer.h"
#include "document/project/Project.h"
#include "document/project/ProjectDocument.h"
#include "document/render/RenderCacheHandle.h"
#include "document/records/PaintValue.h"
#include "editor/canvas/CanvasView.h"
#include "editor/canvasarea/CanvasAreaWindow.h"
#include "editor/layers/LayerPanelNotify.h"
#include "elements/RectangleElement.h"
#include "elements/images/ImageElement.h"
#include "foundation/settings/LSettings.h"
#include "imaging/LImage.h"
#include "imaging/PixelFormat.h"
#include "shell/EditorTools.h"
#include "shell/options/OptionsSheet.h"
#include "shell/search/SearchBox.h"
#include "testsupport/LayerTestElement.h"
#include "testsupport/ModalDialogDriver.h"
#include "testsupport/RecordingPenInput.h"
#include "text/elements/TextEditTool.h"
#include "tools/ToolCommands.h"
#include "tools/ToolRegistry.h"
#include "ui/bars/LTabbedToolBar.h"
#include "ui/window/LKeyboardInput.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>

namespace {

// The input method's calls: only the candidate window's position is kept.
class RecordingImeApi : public LImeApi {
public:
    UINT GetVirtualKey(HWND) override { return VK_PROCESSKEY; }
    LONG GetCompositionString(HWND, DWORD, void*, DWORD) override { return -1; }
    void CloseCandidateWindow(HWND) override {}
    void SetCandidatePosition(HWND window, POINT point) override
    {
        ++moves;
        movedWindow = window;
        moved = point;
    }
    void SendKeyPress(UINT) override {}
    bool IsKeyDown(int) override { return false; }

    int moves = 0;
    HWND movedWindow = nullptr;
    POINT moved = {};
};

class CanvasActionTest : public ToolFrameTest {
protected:
    void BeforeFrame() override { WriteSettingString(L"Software", L"SVar", L"Gkfm"); }
    bool Settled()
    {
        return shelltest::PumpUntil([this] {
            return editor.Cycle() && !editor.Cycle()->IsRenderRunning() && editor.Cycle()->Jobs() == nullptr &&
                   editor.Canvas()->HasProjectImage();
        });
    }
    // A rectangle from (40, 40) to (140, 100) in canvas units; its tool is current.
    Element* DrawRectangle()
    {
        SendMessageW(window, WM_COMMAND, kCmdRectangle, 0);
        DragOnCanvas(40, 40, 140, 100);
        if (!shelltest::PumpUntil([this] { return Layer0()->elements != nullptr; }))
            return nullptr;
        Settled();
        return Layer0()->elements;
    }
    void DragOnCanvas(float x0, float y0, float x1, float y1)
    {
        const HWND view = editor.Canvas()->Handle();
        PostMessageW(view, WM_LBUTTONDOWN, MK_LBUTTON, shelltest::CanvasPointAt(*editor.Canvas(), x0, y0));
        PostMessageW(view, WM_MOUSEMOVE, MK_LBUTTON, shelltest::CanvasPointAt(*editor.Canvas(), x1, y1));
        PostMessageW(view, WM_LBUTTONUP, 0, shelltest::CanvasPointAt(*editor.Canvas(), x1, y1));
    }
    Layer* Layer0() { return editor.Selection().CurrentLayer(); }
    Project* CurrentProject() { return editor.CurrentDocument()->currentProject; }
    LRESULT Notify(int code, WPARAM wparam, LPARAM lparam)
    {
        return SendMessageW(editor.CanvasArea()->Handle(), WM_APP_NOTIFY_BASE + code, wparam, lparam);
    }
    // The notification sent from another thread; answers once it was handled.
    void NotifyFromOtherThread(int code, WPARAM wparam, LPARAM lparam)
    {
        std::atomic<bool> sent{false};
        std::thread sender([this, code, wparam, lparam, &sent] {
            SendMessageW(window, WM_APP_NOTIFY_BASE + code, wparam, lparam);
            sent = true;
        });
        shelltest::PumpUntil([&sent] { return sent.load(); });
        sender.join();
    }
};

} // namespace

TEST_F(CanvasActionTest, PenInputFollowsTheTabletSettingAndTheZoomControlTheShownZoom)
{
    CanvasView* canvas = editor.Canvas();
    PenInput* previous = canvas->Pens();
    RecordingPenInput pens;
    canvas->SetPenInput(&pens);
    canvas->SetDrawingMode(CanvasMode::Freehand);
    WriteSettingBool(L"Tablet", L"UseTouchPads", true);
    Notify(kOptionsNotifyTouchPadsChanged, 0, 0);
    EXPECT_TRUE(pens.enabled);
    WriteSettingBool(L"Tablet", L"UseTouchPads", false);
    canvas->SetZoom(1.5f);
    ZoomControl& zoom = editor.StatusBar().Zoom();
    ASSERT_TRUE(zoom.IsCreated());
    zoom.SetZoom(100, false);
    Notify(kCanvasNotifyImageShown, 0, 0);
    EXPECT_FALSE(pens.enabled);
    EXPECT_EQ(150, zoom.Position());
    canvas->SetPenInput(previous);
}

TEST_F(CanvasActionTest, TheCandidateWindowFollowsTheCaretOfThisThreadsWindowsOnly)
{
    RecordingImeApi ime;
    SetImeApiForTesting(&ime);
    HWND view = editor.Canvas()->Handle();
    HWND area = editor.CanvasArea()->Handle();
    ASSERT_TRUE(CreateCaret(view, nullptr, 1, 12));
    SetCaretPos(12, 34);
    // Through the canvas area the editor hears of the area's own window.
    Notify(kCanvasNotifyCaretMoved, 1, reinterpret_cast<LPARAM>(view));
    EXPECT_EQ(1, ime.moves);
    EXPECT_EQ(area, ime.movedWindow);
    EXPECT_EQ(12, ime.moved.x);
    EXPECT_EQ(34, ime.moved.y);
    // Straight to the editor: wParam 0, a window that is none, or another thread's window: nothing moves.
    auto toEditor = [this](WPARAM wparam, LPARAM lparam) {
        SendMessageW(window, WM_APP_NOTIFY_BASE + 85, wparam, lparam);
    };
    Notify(kCanvasNotifyCaretMoved, 0, reinterpret_cast<LPARAM>(view));
    toEditor(0, reinterpret_cast<LPARAM>(view));
    toEditor(1, 12345);
    std::atomic<HWND> foreign{nullptr};
    std::atomic<bool> done{false};
    std::thread owner([&foreign, &done] {
        foreign = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        while (!done)
            Sleep(5);
        DestroyWindow(foreign);
    });
    shelltest::PumpUntil([&foreign] { return foreign.load() != nullptr; });
    toEditor(1, reinterpret_cast<LPARAM>(foreign.load()));
    done = true;
    owner.join();
    EXPECT_EQ(1, ime.moves);
    toEditor(1, reinterpret_cast<LPARAM>(view));
    EXPECT_EQ(2, ime.moves);
    EXPECT_EQ(view, ime.movedWindow);
    DestroyCaret();
    SetImeApiForTesting(nullptr);
}

TEST_F(CanvasActionTest, TheRotateButtonIsUncheckedAndOnlyASelectedPictureFlips)
{
    LTabbedToolBar* bar = editor.ToolBar();
    ASSERT_NE(nullptr, bar);
    bar->SetCommandChecked(kCmdRotate, true);
    Notify(kCanvasNotifyRotateClosed, 0, 0);
    EXPECT_FALSE(bar->IsCommandChecked(kCmdRotate));

    // A rectangle is no picture: nothing is recorded.
    ASSERT_NE(nullptr, DrawRectangle());
    uint32_t before = CurrentProject()->history.GetCount();
    Notify(kCanvasNotifyFlipImage, 1, 0);
    EXPECT_EQ(before, CurrentProject()->history.GetCount());

    LImage picture;
    picture.Create(kPixelFormatBGRA32, 30, 20);
    picture.Fill(0xFF336699u);
    auto* image = new ImageElement(picture);
    image->SetPosition(300, 200, false, false);
    Tool* imageTool = editor.CurrentDocument()->AddElement(image, Layer0(), true, true, nullptr);
    ASSERT_NE(nullptr, imageTool);
    ASSERT_TRUE(editor.Tools()->Registry().SelectElement(imageTool, false));
    Settled();
    before = CurrentProject()->history.GetCount();
    Notify(kCanvasNotifyFlipImage, 1, 0);
    EXPECT_EQ(1, image->GetProperties().flipHorizontal);
    EXPECT_EQ(0, image->GetProperties().flipVertical);
    Settled();
    Notify(kCanvasNotifyFlipImage, 0, 0);
    EXPECT_EQ(1, image->GetProperties().flipVertical);
    EXPECT_EQ(before + 2, CurrentProject()->history.GetCount());
    EXPECT_EQ(L"Image Element Modification", shelltest::NewestStepName(*CurrentProject()));
}

TEST_F(CanvasActionTest, APendingLayerBecomesCurrentOnceAndOnlyWhileTheProjectHoldsIt)
{
    Layer* first = Layer0();
    Notify(kLayerNotifyNew, 0, 0); // a new layer, current
    Settled();
    Layer* second = Layer0();
    ASSERT_NE(first, second);

    editor.SetPendingCurrentLayer(first);
    Notify(kCanvasNotifyRefreshed, 0, 0);
    EXPECT_EQ(first, Layer0());
    EXPECT_EQ(nullptr, editor.PendingCurrentLayer());

    // A layer the project does not hold is dropped; the current one stays.
    alignas(Layer) char stranger[sizeof(Layer)] = {};
    editor.SetPendingCurrentLayer(reinterpret_cast<Layer*>(stranger));
    Notify(kCanvasNotifyRefreshed, 0, 0);
    EXPECT_EQ(first, Layer0());
    EXPECT_EQ(nullptr, editor.PendingCurrentLayer());
}

TEST_F(CanvasActionTest, TheRendersOfTheMarkedOrQueuedElementAreMadeAgainOnTheCurrentLayer)
{
    Element* element = DrawRectangle();
    ASSERT_NE(nullptr, element);
    Tool* tool = editor.Canvas()->GetActiveTool();
    ASSERT_NE(nullptr, tool);
    Layer* layer = Layer0();
    struct Case {
        int code;
        WPARAM wparam;
        bool refreshed;
    };
    // A block that is neither an element of the layer nor a tool of the canvas; it is never read.
    char stranger[64] = {};
    const auto strange = reinterpret_cast<WPARAM>(stranger);
    const Case cases[] = {
            {145, reinterpret_cast<WPARAM>(element), true},
            {145, strange, false}, // not on the current layer
            {129, reinterpret_cast<WPARAM>(tool), true},
            {129, 0, true},        // every selected element
            {129, strange, false}, // not a tool the canvas holds
    };
    for (const Case& c : cases) {
        // The render a refresh before started must be over, or it changes the state this case reads.
        Settled();
        layer->cacheHandle.state = kRenderCacheReady;
        Notify(c.code, c.wparam, 0);
        EXPECT_EQ(c.refreshed, layer->cacheHandle.state != kRenderCacheReady) << c.code << " " << c.wparam;
    }
}

TEST_F(CanvasActionTest, TheToolHintIsShownAndAnEditedTextStopsEditing)
{
    // The Line tool's button hint.
    SendMessageW(window, WM_COMMAND, kCmdLine, 0);
    ASSERT_EQ(kCmdLine, ToolCommandFromKey(editor.CurrentToolKey()));
    Notify(kCanvasNotifySearchFocus, 1, 0);
    ASSERT_NE(nullptr, editor.LastHint());
    EXPECT_STREQ(L"Draw a line", editor.LastHint());

    // A text box dragged out: its tool edits the text.
    editor.Tools()->Registry().SelectToolByKey(L"text");
    DragOnCanvas(40, 40, 240, 120);
    ASSERT_TRUE(shelltest::PumpUntil([this] { return Layer0()->elements != nullptr; }));
    Settled();
    auto* text = dynamic_cast<TextEditTool*>(editor.Canvas()->GetActiveTool());
    ASSERT_NE(nullptr, text);
    text->boxMode = 0;
    Notify(kSearchFieldTextCode, 0, 0);
    EXPECT_EQ(1, text->boxMode);
}

TEST_F(CanvasActionTest, AToolsUndoStepsAreRecordedAndARunOfThemLeavesTogether)
{
    UndoHistory& history = CurrentProject()->history;
    const uint32_t before = history.GetCount();
    // Actions are taken from the canvas's ledger; one it never handed out is left alone.
    auto handOut = [this](UndoAction* action) {
        editor.Canvas()->HandOffs().Add(action, [](void* block) { delete static_cast<UndoAction*>(block); });
        return reinterpret_cast<WPARAM>(action);
    };
    Notify(kCanvasNotifyToolUndoAction, handOut(new UndoActionGroup(L"Area Selection Change")), 1);
    Notify(kCanvasNotifyToolUndoAction, handOut(new UndoActionGroup(L"Area Selection Change")), 0);
    EXPECT_EQ(before + 2, history.GetCount());
    UndoActionGroup stray(L"Stray");
    Notify(kCanvasNotifyToolUndoAction, reinterpret_cast<WPARAM>(&stray), 0);
    EXPECT_EQ(before + 2, history.GetCount());
    EXPECT_EQ(L"Area Selection Change", shelltest::NewestStepName(*CurrentProject()));

    // From another thread the action is neither recorded nor taken.
    auto* foreign = new UndoActionGroup(L"Foreign");
    NotifyFromOtherThread(136, handOut(foreign), 0);
    EXPECT_EQ(before + 2, history.GetCount());
    EXPECT_TRUE(editor.Canvas()->HandOffs().Take(foreign));
    delete foreign;

    Notify(kCanvasNotifyToolUndoAction, 0, 0);
    EXPECT_EQ(before, history.GetCount());
}

TEST_F(CanvasActionTest, TheBackgroundPaintIsACopyAndNoneClearsTheBackdropFlag)
{
    PaintValue paint = PaintValue::FromRgba(10, 20, 30, 200);
    NotifyFromOtherThread(139, reinterpret_cast<WPARAM>(&paint), 0);
    EXPECT_EQ(nullptr, editor.BackgroundPaint());

    Notify(kCanvasNotifyBackgroundPaint, reinterpret_cast<WPARAM>(&paint), 0);
    ASSERT_NE(nullptr, editor.BackgroundPaint());
    EXPECT_NE(&paint, editor.BackgroundPaint());
    EXPECT_EQ(paint.colour, editor.BackgroundPaint()->colour);
    EXPECT_EQ(200, editor.BackgroundPaint()->alpha);

    editor.SetBackdropPainted(true);
    Notify(kCanvasNotifyBackgroundPaint, 0, 0);
    EXPECT_EQ(nullptr, editor.BackgroundPaint());
    EXPECT_FALSE(editor.IsBackdropPainted());
}

TEST_F(CanvasActionTest, TheSelectedElementMovesAPlaceHidesDuplicatesAndGoesOnlyOnAnUnlockedLayer)
{
    Element* back = DrawRectangle();
    ASSERT_NE(nullptr, back);
    SendMessageW(window, WM_COMMAND, kCmdRectangle, 0);
    DragOnCanvas(200, 40, 300, 100);
    ASSERT_TRUE(shelltest::PumpUntil([this, back] { return back->next != nullptr; }));
    Settled();
    Element* front = back->next;
    Layer* layer = Layer0();
    UndoHistory& history = CurrentProject()->history;

    // The selected (front) rectangle one place back; at the back it goes no further.
    uint32_t before = history.GetCount();
    Notify(kCanvasNotifyMoveElement, 0, 0);
    Settled();
    EXPECT_EQ(0, layer->IndexOf(front));
    EXPECT_EQ(before + 1, history.GetCount());
    EXPECT_EQ(L"Element Reordering", shelltest::NewestStepName(*CurrentProject()));
    Notify(kCanvasNotifyMoveElement, 0, 0);
    EXPECT_EQ(before + 1, history.GetCount());

    // A copy 4 pixels (at the display's resolution) right of and below it, selected, one creation step.
    LRectF box;
    front->GetBounds(box);
    before = history.GetCount();
    Notify(kCanvasNotifyDuplicateElement, 0, 0);
    Settled();
    ASSERT_EQ(3u, layer->CountElements());
    Element* copy = layer->GetLastElement();
    LRectF copied;
    copy->GetBounds(copied);
    const float offset = static_cast<float>(MulDiv(4, editor.GetDpiX(), 96));
    EXPECT_NEAR(box.left + offset, copied.left, 0.01f);
    EXPECT_NEAR(box.top + offset, copied.top, 0.01f);
    EXPECT_EQ(before + 1, history.GetCount());
    ASSERT_NE(nullptr, editor.Canvas()->GetActiveTool());
    EXPECT_TRUE(editor.Canvas()->GetActiveTool()->IsForElement(copy));

    // Hidden as one step.
    Notify(kCanvasNotifyHideElement, 0, 0);
    Settled();
    EXPECT_FALSE(copy->visible);
    EXPECT_EQ(L"Element visibility update", shelltest::NewestStepName(*CurrentProject()));
    // A hidden element has no tool on the canvas, so it is no longer selected there.
    EXPECT_EQ(nullptr, editor.Canvas()->GetActiveTool());
    ASSERT_TRUE(editor.CanvasArea()->SelectElementTool(front));

    // On a locked layer nothing is copied or deleted, and the user is told why.
    layer->locked = true;
    before = history.GetCount();
    Notify(kCanvasNotifyDuplicateElement, 0, 0);
    Notify(kCanvasNotifyDeleteElement, 0, 0);
    EXPECT_EQ(3u, layer->CountElements());
    EXPECT_EQ(before, history.GetCount());
    EXPECT_STREQ(L"The current layer is locked and cannot be modified.", editor.Tools()->LastMessage());
    layer->locked = false;
    Notify(kCanvasNotifyDeleteElement, 0, 0);
    Settled();
    EXPECT_EQ(2u, layer->CountElements());
    EXPECT_EQ(-1, layer->IndexOf(front));
}

TEST_F(CanvasActionTest, ABannerProjectIsMadeAndAPicturePaintOutlivesItsSender)
{
    std::wstring title;
    ModalDialogDriver driver([&](HWND dialog, int) {
        title = ModalDialogDriver::Text(dialog);
        ModalDialogDriver::Choose(dialog, 103, 2); // "Medium Rectangle 300 x 250px"
        ModalDialogDriver::PostPress(dialog, IDOK);
    });
    EnableWindow(editor.CanvasArea()->Handle(), FALSE);
    const ProjectDocument* before = editor.CurrentDocument();
    SendMessageW(window, WM_APP_NOTIFY_BASE + 122, 0, 0);
    EXPECT_EQ(L"Create New Banner Ad", title);
    ASSERT_NE(before, editor.CurrentDocument());
    EXPECT_EQ(300, CurrentProject()->width);
    EXPECT_TRUE(IsWindowEnabled(editor.CanvasArea()->Handle()));

    // A picture paint is kept as its own copy, not as the sender's picture.
    auto picture = std::make_unique<LImage>();
    picture->Create(kPixelFormatBGRA32, 8, 8);
    picture->Fill(0xFF102030u);
    PaintValue paint;
    paint.pattern = picture.get(); // the sender's own picture
    Notify(kCanvasNotifyBackgroundPaint, reinterpret_cast<WPARAM>(&paint), 0);
    ASSERT_NE(nullptr, editor.BackgroundPaint());
    ASSERT_NE(nullptr, editor.BackgroundPaint()->pattern);
    EXPECT_NE(picture.get(), editor.BackgroundPaint()->pattern);
}

// A hidden layer above the current one (so no render makes it again meanwhile) with a blended element
// whose cached result is ready.
LayerTestElement* AddHiddenBlendedLayer(EditorWindow& editor, Project& project)
{
    auto* upper = new Layer(L"Upper");
    upper->visible = false;
    auto* blended = new LayerTestElement(1);
    blended->blendMode = 3;
    upper->AppendElement(blended);
    {
        std::unique_ptr<EditGuard> guard;
        editor.BeginEdit(guard);
        project.InsertLayerAt(upper, static_cast<int32_t>(project.CountLayers()));
    }
    blended->cacheHandle.state = kRenderCacheReady;
    return blended;
}

TEST_F(CanvasActionTest, ADraggedElementRendersTheBlendedElementsOfTheOtherLayersAgain)
{
    ASSERT_TRUE(Settled());
    LayerTestElement* blended = AddHiddenBlendedLayer(editor, *CurrentProject());
    ASSERT_NE(nullptr, DrawRectangle());
    EXPECT_NE(kRenderCacheReady, blended->cacheHandle.state);
}

TEST_F(CanvasActionTest, AnElementMovedInTheLayersPanelRendersTheBlendedElementsOfTheOtherLayersAgain)
{
    ASSERT_TRUE(Settled());
    Element* back = DrawRectangle();
    ASSERT_NE(nullptr, back);
    SendMessageW(window, WM_COMMAND, kCmdRectangle, 0);
    DragOnCanvas(200, 40, 300, 100);
    ASSERT_TRUE(shelltest::PumpUntil([back] { return back->next != nullptr; }));
    Settled();
    Element* front = back->next;
    LayerTestElement* blended = AddHiddenBlendedLayer(editor, *CurrentProject());
    const uint32_t before = CurrentProject()->history.GetCount();

    // The front rectangle to the back: the step waits in the reordering group, the other layer's
    // blended element is rendered again.
    Notify(kLayerNotifyElementMoved, reinterpret_cast<WPARAM>(front), 1);
    EXPECT_EQ(0, Layer0()->IndexOf(front));
    EXPECT_EQ(before, CurrentProject()->history.GetCount());
    EXPECT_NE(kRenderCacheReady, blended->cacheHandle.state);
}

TEST_F(CanvasActionTest, ASettingsChangeRebuildsTheToolsPreview)
{
    ASSERT_TRUE(Settled());
    SendMessageW(window, WM_COMMAND, kCmdRectangle, 0);
    // A stale preview goes: the rectangle tool's is made again from the settings.
    editor.Canvas()->SetPreviewElement(new LayerTestElement(1));
    Notify(kCanvasNotifyPanelChanged, 0, 0);
    EXPECT_NE(nullptr, dynamic_cast<const RectangleElement*>(editor.Canvas()->PreviewElement()));
}

TEST_F(CanvasActionTest, ACommandDeferredWhileBusyRunsOn64)
{
    ASSERT_TRUE(Settled());
    ASSERT_NE(kCmdLine, ToolCommandFromKey(editor.CurrentToolKey()));
    editor.SetCommandBusy(true);
    SendMessageW(window, WM_COMMAND, kCmdLine, 0);
    EXPECT_NE(kCmdLine, ToolCommandFromKey(editor.CurrentToolKey()));
    Notify(kCanvasNotifyDeferredCommand, kCmdLine, 0);
    EXPECT_FALSE(editor.IsCommandBusy());
    EXPECT_EQ(kCmdLine, ToolCommandFromKey(editor.CurrentToolKey()));
}
