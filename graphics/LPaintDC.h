#pragma once
// LPaintDC: the GDI paint context every drawing context begins with (DC, paint information, owned
// GDI objects), and the GDI drawing and text operations that work on any such context.
#include "foundation/text/LString.h"

#include <windows.h>

#include <cstdint>

class LSolidBrush;

struct LOwnedGdiNode {
    LOwnedGdiNode* next;
    HGDIOBJ handle;
};

class LPaintDC {
public:
    HDC dc = nullptr;
    PAINTSTRUCT paint{};                   // rcPaint is the area being painted
    LOwnedGdiNode* ownedObjects = nullptr; // deleted with the context

    LPaintDC() = default;
    LPaintDC(const LPaintDC&) = delete;
    LPaintDC& operator=(const LPaintDC&) = delete;
    virtual ~LPaintDC();

    // Client width + 1 and height + 1 of the DC's window; without a window, the paint rectangle's
    // width + 1 and height + 1. Returns the height.
    virtual int GetSize(int& width, int& height) const;

    // BeginPaint on the window and background mode TRANSPARENT; EndPaint ends it.
    bool BeginPaint(HWND window);
    void EndPaint();
    // A context over a DC handed in (printing, custom drawing): sets hdc and rcPaint itself.
    void AttachDC(HDC target, const RECT& area);

    // The context deletes the object when it is destroyed. False when no node can be allocated
    // (the object is then deleted at once).
    bool AddOwnedObject(HGDIOBJ object);

    // GDI drawing on the DC.
    void FillPaintRect(uint32_t colorref);
    void FillRect(uint32_t colorref, int x, int y, int width, int height);
    void FillRectBrush(const LSolidBrush& brush, int x, int y, int width, int height);
    void FrameRect(const LSolidBrush& brush, int x, int y, int width, int height);
    void DrawLine(int x1, int y1, int x2, int y2);
    void DrawRectLines(int left, int top, int right, int bottom);

    // GDI text with the DC's current font.
    void TextOut(const wchar_t* text, int x, int y);
    void DrawTextCentred(const wchar_t* text, int x, int y, int width, int height);
    void DrawTextCentredWrapped(const wchar_t* text, int x, int y, int width, int height);
    // Word-wrapped in the box; words wider than the box break between characters.
    void DrawTextWrapped(const wchar_t* text, int x, int y, int width, int height);
    // The same right-aligned in the box at the origin.
    void DrawTextRightWrapped(const wchar_t* text, int width, int height);
    // One-line width, plus an allowance for italic fonts.
    int MeasureTextWidth(const wchar_t* text);
    // Width of the text word-wrapped at width; more than width when a word is longer.
    int MeasureWrappedWidth(const wchar_t* text, int width);
    // Height of the text as DrawTextWrapped lays it out.
    int MeasureWrappedHeight(const wchar_t* text, int width);
    // The longest prefix whose wrapped width fits (at least one character); its length.
    int FitPrefix(const wchar_t* text, int width, LString& out);

private:
    HWND m_paintedWindow = nullptr;

    int ItalicAllowance();
    void DrawWrappedIn(const wchar_t* text, int x, int y, int width, int height, UINT format);
    // The text cut into FitPrefix pieces joined by single spaces.
    void BreakLongWords(const wchar_t* text, int width, LString& out);
};
