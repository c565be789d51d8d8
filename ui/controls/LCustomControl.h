// The base of the controls the program paints itself. One object is bound to one child window of the
// library class "LPC" (the object lives in the window's GWLP_USERDATA) and turns the window's
// messages into virtual operations: painting, mouse enter, hover and leave, buttons, wheel, keys with
// modifier bits, focus and size.
#pragma once

#include "graphics/LPaintSurface.h"

#include <windows.h>

// Items of the owner window that carry the skinned bars drawn over a control's own scroll bars.
constexpr int kPanelVerticalBarId = 301;
constexpr int kPanelHorizontalBarId = 302;

class LFont;
class LGraphics;
class LWindow;

// Modifier bits added to the virtual-key code handed to the key operations.
constexpr int kKeyCtrl = 0x20000;
constexpr int kKeyAlt = 0x10000;
constexpr int kKeyShift = 0x40000;

class LCustomControl : public LPaintSurface {
public:
    LCustomControl();
    ~LCustomControl() override;
    LCustomControl(const LCustomControl&) = delete;
    LCustomControl& operator=(const LCustomControl&) = delete;

    // Virtual operations, in slot order after the painting surface's.
    // Binds the object to the owner's child window with the id.
    virtual void AttachToDialogItem(LWindow* owner, int id);
    // Whether the control sets its own cursor.
    virtual bool WantsCursor() { return true; }
    virtual LRESULT WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    virtual void Paint(LGraphics& graphics) = 0;
    virtual void OnMouseEnter() {}
    virtual void OnMouseLeave() {}
    virtual void OnMouseMove(int, int) {}
    virtual void OnMouseHover(int, int) {}
    virtual void OnLButtonDown(int, int) {}
    virtual void OnLButtonUp(int, int) {}
    virtual void OnRButtonUp(int, int) {}
    virtual void OnRButtonDown(int, int) {}
    virtual void OnMButtonUp(int, int) {}
    virtual void OnMButtonDown(int, int) {}
    // x and y in client coordinates; delta the signed wheel distance.
    virtual void OnMouseWheel(int, int, int) {}
    virtual void OnMouseHWheel(int, int, int) {}
    virtual void OnLButtonDblClk(int, int) {}
    // The first key-down of a key (not its repeats); true ends the message.
    virtual bool OnKeyPress(int) { return false; }
    // Every key-down, repeats included, unless OnKeyPress took the first.
    virtual bool OnKeyDown(int) { return false; }
    // The plain virtual-key code.
    virtual void OnKeyUp(int) {}
    virtual void OnChar(int) {}
    virtual void OnSetFocus() {}
    virtual void OnKillFocus() {}
    // After the stored client size was updated.
    virtual void OnSize() {}
    virtual void OnCommand(WPARAM, int) {}
    // The WM_PAINT handler.
    virtual void PaintWindow();

    HWND Handle() const { return m_window; }
    LWindow* Owner() const { return m_owner; }
    bool IsMouseInside() const { return m_mouseInside; }
    void SetCursor(HCURSOR cursor) { m_cursor = cursor; }
    HCURSOR Cursor() const { return m_cursor; }
    // Ask the dialog for every key (arrows, tab, enter) while the control has the focus.
    void SetWantsAllKeys(bool wants) { m_wantsAllKeys = wants; }

    void Invalidate();
    void InvalidateArea(int x, int y, int width, int height);
    void Redraw();
    bool HasCapture() const;
    // The window's top-left corner in screen coordinates.
    POINT GetWindowPos() const;
    // Average character widths and text lines in pixels through the owner dialog; 6 pixels per
    // character and 13 per line without an owner.
    int CharWidthsToPixels(float n) const;
    int LinesToPixels(float n) const;
    void CreateScaledFont(LFont& holder, float scale);
    // Sends, respectively posts, WM_APP_NOTIFY_BASE + code to the parent of the control's window.
    LRESULT NotifyParent(int code, WPARAM wparam, LPARAM lparam);
    void PostNotifyParent(int code, WPARAM wparam, LPARAM lparam);
    // A popup menu at the mouse cursor, owned by the control's window.
    void TrackPopupMenuAtCursor(HMENU menu);
    // In a skinned owner, moves the owner's skinned bar items (301 vertical, 302 horizontal) over the
    // control's own scroll bars, or behind everything when a bar or the control is hidden.
    void PlaceSkinnedScrollBars();

    // Registers the window class "LPC" (a class that exists already is fine).
    static void RegisterWindowClass();
    // The class procedure of "LPC": the bound object's WindowProc, or DefWindowProcW.
    static LRESULT CALLBACK ClassWindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    // Binds an object to an "LPC" window created elsewhere (null unbinds).
    static void Bind(HWND window, LCustomControl* object);

protected:
    // The key code with the modifier bits of the moment.
    static int KeyWithModifiers(WPARAM key);
    void ReadClientSize();

    HWND m_window = nullptr;
    LWindow* m_owner = nullptr;
    bool m_mouseInside = false;
    HCURSOR m_cursor = nullptr;
    bool m_wantsAllKeys = false;
};

// The right mouse button's asynchronous state.
bool IsRightButtonDown();

// A custom control that paints through GDI+: the drawing context handed to Paint has GDI+ attached.
class LGdipCustomControl : public LCustomControl {
public:
    void PaintWindow() override;
};

// A GDI+ control whose content is drawn by DrawContent on a GDI+ context over the paint DC.
class LGdipContentControl : public LGdipCustomControl {
public:
    void Paint(LGraphics& graphics) override;
    virtual void DrawContent(LGraphics& graphics) = 0;
};

// The same, drawn into an off-screen buffer first and copied to the window in one step (no flicker).
class LBufferedContentControl : public LGdipContentControl {
public:
    void Paint(LGraphics& graphics) override;
};

// A GDI+ custom control that offers input-method composition messages to its owner window first.
class LImeCustomControl : public LGdipCustomControl {
public:
    void AttachToDialogItem(LWindow* owner, int id) override;
    LRESULT WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) override;

    LWindow* ImeOwner() const { return m_imeOwner; }

protected:
    LWindow* m_imeOwner = nullptr;
};
