#pragma once
// LFont: holder of one GDI font. Every create operation first deletes the font the holder has;
// a selected font puts the replaced object back before it is deleted.
#include "foundation/text/LFontDesc.h"

#include <windows.h>

#include <cstdint>

class LPaintDC;

class LFont {
public:
    HFONT font = nullptr;
    uint32_t extra = 0;         // second word, 0 after every create
    HDC selectedDc = nullptr;   // DC the font is selected into, null when not selected
    HGDIOBJ replaced = nullptr; // object it replaced there

    LFont() = default;
    LFont(const LFont&) = delete;
    LFont& operator=(const LFont&) = delete;
    ~LFont();

    HFONT Handle() const { return font; }

    // CreateFontW: height, weight 700 or 400, italic and underline, DEFAULT_CHARSET, FF_SWISS.
    HFONT Create(int height, bool bold, bool underline, bool italic, const wchar_t* face);
    // CreateFontW with the weight and pitch-and-family given: default character set, precision and
    // quality; not italic, underlined or struck out.
    HFONT CreateWithFace(int height, int weight, int pitchAndFamily, const wchar_t* face);
    // The window's font (or 8-point "MS Shell Dlg 2") scaled: see LFont.cpp for the modes.
    HFONT CreateScaled(HWND window, float scale, const wchar_t* face, int weightMode, int italicMode, int underlineMode,
                       int strikeOutMode);
    // The window's font grown in magnitude by step; bold sets weight 700, underline the flag.
    HFONT CreateFromWindow(HWND window, int step, bool bold, bool underline);
    // A copy of the other's font with ClearType natural quality (6).
    HFONT CreateClearTypeCopy(const LFont& other);
    // A copy of the other's font and its second word.
    HFONT CopyFrom(const LFont& other);

    // Selects the font into the context's DC and remembers the replaced object.
    void SelectInto(LPaintDC& context);
    void SelectIntoDc(HDC dc);
    // Font of the description's face, height -(size x 3) rounded, bold/italic/underline from the
    // style bits, selected into the holder's DC.
    HFONT SelectFromDesc(const LFontDesc& desc, LPaintDC& holder);

    void Delete();

private:
    HFONT Take(HFONT created);
};

// The LOGFONT of a window's font; without one, 8-point "MS Shell Dlg 2" at the window DC's resolution.
void GetWindowLogFont(HWND window, LOGFONTW& logFont);
