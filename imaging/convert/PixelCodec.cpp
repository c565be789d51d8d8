#include "imaging/convert/PixelCodec.h"

#include <cstring>

#include "imaging/PackedPixels.h"

uint8_t ExpandField5Rounded(uint32_t x)
{
    // Bit replication is off by one at four values; those are mended.
    uint32_t v = Expand5To8(x & 0x1F);
    if (v == 24 || v == 57)
        ++v;
    else if (v == 198 || v == 231)
        --v;
    return uint8_t(v);
}

uint8_t ExpandField6Rounded(uint32_t x)
{
    uint32_t v = Expand6To8(x & 0x3F);
    if (v >= 44 && v <= 60)
        ++v;
    else if (v >= 195 && v <= 211)
        --v;
    return uint8_t(v);
}

namespace {

void ReadBGRA32(const uint8_t* p, uint8_t* q)
{
    std::memcpy(q, p, 4);
}

void ReadBGR24(const uint8_t* p, uint8_t* q)
{
    q[0] = p[0];
    q[1] = p[1];
    q[2] = p[2];
    q[3] = 255;
}

void Read565(const uint8_t* p, uint8_t* q)
{
    uint32_t w = LoadWord16(p);
    q[0] = ExpandField5Rounded(w);
    q[1] = ExpandField6Rounded(w >> 5);
    q[2] = ExpandField5Rounded(w >> 11);
    q[3] = 255;
}

void Read555Colours(uint32_t w, uint8_t* q)
{
    q[0] = ExpandField5Rounded(w);
    q[1] = ExpandField5Rounded(w >> 5);
    q[2] = ExpandField5Rounded(w >> 10);
}

void Read1555(const uint8_t* p, uint8_t* q)
{
    uint32_t w = LoadWord16(p);
    Read555Colours(w, q);
    q[3] = (w & 0x8000) ? 255 : 0;
}

void Read555(const uint8_t* p, uint8_t* q)
{
    Read555Colours(LoadWord16(p), q);
    q[3] = 255;
}

void ReadRGBA32(const uint8_t* p, uint8_t* q)
{
    q[0] = p[2];
    q[1] = p[1];
    q[2] = p[0];
    q[3] = p[3];
}

void ReadRGB24(const uint8_t* p, uint8_t* q)
{
    q[0] = p[2];
    q[1] = p[1];
    q[2] = p[0];
    q[3] = 255;
}

void ReadIndexed8(const uint8_t* p, uint8_t* q)
{
    q[0] = p[0];
    q[1] = 0;
    q[2] = 0;
    q[3] = 255;
}

// Pixels that cannot be read show as opaque magenta.
void ReadMissing(const uint8_t*, uint8_t* q)
{
    q[0] = 255;
    q[1] = 0;
    q[2] = 255;
    q[3] = 255;
}

void WriteBGRA32(uint8_t* p, const uint8_t* q)
{
    std::memcpy(p, q, 4);
}

void WriteBGR24(uint8_t* p, const uint8_t* q)
{
    p[0] = q[0];
    p[1] = q[1];
    p[2] = q[2];
}

void Write565(uint8_t* p, const uint8_t* q)
{
    StoreWord16(p, PackBGRTo565(q));
}

// Formats 3 and 4 are written alike: bit 15 receives the top bit of A.
void Write1555(uint8_t* p, const uint8_t* q)
{
    StoreWord16(p, PackBGRATo1555(q));
}

void WriteRGBA32(uint8_t* p, const uint8_t* q)
{
    p[0] = q[2];
    p[1] = q[1];
    p[2] = q[0];
    p[3] = q[3];
}

void WriteRGB24(uint8_t* p, const uint8_t* q)
{
    p[0] = q[2];
    p[1] = q[1];
    p[2] = q[0];
}

void WriteIndexed8(uint8_t* p, const uint8_t* q)
{
    p[0] = q[0];
}

void WriteNothing(uint8_t*, const uint8_t*)
{}

} // namespace

PixelReader GetPixelReader(int32_t format)
{
    switch (format) {
    case 0:
        return ReadBGRA32;
    case 1:
        return ReadBGR24;
    case 2:
        return Read565;
    case 3:
        return Read1555;
    case 4:
        return Read555;
    case 5:
        return ReadRGBA32;
    case 6:
        return ReadRGB24;
    case 12:
        return ReadIndexed8;
    default:
        return ReadMissing;
    }
}

PixelWriter GetPixelWriter(int32_t format)
{
    switch (format) {
    case 0:
        return WriteBGRA32;
    case 1:
        return WriteBGR24;
    case 2:
        return Write565;
    case 3:
    case 4:
        return Write1555;
    case 5:
        return WriteRGBA32;
    case 6:
        return WriteRGB24;
    case 12:
        return WriteIndexed8;
    default:
        return WriteNothing;
    }
}
