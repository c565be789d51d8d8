#include "net/DropboxStorage.h"

#include "net/CloudRequests.h"
#include "net/HttpClient.h"
#include "net/DefaultBrowser.h"
#include "net/HttpsRequests.h"
#include "net/SignInCallback.h"
#include "net/WebRequests.h"

#include "foundation/markup/LJsonValue.h"
#include "foundation/markup/LJsonWriter.h"
#include "foundation/memory/LList.h"
#include "foundation/settings/EncryptedSettings.h"
#include "foundation/settings/LSettings.h"
#include "foundation/text/LByteString.h"
#include "foundation/text/LString.h"
#include "foundation/text/StringConvert.h"
#include "foundation/threads/LProgressRange.h"
#include "foundation/threads/LTaskContext.h"
#include "foundation/web/CloudEntry.h"
#include "foundation/web/QueryString.h"
#include "foundation/text/LStringMap.h"

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <cwchar>
#include <string>

namespace {

uint64_t g_chunkBytes = kDropboxSingleUploadLimit;
constexpr int kMaxListPages = 100000;

// The service's host of a role as wide text (260 characters).
void ReadHost(const wchar_t* setting, const wchar_t* fallback, wchar_t* out)
{
    ReadSettingString(L"Services", setting, fallback, out);
}

void ApiHost(wchar_t* out)
{
    ReadHost(kDropboxApiHostSetting, kDropboxApiHost, out);
}

// "https://" + the content host + path, narrow.
std::string ContentUrl(const char* path)
{
    char host[260];
    ReadCloudServiceSetting(kDropboxContentHostSetting, L"content.dropboxapi.com", host);
    return std::string("https://") + host + path;
}

bool IsSuccess(int status)
{
    return status >= 200 && status <= 299;
}

// The "mode" of an upload: overwrite, an update of one revision, or add.
void WriteMode(LJsonWriter& json, bool overwrite, const wchar_t* revision)
{
    if (overwrite) {
        json.WriteString(L"mode", L"overwrite");
    } else if (revision && revision[0]) {
        json.BeginObject(L"mode");
        json.WriteString(L".tag", L"update");
        json.WriteString(L"update", revision);
        json.EndObject();
    } else {
        json.WriteString(L"mode", L"add");
    }
}

void WritePathArgument(LByteString& out, const wchar_t* path)
{
    wchar_t normal[262];
    NormalizeDropboxPath(path, normal);
    LJsonWriter json(out);
    json.BeginObject(nullptr);
    json.WriteString(L"path", normal);
    json.EndObject();
}

void WriteFromTo(LByteString& out, const wchar_t* source, const wchar_t* target)
{
    wchar_t from[262];
    wchar_t to[262];
    NormalizeDropboxPath(source, from);
    NormalizeDropboxPath(target, to);
    LJsonWriter json(out);
    json.BeginObject(nullptr);
    json.WriteString(L"from_path", from);
    json.WriteString(L"to_path", to);
    json.EndObject();
}

void WriteCursor(LByteString& out, const wchar_t* cursor)
{
    LJsonWriter json(out);
    json.BeginObject(nullptr);
    json.WriteString(L"cursor", cursor);
    json.EndObject();
}

void WriteSharedFolderId(LJsonWriter& json, const wchar_t* id)
{
    json.WriteString(L"shared_folder_id", id);
}

void WriteEmailMember(LJsonWriter& json, const wchar_t* email)
{
    json.BeginObject(L"member");
    json.WriteString(L".tag", L"email");
    json.WriteString(L"email", email ? email : L"");
    json.EndObject();
}

// The title of a path for the status lines: its last component.
const wchar_t* TitleOf(const wchar_t* path)
{
    const wchar_t* slash = path ? wcsrchr(path, L'/') : nullptr;
    return slash ? slash + 1 : (path ? path : L"");
}

} // namespace

DropboxSessionChunk DropboxSessionChunkAt(uint64_t size, uint64_t offset, uint64_t chunkBytes)
{
    const uint64_t remaining = size > offset ? size - offset : 0;
    DropboxSessionChunk chunk;
    chunk.offset = offset;
    chunk.length = remaining < chunkBytes ? remaining : chunkBytes;
    if (offset == 0)
        chunk.phase = kDropboxSessionStart;
    else if (remaining <= chunkBytes)
        chunk.phase = kDropboxSessionFinish;
    else
        chunk.phase = kDropboxSessionAppend;
    return chunk;
}

void NormalizeDropboxPath(const wchar_t* path, wchar_t* out)
{
    out[0] = 0;
    if (!path || !path[0] || (path[0] == L'/' && !path[1]))
        return;
    if (path[0] != L'/')
        wcscpy(out, L"/");
    wcsncat(out, path, 260);
}

void DropboxStorage::SetChunkBytesForTesting(uint64_t bytes)
{
    g_chunkBytes = bytes ? bytes : kDropboxSingleUploadLimit;
}

DropboxStorage::DropboxStorage()
{
    wchar_t token[260] = {};
    ReadEncryptedSettingString(kDropboxSection, kDropboxTokenValue, token);
    WideToUtf8(token, m_token, static_cast<int>(sizeof(m_token)));
    m_token[259] = 0;
    SecureZeroMemory(token, sizeof(token));
}

DropboxStorage::~DropboxStorage()
{
    SecureZeroMemory(m_token, sizeof(m_token));
}

void DropboxStorage::MakeHeaders(LByteString& headers, const LByteString* argument) const
{
    headers.SetFormatted("Authorization: Bearer %s", m_token);
    if (argument) {
        LByteString safe;
        MakeHeaderSafeJson(*argument, safe);
        headers.Append("\r\nDropbox-API-Arg: ");
        headers.Append(safe);
    }
}

void DropboxStorage::VerifySignIn(int& result, LTaskContext& task, int& state, int)
{
    LByteString answer;
    RequestAccountCheck(result, task, state, answer);
    answer.Free();
}

void DropboxStorage::RequestAccountCheck(int& result, LTaskContext& task, int& state, LByteString& answer)
{
    task.SetStatusText(L"Request Account Information", 0);
    task.SetStatusText(L"Preparing request...", 1);
    task.SetProgress(0.0);
    if (!HasToken()) {
        state = kCloudMustSignIn;
        result = 2;
        return;
    }
    LByteString header;
    MakeHeaders(header, nullptr);
    wchar_t host[260];
    ApiHost(host);
    const HttpsRequest request = {L"POST", host, kDropboxAccountCheckPath, header.Text(), nullptr, nullptr, 0};
    int status = 0;
    ++m_requestsSent;
    const int sent = SendHttpsRequest(task, request, status, answer);
    WipeBytes(header);
    if (sent != 0) {
        ++m_transportFailures;
        state = kCloudServiceError;
        result = sent;
        return;
    }
    if (!IsSuccess(status)) {
        ++m_requestsRefused;
        const bool refusedToken = status == 401 || status == 403;
        if (refusedToken)
            m_signedIn = false;
        state = refusedToken ? kCloudMustSignIn : kCloudServiceError;
        result = 2;
        return;
    }
    task.SetStatusText(L"Request completed", 1);
    task.SetProgress(1.0);
    state = kCloudSignedIn;
    result = 0;
}

int DropboxStorage::ParseHandBack(LTaskContext& task, const wchar_t* handBack, char* code)
{
    code[0] = 0;
    // "dropboxauth" and "?", then the query.
    if (!handBack || wcslen(handBack) <= 12 || handBack[11] != L'?') {
        task.ReportError(L"Couldn't parse access token from response.");
        return 2;
    }
    if (wcsstr(handBack, L"access_denied"))
        return 1;
    LString query(handBack + 12);
    LByteString utf8;
    WideToUtf8String(utf8, query.Text(), static_cast<uint32_t>(wcslen(query.Text())));
    LStringMap pairs;
    ParseQueryToMapA(pairs, utf8.Text());
    WideToUtf8(pairs.GetText(L"code", L""), code, 260);
    code[259] = 0;
    if (!code[0]) {
        task.ReportError(L"Couldn't parse access token from response.");
        return 2;
    }
    return 0;
}

void DropboxStorage::SignIn(int& result, LTaskContext& task, int)
{
    if (GetDefaultBrowserKind() == kBrowserInternetExplorer && !IsInternetExplorerVersionAtLeast(10)) {
        task.ReportError(L"Dropbox no longer supports Internet Explorer 9 or earlier versions.\r\n\r\nPlease update "
                         L"your browser to Internet Explorer 10 or later. You may also use another browser, such "
                         L"as Google Chrome or Mozilla Firefox.");
        result = 2;
        return;
    }
    char clientId[260];
    char webHost[260];
    char apiHost[260];
    ReadCloudServiceSetting(kDropboxClientIdSetting, L"", clientId);
    ReadCloudServiceSetting(kDropboxWebHostSetting, L"www.dropbox.com", webHost);
    ReadCloudServiceSetting(kDropboxApiHostSetting, kDropboxApiHost, apiHost);
    char state[33];
    char verifier[64];
    char challenge[64];
    MakeSignInState(state);
    MakePkcePair(verifier, challenge);
    LByteString query;
    AppendFormField(query, "response_type", "code");
    AppendFormField(query, "client_id", clientId);
    AppendFormField(query, "redirect_uri", "qib.quorvel:dropboxauth");
    AppendFormField(query, "code_challenge", challenge);
    AppendFormField(query, "code_challenge_method", "S256");
    AppendFormField(query, "state", state);
    LByteString page;
    page.SetFormatted("https://%s/oauth2/authorize?%s", webHost, query.Text());
    LString handBack;
    result = WaitForSignInHandBack(task, SignInKind::Dropbox, L"dropboxauth", state, page.Text(), handBack);
    char code[260];
    if (result == 0)
        result = ParseHandBack(task, handBack.Text(), code);
    if (result != 0) {
        SecureZeroMemory(verifier, sizeof(verifier));
        return;
    }
    // The code and the verifier buy the token at the token endpoint.
    task.SetStatusText(L"Requesting access token", 0);
    LByteString form;
    AppendFormField(form, "code", code);
    AppendFormField(form, "grant_type", "authorization_code");
    AppendFormField(form, "client_id", clientId);
    AppendFormField(form, "redirect_uri", "qib.quorvel:dropboxauth");
    AppendFormField(form, "code_verifier", verifier);
    SecureZeroMemory(verifier, sizeof(verifier));
    SecureZeroMemory(code, sizeof(code));
    LByteString url;
    url.SetFormatted("https://%s/oauth2/token", apiHost);
    LByteString answer;
    result = HttpsPost(task, url.Text(), nullptr, nullptr, form, answer, "application/x-www-form-urlencoded");
    WipeBytes(form);
    LJsonValue value;
    if (result == 0)
        result = ParseCloudAnswer(nullptr, answer, value);
    WipeBytes(answer);
    const wchar_t* token = JsonMemberText(value, L"access_token");
    if (result == 0 && (!token[0] || wcslen(token) > 259))
        result = 2;
    if (result == 2) {
        task.ReportError(L"Couldn't parse access token from response.");
        return;
    }
    if (result != 0)
        return;
    m_token[0] = 0;
    WideToUtf8(token, m_token, static_cast<int>(sizeof(m_token)));
    m_token[259] = 0;
    m_signedIn = true;
    if (!WriteEncryptedSettingString(kDropboxSection, kDropboxTokenValue, token))
        result = 2;
}

void DropboxStorage::SignOut()
{
    if (m_keepToken)
        return;
    SecureZeroMemory(m_token, sizeof(m_token));
    DeleteSettingValue(kDropboxSection, kDropboxTokenValue);
    DeleteSettingValue(kDropboxSection, L"_Token");
}

int DropboxStorage::PostJson(LTaskContext& task, const wchar_t* path, const LByteString& json, LByteString& answer)
{
    answer.Assign("");
    if (!HasToken())
        return 2;
    LByteString header;
    MakeHeaders(header, nullptr);
    wchar_t host[260];
    ApiHost(host);
    const HttpsRequest request = {L"POST", host, path, header.Text(), "application/json", json.Text(), json.length};
    int status = 0;
    ++m_requestsSent;
    const int sent = SendHttpsRequest(task, request, status, answer);
    WipeBytes(header);
    if (sent != 0) {
        ++m_transportFailures;
        return sent;
    }
    if (!IsSuccess(status)) {
        ++m_requestsRefused;
        return 2;
    }
    return 0;
}

int DropboxStorage::PostAndRead(LTaskContext& task, const wchar_t* path, const LByteString& json, LJsonValue& value,
                                bool reportSummary)
{
    LByteString answer;
    int result = PostJson(task, path, json, answer);
    // A refused request still carries the service's reason.
    if (result == 1 || answer.IsEmpty())
        return result == 0 ? 2 : result;
    if (ParseCloudAnswer(result == 0 ? &task : nullptr, answer, value) != 0)
        return 2;
    const wchar_t* summary = JsonMemberText(value, L"error_summary");
    if (summary[0]) {
        if (reportSummary)
            task.ReportError(summary);
        return 2;
    }
    return result;
}

void DropboxStorage::KeepErrorSummary(const LByteString& answer)
{
    LJsonValue value;
    if (ParseCloudAnswer(nullptr, answer, value) != 0)
        return;
    const wchar_t* summary = JsonMemberText(value, L"error_summary");
    if (summary[0])
        m_lastError.Assign(summary);
}

void DropboxStorage::UploadFile(int& result, LTaskContext& task, const wchar_t* remotePath, const wchar_t* localPath,
                                wchar_t*, bool overwrite, const wchar_t* revision)
{
    task.SetStatusText(L"Upload File", 0);
    task.SetStatusText(L"Preparing upload...", 1);
    task.SetProgress(0.0);
    WIN32_FILE_ATTRIBUTE_DATA attributes = {};
    if (!HasToken() || !localPath || !GetFileAttributesExW(localPath, GetFileExInfoStandard, &attributes) ||
        (attributes.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
        result = 2;
        return;
    }
    const uint64_t size = (static_cast<uint64_t>(attributes.nFileSizeHigh) << 32) | attributes.nFileSizeLow;
    result = size > g_chunkBytes ? UploadSession(task, remotePath, localPath, overwrite, revision)
                                 : UploadSingle(task, remotePath, localPath, overwrite, revision);
    if (result == 0) {
        task.SetStatusText(L"Upload completed", 1);
        task.SetProgress(1.0);
    }
}

int DropboxStorage::UploadSingle(LTaskContext& task, const wchar_t* path, const wchar_t* localPath, bool overwrite,
                                 const wchar_t* revision)
{
    wchar_t normal[262];
    NormalizeDropboxPath(path, normal);
    LByteString argument;
    {
        LJsonWriter json(argument);
        json.BeginObject(nullptr);
        json.WriteString(L"path", normal);
        WriteMode(json, overwrite, revision);
        // The overwrite argument names only the path and the mode.
        if (!overwrite)
            json.WriteBool(L"autorename", false);
        json.EndObject();
    }
    LByteString headers;
    MakeHeaders(headers, &argument);
    LByteString answer;
    int status = 0;
    ++m_requestsSent;
    const int result = HttpsBodyRequest(task, "POST", ContentUrl("/2/files/upload").c_str(), nullptr, headers.Text(),
                                        localPath, nullptr, &answer, "application/octet-stream", &status);
    WipeBytes(headers);
    if (result == 2)
        KeepErrorSummary(answer);
    return result;
}

int DropboxStorage::SendChunk(LTaskContext& task, HANDLE file, const char* path, const LByteString& argument,
                              uint64_t bytes, LByteString& answer)
{
    char host[260];
    ReadCloudServiceSetting(kDropboxContentHostSetting, L"content.dropboxapi.com", host);
    TlsConnection connection;
    int result = ConnectHttpsHost(task, connection, host, 60000);
    if (result != 0)
        return result;
    if (connection.Socket() == INVALID_SOCKET)
        return 2;
    LByteString headers;
    MakeHeaders(headers, &argument);
    LByteString head;
    head.SetFormatted("POST %s HTTP/1.0\r\nHost: %s\r\nContent-Length: %llu\r\n%s\r\nContent-Type: "
                      "application/octet-stream\r\n\r\n",
                      path, host, static_cast<unsigned long long>(bytes), headers.Text());
    WipeBytes(headers);
    ++m_requestsSent;
    result = connection.SendBytes(task, head, 40000);
    WipeBytes(head);
    char piece[4096];
    uint64_t sent = 0;
    while (result == 0 && sent < bytes) {
        if (task.IsStopRequested())
            return 1;
        const DWORD want = bytes - sent < sizeof(piece) ? static_cast<DWORD>(bytes - sent) : sizeof(piece);
        DWORD read = 0;
        if (!ReadFile(file, piece, want, &read, nullptr) || read != want)
            return 2;
        result = connection.SendData(task, piece, want, 40000);
        sent += want;
        task.SetProgress(0.9 * static_cast<double>(sent) / static_cast<double>(bytes));
    }
    if (result != 0)
        return result;
    int status = 0;
    result = ReadHttpAnswer(task, connection, status, &answer);
    connection.Reset();
    task.SetProgress(1.0);
    return result;
}

int DropboxStorage::UploadSession(LTaskContext& task, const wchar_t* path, const wchar_t* localPath, bool overwrite,
                                  const wchar_t* revision)
{
    HANDLE file = CreateFileW(localPath, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return 2;
    LARGE_INTEGER fileSize = {};
    GetFileSizeEx(file, &fileSize);
    const uint64_t size = static_cast<uint64_t>(fileSize.QuadPart);
    // One equal share of the progress per request.
    const uint64_t chunks = (size + g_chunkBytes - 1) / g_chunkBytes;
    const double step = 1.0 / static_cast<double>(chunks ? chunks : 1);
    wchar_t normal[262];
    NormalizeDropboxPath(path, normal);
    wchar_t sessionId[260] = {};
    int result = task.IsStopRequested() ? 1 : 0;
    double base = 0.0;
    uint64_t offset = 0;
    static const char* const kPaths[] = {"/2/files/upload_session/start", "/2/files/upload_session/append_v2",
                                         "/2/files/upload_session/finish"};
    while (result == 0) {
        const DropboxSessionChunk chunk = DropboxSessionChunkAt(size, offset, g_chunkBytes);
        LByteString argument;
        {
            LJsonWriter json(argument);
            json.BeginObject(nullptr);
            if (chunk.phase != kDropboxSessionStart) {
                json.BeginObject(L"cursor");
                json.WriteString(L"session_id", sessionId);
                json.WriteInt(L"offset", static_cast<int64_t>(chunk.offset));
                json.EndObject();
            }
            if (chunk.phase == kDropboxSessionFinish) {
                json.BeginObject(L"commit");
                json.WriteString(L"path", normal);
                WriteMode(json, overwrite, revision);
                json.WriteBool(L"autorename", false);
                json.WriteBool(L"mute", false);
                json.EndObject();
            } else {
                json.WriteBool(L"close", false);
            }
            json.EndObject();
        }
        LProgressRange range(&task, base, step);
        LByteString answer;
        {
            LProgressRange sending(&range, 0.0, 0.95);
            result = SendChunk(sending, file, kPaths[chunk.phase], argument, chunk.length, answer);
        }
        if (result == 2) {
            KeepErrorSummary(answer);
            break;
        }
        if (result != 0)
            break;
        if (chunk.phase == kDropboxSessionStart) {
            LJsonValue value;
            if (ParseCloudAnswer(&task, answer, value) != 0 || !JsonMemberText(value, L"session_id")[0]) {
                result = 2;
                break;
            }
            CopyCloudText(sessionId, JsonMemberText(value, L"session_id"));
            range.SetProgress(1.0);
        }
        if (chunk.phase == kDropboxSessionFinish)
            break;
        base += step;
        offset += chunk.length;
        task.SetProgress(base);
        if (task.IsStopRequested())
            result = 1;
    }
    CloseHandle(file);
    return result;
}

void DropboxStorage::DownloadFile(int& result, LTaskContext& task, const wchar_t* remotePath, const wchar_t* localPath,
                                  int, const wchar_t* revision)
{
    task.SetStatusText(L"Download File", 0);
    task.SetStatusText(L"Preparing request...", 1);
    task.SetProgress(0.0);
    if (!HasToken()) {
        result = 2;
        return;
    }
    LByteString argument;
    {
        wchar_t normal[262];
        NormalizeDropboxPath(remotePath, normal);
        wchar_t source[300];
        if (revision && revision[0])
            swprintf(source, 300, L"rev:%ls", revision);
        else
            wcscpy(source, normal);
        LJsonWriter json(argument);
        json.BeginObject(nullptr);
        json.WriteString(L"path", source);
        json.EndObject();
    }
    LByteString headers;
    MakeHeaders(headers, &argument);
    ++m_requestsSent;
    result = HttpsGet(task, ContentUrl("/2/files/download").c_str(), nullptr, headers.Text(), localPath, nullptr,
                      nullptr, false);
    WipeBytes(headers);
    if (result == 0) {
        task.SetStatusText(L"Download completed", 1);
        task.SetProgress(1.0);
    }
}

void DropboxStorage::DeleteFile(int& result, LTaskContext& task, const wchar_t* path, int)
{
    task.SetStatusText(L"Delete File", 0);
    task.SetStatusText(L"Preparing request...", 1);
    task.SetProgress(0.0);
    LByteString json;
    WritePathArgument(json, path);
    LByteString answer;
    result = PostJson(task, L"/2/files/delete", json, answer);
    if (result == 0) {
        task.SetStatusText(L"Request completed", 1);
        task.SetProgress(1.0);
    }
}

void DropboxStorage::RequestMetadata(int& result, LTaskContext& task, const wchar_t* path, LByteString& answer)
{
    task.SetStatusText(L"Request File/Directory Information", 0);
    task.SetStatusText(L"Preparing request...", 1);
    task.SetProgress(0.0);
    wchar_t normal[262];
    NormalizeDropboxPath(path, normal);
    LByteString json;
    {
        LJsonWriter writer(json);
        writer.BeginObject(nullptr);
        writer.WriteString(L"path", normal);
        writer.WriteBool(L"include_deleted", true);
        writer.EndObject();
    }
    result = PostJson(task, L"/2/files/get_metadata", json, answer);
    if (result == 0) {
        task.SetStatusText(L"Request completed", 1);
        task.SetProgress(1.0);
    }
}

void DropboxStorage::FileExists(int& result, LTaskContext& task, const wchar_t* path)
{
    LByteString answer;
    {
        LProgressRange asking(&task, 0.0, 0.9);
        RequestMetadata(result, asking, path, answer);
    }
    if (result != 0)
        return;
    LJsonValue value;
    result = ParseCloudAnswer(&task, answer, value);
    if (result == 0 && _wcsicmp(JsonMemberText(value, L".tag"), L"deleted") == 0)
        result = 2;
    if (result == 0)
        task.SetProgress(1.0);
}

void DropboxStorage::FolderExists(int& result, LTaskContext& task, const wchar_t* path)
{
    FileExists(result, task, path);
}

void DropboxStorage::GetShareLink(int& result, LTaskContext& task, const wchar_t* path, wchar_t* link)
{
    if (link)
        link[0] = 0;
    task.BeginMarquee();
    LByteString json;
    WritePathArgument(json, path);
    LByteString answer;
    result = PostJson(task, L"/2/sharing/create_shared_link_with_settings", json, answer);
    if (result == 0) {
        LJsonValue value;
        result = ParseCloudAnswer(&task, answer, value);
        const LJsonValue* url = JsonMember(value, L"url");
        if (result == 0 && !url)
            result = 2;
        if (result == 0 && link)
            CopyCloudText(link, JsonMemberText(value, L"url"));
    }
    task.EndMarquee();
}

int DropboxStorage::ReadListPage(LTaskContext& task, const LByteString& answer, LList& entries, bool shared, bool& more,
                                 wchar_t* cursorOut)
{
    more = false;
    cursorOut[0] = 0;
    LJsonValue value;
    if (ParseCloudAnswer(&task, answer, value) != 0)
        return 2;
    const LJsonValue* items = JsonMember(value, L"entries");
    if (items && items->type != kJsonArray)
        return 2;
    for (uint32_t i = 0; items && i < items->elementCount; ++i) {
        if (task.IsStopRequested())
            return 1;
        const LJsonValue& item = items->elements[i];
        const wchar_t* name = JsonMemberText(item, L"name");
        CloudEntry* entry = nullptr;
        if (shared) {
            const LJsonValue* access = JsonMember(item, L"access_type");
            const wchar_t* id = JsonMemberText(item, L"shared_folder_id");
            if (!access || wcscmp(JsonMemberText(*access, L".tag"), L"editor") != 0 ||
                JsonMemberText(item, L"path_lower")[0] || !name[0] || !id[0])
                continue;
            entry = NewCloudEntry(name, L"", true, 0, id);
        } else {
            const wchar_t* tag = JsonMemberText(item, L".tag");
            const wchar_t* display = JsonMemberText(item, L"path_display");
            const bool folder = wcscmp(tag, L"folder") == 0;
            if ((!folder && wcscmp(tag, L"file") != 0) || !name[0] || !display[0])
                continue;
            int64_t size = 0;
            if (!folder) {
                const LJsonValue* bytes = JsonMember(item, L"size");
                if (!bytes || bytes->type != kJsonNumber)
                    continue;
                size = bytes->numberKind == kJsonInteger ? bytes->payload.integer
                                                         : static_cast<int64_t>(bytes->payload.real);
            }
            entry = NewCloudEntry(name, display, folder, size, L"");
        }
        if (!entry)
            return 2;
        entries.Append(entry);
    }
    const LJsonValue* hasMore = JsonMember(value, L"has_more");
    CopyCloudText(cursorOut, JsonMemberText(value, L"cursor"));
    more = shared ? cursorOut[0] != 0 : (hasMore && hasMore->type == kJsonBoolean && hasMore->payload.boolean);
    return 0;
}

int DropboxStorage::ListPages(LTaskContext& task, const wchar_t* path, const wchar_t* continuePath,
                              const LByteString& first, LList& entries, bool shared)
{
    LList collected;
    LByteString request;
    request.Assign(first);
    const wchar_t* at = path;
    int result = 0;
    // A service that never stops offering pages ends the listing as failed.
    for (int page = 0;; ++page) {
        if (page == kMaxListPages) {
            result = 2;
            break;
        }
        LByteString answer;
        result = PostJson(task, at, request, answer);
        if (result != 0)
            break;
        bool another = false;
        wchar_t cursor[260];
        result = ReadListPage(task, answer, collected, shared, another, cursor);
        if (result != 0 || !another)
            break;
        if (!cursor[0]) {
            result = 2;
            break;
        }
        WriteCursor(request, cursor);
        at = continuePath;
    }
    if (result != 0) {
        collected.FreeAll();
        return result;
    }
    if (collected.head) {
        if (entries.tail || entries.head) {
            LListNode* last = entries.GetLast();
            last->next = collected.head;
        } else {
            entries.head = collected.head;
        }
        entries.tail = collected.tail;
    }
    return 0;
}

void DropboxStorage::ListFolder(int& result, LTaskContext& task, const wchar_t* folder, LList& entries)
{
    task.BeginMarquee();
    entries.FreeAll();
    LByteString json;
    WritePathArgument(json, folder);
    result = ListPages(task, L"/2/files/list_folder", L"/2/files/list_folder/continue", json, entries, false);
    task.EndMarquee();
}

void DropboxStorage::ListShared(int& result, LTaskContext& task, LList& entries)
{
    task.BeginMarquee();
    entries.FreeAll();
    LByteString json;
    {
        LJsonWriter writer(json);
        writer.BeginObject(nullptr);
        writer.WriteInt(L"limit", 100);
        writer.EndObject();
    }
    result = ListPages(task, L"/2/sharing/list_folders", L"/2/sharing/list_folders/continue", json, entries, true);
    task.EndMarquee();
}

void DropboxStorage::ListSharedWithProperty(int& result, LTaskContext& task, LList& entries, const wchar_t*,
                                            const wchar_t*)
{
    ListShared(result, task, entries);
}

void DropboxStorage::CopyFile(int& result, LTaskContext& task, const wchar_t* source, const wchar_t* target)
{
    task.SetStatusText(L"Copying file", 0);
    task.SetProgress(0.0);
    LByteString json;
    WriteFromTo(json, source, target);
    LJsonValue value;
    LProgressRange range(&task, 0.0, 0.2);
    result = PostAndRead(range, L"/2/files/copy_v2", json, value, true);
}

void DropboxStorage::MoveFile(int& result, LTaskContext& task, const wchar_t* source, const wchar_t* target)
{
    task.SetStatusText(L"Moving file", 0);
    LByteString json;
    WriteFromTo(json, source, target);
    LJsonValue value;
    LProgressRange range(&task, 0.0, 0.5);
    result = PostAndRead(range, L"/2/files/move_v2", json, value, true);
    if (result == 0)
        task.SetProgress(1.0);
}

void DropboxStorage::MoveFolder(int& result, LTaskContext& task, const wchar_t* source, const wchar_t* target)
{
    MoveFile(result, task, source, target);
}

void DropboxStorage::CreateFolder(int& result, LTaskContext& task, const wchar_t* path)
{
    task.SetStatusText(L"Creating folder", 0);
    task.SetProgress(0.0);
    LByteString json;
    WritePathArgument(json, path);
    LJsonValue value;
    result = PostAndRead(task, L"/2/files/create_folder_v2", json, value, true);
}

int DropboxStorage::SharedFolderIdOf(LTaskContext& task, const wchar_t* path, wchar_t* id)
{
    id[0] = 0;
    LByteString answer;
    int result = 2;
    {
        LProgressRange asking(&task, 0.0, 0.5);
        RequestMetadata(result, asking, path, answer);
    }
    if (result != 0)
        return result;
    LJsonValue value;
    if (ParseCloudAnswer(&task, answer, value) != 0 || JsonMemberText(value, L"error_summary")[0])
        return 2;
    const LJsonValue* sharing = JsonMember(value, L"sharing_info");
    if (!sharing || !JsonMemberText(*sharing, L"shared_folder_id")[0])
        return 2;
    CopyCloudText(id, JsonMemberText(*sharing, L"shared_folder_id"));
    task.SetProgress(1.0);
    return 0;
}

void DropboxStorage::ShareFolder(int& result, LTaskContext& task, const wchar_t* folder, const wchar_t* email,
                                 const wchar_t* message, bool readOnly)
{
    wchar_t id[260];
    {
        LProgressRange looking(&task, 0.0, 0.1);
        result = SharedFolderIdOf(looking, folder, id);
    }
    if (result == 1)
        return;
    if (!id[0]) {
        wchar_t status[600];
        swprintf(status, 600, L"Sharing folder \"%ls\" to \"%ls\"", TitleOf(folder), email ? email : L"");
        task.SetStatusText(status, 0);
        LByteString json;
        WritePathArgument(json, folder);
        LJsonValue value;
        LProgressRange sharing(&task, 0.0, 0.1);
        result = PostAndRead(sharing, L"/2/sharing/share_folder", json, value, false);
        if (result != 0)
            return;
        if (!JsonMemberText(value, L"shared_folder_id")[0]) {
            result = 2;
            return;
        }
        CopyCloudText(id, JsonMemberText(value, L"shared_folder_id"));
    }
    LByteString json;
    {
        LJsonWriter writer(json);
        writer.BeginObject(nullptr);
        WriteSharedFolderId(writer, id);
        writer.WriteString(L"custom_message", message ? message : L"");
        writer.BeginArray(L"members");
        writer.BeginObject(nullptr);
        WriteEmailMember(writer, email);
        writer.WriteString(L"access_level", readOnly ? L"viewer" : L"editor");
        writer.EndObject();
        writer.EndArray();
        writer.EndObject();
    }
    LJsonValue value;
    LProgressRange adding(&task, 0.6, 0.4);
    result = PostAndRead(adding, L"/2/sharing/add_folder_member", json, value, false);
}

void DropboxStorage::UnshareFolder(int& result, LTaskContext& task, const wchar_t* folder, const wchar_t* email)
{
    wchar_t status[600];
    swprintf(status, 600, L"Unsharing folder %ls from %ls", TitleOf(folder), email ? email : L"");
    task.SetStatusText(status, 0);
    wchar_t id[260];
    {
        LProgressRange looking(&task, 0.0, 0.33);
        result = SharedFolderIdOf(looking, folder, id);
    }
    if (result != 0)
        return;
    LByteString json;
    {
        LJsonWriter writer(json);
        writer.BeginObject(nullptr);
        WriteSharedFolderId(writer, id);
        WriteEmailMember(writer, email);
        writer.WriteBool(L"leave_a_copy", false);
        writer.EndObject();
    }
    LJsonValue value;
    LProgressRange removing(&task, 0.33, 0.67);
    result = PostAndRead(removing, L"/2/sharing/remove_folder_member", json, value, false);
}

void DropboxStorage::AddSharedEntry(int& result, LTaskContext& task, const CloudEntry& entry, const wchar_t* target)
{
    task.SetStatusText(L"Mounting folder", 0);
    LByteString json;
    {
        LJsonWriter writer(json);
        writer.BeginObject(nullptr);
        WriteSharedFolderId(writer, entry.sharedFolderId);
        writer.EndObject();
    }
    LJsonValue value;
    {
        LProgressRange mounting(&task, 0.0, 0.5);
        result = PostAndRead(mounting, L"/2/sharing/mount_folder", json, value, false);
    }
    if (result != 0)
        return;
    wchar_t mounted[262];
    swprintf(mounted, 262, L"/%ls", entry.name);
    LProgressRange moving(&task, 0.5, 0.5);
    MoveFolder(result, moving, mounted, target);
}

int DropboxStorage::ReadMembersPage(LTaskContext& task, const LByteString& answer, LList& members, wchar_t* cursor)
{
    cursor[0] = 0;
    LJsonValue value;
    if (ParseCloudAnswer(&task, answer, value) != 0)
        return 2;
    static const wchar_t* const kGroups[][2] = {{L"users", L"user"}, {L"invitees", L"invitee"}};
    for (const auto& group : kGroups) {
        const LJsonValue* list = JsonMember(value, group[0]);
        for (uint32_t i = 0; list && list->type == kJsonArray && i < list->elementCount; ++i) {
            const LJsonValue& item = list->elements[i];
            const LJsonValue* access = JsonMember(item, L"access_type");
            const wchar_t* tag = access ? JsonMemberText(*access, L".tag") : L"";
            const LJsonValue* who = JsonMember(item, group[1]);
            const wchar_t* email = who ? JsonMemberText(*who, L"email") : L"";
            if (!tag[0] || !email[0])
                continue;
            int level = kCloudAccessOwner;
            if (wcscmp(tag, L"viewer") == 0 || wcscmp(tag, L"viewer_no_comment") == 0)
                level = kCloudAccessViewer;
            else if (wcscmp(tag, L"editor") == 0)
                level = kCloudAccessEditor;
            if (!AddCloudMember(members, email, level))
                return 2;
        }
    }
    CopyCloudText(cursor, JsonMemberText(value, L"cursor"));
    return 0;
}

void DropboxStorage::ListFolderMembers(int& result, LTaskContext& task, const wchar_t* folder, LList& members)
{
    task.BeginMarquee();
    wchar_t id[260];
    result = SharedFolderIdOf(task, folder, id);
    LByteString request;
    if (result == 0) {
        LJsonWriter writer(request);
        writer.BeginObject(nullptr);
        WriteSharedFolderId(writer, id);
        writer.WriteInt(L"limit", 1000);
        writer.EndObject();
    }
    const wchar_t* path = L"/2/sharing/list_folder_members";
    for (int page = 0; result == 0; ++page) {
        if (page == kMaxListPages) {
            result = 2;
            break;
        }
        LByteString answer;
        result = PostJson(task, path, request, answer);
        wchar_t cursor[260];
        if (result == 0)
            result = ReadMembersPage(task, answer, members, cursor);
        if (result != 0 || !cursor[0])
            break;
        WriteCursor(request, cursor);
        path = L"/2/sharing/list_folder_members/continue";
    }
    task.EndMarquee();
}
