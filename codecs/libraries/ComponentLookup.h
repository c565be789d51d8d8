// How the codecs find the program's separately installed components (DLLs and tools by name).
//
// Installation is the top layer (setup/) and the codecs sit far below it, so they reach the component
// look-up through one table of function pointers. The shell installs setup's table at start-up
// (InstallSetupComponentLookup in setup/ComponentLookupHook.h), and so do the tests that register
// components; until then no component is found.
#pragma once

class LTaskContext;

struct ComponentLookup {
    // True when the component is registered with an existing absolute path, written to outPath (260
    // characters).
    bool (*find)(const wchar_t* componentName, wchar_t* outPath);
    // The registered path, else the component installed on demand; false when it cannot be had
    // (outPath is then empty).
    bool (*ensure)(LTaskContext* task, const wchar_t* componentName, wchar_t* outPath);
    // The component installed on demand, displayTitle naming it in status texts; false when the task
    // asks to stop or the component is still not registered (outPath is then empty).
    bool (*installOnDemand)(const wchar_t* componentName, const wchar_t* displayTitle, wchar_t* outPath,
                            LTaskContext* task);
    // Brings an installed component up to date.
    void (*update)(LTaskContext* task, const wchar_t* componentName);
};

// Installs the table (a null member finds nothing). The table must stay alive while it is installed.
// Passing null restores the empty look-up. Returns the table installed before (null when none), so a
// test can put it back.
const ComponentLookup* InstallComponentLookup(const ComponentLookup* lookup);

// The entries as the codecs call them; each forwards to the installed table. Without one nothing is
// found: the answers are false, outPath is left empty and an update does nothing.
bool FindComponentPath(const wchar_t* componentName, wchar_t* outPath);
bool EnsureComponentPath(LTaskContext* task, const wchar_t* componentName, wchar_t* outPath);
bool InstallComponentPathOnDemand(const wchar_t* componentName, const wchar_t* displayTitle, wchar_t* outPath,
                                  LTaskContext* task);
void UpdateComponent(LTaskContext* task, const wchar_t* componentName);
