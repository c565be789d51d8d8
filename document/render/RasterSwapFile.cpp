#include "document/render/RasterSwapFile.h"

#include "foundation/files/LFile.h"
#include "imaging/LImage.h"
#include "imaging/PixelFormat.h"

namespace {

// Pixels go to and come from the disk in blocks, so that one call never asks for gigabytes at once.
constexpr uint32_t kBlockBytes = 1u << 20;
constexpr int64_t kFourGigabytes = int64_t(1) << 32;

void PutWord(uint8_t* at, int32_t value)
{
    const uint32_t bits = static_cast<uint32_t>(value);
    at[0] = static_cast<uint8_t>(bits);
    at[1] = static_cast<uint8_t>(bits >> 8);
    at[2] = static_cast<uint8_t>(bits >> 16);
    at[3] = static_cast<uint8_t>(bits >> 24);
}

int32_t GetWord(const uint8_t* at)
{
    return static_cast<int32_t>(uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24);
}

void EncodeDescriptor(const LImageFormat& format, uint8_t* bytes)
{
    const int32_t words[kSwapDescriptorWords] = {
            format.format,       format.width,        format.height,        format.xResolution, format.yResolution,
            format.stride0,      format.stride1,      format.stride2,       format.plane1Width, format.plane2Width,
            format.plane1Height, format.plane2Height, format.indirectPlanes};
    for (uint32_t i = 0; i < kSwapDescriptorWords; ++i)
        PutWord(bytes + 4 * i, words[i]);
}

LImageFormat DecodeDescriptor(const uint8_t* bytes)
{
    int32_t words[kSwapDescriptorWords];
    for (uint32_t i = 0; i < kSwapDescriptorWords; ++i)
        words[i] = GetWord(bytes + 4 * i);
    LImageFormat format;
    format.format = words[0];
    format.width = words[1];
    format.height = words[2];
    format.xResolution = words[3];
    format.yResolution = words[4];
    format.stride0 = words[5];
    format.stride1 = words[6];
    format.stride2 = words[7];
    format.plane1Width = words[8];
    format.plane2Width = words[9];
    format.plane1Height = words[10];
    format.plane2Height = words[11];
    format.indirectPlanes = words[12];
    return format;
}

// The pixel byte count of a descriptor that the store can have written, or -1.
int64_t CheckedPixelBytes(const LImageFormat& format)
{
    if (!IsRgbFormat(format.format) || format.width <= 0 || format.height <= 0)
        return -1;
    if (format.stride1 != 0 || format.stride2 != 0 || format.plane1Width != 0 || format.plane2Width != 0 ||
        format.plane1Height != 0 || format.plane2Height != 0 || format.indirectPlanes != 0)
        return -1;
    const int32_t rowBytes = format.GetDefaultStride();
    if (rowBytes <= 0 || format.stride0 < rowBytes)
        return -1;
    const int64_t bytes = int64_t(format.height) * format.stride0; // both below 2^31: no overflow
    return bytes < kFourGigabytes ? bytes : -1;
}

} // namespace

bool WriteSwapFile(const wchar_t* path, LImage& image)
{
    if (!path || !image.IsValid() || CheckedPixelBytes(image.format) < 0)
        return false;
    const uint8_t* pixels = image.GetPixels();
    if (!pixels || image.format.indirectPlanes != 0)
        return false;
    const int64_t total = CheckedPixelBytes(image.format);
    LFile file;
    if (!file.OpenReadWrite(path))
        return false;
    uint8_t descriptor[kSwapDescriptorBytes];
    EncodeDescriptor(image.format, descriptor);
    if (file.Write(descriptor, kSwapDescriptorBytes) != kSwapDescriptorBytes)
        return false;
    for (int64_t done = 0; done < total;) {
        const uint32_t block = total - done < kBlockBytes ? uint32_t(total - done) : kBlockBytes;
        if (file.Write(pixels + done, block) != block)
            return false;
        done += block;
    }
    return true;
}

bool ReadSwapFile(const wchar_t* path, LImage& image)
{
    image.Free();
    LFile file;
    if (!path || !file.OpenRead(path))
        return false;
    const uint64_t fileSize = file.GetSize();
    uint8_t bytes[kSwapDescriptorBytes];
    if (fileSize < kSwapDescriptorBytes || file.Read(bytes, kSwapDescriptorBytes) != kSwapDescriptorBytes)
        return false;
    const LImageFormat descriptor = DecodeDescriptor(bytes);
    const int64_t total = CheckedPixelBytes(descriptor);
    if (total < 0 || uint64_t(total) > fileSize - kSwapDescriptorBytes)
        return false;

    image.CreateWithStride(descriptor, descriptor.stride0);
    uint8_t* pixels = image.IsValid() ? image.GetBuffer() : nullptr;
    if (!pixels || image.GetByteSize() != total) {
        image.Free();
        return false;
    }
    image.format.xResolution = descriptor.xResolution;
    image.format.yResolution = descriptor.yResolution;
    for (int64_t done = 0; done < total;) {
        const uint32_t block = total - done < kBlockBytes ? uint32_t(total - done) : kBlockBytes;
        if (file.Read(pixels + done, block) != block) {
            image.Free();
            return false;
        }
        done += block;
    }
    return true;
}
