#include <gtest/gtest.h>

#include "codecs/FfmpegApi.h"
#include "codecs/FfmpegPixelFormats.h"

namespace {

TEST(FfmpegPixelFormats, ImageFormatToFfmpeg)
{
    const struct {
        int32_t imageFormat;
        int32_t avFormat;
    } cases[] = {
            {0, AV_PIX_FMT_BGRA},
            {1, AV_PIX_FMT_BGR24},
            {2, AV_PIX_FMT_RGB565LE},
            {3, AV_PIX_FMT_RGB555LE},
            {4, AV_PIX_FMT_RGB555LE},
            {5, AV_PIX_FMT_RGBA},
            {6, AV_PIX_FMT_RGB24},
            {7, AV_PIX_FMT_YUYV422},
            {8, AV_PIX_FMT_YUV420P},
            {9, AV_PIX_FMT_YUVJ420P},
            {10, AV_PIX_FMT_NV12},
            {11, -1},
            {12, -1},
            {-1, -1},
            {13, -1},
            {1000, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LImageFormatToAvPixelFormat(c.imageFormat), c.avFormat) << "format " << c.imageFormat;
}

TEST(FfmpegPixelFormats, FfmpegToImageFormat)
{
    const struct {
        int32_t avFormat;
        int32_t imageFormat;
    } cases[] = {
            {AV_PIX_FMT_BGRA, 0},      {AV_PIX_FMT_YUYV422, 7},  {AV_PIX_FMT_YUV420P, 8}, {AV_PIX_FMT_RGB24, 6},
            {AV_PIX_FMT_BGR24, 1},     {AV_PIX_FMT_YUVJ420P, 9}, {AV_PIX_FMT_RGBA, 5},    {AV_PIX_FMT_RGB565LE, 2},
            {AV_PIX_FMT_RGB555LE, 4},  {AV_PIX_FMT_NV12, -1},    {AV_PIX_FMT_NONE, -1},   {AV_PIX_FMT_ARGB, -1},
            {AV_PIX_FMT_RGB565BE, -1}, {AV_PIX_FMT_YUV444P, -1}, {AV_PIX_FMT_NB, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AvPixelFormatToLImageFormat(c.avFormat), c.imageFormat) << "FFmpeg format " << c.avFormat;
}

} // namespace
