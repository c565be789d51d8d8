#include "codecs/libraries/ComponentModule.h"

#include "foundation/files/Paths.h"
#include "foundation/threads/LNullTaskContext.h"
#include "codecs/libraries/ComponentLookup.h"

HMODULE LoadComponentModule(const wchar_t* componentName)
{
    LNullTaskContext task;
    wchar_t path[kPathChars];
    if (!EnsureComponentPath(&task, componentName, path))
        return nullptr;
    return LoadLibraryExW(path, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

bool ResolveEntryPoints(HMODULE module, const char* const* names, FARPROC* slots, int count)
{
    for (int i = 0; i < count; ++i) {
        slots[i] = module ? GetProcAddress(module, names[i]) : nullptr;
        if (!slots[i]) {
            for (int j = 0; j < count; ++j)
                slots[j] = nullptr;
            return false;
        }
    }
    return true;
}
