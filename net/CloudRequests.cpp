#include "net/CloudRequests.h"

#include "net/SignInCallback.h"

#include "foundation/markup/LJsonValue.h"
#include "foundation/settings/LSettings.h"
#include "foundation/streams/Sha256.h"
#include "foundation/text/Base64.h"
#include "foundation/text/LByteString.h"
#include "foundation/text/LString.h"
#include "foundation/text/StringConvert.h"
#include "foundation/web/RedirectWaiter.h"

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <cwchar>

void ReadCloudServiceSetting(const wchar_t* name, const wchar_t* fallback, char* out)
{
    wchar_t text[260];
    ReadSettingString(L"Services", name, fallback, text);
    out[0] = 0;
    if (WideToUtf8(text, out, 260) <= 0)
        out[0] = 0;
    out[259] = 0;
}

void EncodeBase64Url(LByteString& out, const void* data, uint32_t n)
{
    EncodeBase64(out, data, n, kBase64NoPadding | kBase64NoLineBreaks);
    for (uint32_t i = 0; i < out.length; ++i) {
        if (out.characters[i] == '+')
            out.characters[i] = '-';
        else if (out.characters[i] == '/')
            out.characters[i] = '_';
    }
}

void MakePkcePair(char* verifier, char* challenge)
{
    unsigned char random[32];
    MakeRandomBytes(random, sizeof(random));
    LByteString text;
    EncodeBase64Url(text, random, sizeof(random));
    SecureZeroMemory(random, sizeof(random));
    snprintf(verifier, 64, "%s", text.Text());
    Sha256Context sha;
    sha.Update(verifier, std::strlen(verifier));
    uint32_t words[8];
    sha.Final(words);
    unsigned char digest[32];
    for (int i = 0; i < 8; ++i)
        for (int b = 0; b < 4; ++b)
            digest[4 * i + b] = static_cast<unsigned char>(words[i] >> (24 - 8 * b));
    EncodeBase64Url(text, digest, sizeof(digest));
    snprintf(challenge, 64, "%s", text.Text());
    if (text.characters)
        SecureZeroMemory(text.characters, text.length);
}

int WaitForSignInHandBack(LTaskContext& task, SignInKind kind, const wchar_t* name, const char* state,
                          const char* signInUrl, LString& handBack)
{
    handBack.SetText(L"");
    wchar_t wideState[64] = {};
    Utf8ToWide(state, wideState, 64);
    LString page;
    if (!page.AssignUtf8(signInUrl))
        return 2;
    RedirectWaiter waiter(name, wideState);
    BeginPendingSignIn(kind);
    const LWaitResult wait = WaitForBrowserRedirect(task, waiter, page.Text());
    EndPendingSignIn(kind);
    BringMainWindowToFront();
    if (wait == LWaitTimedOut)
        task.ReportError(L"Couldn't authorize application.");
    if (wait == LWaitDone)
        handBack.Assign(waiter.ReceivedUrl());
    return wait;
}

void WipeBytes(LByteString& text)
{
    if (text.characters)
        SecureZeroMemory(text.characters, text.length);
}

void CopyCloudText(wchar_t* out, const wchar_t* text)
{
    out[0] = 0;
    wcsncat(out, text ? text : L"", 259);
}

void AppendPercentEncoded(LByteString& out, const char* utf8)
{
    static const char hex[] = "0123456789ABCDEF";
    for (const unsigned char* at = reinterpret_cast<const unsigned char*>(utf8 ? utf8 : ""); *at; ++at) {
        const unsigned char c = *at;
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
            c == '_' || c == '~') {
            out.AppendChar(static_cast<char>(c));
        } else {
            out.AppendChar('%');
            out.AppendChar(hex[c >> 4]);
            out.AppendChar(hex[c & 15]);
        }
    }
}

void AppendPercentEncodedW(LByteString& out, const wchar_t* text)
{
    LByteString utf8;
    WideToUtf8String(utf8, text ? text : L"", static_cast<uint32_t>(text ? wcslen(text) : 0));
    AppendPercentEncoded(out, utf8.Text());
}

void AppendFormField(LByteString& form, const char* name, const char* value)
{
    if (!form.IsEmpty())
        form.AppendChar('&');
    form.Append(name);
    form.AppendChar('=');
    AppendPercentEncoded(form, value);
}

void MakeHeaderSafeJson(const LByteString& json, LByteString& out)
{
    out.Assign("");
    LString wide;
    wide.AssignUtf8(json.Text());
    for (const wchar_t* at = wide.Text(); *at; ++at) {
        if (*at < 0x80) {
            out.AppendChar(static_cast<char>(*at));
        } else {
            char escape[8];
            snprintf(escape, sizeof(escape), "\\u%04x", static_cast<unsigned>(*at));
            out.Append(escape);
        }
    }
}

namespace {

// Deepest nesting of arrays and objects a service answer may have.
constexpr int kCloudAnswerMaxDepth = 64;

// False when the brackets outside strings nest deeper than the services' answers ever do.
bool NestingWithinBounds(const char* text)
{
    int depth = 0;
    bool inString = false;
    for (const char* at = text; *at; ++at) {
        if (inString) {
            if (*at == '\\' && at[1])
                ++at;
            else if (*at == '"')
                inString = false;
        } else if (*at == '"') {
            inString = true;
        } else if (*at == '{' || *at == '[') {
            if (++depth > kCloudAnswerMaxDepth)
                return false;
        } else if (*at == '}' || *at == ']') {
            --depth;
        }
    }
    return true;
}

} // namespace

int ParseCloudAnswer(LTaskContext* task, const LByteString& answer, LJsonValue& value)
{
    value.Clear();
    if (answer.length > kCloudAnswerMaxBytes || !NestingWithinBounds(answer.Text()))
        return 2;
    return value.ParseUtf8(task, answer.Text(), false) == 0 ? 0 : 2;
}

const LJsonValue* JsonMember(const LJsonValue& value, const wchar_t* name)
{
    if (value.type != kJsonObject)
        return nullptr;
    const LJsonMember* member = const_cast<LJsonValue&>(value).FindMember(name);
    return member ? &member->value : nullptr;
}

const wchar_t* JsonMemberText(const LJsonValue& value, const wchar_t* name)
{
    const LJsonValue* member = JsonMember(value, name);
    return member && member->type == kJsonString ? member->text.Text() : L"";
}
