// What the tests of this folder's codecs share: fixtures from codecs/raster/tests/data, decoding and
// encoding through memory streams (a codec's own functions, or the dispatcher over memory that ends
// against a no-access page), reading pixels back, a processor scaler standing in for the UI toolkit's
// drawing scaler (which this program lacks), and watching allocation sizes.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <string>

#include "codecs/ImageCodecs.h"
#include "codecs/raster/RasterStreams.h"
#include "foundation/memory/LBuffer.h"
#include "foundation/memory/LMemory.h"
#include "foundation/streams/LMemoryReadStream.h"
#include "foundation/streams/LMemoryWriteStream.h"
#include "foundation/threads/LNullTaskContext.h"
#include "imaging/ImageScalers.h"
#include "imaging/LImage.h"
#include "imaging/LImageSaveOptions.h"
#include "imaging/ops/SampleImageNearest.h"
#include "testsupport/CpuScalerScope.h"
#include "testsupport/GuardedBytes.h"
#include "testsupport/TestDataFiles.h"

#include <gtest/gtest.h>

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

// The bytes of the pixel at (x, y) of a format 0 or 1 image.
inline const uint8_t* PixelAt(LImage& image, int32_t x, int32_t y)
{
    const int32_t step = image.format.format == 0 ? 4 : 3;
    return image.GetPixels() + int64_t(y) * image.rowStride0 + int64_t(x) * step;
}

// The pixel at (x, y) of a format 0 or 1 image as 0xAARRGGBB (alpha 0xFF for format 1).
inline uint32_t Pixel(LImage& image, int32_t x, int32_t y)
{
    const uint8_t* p = PixelAt(image, x, y);
    const uint32_t alpha = image.format.format == 0 ? p[3] : 0xFF;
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

// Through the dispatcher, from memory that ends against a no-access page; sourceBits as the decoder
// reports it.
inline int DecodeRasterBytes(const std::string& bytes, int32_t code, LImage& image, int32_t* sourceBits = nullptr)
{
    GuardedBytes guarded(bytes.data(), bytes.size());
    LMemoryReadStream* stream = new LMemoryReadStream;
    stream->SetMemory(guarded.data(), guarded.size());
    ImageDecodeRequest request;
    request.InitMemory(stream, code, &image);
    LNullTaskContext task;
    const int result = DecodeImageStream(&task, request);
    if (sourceBits)
        *sourceBits = request.sourceBits;
    stream->Release();
    return result;
}

inline int EncodeRasterBytes(LImage& image, int32_t code, const LImageSaveOptions& options, std::string& bytes)
{
    LBuffer buffer;
    LMemoryWriteStream* stream = new LMemoryWriteStream;
    stream->Attach(buffer);
    ImageEncodeRequest request;
    request.InitMemory(&image, code, &options, stream);
    LNullTaskContext task;
    const int result = EncodeImageStream(&task, request);
    stream->Release();
    bytes.assign(reinterpret_cast<const char*>(buffer.data), buffer.size);
    return result;
}

inline uint32_t Le32At(const std::string& bytes, size_t offset)
{
    uint32_t v = 0;
    std::memcpy(&v, bytes.data() + offset, 4);
    return v;
}

inline uint32_t Le16At(const std::string& bytes, size_t offset)
{
    return uint8_t(bytes[offset]) | uint8_t(bytes[offset + 1]) << 8;
}

inline uint32_t Be16At(const std::string& bytes, size_t offset)
{
    return uint8_t(bytes[offset]) << 8 | uint8_t(bytes[offset + 1]);
}

inline uint32_t Be32At(const std::string& bytes, size_t offset)
{
    return Be16At(bytes, offset) << 16 | Be16At(bytes, offset + 2);
}

// Records the largest request LMalloc sees while it lives.
class LargestAllocationScope {
public:
    LargestAllocationScope() : m_previous(SetAllocationObserverForTesting(&Observe)) { Largest() = 0; }
    ~LargestAllocationScope() { SetAllocationObserverForTesting(m_previous); }
    size_t Get() const { return Largest(); }

private:
    static std::atomic<size_t>& Largest()
    {
        static std::atomic<size_t> largest{0};
        return largest;
    }
    static bool Observe(size_t size)
    {
        size_t seen = Largest().load();
        while (size > seen && !Largest().compare_exchange_weak(seen, size)) {
        }
        return true;
    }
    AllocationObserver m_previous;
};

// Every single-bit flip in the first bytes of a file decodes or fails with 2, never reading past the
// input.
inline void ExpectBitFlipsDecodeOrFail(const std::string& bytes, int32_t code, size_t headerBytes)
{
    const size_t bits = 8 * std::min(headerBytes, bytes.size());
    for (size_t bit = 0; bit < bits; ++bit) {
        std::string flipped = bytes;
        flipped[bit / 8] = char(flipped[bit / 8] ^ (1 << (bit % 8)));
        LImage image;
        const int result = DecodeRasterBytes(flipped, code, image);
        ASSERT_TRUE(result == 0 || result == 2) << bit;
    }
}

} // namespace rastertest
