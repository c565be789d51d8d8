// Helpers of the raster codec tests: fixtures in codecs/raster/tests/data (reached from the codecs
// test program's data folder), decoding and encoding through the dispatcher over memory, and a
// processor scaler standing in for the UI toolkit's drawing scaler, which this program lacks.
#pragma once

#include <algorithm>
#include <cstring>
#include <string>

#include "codecs/ImageCodecs.h"
#include "foundation/memory/LBuffer.h"
#include "foundation/streams/LMemoryReadStream.h"
#include "foundation/streams/LMemoryWriteStream.h"
#include "foundation/threads/LNullTaskContext.h"
#include "imaging/ImageScalers.h"
#include "imaging/LImage.h"
#include "imaging/LImageSaveOptions.h"
#include "imaging/ops/SampleImageNearest.h"
#include "testsupport/GuardedBytes.h"
#include "testsupport/TestDataFiles.h"
#include "foundation/memory/LMemory.h"

#include <atomic>

#include <gtest/gtest.h>

inline std::string ReadRasterFixture(const wchar_t* name)
{
    return ReadTestDataFile((std::wstring(L"..\\..\\raster\\tests\\data\\") + name).c_str());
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

inline const uint8_t* PixelAt(LImage& image, int32_t x, int32_t y)
{
    const int step = image.format.format == 0 ? 4 : 3;
    return image.GetPixels() + size_t(y) * image.rowStride0 + size_t(x) * step;
}

// Nearest-neighbour sampling in place of the drawing scaler for the test's lifetime.
class CpuScalerScope {
public:
    CpuScalerScope() : m_previous(GetDrawingImageScaler()) { InstallDrawingImageScaler(&Scale); }
    ~CpuScalerScope() { InstallDrawingImageScaler(m_previous); }

private:
    static bool Scale(LImage& destination, LImage& source)
    {
        if (destination.format.format != source.format.format)
            return false;
        return SampleImageNearest(nullptr, 0, 0, source.format.width, source.format.height, destination, source) == 0;
    }
    ImageScaler m_previous;
};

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
