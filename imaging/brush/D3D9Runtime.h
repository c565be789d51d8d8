// Process-wide Direct3D 9 state: the library loaded by name, its creation entries, the window class of
// the hidden device windows and the one lock that guards all of them and every call on an IDirect3D9
// object. Device calls run on the device's own thread without the lock.
#pragma once

#include <windows.h>

struct IDirect3D9;
struct IDirect3D9Ex;

using Direct3DCreate9Entry = IDirect3D9*(WINAPI*)(UINT sdkVersion);
using Direct3DCreate9ExEntry = HRESULT(WINAPI*)(UINT sdkVersion, IDirect3D9Ex** out);

// The class name of the hidden windows that devices are attached to.
constexpr const wchar_t* kD3D9WindowClass = L"LD3D";

// Holds the Direct3D 9 lock for its lifetime (recursive on one thread).
class D3D9LockGuard {
public:
    D3D9LockGuard();
    ~D3D9LockGuard();
    D3D9LockGuard(const D3D9LockGuard&) = delete;
    D3D9LockGuard& operator=(const D3D9LockGuard&) = delete;
};

// Registers the window class, loads "D3D9.dll" and looks up both creation entries, once per process.
// Fails (and is tried again on the next call) when the class cannot be registered, the library cannot
// be loaded or neither entry exists.
bool LoadD3D9Runtime();

// Makes a Direct3D 9 object: the extended entry first, guarded so that a crash inside it counts as a
// failure; any failure gives the extended entry up for the whole process and the plain entry serves.
// extended tells which path made the object. Call under the lock. Null when no object can be had.
IDirect3D9* CreateD3D9Object(bool& extended);

// True once the extended entry was given up (or never existed).
bool IsD3D9ExtendedEntryGivenUp();

// Test seams: replace the creation entries (null leaves an entry missing) and forget the give-up.
void SetD3D9EntriesForTesting(Direct3DCreate9ExEntry extendedEntry, Direct3DCreate9Entry plainEntry);
void RestoreD3D9EntriesForTesting();
