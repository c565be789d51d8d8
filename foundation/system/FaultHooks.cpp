#include "foundation/system/FaultHooks.h"

#include <atomic>

namespace {

std::atomic<const LFaultHooks*> g_hooks{nullptr};

} // namespace

const LFaultHooks* InstallFaultHooks(const LFaultHooks* hooks)
{
    return g_hooks.exchange(hooks);
}

void RecordAllocationFailure()
{
    const LFaultHooks* hooks = g_hooks.load();
    if (hooks && hooks->RecordAllocationFailure)
        hooks->RecordAllocationFailure();
}

void RecordFault(const wchar_t* id)
{
    const LFaultHooks* hooks = g_hooks.load();
    if (hooks && hooks->RecordFault)
        hooks->RecordFault(id);
}

void RecordLastFailure(const wchar_t* operation, const wchar_t* reason)
{
    const LFaultHooks* hooks = g_hooks.load();
    if (hooks && hooks->RecordLastFailure)
        hooks->RecordLastFailure(operation, reason);
}

void IncrementUsageCounter(const wchar_t* name)
{
    const LFaultHooks* hooks = g_hooks.load();
    if (hooks && hooks->IncrementUsageCounter)
        hooks->IncrementUsageCounter(name);
}

void RegisterThreadName(const char* name)
{
    const LFaultHooks* hooks = g_hooks.load();
    if (hooks && hooks->RegisterThreadName)
        hooks->RegisterThreadName(name);
}

void UnregisterThreadName()
{
    const LFaultHooks* hooks = g_hooks.load();
    if (hooks && hooks->UnregisterThreadName)
        hooks->UnregisterThreadName();
}
