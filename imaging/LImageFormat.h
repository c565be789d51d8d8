// The descriptor at the head of every raster image: pixel format, size, resolution, row
// strides and the layout of the chroma planes of the planar formats.
#pragma once

#include <cstdint>

struct tagBITMAPINFO;

struct LImageFormat {
    int32_t format = -1; // pixel format code; -1 when none
    int32_t width = 0;
    int32_t height = 0;
    int32_t xResolution = 0; // pixels per metre; 0 when unknown
    int32_t yResolution = 0;
    int32_t stride0 = 0;     // bytes from one row of plane 0 to the next
    int32_t stride1 = 0;     // planar formats only
    int32_t stride2 = 0;     // formats 8 and 9 only
    int32_t plane1Width = 0; // 0 = derive as (width + 1) / 2
    int32_t plane2Width = 0;
    int32_t plane1Height = 0; // rows of planes 1 and 2; 0 = derive as (height + 1) / 2
    int32_t plane2Height = 0;
    int32_t indirectPlanes = 0; // 1: the storage's data points to a table of three plane pointers

    void Reset();
    void Init(int32_t fmt, int32_t w, int32_t h);
    // As Init, but resolution, plane fields and indirectPlanes are not cleared first.
    void InitKeep(int32_t fmt, int32_t w, int32_t h);
    void InitWithStride(int32_t fmt, int32_t w, int32_t h, int32_t s0);
    void InitPlanar(int32_t fmt, int32_t w, int32_t h, int32_t s0, int32_t s1, int32_t s2, int32_t indirect);
    void CopyFrom(const LImageFormat& other);

    bool IsValid() const { return format != -1 && width > 0 && height > 0; }

    int32_t GetDefaultStride() const;
    int32_t GetPlane1Width() const { return plane1Width ? plane1Width : HalfUp(width); }
    int32_t GetPlane2Width() const { return plane2Width ? plane2Width : HalfUp(width); }
    int32_t GetPlaneHeight() const { return plane1Height ? plane1Height : HalfUp(height); }
    int32_t GetDefaultPlane1Stride() const;
    int32_t GetDefaultPlane2Stride() const;

    // Bytes of all planes with the stored strides.
    int64_t GetByteSize() const;
    // GetByteSize when it is below 4 GB, else 0.
    uint32_t GetByteSize32() const;
    // Bytes of all planes with the default strides.
    int64_t GetPackedByteSize() const;

    void UpdateLayout();
    // Each stride 0 means the default one. Non-planar codes and empty sizes only clear the
    // plane fields (stride0 is left as it is).
    void SetPlaneLayout(int32_t s0, int32_t s1, int32_t s2);

    // For RGB-class codes: a BITMAPINFO from the runtime heap (the caller frees it with free())
    // describing top-down rows. Other codes leave *out untouched and return false.
    bool CreateBitmapInfo(tagBITMAPINFO** out) const;

    // (v + 1) / 2 without overflow at the top of the range.
    static int32_t HalfUp(int32_t v) { return v / 2 + (v & 1); }

private:
    void ClearPlaneFields();
};

static_assert(sizeof(LImageFormat) == 13 * 4, "LImageFormat is thirteen 32-bit fields");
