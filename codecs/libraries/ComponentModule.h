// Loading an install-on-demand component's DLL and resolving the entry points a binding lists.
#pragma once

#include <windows.h>

// The component's module, loaded by the absolute path EnsureComponentPath gives (asked with a
// task context that never stops), its own folder searched first for the DLLs it needs; null when the
// component cannot be had or does not load.
HMODULE LoadComponentModule(const wchar_t* componentName);

// Resolves count names into the slots, in order. True only when every name was found; otherwise every
// slot is cleared.
bool ResolveEntryPoints(HMODULE module, const char* const* names, FARPROC* slots, int count);

// An entry point as the function type the library declares it with.
template <typename Function>
Function EntryAs(FARPROC entry)
{
    return reinterpret_cast<Function>(reinterpret_cast<void*>(entry));
}
