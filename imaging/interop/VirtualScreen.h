#pragma once
// The whole desktop as one picture, for the eyedroppers that pick a colour anywhere on the screen.
#include <windows.h>

class LImage;

// The virtual desktop, the rectangle spanning every monitor (left and top are negative when a
// monitor lies left of or above the primary one).
RECT GetVirtualScreenRect();

// Replaces the image with a copy of the virtual desktop, layered windows included (SRCCOPY with
// CAPTUREBLT). The image is emptied first and stays empty when the capture fails.
void CaptureVirtualScreen(LImage& image);

// The pixel of a capture of the virtual rectangle that shows a screen point.
POINT ScreenPointToCapturePixel(const RECT& virtualScreen, POINT screenPoint);

// Tests: where the virtual desktop's rectangle is read (a multi-monitor layout); null reads the
// system metrics again. Returns the previous reader.
using VirtualScreenReader = RECT (*)();
VirtualScreenReader SetVirtualScreenReaderForTesting(VirtualScreenReader reader);
