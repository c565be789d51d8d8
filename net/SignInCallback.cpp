#include "net/SignInCallback.h"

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
        EndPendingSignIn(callback.kind);
        return true;
    }
    return false;
}

int CheckBrowserState()
{
    return 0;
}
