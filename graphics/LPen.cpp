#include "graphics/LPen.h"

LPen::LPen(int penWidth, uint32_t colorref) : pen(CreatePen(PS_SOLID, penWidth, colorref)), width(penWidth)
{}

LPen::~LPen()
{
    if (selectedDc && replaced)
        SelectObject(selectedDc, replaced);
    if (pen)
        DeleteObject(pen);
}

void LPen::SelectInto(HDC dc)
{
    if (selectedDc && replaced)
        SelectObject(selectedDc, replaced);
    selectedDc = dc;
    replaced = dc ? SelectObject(dc, pen) : nullptr;
}

bool LPen::SetColour(uint32_t colorref)
{
    if (selectedDc && replaced)
        SelectObject(selectedDc, replaced);
    selectedDc = nullptr;
    replaced = nullptr;
    if (pen)
        DeleteObject(pen);
    pen = CreatePen(PS_SOLID, width, colorref);
    return pen != nullptr;
}
