#include "net/SignInCallback.h"

#include "net/DefaultBrowser.h"

#include "foundation/web/RedirectWaiter.h"

#include <windows.h>
#define _NTDEF_
#include <ntsecapi.h>

#include <cstring>

#include <cwchar>
#include <cwctype>

namespace {

bool g_pending[3] = {false, false, false};

constexpr wchar_t kCallbackPrefix[] = L"qib.quorvel:";

struct CallbackName {
    const wchar_t* name;
    SignInKind kind;
};
constexpr CallbackName kCallbacks[] = {
        {L"flickrauth", SignInKind::Flickr},
        {L"dropboxauth", SignInKind::Dropbox},
        {L"googleauth", SignInKind::Google},
};

int Index(SignInKind kind)
{
    return static_cast<int>(kind);
}

} // namespace

void MakeRandomBytes(void* bytes, size_t count)
{
    if (RtlGenRandom(bytes, static_cast<ULONG>(count)))
        return;
    ULONGLONG seed = GetTickCount64() ^ (static_cast<ULONGLONG>(GetCurrentProcessId()) << 32);
    auto* out = static_cast<unsigned char*>(bytes);
    for (size_t i = 0; i < count; ++i) {
        seed = seed * 6364136223846793005ull + 1442695040888963407ull;
        out[i] = static_cast<unsigned char>(seed >> 56);
    }
}

void MakeSignInState(char* state)
{
    unsigned char bytes[16] = {};
    MakeRandomBytes(bytes, sizeof(bytes));
    static const char hex[] = "0123456789abcdef";
    for (int i = 0; i < 16; ++i) {
        state[2 * i] = hex[bytes[i] >> 4];
        state[2 * i + 1] = hex[bytes[i] & 15];
    }
    state[32] = 0;
}

void BeginPendingSignIn(SignInKind kind)
{
    g_pending[Index(kind)] = true;
}

void EndPendingSignIn(SignInKind kind)
{
    g_pending[Index(kind)] = false;
}

bool IsSignInPending(SignInKind kind)
{
    return g_pending[Index(kind)];
}

bool HandleSignInCallback(const wchar_t* url)
{
    constexpr size_t prefixLength = sizeof(kCallbackPrefix) / sizeof(wchar_t) - 1;
    if (url == nullptr || wcsncmp(url, kCallbackPrefix, prefixLength) != 0)
        return false;
    const wchar_t* rest = url + prefixLength;
    for (const CallbackName& callback : kCallbacks) {
        const size_t length = wcslen(callback.name);
        if (wcsncmp(rest, callback.name, length) != 0 || iswalnum(rest[length]))
            continue;
        if (!IsSignInPending(callback.kind))
            return false;
        DispatchRedirectUrl(GetRedirectWaiterRegistry(), url);
        return true;
    }
    return false;
}

int CheckBrowserState()
{
    return GetDefaultBrowserKind();
}

namespace {

BOOL CALLBACK FindMainWindowOfProcess(HWND window, LPARAM found)
{
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    if (processId != GetCurrentProcessId() || !IsWindowVisible(window) || GetWindow(window, GW_OWNER))
        return TRUE;
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
}

} // namespace

void BringMainWindowToFront()
{
    if (CheckBrowserState() == kBrowserEdge)
        return;
    HWND found = nullptr;
    EnumWindows(FindMainWindowOfProcess, reinterpret_cast<LPARAM>(&found));
    if (!found)
        return;
    SetWindowPos(found, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    SetForegroundWindow(found);
}
