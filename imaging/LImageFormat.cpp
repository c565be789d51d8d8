#include "imaging/LImageFormat.h"

#include <windows.h>

#include <cstdlib>
#include <cstring>

#include "imaging/PixelFormat.h"

void LImageFormat::Reset()
{
    *this = LImageFormat();
}

void LImageFormat::Init(int32_t fmt, int32_t w, int32_t h)
{
    Reset();
    format = fmt;
    width = w;
    height = h;
    UpdateLayout();
}

void LImageFormat::InitKeep(int32_t fmt, int32_t w, int32_t h)
{
    format = fmt;
    width = w;
    height = h;
    UpdateLayout();
}

void LImageFormat::InitWithStride(int32_t fmt, int32_t w, int32_t h, int32_t s0)
{
    format = fmt;
    width = w;
    height = h;
    stride0 = s0;
    SetPlaneLayout(s0, 0, 0);
}

void LImageFormat::InitPlanar(int32_t fmt, int32_t w, int32_t h, int32_t s0, int32_t s1, int32_t s2, int32_t indirect)
{
    format = fmt;
    width = w;
    height = h;
    SetPlaneLayout(s0, s1, s2);
    indirectPlanes = indirect;
}

void LImageFormat::CopyFrom(const LImageFormat& other)
{
    *this = other;
}

int32_t LImageFormat::GetDefaultStride() const
{
    if (IsPlanarFormat(format))
        return width;
    // Whole bytes of the row, rounded up to a multiple of 4. A row that does not fit a 32-bit
    // stride gives 0, so that no allocation can be sized from a wrapped value.
    int64_t rowBytes = (int64_t(GetBitsPerPixel(format)) * width + 7) / 8;
    int64_t stride = (rowBytes + 3) & ~int64_t(3);
    if (stride < 0 || stride > INT32_MAX)
        return 0;
    return int32_t(stride);
}

int32_t LImageFormat::GetDefaultPlane1Stride() const
{
    if (width == 0 || !IsPlanarFormat(format))
        return 0;
    if (format == kPixelFormatNv12)
        return 2 * HalfUp(width);
    return HalfUp(width);
}

int32_t LImageFormat::GetDefaultPlane2Stride() const
{
    if (format == kPixelFormatI420 || format == kPixelFormatI420Full)
        return HalfUp(width);
    return 0;
}

int64_t LImageFormat::GetByteSize() const
{
    int64_t ph = GetPlaneHeight();
    int64_t rows0 = height;
    // The luma plane of format 10 counts an odd height as the next even one.
    if (format == kPixelFormatNv12)
        rows0 += height & 1;
    return rows0 * stride0 + ph * stride2 + ph * stride1;
}

uint32_t LImageFormat::GetByteSize32() const
{
    int64_t size = GetByteSize();
    if (size < 0 || size > int64_t(UINT32_MAX))
        return 0;
    return uint32_t(size);
}

int64_t LImageFormat::GetPackedByteSize() const
{
    int64_t ph = GetPlaneHeight();
    int64_t rows0 = height;
    if (format == kPixelFormatNv12)
        rows0 += height & 1;
    return rows0 * GetDefaultStride() + ph * GetDefaultPlane1Stride() + ph * GetDefaultPlane2Stride();
}

void LImageFormat::ClearPlaneFields()
{
    stride1 = 0;
    stride2 = 0;
    plane1Width = 0;
    plane2Width = 0;
    plane1Height = 0;
    plane2Height = 0;
}

void LImageFormat::UpdateLayout()
{
    if (IsPlanarFormat(format)) {
        SetPlaneLayout(0, 0, 0);
        return;
    }
    ClearPlaneFields();
    stride0 = GetDefaultStride();
}

void LImageFormat::SetPlaneLayout(int32_t s0, int32_t s1, int32_t s2)
{
    if (!IsPlanarFormat(format) || width == 0 || height == 0) {
        ClearPlaneFields();
        return;
    }
    int32_t hw = HalfUp(width);
    int32_t hh = HalfUp(height);
    if (format == kPixelFormatNv12) {
        plane1Width = hw;
        plane1Height = hh;
        plane2Width = 0;
        plane2Height = 0;
        stride0 = s0 ? s0 : width;
        stride1 = s1 ? s1 : 2 * hw;
        stride2 = 0;
        return;
    }
    plane1Width = hw;
    plane2Width = hw;
    plane1Height = hh;
    plane2Height = hh;
    stride0 = s0 ? s0 : width;
    stride1 = s1 ? s1 : hw;
    stride2 = s2 ? s2 : hw;
}

bool LImageFormat::CreateBitmapInfo(tagBITMAPINFO** out) const
{
    if (!IsRgbFormat(format))
        return false;
    bool bitFields = format == kPixelFormat565 || format == kPixelFormat1555;
    size_t size = bitFields ? sizeof(BITMAPINFOHEADER) + 3 * sizeof(DWORD) : sizeof(BITMAPINFO);
    auto* info = static_cast<BITMAPINFO*>(std::malloc(size));
    if (!info)
        return false;
    std::memset(info, 0, size);
    BITMAPINFOHEADER& header = info->bmiHeader;
    header.biSize = sizeof(BITMAPINFOHEADER);
    header.biWidth = width;
    header.biHeight = -height;
    header.biPlanes = 1;
    header.biBitCount = WORD(GetBitsPerPixel(format));
    header.biCompression = bitFields ? BI_BITFIELDS : BI_RGB;
    header.biSizeImage = DWORD(GetPackedByteSize());
    if (bitFields) {
        DWORD masks[3];
        if (format == kPixelFormat565) {
            masks[0] = 0xF800;
            masks[1] = 0x07E0;
            masks[2] = 0x001F;
        } else {
            masks[0] = 0x7C00;
            masks[1] = 0x03E0;
            masks[2] = 0x001F;
        }
        std::memcpy(reinterpret_cast<uint8_t*>(info) + sizeof(BITMAPINFOHEADER), masks, sizeof(masks));
    }
    *out = info;
    return true;
}
