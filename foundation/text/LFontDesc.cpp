#include "foundation/text/LFontDesc.h"

#include "foundation/text/TextHelpers.h"

#include <cstring>

LFontDesc::LFontDesc() : size(1.0f), unit(0), factor(1.0f), style(0)
{
    std::memset(faceName, 0, sizeof(faceName));
}

void LFontDesc::Set(const wchar_t* face, float newSize, int32_t newUnit, uint32_t newStyle)
{
    CopyToBufferW(faceName, face ? face : L"", sizeof(faceName) / sizeof(faceName[0]));
    size = newSize;
    unit = newUnit;
    style = newStyle;
    factor = 1.0f;
}

void LFontDesc::CopyFrom(const LFontDesc& source)
{
    if (&source == this)
        return;
    std::memcpy(faceName, source.faceName, sizeof(faceName));
    size = source.size;
    unit = source.unit;
    factor = source.factor;
    style = source.style;
}

void LFontDesc::Copy(LFontDesc& target) const
{
    target.CopyFrom(*this);
}

void LFontDesc::SetStyleBit(uint32_t bit, bool on)
{
    if (on)
        style |= bit;
    else
        style &= ~bit;
}

void LFontDesc::SetBold(bool on)
{
    SetStyleBit(StyleBold, on);
}
void LFontDesc::SetItalic(bool on)
{
    SetStyleBit(StyleItalic, on);
}
void LFontDesc::SetUnderline(bool on)
{
    SetStyleBit(StyleUnderline, on);
}
