// TextMeasureContext: the one process-wide place where the rich-text engine measures text. A 1 x 1 pixel
// image with GDI+ graphics on it, the selected font and a critical section: every measurement locks the
// section, selects its font, measures and unlocks, so documents can be laid out from the user-interface
// thread and from render threads alike.
//
// Each distinct character is measured once per font: the widths are kept in a cache keyed by the font and
// the character, so the numbers stay those of a measure of that character alone.
#pragma once

#include "foundation/text/LFontDesc.h"

#include <windows.h>

#include <cstdint>

#include <cwchar>

class LGraphics;
class LImage;
class LImageGraphics;

class TextMeasureContext {
public:
    // The shared context, made on first use (GDI+ must be started); it lives until the process ends.
    static TextMeasureContext& Shared();

    TextMeasureContext();
    ~TextMeasureContext();
    TextMeasureContext(const TextMeasureContext&) = delete;
    TextMeasureContext& operator=(const TextMeasureContext&) = delete;

    void Lock() { EnterCriticalSection(&m_lock); }
    void Unlock() { LeaveCriticalSection(&m_lock); }

    // The callers below hold the lock. Selects the font for the following measurements (an unknown face
    // measures as Arial; a size of 0 or less measures everything as 0).
    void SetFont(const LFontDesc& font);
    // Width and height of the character of units code units (1, or 2 for a surrogate pair) at text.
    void MeasureChar(const wchar_t* text, uint32_t units, float* width, float* height);
    // Width and height of count code units measured together (not cached).
    void Measure(const wchar_t* text, uint32_t count, float* width, float* height);
    // Ascent and descent of the selected font in world units.
    float Ascent();
    float Descent();

private:
    struct CharEntry {
        uint32_t key; // the character + 1; 0 for an empty slot
        float width;
        float height;
    };
    struct FontEntry {
        LFontDesc desc;
        float ascent;
        float descent;
        bool metricsKnown;
        CharEntry* table; // open addressing, capacity a power of two
        uint32_t capacity;
        uint32_t count;
    };
    static constexpr uint32_t kMaxFonts = 64;

    CRITICAL_SECTION m_lock;
    LImage* m_image = nullptr;
    LImageGraphics* m_graphics = nullptr;
    FontEntry m_fonts[kMaxFonts];
    uint32_t m_fontCount = 0;
    FontEntry* m_current = nullptr;
    bool m_graphicsFontCurrent = false; // the graphics' font is m_current's

    FontEntry* FindOrAddFont(const LFontDesc& font);
    void DropFonts();
    void SelectIntoGraphics();
    bool GrowTable(FontEntry& entry);
    void MeasureDirect(const wchar_t* text, uint32_t characters, float* width, float* height);
};

// Guards the shared context for the life of a scope.
class TextMeasureLock {
public:
    explicit TextMeasureLock(TextMeasureContext& context) : m_context(context) { m_context.Lock(); }
    ~TextMeasureLock() { m_context.Unlock(); }
    TextMeasureLock(const TextMeasureLock&) = delete;
    TextMeasureLock& operator=(const TextMeasureLock&) = delete;

private:
    TextMeasureContext& m_context;
};

// The same face, size, unit and style.
inline bool SameFontDesc(const LFontDesc& a, const LFontDesc& b)
{
    return a.size == b.size && a.style == b.style && a.unit == b.unit && std::wcscmp(a.faceName, b.faceName) == 0;
}
