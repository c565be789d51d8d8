#include "net/SignInCallback.h"

#include "net/DefaultBrowser.h"

#include "foundation/web/RedirectWaiter.h"

#include <windows.h>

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
