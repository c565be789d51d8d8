// The colour panel in the editor's side bar: a colour chosen for the stroke and "Fill with a Gradient"
// are what the next shape drawn takes, and the editor hears of both changes.
#include "shell/tests/ShellFrameFixture.h"

#include "document/project/Layer.h"
#include "editor/canvas/CanvasNotify.h"
#include "editor/canvas/CanvasView.h"
#include "elements/RectangleElement.h"
#include "elements/freehand/PenStroke.h"
#include "foundation/settings/LSettings.h"
#include "panels/ToolPanelMakers.h"
#include "panels/colour/ColorPickerPanel.h"
#include "panels/patterns/BuiltInPatterns.h"
#include "document/records/PatternLibrary.h"
#include "shell/EditorTools.h"
#include "tools/ToolPanelHost.h"
#include "tools/ToolRegistry.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

// The colour the picker's hex field "1A2" gives (the missing digits are zeros), accepted with OK.
bool PickHex1A2(LWindow*, LColor& colour, bool)
{
    colour = LColor{RGB(0x1A, 0x20, 0x00), 255};
    return true;
}

struct HeardNote {
    int code;
    WPARAM wparam;
    LPARAM lparam;
};

// Watches the editor window's notifications 2 and 37 on their way in; the editor handles them as ever.
LRESULT CALLBACK RecordNote(HWND window, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR, DWORD_PTR data)
{
    if (message == WM_APP_NOTIFY_BASE + 2 || message == WM_APP_NOTIFY_BASE + 37)
        reinterpret_cast<std::vector<HeardNote>*>(data)->push_back(
                {static_cast<int>(message - WM_APP_NOTIFY_BASE), wparam, lparam});
    return DefSubclassProc(window, message, wparam, lparam);
}

class ColourPanelFrameTest : public SettingsTestRoot {
protected:
    void SetUp() override
    {
        SettingsTestRoot::SetUp();
        previousMaker = GetToolPanelMaker();
        InstallToolPanelMakers();
        previousPicker = SetColourPickerHook(PickHex1A2);
        window = CreateMainDialog(GetModuleHandleW(nullptr), &editor);
        ASSERT_NE(window, nullptr);
        editor.CreateMessageBar();
        ShowWindow(window, SW_SHOW);
        SetWindowPos(window, nullptr, 0, 0, 1000, 760, SWP_NOZORDER);
        shelltest::Pump();
        SendMessageW(window, WM_COMMAND, kCmdNewProject, 0);
        ASSERT_TRUE(shelltest::PumpUntil([this] {
            return editor.Cycle() && !editor.Cycle()->IsRenderRunning() && editor.Cycle()->Jobs() == nullptr &&
                   editor.Canvas()->HasProjectImage();
        }));
        SetWindowSubclass(editor.Handle(), RecordNote, 1, reinterpret_cast<DWORD_PTR>(&heard));
    }
    void TearDown() override
    {
        if (editor.Handle())
            RemoveWindowSubclass(editor.Handle(), RecordNote, 1);
        shelltest::CloseFrame(window);
        SetColourPickerHook(previousPicker);
        SetToolPanelMaker(previousMaker);
        SettingsTestRoot::TearDown();
    }
    LPARAM AtPage(float x, float y) { return shelltest::CanvasPointAt(*editor.Canvas(), x, y); }

    ToolPanelMaker previousMaker = nullptr;
    ColourPickerHook previousPicker = nullptr;
    EditorWindow editor;
    HWND window = nullptr;
    std::vector<HeardNote> heard;
};

} // namespace

TEST_F(ColourPanelFrameTest, ColourPanelSetsNextShape)
{
    auto* panel = dynamic_cast<ColorPickerPanel*>(editor.Tools()->PanelHost()->ColourPanel());
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(panel->Handle(), nullptr);
    EXPECT_TRUE(IsWindowVisible(panel->Handle()));

    // The stroke button opens the picker; its colour becomes the stroke.
    SendMessageW(panel->Handle(), WM_COMMAND, kColourStrokeButton, 0);
    EXPECT_EQ(panel->GetStrokePaint().colour, RGB(0x1A, 0x20, 0x00));
    SendMessageW(panel->Handle(), WM_COMMAND, kColourFillWithGradient, 0);
    ASSERT_TRUE(panel->GetFillPaint().IsGradient());
    // The gradient editor shows below the palette, inside the panel, which the side bar made taller.
    HWND gradientEditor = panel->FillGradientEditor().Handle();
    ASSERT_NE(gradientEditor, nullptr);
    EXPECT_TRUE(IsWindowVisible(gradientEditor));
    RECT editorRect = {};
    RECT panelRect = {};
    GetWindowRect(gradientEditor, &editorRect);
    GetWindowRect(panel->Handle(), &panelRect);
    EXPECT_GT(editorRect.bottom, editorRect.top);
    EXPECT_LE(editorRect.bottom, panelRect.bottom);
    bool strokeApplied = false;
    bool strokeChanged = false;
    for (const HeardNote& note : heard) {
        strokeApplied |=
                note.code == kCanvasNotifyPanelApplied && note.wparam == 4032 && note.lparam == kColourStrokeButton;
        strokeChanged |= note.code == kCanvasNotifyStrokePaint;
    }
    EXPECT_TRUE(strokeApplied);
    EXPECT_TRUE(strokeChanged);

    // A drag with the rectangle tool makes a rectangle of that stroke and the gradient fill.
    SendMessageW(window, WM_COMMAND, kCmdRectangle, 0);
    const HWND view = editor.Canvas()->Handle();
    PostMessageW(view, WM_LBUTTONDOWN, MK_LBUTTON, AtPage(40, 40));
    PostMessageW(view, WM_MOUSEMOVE, MK_LBUTTON, AtPage(80, 60));
    PostMessageW(view, WM_LBUTTONUP, 0, AtPage(140, 100));
    Layer* layer = editor.Selection().CurrentLayer();
    ASSERT_TRUE(shelltest::PumpUntil([layer] { return layer && layer->elements; }));
    auto* rectangle = dynamic_cast<RectangleElement*>(layer->elements);
    ASSERT_NE(rectangle, nullptr);
    const RectangleProperties record = rectangle->GetProperties();
    EXPECT_EQ(record.stroke.colour, RGB(0x1A, 0x20, 0x00));
    EXPECT_EQ(record.stroke.alpha, 255);
    ASSERT_NE(record.fill, nullptr);
    ASSERT_TRUE(record.fill->IsGradient());
    const GradientStyle& gradient = panel->FillGradientEditor().Gradient();
    ASSERT_EQ(record.fill->gradient->stopCount, gradient.stopCount);
    for (uint32_t i = 0; i < gradient.stopCount; ++i) {
        EXPECT_EQ(record.fill->gradient->stopColours[i], gradient.stopColours[i]);
        EXPECT_EQ(record.fill->gradient->stopPositions[i], gradient.stopPositions[i]);
    }
}

TEST_F(ColourPanelFrameTest, StarsAndBubblesOnANewProjectAreVisible)
{
    for (WPARAM command : {WPARAM{kCmdStar}, WPARAM{kCmdBubble}}) {
        SendMessageW(window, WM_COMMAND, command, 0);
        Layer* layer = editor.Selection().CurrentLayer();
        const auto count = [layer] {
            int n = 0;
            for (Element* e = layer ? layer->elements : nullptr; e; e = e->next)
                ++n;
            return n;
        };
        const int before = count();
        // Apart by more than the star's tool and its grab band, which would take the press.
        const float left = command == kCmdStar ? 40.0f : 300.0f;
        const HWND view = editor.Canvas()->Handle();
        PostMessageW(view, WM_LBUTTONDOWN, MK_LBUTTON, AtPage(left, 40));
        PostMessageW(view, WM_MOUSEMOVE, MK_LBUTTON, AtPage(left + 50, 70));
        PostMessageW(view, WM_LBUTTONUP, 0, AtPage(left + 100, 100));
        ASSERT_TRUE(shelltest::PumpUntil([&count, before] { return count() == before + 1; }));
    }
    // Both are drawn with the colour panel's black stroke (the pen's own default is white) and its white fill.
    int shapes = 0;
    for (Element* e = editor.Selection().CurrentLayer()->elements; e; e = e->next) {
        auto* pen = dynamic_cast<PenStroke*>(e);
        ASSERT_NE(pen, nullptr) << e->GetTypeKey();
        const PenProperties record = pen->GetProperties();
        EXPECT_EQ(record.stroke.GetColour(), (LColor{RGB(0, 0, 0), 255})) << e->GetTypeKey();
        ASSERT_NE(record.fill, nullptr);
        EXPECT_EQ(record.fill->GetColour(), (LColor{RGB(255, 255, 255), 255}));
        ++shapes;
    }
    EXPECT_EQ(shapes, 2);
}

namespace {

// The tool command the editor's tool hook was asked for last.
int g_chosenTool = 0;

} // namespace

TEST_F(ColourPanelFrameTest, AnEyedropperPickBecomesTheStrokeAndAsksForThePen)
{
    const LColor picked = {RGB(12, 34, 56), 255};
    editor.Tools(); // installs the editor's hooks, which the test's stand in for
    EditorToolHooks recording;
    recording.selectTool = [](EditorWindow&, int command) { g_chosenTool = command; };
    const EditorToolHooks previous = SetEditorToolHooks(recording);
    const struct {
        const wchar_t* switches;
        int command; // the tool asked for afterwards, 0 none
    } cases[] = {{L"Fdtv", kCmdPenTool}, {L"Fdtj", 0}};
    for (const auto& row : cases) {
        SCOPED_TRACE(testing::Message() << row.switches);
        WriteSettingString(L"Software", L"SVar", row.switches);
        g_chosenTool = 0;
        editor.Tools()->Registry().SelectToolByKey(L"eyedropper");
        editor.Tools()->PanelHost()->ApplyPickedPaint(PaintValue::FromColour(LColor{RGB(1, 1, 1), 255}));
        SendMessageW(window, WM_APP_NOTIFY_BASE + kCanvasNotifyColourPicked, reinterpret_cast<WPARAM>(&picked), 0);
        EXPECT_EQ(picked.colour, editor.Tools()->PanelHost()->StrokePaint().colour);
        EXPECT_EQ(row.command, g_chosenTool);
        editor.Tools()->Registry().DeselectTool();
    }
    SetEditorToolHooks(previous);
}

TEST_F(ColourPanelFrameTest, FillAndEyedropperButtonsFollowTheTool)
{
    auto* panel = dynamic_cast<ColorPickerPanel*>(editor.Tools()->PanelHost()->ColourPanel());
    ASSERT_NE(panel, nullptr);
    // The panel's fill and eyedropper buttons are pressed while the editor's tool is theirs, whichever
    // way it was chosen, and let go when another tool is chosen.
    const struct {
        int command;
        bool fill;
        bool eyedropper;
    } steps[] = {{kCmdEyedropper, false, true},
                 {kCmdFill, true, false},
                 {kCmdRectangle, false, false},
                 {kCmdEyedropper, false, true},
                 {kCmdSelectTool, false, false}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.command);
        SendMessageW(window, WM_COMMAND, step.command, 0);
        EXPECT_EQ(panel->IsFillToolActive(), step.fill);
        EXPECT_EQ(panel->IsEyedropperActive(), step.eyedropper);
    }
    // A click on the eyedropper button goes through the editor and comes back pressed.
    SendMessageW(panel->Handle(), WM_COMMAND, kColourEyedropper, 0);
    EXPECT_TRUE(panel->IsEyedropperActive());
    EXPECT_STREQ(editor.CurrentToolKey(), L"eyedropper");
}

TEST_F(ColourPanelFrameTest, TheElementMenusFillCommandsFillTheSelectedShape)
{
    auto* panel = dynamic_cast<ColorPickerPanel*>(editor.Tools()->PanelHost()->ColourPanel());
    ASSERT_NE(panel, nullptr);
    // A rectangle drawn without a fill (the panel's fill colour at alpha 0) stays selected.
    panel->SetFillPaint(PaintValue::FromRgba(10, 200, 30, 0));
    SendMessageW(window, WM_COMMAND, kCmdRectangle, 0);
    const HWND view = editor.Canvas()->Handle();
    PostMessageW(view, WM_LBUTTONDOWN, MK_LBUTTON, AtPage(40, 40));
    PostMessageW(view, WM_MOUSEMOVE, MK_LBUTTON, AtPage(80, 60));
    PostMessageW(view, WM_LBUTTONUP, 0, AtPage(140, 100));
    Layer* layer = editor.Selection().CurrentLayer();
    ASSERT_TRUE(shelltest::PumpUntil([layer] { return layer && layer->elements; }));
    auto* rectangle = dynamic_cast<RectangleElement*>(layer->elements);
    ASSERT_NE(rectangle, nullptr);
    struct Fill {
        int alpha = 0; // 0 also without a fill
        bool gradient = false;
        const LImage* pattern = nullptr;
        COLORREF colour = 0;
        uint32_t stops = 0;
    };
    const auto fill = [rectangle] {
        const RectangleProperties record = rectangle->GetProperties();
        Fill held;
        if (record.fill) {
            held.alpha = record.fill->alpha;
            held.gradient = record.fill->IsGradient();
            held.colour = record.fill->colour;
            held.stops = held.gradient ? record.fill->gradient->stopCount : 0;
            held.pattern = record.fill->pattern;
        }
        return held;
    };
    ASSERT_EQ(fill().alpha, 0);

    // Fill with a Color: the panel's fill colour, made opaque, becomes the rectangle's fill.
    SendMessageW(window, WM_COMMAND, kCmdFillWithColor, 0);
    ASSERT_TRUE(shelltest::PumpUntil([&fill] { return fill().alpha == 255; }));
    EXPECT_FALSE(fill().gradient);
    EXPECT_EQ(fill().colour, RGB(10, 200, 30));
    // Fill with a Gradient: the gradient editor's gradient.
    SendMessageW(window, WM_COMMAND, kCmdFillWithGradient, 0);
    ASSERT_TRUE(shelltest::PumpUntil([&fill] { return fill().gradient; }));
    EXPECT_EQ(fill().stops, panel->FillGradientEditor().Gradient().stopCount);
    // Fill with a Pattern before any pattern browser was opened: the first built-in pattern.
    GetPatternLibrary().Clear();
    SendMessageW(window, WM_COMMAND, kCmdFillWithPattern, 0);
    ASSERT_TRUE(shelltest::PumpUntil([&fill] { return fill().pattern != nullptr; }));
    EXPECT_EQ(GetPatternLibrary().GetCount(), static_cast<uint32_t>(kBuiltInPatternCount));
    EXPECT_EQ(fill().pattern, GetSelectedPatternImage());
    EXPECT_TRUE(fill().pattern->IsValid());
}
