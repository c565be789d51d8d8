#include "imaging/brush/D3D9Runtime.h"

#include <d3d9.h>

namespace {

constexpr UINT kD3D9SdkVersion = 32;

struct D3D9Process {
    CRITICAL_SECTION lock;
    bool loaded = false;
    HMODULE module = nullptr;
    Direct3DCreate9ExEntry extendedEntry = nullptr;
    Direct3DCreate9Entry plainEntry = nullptr;
    bool extendedGivenUp = false;
    bool entriesOverridden = false;

    D3D9Process() { InitializeCriticalSection(&lock); }
};

D3D9Process& Process()
{
    static D3D9Process process;
    return process;
}

bool RegisterDeviceWindowClass()
{
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof(wc);
    wc.style = 0;
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    wc.lpszClassName = kD3D9WindowClass;
    if (RegisterClassExW(&wc))
        return true;
    return GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

// The extended entry runs on a thread of its own. Should it crash, the vectored handler ends that thread
// alone and the waiting caller counts the call as failed.
struct GuardedCreate {
    Direct3DCreate9ExEntry entry;
    IDirect3D9Ex* object;
    HRESULT result;
};

volatile DWORD g_guardedThreadId = 0;

LONG CALLBACK EndGuardedThreadOnFault(EXCEPTION_POINTERS* info)
{
    if (GetCurrentThreadId() != g_guardedThreadId)
        return EXCEPTION_CONTINUE_SEARCH;
    const DWORD code = info->ExceptionRecord->ExceptionCode;
    // Only faults end the thread; ordinary exceptions raised and handled inside the library pass.
    if (code == EXCEPTION_ACCESS_VIOLATION || code == EXCEPTION_ILLEGAL_INSTRUCTION ||
        code == EXCEPTION_PRIV_INSTRUCTION || code == EXCEPTION_INT_DIVIDE_BY_ZERO ||
        code == EXCEPTION_STACK_OVERFLOW || code == EXCEPTION_IN_PAGE_ERROR || code == EXCEPTION_ARRAY_BOUNDS_EXCEEDED)
        ExitThread(1);
    return EXCEPTION_CONTINUE_SEARCH;
}

DWORD WINAPI RunGuardedCreate(void* parameter)
{
    auto* call = static_cast<GuardedCreate*>(parameter);
    g_guardedThreadId = GetCurrentThreadId();
    call->result = call->entry(kD3D9SdkVersion, &call->object);
    g_guardedThreadId = 0;
    return 0;
}

IDirect3D9Ex* CallExtendedEntryGuarded(Direct3DCreate9ExEntry entry)
{
    GuardedCreate call = {entry, nullptr, E_FAIL};
    void* handler = AddVectoredExceptionHandler(1, EndGuardedThreadOnFault);
    HANDLE thread = CreateThread(nullptr, 0, RunGuardedCreate, &call, 0, nullptr);
    DWORD exitCode = 1;
    if (thread) {
        WaitForSingleObject(thread, INFINITE);
        GetExitCodeThread(thread, &exitCode);
        CloseHandle(thread);
    }
    g_guardedThreadId = 0;
    if (handler)
        RemoveVectoredExceptionHandler(handler);
    if (exitCode != 0 || FAILED(call.result))
        return nullptr;
    return call.object;
}

} // namespace

D3D9LockGuard::D3D9LockGuard()
{
    EnterCriticalSection(&Process().lock);
}

D3D9LockGuard::~D3D9LockGuard()
{
    LeaveCriticalSection(&Process().lock);
}

bool LoadD3D9Runtime()
{
    D3D9LockGuard guard;
    D3D9Process& p = Process();
    if (p.loaded)
        return true;
    if (!RegisterDeviceWindowClass())
        return false;
    if (!p.entriesOverridden) {
        if (!p.module)
            p.module = LoadLibraryW(L"D3D9.dll");
        if (!p.module)
            return false;
        p.extendedEntry = reinterpret_cast<Direct3DCreate9ExEntry>(
                reinterpret_cast<void*>(GetProcAddress(p.module, "Direct3DCreate9Ex")));
        p.plainEntry = reinterpret_cast<Direct3DCreate9Entry>(
                reinterpret_cast<void*>(GetProcAddress(p.module, "Direct3DCreate9")));
    }
    if (!p.extendedEntry && !p.plainEntry)
        return false;
    p.loaded = true;
    return true;
}

IDirect3D9* CreateD3D9Object(bool& extended)
{
    D3D9LockGuard guard;
    D3D9Process& p = Process();
    extended = false;
    if (!p.loaded)
        return nullptr;
    if (p.extendedEntry && !p.extendedGivenUp) {
        IDirect3D9Ex* object = CallExtendedEntryGuarded(p.extendedEntry);
        if (object) {
            extended = true;
            return object;
        }
        p.extendedGivenUp = true;
    }
    if (!p.plainEntry)
        return nullptr;
    return p.plainEntry(kD3D9SdkVersion);
}

bool IsD3D9ExtendedEntryGivenUp()
{
    D3D9LockGuard guard;
    return Process().extendedGivenUp || !Process().extendedEntry;
}

void SetD3D9EntriesForTesting(Direct3DCreate9ExEntry extendedEntry, Direct3DCreate9Entry plainEntry)
{
    D3D9LockGuard guard;
    D3D9Process& p = Process();
    p.entriesOverridden = true;
    p.extendedEntry = extendedEntry;
    p.plainEntry = plainEntry;
    p.extendedGivenUp = false;
    p.loaded = false;
}

void RestoreD3D9EntriesForTesting()
{
    D3D9LockGuard guard;
    D3D9Process& p = Process();
    p.entriesOverridden = false;
    p.extendedGivenUp = false;
    p.loaded = false;
}
