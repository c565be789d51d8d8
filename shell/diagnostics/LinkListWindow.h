// A child window of clickable link areas, as the launcher of the maker's other programs lists them:
// each area is a rectangle with its link text, a command sent to the command window on a click, a
// command sent when the pointer comes over it, and an optional tip shown while it is hovered.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

struct LinkArea {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int clickCommand = 0;
    int hoverCommand = 0; // 0: none
    int id = 0;
    std::wstring text;
    std::wstring tip; // empty: no tip
};

class LLinkListWindow {
public:
    LLinkListWindow() = default;
    // Closes the tip and destroys the window, its fonts and its brush.
    ~LLinkListWindow();
    LLinkListWindow(const LLinkListWindow&) = delete;
    LLinkListWindow& operator=(const LLinkListWindow&) = delete;

    // Creates the window as a child of parent over bounds (parent's client coordinates), with the
    // parent's font for the links; false when it cannot be created.
    bool Create(HWND parent, const RECT& bounds, int controlId);
    // Commands go to this window as WM_COMMAND (the command in the low word, the link window as
    // lParam); without one a click does nothing.
    void SetCommandWindow(HWND window) { m_commandWindow = window; }
    void AddArea(const LinkArea& area);

    // A click at (x, y) of the client area: the first area holding the point (x in [x, x + width),
    // y in [y, y + height)) closes the tip and sends its click command. True when one was sent.
    bool Click(int x, int y);
    // The pointer at (x, y): nothing while the cursor is the help cursor (context help). Over an area,
    // the hand cursor; an area other than the hovered one sends its hover command and shows its tip,
    // and becomes the hovered one. Over no area, the arrow cursor, no hovered area and no tip.
    void MouseMove(int x, int y);

    HWND Handle() const { return m_window; }
    // The id of the hovered area, -1 when none is.
    int HoverId() const { return m_hoverId; }
    bool IsTipShown() const { return m_tipShown; }
    // Paints the links into a device context (the window's paint and WM_PRINTCLIENT).
    void Paint(HDC dc);

private:
    static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam);
    void ShowTip(const LinkArea& area);
    void CloseTip();
    void Send(int command);

    std::vector<LinkArea> m_areas;
    HWND m_window = nullptr;
    HWND m_commandWindow = nullptr;
    HWND m_tooltip = nullptr;
    bool m_tipShown = false;
    bool m_trackingLeave = false;
    int m_hoverId = -1;
    HFONT m_font = nullptr;
    HFONT m_hoverFont = nullptr;
    HBRUSH m_background = nullptr;
    HCURSOR m_helpCursor = nullptr;
    HCURSOR m_handCursor = nullptr;
};

// The link colours: a link, and the hovered link (underlined).
constexpr COLORREF kLinkColour = RGB(0, 102, 204);
constexpr COLORREF kHoveredLinkColour = RGB(0, 51, 153);
