#include "codecs/FfmpegPixelFormats.h"

#include "codecs/FfmpegApi.h"
#include "imaging/PixelFormat.h"

namespace {

// Indexed by LImage format code.
const AVPixelFormat kAvFormatOfImageFormat[] = {
        AV_PIX_FMT_BGRA,     AV_PIX_FMT_BGR24,    AV_PIX_FMT_RGB565LE, AV_PIX_FMT_RGB555LE,
        AV_PIX_FMT_RGB555LE, AV_PIX_FMT_RGBA,     AV_PIX_FMT_RGB24,    AV_PIX_FMT_YUYV422,
        AV_PIX_FMT_YUV420P,  AV_PIX_FMT_YUVJ420P, AV_PIX_FMT_NV12,
};
static_assert(sizeof(kAvFormatOfImageFormat) / sizeof(kAvFormatOfImageFormat[0]) == kPixelFormatNv12 + 1);

struct FormatPair {
    AVPixelFormat avFormat;
    int32_t imageFormat;
};

const FormatPair kImageFormatOfAvFormat[] = {
        {AV_PIX_FMT_BGRA, kPixelFormatBGRA32},  {AV_PIX_FMT_YUYV422, kPixelFormatYuv422},
        {AV_PIX_FMT_YUV420P, kPixelFormatI420}, {AV_PIX_FMT_RGB24, kPixelFormatRGB24},
        {AV_PIX_FMT_BGR24, kPixelFormatBGR24},  {AV_PIX_FMT_YUVJ420P, kPixelFormatI420Full},
        {AV_PIX_FMT_RGBA, kPixelFormatRGBA32},  {AV_PIX_FMT_RGB565LE, kPixelFormat565},
        {AV_PIX_FMT_RGB555LE, kPixelFormat555},
};

} // namespace

int32_t LImageFormatToAvPixelFormat(int32_t imageFormat)
{
    if (imageFormat < 0 || imageFormat > kPixelFormatNv12)
        return -1;
    return kAvFormatOfImageFormat[imageFormat];
}

int32_t AvPixelFormatToLImageFormat(int32_t avFormat)
{
    for (const FormatPair& pair : kImageFormatOfAvFormat)
        if (pair.avFormat == avFormat)
            return pair.imageFormat;
    return -1;
}
