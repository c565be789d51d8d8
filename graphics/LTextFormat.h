#pragma once
// LTextFormat: how a text is laid out in a rectangle; turned into GDI+ string formats by the drawing
// context and the path's text outline.
#include "graphics/GdipForward.h"

#include <cstdint>

struct LTextFormat {
    enum Align : int { Near = 0, Centre = 1, Far = 2 };
    enum Trim : int { TrimNone = 0, TrimCharacter = 1, TrimWord = 2, TrimEllipsisCharacter = 3 };
    enum Prefix : int { PrefixNone = 0, PrefixShow = 1, PrefixHide = 2 };

    int horizontalAlignment;
    int verticalAlignment;
    int wrap; // non-zero wraps
    int trimming;
    int hotkeyPrefix;
    uint8_t clip; // non-zero clips to the layout rectangle
    float reserved;

    // Near, near, wrap on, no trimming, no prefix, clip on.
    LTextFormat()
            : horizontalAlignment(Near), verticalAlignment(Near), wrap(1), trimming(TrimNone), hotkeyPrefix(PrefixNone),
              clip(1), reserved(0.0f)
    {}

    // All zeros: near, near, no wrapping, no trimming, no prefix, no clipping.
    static LTextFormat Zeroed()
    {
        LTextFormat format;
        format.wrap = 0;
        format.clip = 0;
        return format;
    }
};

// GDI+ string format flags the formats use.
enum : int {
    kStringFormatMeasureTrailingSpaces = 0x0800,
    kStringFormatNoWrap = 0x1000,
    kStringFormatLineLimit = 0x2000,
    kStringFormatNoClip = 0x4000,
};

// A new string format (no flags, neutral language): alignments, trimming, the hotkey prefix when
// asked, and exactly NoWrap when wrap is 0 plus NoClip when clip is 0. Null when GDI+ fails.
Gdiplus::GpStringFormat* CreatePlainStringFormat(const LTextFormat& format, bool withHotkeyPrefix);
// A clone of the generic typographic format set from the record; flags: the generic ones without
// LineLimit plus MeasureTrailingSpaces; wrap on clears NoWrap and LineLimit, off sets NoWrap; clip on
// clears NoClip, off sets it.
Gdiplus::GpStringFormat* CreateTypographicStringFormat(const LTextFormat& format);
// The generic typographic format without LineLimit, with NoWrap, NoClip and MeasureTrailingSpaces.
Gdiplus::GpStringFormat* CreatePointStringFormat();
