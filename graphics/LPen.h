#pragma once
// LPen: a GDI pen holder that remembers where it is selected and puts the replaced object back
// before it deletes the pen.
#include <windows.h>

#include <cstdint>

class LPen {
public:
    HPEN pen = nullptr;
    int width = 0;
    HDC selectedDc = nullptr;   // DC the pen is selected into, null when not selected
    HGDIOBJ replaced = nullptr; // object it replaced there

    LPen() = default;
    // CreatePen(PS_SOLID, width, colour); not selected anywhere.
    LPen(int penWidth, uint32_t colorref);
    LPen(const LPen&) = delete;
    LPen& operator=(const LPen&) = delete;
    ~LPen();

    // Selects the pen into dc and remembers the object it replaced.
    void SelectInto(HDC dc);
    // A solid pen of the same width in the colour; the old pen is put out of its context and deleted
    // first (the new one is not selected).
    bool SetColour(uint32_t colorref);
};
