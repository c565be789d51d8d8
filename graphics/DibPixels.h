#pragma once
// Reading a bitmap's pixels through GetDIBits and making 32-bit DIB sections.
#include <windows.h>

#include <cstddef>
#include <cstdint>

// Bytes of one DIB row: width x bits / 8 rounded up to a multiple of 4.
inline int DibStride(int width, int bits)
{
    return ((width * bits + 31) / 32) * 4;
}

// An uncompressed header; a negative height is top-down.
BITMAPINFO DibHeader(int width, int height, int bits);

// A 32-bit bottom-up DIB section on the screen DC; null when it cannot be made.
HBITMAP CreateDib32(int width, int height, uint32_t** bits);

// A 32-bit top-down DIB section kept from one use to the next: a fresh section's pages cost more to
// touch under Wine than the drawing on them.
class KeptDibSection {
public:
    HBITMAP bitmap = nullptr; // owned
    uint32_t* bits = nullptr; // rows of width pixels, the top row first
    int width = 0;
    int height = 0;

    KeptDibSection() = default;
    KeptDibSection(const KeptDibSection&) = delete;
    KeptDibSection& operator=(const KeptDibSection&) = delete;
    ~KeptDibSection() { Free(); }

    // A section of at least the size: kept when it is large enough, else made again as large as both
    // sizes. False (and empty) when it cannot be made. The pixels are not cleared.
    bool Ensure(int sectionWidth, int sectionHeight);
    void Free();
};

// The pixels of a bitmap in the asked depth and orientation, and its colour table.
class DibPixels {
public:
    uint32_t* data = nullptr; // rows of DibStride bytes
    size_t bytes = 0;
    RGBQUAD palette[256] = {};

    DibPixels() = default;
    DibPixels(const DibPixels&) = delete;
    DibPixels& operator=(const DibPixels&) = delete;
    ~DibPixels();

    bool Allocate(int width, int height);
    // height < 0 reads top-down.
    bool Read(HBITMAP bitmap, int width, int height, int bits);
};
