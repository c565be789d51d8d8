// GlyphCache: anti-aliased glyph coverage bitmaps of GDI fonts, rasterised once per font and character and
// drawn straight into 32-bit pixels. Wine's GDI+ rasterises every glyph of every DrawString call again; a
// document drawn many times (every canvas render, every preview) draws its characters from here instead.
// One process-wide cache under its own lock.
#pragma once

#include "foundation/text/LFontDesc.h"

#include <windows.h>

#include <cstdint>

// Where a run of glyphs goes: 32-bit straight-alpha pixels (blue, green, red, alpha) with their stride.
struct GlyphTarget {
    uint8_t* pixels;
    int32_t stride;
    int32_t width;
    int32_t height;
};

class GlyphCache {
public:
    static GlyphCache& Shared();

    GlyphCache();
    ~GlyphCache();
    GlyphCache(const GlyphCache&) = delete;
    GlyphCache& operator=(const GlyphCache&) = delete;

    // Draws count characters (no surrogates) of the font (world units taken as pixels), the i-th with its
    // left edge at x + advances[0] + ... + advances[i - 1] and its baseline at baseline, in colour (a
    // COLORREF) and alpha. False, with nothing drawn, when the font cannot be made.
    bool DrawRun(const GlyphTarget& target, const LFontDesc& font, const wchar_t* text, uint32_t count,
                 const float* advances, float x, float baseline, uint32_t colour, uint8_t alpha);

private:
    struct Glyph {
        uint32_t key; // character + 1; 0 for an empty slot
        int16_t originX;
        int16_t originY;
        uint16_t width;
        uint16_t height;
        uint32_t stride;
        uint8_t* coverage; // 0 to 64, rows of stride bytes; null for a blank glyph
    };
    struct Face {
        LFontDesc desc;
        HFONT font;
        Glyph* table;
        uint32_t capacity;
        uint32_t count;
    };
    static constexpr uint32_t kMaxFaces = 32;

    CRITICAL_SECTION m_lock;
    HDC m_dc = nullptr;
    Face m_faces[kMaxFaces];
    uint32_t m_faceCount = 0;

    Face* FaceFor(const LFontDesc& font);
    const Glyph* GlyphFor(Face& face, wchar_t character);
    void DropFaces();
};
