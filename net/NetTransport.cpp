#include "net/NetTransport.h"

#include "net/HttpClient.h"
#include "net/HttpsRequests.h"
#include "net/WebRequests.h"
#include "net/WebTransfers.h"

#include "foundation/settings/LSettings.h"
#include "foundation/text/LByteString.h"
#include "foundation/threads/LNullTaskContext.h"

#include <cstring>
#include <string>
#include <string_view>

namespace {

std::string Utf8Of(const wchar_t* text)
{
    if (!text || !text[0])
        return std::string();
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (bytes <= 1)
        return std::string();
    std::string out(static_cast<size_t>(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, &out[0], bytes, nullptr, nullptr);
    out.resize(static_cast<size_t>(bytes - 1));
    return out;
}

int GetThroughClient(LTaskContext& task, const wchar_t* url, uint32_t maxBytes, DWORD connectWait, LByteString& body,
                     int& status, LByteString* headers)
{
    return FetchUrlText(task, Utf8Of(url).c_str(), maxBytes, connectWait, body, status, headers);
}

int UploadThroughClient(LTaskContext* task, const wchar_t* path, const wchar_t* uploadName, int* status)
{
    LNullTaskContext quiet;
    char host[260];
    ReadCrashReportHost(host);
    int code = 0;
    const int result = UploadCrashDumpTo(task ? *task : quiet, host, path, uploadName, code);
    if (status)
        *status = code;
    return result;
}

int RequestThroughClient(LTaskContext& task, const HttpsRequest& request, int& status, LByteString& answer)
{
    const std::string url = "https://" + Utf8Of(request.host) + Utf8Of(request.path);
    const std::string verb = Utf8Of(request.verb);
    LByteString body;
    if (request.body && request.bodyBytes)
        if (body.AppendBytes(request.body, request.bodyBytes) == 0)
            return kNetFailed;
    const int result = HttpsBodyRequest(task, verb.c_str(), url.c_str(), nullptr, request.headers, nullptr, &body,
                                        &answer, request.contentType, &status);
    // The seam's callers judge the status themselves: an answer that came is 0 whatever its code.
    return result == kNetFailed && status != 0 ? kNetDone : result;
}

} // namespace

void InstallNetTransport()
{
    SetHttpGetFunction(&GetThroughClient);
    SetDumpUploadFunction(&UploadThroughClient);
    SetHttpsRequestFunction(&RequestThroughClient);
}

int FetchUrlText(LTaskContext& task, const char* url, uint32_t maxBytes, uint32_t connectWaitMs, LByteString& body,
                 int& status, LByteString* headers)
{
    status = 0;
    body.length = 0;
    if (body.characters)
        body.characters[0] = 0;
    if (headers) {
        headers->length = 0;
        if (headers->characters)
            headers->characters[0] = 0;
    }
    if (maxBytes >= kMaxBodyInMemory)
        maxBytes = kMaxBodyInMemory;
    // Room for the status line and headers in front of the body; a longer header block fails, so the
    // body always has its maxBytes of room.
    constexpr uint32_t kHeaderRoom = 16384;
    std::string buffer(size_t(maxBytes) + kHeaderRoom + 1, '\0');
    const bool tls = _strnicmp(url, "https:", 6) == 0;
    uint32_t received = 0;
    const uint32_t size = static_cast<uint32_t>(buffer.size());
    const int result = tls ? HttpsGetToBuffer(task, url, &buffer[0], size, &received)
                           : HttpGetRawToBuffer(task, url, &buffer[0], size, connectWaitMs, &received);
    if (result != kNetDone)
        return result;
    // The header block ends at the first empty line: CR LF CR LF, or LF LF from a lax server. The body
    // is every byte behind it, so zero bytes in it stay.
    const std::string_view answer(buffer.data(), received);
    const size_t crlf = answer.find("\r\n\r\n");
    const size_t lf = answer.find("\n\n");
    size_t headerLength = answer.size();
    size_t bodyStart = answer.size();
    if (lf != std::string_view::npos && (crlf == std::string_view::npos || lf < crlf)) {
        headerLength = lf + 1;
        bodyStart = lf + 2;
    } else if (crlf != std::string_view::npos) {
        headerLength = crlf + 2;
        bodyStart = crlf + 4;
    }
    if (bodyStart > kHeaderRoom)
        return kNetFailed;
    const std::string head(answer.substr(0, headerLength));
    status = ParseHttpStatusCode(head.c_str());
    if (status == 0)
        return kNetFailed;
    if (headers && headers->AppendBytes(head.data(), static_cast<uint32_t>(head.size())) != head.size())
        return kNetFailed;
    size_t length = answer.size() - bodyStart;
    if (length > maxBytes)
        length = maxBytes;
    if (length > 0 && body.AppendBytes(answer.data() + bodyStart, static_cast<uint32_t>(length)) != length)
        return kNetFailed;
    return kNetDone;
}

void ReadCrashReportHost(char* host)
{
    wchar_t text[260];
    ReadSettingString(L"Services", L"CrashReportHost", L"crashreports.qibsoftware.com", text);
    host[0] = 0;
    if (WideCharToMultiByte(CP_UTF8, 0, text, -1, host, 259, nullptr, nullptr) <= 0)
        host[0] = 0;
    host[259] = 0;
}
