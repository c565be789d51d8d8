// The release check of an option panel's sliders and spin controls: a change made while the left
// mouse button is held is told to the panel's parent once, when the button is up again, so that a
// slider drag becomes one change. Every 300 ms the check looks at the button: still down, it waits
// another 300 ms; up, the parent hears code 2 (code 37 with (1, 1) first when the control changed
// last is the panel's size control) and the check stops.
#pragma once

#include "ui/window/DeferredCall.h"

#include <windows.h>

class LWindow;

class PanelReleaseCheck {
public:
    // The panel whose parent is told; its window receives the timer.
    explicit PanelReleaseCheck(LWindow* panel) : m_panel(panel) {}

    // (Re)starts the 300 ms wait after a change; sizeChangedLast: the panel's size control made it.
    // False when the panel has no window.
    bool Arm(bool sizeChangedLast);
    void Cancel() { m_call.Cancel(); }
    bool IsPending() const { return m_call.IsPending(); }

private:
    void Check();

    LWindow* m_panel;
    bool m_sizeChangedLast = false;
    DeferredCall m_call{CallOwnerMethod<PanelReleaseCheck, &PanelReleaseCheck::Check>, 300};
};

// Whether the left mouse button is held, through the query below (panels that defer their own applies
// ask it too).
bool IsLeftButtonHeld();

// Replaces the query of the left mouse button's state (GetAsyncKeyState without one); the previous
// query is answered. For tests, which cannot hold the button.
bool (*SetLeftButtonQueryForTesting(bool (*query)()))();
