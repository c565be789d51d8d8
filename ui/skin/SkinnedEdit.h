// Dark multi-line edit boxes: dark colours and, where the platform allows it, a dark scroll bar control
// in place of the native vertical bar.
#pragma once

#include "ui/window/LMessageMap.h"

#include <windows.h>

class LWindow;

// WM_CTLCOLOREDIT / WM_CTLCOLORSTATIC for the item whose id is the record's key: white text on 0x303030.
INT_PTR DarkControlColourHandler(LWindow* window, const LMessageParams* params, LHandlerData* data);
// Registers DarkControlColourHandler for both messages with the item id unless already registered.
void RegisterDarkControlColours(LWindow* window, int id);
// Copies the edit box's line state into its dark scroll bar.
void UpdateEditScrollBar(HWND edit);
// The number of lines one wheel notch scrolls (3 when the system does not say).
int SkinWheelLines();
