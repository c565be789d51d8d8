// The editor's key routing: which step takes a key for the state the editor is in.
#include "shell/keys/EditorKeyRouter.h"
#include "shell/commands/CommandIds.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

namespace {

// Records what the routing did as a short text; the shortcut table knows a few keys.
class RecordingActions : public KeyRoutingActions {
public:
    void CloseFloatingPopup() override { log += L"close;"; }
    void ReleaseCanvasCapture() override { log += L"release;"; }
    bool SearchBarKey(uint32_t) override
    {
        log += L"searchbar;";
        return searchTakes;
    }
    bool SearchPopupKey(uint32_t) override
    {
        log += L"popup;";
        return searchTakes;
    }
    void SelectTool(int command) override { log += L"tool" + std::to_wstring(command) + L";"; }
    void CommitTextEdit() override { log += L"commit;"; }
    void CropCommand() override { log += L"crop;"; }
    bool CanvasToolKey(uint32_t) override
    {
        log += L"canvaskey;";
        return toolTakes;
    }
    bool ForwardKey(uint32_t) override
    {
        log += L"forward;";
        return toolTakes;
    }
    void MarkKeyState() override { log += L"mark;"; }
    bool PixelBrushKey(uint32_t) override
    {
        log += L"pixel;";
        return pixelTakes;
    }
    bool ShortcutKey(uint32_t key) override
    {
        const bool known = key == VK_F1 || key == VK_DELETE || key == (kShortcutCtrl | 'Z') || key == 'P' ||
                           key == (kShortcutAlt | 'J');
        if (known)
            log += L"shortcut;";
        return known;
    }
    void BrushSizeStep(bool bigger) override { log += bigger ? L"bigger;" : L"smaller;"; }

    std::wstring log;
    bool searchTakes = true;
    bool toolTakes = false;
    bool pixelTakes = false;
};

enum KeySetup {
    Plain,
    SelectedTool,
    BrushKey,
    RectangleKey,
    CropTool,
    TextTool,
    PanelFocused,
    EditBox,
    AreaTool,
    PixelTool,
    SearchPopup,
    FillWithSelection,
    PopupOpen,
    SearchBar
};

KeyRoutingState StateFor(KeySetup setup)
{
    KeyRoutingState state;
    switch (setup) {
    case Plain:
        break;
    case SelectedTool:
        state.activeTool = true;
        state.toolKind = 2;
        break;
    case BrushKey:
        state.toolKey = L"brush";
        break;
    case RectangleKey:
        state.toolKey = L"rectangle";
        break;
    case CropTool:
        state.toolKey = L"crop";
        state.activeTool = true;
        state.toolKind = 26;
        break;
    case TextTool:
        state.activeTool = true;
        state.toolKind = 16;
        state.textEditing = true;
        state.keysOk = false;
        break;
    case PanelFocused:
        state.panelFocus = true;
        state.keysOk = false;
        break;
    case EditBox:
        state.editBoxFocus = true;
        break;
    case AreaTool:
        state.activeTool = true;
        state.toolKind = kKeyRoutingAreaSelection;
        break;
    case PixelTool:
        state.activeTool = true;
        state.toolKind = kKeyRoutingPixelBrush;
        break;
    case SearchPopup:
        state.searchAvailable = true;
        state.searchPopupShown = true;
        break;
    case FillWithSelection:
        state.toolKey = L"fill";
        state.fillReturnCommand = kCmdRectangular;
        state.widgetHasSelection = true;
        break;
    case PopupOpen:
        state.floatingPopup = true;
        break;
    case SearchBar:
        state.searchAvailable = true;
        break;
    }
    return state;
}

TEST(EditorKeyRouter, EachStepTakesItsKeys)
{
    struct Case {
        const char* name;
        KeySetup setup;
        uint32_t key;
        bool consumed;
        const wchar_t* log;
    };
    const Case cases[] = {
            {"F1 with a selected element picks Select", SelectedTool, VK_F1, true, L"tool2057;"},
            {"F1 without a tool opens Help", Plain, VK_F1, true, L"shortcut;"},
            {"] with the brush enlarges it", BrushKey, VK_OEM_6, true, L"bigger;"},
            {"[ with the brush shrinks it", BrushKey, VK_OEM_4, true, L"smaller;"},
            {"] with the rectangle is no brush step", RectangleKey, VK_OEM_6, false, L""},
            {"Ctrl+] is no brush step", BrushKey, kShortcutCtrl | VK_OEM_6, false, L""},
            {"Enter with the crop tool applies the crop", CropTool, VK_RETURN, true, L"crop;"},
            {"Enter elsewhere goes to the tool", Plain, VK_RETURN, false, L"forward;"},
            {"arrows are consumed", Plain, VK_LEFT, true, L""},
            {"Shift+arrow goes to the tool", Plain, kShortcutShift | VK_RIGHT, false, L"forward;"},
            {"Shift alone goes to the tool", Plain, kShortcutShift | VK_SHIFT, false, L"forward;"},
            {"a shortcut letter", Plain, 'P', true, L"shortcut;"},
            {"an unknown key", Plain, VK_F7, false, L""},
            {"Delete ends a text edit", TextTool, VK_DELETE, true, L"commit;"},
            {"Delete on the canvas deletes", SelectedTool, VK_DELETE, true, L"shortcut;"},
            {"typing in a text tool goes to it", TextTool, 'P', true, L"forward;"},
            {"Ctrl+A while the canvas edits text", TextTool, kShortcutCtrl | 'A', false, L"canvaskey;"},
            {"letters stay in an edit box", EditBox, 'P', false, L""},
            {"Delete stays in an edit box", EditBox, VK_DELETE, false, L""},
            {"the panel keeps plain letters", PanelFocused, 'P', false, L""},
            {"the panel lets Ctrl shortcuts through", PanelFocused, kShortcutCtrl | 'Z', true, L"shortcut;"},
            {"Alt with an area tool: shortcut", AreaTool, kShortcutAlt | 'J', true, L"shortcut;"},
            {"Alt with an area tool: the tool", AreaTool, kShortcutAlt | 'K', true, L"forward;mark;"},
            {"the pixel brush asks its panel", PixelTool, 'X', false, L"pixel;"},
            {"the search popup takes every key", SearchPopup, VK_F1, true, L"popup;"},
            {"Esc with the fill tool returns", FillWithSelection, VK_ESCAPE, true, L"tool2058;"},
            {"Alt closes the floating popup and goes on", PopupOpen, kShortcutAlt | 'J', true, L"close;shortcut;"},
            {"Ctrl+Shift+Q opens the search", SearchBar, kShortcutCtrl | kShortcutShift | 'Q', true,
             L"release;searchbar;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingActions actions;
        EXPECT_EQ(c.consumed, RouteEditorKey(c.key, StateFor(c.setup), actions));
        EXPECT_EQ(std::wstring(c.log), actions.log);
    }
}

TEST(EditorKeyRouter, BrushSizeKeysNameTheStrokeTools)
{
    for (const wchar_t* key : {L"pencil", L"pen", L"marker", L"brush", L"spray", L"crayon", L"custombrush", L"eraser"})
        EXPECT_TRUE(IsBrushSizeToolKey(key)) << key;
    for (const wchar_t* key : {L"rectangle", L"", L"fill", L"pixelbrush"})
        EXPECT_FALSE(IsBrushSizeToolKey(key)) << key;
    EXPECT_FALSE(IsBrushSizeToolKey(nullptr));
    // With no key, a tool that takes a brush size gets the step.
    KeyRoutingState state;
    state.toolTakesBrushSize = true;
    RecordingActions actions;
    EXPECT_TRUE(RouteEditorKey(VK_OEM_6, state, actions));
    EXPECT_EQ(L"bigger;", actions.log);
}

} // namespace
