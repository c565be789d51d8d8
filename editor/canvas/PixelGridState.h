// The shared pixel-grid state: whether canvases show the pixel grid (on from zoom 8). Listeners hear
// of a change only.
#pragma once

// Sets the state; true when it changed (the listener, when one is set, was then called).
bool SetPixelGridState(bool on);
bool GetPixelGridState();
// The one listener of changes (null: none); answers the previous one.
using PixelGridListener = void (*)(bool on);
PixelGridListener SetPixelGridListener(PixelGridListener listener);
