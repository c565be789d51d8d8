// FFmpeg's public C interface as the video component's DLLs export it. Only the headers are used:
// the DLLs are loaded at run time (FfmpegLibrary).
#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/avutil.h>
#include <libavutil/frame.h>
#include <libavutil/mathematics.h>
#include <libavutil/mem.h>
#include <libavutil/pixfmt.h>
#include <libswscale/swscale.h>
}

// Functions that FFmpeg 5 removed from its headers (registration became automatic, locking internal)
// but that older component builds still export and expect to be called.
using FfmpegRegisterAllFunction = void (*)();
using FfmpegLockCallbackFunction = int (*)(void** mutex, int operation);
using FfmpegLockManagerRegisterFunction = int (*)(FfmpegLockCallbackFunction callback);
// Deprecated in the headers, so declared here rather than taken with decltype.
using FfmpegInitPacketFunction = void (*)(AVPacket* packet);
