// Mouse input of a window delivered to an object: attached, the handler receives the window's mouse
// messages through records of its message map; detached, exactly those records go.
#pragma once

#include "ui/window/LMessageMap.h"

#include <windows.h>

#include <cstdint>

class LMouseHandler {
public:
    virtual ~LMouseHandler();

    // Virtual operations, in slot order; true when the message is handled.
    virtual bool OnLButtonDown(int x, int y);
    virtual bool OnLButtonUp(int x, int y);
    virtual bool OnLButtonDblClk(int x, int y);
    virtual bool OnMouseMove(int x, int y);
    virtual bool OnMouseEnter();
    virtual bool OnMouseLeave();
    virtual bool OnRButtonDown(int x, int y);
    virtual bool OnRButtonUp(int x, int y);
    // Client coordinates; delta is the signed wheel distance.
    virtual bool OnMouseWheel(int x, int y, int delta);
    virtual bool OnMouseHWheel(int x, int y, int delta);

    // Adds the handler's records to the window (detaching from a previous window first).
    bool Attach(LWindow* window);
    void Detach();
    // The same mapping for a message taken from a message loop; wheel points are screen coordinates.
    // False for other messages.
    bool RouteMouseMessage(UINT message, WPARAM wparam, int x, int y);

    LWindow* Window() const { return m_window; }
    // The attached window object is going away with its records.
    void ForgetWindow()
    {
        m_window = nullptr;
        m_tracking = 0;
    }
    bool IsTracking() const { return m_tracking != 0; }

private:
    static INT_PTR Record(LWindow* window, const LMessageParams* params, LHandlerData* data);
    bool Route(UINT message, WPARAM wparam, LPARAM lparam);

    uint8_t m_tracking = 0; // after the first move, until the mouse leaves
    LWindow* m_window = nullptr;
};

// Mouse messages of a window's non-client area (the caption toolbar): points relative to the
// window's top-left corner, with the hit-test code.
class LNonClientMouseHandler {
public:
    virtual ~LNonClientMouseHandler() = default;

    virtual void OnButtonDown(int /*hitTest*/, int /*x*/, int /*y*/) {}
    virtual void OnButtonUp(int /*hitTest*/, int /*x*/, int /*y*/) {}
    virtual void OnMove(int /*hitTest*/, int /*x*/, int /*y*/) {}
    virtual void OnEnter() {}
    virtual void OnLeave() {}

    // WM_NCLBUTTONDOWN, WM_NCLBUTTONUP, WM_NCMOUSEMOVE and WM_NCMOUSELEAVE of the window; true when the
    // message was one of them (its result is 0).
    bool RouteNonClientMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

    bool IsTracking() const { return m_tracking != 0; }

private:
    uint8_t m_tracking = 0;
};
