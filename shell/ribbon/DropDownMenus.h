// The drop-down menus that open under the command bar's buttons, built from what the editor knows at
// the moment: their entries, which are greyed or checked, and the button and tab they open at.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

// What the menus depend on.
struct DropDownState {
    int lastStrokeCommand = 0;     // 2214 to 2221: checked in the drawing-tools menu
    bool menuBitmaps = false;      // pictures beside the texts
    bool curvedTextMenu = false;   // switch "Skyh"
    bool shrinkWording = false;    // switch "Rtei"
    bool clipboardProject = false; // switch "OBEi": "New Project from Clipboard" is offered
    bool selectionBrush = false;   // switch "Z1fk"
    bool clipboardBitmap = false;
    int mirrorAxis = 0; // 0 none, 1 horizontal, 2 vertical
    bool pixelEraser = false;
    bool canFlip = false;
    // Drop Shadow, Bevel/Emboss, Inner Glow, Outer Glow.
    bool effectSupported[4] = {};
    bool effectPresent[4] = {};
    std::vector<std::wstring> recentImages; // paths, newest first
    // Whether a command is available (its button present and enabled); null: all are.
    bool (*available)(void* context, int command) = nullptr;
    void* context = nullptr;
};

// Where a menu opens: at the button of anchor, on the tab at that position (0: the tab shown).
struct DropDownPlace {
    int anchor = 0;
    int tab = 0;
};

// The first command of the watermark menu's recent pictures (2150 to 2159).
constexpr int kFirstWatermarkPictureCommand = 2150;
constexpr int kWatermarkPictureCount = 10;
// The first blend-mode command of the element menu (3700 to 3709).
constexpr int kFirstBlendModeCommand = 3700;

// The popup of the drop-down command and where it opens; null when the command has none, or when the
// Effects menu (2278) has no supported effect to offer.
HMENU BuildDropDownMenu(int command, const DropDownState& state, DropDownPlace& place);
// The blend modes "None" to "Dodge" (3700 to 3709); each enabled when the element supports blending
// and the mode is not its current one (0 to 9).
HMENU BuildBlendModeMenu(bool supportsBlending, int currentMode);
// The image files among the paths (".jpg", ".jpeg", ".png", ".bmp", ".ico"), at most count of them.
std::vector<std::wstring> FilterWatermarkPictures(const std::vector<std::wstring>& paths, size_t count);
