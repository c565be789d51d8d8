// Pack and unpack helpers between one 16-bit pixel word (5-6-5, 5-5-5 or 1-5-5-5) and
// 3 or 4 bytes of 8-bit channels. Unpacking replicates each field's top bits into the low
// bits; packing keeps the top 5 or 6 bits of each channel (no rounding, no dithering).
#pragma once

#include <cstdint>
#include <cstring>

inline uint16_t LoadWord16(const uint8_t* p)
{
    uint16_t w;
    std::memcpy(&w, p, 2);
    return w;
}

inline void StoreWord16(uint8_t* p, uint16_t w)
{
    std::memcpy(p, &w, 2);
}

inline uint32_t LoadWord32(const uint8_t* p)
{
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

inline void StoreWord32(uint8_t* p, uint32_t v)
{
    std::memcpy(p, &v, 4);
}

inline uint32_t Expand5To8(uint32_t x)
{
    return (x << 3) | (x >> 2);
}
inline uint32_t Expand6To8(uint32_t x)
{
    return (x << 2) | (x >> 4);
}

// --- 5-6-5 words: red bits 11-15, green bits 5-10, blue bits 0-4 ---

inline void Unpack565ToBGR(uint16_t w, uint8_t* out)
{
    out[0] = uint8_t(Expand5To8(w & 0x1F));
    out[1] = uint8_t(Expand6To8((w >> 5) & 0x3F));
    out[2] = uint8_t(Expand5To8(w >> 11));
}

inline void Unpack565ToRGB(uint16_t w, uint8_t* out)
{
    out[0] = uint8_t(Expand5To8(w >> 11));
    out[1] = uint8_t(Expand6To8((w >> 5) & 0x3F));
    out[2] = uint8_t(Expand5To8(w & 0x1F));
}

inline void Unpack565ToBGRA(uint16_t w, uint8_t* out)
{
    Unpack565ToBGR(w, out);
    out[3] = 255;
}

inline void Unpack565ToRGBA(uint16_t w, uint8_t* out)
{
    Unpack565ToRGB(w, out);
    out[3] = 255;
}

// --- 5-5-5 words (bit 15 ignored) and 1-5-5-5 words (bit 15 is the alpha bit) ---

inline void Unpack555ToBGR(uint16_t w, uint8_t* out)
{
    out[0] = uint8_t(Expand5To8(w & 0x1F));
    out[1] = uint8_t(Expand5To8((w >> 5) & 0x1F));
    out[2] = uint8_t(Expand5To8((w >> 10) & 0x1F));
}

inline void Unpack555ToRGB(uint16_t w, uint8_t* out)
{
    out[0] = uint8_t(Expand5To8((w >> 10) & 0x1F));
    out[1] = uint8_t(Expand5To8((w >> 5) & 0x1F));
    out[2] = uint8_t(Expand5To8(w & 0x1F));
}

inline void Unpack555ToBGRA(uint16_t w, uint8_t* out)
{
    Unpack555ToBGR(w, out);
    out[3] = 255;
}

inline void Unpack555ToRGBA(uint16_t w, uint8_t* out)
{
    Unpack555ToRGB(w, out);
    out[3] = 255;
}

inline void Unpack1555ToBGRA(uint16_t w, uint8_t* out)
{
    Unpack555ToBGR(w, out);
    out[3] = (w & 0x8000) ? 255 : 0;
}

inline void Unpack1555ToRGBA(uint16_t w, uint8_t* out)
{
    Unpack555ToRGB(w, out);
    out[3] = (w & 0x8000) ? 255 : 0;
}

// --- packing ---

inline uint16_t Pack565(uint32_t r, uint32_t g, uint32_t b)
{
    return uint16_t(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
}

inline uint16_t PackBGRTo565(const uint8_t* bgr)
{
    return Pack565(bgr[2], bgr[1], bgr[0]);
}
inline uint16_t PackRGBTo565(const uint8_t* rgb)
{
    return Pack565(rgb[0], rgb[1], rgb[2]);
}

// The three colour fields of a 5-5-5 word, bit 15 clear.
inline uint16_t Pack555Fields(uint32_t r, uint32_t g, uint32_t b)
{
    return uint16_t(((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3));
}

inline uint16_t Pack1555Opaque(uint32_t r, uint32_t g, uint32_t b)
{
    return uint16_t(Pack555Fields(r, g, b) | 0x8000);
}
inline uint16_t PackBGRTo1555Opaque(const uint8_t* bgr)
{
    return Pack1555Opaque(bgr[2], bgr[1], bgr[0]);
}
inline uint16_t PackRGBTo1555Opaque(const uint8_t* rgb)
{
    return Pack1555Opaque(rgb[0], rgb[1], rgb[2]);
}

// Bit 15 is the top bit of alpha: set for A of 128 or more.
inline uint16_t PackBGRATo1555(const uint8_t* bgra)
{
    return uint16_t(Pack555Fields(bgra[2], bgra[1], bgra[0]) | ((bgra[3] & 0x80) << 8));
}

inline uint16_t PackRGBATo1555(const uint8_t* rgba)
{
    return uint16_t(Pack555Fields(rgba[0], rgba[1], rgba[2]) | ((rgba[3] & 0x80) << 8));
}

// 5-5-5 packs leave bit 15 of the destination word as it was: `oldWord` is that word.
inline uint16_t PackBGRTo555(const uint8_t* bgr, uint16_t oldWord)
{
    return uint16_t(Pack555Fields(bgr[2], bgr[1], bgr[0]) | (oldWord & 0x8000));
}

inline uint16_t PackRGBTo555(const uint8_t* rgb, uint16_t oldWord)
{
    return uint16_t(Pack555Fields(rgb[0], rgb[1], rgb[2]) | (oldWord & 0x8000));
}

// --- repacking between 16-bit layouts ---

// Red and blue copied, the five green bits widened to six as (g << 1) | (g >> 4).
inline uint16_t Convert555To565(uint16_t w)
{
    uint32_t g = (w >> 5) & 0x1F;
    return uint16_t(((w & 0x7C00) << 1) | (((g << 1) | (g >> 4)) << 5) | (w & 0x1F));
}

// Red and blue copied, the top five of the six green bits kept.
inline uint16_t Convert565To555Fields(uint16_t w)
{
    return uint16_t(((w >> 1) & 0x7C00) | ((w >> 1) & 0x03E0) | (w & 0x1F));
}

inline uint16_t Convert565To1555Opaque(uint16_t w)
{
    return uint16_t(Convert565To555Fields(w) | 0x8000);
}

inline uint16_t Convert565To555(uint16_t w, uint16_t oldWord)
{
    return uint16_t(Convert565To555Fields(w) | (oldWord & 0x8000));
}

// A row of n 32-bit B,G,R,A pixels into n 5-6-5 words (alpha dropped), eight pixels per step.
void PackBGRARowTo565(const uint8_t* src, int32_t n, uint16_t* dst);
