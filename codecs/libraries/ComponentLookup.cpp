#include "codecs/libraries/ComponentLookup.h"

#include <atomic>

namespace {

std::atomic<const ComponentLookup*> g_lookup{nullptr};

bool NotFound(wchar_t* outPath)
{
    if (outPath)
        outPath[0] = 0;
    return false;
}

} // namespace

const ComponentLookup* InstallComponentLookup(const ComponentLookup* lookup)
{
    return g_lookup.exchange(lookup);
}

bool FindComponentPath(const wchar_t* componentName, wchar_t* outPath)
{
    const ComponentLookup* lookup = g_lookup.load();
    return lookup && lookup->find ? lookup->find(componentName, outPath) : NotFound(outPath);
}

bool EnsureComponentPath(LTaskContext* task, const wchar_t* componentName, wchar_t* outPath)
{
    const ComponentLookup* lookup = g_lookup.load();
    return lookup && lookup->ensure ? lookup->ensure(task, componentName, outPath) : NotFound(outPath);
}

bool InstallComponentPathOnDemand(const wchar_t* componentName, const wchar_t* displayTitle, wchar_t* outPath,
                                  LTaskContext* task)
{
    const ComponentLookup* lookup = g_lookup.load();
    return lookup && lookup->installOnDemand ? lookup->installOnDemand(componentName, displayTitle, outPath, task)
                                             : NotFound(outPath);
}

void UpdateComponent(LTaskContext* task, const wchar_t* componentName)
{
    const ComponentLookup* lookup = g_lookup.load();
    if (lookup && lookup->update)
        lookup->update(task, componentName);
}
