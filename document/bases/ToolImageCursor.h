#pragma once
// The picture cursors a tool shows on the canvas (the pens of a point mode), through hooks the canvas
// installs, so that tools show them without knowing the canvas.
class LImage;

struct ToolImageCursorHooks {
    // Shows a cursor made from the picture with the hot spot; false when none could be made.
    bool (*show)(const LImage& image, int hotX, int hotY) = nullptr;
    // Removes the picture cursor, when one is shown.
    void (*release)() = nullptr;
    // Whether a picture cursor is shown.
    bool (*isShown)() = nullptr;
};

// Installs the hooks; the previous ones are answered. Without hooks nothing is shown.
ToolImageCursorHooks SetToolImageCursorHooks(const ToolImageCursorHooks& hooks);
bool ShowToolImageCursor(const LImage& image, int hotX, int hotY);
void ReleaseToolImageCursor();
bool IsToolImageCursorShown();
