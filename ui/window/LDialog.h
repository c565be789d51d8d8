// The dialog built on LWindow: after WM_INITDIALOG it sends itself WM_APP_DEFERRED_INIT, so that
// OnAfterShow runs once the dialog is shown; ending it ends the modal loop with the result. Its
// controls are laid out through the root grid it embeds.
#pragma once

#include "ui/layout/LDialogCellGrid.h"
#include "ui/window/LWindow.h"

class LDialog : public LWindow {
public:
    LDialog();
    ~LDialog() override;

    INT_PTR HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override;
    // Calls OnDestroy, forgets the window handle and ends the modal dialog with the result.
    void End(INT_PTR result) override;
    // The layout hook: lays the root grid out in the rectangle when it has content.
    virtual void Layout(int x, int y, int width, int height);

    LDialogCellGrid& RootGrid() { return m_grid; }

    // Runs the dialog modally from a template built in memory, 0 by 0 (the dialog sizes itself at
    // initialisation), captioned with a system menu and context help; true when it ended with 1.
    bool DoModal(HWND owner);
    // The same with the size in average characters and lines.
    bool DoModalSized(HWND owner, float columns, float lines);
    // Runs the dialog from the program's dialog resource; its controls are skinned at initialisation.
    // True when it ended with IDOK.
    bool RunModal(HWND owner, int resourceId);
    bool RunModalTemplate(HWND owner, const wchar_t* templateName);

    // Moves the window's parent to the centre of the desktop (to 10, 10 when it is larger than half
    // the desktop).
    void CentreParentOnScreen();

    // Places the OK, Cancel and Help buttons that exist, right to left, in the bottom-right corner of
    // the rectangle, inside a 7-unit margin; returns the 4-unit gap in pixels.
    int PlaceStandardButtons(int x, int y, int width, int height);

protected:
    bool RunSizedModal(HWND owner, int width, int height);

    LDialogCellGrid m_grid;
};

// The program's main window: dialog resource 1 of the module copied into memory with the dialog
// font replaced, created modeless without owner for the object. Null when the resource is missing or
// empty, or memory runs out.
HWND CreateMainDialog(HINSTANCE module, LWindow* object);
