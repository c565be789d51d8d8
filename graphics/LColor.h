#pragma once
// LColor: a COLORREF with an alpha byte, the colour record of every drawing call.
#include <cstdint>

// GDI+ ARGB of a COLORREF and an alpha: alpha << 24 | red << 16 | green << 8 | blue.
inline uint32_t ArgbFrom(uint32_t colorref, uint8_t alpha)
{
    const uint32_t red = colorref & 0xFF;
    const uint32_t green = (colorref >> 8) & 0xFF;
    const uint32_t blue = (colorref >> 16) & 0xFF;
    return static_cast<uint32_t>(alpha) << 24 | red << 16 | green << 8 | blue;
}

// A plain COLORREF where GDI+ needs a colour is taken as opaque.
inline uint32_t ArgbFromRgb(uint32_t colorref)
{
    return ArgbFrom(colorref, 255);
}

#pragma pack(push, 1)
struct LColor {
    uint32_t colour; // COLORREF: red in the low byte, then green, then blue, high byte 0
    uint8_t alpha;   // 255 opaque

    static LColor Opaque(uint32_t colorref) { return LColor{colorref, 255}; }

    bool Equals(const LColor& other) const { return colour == other.colour && alpha == other.alpha; }
    bool operator==(const LColor& other) const { return Equals(other); }
    bool operator!=(const LColor& other) const { return !Equals(other); }

    // GDI+ ARGB: alpha << 24 | red << 16 | green << 8 | blue.
    uint32_t ToArgb() const { return ArgbFrom(colour, alpha); }
};
#pragma pack(pop)
static_assert(sizeof(LColor) == 5, "LColor is a packed 5-byte record");
