// What the layers panel tells the editor: the notification codes (WM_APP + 200 + code), the record a
// moved element travels in, and the sink through which every part of the panel reports. The panel never
// changes the project itself; the editor runs the operation and refreshes the panel.
#pragma once

#include <windows.h>

#include <cstdint>

class Element;

enum LayerPanelNotification : int {
    kLayerNotifyMoved = 8,            // layer, new index counted from the bottom
    kLayerNotifyVisibility = 9,       // layer, new visible flag
    kLayerNotifyCommitMoves = 11,     // elements were moved between or within layers
    kLayerNotifyStates = 12,          // forwarded, then the buttons are refreshed
    kLayerNotifyNew = 19,             // no layer
    kLayerNotifyDelete = 20,          // layer
    kLayerNotifyDuplicate = 21,       // layer
    kLayerNotifyRename = 32,          // layer, owned name (LMalloc; the receiver frees it)
    kLayerNotifyFillList = 46,        // layer whose element list must be (re)filled
    kLayerNotifyMergeDown = 50,       // merge the current layer down
    kLayerNotifyBackground = 57,      // colour with the alpha in the top byte
    kLayerNotifyResized = 69,         // inside the panel: an element list collapsed
    kLayerNotifyOpacity = 71,         // layer, alpha 0 to 255
    kLayerNotifyElementMoved = 72,    // element, new position from the front
    kLayerNotifyListSelection = 75,   // the selection was made from the element list
    kLayerNotifyRenameStarted = 83,   //
    kLayerNotifyLock = 87,            // layer, new locked flag
    kLayerNotifyElementVisible = 88,  // element, 1: rebuild the rows
    kLayerNotifyFillPanel = 89,       // 1 once the panel's window is made
    kLayerNotifyElementToLayer = 90,  // LayerElementMove*, target layer
    kLayerNotifySize = 109,           // the panel changed size
    kLayerNotifyOpenPopup = 123,      // inside the panel: opens the opacity popup
    kLayerNotifyElementRenamed = 127, // element, text
    kLayerNotifyElementMenu = 128,    // element
    kLayerNotifyCanvasSize = 137,     // change canvas size
    kLayerNotifyBackgroundImage = 138,
    kLayerNotifyCopy = 143,     // layer
    kLayerNotifyPaste = 144,    // layer
    kLayerNotifyButtons = 158,  // inside the panel: refreshes the four buttons
    kLayerNotifySameType = 2006 // to the panel: an item; its elements of the focused element's type join the selection
};

// Notification 90: the element and its index counted from the front of the target layer.
struct LayerElementMove {
    Element* element;
    int32_t index;
};

class LayerPanelSink {
public:
    virtual ~LayerPanelSink() = default;
    // One notification on its way to the editor; the answer is the editor's.
    virtual LRESULT NotifyLayers(int code, WPARAM wparam, LPARAM lparam) = 0;
};
