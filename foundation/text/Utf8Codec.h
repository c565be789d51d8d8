// Small inline UTF-8 helpers for the formatter and the URL decoders, which convert one unit or one
// escaped byte at a time and so cannot hand whole texts to the platform's converters.
// Invalid input becomes U+FFFD, as the platform's converters do.
#pragma once

#include <cstdint>

namespace utf8 {

constexpr uint32_t kReplacement = 0xFFFD;

inline bool IsSurrogate(uint32_t unit)
{
    return unit >= 0xD800 && unit <= 0xDFFF;
}
inline bool IsHighSurrogate(uint32_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}
inline bool IsLowSurrogate(uint32_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// Writes the UTF-8 bytes of a code point (a lone surrogate counts as U+FFFD); returns 1 to 4.
inline int EncodeCodePoint(uint32_t cp, uint8_t out[4])
{
    if (cp < 0x80) {
        out[0] = (uint8_t)cp;
        return 1;
    }
    if (cp < 0x800) {
        out[0] = (uint8_t)(0xC0 | (cp >> 6));
        out[1] = (uint8_t)(0x80 | (cp & 0x3F));
        return 2;
    }
    if (cp > 0x10FFFF || IsSurrogate(cp))
        cp = kReplacement;
    if (cp < 0x10000) {
        out[0] = (uint8_t)(0xE0 | (cp >> 12));
        out[1] = (uint8_t)(0x80 | ((cp >> 6) & 0x3F));
        out[2] = (uint8_t)(0x80 | (cp & 0x3F));
        return 3;
    }
    out[0] = (uint8_t)(0xF0 | (cp >> 18));
    out[1] = (uint8_t)(0x80 | ((cp >> 12) & 0x3F));
    out[2] = (uint8_t)(0x80 | ((cp >> 6) & 0x3F));
    out[3] = (uint8_t)(0x80 | (cp & 0x3F));
    return 4;
}

inline uint32_t CombineSurrogates(uint32_t high, uint32_t low)
{
    return 0x10000 + ((high - 0xD800) << 10) + (low - 0xDC00);
}

// Encodes UTF-16 units as they arrive one by one: a high surrogate waits for its partner,
// a surrogate without partner becomes U+FFFD. `emit(byte)` receives the bytes.
template <typename Emit>
class Utf16ToUtf8Stream {
public:
    explicit Utf16ToUtf8Stream(Emit emit) : m_emit(emit) {}

    void Put(uint32_t unit)
    {
        if (unit < 0x80 && !m_pendingHigh) {
            m_emit((uint8_t)unit);
            return;
        }
        if (m_pendingHigh) {
            uint32_t high = m_pendingHigh;
            m_pendingHigh = 0;
            if (IsLowSurrogate(unit)) {
                EmitCodePoint(CombineSurrogates(high, unit));
                return;
            }
            EmitCodePoint(kReplacement);
        }
        if (IsHighSurrogate(unit))
            m_pendingHigh = unit;
        else
            EmitCodePoint(unit);
    }

    // Ends the stream: a high surrogate still waiting becomes U+FFFD.
    void Flush()
    {
        if (m_pendingHigh) {
            m_pendingHigh = 0;
            EmitCodePoint(kReplacement);
        }
    }

private:
    void EmitCodePoint(uint32_t cp)
    {
        uint8_t bytes[4];
        int n = EncodeCodePoint(cp, bytes);
        for (int i = 0; i < n; ++i)
            m_emit(bytes[i]);
    }

    Emit m_emit;
    uint32_t m_pendingHigh = 0;
};

// Decodes UTF-8 bytes as they arrive and emits UTF-16 units through `emit(unit)`. A byte that
// cannot continue the current sequence ends it with one U+FFFD and is then taken afresh.
template <typename Emit>
class Utf8ToUtf16Stream {
public:
    explicit Utf8ToUtf16Stream(Emit emit) : m_emit(emit) {}

    void Put(uint8_t byte)
    {
        if (m_needed) {
            if (byte >= m_lower && byte <= m_upper) {
                m_cp = (m_cp << 6) | (byte & 0x3F);
                m_lower = 0x80;
                m_upper = 0xBF;
                if (--m_needed == 0)
                    EmitCodePoint(m_cp);
                return;
            }
            m_needed = 0;
            m_emit((uint16_t)kReplacement);
        }
        if (byte < 0x80) {
            m_emit((uint16_t)byte);
        } else if (byte >= 0xC2 && byte <= 0xDF) {
            Start(byte & 0x1F, 1, 0x80, 0xBF);
        } else if (byte >= 0xE0 && byte <= 0xEF) {
            Start(byte & 0x0F, 2, byte == 0xE0 ? 0xA0 : 0x80, byte == 0xED ? 0x9F : 0xBF);
        } else if (byte >= 0xF0 && byte <= 0xF4) {
            Start(byte & 0x07, 3, byte == 0xF0 ? 0x90 : 0x80, byte == 0xF4 ? 0x8F : 0xBF);
        } else {
            m_emit((uint16_t)kReplacement);
        }
    }

    // Ends the input: an unfinished sequence becomes U+FFFD.
    void Flush()
    {
        if (m_needed) {
            m_needed = 0;
            m_emit((uint16_t)kReplacement);
        }
    }

private:
    void Start(uint32_t bits, int needed, uint8_t lower, uint8_t upper)
    {
        m_cp = bits;
        m_needed = needed;
        m_lower = lower;
        m_upper = upper;
    }

    void EmitCodePoint(uint32_t cp)
    {
        if (cp >= 0x10000) {
            cp -= 0x10000;
            m_emit((uint16_t)(0xD800 + (cp >> 10)));
            m_emit((uint16_t)(0xDC00 + (cp & 0x3FF)));
        } else {
            m_emit((uint16_t)cp);
        }
    }

    Emit m_emit;
    uint32_t m_cp = 0;
    int m_needed = 0;
    uint8_t m_lower = 0x80;
    uint8_t m_upper = 0xBF;
};

} // namespace utf8
