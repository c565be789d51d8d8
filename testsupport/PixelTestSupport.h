// Helpers shared by the imaging tests: deterministic pixel bytes and a reference model of the
// conversion arithmetic written straight from the format rules, independent of the kernels.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "imaging/LImage.h"

// Deterministic pseudo-random bytes (a 32-bit LCG), so failures repeat.
inline std::vector<uint8_t> PseudoRandomBytes(size_t count, uint32_t seed)
{
    std::vector<uint8_t> bytes(count);
    uint32_t state = seed * 2654435761u + 1;
    for (auto& b : bytes) {
        state = state * 1664525u + 1013904223u;
        b = uint8_t(state >> 24);
    }
    return bytes;
}

// Fills the image's whole pixel block with PseudoRandomBytes.
inline void FillRandom(LImage& image, uint32_t seed)
{
    auto bytes = PseudoRandomBytes(image.GetByteSize32(), seed);
    std::memcpy(image.GetPixels(), bytes.data(), bytes.size());
}

// A copy of the image's whole pixel block.
// The 32-bit value (0xAARRGGBB in format 0) of the pixel at (x, y) of a 32-bit image.
inline uint32_t Pixel32At(LImage& image, int32_t x, int32_t y)
{
    uint32_t value = 0;
    std::memcpy(&value, image.GetPixels() + static_cast<size_t>(y) * image.rowStride0 + static_cast<size_t>(x) * 4, 4);
    return value;
}

inline std::vector<uint8_t> BytesOf(LImage& image)
{
    const uint8_t* p = image.GetPixels();
    return std::vector<uint8_t>(p, p + image.GetByteSize32());
}

struct RefChannels {
    int r, g, b, a;
};

inline int RefPixelSize(int format)
{
    static const int sizes[7] = {4, 3, 2, 2, 2, 4, 3};
    return sizes[format];
}

inline int RefWord(const uint8_t* p)
{
    return p[0] | (p[1] << 8);
}

// Reading a source pixel: 16-bit fields become field x 8 + field / 4 (green of 5-6-5:
// field x 4 + field / 16).
inline RefChannels RefRead(int format, const uint8_t* p)
{
    int w = RefWord(p);
    switch (format) {
    case 0:
        return {p[2], p[1], p[0], p[3]};
    case 1:
        return {p[2], p[1], p[0], 255};
    case 2: {
        int r5 = w >> 11, g6 = (w >> 5) & 63, b5 = w & 31;
        return {r5 * 8 + r5 / 4, g6 * 4 + g6 / 16, b5 * 8 + b5 / 4, 255};
    }
    case 3:
    case 4: {
        int r5 = (w >> 10) & 31, g5 = (w >> 5) & 31, b5 = w & 31;
        int a = format == 4 ? 255 : ((w & 0x8000) ? 255 : 0);
        return {r5 * 8 + r5 / 4, g5 * 8 + g5 / 4, b5 * 8 + b5 / 4, a};
    }
    case 5:
        return {p[0], p[1], p[2], p[3]};
    default:
        return {p[0], p[1], p[2], 255};
    }
}

// Writing a destination pixel: narrowing truncates; format 3 sets bit 15 for A >= 128 and
// format 4 keeps the destination word's bit 15.
inline void RefWrite(int format, uint8_t* p, RefChannels c)
{
    int w = 0;
    switch (format) {
    case 0:
        p[0] = uint8_t(c.b), p[1] = uint8_t(c.g), p[2] = uint8_t(c.r), p[3] = uint8_t(c.a);
        return;
    case 1:
        p[0] = uint8_t(c.b), p[1] = uint8_t(c.g), p[2] = uint8_t(c.r);
        return;
    case 5:
        p[0] = uint8_t(c.r), p[1] = uint8_t(c.g), p[2] = uint8_t(c.b), p[3] = uint8_t(c.a);
        return;
    case 6:
        p[0] = uint8_t(c.r), p[1] = uint8_t(c.g), p[2] = uint8_t(c.b);
        return;
    case 2:
        w = ((c.r / 8) << 11) | ((c.g / 4) << 5) | (c.b / 8);
        break;
    case 3:
        w = ((c.r / 8) << 10) | ((c.g / 8) << 5) | (c.b / 8) | (c.a >= 128 ? 0x8000 : 0);
        break;
    default:
        w = ((c.r / 8) << 10) | ((c.g / 8) << 5) | (c.b / 8) | (RefWord(p) & 0x8000);
        break;
    }
    p[0] = uint8_t(w);
    p[1] = uint8_t(w >> 8);
}
