#include "codecs/pgf/PgfLibrary.h"

#include "codecs/ImageFileCodecs.h"
#include "foundation/files/Paths.h"
#include "imaging/ImageFileTypes.h"

namespace {

INIT_ONCE pgfLockOnce = INIT_ONCE_STATIC_INIT;
CRITICAL_SECTION pgfLoadLock;
HMODULE pgfModule = nullptr;
PgfEntryPoints pgfEntryPoints;

BOOL CALLBACK InitPgfLock(PINIT_ONCE, PVOID, PVOID*)
{
    InitializeCriticalSection(&pgfLoadLock);
    return TRUE;
}

template <typename Function>
bool ResolvePgfExport(HMODULE from, const char* name, Function& function)
{
    function = reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(from, name)));
    return function != nullptr;
}

} // namespace

bool ResolvePgfEntryPoints(HMODULE from, PgfEntryPoints& entries)
{
#ifdef _WIN64
    const char* names[] = {"Load", "GetImageSize", "GetImage", "Save", "Close"};
#else
    const char* names[] = {"_Load@4", "_GetImageSize@16", "_GetImage@20", "_Save@36", "_Close@4"};
#endif
    bool all = from != nullptr;
    all = all && ResolvePgfExport(from, names[0], entries.load);
    all = all && ResolvePgfExport(from, names[1], entries.getImageSize);
    all = all && ResolvePgfExport(from, names[2], entries.getImage);
    all = all && ResolvePgfExport(from, names[3], entries.save);
    all = all && ResolvePgfExport(from, names[4], entries.close);
    if (!all)
        entries = PgfEntryPoints();
    return all;
}

bool LoadPgfComponent(LTaskContext* task)
{
    InitOnceExecuteOnce(&pgfLockOnce, InitPgfLock, nullptr, nullptr);
    EnterCriticalSection(&pgfLoadLock);
    bool loaded = pgfModule != nullptr;
    if (!loaded) {
        wchar_t path[kPathChars];
        HMODULE candidate = GetFormatComponentPath(kImageFilePgf, task, path)
                                    ? LoadLibraryExW(path, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH)
                                    : nullptr;
        PgfEntryPoints entries;
        if (candidate && ResolvePgfEntryPoints(candidate, entries)) {
            pgfEntryPoints = entries;
            pgfModule = candidate;
            loaded = true;
        } else if (candidate) {
            FreeLibrary(candidate);
        }
    }
    LeaveCriticalSection(&pgfLoadLock);
    return loaded;
}

const PgfEntryPoints& GetPgfEntryPoints()
{
    return pgfEntryPoints;
}
