#pragma once
// The font description passed between subsystems.
#include <cstdint>

struct LFontDesc {
    enum Unit : int32_t { UnitPoints = 1, UnitPixels = 2, UnitMillimetres = 3, UnitWorld = 4 };
    enum Style : uint32_t { StyleBold = 1, StyleItalic = 2, StyleUnderline = 4, StyleLineThrough = 8 };

    wchar_t faceName[260]; // at most 259 characters and the terminator
    float size;
    int32_t unit;   // a Unit; the drawing context draws any other value as 8 points
    float factor;   // 1.0 by default; copied with the description and reset by Set
    uint32_t style; // Style bits

    // Empty face name, size 1.0, unit 0, factor 1.0, no style bits.
    LFontDesc();

    // Face cut to 259 characters; the factor goes back to 1.0.
    void Set(const wchar_t* face, float newSize, int32_t newUnit, uint32_t newStyle);
    // Both copy all five fields, the face name whole.
    void CopyFrom(const LFontDesc& source);
    void Copy(LFontDesc& target) const;

    void SetBold(bool on);
    void SetItalic(bool on);
    void SetUnderline(bool on);

private:
    void SetStyleBit(uint32_t bit, bool on);
};
