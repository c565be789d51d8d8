// What the tests of this folder's codecs share: fixtures from codecs/raster/tests/data, decoding and
// encoding through memory streams, and reading pixels back.
#pragma once

#include <cstdint>
#include <string>

#include "codecs/raster/RasterStreams.h"
#include "foundation/memory/LBuffer.h"
#include "foundation/streams/LMemoryReadStream.h"
#include "foundation/streams/LMemoryWriteStream.h"
#include "imaging/LImage.h"
#include "testsupport/TestDataFiles.h"

namespace rastertest {

// QUORVEL_TEST_DATA is codecs/tests/data; this folder's fixtures sit beside it.
inline std::string Fixture(const std::wstring& name)
{
    std::wstring codecsData = TestDataPath(L"");
    if (codecsData.empty())
        return std::string();
    const std::wstring tail = L"tests\\data\\";
    if (codecsData.size() < tail.size())
        return std::string();
    codecsData.resize(codecsData.size() - tail.size());
    return ReadWholeFile((codecsData + L"raster\\tests\\data\\" + name).c_str());
}

template <typename Decoder>
int Decode(Decoder decoder, const std::string& bytes, LImage& image, int32_t* bits = nullptr)
{
    LMemoryReadStream stream;
    stream.SetMemory(bytes.data(), bytes.size());
    DibMemorySource source(stream);
    int32_t sourceBits = 0;
    const int result = decoder(source, image, sourceBits, nullptr);
    if (bits)
        *bits = sourceBits;
    return result;
}

// Encodes through a memory stream; `encode` is called with the sink.
template <typename EncodeBody>
int Encode(EncodeBody encode, std::string& bytes)
{
    LBuffer buffer;
    LMemoryWriteStream stream;
    stream.Attach(buffer);
    DibMemorySink sink(stream);
    const int result = encode(sink);
    bytes.assign(reinterpret_cast<const char*>(buffer.data), buffer.size);
    return result;
}

// The pixel at (x, y) of a format 0 or 1 image as 0xAARRGGBB (alpha 0xFF for format 1).
inline uint32_t Pixel(LImage& image, int32_t x, int32_t y)
{
    const int32_t step = image.format.format == 0 ? 4 : 3;
    const uint8_t* p = image.GetPixels() + int64_t(y) * image.rowStride0 + x * step;
    const uint32_t alpha = step == 4 ? p[3] : 0xFF;
    return alpha << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
}

inline void SetPixel(LImage& image, int32_t x, int32_t y, uint32_t argb)
{
    const int32_t step = image.format.format == 0 ? 4 : 3;
    uint8_t* p = image.GetPixels() + int64_t(y) * image.rowStride0 + x * step;
    p[0] = uint8_t(argb);
    p[1] = uint8_t(argb >> 8);
    p[2] = uint8_t(argb >> 16);
    if (step == 4)
        p[3] = uint8_t(argb >> 24);
}

// True when both images have the same size and the same B, G, R (and A of format 0 on both) bytes.
inline bool SamePixels(LImage& a, LImage& b)
{
    if (a.format.width != b.format.width || a.format.height != b.format.height)
        return false;
    const uint32_t mask = a.format.format == 0 && b.format.format == 0 ? 0xFFFFFFFFu : 0x00FFFFFFu;
    for (int32_t y = 0; y < a.format.height; ++y)
        for (int32_t x = 0; x < a.format.width; ++x)
            if ((Pixel(a, x, y) & mask) != (Pixel(b, x, y) & mask))
                return false;
    return true;
}

// A width x height image of format 1 or 0 with a pattern of many colours.
inline void MakePattern(LImage& image, int32_t format, int32_t width, int32_t height)
{
    image.Create(format, width, height);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            SetPixel(image, x, y,
                     0xFF000000u | uint32_t((x * 37 + y) & 0xFF) << 16 | uint32_t((y * 11) & 0xFF) << 8 |
                             uint32_t((x ^ y) & 0xFF));
}

} // namespace rastertest
