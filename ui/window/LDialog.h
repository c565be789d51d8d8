// The dialog built on LWindow: after WM_INITDIALOG it sends itself WM_APP_DEFERRED_INIT, so that
// OnAfterShow runs once the dialog is shown; ending it ends the modal loop with the result.
#pragma once

#include "ui/window/LWindow.h"

class LDialog : public LWindow {
public:
    LDialog() = default;

    INT_PTR HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override;
    // Calls OnDestroy, forgets the window handle and ends the modal dialog with the result.
    void End(INT_PTR result) override;
    // The layout hook: places the dialog's items in the rectangle.
    virtual void Layout(int x, int y, int width, int height);

    // Places the OK, Cancel and Help buttons that exist, right to left, in the bottom-right corner of
    // the rectangle, inside a 7-unit margin; returns the 4-unit gap in pixels.
    int PlaceStandardButtons(int x, int y, int width, int height);
};
