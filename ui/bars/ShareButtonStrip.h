// The strip of share buttons hosted at the right of the command bar's tab row. Buttons are added
// right to left: the first one added is the rightmost. The plain strip holds no buttons and is never
// shown; the application shell's strip fills it and takes the bar's painting and mouse calls.
#pragma once

#include "graphics/LResourceBitmap.h"

#include <windows.h>

#include <cstdint>

class LCustomControl;
class LTabbedToolBar;

struct ShareButton {
    ShareButton* next = nullptr;
    int32_t command = 0;
    int32_t offset = 0; // minus the strip's total width just after this button was added
    int32_t reserved = 0;
    uint8_t flags[4] = {0, 0, 0, 1};
    LCachedBitmap pictures[2];
    wchar_t text[260] = {};
};

class ShareButtonStrip {
public:
    ShareButtonStrip() = default;
    virtual ~ShareButtonStrip();
    ShareButtonStrip(const ShareButtonStrip&) = delete;
    ShareButtonStrip& operator=(const ShareButtonStrip&) = delete;

    virtual void Initialise(LTabbedToolBar*) {}
    // The strip's width at the height.
    virtual int Width(int) const { return 0; }
    virtual bool IsShown() const { return false; }
    virtual void Show(bool) {}
    virtual void Place(int, int, int) {}
    virtual int Left() const { return 0; }
    virtual void Paint(HDC) {}
    // True when the strip takes the press.
    virtual bool Press(int, int) { return false; }
    // The command of the entry released on, or 0.
    virtual int Release(int, int) { return 0; }
    // The tooltip of the entry under the point (null when none); changed tells that the hot entry changed.
    virtual const wchar_t* HotEntry(int, int, bool& changed)
    {
        changed = false;
        return nullptr;
    }
    virtual bool Contains(int, int) const { return false; }
    virtual void ClearHot() {}
    virtual void OpenMenu(HWND, int, int) {}

    // The control whose font gives the button size (a line of 1.25 text lines, a pad of half a
    // character width).
    void SetOwner(LCustomControl* owner) { m_owner = owner; }
    // The strip's right edge (exclusive) and top, in the owner's client coordinates.
    void SetPosition(int right, int top)
    {
        m_right = right;
        m_top = top;
    }
    // Adds a button left of the others with its two picture resources (0: none); nothing when it
    // cannot be allocated.
    void AddButton(int command, const wchar_t* text, int firstPicture, int secondPicture);
    // The index of the button under the point (0 the first added), -1 outside the strip.
    int HitTest(int x, int y) const;

    int ButtonLine() const;
    int ButtonPad() const;
    int TotalWidth() const { return m_totalWidth; }
    int ButtonCount() const { return m_count; }
    const ShareButton* FirstButton() const { return m_buttons; }

protected:
    LCustomControl* m_owner = nullptr;
    int32_t m_right = 0;
    int32_t m_top = 0;
    int32_t m_totalWidth = 0;
    int32_t m_count = 0;
    ShareButton* m_buttons = nullptr;
};
