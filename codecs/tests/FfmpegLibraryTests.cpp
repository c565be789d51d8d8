#include <gtest/gtest.h>

#include <windows.h>

#include "testsupport/FfmpegTestComponent.h"
#include "codecs/FfmpegLibrary.h"
#include "codecs/FfmpegScaler.h"

namespace {

TEST(FfmpegLibrary, LoadsTheRegisteredComponent)
{
    ASSERT_TRUE(RegisterBuiltFfmpegComponent());
    FfmpegLibrary& ffmpeg = FfmpegLibrary::Get();
    EXPECT_EQ(&ffmpeg, &FfmpegLibrary::Get());
    ASSERT_NE(ffmpeg.libavutil, nullptr);
    ASSERT_NE(ffmpeg.libswscale, nullptr);
    EXPECT_NE(ffmpeg.libswresample, nullptr);
    ASSERT_NE(ffmpeg.libavcodec, nullptr);
    ASSERT_NE(ffmpeg.libavformat, nullptr);
    const void* functions[] = {
            reinterpret_cast<void*>(ffmpeg.swsScale),
            reinterpret_cast<void*>(ffmpeg.swsGetContext),
            reinterpret_cast<void*>(ffmpeg.swsFreeContext),
            reinterpret_cast<void*>(ffmpeg.swsIsSupportedInput),
            reinterpret_cast<void*>(ffmpeg.swsIsSupportedOutput),
            reinterpret_cast<void*>(ffmpeg.avcodecFindDecoder),
            reinterpret_cast<void*>(ffmpeg.avcodecAllocContext3),
            reinterpret_cast<void*>(ffmpeg.avcodecOpen2),
            reinterpret_cast<void*>(ffmpeg.avcodecClose),
            reinterpret_cast<void*>(ffmpeg.avInitPacket),
            reinterpret_cast<void*>(ffmpeg.avFree),
            reinterpret_cast<void*>(ffmpeg.avFreep),
            reinterpret_cast<void*>(ffmpeg.avFrameUnref),
            reinterpret_cast<void*>(ffmpeg.avRescaleQ),
            reinterpret_cast<void*>(ffmpeg.avcodecSendPacket),
            reinterpret_cast<void*>(ffmpeg.avcodecReceiveFrame),
            reinterpret_cast<void*>(ffmpeg.avcodecFlushBuffers),
            reinterpret_cast<void*>(ffmpeg.avcodecFreeContext),
            reinterpret_cast<void*>(ffmpeg.avPacketAlloc),
            reinterpret_cast<void*>(ffmpeg.avPacketFree),
            reinterpret_cast<void*>(ffmpeg.avFrameAlloc),
            reinterpret_cast<void*>(ffmpeg.avFrameFree),
    };
    for (size_t i = 0; i < sizeof(functions) / sizeof(functions[0]); ++i)
        EXPECT_NE(functions[i], nullptr) << "function " << i;
    // The component's only decoder.
    EXPECT_NE(ffmpeg.avcodecFindDecoder(AV_CODEC_ID_HEVC), nullptr);
    EXPECT_EQ(FfmpegFindHevcDecoder(), ffmpeg.avcodecFindDecoder(AV_CODEC_ID_HEVC));

    ffmpeg.ChangeOpenCodecCount(2);
    ffmpeg.ChangeOpenCodecCount(-1);
    EXPECT_EQ(ffmpeg.GetOpenCodecCount(), 1);
    ffmpeg.ChangeOpenCodecCount(-1);
}

TEST(FfmpegLibrary, LockCallbackLifecycle)
{
    void* mutex = nullptr;
    EXPECT_EQ(FfmpegLockCallback(&mutex, 0), 0);
    ASSERT_NE(mutex, nullptr);
    EXPECT_EQ(FfmpegLockCallback(&mutex, 1), 0);
    EXPECT_TRUE(TryEnterCriticalSection(static_cast<CRITICAL_SECTION*>(mutex))) << "re-entrant for the owner";
    LeaveCriticalSection(static_cast<CRITICAL_SECTION*>(mutex));
    EXPECT_EQ(FfmpegLockCallback(&mutex, 2), 0);
    EXPECT_EQ(FfmpegLockCallback(&mutex, 3), 0);
    EXPECT_EQ(mutex, nullptr);
    EXPECT_EQ(FfmpegLockCallback(nullptr, 0), 0);
}

TEST(FfmpegScaler, RefusesMissingArgumentsAndUnknownFormats)
{
    ASSERT_TRUE(RegisterBuiltFfmpegComponent());
    SwsContext* scaler = FfmpegCreateScaler(8, 8, AV_PIX_FMT_YUV420P, 4, 4, AV_PIX_FMT_YUV420P);
    ASSERT_NE(scaler, nullptr);
    uint8_t pixels[64] = {};
    uint8_t* planes[4] = {pixels, pixels, pixels, nullptr};
    const uint8_t* sources[4] = {pixels, pixels, pixels, nullptr};
    const int32_t strides[4] = {8, 4, 4, 0};
    EXPECT_EQ(FfmpegScale(nullptr, scaler, sources, strides, 8, strides), -1);
    EXPECT_EQ(FfmpegScale(planes, nullptr, sources, strides, 8, strides), -1);
    EXPECT_EQ(FfmpegScale(planes, scaler, nullptr, strides, 8, strides), -1);
    EXPECT_EQ(FfmpegScale(planes, scaler, sources, nullptr, 8, strides), -1);
    EXPECT_EQ(FfmpegScale(planes, scaler, sources, strides, 8, nullptr), -1);
    FfmpegFreeScaler(scaler);
    FfmpegFreeScaler(nullptr);

    EXPECT_EQ(FfmpegCreateScaler(8, 8, -5, 4, 4, AV_PIX_FMT_YUV420P), nullptr);
    EXPECT_EQ(FfmpegCreateScaler(8, 8, AV_PIX_FMT_YUV420P, 4, 4, 100000), nullptr);
    EXPECT_EQ(FfmpegCreateScaler(8, 8, AV_PIX_FMT_NB, 4, 4, AV_PIX_FMT_YUV420P), nullptr);
    EXPECT_EQ(FfmpegCreateScaler(0, 8, AV_PIX_FMT_YUV420P, 4, 4, AV_PIX_FMT_YUV420P), nullptr);
}

// Run by the ctest entry codecs_without_component, alone in its process: the instance is made once,
// so it must not have been made with the component registered.
TEST(FfmpegWithoutComponent, DISABLED_NothingIsLoaded)
{
    RemoveFfmpegComponent();
    FfmpegLibrary& ffmpeg = FfmpegLibrary::Get();
    EXPECT_EQ(ffmpeg.libavutil, nullptr);
    EXPECT_EQ(ffmpeg.libswscale, nullptr);
    EXPECT_EQ(ffmpeg.libavcodec, nullptr);
    EXPECT_EQ(ffmpeg.libavformat, nullptr);
    EXPECT_EQ(ffmpeg.swsScale, nullptr);
    EXPECT_EQ(FfmpegCreateScaler(8, 8, AV_PIX_FMT_YUV420P, 4, 4, AV_PIX_FMT_YUV420P), nullptr);
    // Registering later changes nothing for this run.
    ASSERT_TRUE(RegisterBuiltFfmpegComponent());
    EXPECT_EQ(FfmpegLibrary::Get().libswscale, nullptr);
}

} // namespace
