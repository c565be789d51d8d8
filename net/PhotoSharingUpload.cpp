// The photo-sharing upload: one file as a signed multipart/form-data POST on its own TLS connection.
#include "net/PhotoSharing.h"

#include "net/HttpClient.h"
#include "net/TlsConnection.h"

#include "foundation/files/Paths.h"
#include "foundation/markup/LXmlNode.h"
#include "foundation/streams/LFileReadStream.h"
#include "foundation/text/LByteString.h"
#include "foundation/text/LFormat.h"
#include "foundation/text/LString.h"
#include "foundation/text/StringConvert.h"
#include "foundation/threads/LTaskContext.h"
#include "foundation/web/OAuthEncoding.h"

#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <memory>

namespace {

constexpr const char* kBoundary = "jentczfizqnnfahnlwaczoeylvqxbt";
constexpr uint32_t kFilePiece = 32768;
// The longest answer read; a longer one fails.
constexpr uint32_t kMaxAnswer = 64 * 1024;

// One field whose value is UTF-8, cut to 259 bytes (before a character that would not fit).
void AddUtf8Field(LByteString& parameters, LByteString& body, const char* name, const char* value)
{
    char cut[260];
    size_t length = std::strlen(value ? value : "");
    if (length > 259) {
        length = 259;
        while (length > 0 && (static_cast<unsigned char>(value[length]) & 0xC0) == 0x80)
            --length;
    }
    std::memcpy(cut, value ? value : "", length);
    cut[length] = 0;
    body.Format("--%s\r\nContent-Disposition: form-data; name=\"%s\"\r\n\r\n%s\r\n", kBoundary, name, cut);
    if (!parameters.IsEmpty())
        parameters.Append("&");
    parameters.Append(name);
    parameters.Append("=");
    wchar_t wide[260];
    Utf8ToWide(cut, wide, 260);
    FormatToByteBuffer(parameters, "%U", wide);
}

int SendPiece(LTaskContext& task, TlsConnection& connection, const void* data, uint32_t count)
{
    return connection.SendData(task, data, count, count + 60000);
}

} // namespace

void AddPhotoFormField(LByteString& parameters, LByteString& body, const char* name, const wchar_t* value)
{
    char utf8[1040];
    utf8[0] = 0;
    WideToUtf8(value ? value : L"", utf8, sizeof(utf8));
    AddUtf8Field(parameters, body, name, utf8);
}

void AddPhotoFormNumber(LByteString& parameters, LByteString& body, const char* name, int value)
{
    char text[16];
    FormatToBufferA(text, sizeof(text), "%d", value);
    AddUtf8Field(parameters, body, name, text);
}

bool ParsePhotoUploadAnswer(const wchar_t* xml, wchar_t* photoId, int& errorCode)
{
    photoId[0] = 0;
    errorCode = 0;
    LXmlNode document;
    wchar_t error[260];
    document.Parse(xml ? xml : L"", error);
    const LXmlNode* answer = document.FindChild(L"rsp");
    if (!answer)
        return false;
    if (wcscmp(answer->GetAttribute(L"stat", L""), L"ok") == 0) {
        const LXmlNode* photo = answer->FindChild(L"photoid");
        if (!photo)
            return true;
        const wchar_t* text = photo->GetText();
        if (!text || !text[0])
            return false;
        wcsncat(photoId, text, 259);
        return true;
    }
    if (const LXmlNode* failure = answer->FindChild(L"err"))
        errorCode = _wtoi(failure->GetAttribute(L"code", L"0"));
    return false;
}

void PhotoUploadErrorText(int code, wchar_t* text)
{
    static const struct {
        int code;
        const wchar_t* text;
    } kErrors[] = {
            {2, L"No photo specified"},
            {3, L"General upload failure"},
            {4, L"Filesize was zero"},
            {5, L"Filetype was not recognised"},
            {6, L"User exceeded upload limit"},
            {96, L"Invalid signature"},
            {97, L"Missing signature"},
            {98, L"Login failed / Invalid auth token"},
            {99, L"User not logged in / Insufficient permissions"},
            {100, L"Invalid API Key"},
            {105, L"Service currently unavailable"},
            {108, L"Invalid frob"},
            {111, L"Format not found"},
            {112, L"Method not found"},
            {114, L"Invalid SOAP envelope"},
            {115, L"Invalid XML-RPC Method Call"},
            {116, L"Bad URL found"},
    };
    const wchar_t* found = L"Unknown error";
    for (const auto& entry : kErrors)
        if (entry.code == code)
            found = entry.text;
    wcscpy(text, found);
}

void UploadToPhotoSharing(int& result, LTaskContext& task, PhotoUploadRequest& request)
{
    result = 2;
    request.photoPage[0] = 0;
    const PhotoUploadOptions& options = *request.options;
    task.SetStatusText(
            options.contentType == 3 ? L"Uploading video to Flickr server" : L"Uploading image to Flickr server", 0);
    if (!request.apiKey || !request.apiKey[0] || !request.apiSecret || !request.apiSecret[0]) {
        task.ReportError(L"Invalid API key for Flickr");
        return;
    }
    if (!request.token || !request.token[0] || !request.tokenSecret || !request.tokenSecret[0] || !request.userId ||
        !request.userId[0]) {
        task.ReportError(L"Invalid authenticated token");
        return;
    }
    // The length goes into a 32-bit header value with the form around it.
    const uint64_t fileSize = request.file ? request.file->Size() : 0;
    if (fileSize == 0 || fileSize > 0xF0000000ull) {
        task.ReportError(L"File is invalid");
        return;
    }
    if (task.IsStopRequested()) {
        result = 1;
        return;
    }
    task.SetStatusText(L"Sending request for upload...", 1);

    LByteString parameters;
    LByteString body;
    AddUtf8Field(parameters, body, "api_key", request.apiKey);
    AddUtf8Field(parameters, body, "auth_token", request.token);
    if (options.title)
        AddPhotoFormField(parameters, body, "title", options.title);
    if (options.description)
        AddPhotoFormField(parameters, body, "description", options.description);
    if (options.tags)
        AddPhotoFormField(parameters, body, "tags", options.tags);
    AddPhotoFormNumber(parameters, body, "content_type", options.contentType);
    AddPhotoFormNumber(parameters, body, "is_public", options.isPublic ? 1 : 0);
    AddPhotoFormNumber(parameters, body, "is_friend", options.isFriend ? 1 : 0);
    AddPhotoFormNumber(parameters, body, "is_family", options.isFamily ? 1 : 0);
    AddPhotoFormNumber(parameters, body, "hidden", options.hidden ? 2 : 1);
    AddPhotoFormNumber(parameters, body, "safety_level", options.safetyLevel);
    AddPhotoFormNumber(parameters, body, "async", 0);
    char fileName[780];
    fileName[0] = 0;
    WideToUtf8(options.fileName, fileName, sizeof(fileName));
    const wchar_t* extension = wcsrchr(options.fileName, L'.');
    char contentType[64];
    contentType[0] = 0;
    WideToUtf8(GetMimeType(extension ? extension : L""), contentType, sizeof(contentType));
    body.Format("--%s\r\nContent-Disposition: form-data; name=\"photo\"; filename=\"%s\"\r\nContent-Type: %s; "
                "charset=UTF-8\r\n\r\n",
                kBoundary, fileName, contentType);
    LByteString closing;
    closing.SetFormatted("\r\n--%s--\r\n", kBoundary);

    char webHost[260];
    char apiHost[260];
    ReadPhotoSharingHosts(webHost, apiHost);
    LByteString address;
    address.SetFormatted("https://%s/services/upload/?%s", apiHost, parameters.Text());
    OAuth1Credentials signer;
    SetOAuthParameters(request.apiKey, request.apiSecret, request.token, request.tokenSecret, signer);
    LByteString authorization;
    BuildOAuth1Header(signer, authorization, "POST", address.Text());
    SecureZeroMemory(&signer, sizeof(signer));

    const uint32_t contentLength = body.length + static_cast<uint32_t>(fileSize) + closing.length;
    LByteString head;
    head.SetFormatted("POST /services/upload/ HTTP/1.1\r\nHost: %s\r\nContent-Type: multipart/form-data; "
                      "boundary=%s\r\nContent-Length: %u\r\nCache-Control: no-cache\r\n%s\r\n\r\n",
                      apiHost, kBoundary, contentLength, authorization.Text());

    TlsConnection connection;
    result = ConnectHttpsHost(task, connection, apiHost, contentLength + 60000);
    if (result != 0) {
        if (result == 2)
            task.ReportError(L"Cannot connect to Flickr");
        return;
    }
    result = SendPiece(task, connection, head.Text(), head.length);
    if (result == 0)
        result = SendPiece(task, connection, body.Text(), body.length);
    if (result != 0) {
        if (result == 2)
            task.ReportError(L"Cannot send request to Flickr");
        return;
    }

    task.SetStatusText(L"Uploading...", 1);
    std::unique_ptr<char[]> piece(new (std::nothrow) char[kFilePiece]);
    if (!piece) {
        result = 2;
        return;
    }
    uint64_t sent = 0;
    for (;;) {
        if (task.IsStopRequested()) {
            result = 1;
            return;
        }
        const uint32_t count = request.file->ReadBytes(piece.get(), kFilePiece);
        if (count == 0)
            break;
        result = SendPiece(task, connection, piece.get(), count);
        if (result != 0) {
            if (result == 2)
                task.ReportError(L"Cannot send file to Flickr");
            return;
        }
        sent += count;
        task.SetProgress(static_cast<double>(sent) / static_cast<double>(fileSize));
    }
    result = SendPiece(task, connection, closing.Text(), closing.length);
    if (result != 0) {
        if (result == 2)
            task.ReportError(L"Cannot send request to Flickr");
        return;
    }

    task.SetStatusText(L"Receiving response", 1);
    ReadPhotoUploadAnswer(result, task, connection, webHost, request.userId, request.photoPage);
}

void ReadPhotoUploadAnswer(int& result, LTaskContext& task, TlsConnection& connection, const char* webHost,
                           const wchar_t* userId, wchar_t* photoPage)
{
    photoPage[0] = 0;
    LByteString line;
    result = connection.ReceiveLine(task, line, 60000);
    if (result != 0)
        return;
    if (ParseHttpStatusCode(line.Text()) != 200) {
        result = 2;
        return;
    }
    uint32_t length = 0;
    bool known = false;
    for (;;) {
        result = connection.ReceiveLine(task, line, 60000);
        if (result != 0)
            return;
        if (line.length == 0)
            break;
        uint32_t value = 0;
        if (!known && ParseContentLength(line.Text(), value)) {
            length = value;
            known = true;
        }
    }
    // Without a length the upload counts as done, with no page to show.
    if (!known)
        return;
    if (length > kMaxAnswer) {
        result = 2;
        return;
    }
    std::unique_ptr<char[]> answer(new (std::nothrow) char[length + 1]);
    if (!answer) {
        result = 2;
        return;
    }
    uint32_t received = 0;
    result = connection.ReceiveExactly(task, answer.get(), length, 60000, &received);
    if (result != 0)
        return;
    answer[received] = 0;
    const char* xml = std::strstr(answer.get(), "<?xml");
    if (!xml) {
        task.ReportError(L"Upload has failed.");
        result = 2;
        return;
    }
    LString wideXml;
    wideXml.AssignUtf8(xml);
    wchar_t photoId[260];
    int errorCode = 0;
    if (!ParsePhotoUploadAnswer(wideXml.Text(), photoId, errorCode)) {
        wchar_t text[260];
        PhotoUploadErrorText(errorCode, text);
        task.ReportError(text);
        result = 2;
        return;
    }
    if (photoId[0])
        swprintf(photoPage, 8194, L"https://%hs/photos/%ls/%ls", webHost, userId ? userId : L"", photoId);
    result = 0;
}
