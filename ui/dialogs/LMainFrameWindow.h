// The window part of the editor's main frame: a modeless window from the program's dialog resource 1
// over an owner, with the program's icons and a placement kept in a settings section.
#pragma once

#include "ui/dialogs/LModelessWindow.h"

class LMainFrameWindow : public LModelessWindow {
public:
    LMainFrameWindow() = default;

    // Activates the window when it exists; otherwise creates it from dialog resource 1 over the owner,
    // sets the icons, restores the placement kept in the section (at least 10 lines high) and marks it
    // modeless. False when the window cannot be created.
    bool Create(HWND owner, const wchar_t* section);
    // Re-enables the owner (unless the frame was created modeless) and destroys the window.
    void End(INT_PTR result) override;
    // Writes "X", "Y", "Width", "Height" of the normal rectangle, then "Maximized"; nothing when the
    // window no longer exists.
    void SavePlacement(const wchar_t* section) override;
    // The same into the section given to Create.
    void SavePlacement() { SavePlacement(m_section); }

    bool IsModelessFrame() const { return m_modelessFrame; }
    const wchar_t* Section() const { return m_section; }

protected:
    HWND m_owner = nullptr;
    const wchar_t* m_section = nullptr;
    bool m_modelessFrame = false;
};
