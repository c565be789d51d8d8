#pragma once
// BackgroundPatternBrush: paints a window's background once into a pattern brush and hands that brush
// to the window's child controls for WM_CTLCOLOR*, with the brush origin moved so that each child
// shows the part of the background that lies under it.
#include <windows.h>

#include <cstdint>

class LWindow;

class BackgroundPatternBrush {
public:
    enum Kind : int { KindSolid = 1, KindDefault = 6 };

    int width = 0; // client size the brush was made for
    int height = 0;
    HBRUSH pattern = nullptr; // null until made
    HBITMAP patternBitmap = nullptr;
    int kind = KindDefault;
    uint32_t colour = 0; // for KindSolid
    HWND window = nullptr;

    BackgroundPatternBrush() = default;
    BackgroundPatternBrush(const BackgroundPatternBrush&) = delete;
    BackgroundPatternBrush& operator=(const BackgroundPatternBrush&) = delete;
    virtual ~BackgroundPatternBrush();

    // Paints the window's background into dc: the colour for KindSolid, the dialog face otherwise.
    virtual void PaintBackground(HWND target, HDC dc, const RECT& client);

    // Handlers for WM_ERASEBKGND, WM_CTLCOLORSTATIC, WM_CTLCOLORDLG and WM_CTLCOLORBTN on the
    // window's message map. The brush must live as long as the window's handlers.
    void Attach(LWindow& owner);
    // A solid background of the colour: the pattern is dropped and the window repainted.
    void SetColour(uint32_t colorref);

    // WM_ERASEBKGND: 1 when the background was painted, 0 when no bitmap could be made.
    INT_PTR OnEraseBackground(HDC dc);
    // WM_CTLCOLOR*: the pattern brush, aligned to the child's place in the window.
    INT_PTR OnControlColour(HDC dc, HWND child);

private:
    bool EnsurePattern(HDC reference);
    void FreePattern();
};
