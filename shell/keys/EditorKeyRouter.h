// The editor's key routing before a key reaches the canvas: editor shortcuts, the feature-search
// popup, keys that end a text edit or apply the crop, brush-size steps and keys for the current tool.
// The routing reads a snapshot of the editor's state and acts through an interface, so that its order
// of decisions can be tested on its own.
#pragma once

#include "ui/window/ShortcutKeyName.h"

#include <cstdint>

// The editor's state when the key arrives.
struct KeyRoutingState {
    bool floatingPopup = false;    // the editor's floating popup window exists
    bool searchAvailable = false;  // feature search is available
    bool searchPopupShown = false; // its popup is shown
    int fillReturnCommand = 0;     // the tool command to return to from the fill tool, 0 none
    const wchar_t* toolKey = L"";  // the current tool key
    bool widgetHasSelection = false;
    bool activeTool = false;
    int toolKind = -1;
    bool textEditing = false;        // a rich-text (16) or curved-text (13) tool whose editing-state byte is clear
    bool keysOk = true;              // the canvas may take keys now
    bool panelFocus = false;         // the floating tool panel holds the keyboard focus
    bool editBoxFocus = false;       // the keyboard focus is in an edit box
    bool toolTakesBrushSize = false; // the active tool takes a brush size (with an empty tool key)
};

// What the routing does; every operation answers whether the key was taken where it has an answer.
class KeyRoutingActions {
public:
    virtual ~KeyRoutingActions() = default;
    virtual void CloseFloatingPopup() {}
    virtual void ReleaseCanvasCapture() {}
    virtual bool SearchBarKey(uint32_t) { return false; }
    virtual bool SearchPopupKey(uint32_t) { return false; }
    virtual void SelectTool(int) {}
    virtual void CommitTextEdit() {}
    virtual void CropCommand() {}
    // The canvas's tool key handling.
    virtual bool CanvasToolKey(uint32_t) { return false; }
    // The canvas area's forwarding to the current tool or panel.
    virtual bool ForwardKey(uint32_t) { return false; }
    virtual void MarkKeyState() {}
    virtual bool PixelBrushKey(uint32_t) { return false; }
    // The frame's shortcut table: true after sending the command of a matching row.
    virtual bool ShortcutKey(uint32_t) { return false; }
    virtual void BrushSizeStep(bool) {}
};

// Tool kinds the routing tells apart.
constexpr int kKeyRoutingMultiSelection = 20;
constexpr int kKeyRoutingAreaSelection = 23;
constexpr int kKeyRoutingPixelBrush = 31;

// True when the key (virtual key with kShortcutCtrl, kShortcutShift and kShortcutAlt) was consumed.
bool RouteEditorKey(uint32_t key, const KeyRoutingState& state, KeyRoutingActions& actions);
// The tool keys whose brush size "]" and "[" change.
bool IsBrushSizeToolKey(const wchar_t* toolKey);
