// The editor's key routing.
#include "shell/keys/EditorKeyRouter.h"

#include "shell/commands/CommandIds.h"

#include <windows.h>

#include <cwchar>

namespace {

constexpr uint32_t kModifiers = kShortcutCtrl | kShortcutShift | kShortcutAlt;

bool Is(uint32_t key, uint32_t code)
{
    return key == code;
}

bool IsArrow(uint32_t virtualKey)
{
    return virtualKey == VK_LEFT || virtualKey == VK_RIGHT || virtualKey == VK_UP || virtualKey == VK_DOWN;
}

} // namespace

bool IsBrushSizeToolKey(const wchar_t* toolKey)
{
    static const wchar_t* const keys[] = {L"pencil", L"pen",    L"marker",      L"brush",
                                          L"spray",  L"crayon", L"custombrush", L"eraser"};
    if (!toolKey)
        return false;
    for (const wchar_t* key : keys)
        if (wcscmp(toolKey, key) == 0)
            return true;
    return false;
}

bool RouteEditorKey(uint32_t key, const KeyRoutingState& state, KeyRoutingActions& actions)
{
    const uint32_t virtualKey = key & 0xFFFF;
    const bool alt = (key & kShortcutAlt) != 0;
    const bool ctrl = (key & kShortcutCtrl) != 0;
    const wchar_t* toolKey = state.toolKey ? state.toolKey : L"";

    if (alt && state.floatingPopup)
        actions.CloseFloatingPopup();
    if (Is(key, kShortcutCtrl | kShortcutShift | 'Q') && state.searchAvailable && !state.searchPopupShown) {
        actions.ReleaseCanvasCapture();
        if (actions.SearchBarKey(key))
            return true;
    }
    if (state.searchPopupShown)
        return actions.SearchPopupKey(key);
    if (Is(key, VK_ESCAPE) && state.fillReturnCommand && wcscmp(toolKey, L"fill") == 0 && state.widgetHasSelection) {
        actions.SelectTool(state.fillReturnCommand);
        return true;
    }

    if (state.activeTool) {
        if (Is(key, VK_DELETE)) {
            if (state.textEditing) {
                actions.CommitTextEdit();
                return true;
            }
        } else if (Is(key, VK_RETURN)) {
            if (wcscmp(toolKey, L"crop") == 0) {
                actions.CropCommand();
                return true;
            }
        } else if (Is(key, kShortcutCtrl | 'A') && !state.keysOk) {
            return actions.CanvasToolKey(key);
        } else if (alt && (state.toolKind == kKeyRoutingMultiSelection || state.toolKind == kKeyRoutingAreaSelection ||
                           state.toolKind == kKeyRoutingPixelBrush)) {
            if (!actions.ShortcutKey(key)) {
                actions.ForwardKey(key);
                actions.MarkKeyState();
            }
            return true;
        } else if (state.toolKind == kKeyRoutingPixelBrush && actions.PixelBrushKey(key)) {
            return true;
        } else if (Is(key, VK_F1)) {
            actions.SelectTool(kCmdSelectTool);
            return true;
        }
    }

    if (state.panelFocus) {
        if (state.keysOk || Is(key, VK_ESCAPE) || ctrl) {
            if (actions.ShortcutKey(key))
                return true;
        } else if (state.textEditing && Is(key, VK_RETURN)) {
            return actions.CanvasToolKey(key);
        }
    } else {
        if (Is(key, VK_RETURN) || Is(key, VK_ESCAPE))
            return actions.ForwardKey(key);
        if (state.textEditing && !state.editBoxFocus) {
            actions.ForwardKey(key);
            return true;
        }
        // Keys typed into an edit box stay its own.
        if (state.editBoxFocus)
            return false;
    }

    if (state.keysOk && (key & kModifiers) == 0 && (virtualKey == VK_OEM_6 || virtualKey == VK_OEM_4) &&
        (IsBrushSizeToolKey(toolKey) || (!toolKey[0] && state.toolTakesBrushSize))) {
        actions.BrushSizeStep(virtualKey == VK_OEM_6);
        return true;
    }
    if ((!state.panelFocus || state.keysOk) && actions.ShortcutKey(key))
        return true;

    if (virtualKey == VK_SHIFT)
        return actions.ForwardKey(key);
    if ((key & kModifiers) == 0 && IsArrow(virtualKey))
        return true;
    if ((key & kModifiers) == kShortcutShift && (virtualKey == VK_END || virtualKey == VK_HOME || IsArrow(virtualKey)))
        return actions.ForwardKey(key);
    return false;
}
