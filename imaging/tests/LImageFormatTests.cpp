#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <cstring>

#include "imaging/LImageFormat.h"
#include "imaging/PixelFormat.h"

TEST(PixelFormat, SizesAndClassesOfEveryCode)
{
    struct Row {
        int32_t code, bits, bytes;
        bool rgb, yuv, planar, alpha;
    };
    const Row rows[] = {
            {0, 32, 4, true, false, false, true},   {1, 24, 3, true, false, false, false},
            {2, 16, 2, true, false, false, false},  {3, 16, 2, true, false, false, true},
            {4, 16, 2, true, false, false, false},  {5, 32, 4, true, false, false, true},
            {6, 24, 3, true, false, false, false},  {7, 16, 2, false, true, false, false},
            {8, 12, 0, false, true, true, false},   {9, 12, 0, false, true, true, false},
            {10, 12, 0, false, true, true, false},  {11, 4, 1, false, false, false, false},
            {12, 8, 1, false, false, false, false}, {-1, 0, 0, false, false, false, false},
            {13, 0, 0, false, false, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.code);
        EXPECT_EQ(GetBitsPerPixel(row.code), row.bits);
        EXPECT_EQ(GetBytesPerPixel(row.code), row.bytes);
        EXPECT_EQ(IsRgbFormat(row.code), row.rgb);
        EXPECT_EQ(IsYuvFormat(row.code), row.yuv);
        EXPECT_EQ(IsPlanarFormat(row.code), row.planar);
        EXPECT_EQ(HasAlphaChannel(row.code), row.alpha);
    }
    EXPECT_EQ(GetDibStride(3, 0), 12);
    EXPECT_EQ(GetDibStride(5, 1), 16);
    EXPECT_EQ(GetDibStride(3, 2), 8);
    EXPECT_EQ(GetDibStride(5, 8), 5);
}

TEST(LImageFormat, InitSetsStridesAndPlaneLayout)
{
    struct Row {
        int32_t format, width, height;
        int32_t stride0, stride1, stride2, plane1Width, plane2Width, plane1Height, plane2Height;
        int64_t byteSize;
    };
    const Row rows[] = {
            {0, 3, 2, 12, 0, 0, 0, 0, 0, 0, 24},
            {1, 5, 1, 16, 0, 0, 0, 0, 0, 0, 16},
            {2, 3, 1, 8, 0, 0, 0, 0, 0, 0, 8},
            {4, 1, 1, 4, 0, 0, 0, 0, 0, 0, 4},
            {6, 7, 3, 24, 0, 0, 0, 0, 0, 0, 72},
            {7, 5, 2, 12, 0, 0, 0, 0, 0, 0, 24},
            {11, 9, 2, 8, 0, 0, 0, 0, 0, 0, 16}, // 4.5 bytes of row, rounded up to 5, then to 8
            {12, 5, 2, 8, 0, 0, 0, 0, 0, 0, 16},
            {8, 5, 3, 5, 3, 3, 3, 3, 2, 2, 15 + 6 + 6},
            {9, 4, 4, 4, 2, 2, 2, 2, 2, 2, 16 + 4 + 4},
            {10, 4, 3, 4, 4, 0, 2, 0, 2, 0, 4 * 4 + 2 * 4}, // the odd luma height counts as 4 rows
            {10, 5, 2, 5, 6, 0, 3, 0, 1, 0, 10 + 6},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "format " << row.format << " " << row.width << "x" << row.height);
        LImageFormat f;
        f.xResolution = 77;
        f.Init(row.format, row.width, row.height);
        EXPECT_TRUE(f.IsValid());
        EXPECT_EQ(f.xResolution, 0);
        EXPECT_EQ(f.stride0, row.stride0);
        EXPECT_EQ(f.stride1, row.stride1);
        EXPECT_EQ(f.stride2, row.stride2);
        EXPECT_EQ(f.plane1Width, row.plane1Width);
        EXPECT_EQ(f.plane2Width, row.plane2Width);
        EXPECT_EQ(f.plane1Height, row.plane1Height);
        EXPECT_EQ(f.plane2Height, row.plane2Height);
        EXPECT_EQ(f.GetByteSize(), row.byteSize);
        EXPECT_EQ(f.GetByteSize32(), uint32_t(row.byteSize));
        // Default strides give the packed size.
        EXPECT_EQ(f.GetPackedByteSize(), row.byteSize);
    }
}

TEST(LImageFormat, DerivedPlaneSizesAndDefaultPlaneStrides)
{
    LImageFormat f;
    f.format = 8;
    f.width = 7;
    f.height = 5;
    EXPECT_EQ(f.GetPlane1Width(), 4);
    EXPECT_EQ(f.GetPlane2Width(), 4);
    EXPECT_EQ(f.GetPlaneHeight(), 3);
    EXPECT_EQ(f.GetDefaultPlane1Stride(), 4);
    EXPECT_EQ(f.GetDefaultPlane2Stride(), 4);
    f.plane1Width = 9;
    f.plane1Height = 1;
    EXPECT_EQ(f.GetPlane1Width(), 9);
    EXPECT_EQ(f.GetPlaneHeight(), 1);

    f.format = 10;
    EXPECT_EQ(f.GetDefaultPlane1Stride(), 8);
    EXPECT_EQ(f.GetDefaultPlane2Stride(), 0);
    f.width = 0;
    EXPECT_EQ(f.GetDefaultPlane1Stride(), 0);
    f.format = 0;
    f.width = 7;
    EXPECT_EQ(f.GetDefaultPlane1Stride(), 0);
    EXPECT_EQ(f.GetDefaultPlane2Stride(), 0);
}

TEST(LImageFormat, InitVariantsKeepOrSetTheRightFields)
{
    LImageFormat f;
    f.Init(0, 10, 10);
    f.xResolution = 3780;
    f.yResolution = 3781;
    f.indirectPlanes = 1;
    f.InitKeep(1, 5, 2);
    EXPECT_EQ(f.stride0, 16);
    EXPECT_EQ(f.xResolution, 3780);
    EXPECT_EQ(f.yResolution, 3781);
    EXPECT_EQ(f.indirectPlanes, 1);

    f.Init(8, 6, 4);
    f.InitWithStride(1, 5, 2, 40);
    EXPECT_EQ(f.stride0, 40);
    EXPECT_EQ(f.stride1, 0);
    EXPECT_EQ(f.plane1Width, 0);
    EXPECT_EQ(f.GetByteSize(), 80);

    f.InitPlanar(8, 6, 4, 16, 0, 8, 1);
    EXPECT_EQ(f.stride0, 16);
    EXPECT_EQ(f.stride1, 3);
    EXPECT_EQ(f.stride2, 8);
    EXPECT_EQ(f.indirectPlanes, 1);
    EXPECT_EQ(f.GetByteSize(), 16 * 4 + 2 * 3 + 2 * 8);
    // The packed size ignores the stored strides.
    EXPECT_EQ(f.GetPackedByteSize(), 24 + 6 + 6);

    LImageFormat copy;
    copy.CopyFrom(f);
    EXPECT_EQ(std::memcmp(&copy, &f, sizeof(f)), 0);

    f.Reset();
    EXPECT_EQ(f.format, -1);
    EXPECT_EQ(f.stride0, 0);
    EXPECT_EQ(f.indirectPlanes, 0);
}

TEST(LImageFormat, InvalidDescriptorsHaveNoPlanes)
{
    const int32_t cases[][3] = {{-1, 5, 5}, {8, 0, 5}, {8, 5, 0}, {0, 0, 3}};
    for (const auto& c : cases) {
        LImageFormat f;
        f.Init(c[0], c[1], c[2]);
        EXPECT_FALSE(f.IsValid());
        EXPECT_EQ(f.stride1, 0);
        EXPECT_EQ(f.stride2, 0);
        EXPECT_EQ(f.plane1Width, 0);
        EXPECT_EQ(f.plane1Height, 0);
    }
}

TEST(LImageFormat, SizesOfFourGigabytesOrMore)
{
    LImageFormat f;
    f.Init(0, 32768, 32768); // exactly 4 GB
    EXPECT_EQ(f.GetByteSize(), int64_t(1) << 32);
    EXPECT_EQ(f.GetByteSize32(), 0u);
    f.Init(0, 32768, 32767);
    EXPECT_EQ(f.GetByteSize32(), uint32_t((int64_t(1) << 32) - 32768 * 4));
    // Rows too wide for a 32-bit stride get stride 0 rather than a wrapped value.
    f.Init(0, 0x7FFFFFFF, 1);
    EXPECT_EQ(f.stride0, 0);
    EXPECT_EQ(f.GetByteSize(), 0);
}

TEST(LImageFormat, BitmapInfoOfRgbFormats)
{
    struct Row {
        int32_t format;
        size_t size;
        DWORD compression;
        DWORD masks[3];
    };
    const Row rows[] = {
            {0, 44, BI_RGB, {}},
            {1, 44, BI_RGB, {}},
            {2, 52, BI_BITFIELDS, {0xF800, 0x07E0, 0x001F}},
            {3, 52, BI_BITFIELDS, {0x7C00, 0x03E0, 0x001F}},
            {4, 44, BI_RGB, {}},
            {6, 44, BI_RGB, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.format);
        LImageFormat f;
        f.Init(row.format, 5, 3);
        BITMAPINFO* info = nullptr;
        ASSERT_TRUE(f.CreateBitmapInfo(&info));
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->bmiHeader.biSize, 40u);
        EXPECT_EQ(info->bmiHeader.biWidth, 5);
        EXPECT_EQ(info->bmiHeader.biHeight, -3);
        EXPECT_EQ(info->bmiHeader.biPlanes, 1);
        EXPECT_EQ(info->bmiHeader.biBitCount, GetBitsPerPixel(row.format));
        EXPECT_EQ(info->bmiHeader.biCompression, row.compression);
        EXPECT_EQ(info->bmiHeader.biSizeImage, DWORD(f.GetPackedByteSize()));
        EXPECT_EQ(info->bmiHeader.biXPelsPerMeter, 0);
        EXPECT_EQ(info->bmiHeader.biClrUsed, 0u);
        if (row.size == 52) {
            const DWORD* masks = reinterpret_cast<const DWORD*>(&info->bmiHeader + 1);
            EXPECT_EQ(masks[0], row.masks[0]);
            EXPECT_EQ(masks[1], row.masks[1]);
            EXPECT_EQ(masks[2], row.masks[2]);
        }
        std::free(info);
    }
    for (int32_t format : {7, 8, 10, 12, -1}) {
        LImageFormat f;
        f.Init(format, 4, 4);
        BITMAPINFO* untouched = reinterpret_cast<BITMAPINFO*>(uintptr_t(0x1234));
        EXPECT_FALSE(f.CreateBitmapInfo(&untouched));
        EXPECT_EQ(untouched, reinterpret_cast<BITMAPINFO*>(uintptr_t(0x1234)));
    }
}
