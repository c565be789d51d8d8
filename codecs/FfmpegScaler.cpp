#include "codecs/FfmpegScaler.h"

#include "codecs/FfmpegLibrary.h"

SwsContext* FfmpegCreateScaler(int32_t sourceWidth, int32_t sourceHeight, int32_t sourceFormat,
                               int32_t destinationWidth, int32_t destinationHeight, int32_t destinationFormat)
{
    FfmpegLibrary& ffmpeg = FfmpegLibrary::Get();
    if (!ffmpeg.swsGetContext || !ffmpeg.swsIsSupportedInput || !ffmpeg.swsIsSupportedOutput)
        return nullptr;
    if (ffmpeg.swsIsSupportedInput(static_cast<AVPixelFormat>(sourceFormat)) <= 0 ||
        ffmpeg.swsIsSupportedOutput(static_cast<AVPixelFormat>(destinationFormat)) <= 0)
        return nullptr;
    return ffmpeg.swsGetContext(sourceWidth, sourceHeight, static_cast<AVPixelFormat>(sourceFormat), destinationWidth,
                                destinationHeight, static_cast<AVPixelFormat>(destinationFormat), SWS_BICUBIC, nullptr,
                                nullptr, nullptr);
}

void FfmpegFreeScaler(SwsContext* scaler)
{
    FfmpegLibrary& ffmpeg = FfmpegLibrary::Get();
    if (scaler && ffmpeg.swsFreeContext)
        ffmpeg.swsFreeContext(scaler);
}

int32_t FfmpegScale(uint8_t* const destination[4], SwsContext* scaler, const uint8_t* const source[4],
                    const int32_t sourceStrides[4], int32_t sliceHeight, const int32_t destinationStrides[4])
{
    if (!destination || !scaler || !source || !sourceStrides || sliceHeight <= 0 || !destinationStrides)
        return -1;
    FfmpegLibrary& ffmpeg = FfmpegLibrary::Get();
    if (!ffmpeg.swsScale)
        return -1;
    return ffmpeg.swsScale(scaler, source, sourceStrides, 0, sliceHeight, destination, destinationStrides);
}
