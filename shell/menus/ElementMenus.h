// The context menus of elements: the canvas's (right-click on the canvas) and a layer-panel element
// row's. The editor gathers what the menus depend on into a record; the builders make the popup menus
// from it, so that the menus can be checked without a project on screen.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

// The first command of the canvas menu's "Edit" submenu (one per member of a group) and of the
// "Change Aspect Ratio" entries.
constexpr int kFirstEditMemberCommand = 3400;
constexpr int kFirstAspectRatioCommand = 3802;
constexpr int kAspectRatioCount = 10;

struct ElementMenuFacts {
    int kind = -1; // the active tool's kind, -1 without a tool
    bool hasDocument = false;
    bool hasProject = false;
    int projectWidth = 0;
    int projectHeight = 0;
    bool projectUnsaved = false; // changes since the last save, or never saved
    bool pasteAvailable = false; // a bitmap, the element format or text on the clipboard
    bool pasteEffectsAvailable = false;
    bool canUndo = false;
    bool canRedo = false;
    bool sketchFlag = false; // "Rmse"
    bool blendFlag = false;  // "Fuwd"
    int blendMode = 0;
    bool selectSimilar = false;
    // A multiple selection: its members form a group (not edited as one member), it is locked.
    bool isGroup = false;
    bool locked = false;
    std::vector<std::wstring> memberEntries; // the "Edit" submenu's texts
    bool combineShown = false;
    bool combineEnabled = false;
    bool subtractEnabled = false; // also Intersect
    // What the element can take.
    bool bevel = false;
    bool shadow = false;
    bool glow = false;
    bool sketch = false;
    bool usesFill = false;
    bool strokeToolCurrent = false;
    bool convertToPathEnabled = false;
    bool contractSelection = false; // "Contract Selection" in place of "Shrink Selection"
    bool objectToolbar = false;     // "Open Object Toolbar": the toolbar closed by itself for this tool
};

// The "Edit" entry of a group member: rich text (kind 16) by its first 15 characters ("..." after a
// longer text, "Edit Text (Empty)" for none), other kinds by their display name.
std::wstring GroupMemberEntry(int kind, const wchar_t* textOrName);

// The canvas menu; null for the crop tool (kind 26) and when no menu could be made.
HMENU BuildElementMenu(const ElementMenuFacts& facts);

// The menu of a layer-panel element row (hasElement false: the panel's empty space). Null when there
// is nothing to show. renameFlag is "Wh4k", panelEditFlag "Vbwc"; visible is the element's own state.
struct LayerElementMenuFacts {
    bool hasElement = false;
    bool renameFlag = false;
    bool panelEditFlag = false;
    bool visible = true;
    bool selectSimilar = false;
    bool multiSelection = false;
    bool isGroup = false;
    bool locked = false;
    bool pasteAvailable = false;
};
HMENU BuildLayerElementMenu(const LayerElementMenuFacts& facts);
