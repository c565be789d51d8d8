#include "testsupport/GpuTestSupport.h"

#include <thread>

#include "foundation/settings/LSettings.h"
#include "imaging/gpu/GpuTextures.h"

namespace {

TEST(GpuDevice, DisplayGivesALevel11DeviceAndRemembersTheAdapterList)
{
    REQUIRE_GPU();
    EXPECT_TRUE(IsGpuLevel11());
    EXPECT_EQ(16384u, GetGpuMaxTextureSize());
    EXPECT_NE(nullptr, GetChosenAdapter());
    // The first run saved the adapters present and the automatic choice.
    EXPECT_GE(ReadSettingInt(L"Settings", L"GPU_AdapterCount", 0), 1);
    EXPECT_EQ(-2, ReadSettingInt(L"Settings", L"GPU_Default", 0));
    wchar_t first[260];
    EXPECT_TRUE(ReadSettingString(L"Settings", L"GPU0", L"", first));
    EXPECT_NE(0, first[0]);

    GpuDeviceSlot slot = nullptr;
    LGpuDevice* gpu = GetGpuDevice(slot);
    ASSERT_NE(nullptr, gpu);
    EXPECT_EQ(gpu, slot);
    EXPECT_EQ(gpu->device, GetGpuDeviceInterface(slot));
    EXPECT_TRUE(gpu->supportsBgra);
    EXPECT_EQ(24u, gpu->VertexStride());
    EXPECT_EQ(TRUE, gpu->multithread->GetMultithreadProtected());
}

TEST(GpuDevice, LowPriorityThreadsGetTheBackgroundDevice)
{
    REQUIRE_GPU();
    GpuDeviceSlot foreground = nullptr;
    GetGpuDevice(foreground);
    GpuDeviceSlot background = nullptr;
    std::thread worker([&] {
        SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_BELOW_NORMAL);
        GetGpuDevice(background);
    });
    worker.join();
    ASSERT_NE(nullptr, background);
    EXPECT_NE(foreground, background);
    EXPECT_NE(foreground->device, background->device);

    // A filled slot keeps its device; UseGpuDeviceOf copies another slot's.
    GpuDeviceSlot kept = background;
    EXPECT_EQ(background, GetGpuDevice(kept));
    UseGpuDeviceOf(foreground, kept);
    EXPECT_EQ(foreground, kept);
}

TEST(GpuDevice, FormatsWithoutGpuFormAreRefused)
{
    EXPECT_EQ(DXGI_FORMAT_B8G8R8A8_UNORM, GpuFormatOf(0));
    EXPECT_EQ(DXGI_FORMAT_NV12, GpuFormatOf(10));
    for (int32_t format : {1, 2, 5, 7, 8, 9, 12})
        EXPECT_EQ(DXGI_FORMAT_UNKNOWN, GpuFormatOf(format)) << format;
    LImage rgb24;
    rgb24.Create(1, 4, 4);
    EXPECT_FALSE(rgb24.MoveToGpu(nullptr));
    EXPECT_FALSE(rgb24.IsGpuHeld());
}

TEST(GpuImages, RoundTripThroughATextureKeepsEveryByte)
{
    REQUIRE_GPU();
    for (auto size : {std::pair{1, 1}, std::pair{7, 5}, std::pair{64, 33}}) {
        LImage source, gpuImage;
        MakePattern(source, size.first, size.second);
        ASSERT_TRUE(gpuImage.UploadFrom(source, nullptr));
        EXPECT_TRUE(gpuImage.IsGpuHeld());
        EXPECT_TRUE(gpuImage.HasMatchingGpuTexture());
        EXPECT_EQ(0u, gpuImage.rowStride0);

        LImage back;
        ASSERT_TRUE(ReadImageFromGpu(back, gpuImage));
        EXPECT_FALSE(back.IsGpuHeld());
        ASSERT_EQ(size.first, back.format.width);
        EXPECT_EQ(0, MaxDifference(source, back)) << size.first << "x" << size.second;

        // Any access to the pixels brings a GPU-held image back to the CPU.
        ASSERT_NE(nullptr, gpuImage.GetPixels());
        EXPECT_FALSE(gpuImage.IsGpuHeld());
        EXPECT_EQ(0, MaxDifference(source, gpuImage));
    }
}

TEST(GpuImages, ImagesMoveBetweenTheTwoDevices)
{
    REQUIRE_GPU();
    GpuDeviceSlot foreground = nullptr;
    GetGpuDevice(foreground);
    GpuDeviceSlot background = nullptr;
    std::thread worker([&] {
        SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_LOWEST);
        GetGpuDevice(background);
    });
    worker.join();
    LImage source, image;
    MakePattern(source, 9, 4, 3);
    ASSERT_TRUE(image.UploadFrom(source, foreground));
    ASSERT_TRUE(image.MoveToGpu(background));
    EXPECT_EQ(background, GetImageDevice(image));
    LImage copy;
    ASSERT_TRUE(UploadImageToGpu(copy, image, foreground));
    EXPECT_EQ(foreground, GetImageDevice(copy));
    EXPECT_EQ(0, MaxDifference(source, image));
    EXPECT_EQ(0, MaxDifference(source, copy));
}

TEST(GpuImages, FillClearsTheTextureToTheColour)
{
    REQUIRE_GPU();
    LImage image;
    image.Create(0, 5, 3);
    ASSERT_TRUE(image.MoveToGpu(nullptr));
    EXPECT_EQ(kTaskDone, image.Fill(0x80FF4010u));
    EXPECT_TRUE(image.IsGpuHeld());
    const uint8_t* pixels = image.GetPixels();
    ASSERT_NE(nullptr, pixels);
    for (int32_t y = 0; y < 3; ++y)
        for (int32_t x = 0; x < 5; ++x) {
            const uint8_t* p = pixels + size_t(image.rowStride0) * y + 4 * x;
            EXPECT_EQ(0x10, p[0]);
            EXPECT_EQ(0x40, p[1]);
            EXPECT_EQ(0xFF, p[2]);
            EXPECT_EQ(0x80, p[3]);
        }
}

} // namespace
