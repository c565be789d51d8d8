#include "codecs/FfmpegLibrary.h"

#include <cwchar>
#include <new>

#include "foundation/files/FileQueries.h"
#include "foundation/files/Paths.h"
#include "foundation/text/TextHelpers.h"
#include "codecs/libraries/ComponentLookup.h"

namespace {

// The lock that makes the instance and guards the open-codec count. It is set up once, by whichever
// thread comes first, and lives as long as the process.
INIT_ONCE processLockOnce = INIT_ONCE_STATIC_INIT;
CRITICAL_SECTION processLock;

BOOL CALLBACK InitProcessLock(PINIT_ONCE, PVOID, PVOID*)
{
    InitializeCriticalSection(&processLock);
    return TRUE;
}

class ProcessLockHolder {
public:
    ProcessLockHolder()
    {
        InitOnceExecuteOnce(&processLockOnce, InitProcessLock, nullptr, nullptr);
        EnterCriticalSection(&processLock);
    }
    ~ProcessLockHolder() { LeaveCriticalSection(&processLock); }
    ProcessLockHolder(const ProcessLockHolder&) = delete;
    ProcessLockHolder& operator=(const ProcessLockHolder&) = delete;
};

// Static storage, so that making the instance cannot fail for lack of memory.
alignas(FfmpegLibrary) unsigned char instanceStorage[sizeof(FfmpegLibrary)];
FfmpegLibrary* instance = nullptr;

// The DLLs import one another by these names, so they are loaded from the component's folder with
// that folder searched first.
HMODULE LoadFromFolder(const wchar_t* folder, const wchar_t* name)
{
    if (wcslen(folder) + 1 + wcslen(name) >= size_t(kPathChars))
        return nullptr;
    wchar_t path[kPathChars];
    JoinPath(path, folder, name);
    return LoadLibraryExW(path, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

template <typename Function>
void Resolve(HMODULE module, const char* name, Function& function)
{
    function = reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

} // namespace

bool FindFfmpegComponent(wchar_t* path)
{
    return FindComponentPath(L"ffmpeg23", path);
}

const AVCodec* FfmpegFindHevcDecoder()
{
    FfmpegLibrary& ffmpeg = FfmpegLibrary::Get();
    return ffmpeg.avcodecFindDecoder ? ffmpeg.avcodecFindDecoder(AV_CODEC_ID_HEVC) : nullptr;
}

int32_t FfmpegCloseCodec(AVCodecContext* context)
{
    FfmpegLibrary& ffmpeg = FfmpegLibrary::Get();
    if (!ffmpeg.avcodecClose)
        return -1;
    const int32_t result = ffmpeg.avcodecClose(context);
    if (result >= 0)
        ffmpeg.ChangeOpenCodecCount(-1);
    return result;
}

FfmpegLibrary& FfmpegLibrary::Get()
{
    ProcessLockHolder hold;
    if (!instance) {
        instance = new (instanceStorage) FfmpegLibrary;
        instance->Load();
    }
    return *instance;
}

void FfmpegLibrary::ChangeOpenCodecCount(int32_t change)
{
    ProcessLockHolder hold;
    m_openCodecCount += change;
}

int32_t FfmpegLibrary::GetOpenCodecCount()
{
    ProcessLockHolder hold;
    return m_openCodecCount;
}

void FfmpegLibrary::Load()
{
    wchar_t path[kPathChars];
    if (!FindFfmpegComponent(path))
        return;
    // The component may be registered by its folder or by a file inside it.
    wchar_t folder[kPathChars];
    if (IsFolder(path))
        CopyToBufferW(folder, path, kPathChars);
    else
        ExtractFolderPath(folder, path);

    libavutil = LoadFromFolder(folder, L"avutil-52.qib.dll");
    libswscale = LoadFromFolder(folder, L"swscale-2.qib.dll");
    libswresample = LoadFromFolder(folder, L"swresample-0.qib.dll");
    libavcodec = LoadFromFolder(folder, L"avcodec-55.qib.dll");
    libavformat = LoadFromFolder(folder, L"avformat-55.qib.dll");
    if (!libavformat || !libavcodec || !libavutil || !libswscale)
        return;
    ResolveFunctions();
    // The decoders' complaints about damaged input would go to the program's standard error.
    decltype(&av_log_set_level) setLogLevel = nullptr;
    Resolve(libavutil, "av_log_set_level", setLogLevel);
    if (setLogLevel)
        setLogLevel(AV_LOG_QUIET);

    // Builds before FFmpeg 5 need registering and a lock manager; later ones export neither.
    FfmpegRegisterAllFunction registerAll = nullptr;
    Resolve(libavformat, "av_register_all", registerAll);
    if (registerAll)
        registerAll();
    FfmpegLockManagerRegisterFunction registerLockManager = nullptr;
    Resolve(libavcodec, "av_lockmgr_register", registerLockManager);
    if (registerLockManager)
        registerLockManager(&FfmpegLockCallback);
}

void FfmpegLibrary::ResolveFunctions()
{
    Resolve(libswscale, "sws_scale", swsScale);
    Resolve(libswscale, "sws_getContext", swsGetContext);
    Resolve(libswscale, "sws_freeContext", swsFreeContext);
    Resolve(libswscale, "sws_isSupportedInput", swsIsSupportedInput);
    Resolve(libswscale, "sws_isSupportedOutput", swsIsSupportedOutput);

    Resolve(libavcodec, "avcodec_find_decoder", avcodecFindDecoder);
    Resolve(libavcodec, "avcodec_alloc_context3", avcodecAllocContext3);
    Resolve(libavcodec, "avcodec_open2", avcodecOpen2);
    Resolve(libavcodec, "avcodec_close", avcodecClose);
    Resolve(libavcodec, "av_init_packet", avInitPacket);
    Resolve(libavcodec, "avcodec_send_packet", avcodecSendPacket);
    Resolve(libavcodec, "avcodec_receive_frame", avcodecReceiveFrame);
    Resolve(libavcodec, "avcodec_flush_buffers", avcodecFlushBuffers);
    Resolve(libavcodec, "avcodec_free_context", avcodecFreeContext);
    Resolve(libavcodec, "av_packet_alloc", avPacketAlloc);
    Resolve(libavcodec, "av_packet_free", avPacketFree);

    Resolve(libavutil, "av_free", avFree);
    Resolve(libavutil, "av_freep", avFreep);
    Resolve(libavutil, "av_frame_unref", avFrameUnref);
    Resolve(libavutil, "av_rescale_q", avRescaleQ);
    Resolve(libavutil, "av_frame_alloc", avFrameAlloc);
    Resolve(libavutil, "av_frame_free", avFrameFree);
}
