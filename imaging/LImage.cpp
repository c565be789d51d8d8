#include "imaging/LImage.h"

#include <cstring>

#include "foundation/memory/LMemory.h"
#include "foundation/system/SystemInfo.h"
#include "imaging/gpu/GpuTextures.h"
#include "imaging/ImageRowCursor.h"
#include "imaging/PixelFormat.h"

namespace {

constexpr int64_t kFourGigabytes = int64_t(1) << 32;

int64_t LumaRows(const LImageFormat& f)
{
    // The luma plane of format 10 counts an odd height as the next even one.
    return int64_t(f.height) + (f.format == kPixelFormatNv12 ? (f.height & 1) : 0);
}

} // namespace

LImage::LImage(const LImageFormat& descriptor)
{
    CreateWithFormat(descriptor);
}

LImage::~LImage()
{
    delete storage;
}

bool LImage::SameSize(const LImage& a, const LImage& b)
{
    return a.format.width == b.format.width && a.format.height == b.format.height;
}

bool LImage::PixelsEqual(LImage& a, LImage& b)
{
    if (!a.IsValid() || !b.IsValid() || a.format.format != b.format.format || !SameSize(a, b))
        return false;
    const int32_t format = a.format.format;
    struct Plane {
        const uint8_t* a;
        const uint8_t* b;
        uint32_t strideA, strideB;
        int64_t rowBytes;
        int32_t rows;
    } planes[3] = {};
    int32_t count = 1;
    const int32_t height = a.format.height;
    planes[0] = {a.GetPixels(),
                 b.GetPixels(),
                 a.rowStride0,
                 b.rowStride0,
                 IsPlanarFormat(format) ? a.format.width : (int64_t(a.format.width) * GetBitsPerPixel(format) + 7) / 8,
                 height};
    if (IsPlanarFormat(format)) {
        if (a.format.GetPlane1Width() != b.format.GetPlane1Width() ||
            a.format.GetPlaneHeight() != b.format.GetPlaneHeight())
            return false;
        const int32_t chromaRows = a.format.GetPlaneHeight();
        if (format == kPixelFormatNv12) {
            planes[1] = {
                    a.GetPlane1(), b.GetPlane1(), a.rowStride1, b.rowStride1, 2 * int64_t(a.format.GetPlane1Width()),
                    chromaRows};
            count = 2;
        } else {
            planes[1] = {a.GetPlane1(), b.GetPlane1(), a.rowStride1, b.rowStride1, a.format.GetPlane1Width(),
                         chromaRows};
            planes[2] = {a.GetPlane2(), b.GetPlane2(), a.rowStride2, b.rowStride2, a.format.GetPlane2Width(),
                         chromaRows};
            count = 3;
        }
    }
    for (int32_t i = 0; i < count; ++i) {
        const Plane& plane = planes[i];
        if (!plane.a || !plane.b)
            return false;
        for (int32_t y = 0; y < plane.rows; ++y)
            if (std::memcmp(plane.a + int64_t(y) * plane.strideA, plane.b + int64_t(y) * plane.strideB,
                            size_t(plane.rowBytes)) != 0)
                return false;
    }
    return true;
}

void LImage::Free()
{
    format.Reset();
    SetStorage(nullptr);
    rowStride0 = rowStride1 = rowStride2 = 0;
}

void LImage::SetStorage(LImageStorage* newStorage)
{
    if (storage != newStorage)
        delete storage;
    storage = newStorage;
}

void LImage::Create(int32_t pixelFormat, int32_t width, int32_t height)
{
    LImageFormat descriptor;
    descriptor.Init(pixelFormat, width, height);
    CreateWithFormat(descriptor);
}

void LImage::CreateWithFormat(const LImageFormat& descriptor)
{
    Allocate(descriptor, 0, 0, 0);
}

void LImage::CreateWithStride(const LImageFormat& descriptor, int32_t stride0)
{
    Allocate(descriptor, stride0, 0, 0);
}

void LImage::CreateWithStrides(const LImageFormat& descriptor, int32_t stride0, int32_t stride1, int32_t stride2)
{
    Allocate(descriptor, stride0, stride1, stride2);
}

void LImage::CreateAligned16(const LImageFormat& descriptor)
{
    auto round16 = [](int32_t v) { return int32_t((int64_t(v) + 15) & ~int64_t(15)); };
    Allocate(descriptor, round16(descriptor.GetDefaultStride()), round16(descriptor.GetDefaultPlane1Stride()),
             round16(descriptor.GetDefaultPlane2Stride()));
}

void LImage::Allocate(const LImageFormat& descriptor, int32_t stride0, int32_t stride1, int32_t stride2)
{
    if (!descriptor.IsValid()) {
        Free();
        return;
    }
    if (stride0 == 0)
        stride0 = descriptor.GetDefaultStride();
    if (IsPlanarFormat(descriptor.format)) {
        if (stride1 == 0)
            stride1 = descriptor.GetDefaultPlane1Stride();
        if (stride2 == 0)
            stride2 = descriptor.GetDefaultPlane2Stride();
    }
    bool reuse = CanReuseStorage(descriptor, stride0, stride1, stride2);
    int32_t indirect = format.indirectPlanes;
    format.CopyFrom(descriptor);
    SetStrides(stride0, stride1, stride2);
    if (reuse) {
        format.indirectPlanes = indirect;
        return;
    }
    SetStorage(nullptr);
    int64_t size = GetByteSize();
    if (size <= 0 || size >= kFourGigabytes) {
        Free();
        return;
    }
    auto* memory = new LImageMemoryStorage(uint32_t(size));
    if (!memory || !memory->data) {
        delete memory;
        Free();
        return;
    }
    SetStorage(memory);
    format.indirectPlanes = 0;
    // Under Wine new RGB pixels start cleared.
    if (IsRgbFormat(format.format) && IsRunningOnWine())
        std::memset(memory->data, 0, size_t(size));
}

bool LImage::CanReuseStorage(const LImageFormat& descriptor, int32_t stride0, int32_t stride1, int32_t stride2) const
{
    if (!IsValid() || IsGpuHeld())
        return false;
    if (!IsPlanarFormat(descriptor.format) && format.indirectPlanes == 1)
        return false;
    if (format.indirectPlanes != descriptor.indirectPlanes)
        return false;
    int64_t current0 = int64_t(rowStride0) * format.height;
    int64_t needed0 = int64_t(stride0) * descriptor.height;
    if (current0 < needed0 || current0 > 2 * needed0)
        return false;
    int64_t planeRows = format.GetPlaneHeight(), neededRows = descriptor.GetPlaneHeight();
    if (format.indirectPlanes == 1) {
        if (int64_t(rowStride1) * planeRows < int64_t(stride1) * neededRows ||
            int64_t(rowStride2) * planeRows < int64_t(stride2) * neededRows)
            return false;
    } else if ((int64_t(rowStride1) + rowStride2) * planeRows < (int64_t(stride1) + stride2) * neededRows) {
        return false;
    }
    // CPU memory must hold every plane of the new layout, whatever the plane-by-plane test says.
    if (storage->kind == kImageStorageMemory) {
        LImageFormat wanted = descriptor;
        if (IsPlanarFormat(wanted.format))
            wanted.InitPlanar(wanted.format, wanted.width, wanted.height, stride0, stride1, stride2,
                              wanted.indirectPlanes);
        else
            wanted.InitWithStride(wanted.format, wanted.width, wanted.height, stride0);
        if (wanted.GetByteSize() > static_cast<const LImageMemoryStorage*>(storage)->capacity)
            return false;
    }
    return true;
}

void LImage::SetStrides(int32_t stride0, int32_t stride1, int32_t stride2)
{
    if (IsPlanarFormat(format.format))
        format.InitPlanar(format.format, format.width, format.height, stride0, stride1, stride2, format.indirectPlanes);
    else
        format.InitWithStride(format.format, format.width, format.height, stride0);
    rowStride0 = uint32_t(format.stride0);
    rowStride1 = uint32_t(format.stride1);
    rowStride2 = uint32_t(format.stride2);
}

void LImage::ReallocateInMemory()
{
    if (IsGpuHeld()) {
        LImageFormat own = format;
        SetStorage(nullptr);
        Allocate(own, 0, 0, 0);
    } else if (format.IsValid()) {
        LImageFormat own = format;
        Allocate(own, int32_t(rowStride0), int32_t(rowStride1), int32_t(rowStride2));
    }
}

void LImage::AttachStorage(const LImageFormat& descriptor, LImageStorage* newStorage)
{
    format.CopyFrom(descriptor);
    SetStorage(newStorage);
    rowStride0 = uint32_t(descriptor.stride0);
    rowStride1 = uint32_t(descriptor.stride1);
    rowStride2 = uint32_t(descriptor.stride2);
    if (newStorage && newStorage->kind == kImageStorageMemory && !newStorage->data)
        Free();
}

void LImage::AttachStorageWithStrides(const LImageFormat& descriptor, LImageStorage* newStorage, int32_t stride0,
                                      int32_t stride1, int32_t stride2)
{
    format.CopyFrom(descriptor);
    SetStorage(newStorage);
    bool planar = IsPlanarFormat(descriptor.format);
    SetStrides(stride0, planar ? stride1 : 0, planar ? stride2 : 0);
    if (newStorage && newStorage->kind == kImageStorageMemory && !newStorage->data)
        Free();
}

void LImage::TakeFrom(LImage& source)
{
    if (&source == this)
        return;
    if (!source.IsValid() || !source.storage->movable) {
        if (source.IsValid())
            CopyFrom(source);
        source.Free();
        return;
    }
    rowStride0 = source.rowStride0;
    rowStride1 = source.rowStride1;
    rowStride2 = source.rowStride2;
    format.CopyFrom(source.format);
    SetStorage(source.storage);
    source.storage = nullptr;
    source.format.Reset();
    source.rowStride0 = source.rowStride1 = source.rowStride2 = 0;
}

bool LImage::CopyFrom(LImage& source)
{
    if (!source.storage)
        return false;
    if (source.storage == storage)
        return true;
    // The result is the pixel copy's own: a copy that could not be made is not reported as done.
    if (IsValid() && format.format == source.format.format && SameSize(*this, source) && format.indirectPlanes != 1)
        return CopyPixelsFrom(source);
    if (source.IsGpuHeld()) {
        LImageFormat like = source.format;
        LImage reference;
        reference.format = like;
        // On the source's device, so that the copy needs no texture moved between devices.
        return CreateOnGpuLike(reference, GetImageDevice(source)) && CopyGpuImage(*this, source);
    }
    CreateWithFormat(source.format);
    if (!IsValid())
        return false;
    return CopyPixelsFrom(source);
}

bool LImage::CopyPixelsFrom(LImage& source)
{
    if (source.storage == storage)
        return true;
    if (!storage || !source.storage || format.format != source.format.format || !SameSize(*this, source))
        return false;
    if (source.IsGpuHeld()) {
        if (IsGpuHeld())
            return CopyGpuImage(*this, source);
        LImage pixels;
        return ReadImageFromGpu(pixels, source) && CopyPixelsFrom(pixels);
    }
    if (IsGpuHeld()) {
        if (UploadFrom(source, nullptr))
            return true;
        LImageFormat own = format;
        CreateWithFormat(own);
        if (!IsValid())
            return false;
    }
    if (format.indirectPlanes == 0 && source.format.indirectPlanes == 0 && rowStride0 == source.rowStride0 &&
        rowStride1 == source.rowStride1 && rowStride2 == source.rowStride2) {
        uint8_t* to = GetBuffer();
        uint8_t* from = source.GetBuffer();
        if (!to || !from)
            return false;
        FastCopy(to, from, GetByteSize32());
        return true;
    }
    uint32_t width = uint32_t(format.width);
    if (IsPlanarFormat(format.format)) {
        uint32_t half = uint32_t(LImageFormat::HalfUp(format.width));
        if ((format.format != kPixelFormatI420 && format.format != kPixelFormatI420Full) || width > rowStride0 ||
            width > source.rowStride0 || half > rowStride1 || half > source.rowStride1 || half > rowStride2 ||
            half > source.rowStride2)
            return false;
        auto copyRows = [](ImageRowCursor& to, ImageRowCursor& from, uint32_t bytes) {
            while (to.IsInRange() && from.IsInRange()) {
                std::memcpy(to.current, from.current, bytes);
                to.current += to.stride;
                from.current += from.stride;
            }
        };
        ImageRowCursor to, from;
        to.InitForWrite(*this, 0);
        from.Init(source, 0);
        copyRows(to, from, width);
        to.InitPlane1(*this);
        from.InitPlane1(source);
        copyRows(to, from, half);
        to.InitPlane2(*this);
        from.InitPlane2(source);
        copyRows(to, from, half);
        return true;
    }
    ImageRowCursor to, from;
    to.InitForWrite(*this, 0);
    from.Init(source, 0);
    uint32_t bytes = rowStride0 < source.rowStride0 ? rowStride0 : source.rowStride0;
    while (to.IsInRange() && from.IsInRange()) {
        std::memcpy(to.current, from.current, bytes);
        to.current += to.stride;
        from.current += from.stride;
    }
    return true;
}

void LImage::AdoptLayout(const LImageFormat& source)
{
    bool keep = false;
    if (storage && source.IsValid() && source.indirectPlanes == format.indirectPlanes) {
        if (format.format == source.format && format.width == source.width && format.height == source.height) {
            if (IsGpuHeld())
                keep = true;
            else if (storage->kind == kImageStorageMemory)
                keep = static_cast<LImageMemoryStorage*>(storage)->capacity >= source.GetByteSize();
            else
                keep = GetByteSize() >= source.GetByteSize();
        }
        if (!keep)
            keep = CanReuseStorage(source, source.stride0, source.stride1, source.stride2);
    }
    if (!keep)
        SetStorage(nullptr);
    format.CopyFrom(source);
    if (IsGpuHeld()) {
        rowStride0 = rowStride1 = rowStride2 = 0;
    } else {
        rowStride0 = uint32_t(source.stride0);
        rowStride1 = uint32_t(source.stride1);
        rowStride2 = uint32_t(source.stride2);
    }
}

uint8_t* LImage::PlaneZero() const
{
    if (!storage || !storage->data)
        return nullptr;
    if (format.indirectPlanes == 1)
        return reinterpret_cast<uint8_t* const*>(storage->data)[0];
    return storage->data;
}

uint8_t* LImage::GetBuffer()
{
    if (!storage || !storage->data) {
        if (!EnsureCpuPixels())
            return nullptr;
    }
    return PlaneZero();
}

uint8_t* LImage::GetPixels()
{
    if (!EnsureCpuPixels())
        return nullptr;
    return PlaneZero();
}

uint8_t* LImage::GetPlane1()
{
    if (!EnsureCpuPixels())
        return nullptr;
    if (format.indirectPlanes == 1)
        return reinterpret_cast<uint8_t**>(storage->data)[1];
    return storage->data + int64_t(rowStride0) * LumaRows(format);
}

uint8_t* LImage::GetPlane2()
{
    if (!EnsureCpuPixels())
        return nullptr;
    if (format.indirectPlanes == 1)
        return reinterpret_cast<uint8_t**>(storage->data)[2];
    return storage->data + int64_t(rowStride0) * LumaRows(format) + int64_t(rowStride1) * format.GetPlaneHeight();
}

uint8_t* LImage::GetLastRow()
{
    uint8_t* plane0 = PlaneZero();
    if (!plane0 || format.height <= 0)
        return nullptr;
    return plane0 + int64_t(rowStride0) * (format.height - 1);
}

bool LImage::EnsureCpuPixels()
{
    if (IsGpuHeld() && !DownloadFromGpu())
        SetStorage(nullptr);
    if (format.IsValid() && (!storage || storage->kind == kImageStorageZero)) {
        bool zero = storage != nullptr;
        int64_t size = format.GetPackedByteSize();
        if (size <= 0 || size >= kFourGigabytes)
            return false;
        auto* memory = new LImageMemoryStorage(uint32_t(size));
        if (!memory || !memory->data) {
            delete memory;
            return false;
        }
        SetStorage(memory);
        format.indirectPlanes = 0;
        SetStrides(format.GetDefaultStride(), format.GetDefaultPlane1Stride(), format.GetDefaultPlane2Stride());
        if (zero || !IsRgbFormat(format.format))
            std::memset(memory->data, 0, size_t(size));
        if (!zero)
            Fill(kMissingPixelColour);
    }
    return storage && storage->data;
}

int64_t LImage::GetByteSize() const
{
    int64_t planeRows = format.GetPlaneHeight();
    return LumaRows(format) * rowStride0 + planeRows * rowStride2 + planeRows * rowStride1;
}

uint32_t LImage::GetByteSize32() const
{
    int64_t size = GetByteSize();
    return size < kFourGigabytes ? uint32_t(size) : 0;
}

bool LImage::FitsInt32Size() const
{
    return GetByteSize() < 2147483647;
}

int64_t LImage::GetSizeInKilobytes() const
{
    if (format.width == 0 || format.height == 0)
        return 0;
    return int64_t(GetBitsPerPixel(format.format)) * format.width * format.height / 8192;
}

void DeleteImageArray(LImage* images)
{
    delete[] images;
}
