#include "codecs/pgf/PgfLibrary.h"

#include "codecs/ImageFileCodecs.h"
#include "foundation/files/Paths.h"
#include "imaging/ImageFileTypes.h"

namespace {

INIT_ONCE lockOnce = INIT_ONCE_STATIC_INIT;
CRITICAL_SECTION loadLock;
HMODULE module = nullptr;
PgfEntryPoints entryPoints;

BOOL CALLBACK InitLock(PINIT_ONCE, PVOID, PVOID*)
{
    InitializeCriticalSection(&loadLock);
    return TRUE;
}

template <typename Function>
bool Resolve(HMODULE from, const char* name, Function& function)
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
    all = all && Resolve(from, names[0], entries.load);
    all = all && Resolve(from, names[1], entries.getImageSize);
    all = all && Resolve(from, names[2], entries.getImage);
    all = all && Resolve(from, names[3], entries.save);
    all = all && Resolve(from, names[4], entries.close);
    if (!all)
        entries = PgfEntryPoints();
    return all;
}

bool LoadPgfComponent(LTaskContext* task)
{
    InitOnceExecuteOnce(&lockOnce, InitLock, nullptr, nullptr);
    EnterCriticalSection(&loadLock);
    bool loaded = module != nullptr;
    if (!loaded) {
        wchar_t path[kPathChars];
        HMODULE candidate = GetFormatComponentPath(kImageFilePgf, task, path)
                                    ? LoadLibraryExW(path, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH)
                                    : nullptr;
        PgfEntryPoints entries;
        if (candidate && ResolvePgfEntryPoints(candidate, entries)) {
            entryPoints = entries;
            module = candidate;
            loaded = true;
        } else if (candidate) {
            FreeLibrary(candidate);
        }
    }
    LeaveCriticalSection(&loadLock);
    return loaded;
}

const PgfEntryPoints& GetPgfEntryPoints()
{
    return entryPoints;
}
