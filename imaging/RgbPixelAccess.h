// Compile-time readers and writers of one pixel of the RGB-class formats 0 to 6, with the
// conversion arithmetic every converter shares: 16-bit fields widen by bit replication,
// narrowing keeps the top bits, format 3 takes its alpha bit from A >= 128 and format 4
// leaves bit 15 of the destination word as it was. Conversion loops instantiate these
// per format pair so that nothing is called per pixel.
#pragma once

#include <cstdint>
#include <cstring>

#include "imaging/PackedPixels.h"

struct RgbaChannels {
    uint32_t r, g, b, a;
};

template <int Format>
struct RgbPixel;

template <>
struct RgbPixel<0> {
    static constexpr int kSize = 4;
    static RgbaChannels Read(const uint8_t* p) { return {p[2], p[1], p[0], p[3]}; }
    static void Write(uint8_t* p, RgbaChannels c)
    {
        uint32_t v = c.b | (c.g << 8) | (c.r << 16) | (c.a << 24);
        std::memcpy(p, &v, 4);
    }
};

template <>
struct RgbPixel<1> {
    static constexpr int kSize = 3;
    static RgbaChannels Read(const uint8_t* p) { return {p[2], p[1], p[0], 255}; }
    static void Write(uint8_t* p, RgbaChannels c)
    {
        p[0] = uint8_t(c.b);
        p[1] = uint8_t(c.g);
        p[2] = uint8_t(c.r);
    }
};

template <>
struct RgbPixel<2> {
    static constexpr int kSize = 2;
    static RgbaChannels Read(const uint8_t* p)
    {
        uint32_t w = LoadWord16(p);
        return {Expand5To8(w >> 11), Expand6To8((w >> 5) & 0x3F), Expand5To8(w & 0x1F), 255};
    }
    static void Write(uint8_t* p, RgbaChannels c) { StoreWord16(p, Pack565(c.r, c.g, c.b)); }
};

template <>
struct RgbPixel<3> {
    static constexpr int kSize = 2;
    static RgbaChannels Read(const uint8_t* p)
    {
        uint32_t w = LoadWord16(p);
        return {Expand5To8((w >> 10) & 0x1F), Expand5To8((w >> 5) & 0x1F), Expand5To8(w & 0x1F),
                (w & 0x8000) ? 255u : 0u};
    }
    static void Write(uint8_t* p, RgbaChannels c)
    {
        StoreWord16(p, uint16_t(Pack555Fields(c.r, c.g, c.b) | ((c.a & 0x80) << 8)));
    }
};

template <>
struct RgbPixel<4> {
    static constexpr int kSize = 2;
    static RgbaChannels Read(const uint8_t* p)
    {
        uint32_t w = LoadWord16(p);
        return {Expand5To8((w >> 10) & 0x1F), Expand5To8((w >> 5) & 0x1F), Expand5To8(w & 0x1F), 255};
    }
    // Bit 15 is not part of the format: the destination word keeps it.
    static void Write(uint8_t* p, RgbaChannels c)
    {
        StoreWord16(p, uint16_t(Pack555Fields(c.r, c.g, c.b) | (LoadWord16(p) & 0x8000)));
    }
};

template <>
struct RgbPixel<5> {
    static constexpr int kSize = 4;
    static RgbaChannels Read(const uint8_t* p) { return {p[0], p[1], p[2], p[3]}; }
    static void Write(uint8_t* p, RgbaChannels c)
    {
        uint32_t v = c.r | (c.g << 8) | (c.b << 16) | (c.a << 24);
        std::memcpy(p, &v, 4);
    }
};

template <>
struct RgbPixel<6> {
    static constexpr int kSize = 3;
    static RgbaChannels Read(const uint8_t* p) { return {p[0], p[1], p[2], 255}; }
    static void Write(uint8_t* p, RgbaChannels c)
    {
        p[0] = uint8_t(c.r);
        p[1] = uint8_t(c.g);
        p[2] = uint8_t(c.b);
    }
};
