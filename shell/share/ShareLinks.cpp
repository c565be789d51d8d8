// The share pages of the social networks. Addresses and the share application id are configuration.
#include "shell/share/ShareBar.h"

#include "foundation/text/LString.h"
#include "foundation/web/UrlEncoding.h"
#include "shell/diagnostics/WebPages.h"

#include <cstdio>

namespace {

const wchar_t kShareAppId[] = L"451873920164538";
const wchar_t kFacebookShareDialog[] = L"https://www.facebook.com/v4.0/dialog/share";
const wchar_t kFacebookHome[] = L"https://www.facebook.com/";
const wchar_t kTwitterStatusPage[] = L"https://twitter.com/intent/tweet";
const wchar_t kLinkedInSharePage[] = L"https://www.linkedin.com/shareArticle";
const wchar_t kShareText[] = L"I just downloaded Quorvel Graphic Design Software. Try it here: ";

void Finish(wchar_t* out, int capacity, int written)
{
    if (written < 0 || written >= capacity)
        out[capacity - 1] = 0;
}

} // namespace

void BuildFacebookShareAddress(wchar_t* out, int capacity)
{
    LString redirect;
    UrlEncodeToString(redirect, kFacebookHome);
    const int written = _snwprintf(out, capacity, L"%s?app_id=%s&display=page&href=http%%3A%%2F%%2F%s&redirect_uri=%s",
                                   kFacebookShareDialog, kShareAppId, ProductWebAddressText(), redirect.Text());
    Finish(out, capacity, written);
}

void BuildTwitterShareAddress(wchar_t* out, int capacity)
{
    LString text;
    UrlEncodeToString(text, kShareText);
    const int written =
            _snwprintf(out, capacity, L"%s?status=%s%s", kTwitterStatusPage, text.Text(), ProductHomePage());
    Finish(out, capacity, written);
}

void BuildLinkedInShareAddress(wchar_t* out, int capacity)
{
    const int written =
            _snwprintf(out, capacity, L"%s?url=%s&title=Qib+Software&mini=true", kLinkedInSharePage, ProductHomePage());
    Finish(out, capacity, written);
}
