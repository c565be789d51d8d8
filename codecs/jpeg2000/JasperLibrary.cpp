#include "codecs/jpeg2000/JasperLibrary.h"

#include "codecs/ImageFileCodecs.h"
#include "foundation/files/Paths.h"
#include "foundation/files/TempNames.h"
#include "foundation/text/StringConvert.h"
#include "imaging/ImageFileTypes.h"

namespace {

// The use-count lock and the lock of large operations, made once by whichever thread comes first.
INIT_ONCE jasperLocksOnce = INIT_ONCE_STATIC_INIT;
CRITICAL_SECTION jasperUseCountLock;
CRITICAL_SECTION jasperLargeLock;
int jasperUseCount = 0;

BOOL CALLBACK InitJasperLocks(PINIT_ONCE, PVOID, PVOID*)
{
    InitializeCriticalSection(&jasperUseCountLock);
    InitializeCriticalSection(&jasperLargeLock);
    return TRUE;
}

void EnsureJasperLocks()
{
    InitOnceExecuteOnce(&jasperLocksOnce, InitJasperLocks, nullptr, nullptr);
}

template <typename Function>
bool ResolveJasperName(HMODULE module, const char* name, Function& function)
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
    all &= ResolveJasperName(module, "jas_init", init);
    all &= ResolveJasperName(module, "jas_cleanup", cleanup);
    all &= ResolveJasperName(module, "jas_stream_fopen", streamFopen);
    all &= ResolveJasperName(module, "jas_stream_memopen", streamMemopen);
    all &= ResolveJasperName(module, "jas_image_decode", imageDecode);
    all &= ResolveJasperName(module, "jas_image_encode", imageEncode);
    all &= ResolveJasperName(module, "jas_image_create", imageCreate);
    all &= ResolveJasperName(module, "jas_image_destroy", imageDestroy);
    all &= ResolveJasperName(module, "jas_image_lookupfmtbyname", imageLookupFormat);
    all &= ResolveJasperName(module, "jas_stream_tmpfile", streamTmpfile);
    all &= ResolveJasperName(module, "jas_stream_close", streamClose);
    all &= ResolveJasperName(module, "jas_stream_length", streamLength);
    all &= ResolveJasperName(module, "jas_stream_read", streamRead);
    all &= ResolveJasperName(module, "jas_stream_write", streamWrite);
    all &= ResolveJasperName(module, "jas_stream_rewind", streamRewind);
    all &= ResolveJasperName(module, "jas_set_temp_folder", setTempFolder);
    all &= ResolveJasperName(module, "jas_get_temp_folder", getTempFolder);
    if (!all) {
        ClearEntryPoints();
        FreeLibrary(module);
        return false;
    }
    m_module = module;
    EnsureJasperLocks();
    EnterCriticalSection(&jasperUseCountLock);
    if (jasperUseCount == 0) {
        wchar_t folder[kPathChars];
        char folder8[kPathChars * 2];
        GetTempFolder(folder);
        if (folder[0] && WideToAnsi(folder, folder8, int(sizeof(folder8))) > 0)
            setTempFolder(folder8);
        init();
    }
    ++jasperUseCount;
    LeaveCriticalSection(&jasperUseCountLock);
    return true;
}

void JasperLibrary::Unload()
{
    if (!m_module)
        return;
    EnterCriticalSection(&jasperUseCountLock);
    if (--jasperUseCount == 0)
        cleanup();
    LeaveCriticalSection(&jasperUseCountLock);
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
    EnsureJasperLocks();
    EnterCriticalSection(&jasperLargeLock);
}

void JasperLibrary::LeaveLargeOperation()
{
    LeaveCriticalSection(&jasperLargeLock);
}

int JasperLibrary::GetUseCount()
{
    EnsureJasperLocks();
    EnterCriticalSection(&jasperUseCountLock);
    const int count = jasperUseCount;
    LeaveCriticalSection(&jasperUseCountLock);
    return count;
}
