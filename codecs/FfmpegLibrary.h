// The video component's FFmpeg DLLs, loaded once per process from the folder the component is
// registered in. A DLL or function that could not be had leaves its pointer null, and when the
// component is not registered every pointer stays null for the rest of the run.
#pragma once

#include <windows.h>

#include <cstdint>

#include "codecs/FfmpegApi.h"

class FfmpegLibrary {
public:
    // The process-wide instance, made and loaded on first use under the process-wide lock; never destroyed.
    static FfmpegLibrary& Get();

    HMODULE libavutil = nullptr;
    HMODULE libswscale = nullptr;
    HMODULE libswresample = nullptr; // optional
    HMODULE libavcodec = nullptr;
    HMODULE libavformat = nullptr;

    decltype(&sws_scale) swsScale = nullptr;
    decltype(&sws_getContext) swsGetContext = nullptr;
    decltype(&sws_freeContext) swsFreeContext = nullptr;
    decltype(&sws_isSupportedInput) swsIsSupportedInput = nullptr;
    decltype(&sws_isSupportedOutput) swsIsSupportedOutput = nullptr;

    decltype(&avcodec_find_decoder) avcodecFindDecoder = nullptr;
    decltype(&avcodec_alloc_context3) avcodecAllocContext3 = nullptr;
    decltype(&avcodec_open2) avcodecOpen2 = nullptr;
    decltype(&avcodec_close) avcodecClose = nullptr;
    FfmpegInitPacketFunction avInitPacket = nullptr;
    // The send/receive decoding of FFmpeg 5 and the frame and packet allocations it works with.
    decltype(&avcodec_send_packet) avcodecSendPacket = nullptr;
    decltype(&avcodec_receive_frame) avcodecReceiveFrame = nullptr;
    decltype(&avcodec_flush_buffers) avcodecFlushBuffers = nullptr;
    decltype(&avcodec_free_context) avcodecFreeContext = nullptr;
    decltype(&av_packet_alloc) avPacketAlloc = nullptr;
    decltype(&av_packet_free) avPacketFree = nullptr;

    decltype(&av_free) avFree = nullptr;
    decltype(&av_freep) avFreep = nullptr;
    decltype(&av_frame_unref) avFrameUnref = nullptr;
    decltype(&av_rescale_q) avRescaleQ = nullptr;
    decltype(&av_frame_alloc) avFrameAlloc = nullptr;
    decltype(&av_frame_free) avFrameFree = nullptr;

    // The decoders count the codecs they open and close, under the process-wide lock.
    void ChangeOpenCodecCount(int32_t change);
    int32_t GetOpenCodecCount();

private:
    FfmpegLibrary() = default;
    void Load();
    void ResolveFunctions();

    int32_t m_openCodecCount = 0;
};

// The component's HEVC decoder (the headers' codec id); null when the library or the function is missing.
const AVCodec* FfmpegFindHevcDecoder();
// avcodec_close; on success (0 or more) the open-codec count drops by one. -1 when the function is missing.
int32_t FfmpegCloseCodec(AVCodecContext* context);

// The registered path of the video component ("ffmpeg23") into 260 characters; false when it is not installed.
bool FindFfmpegComponent(wchar_t* path);

// FFmpeg's lock manager callback: operation 0 creates a lock in *mutex (null when memory is short),
// 1 obtains it, 2 releases it, 3 destroys it. Always answers 0.
int FfmpegLockCallback(void** mutex, int operation);
