// ElementOptionsPopup: the object toolbar, a narrow borderless popup beside the selected element that
// holds the strip of its nine actions. It closes itself when the pointer has stayed off its icons for
// ten seconds; the element menu then offers "Open Object Toolbar" for the same tool. The strip's clicks
// (notification 115) go on unchanged to the owner window, which performs them.
#pragma once

#include "editor/canvasarea/ElementOptionsStrip.h"
#include "ui/dialogs/LModelessWindow.h"

#include <windows.h>

class Tool;

constexpr UINT kElementOptionsCloseDelay = 10000;
// Sent to the owner when the popup window goes (wParam the window, lParam 0).
constexpr int kPopupAreaNotify = 67;

class ElementOptionsPopup : public LModelessWindow {
public:
    // The owner receives the strip's notifications; the invisible window of the close timer is made here.
    explicit ElementOptionsPopup(HWND owner);
    ~ElementOptionsPopup() override;

    // Shows the popup for the tool at (x, y) of the owner's client area, or moves it there when its
    // window exists; the close timer starts again. True when the window was created by this call.
    bool Show(Tool* tool, bool topMost, bool bottomMost, int x, int y);
    // The height: nine icons and ten text lines of the owner (cached).
    int GetHeight();
    // 10 seconds on the timer window (not while the popup is kept open).
    void ArmCloseTimer();
    // The popup takes the tool and its close timer stops: it stays until it is shown for another tool.
    void KeepOpenFor(Tool* tool);
    bool KeptOpen() const { return m_keptOpen; }
    // The timer: nothing while kept open; again while the window is gone or the pointer is over the
    // icons; otherwise the popup window goes and the popup counts as closed by time-out.
    void OnCloseTimer();
    // A click on the strip: the timer stops and the notification goes on to the owner.
    void OnStripNotify(WPARAM wparam, LPARAM lparam);

    bool IsShown() const { return Handle() && IsWindow(Handle()); }
    bool ClosedByTimeOut() const { return m_closedByTimeOut; }
    // The tool the popup was last shown for (compared only, never used).
    const Tool* ShownTool() const { return m_tool; }
    ElementOptionsStrip& Strip() { return m_strip; }
    HWND TimerWindow() const { return m_timerWindow; }

    void OnInitDialog() override;
    void OnDestroy() override;

private:
    static void CALLBACK CloseTimerProc(HWND window, UINT message, UINT_PTR id, DWORD time);

    HWND m_ownerWindow;
    HWND m_timerWindow = nullptr;
    bool m_closedByTimeOut = false;
    bool m_keptOpen = false;
    int m_height = 0;
    ElementOptionsStrip m_strip;
    HWND m_tooltip = nullptr;
    const Tool* m_tool = nullptr;
};
