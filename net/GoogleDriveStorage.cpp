#include "net/GoogleDriveStorage.h"

#include "net/CloudRequests.h"
#include "net/HttpClient.h"
#include "net/EmailMessage.h"
#include "net/SignInCallback.h"
#include "net/WebRequests.h"

#include "foundation/markup/LJsonValue.h"
#include "foundation/markup/LJsonWriter.h"
#include "foundation/memory/LList.h"
#include "foundation/settings/EncryptedSettings.h"
#include "foundation/settings/LSettings.h"
#include "foundation/text/LByteString.h"
#include "foundation/text/LString.h"
#include "foundation/text/LStringMap.h"
#include "foundation/text/StringConvert.h"
#include "foundation/threads/LProgressRange.h"
#include "foundation/threads/LTaskContext.h"
#include "foundation/web/CloudEntry.h"
#include "foundation/web/QueryString.h"

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <cwchar>
#include <string>

namespace {

int64_t g_clock = 0;

constexpr const wchar_t* kFolderTypeW = L"application/vnd.google-apps.folder";
constexpr const wchar_t* kShortcutTypeW = L"application/vnd.google-apps.shortcut";
constexpr const char* kBoundary = "QibGoogleDriveBoundaryABCDEF123456";
// Longest upload answer kept; a longer one fails the upload.
constexpr uint32_t kMaxUploadAnswer = 1024 * 1024;
// The token reader's limits.
constexpr int kTokenJsonMaxDepth = 64;
constexpr size_t kTokenJsonMaxBytes = 64u * 1024 * 1024;

int64_t Now()
{
    return g_clock ? g_clock : static_cast<int64_t>(time(nullptr));
}

void ApiHost(char* out)
{
    ReadCloudServiceSetting(kDriveApiHostSetting, L"www.googleapis.com", out);
}

// The stored access token as UTF-8 into 260 bytes; false when there is none.
bool ReadAccessToken(char* token)
{
    token[0] = 0;
    LString text;
    ReadCloudDriveSecret(L"AccessToken", text);
    WideToUtf8(text.Text(), token, 260);
    token[259] = 0;
    if (text.characters)
        SecureZeroMemory(text.characters, wcslen(text.characters) * sizeof(wchar_t));
    return token[0] != 0;
}

// A request to the API host with the bearer header: GET (answer as the body), or another verb with
// body (may be null: empty). 2 for a status outside 200-299 or without a token.
int DriveCall(LTaskContext& task, const char* verb, const LByteString& pathAndQuery, const LByteString* body,
              const char* contentType, LByteString& answer)
{
    answer.Assign("");
    char token[260];
    if (!ReadAccessToken(token))
        return 2;
    char host[260];
    ApiHost(host);
    LByteString header;
    header.SetFormatted("Authorization: Bearer %s", token);
    SecureZeroMemory(token, sizeof(token));
    LByteString url;
    url.SetFormatted("https://%s%s", host, pathAndQuery.Text());
    int result;
    if (std::strcmp(verb, "GET") == 0) {
        result = HttpsGet(task, url.Text(), nullptr, header.Text(), nullptr, &answer, nullptr, false);
    } else {
        LByteString empty;
        int status = 0;
        result = HttpsBodyRequest(task, verb, url.Text(), nullptr, header.Text(), nullptr, body ? body : &empty,
                                  &answer, contentType, &status);
    }
    WipeBytes(header);
    return result;
}

// The folder part of a path ("" for an item in the root) and its last component, 262 characters each.
void SplitPath(const wchar_t* path, wchar_t* folder, wchar_t* name)
{
    folder[0] = 0;
    name[0] = 0;
    const wchar_t* text = path ? path : L"";
    const wchar_t* slash = wcsrchr(text, L'/');
    if (!slash) {
        wcsncat(name, text, 260);
        return;
    }
    const size_t length = static_cast<size_t>(slash - text);
    wcsncat(folder, text, length < 260 ? length : 260);
    wcsncat(name, slash + 1, 260);
}

// The title of a path without its extension, for shortcuts.
void TitleWithoutExtension(const wchar_t* path, wchar_t* title)
{
    wchar_t folder[262];
    SplitPath(path, folder, title);
    wchar_t* dot = wcsrchr(title, L'.');
    if (dot && dot != title)
        *dot = 0;
}

// The service's title with "/" replaced by "_".
void SafeTitle(const wchar_t* title, wchar_t* out)
{
    CopyCloudText(out, title);
    for (wchar_t* at = out; *at; ++at)
        if (*at == L'/')
            *at = L'_';
}

void WriteParents(LJsonWriter& json, const wchar_t* id)
{
    json.BeginArray(L"parents");
    json.BeginObject(nullptr);
    json.WriteString(L"id", id);
    json.EndObject();
    json.EndArray();
}

// "/drive/v2/files" with the percent-encoded filter and the rest of the query.
void FilesQuery(LByteString& out, const wchar_t* filter, const char* rest)
{
    out.Assign("/drive/v2/files?q=");
    AppendPercentEncodedW(out, filter);
    out.Append(rest);
}

struct DriveFolderNode {
    wchar_t title[260];
    wchar_t parent[260];
    wchar_t id[260];
};

// The non-empty parts of text between separators.
std::vector<std::wstring> SplitText(const wchar_t* text, wchar_t separator)
{
    std::vector<std::wstring> parts;
    std::wstring part;
    for (const wchar_t* at = text ? text : L"";; ++at) {
        if (*at == separator || !*at) {
            if (!part.empty())
                parts.push_back(part);
            part.clear();
            if (!*at)
                break;
        } else {
            part += *at;
        }
    }
    return parts;
}

bool Contains(const std::vector<std::wstring>& parts, const std::wstring& part)
{
    for (const std::wstring& each : parts)
        if (each == part)
            return true;
    return false;
}

// The stored scopes into 1024 characters.
void ReadScopes(wchar_t* out)
{
    out[0] = 0;
    LString text;
    ReadSettingLString(kDriveSection, L"Scopes", text);
    wcsncat(out, text.Text(), 1023);
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

struct TokenReader {
    const char* at;
    const char* end;

    void SkipBlanks()
    {
        while (at < end && IsBlank(*at))
            ++at;
    }
    // A string's raw text up to the next quote not preceded by a backslash; at is after the opening quote.
    bool ReadString(LString& out)
    {
        const char* start = at;
        while (at < end && !(*at == '"' && (at == start || at[-1] != '\\')))
            ++at;
        if (at >= end)
            return false;
        out.AssignUtf8(std::string(start, at).c_str());
        ++at;
        return true;
    }
    bool ReadObject(TokenJsonObject& object, int depth);
    bool ReadValue(TokenJsonValue& value, int depth)
    {
        SkipBlanks();
        if (at >= end)
            return false;
        if (*at == '"') {
            ++at;
            return ReadString(value.text);
        }
        if (*at == '[') {
            ++at;
            SkipBlanks();
            if (at < end && *at == '[') {
                // Nested arrays are kept as raw text up to the matching bracket.
                const char* start = at - 1;
                int level = 1;
                while (at < end && level > 0) {
                    if (*at == '[')
                        ++level;
                    else if (*at == ']')
                        --level;
                    ++at;
                }
                value.text.AssignUtf8(std::string(start, at).c_str());
                return level == 0;
            }
            value.isArray = true;
            for (;;) {
                SkipBlanks();
                if (at >= end)
                    return false;
                if (*at == ']') {
                    ++at;
                    return true;
                }
                if (*at == ',') {
                    ++at;
                    continue;
                }
                value.array.emplace_back();
                TokenJsonValue& element = value.array.back();
                if (*at == '{') {
                    if (depth >= kTokenJsonMaxDepth)
                        return false;
                    element.object.reset(new TokenJsonObject());
                    if (!ReadObject(*element.object, depth + 1))
                        return false;
                } else if (*at == '"') {
                    ++at;
                    if (!ReadString(element.text))
                        return false;
                } else {
                    value.array.pop_back();
                    return false;
                }
            }
        }
        if (*at == '{') {
            if (depth >= kTokenJsonMaxDepth)
                return false;
            value.object.reset(new TokenJsonObject());
            return ReadObject(*value.object, depth + 1);
        }
        const char* start = at;
        while (at < end && !IsBlank(*at) && *at != ',' && *at != '}' && *at != ']')
            ++at;
        if (at > start)
            value.text.AssignUtf8(std::string(start, at).c_str());
        return true;
    }
};

// at is on the "{".
bool TokenReader::ReadObject(TokenJsonObject& object, int depth)
{
    ++at;
    for (;;) {
        SkipBlanks();
        if (at >= end)
            return false;
        if (*at == '}') {
            ++at;
            return true;
        }
        if (*at == ',') {
            ++at;
            continue;
        }
        if (*at != '"')
            return false;
        ++at;
        const char* name = at;
        while (at < end && *at != '"')
            ++at;
        if (at >= end || at == name)
            return false;
        TokenJsonMember member;
        const size_t length = static_cast<size_t>(at - name) < 259 ? static_cast<size_t>(at - name) : 259;
        std::memcpy(member.name, name, length);
        member.name[length] = 0;
        ++at;
        SkipBlanks();
        if (at < end && *at == ':')
            ++at;
        const bool read = ReadValue(member.value, depth);
        object.members.push_back(std::move(member));
        if (!read)
            return false;
    }
}

// Keeps the answer's item list as folder nodes; false when a shortcut lacks its target or "items" is missing.
bool ReadFolderNodes(const LJsonValue& value, std::vector<DriveFolderNode>& nodes)
{
    const LJsonValue* items = JsonMember(value, L"items");
    if (!items || items->type != kJsonArray)
        return false;
    for (uint32_t i = 0; i < items->elementCount; ++i) {
        const LJsonValue& item = items->elements[i];
        DriveFolderNode node = {};
        if (wcscmp(JsonMemberText(item, L"mimeType"), kShortcutTypeW) == 0) {
            const LJsonValue* details = JsonMember(item, L"shortcutDetails");
            const wchar_t* target = details ? JsonMemberText(*details, L"targetId") : L"";
            if (!target[0])
                return false;
            CopyCloudText(node.id, target);
        } else {
            CopyCloudText(node.id, JsonMemberText(item, L"id"));
        }
        SafeTitle(JsonMemberText(item, L"title"), node.title);
        wcscpy(node.parent, L"root");
        const LJsonValue* parents = JsonMember(item, L"parents");
        if (parents && parents->type == kJsonArray && parents->elementCount > 0) {
            const LJsonValue& first = parents->elements[0];
            const LJsonValue* isRoot = JsonMember(first, L"isRoot");
            if (!isRoot || isRoot->type != kJsonBoolean || !isRoot->payload.boolean)
                CopyCloudText(node.parent, JsonMemberText(first, L"id"));
        }
        nodes.push_back(node);
    }
    return true;
}

} // namespace

void TokenJsonObject::Read(const char* text)
{
    members.clear();
    if (!text)
        return;
    const size_t length = strnlen(text, kTokenJsonMaxBytes);
    TokenReader reader = {text, text + length};
    while (reader.at < reader.end && *reader.at != '{')
        ++reader.at;
    if (reader.at < reader.end)
        reader.ReadObject(*this, 1);
}

const wchar_t* TokenJsonObject::Text(const char* name) const
{
    for (const TokenJsonMember& member : members)
        if (std::strcmp(member.name, name) == 0)
            return member.value.text.Text();
    return L"";
}

bool DriveScopeOf(int kind, wchar_t* scope)
{
    static const char* const kPaths[] = {"/auth/drive.file", "/auth/drive.readonly", "/auth/drive"};
    if (kind < 0 || kind > 2) {
        scope[0] = 0;
        return false;
    }
    char host[260];
    ApiHost(host);
    swprintf(scope, 300, L"https://%hs%hs", host, kPaths[kind]);
    return true;
}

bool HasDriveScopes(const wchar_t* requested)
{
    wchar_t stored[1024];
    ReadScopes(stored);
    if (!stored[0] || !requested)
        return false;
    if (wcsncmp(requested, stored, wcslen(stored)) == 0)
        return true;
    const std::vector<std::wstring> granted = SplitText(stored, L'+');
    for (const std::wstring& scope : SplitText(requested, L'+'))
        if (!Contains(granted, scope))
            return false;
    return true;
}

void SaveDriveScopes(const wchar_t* requested)
{
    wchar_t stored[1024];
    ReadScopes(stored);
    if (!stored[0]) {
        WriteSettingString(kDriveSection, L"Scopes", requested ? requested : L"");
        return;
    }
    std::wstring joined(stored);
    std::vector<std::wstring> granted = SplitText(stored, L'+');
    for (const std::wstring& scope : SplitText(requested, L'+')) {
        if (Contains(granted, scope))
            continue;
        joined += L"+" + scope;
        granted.push_back(scope);
    }
    WriteSettingString(kDriveSection, L"Scopes", joined.c_str());
}

const char* DriveMimeTypeOf(const wchar_t* localPath)
{
    static const struct {
        const wchar_t* extension;
        const char* type;
    } kTypes[] = {{L".zip", "application/zip"}, {L".bkz", "application/zip"}, {L".bmp", "image/bmp"},
                  {L".gif", "image/gif"},       {L".jpg", "image/jpeg"},      {L".png", "image/png"},
                  {L".tiff", "image/tiff"}};
    const wchar_t* dot = localPath ? wcsrchr(localPath, L'.') : nullptr;
    for (const auto& type : kTypes)
        if (dot && _wcsicmp(dot, type.extension) == 0)
            return type.type;
    return "application/octet-stream";
}

void GoogleDriveStorage::SetClockForTesting(int64_t now)
{
    g_clock = now;
}

int GoogleDriveStorage::RefreshAccessToken(LTaskContext& task, const wchar_t* scope, bool* refused)
{
    if (refused)
        *refused = false;
    LString refreshToken;
    ReadCloudDriveSecret(L"RefreshToken", refreshToken);
    if (!HasDriveScopes(scope ? scope : L"") || refreshToken.IsEmpty())
        return 2;
    task.SetStatusText(L"Retrieving Access Token...", 0);
    char clientId[260];
    char accountsHost[260];
    ReadCloudServiceSetting(kDriveClientIdSetting, L"", clientId);
    ReadCloudServiceSetting(L"GoogleAccountsHost", L"accounts.google.com", accountsHost);
    LByteString refresh;
    WideToUtf8String(refresh, refreshToken.Text(), static_cast<uint32_t>(wcslen(refreshToken.Text())));
    SecureZeroMemory(refreshToken.characters, wcslen(refreshToken.Text()) * sizeof(wchar_t));
    LByteString form;
    AppendFormField(form, "refresh_token", refresh.Text());
    WipeBytes(refresh);
    AppendFormField(form, "client_id", clientId);
    AppendFormField(form, "grant_type", "refresh_token");
    LByteString url;
    url.SetFormatted("https://%s/o/oauth2/token", accountsHost);
    LByteString answer;
    int status = 0;
    const int sent = HttpsBodyRequest(task, "POST", url.Text(), nullptr, nullptr, nullptr, &form, &answer,
                                      "application/x-www-form-urlencoded", &status);
    WipeBytes(form);
    if (sent != 0) {
        if (refused)
            *refused = status == 400 || status == 401;
        WipeBytes(answer);
        return 2;
    }
    if (task.IsStopRequested()) {
        WipeBytes(answer);
        return 1;
    }
    TokenJsonObject object;
    object.Read(answer.Text());
    WipeBytes(answer);
    const wchar_t* access = object.Text("access_token");
    if (!access[0])
        return 2;
    if (scope && scope[0]) {
        // A requested scope is granted when a returned one is its beginning.
        const std::vector<std::wstring> returned = SplitText(object.Text("scope"), L' ');
        for (const std::wstring& wanted : SplitText(scope, L'+')) {
            bool granted = false;
            for (const std::wstring& have : returned)
                granted = granted || wanted.compare(0, have.size(), have) == 0;
            if (!granted)
                return 2;
        }
    }
    int64_t validity = _wtoi64(object.Text("expires_in"));
    if (validity <= 0)
        validity = 31557600;
    if (!WriteCloudDriveSecret(L"AccessToken", LString(access)))
        return 2;
    WriteSettingInt(kDriveSection, L"AccessTokenExpires", static_cast<int>(Now() + validity));
    return 0;
}

int GoogleDriveStorage::EnsureAccessToken(LTaskContext& task)
{
    char token[260];
    const bool haveToken = ReadAccessToken(token);
    SecureZeroMemory(token, sizeof(token));
    const int64_t expires = ReadSettingInt(kDriveSection, L"AccessTokenExpires", 0);
    if (haveToken && expires >= 1 && expires - Now() >= kDriveTokenMargin)
        return 0;
    wchar_t scope[300];
    DriveScopeOf(kCloudScopeOwnFiles, scope);
    bool refused = false;
    const int result = RefreshAccessToken(task, scope, &refused);
    // Only the service's refusal of the refresh token signs the user out; a failed transport keeps it.
    if (result == 2 && refused)
        DeleteSettingsSection(kDriveSection);
    return result;
}

namespace {

// The token under [0, 0.5] of the task's range, then progress 1: 2 when there is none.
int PrepareRequest(LTaskContext& task)
{
    int result;
    {
        LProgressRange range(&task, 0.0, 0.5);
        result = GoogleDriveStorage::EnsureAccessToken(range);
    }
    if (result != 0)
        return result;
    char token[260];
    const bool have = ReadAccessToken(token);
    SecureZeroMemory(token, sizeof(token));
    if (!have)
        return 2;
    task.SetProgress(1.0);
    return 0;
}

// The token step of an operation under [offset, width].
int TokenStep(LTaskContext& task, double offset, double width)
{
    LProgressRange range(&task, offset, width);
    return GoogleDriveStorage::EnsureAccessToken(range);
}

} // namespace

void GoogleDriveStorage::VerifySignIn(int& result, LTaskContext& task, int& state, int scope)
{
    state = kCloudSignedIn;
    wchar_t text[300];
    if (!DriveScopeOf(scope, text)) {
        state = kCloudMustSignIn;
        result = 2;
        return;
    }
    result = RefreshAccessToken(task, text, nullptr);
    if (result == 2)
        state = kCloudMustSignIn;
}

int GoogleDriveStorage::ParseHandBack(LTaskContext& task, const wchar_t* handBack, char* code)
{
    code[0] = 0;
    if (handBack && wcslen(handBack) > 10 && handBack[10] == L'?') {
        LByteString utf8;
        WideToUtf8String(utf8, handBack + 11, static_cast<uint32_t>(wcslen(handBack + 11)));
        LStringMap pairs;
        ParseQueryToMapA(pairs, utf8.Text());
        WideToUtf8(pairs.GetText(L"code", L""), code, 260);
        code[259] = 0;
        if (code[0])
            return 0;
    }
    task.ReportError(L"Couldn't parse access token from response.");
    return 2;
}

void GoogleDriveStorage::SignIn(int& result, LTaskContext& task, int scope)
{
    task.SetStatusText(L"Checking authorization status", 0);
    int state = 0;
    {
        LProgressRange checking(&task, 0.0, 0.2);
        VerifySignIn(result, checking, state, scope);
    }
    if (result == 0 || result == 1)
        return;
    wchar_t scopeText[300];
    if (!DriveScopeOf(scope, scopeText))
        return;
    task.SetStatusText(L"Authorizing", 0);
    LProgressRange range(&task, 0.2, 0.8);
    char clientId[260];
    char accountsHost[260];
    ReadCloudServiceSetting(kDriveClientIdSetting, L"", clientId);
    ReadCloudServiceSetting(kDriveAccountsHostSetting, L"accounts.google.com", accountsHost);
    char state32[33];
    char verifier[64];
    char challenge[64];
    MakeSignInState(state32);
    MakePkcePair(verifier, challenge);
    LByteString scopeUtf8;
    WideToUtf8String(scopeUtf8, scopeText, static_cast<uint32_t>(wcslen(scopeText)));
    LByteString query;
    AppendFormField(query, "client_id", clientId);
    AppendFormField(query, "redirect_uri", "qib.quorvel:googleauth");
    AppendFormField(query, "response_type", "code");
    AppendFormField(query, "include_granted_scopes", "true");
    AppendFormField(query, "scope", scopeUtf8.Text());
    AppendFormField(query, "code_challenge", challenge);
    AppendFormField(query, "code_challenge_method", "S256");
    AppendFormField(query, "state", state32);
    LByteString page;
    page.SetFormatted("https://%s/o/oauth2/auth?%s", accountsHost, query.Text());
    LString handBack;
    result = WaitForSignInHandBack(range, SignInKind::Google, L"googleauth", state32, page.Text(), handBack);
    char code[260];
    if (result == 0)
        result = ParseHandBack(range, handBack.Text(), code);
    if (result != 0) {
        SecureZeroMemory(verifier, sizeof(verifier));
        return;
    }
    // The code and the verifier buy the tokens at the token path.
    if (range.IsStopRequested()) {
        result = 1;
        return;
    }
    range.SetStatusText(L"Requesting access token", 0);
    LByteString form;
    AppendFormField(form, "code", code);
    AppendFormField(form, "client_id", clientId);
    AppendFormField(form, "redirect_uri", "qib.quorvel:googleauth");
    AppendFormField(form, "grant_type", "authorization_code");
    AppendFormField(form, "code_verifier", verifier);
    SecureZeroMemory(verifier, sizeof(verifier));
    SecureZeroMemory(code, sizeof(code));
    LByteString url;
    url.SetFormatted("https://%s/o/oauth2/token", accountsHost);
    LByteString answer;
    result = HttpsPost(range, url.Text(), nullptr, nullptr, form, answer, "application/x-www-form-urlencoded");
    WipeBytes(form);
    if (result != 0) {
        WipeBytes(answer);
        if (result == 2)
            range.ReportError(L"Unable to post authorization request.");
        return;
    }
    TokenJsonObject object;
    object.Read(answer.Text());
    WipeBytes(answer);
    const wchar_t* access = object.Text("access_token");
    const wchar_t* refresh = object.Text("refresh_token");
    const int64_t validity = _wtoi64(object.Text("expires_in"));
    if (!access[0] || !refresh[0] || !object.Text("expires_in")[0]) {
        range.ReportError(L"Tokens were not valid");
        result = 2;
        return;
    }
    if (range.IsStopRequested()) {
        result = 1;
        return;
    }
    if (!WriteCloudDriveSecret(L"AccessToken", LString(access)) ||
        !WriteCloudDriveSecret(L"RefreshToken", LString(refresh))) {
        result = 2;
        return;
    }
    WriteSettingInt(kDriveSection, L"AccessTokenExpires", static_cast<int>(Now() + validity));
    SaveDriveScopes(scopeText);
    result = 0;
}

void GoogleDriveStorage::SignOut()
{
    DeleteSettingsSection(kDriveSection);
}

int GoogleDriveStorage::ResolveFolder(LTaskContext& task, const wchar_t* path, wchar_t* id, bool create)
{
    id[0] = 0;
    char token[260];
    const bool have = ReadAccessToken(token);
    SecureZeroMemory(token, sizeof(token));
    if (!have)
        return 2;
    if (!path || !path[0] || wcscmp(path, L"/") == 0) {
        wcscpy(id, L"root");
        return 0;
    }
    LByteString request;
    FilesQuery(request,
               L"(mimeType='application/vnd.google-apps.folder' or mimeType='application/vnd.google-apps.shortcut') "
               L"and trashed=false",
               "&fields=items(id,title,parents,mimeType,shortcutDetails)");
    LByteString answer;
    int result;
    {
        LProgressRange asking(&task, 0.0, 0.8);
        result = DriveCall(asking, "GET", request, nullptr, nullptr, answer);
    }
    if (result != 0)
        return result;
    LJsonValue value;
    std::vector<DriveFolderNode> nodes;
    if (ParseCloudAnswer(&task, answer, value) != 0 || !ReadFolderNodes(value, nodes))
        return 2;
    task.SetProgress(0.9);
    task.BeginMarquee();
    wchar_t current[260] = L"root";
    for (const std::wstring& component : SplitText(path, L'/')) {
        if (result != 0)
            break;
        const wchar_t* part = component.c_str();
        const DriveFolderNode* found = nullptr;
        for (const DriveFolderNode& node : nodes) {
            if (wcscmp(node.parent, current) == 0 && wcscmp(node.title, part) == 0) {
                found = &node;
                break;
            }
        }
        if (found) {
            CopyCloudText(current, found->id);
            continue;
        }
        if (!create) {
            result = 2;
            break;
        }
        LByteString json;
        {
            LJsonWriter writer(json);
            writer.BeginObject(nullptr);
            writer.WriteString(L"title", part);
            WriteParents(writer, current);
            writer.WriteString(L"mimeType", kFolderTypeW);
            writer.EndObject();
        }
        LByteString made;
        result = DriveCall(task, "POST", LByteString("/drive/v2/files?supportsAllDrives=true"), &json,
                           "application/json", made);
        LJsonValue folder;
        if (result == 0 && (ParseCloudAnswer(&task, made, folder) != 0 || !JsonMemberText(folder, L"id")[0]))
            result = 2;
        if (result == 0)
            CopyCloudText(current, JsonMemberText(folder, L"id"));
    }
    task.EndMarquee();
    if (result != 0)
        return result;
    task.SetProgress(1.0);
    CopyCloudText(id, current);
    return 0;
}

int GoogleDriveStorage::FindFile(LTaskContext& task, const wchar_t* path, wchar_t* id, wchar_t* revision)
{
    id[0] = 0;
    if (revision)
        revision[0] = 0;
    wchar_t folder[262];
    wchar_t name[262];
    SplitPath(path, folder, name);
    wchar_t folderId[260];
    int result;
    {
        LProgressRange resolving(&task, 0.0, 0.45);
        result = ResolveFolder(resolving, folder, folderId, false);
    }
    if (result != 0)
        return result;
    // Quotes in the name are escaped for the service's query language.
    std::wstring quoted;
    for (const wchar_t* at = name; *at; ++at) {
        if (*at == L'\'' || *at == L'\\')
            quoted += L'\\';
        quoted += *at;
    }
    std::wstring filter = L"'" + std::wstring(folderId) + L"' in parents and title='" + quoted + L"' and mimeType!='" +
                          kFolderTypeW + L"' and trashed=false";
    LByteString request;
    FilesQuery(request, filter.c_str(), "&fields=items(id,headRevisionId)");
    LByteString answer;
    {
        LProgressRange asking(&task, 0.45, 0.45);
        result = DriveCall(asking, "GET", request, nullptr, nullptr, answer);
    }
    if (result != 0)
        return result;
    LJsonValue value;
    if (ParseCloudAnswer(&task, answer, value) != 0)
        return 2;
    const LJsonValue* items = JsonMember(value, L"items");
    if (!items || items->type != kJsonArray || items->elementCount == 0 ||
        !JsonMemberText(items->elements[0], L"id")[0])
        return 2;
    CopyCloudText(id, JsonMemberText(items->elements[0], L"id"));
    if (revision)
        CopyCloudText(revision, JsonMemberText(items->elements[0], L"headRevisionId"));
    task.SetProgress(1.0);
    return 0;
}

void GoogleDriveStorage::UploadFile(int& result, LTaskContext& task, const wchar_t* remotePath,
                                    const wchar_t* localPath, wchar_t* link, bool overwrite, const wchar_t*)
{
    task.SetStatusText(L"Uploading file to Google Drive", 0);
    if (link)
        link[0] = 0;
    HANDLE file = localPath ? CreateFileW(localPath, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr)
                            : INVALID_HANDLE_VALUE;
    if (file == INVALID_HANDLE_VALUE) {
        result = 2;
        return;
    }
    struct FileCloser {
        HANDLE handle;
        ~FileCloser() { CloseHandle(handle); }
    } closer = {file};
    if (task.IsStopRequested()) {
        result = 1;
        return;
    }
    LARGE_INTEGER fileSize = {};
    GetFileSizeEx(file, &fileSize);
    const uint64_t size = static_cast<uint64_t>(fileSize.QuadPart);
    result = TokenStep(task, 0.0, 0.02);
    if (result != 0)
        return;
    wchar_t folder[262];
    wchar_t name[262];
    SplitPath(remotePath, folder, name);
    wchar_t folderId[260];
    {
        LProgressRange resolving(&task, 0.02, 0.03);
        result = ResolveFolder(resolving, folder, folderId, true);
    }
    if (result != 0)
        return;
    wchar_t existing[260] = {};
    if (overwrite) {
        wchar_t path[600];
        swprintf(path, 600, L"%ls/%ls", folder, name);
        LProgressRange finding(&task, 0.03, 0.05);
        if (FindFile(finding, path, existing, nullptr) == 1) {
            result = 1;
            return;
        }
    }
    char host[260];
    ApiHost(host);
    TlsConnection connection;
    {
        LProgressRange connecting(&task, 0.05, 0.1);
        result = ConnectHttpsHost(connecting, connection, host, 20000);
    }
    if (result != 0)
        return;
    LByteString metadata;
    {
        LJsonWriter writer(metadata);
        writer.BeginObject(nullptr);
        writer.WriteString(L"title", name);
        WriteParents(writer, folderId);
        writer.EndObject();
    }
    LByteString preamble;
    preamble.SetFormatted("--%s\r\nContent-Type: application/json; charset=UTF-8\r\n\r\n%s\r\n\r\n--%s\r\n"
                          "Content-Type: %s\r\n\r\n",
                          kBoundary, metadata.Text(), kBoundary, DriveMimeTypeOf(localPath));
    LByteString epilogue;
    epilogue.SetFormatted("\r\n--%s--", kBoundary);
    char token[260];
    if (!ReadAccessToken(token)) {
        result = 2;
        return;
    }
    LByteString existingId;
    if (existing[0]) {
        existingId.Assign("/");
        AppendPercentEncodedW(existingId, existing);
    }
    LByteString head;
    head.SetFormatted("%s /upload/drive/v2/files%s?uploadType=multipart&supportsAllDrives=true HTTP/1.1\r\nHost: %s\r\n"
                      "Authorization: Bearer %s\r\nContent-Type: multipart/related; boundary=\"%s\"\r\n"
                      "Content-Length: %llu\r\n\r\n",
                      existing[0] ? "PUT" : "POST", existingId.Text(), host, token, kBoundary,
                      static_cast<unsigned long long>(preamble.length + size + epilogue.length));
    SecureZeroMemory(token, sizeof(token));
    {
        LProgressRange sending(&task, 0.1, 0.05);
        sending.SetStatusText(L"Sending Request...", 0);
        result = connection.SendString(sending, head.Text(), 20000);
    }
    WipeBytes(head);
    if (result == 0) {
        LProgressRange sending(&task, 0.15, 0.05);
        result = connection.SendData(sending, preamble.Text(), preamble.length, 20000);
    }
    if (result == 0) {
        LProgressRange sending(&task, 0.2, 0.7);
        static char piece[32768];
        uint64_t sent = 0;
        while (result == 0 && sent < size) {
            if (sending.IsStopRequested()) {
                result = 1;
                break;
            }
            const DWORD want = size - sent < sizeof(piece) ? static_cast<DWORD>(size - sent) : sizeof(piece);
            DWORD read = 0;
            if (!ReadFile(file, piece, want, &read, nullptr) || read != want) {
                result = 2;
                break;
            }
            result = connection.SendData(sending, piece, want, 47768);
            sent += want;
            if (size > 65536) {
                wchar_t status[120];
                swprintf(status, 120, L"Uploading file... [%llu of %llu KB]",
                         static_cast<unsigned long long>(sent / 1024), static_cast<unsigned long long>(size / 1024));
                sending.SetStatusText(status, 0);
            } else {
                sending.SetStatusText(L"Uploading file...", 0);
            }
            sending.SetProgress(static_cast<double>(sent) / static_cast<double>(size));
        }
    }
    if (result == 0) {
        LProgressRange sending(&task, 0.9, 0.05);
        result = connection.SendData(sending, epilogue.Text(), epilogue.length, 20000);
    }
    if (result != 0) {
        connection.Reset();
        return;
    }
    LByteString answer;
    int status = 0;
    {
        LProgressRange reading(&task, 0.95, 0.04);
        result = ReadHttpAnswer(reading, connection, status, &answer);
    }
    connection.Reset();
    if (result != 0)
        return;
    LJsonValue value;
    if (answer.length > kMaxUploadAnswer || ParseCloudAnswer(&task, answer, value) != 0 ||
        !JsonMember(value, L"alternateLink")) {
        result = 2;
        return;
    }
    if (link)
        CopyCloudText(link, JsonMemberText(value, L"alternateLink"));
    result = 0;
}

void GoogleDriveStorage::DownloadFile(int& result, LTaskContext& task, const wchar_t* remotePath,
                                      const wchar_t* localPath, int, const wchar_t*)
{
    task.SetStatusText(L"Downloading file from Google Drive", 0);
    task.SetStatusText(L"Downloading File...", 1);
    result = TokenStep(task, 0.0, 0.02);
    if (result != 0)
        return;
    wchar_t id[260];
    wchar_t revision[260];
    {
        LProgressRange finding(&task, 0.02, 0.13);
        result = FindFile(finding, remotePath, id, revision);
    }
    if (result != 0)
        return;
    char token[260];
    if (!ReadAccessToken(token)) {
        result = 2;
        return;
    }
    char host[260];
    ApiHost(host);
    LByteString header;
    header.SetFormatted("Authorization: Bearer %s", token);
    SecureZeroMemory(token, sizeof(token));
    LByteString url;
    url.SetFormatted("https://%s/drive/v2/files/", host);
    AppendPercentEncodedW(url, id);
    LByteString query("revisionID=");
    AppendPercentEncodedW(query, revision);
    query.Append("&alt=media&supportsAllDrives=true");
    LProgressRange loading(&task, 0.15, 0.85);
    result = HttpsGet(loading, url.Text(), query.Text(), header.Text(), localPath, nullptr, nullptr, true);
    WipeBytes(header);
}

void GoogleDriveStorage::DeleteFile(int& result, LTaskContext& task, const wchar_t* path, int)
{
    task.SetStatusText(L"Moving Google Drive file to trash", 0);
    result = TokenStep(task, 0.0, 0.02);
    if (result != 0)
        return;
    wchar_t id[260];
    {
        LProgressRange finding(&task, 0.02, 0.48);
        result = FindFile(finding, path, id, nullptr);
        // Not a file: a folder of that path goes to the trash too.
        if (result == 2)
            result = ResolveFolder(finding, path, id, false);
    }
    if (result != 0)
        return;
    LByteString request("/drive/v2/files/");
    AppendPercentEncodedW(request, id);
    request.Append("/trash");
    LByteString answer;
    LProgressRange trashing(&task, 0.5, 0.5);
    result = DriveCall(trashing, "POST", request, nullptr, "application/x-www-form-urlencoded", answer);
}

void GoogleDriveStorage::FileExists(int& result, LTaskContext& task, const wchar_t* path)
{
    task.SetStatusText(L"Looking for file on Google Drive", 0);
    result = TokenStep(task, 0.0, 0.02);
    if (result != 0)
        return;
    wchar_t id[260];
    LProgressRange finding(&task, 0.02, 0.98);
    result = FindFile(finding, path, id, nullptr);
}

void GoogleDriveStorage::FolderExists(int& result, LTaskContext& task, const wchar_t* path)
{
    task.SetStatusText(L"Looking for folder in Google Drive", 0);
    {
        LProgressRange preparing(&task, 0.0, 0.2);
        result = PrepareRequest(preparing);
    }
    if (result != 0)
        return;
    wchar_t id[260];
    LProgressRange resolving(&task, 0.2, 0.8);
    result = ResolveFolder(resolving, path, id, false);
}

void GoogleDriveStorage::GetShareLink(int& result, LTaskContext& task, const wchar_t* path, wchar_t* link)
{
    task.SetStatusText(L"Get sharing link of file on Google drive", 0);
    if (link)
        link[0] = 0;
    result = TokenStep(task, 0.0, 0.02);
    if (result != 0)
        return;
    wchar_t id[260];
    {
        LProgressRange finding(&task, 0.02, 0.48);
        result = FindFile(finding, path, id, nullptr);
        if (result == 2)
            result = ResolveFolder(finding, path, id, false);
    }
    if (result != 0)
        return;
    LByteString item("/drive/v2/files/");
    AppendPercentEncodedW(item, id);
    LByteString request(item);
    request.Append("/permissions?supportsAllDrives=true");
    LByteString json;
    {
        LJsonWriter writer(json);
        writer.BeginObject(nullptr);
        writer.WriteString(L"role", L"reader");
        writer.WriteString(L"type", L"anyone");
        writer.WriteString(L"value", L"");
        writer.EndObject();
    }
    LByteString answer;
    {
        LProgressRange permitting(&task, 0.5, 0.25);
        result = DriveCall(permitting, "POST", request, &json, "application/json", answer);
    }
    if (result != 0)
        return;
    {
        LProgressRange asking(&task, 0.75, 0.25);
        result = DriveCall(asking, "GET", item, nullptr, nullptr, answer);
    }
    if (result != 0)
        return;
    LJsonValue value;
    if (ParseCloudAnswer(&task, answer, value) != 0 || !JsonMember(value, L"alternateLink")) {
        result = 2;
        return;
    }
    if (link)
        CopyCloudText(link, JsonMemberText(value, L"alternateLink"));
}

int GoogleDriveStorage::ListItems(LTaskContext& task, const wchar_t* path, LList& entries, const wchar_t* property,
                                  bool shared)
{
    int result;
    {
        LProgressRange preparing(&task, 0.0, 0.2);
        result = PrepareRequest(preparing);
    }
    if (result != 0)
        return result;
    wchar_t folderId[260] = L"root";
    const bool root = !path || !path[0] || wcscmp(path, L"/") == 0;
    if (!root && !shared) {
        LProgressRange resolving(&task, 0.2, 0.1);
        result = ResolveFolder(resolving, path, folderId, false);
        if (result != 0)
            return result;
    }
    std::wstring filter = shared ? std::wstring(L"sharedWithMe and trashed=false")
                                 : L"'" + std::wstring(folderId) + L"' in parents and trashed=false";
    if (property && property[0])
        filter += std::wstring(L" and ") + property;
    LByteString request;
    FilesQuery(request, filter.c_str(),
               "&fields=items(id,mimeType,title,fileSize,shortcutDetails)&supportsAllDrives=true");
    LByteString answer;
    {
        LProgressRange asking(&task, 0.3, 0.5);
        result = DriveCall(asking, "GET", request, nullptr, nullptr, answer);
    }
    if (result != 0)
        return result;
    task.SetProgress(0.8);
    result = ReadListing(task, answer, root ? L"" : path, entries);
    if (result == 0)
        task.SetProgress(1.0);
    return result;
}

int GoogleDriveStorage::ReadListing(LTaskContext& task, const LByteString& answer, const wchar_t* folder,
                                    LList& entries)
{
    LJsonValue value;
    if (ParseCloudAnswer(&task, answer, value) != 0)
        return 2;
    const LJsonValue* items = JsonMember(value, L"items");
    if (!items || items->type != kJsonArray)
        return 2;
    // Entries are made first and inserted only when the whole answer is good.
    LList made;
    for (uint32_t i = 0; i < items->elementCount; ++i) {
        const LJsonValue& item = items->elements[i];
        const wchar_t* mime = JsonMemberText(item, L"mimeType");
        bool isFolder = wcscmp(mime, kFolderTypeW) == 0;
        if (wcscmp(mime, kShortcutTypeW) == 0) {
            const LJsonValue* details = JsonMember(item, L"shortcutDetails");
            const wchar_t* target = details ? JsonMemberText(*details, L"targetMimeType") : L"";
            if (!target[0]) {
                made.FreeAll();
                return 2;
            }
            isFolder = wcscmp(target, kFolderTypeW) == 0;
        }
        wchar_t title[260];
        SafeTitle(JsonMemberText(item, L"title"), title);
        wchar_t full[600];
        swprintf(full, 600, L"%ls/%ls", folder ? folder : L"", title);
        CloudEntry* entry = NewCloudEntry(title, full, isFolder, _wtoi64(JsonMemberText(item, L"fileSize")),
                                          JsonMemberText(item, L"id"));
        if (!entry) {
            made.FreeAll();
            return 2;
        }
        made.Append(entry);
    }
    while (made.head) {
        LListNode* node = made.head;
        made.head = node->next;
        InsertCloudEntry(entries, static_cast<CloudEntry*>(node));
    }
    return 0;
}

int GoogleDriveStorage::ReadFolderAnswer(LTaskContext& task, const LByteString& answer, uint32_t& count)
{
    count = 0;
    LJsonValue value;
    std::vector<DriveFolderNode> nodes;
    if (ParseCloudAnswer(&task, answer, value) != 0 || !ReadFolderNodes(value, nodes))
        return 2;
    count = static_cast<uint32_t>(nodes.size());
    return 0;
}

namespace {

void PropertyFilter(const wchar_t* key, const wchar_t* value, std::wstring& out)
{
    out = std::wstring(L"properties has { key='") + (key ? key : L"") + L"' and value='" + (value ? value : L"") +
          L"' and visibility='PUBLIC' }";
}

} // namespace

void GoogleDriveStorage::ListFolderWithProperty(int& result, LTaskContext& task, const wchar_t* folder, LList& entries,
                                                const wchar_t* key, const wchar_t* value)
{
    std::wstring filter;
    PropertyFilter(key, value, filter);
    result = ListItems(task, folder, entries, filter.c_str(), false);
}

void GoogleDriveStorage::ListFolder(int& result, LTaskContext& task, const wchar_t* folder, LList& entries)
{
    result = ListItems(task, folder, entries, nullptr, false);
}

void GoogleDriveStorage::ListSharedWithProperty(int& result, LTaskContext& task, LList& entries, const wchar_t* key,
                                                const wchar_t* value)
{
    std::wstring filter;
    PropertyFilter(key, value, filter);
    result = ListItems(task, L"/", entries, filter.c_str(), true);
}

void GoogleDriveStorage::ListShared(int& result, LTaskContext& task, LList& entries)
{
    result = ListItems(task, L"/", entries, nullptr, true);
}

void GoogleDriveStorage::CopyFile(int& result, LTaskContext& task, const wchar_t* source, const wchar_t* target)
{
    task.SetStatusText(L"Copying file", 0);
    task.SetProgress(0.0);
    result = TokenStep(task, 0.0, 0.25);
    wchar_t id[260];
    if (result == 0) {
        LProgressRange finding(&task, 0.25, 0.25);
        result = FindFile(finding, source, id, nullptr);
    }
    wchar_t folder[262];
    wchar_t name[262];
    SplitPath(target, folder, name);
    wchar_t folderId[260];
    if (result == 0) {
        LProgressRange resolving(&task, 0.5, 0.25);
        result = ResolveFolder(resolving, folder, folderId, true);
    }
    if (result != 0)
        return;
    LByteString request("/drive/v2/files/");
    AppendPercentEncodedW(request, id);
    request.Append("/copy?supportsAllDrives=true");
    LByteString json;
    {
        LJsonWriter writer(json);
        writer.BeginObject(nullptr);
        writer.WriteString(L"title", name);
        WriteParents(writer, folderId);
        writer.EndObject();
    }
    LByteString answer;
    LProgressRange copying(&task, 0.75, 0.25);
    result = DriveCall(copying, "POST", request, &json, "application/json", answer);
}

void GoogleDriveStorage::MoveFile(int& result, LTaskContext& task, const wchar_t* source, const wchar_t* target)
{
    task.SetStatusText(L"Moving file", 0);
    task.SetProgress(0.0);
    result = TokenStep(task, 0.0, 0.2);
    wchar_t id[260];
    if (result == 0) {
        LProgressRange finding(&task, 0.2, 0.2);
        result = FindFile(finding, source, id, nullptr);
    }
    wchar_t sourceFolder[262];
    wchar_t targetFolder[262];
    wchar_t name[262];
    SplitPath(source, sourceFolder, name);
    SplitPath(target, targetFolder, name);
    wchar_t from[260];
    wchar_t to[260];
    if (result == 0) {
        LProgressRange resolving(&task, 0.4, 0.2);
        result = ResolveFolder(resolving, sourceFolder, from, false);
    }
    if (result == 0) {
        LProgressRange resolving(&task, 0.6, 0.2);
        result = ResolveFolder(resolving, targetFolder, to, true);
    }
    if (result != 0)
        return;
    LByteString request("/drive/v2/files/");
    AppendPercentEncodedW(request, id);
    request.Append("?addParents=");
    AppendPercentEncodedW(request, to);
    request.Append("&removeParents=");
    AppendPercentEncodedW(request, from);
    request.Append("&supportsAllDrives=true");
    LByteString answer;
    LProgressRange moving(&task, 0.8, 0.2);
    result = DriveCall(moving, "PUT", request, nullptr, "application/json", answer);
}

void GoogleDriveStorage::CreateFolder(int& result, LTaskContext& task, const wchar_t* path)
{
    task.SetStatusText(L"Creating folder", 0);
    result = TokenStep(task, 0.0, 0.5);
    if (result != 0)
        return;
    wchar_t id[260];
    LProgressRange resolving(&task, 0.5, 0.5);
    result = ResolveFolder(resolving, path, id, true);
}

void GoogleDriveStorage::ShareFolder(int& result, LTaskContext& task, const wchar_t* folder, const wchar_t* email,
                                     const wchar_t* message, bool readOnly)
{
    if (!IsValidEmailAddress(email)) {
        result = 2;
        return;
    }
    wchar_t title[262];
    wchar_t parent[262];
    SplitPath(folder, parent, title);
    wchar_t status[600];
    swprintf(status, 600, L"Sharing folder \"%ls\" to \"%ls\"", title, email);
    task.SetStatusText(status, 0);
    result = TokenStep(task, 0.0, 0.25);
    wchar_t id[260];
    if (result == 0) {
        LProgressRange resolving(&task, 0.25, 0.5);
        result = ResolveFolder(resolving, folder, id, false);
    }
    if (result != 0)
        return;
    LByteString request("/drive/v2/files/");
    AppendPercentEncodedW(request, id);
    if (message && message[0]) {
        request.Append("/permissions?emailMessage=");
        AppendPercentEncodedW(request, message);
        request.Append("&sendNotificationEmail=true&supportsAllDrives=true");
    } else {
        request.Append("/permissions?supportsAllDrives=true");
    }
    LByteString json;
    {
        LJsonWriter writer(json);
        writer.BeginObject(nullptr);
        writer.WriteString(L"role", readOnly ? L"reader" : L"writer");
        writer.WriteString(L"type", L"user");
        writer.WriteString(L"value", email);
        writer.EndObject();
    }
    LByteString answer;
    LProgressRange sharing(&task, 0.75, 0.25);
    result = DriveCall(sharing, "POST", request, &json, "application/json", answer);
}

void GoogleDriveStorage::UnshareFolder(int& result, LTaskContext& task, const wchar_t* folder, const wchar_t* email)
{
    if (!IsValidEmailAddress(email)) {
        result = 2;
        return;
    }
    wchar_t title[262];
    wchar_t parent[262];
    SplitPath(folder, parent, title);
    wchar_t status[600];
    swprintf(status, 600, L"Unsharing folder %ls from %ls", title, email);
    task.SetStatusText(status, 0);
    result = TokenStep(task, 0.0, 0.25);
    wchar_t id[260];
    if (result == 0) {
        LProgressRange resolving(&task, 0.25, 0.5);
        result = ResolveFolder(resolving, folder, id, false);
    }
    LByteString answer;
    wchar_t permission[260] = {};
    if (result == 0) {
        LProgressRange asking(&task, 0.75, 0.1);
        LByteString request("/drive/v2/permissionIds/");
        AppendPercentEncodedW(request, email);
        result = DriveCall(asking, "GET", request, nullptr, nullptr, answer);
        LJsonValue value;
        if (result == 0 && (ParseCloudAnswer(&task, answer, value) != 0 || !JsonMemberText(value, L"id")[0]))
            result = 2;
        if (result == 0)
            CopyCloudText(permission, JsonMemberText(value, L"id"));
    }
    if (result != 0)
        return;
    LByteString request("/drive/v2/files/");
    AppendPercentEncodedW(request, id);
    request.Append("/permissions/");
    AppendPercentEncodedW(request, permission);
    request.Append("?supportsAllDrives=true");
    LProgressRange removing(&task, 0.85, 0.15);
    result = DriveCall(removing, "DELETE", request, nullptr, nullptr, answer);
}

void GoogleDriveStorage::AddSharedEntry(int& result, LTaskContext& task, const CloudEntry& entry, const wchar_t* target)
{
    wchar_t folder[262];
    wchar_t name[262];
    SplitPath(target, folder, name);
    CreateShortcutToEntry(result, task, entry, folder);
}

void GoogleDriveStorage::ListFolderMembers(int& result, LTaskContext& task, const wchar_t* folder, LList& members)
{
    result = TokenStep(task, 0.0, 0.25);
    wchar_t id[260];
    if (result == 0) {
        LProgressRange resolving(&task, 0.25, 0.25);
        result = ResolveFolder(resolving, folder, id, false);
    }
    if (result != 0)
        return;
    LByteString request("/drive/v2/files/");
    AppendPercentEncodedW(request, id);
    request.Append("/permissions?supportsAllDrives=true");
    LByteString answer;
    {
        LProgressRange asking(&task, 0.5, 0.25);
        result = DriveCall(asking, "GET", request, nullptr, nullptr, answer);
    }
    if (result != 0)
        return;
    LJsonValue value;
    const LJsonValue* items = nullptr;
    if (ParseCloudAnswer(&task, answer, value) != 0 || !(items = JsonMember(value, L"items")) ||
        items->type != kJsonArray) {
        result = 2;
        return;
    }
    for (uint32_t i = 0; i < items->elementCount; ++i) {
        const LJsonValue& item = items->elements[i];
        const wchar_t* role = JsonMemberText(item, L"role");
        int level = kCloudAccessOwner;
        if (_wcsicmp(role, L"writer") == 0 || _wcsicmp(role, L"organizer") == 0 ||
            _wcsicmp(role, L"fileOrganizer") == 0)
            level = kCloudAccessEditor;
        else if (_wcsicmp(role, L"reader") == 0)
            level = kCloudAccessViewer;
        if (!AddCloudMember(members, JsonMemberText(item, L"emailAddress"), level)) {
            result = 2;
            return;
        }
    }
    result = 0;
}

int GoogleDriveStorage::AddProperty(LTaskContext& task, const wchar_t* itemId, const wchar_t* key, const wchar_t* value)
{
    task.SetStatusText(L"Adding property...", 0);
    int result;
    {
        LProgressRange preparing(&task, 0.0, 0.2);
        result = PrepareRequest(preparing);
    }
    if (result != 0)
        return result;
    LByteString request("/drive/v2/files/");
    AppendPercentEncodedW(request, itemId);
    request.Append("/properties");
    LByteString json;
    {
        LJsonWriter writer(json);
        writer.BeginObject(nullptr);
        writer.WriteString(L"key", key ? key : L"");
        writer.WriteString(L"value", value ? value : L"");
        writer.WriteString(L"visibility", L"PUBLIC");
        writer.EndObject();
    }
    LByteString answer;
    LProgressRange adding(&task, 0.2, 0.8);
    return DriveCall(adding, "POST", request, &json, "application/json", answer);
}

void GoogleDriveStorage::SetEntryProperty(int& result, LTaskContext& task, const CloudEntry& entry, const wchar_t* key,
                                          const wchar_t* value)
{
    result = AddProperty(task, entry.sharedFolderId, key, value);
}

void GoogleDriveStorage::SetFileProperty(int& result, LTaskContext& task, const wchar_t* path, const wchar_t* key,
                                         const wchar_t* value)
{
    wchar_t id[260];
    {
        LProgressRange finding(&task, 0.0, 0.2);
        result = FindFile(finding, path, id, nullptr);
    }
    if (result != 0)
        return;
    LProgressRange adding(&task, 0.2, 0.8);
    result = AddProperty(adding, id, key, value);
}

void GoogleDriveStorage::SetFolderProperty(int& result, LTaskContext& task, const wchar_t* path, const wchar_t* key,
                                           const wchar_t* value)
{
    wchar_t id[260];
    {
        LProgressRange resolving(&task, 0.0, 0.2);
        result = ResolveFolder(resolving, path, id, false);
    }
    if (result != 0)
        return;
    LProgressRange adding(&task, 0.2, 0.8);
    result = AddProperty(adding, id, key, value);
}

int GoogleDriveStorage::CreateShortcut(LTaskContext& task, const wchar_t* title, const wchar_t* targetId,
                                       const wchar_t* folder)
{
    wchar_t status[400];
    swprintf(status, 400, L"Creating shortcut to %ls...", title);
    task.SetStatusText(status, 0);
    int result;
    {
        LProgressRange preparing(&task, 0.0, 0.2);
        result = PrepareRequest(preparing);
    }
    wchar_t folderId[260];
    if (result == 0) {
        LProgressRange resolving(&task, 0.2, 0.2);
        result = ResolveFolder(resolving, folder, folderId, false);
    }
    if (result != 0)
        return result;
    LByteString json;
    {
        LJsonWriter writer(json);
        writer.BeginObject(nullptr);
        writer.WriteString(L"title", title);
        writer.WriteString(L"mimeType", kShortcutTypeW);
        writer.BeginArray(L"shortcutDetails");
        writer.BeginObject(nullptr);
        writer.WriteString(L"targetId", targetId);
        writer.EndObject();
        writer.EndArray();
        WriteParents(writer, folderId);
        writer.EndObject();
    }
    LByteString answer;
    {
        LProgressRange making(&task, 0.4, 0.3);
        result = DriveCall(making, "POST", LByteString("/drive/v2/files"), &json, "application/json", answer);
    }
    if (result != 0)
        return result;
    LJsonValue value;
    if (ParseCloudAnswer(&task, answer, value) != 0 || !JsonMemberText(value, L"id")[0])
        return 2;
    task.SetProgress(1.0);
    return 0;
}

void GoogleDriveStorage::CreateShortcutToEntry(int& result, LTaskContext& task, const CloudEntry& entry,
                                               const wchar_t* folder)
{
    result = CreateShortcut(task, entry.name, entry.sharedFolderId, folder);
}

void GoogleDriveStorage::CreateShortcutToFile(int& result, LTaskContext& task, const wchar_t* path,
                                              const wchar_t* folder)
{
    wchar_t id[260];
    {
        LProgressRange finding(&task, 0.0, 0.2);
        result = FindFile(finding, path, id, nullptr);
    }
    if (result != 0)
        return;
    wchar_t title[262];
    TitleWithoutExtension(path, title);
    LProgressRange making(&task, 0.2, 0.8);
    result = CreateShortcut(making, title, id, folder);
}

void GoogleDriveStorage::CreateShortcutToFolder(int& result, LTaskContext& task, const wchar_t* path,
                                                const wchar_t* folder)
{
    wchar_t id[260];
    {
        LProgressRange resolving(&task, 0.0, 0.2);
        result = ResolveFolder(resolving, path, id, false);
    }
    if (result != 0)
        return;
    wchar_t title[262];
    TitleWithoutExtension(path, title);
    LProgressRange making(&task, 0.2, 0.8);
    result = CreateShortcut(making, title, id, folder);
}
