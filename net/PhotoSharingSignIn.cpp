// The photo-sharing service's tokens and its three-legged OAuth 1.0a sign-in.
#include "net/PhotoSharing.h"

#include "net/DefaultBrowser.h"
#include "net/SignInCallback.h"
#include "net/WebRequests.h"

#include "foundation/settings/EncryptedSettings.h"
#include "foundation/settings/LSettings.h"
#include "foundation/text/LByteString.h"
#include "foundation/text/LFormat.h"
#include "foundation/text/StringConvert.h"
#include "foundation/web/OAuthEncoding.h"
#include "foundation/web/RedirectWaiter.h"
#include "foundation/web/UrlEncoding.h"
#include "ui/dialogs/MessageDialogs.h"
#include "ui/dialogs/ScopedProgressDialog.h"

#include <cstdio>
#include <cstring>
#include <cwchar>
#include <memory>

namespace {

constexpr const char* kRequestTokenPath = "/services/oauth/request_token";
constexpr const char* kAuthorizePath = "/services/oauth/authorize";
constexpr const char* kAccessTokenPath = "/services/oauth/access_token";
constexpr const wchar_t* kAuthorizationTitle = L"Flickr Authorization";

// The wide setting as narrow UTF-8 into 260 bytes.
void ReadNarrowSetting(const wchar_t* name, bool secret, char* out)
{
    wchar_t text[260] = {};
    if (secret)
        ReadEncryptedSettingString(kPhotoSharingSection, name, text);
    else
        ReadSettingString(kPhotoSharingSection, name, L"", text);
    out[0] = 0;
    WideToUtf8(text, out, 260);
    SecureZeroMemory(text, sizeof(text));
}

// Bytes a token may hold: printable ASCII without blanks, quotes and backslashes.
bool IsTokenText(const char* text, size_t length)
{
    for (size_t i = 0; i < length; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c <= 0x20 || c >= 0x7F || c == '"' || c == '\\')
            return false;
    }
    return true;
}

// GET of the signed address into answer; 2 with errorText reported when the transport fails.
int SignedGet(LTaskContext& task, const PhotoSharingCredentials& credentials, const char* token,
              const char* tokenSecret, const LByteString& url, LByteString& answer, const wchar_t* errorText)
{
    OAuth1Credentials signer;
    SetOAuthParameters(credentials.apiKey, credentials.apiSecret, token, tokenSecret, signer);
    LByteString header;
    BuildOAuth1Header(signer, header, "GET", url.Text());
    SecureZeroMemory(&signer, sizeof(signer));
    int status = 0;
    const int result = HttpsGet(task, url.Text(), nullptr, header.Text(), nullptr, &answer, &status, false);
    if (result == 2)
        task.ReportError(errorText);
    return result;
}

} // namespace

void LoadPhotoSharingTokens(PhotoSharingCredentials& credentials)
{
    ReadNarrowSetting(L"AuthToken", false, credentials.token);
    ReadNarrowSetting(L"AuthTokenSecret", true, credentials.tokenSecret);
    ReadSettingString(kPhotoSharingSection, L"UserID", L"", credentials.userId);
}

void SavePhotoSharingTokens(const PhotoSharingCredentials& credentials)
{
    wchar_t text[260] = {};
    Utf8ToWide(credentials.token, text, 260);
    WriteSettingString(kPhotoSharingSection, L"AuthToken", text);
    Utf8ToWide(credentials.tokenSecret, text, 260);
    WriteEncryptedSettingString(kPhotoSharingSection, L"AuthTokenSecret", text);
    SecureZeroMemory(text, sizeof(text));
    WriteSettingString(kPhotoSharingSection, L"UserID", credentials.userId);
}

bool HasPhotoSharingTokens(const PhotoSharingCredentials& credentials)
{
    return credentials.token[0] && credentials.tokenSecret[0] && credentials.userId[0];
}

void ReadPhotoSharingHosts(char* webHost, char* apiHost)
{
    wchar_t text[260];
    ReadSettingString(L"Services", L"PhotoSharingWebHost", L"www.flickr.com", text);
    webHost[0] = 0;
    WideToUtf8(text, webHost, 260);
    ReadSettingString(L"Services", L"PhotoSharingApiHost", L"api.flickr.com", text);
    apiHost[0] = 0;
    WideToUtf8(text, apiHost, 260);
}

const char* PhotoSharingPermission(int level)
{
    if (level == 1)
        return "write";
    if (level == 2)
        return "delete";
    return "read";
}

void ParseTokenAnswer(const char* answer, const char* const* keys, char* const* outputs, int count)
{
    for (int i = 0; i < count; ++i)
        outputs[i][0] = 0;
    for (const char* at = answer ? answer : ""; *at;) {
        const size_t length = std::strcspn(at, "&");
        const char* equals = static_cast<const char*>(std::memchr(at, '=', length));
        if (equals) {
            const size_t nameLength = static_cast<size_t>(equals - at);
            const size_t valueLength = length - nameLength - 1;
            for (int i = 0; i < count; ++i) {
                if (std::strlen(keys[i]) != nameLength || std::strncmp(at, keys[i], nameLength) != 0)
                    continue;
                // A refused value leaves the output empty; a later pair may still fill it.
                if (valueLength < 260 && IsTokenText(equals + 1, valueLength)) {
                    std::memcpy(outputs[i], equals + 1, valueLength);
                    outputs[i][valueLength] = 0;
                }
            }
        }
        at += length;
        if (*at == '&')
            ++at;
    }
}

void GetPhotoSharingRequestToken(const PhotoSharingCredentials& credentials, int& result, LTaskContext& task,
                                 const char* callbackState, char* token, char* tokenSecret)
{
    token[0] = 0;
    tokenSecret[0] = 0;
    char webHost[260];
    char apiHost[260];
    ReadPhotoSharingHosts(webHost, apiHost);
    // The callback carries the state the hand-back must bring back.
    wchar_t callback[300];
    swprintf(callback, 300, L"%ls?state=%hs", kPhotoSharingCallback, callbackState ? callbackState : "");
    LByteString url;
    url.SetFormatted("https://%s%s?oauth_callback=", webHost, kRequestTokenPath);
    FormatToByteBuffer(url, "%U", callback);
    LByteString answer;
    result = SignedGet(task, credentials, "", "", url, answer, L"Couldn't get authorization request token.");
    if (result != 0)
        return;
    const char* keys[] = {"oauth_token", "oauth_token_secret"};
    char* outputs[] = {token, tokenSecret};
    ParseTokenAnswer(answer.Text(), keys, outputs, 2);
    SecureZeroMemory(answer.characters, answer.capacity);
    if (!token[0] || !tokenSecret[0]) {
        token[0] = 0;
        tokenSecret[0] = 0;
        task.ReportError(L"Couldn't parse authorization request token from response.");
        result = 2;
    }
}

void GetPhotoSharingAccessToken(PhotoSharingCredentials& credentials, int& result, LTaskContext& task,
                                const char* requestToken, const char* requestTokenSecret, const char* verifier)
{
    credentials.token[0] = 0;
    credentials.tokenSecret[0] = 0;
    credentials.userId[0] = 0;
    char webHost[260];
    char apiHost[260];
    ReadPhotoSharingHosts(webHost, apiHost);
    LByteString url;
    url.SetFormatted("https://%s%s?oauth_verifier=%s", webHost, kAccessTokenPath, verifier ? verifier : "");
    LByteString answer;
    result = SignedGet(task, credentials, requestToken, requestTokenSecret, url, answer,
                       L"Couldn't get authorization request token.");
    if (result != 0)
        return;
    char userId[260];
    const char* keys[] = {"oauth_token", "oauth_token_secret", "user_nsid"};
    char* outputs[] = {credentials.token, credentials.tokenSecret, userId};
    ParseTokenAnswer(answer.Text(), keys, outputs, 3);
    SecureZeroMemory(answer.characters, answer.capacity);
    Utf8ToWide(userId, credentials.userId, 260);
    if (!credentials.token[0] || !credentials.tokenSecret[0]) {
        credentials.token[0] = 0;
        credentials.tokenSecret[0] = 0;
        credentials.userId[0] = 0;
        task.ReportError(L"Couldn't parse authorization access token from response.");
        result = 2;
    }
}

bool ParsePhotoSharingHandBack(const wchar_t* handBack, const char* requestToken, char* verifier)
{
    verifier[0] = 0;
    // "flickrauth" and one separator, then the pairs.
    if (!handBack || wcslen(handBack) <= 11)
        return false;
    char pairs[2048];
    if (WideToUtf8(handBack + 11, pairs, sizeof(pairs)) <= 0)
        return false;
    char token[260];
    char found[260];
    const char* keys[] = {"oauth_token", "oauth_verifier"};
    char* outputs[] = {token, found};
    ParseTokenAnswer(pairs, keys, outputs, 2);
    if (!requestToken || !requestToken[0] || std::strcmp(token, requestToken) != 0)
        return false;
    std::strcpy(verifier, found); // at most 259 bytes
    return true;
}

void AuthorizePhotoSharing(PhotoSharingCredentials& credentials, int& result, HWND owner)
{
    result = 2;
    if (GetDefaultBrowserKind() == kBrowserInternetExplorer && !IsInternetExplorerVersionAtLeast(8)) {
        ShowErrorMessage(owner,
                         L"Uploading to Flickr requires a more recent browser.\r\n\r\nPlease install Internet Explorer "
                         L"8 or later. Or, use an alternative browser, such as Google Chrome or Mozilla Firefox.",
                         kAuthorizationTitle);
        return;
    }
    char state[33];
    MakeSignInState(state);
    char requestToken[260];
    char requestSecret[260];
    {
        ScopedProgressDialog dialog(owner, kAuthorizationTitle);
        GetPhotoSharingRequestToken(credentials, result, dialog, state, requestToken, requestSecret);
    }
    if (result != 0)
        return;

    char webHost[260];
    char apiHost[260];
    ReadPhotoSharingHosts(webHost, apiHost);
    wchar_t page[8194];
    swprintf(page, 8194, L"https://%hs%hs?oauth_token=%hs&perms=%hs", webHost, kAuthorizePath, requestToken,
             PhotoSharingPermission(credentials.permissionLevel));

    char verifier[260] = {};
    {
        wchar_t wideState[33];
        Utf8ToWide(state, wideState, 33);
        RedirectWaiter waiter(L"flickrauth", wideState);
        BeginPendingSignIn(SignInKind::Flickr);
        ScopedProgressDialog dialog(owner, kAuthorizationTitle);
        LWaitResult wait = WaitForBrowserRedirect(dialog, waiter, page);
        // A hand-back for another request token is ignored: the wait goes on.
        while (wait == LWaitDone && !ParsePhotoSharingHandBack(waiter.ReceivedUrl().Text(), requestToken, verifier)) {
            ResetEvent(waiter.Event());
            dialog.BeginMarquee();
            wait = dialog.Wait(waiter.Event());
            dialog.EndMarquee();
        }
        EndPendingSignIn(SignInKind::Flickr);
        BringMainWindowToFront();
        if (wait == LWaitTimedOut)
            dialog.ReportError(L"Couldn't authorize application.");
        result = wait;
    }
    if (result == 0 && !verifier[0]) {
        ShowErrorMessage(owner, L"Couldn't parse access token from response.", kAuthorizationTitle);
        result = 2;
    }
    if (result == 0) {
        ScopedProgressDialog dialog(owner, kAuthorizationTitle);
        GetPhotoSharingAccessToken(credentials, result, dialog, requestToken, requestSecret, verifier);
    }
    SecureZeroMemory(requestSecret, sizeof(requestSecret));
}
