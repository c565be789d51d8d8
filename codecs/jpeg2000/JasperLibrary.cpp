#include "codecs/jpeg2000/JasperLibrary.h"

#include "codecs/ImageFileCodecs.h"
#include "foundation/files/Paths.h"
#include "foundation/text/StringConvert.h"
#include "imaging/ImageFileTypes.h"

namespace {

// The use-count lock and the lock of large operations, made once by whichever thread comes first.
INIT_ONCE locksOnce = INIT_ONCE_STATIC_INIT;
CRITICAL_SECTION useCountLock;
CRITICAL_SECTION largeOperationLock;
int useCount = 0;

BOOL CALLBACK InitLocks(PINIT_ONCE, PVOID, PVOID*)
{
    InitializeCriticalSection(&useCountLock);
    InitializeCriticalSection(&largeOperationLock);
    return TRUE;
}

void EnsureLocks()
{
    InitOnceExecuteOnce(&locksOnce, InitLocks, nullptr, nullptr);
}

template <typename Function>
bool Resolve(HMODULE module, const char* name, Function& function)
{
    function = reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
    return function != nullptr;
}

} // namespace

bool JasperLibrary::Load(LTaskContext* task)
{
    if (m_module)
        return true;
    wchar_t path[kPathChars];
    if (!GetFormatComponentPath(kImageFileJpeg2000, task, path))
        return false;
    return LoadFrom(path);
}

bool JasperLibrary::LoadFrom(const wchar_t* path)
{
    if (m_module)
        return true;
    // OpenJPEG's DLL lies beside the component's: its folder is searched first.
    HMODULE module = LoadLibraryExW(path, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (!module)
        return false;
    bool all = true;
    all &= Resolve(module, "jas_init", init);
    all &= Resolve(module, "jas_cleanup", cleanup);
    all &= Resolve(module, "jas_stream_fopen", streamFopen);
    all &= Resolve(module, "jas_stream_memopen", streamMemopen);
    all &= Resolve(module, "jas_image_decode", imageDecode);
    all &= Resolve(module, "jas_image_encode", imageEncode);
    all &= Resolve(module, "jas_image_create", imageCreate);
    all &= Resolve(module, "jas_image_destroy", imageDestroy);
    all &= Resolve(module, "jas_image_lookupfmtbyname", imageLookupFormat);
    all &= Resolve(module, "jas_stream_tmpfile", streamTmpfile);
    all &= Resolve(module, "jas_stream_close", streamClose);
    all &= Resolve(module, "jas_stream_length", streamLength);
    all &= Resolve(module, "jas_stream_read", streamRead);
    all &= Resolve(module, "jas_stream_write", streamWrite);
    all &= Resolve(module, "jas_stream_rewind", streamRewind);
    all &= Resolve(module, "jas_set_temp_folder", setTempFolder);
    all &= Resolve(module, "jas_get_temp_folder", getTempFolder);
    if (!all) {
        ClearEntryPoints();
        FreeLibrary(module);
        return false;
    }
    m_module = module;
    EnsureLocks();
    EnterCriticalSection(&useCountLock);
    if (useCount == 0) {
        wchar_t folder[kPathChars];
        char folder8[kPathChars * 2];
        const DWORD length = GetTempPathW(kPathChars, folder);
        if (length > 0 && length < DWORD(kPathChars) && WideToAnsi(folder, folder8, int(sizeof(folder8))) > 0)
            setTempFolder(folder8);
        init();
    }
    ++useCount;
    LeaveCriticalSection(&useCountLock);
    return true;
}

void JasperLibrary::Unload()
{
    if (!m_module)
        return;
    EnterCriticalSection(&useCountLock);
    if (--useCount == 0)
        cleanup();
    LeaveCriticalSection(&useCountLock);
    FreeLibrary(m_module);
    m_module = nullptr;
    ClearEntryPoints();
}

void JasperLibrary::ClearEntryPoints()
{
    init = nullptr;
    cleanup = nullptr;
    streamFopen = nullptr;
    streamMemopen = nullptr;
    imageDecode = nullptr;
    imageEncode = nullptr;
    imageCreate = nullptr;
    imageDestroy = nullptr;
    imageLookupFormat = nullptr;
    streamTmpfile = nullptr;
    streamClose = nullptr;
    streamLength = nullptr;
    streamRead = nullptr;
    streamWrite = nullptr;
    streamRewind = nullptr;
    setTempFolder = nullptr;
    getTempFolder = nullptr;
}

void JasperLibrary::EnterLargeOperation()
{
    EnsureLocks();
    EnterCriticalSection(&largeOperationLock);
}

void JasperLibrary::LeaveLargeOperation()
{
    LeaveCriticalSection(&largeOperationLock);
}

int JasperLibrary::GetUseCount()
{
    EnsureLocks();
    EnterCriticalSection(&useCountLock);
    const int count = useCount;
    LeaveCriticalSection(&useCountLock);
    return count;
}
