// The pixel formats that LImage and FFmpeg share, by LImage format code and FFmpeg pixel format value.
#pragma once

#include <cstdint>

// The FFmpeg pixel format of an LImage format code; -1 for codes FFmpeg has no twin of.
int32_t LImageFormatToAvPixelFormat(int32_t imageFormat);
// The LImage format code of an FFmpeg pixel format; -1 for every other format. 5:5:5 maps to format 4
// (alpha bit unused) and NV12 to none.
int32_t AvPixelFormatToLImageFormat(int32_t avFormat);
