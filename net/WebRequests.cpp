#include "net/WebRequests.h"

#include "net/HttpClient.h"

#include "foundation/files/FileRetry.h"
#include "foundation/text/LByteString.h"
#include "foundation/text/TextHelpers.h"
#include "foundation/threads/LTaskContext.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr uint32_t kUploadPiece = 32768;
constexpr uint32_t kGetPiece = 8192;
constexpr uint32_t kChunkPiece = 4096;
constexpr uint32_t kDumpPiece = 4096;
constexpr const char* kDumpBoundary = "Vt8Eg0Rn9Nv0Oe7Jx8Fx0Cx7Zh0";

struct ServiceUrl {
    bool https = false;
    char host[260] = {};
    uint16_t port = 80;
    std::string path;
};

void SplitServiceUrl(const char* url, ServiceUrl& out)
{
    const char* text = url ? url : "";
    const char* rest = text;
    if (const char* separator = std::strstr(text, "://")) {
        out.https = separator - text == 5 && _strnicmp(text, "HTTPS", 5) == 0;
        rest = separator + 3;
    }
    out.port = out.https ? 443 : 80;
    const size_t hostLength = std::strcspn(rest, "/:?");
    CopyRunToBufferA(out.host, rest, hostLength, sizeof(out.host));
    rest += hostLength;
    if (*rest == ':') {
        out.port = static_cast<uint16_t>(std::atoi(rest + 1));
        rest += std::strcspn(rest, "/?");
    }
    out.path = rest;
}

// Connects to the URL's host and port, then starts TLS for https.
int ConnectService(LTaskContext& task, TlsConnection& connection, const ServiceUrl& url, uint32_t timeoutMs)
{
    char hostText[280];
    std::snprintf(hostText, sizeof(hostText), "%s:%u", url.host, url.port);
    const int result = connection.ConnectHostA(task, hostText, url.port, timeoutMs);
    if (result != kNetDone)
        return result;
    if (url.https && !connection.StartTls())
        return kNetFailed;
    return kNetDone;
}

bool StartsWithText(const char* text, const char* prefix)
{
    return _strnicmp(text, prefix, std::strlen(prefix)) == 0;
}

bool IsSuccess(int status)
{
    return status >= 200 && status <= 299;
}

// Forwards a task's stop checks and waits, and maps the progress it reports onto [base, base + span].
class ProgressRangeTask : public LTaskContext {
public:
    ProgressRangeTask(LTaskContext& outer, double base, double span) : m_outer(outer), m_base(base), m_span(span) {}
    using LTaskContext::Wait;
    using LTaskContext::WaitAny;
    bool IsStopRequested() override { return m_outer.IsStopRequested(); }
    LWaitResult Sleep(DWORD ms) override { return m_outer.Sleep(ms); }
    LWaitResult Wait(HANDLE handle, DWORD ms) override { return m_outer.Wait(handle, ms); }
    LWaitResult WaitAny(LHandleSet& set, DWORD ms) override { return m_outer.WaitAny(set, ms); }
    void SetStatusText(const wchar_t* text, int level) override { m_outer.SetStatusText(text, level); }
    void SetProgress(double fraction) override { m_outer.SetProgress(m_base + m_span * fraction); }

private:
    LTaskContext& m_outer;
    double m_base;
    double m_span;
};

int FollowGetRedirect(LTaskContext& task, TlsConnection& connection, const char* requestUrl, const ServiceUrl& url,
                      const wchar_t* path)
{
    LByteString header;
    for (;;) {
        const int result = connection.ReceiveLine(task, header, 10000);
        if (result != kNetDone)
            return result;
        if (header.length == 0)
            return kNetFailed;
        if (StartsWithText(header.Text(), "Location:"))
            break;
    }
    const char* location = header.Text() + 9;
    while (*location == ' ')
        ++location;
    // A relative location is taken against the URL that was asked.
    LByteString next;
    if (!ResolveRedirectUrl(location, requestUrl, next))
        return kNetFailed;
    connection.Reset();
    ProgressRangeTask mapped(task, 0.1, 0.9);
    if (std::strncmp(next.Text(), "https:", 6) == 0)
        return DownloadHttpsFile(mapped, next.Text(), path, true);
    // An answer over TLS never sends the download on in the clear.
    if (url.https)
        return kNetFailed;
    return DownloadHttpFile(mapped, next.Text(), path, true);
}

} // namespace

int HttpsGet(LTaskContext& task, const char* url, const char* query, const char* extraHeaders, const wchar_t* path,
             LByteString* response, int* status, bool follow)
{
    if (response) {
        response->length = 0;
        if (response->characters)
            response->characters[0] = 0;
    }
    int code = 0;
    if (status)
        *status = 0;
    task.SetProgress(0);
    ServiceUrl parts;
    SplitServiceUrl(url, parts);
    if (task.IsStopRequested())
        return kNetStopped;
    TlsConnection connection;
    int result = ConnectService(task, connection, parts, 20000);
    if (result != kNetDone)
        return result;
    task.SetProgress(0.05);
    const bool hasQuery = query && query[0];
    const bool hasHeaders = extraHeaders && extraHeaders[0];
    LByteString request;
    request.SetFormatted("GET %s%s%s HTTP/1.0\r\nHost: %s\r\n%s%s\r\n", parts.path.c_str(), hasQuery ? "?" : "",
                         hasQuery ? query : "", parts.host, hasHeaders ? extraHeaders : "", hasHeaders ? "\r\n" : "");
    result = connection.SendBytes(task, request, request.length + 20000);
    if (result != kNetDone)
        return result;
    LByteString line;
    result = connection.ReceiveLine(task, line, 20000);
    if (result != kNetDone)
        return result;
    task.SetProgress(0.1);
    code = ParseHttpStatusCode(line.Text());
    if (status)
        *status = code;
    if (!response && !IsSuccess(code)) {
        if (follow && code >= 300 && code <= 399)
            return FollowGetRedirect(task, connection, url, parts, path);
        return kNetFailed;
    }
    uint32_t length = 0;
    bool known = false;
    for (;;) {
        result = connection.ReceiveLine(task, line, 20000);
        if (result != kNetDone)
            return result;
        if (line.length == 0)
            break;
        if (StartsWithText(line.Text(), "Content-Length: ")) {
            length = static_cast<uint32_t>(_strtoui64(line.Text() + 16, nullptr, 10));
            known = true;
        }
    }
    task.SetProgress(0.15);
    HANDLE file = INVALID_HANDLE_VALUE;
    if (!response) {
        file = OpenFileWithRetry(path, GENERIC_WRITE, 0, CREATE_ALWAYS, 1000);
        if (file == INVALID_HANDLE_VALUE)
            return kNetFailed;
    }
    const double step = 0.8 / ((known ? length : 104857600u) * 0.00012205541315757354 + 1);
    double progress = 0.15;
    uint32_t remaining = known ? length : 0xFFFFFFFFu;
    char piece[kGetPiece + 1];
    while (remaining > 0) {
        const uint32_t want = remaining < kGetPiece ? remaining : kGetPiece;
        uint32_t got = 0;
        const int read = connection.ReceiveExactly(task, piece, want, 40000, &got);
        const bool ended = read == kNetFailed && !known;
        if (read != kNetDone && !ended) {
            result = read;
            break;
        }
        if (response) {
            piece[got] = 0;
            // Text answers: a piece ends at its first zero byte.
            if (response->length + std::strlen(piece) >= kMaxBodyInMemory) {
                result = kNetFailed;
                break;
            }
            response->Append(piece);
        } else {
            DWORD written = 0;
            if (got > 0 && (!WriteFile(file, piece, got, &written, nullptr) || written != got)) {
                result = kNetFailed;
                break;
            }
        }
        if (ended)
            break;
        remaining -= got;
        progress = progress + step > 0.95 ? 0.95 : progress + step;
        task.SetProgress(progress);
    }
    if (file != INVALID_HANDLE_VALUE) {
        CloseHandle(file);
        if (result != kNetDone)
            DeleteFileW(path);
    }
    if (result == kNetDone && response && !IsSuccess(code))
        return kNetFailed;
    return result;
}

int HttpsGetToString(LTaskContext& task, const char* url, const char* query, const char* extraHeaders,
                     LByteString& response, int* status)
{
    return HttpsGet(task, url, query, extraHeaders, nullptr, &response, status, false);
}

namespace {

// Reads the answer's body after the status line into response: by length, chunked or up to an empty line.
int ReadAnswerBody(LTaskContext& task, TlsConnection& connection, LByteString& response)
{
    LByteString line;
    uint32_t length = 0;
    bool known = false;
    bool chunked = false;
    for (;;) {
        const int result = connection.ReceiveLine(task, line, 40000);
        if (result != kNetDone)
            return result;
        if (line.length == 0)
            break;
        if (StartsWithText(line.Text(), "Content-Length: ")) {
            length = static_cast<uint32_t>(std::strtoul(line.Text() + 16, nullptr, 10));
            known = true;
        } else if (StartsWithText(line.Text(), "Transfer-Encoding: ") && StartsWithText(line.Text() + 19, "chunked")) {
            chunked = true;
        }
    }
    if (known) {
        if (length >= kMaxBodyInMemory || !response.Reserve(length + 1))
            return kNetFailed;
        if (length > 0) {
            const int result = connection.ReceiveExactly(task, response.characters, length, 60000);
            if (result != kNetDone) {
                response.length = 0;
                response.characters[0] = 0;
                return result;
            }
        }
        response.length = length;
        response.characters[length] = 0;
        return kNetDone;
    }
    if (chunked) {
        char piece[kChunkPiece];
        for (;;) {
            int result = connection.ReceiveLine(task, line, 40000);
            if (result != kNetDone)
                return result;
            unsigned int size = 0;
            if (std::sscanf(line.Text(), "%x", &size) != 1 || size >= kMaxBodyInMemory ||
                response.length + uint64_t(size) >= kMaxBodyInMemory)
                return kNetFailed;
            if (size == 0) {
                do {
                    result = connection.ReceiveLine(task, line, 40000);
                } while (result == kNetDone && line.length > 0);
                return result;
            }
            while (size > 0) {
                const uint32_t want = size < kChunkPiece ? size : kChunkPiece;
                result = connection.ReceiveExactly(task, piece, want, 40000);
                if (result != kNetDone)
                    return result;
                if (response.AppendBytes(piece, want) == 0)
                    return kNetFailed;
                size -= want;
            }
            char lineEnd[2];
            result = connection.ReceiveExactly(task, lineEnd, 2, 40000);
            if (result != kNetDone)
                return result;
        }
    }
    for (;;) {
        const int result = connection.ReceiveLine(task, line, 40000);
        if (result == kNetStopped) {
            response.length = 0;
            if (response.characters)
                response.characters[0] = 0;
            return kNetStopped;
        }
        if (result != kNetDone || line.length == 0)
            return kNetDone;
        if (response.length + uint64_t(line.length) >= kMaxBodyInMemory)
            return kNetFailed;
        response.Append(line);
    }
}

} // namespace

int HttpsBodyRequest(LTaskContext& task, const char* verb, const char* url, const char* afterHeaders,
                     const char* extraHeaders, const wchar_t* uploadPath, const LByteString* body,
                     LByteString* response, const char* contentType, int* status)
{
    if (status)
        *status = 0;
    if (response) {
        response->length = 0;
        if (response->characters)
            response->characters[0] = 0;
    }
    task.EndMarquee();
    task.SetProgress(0);
    ServiceUrl parts;
    SplitServiceUrl(url, parts);
    TlsConnection connection;
    int result = ConnectService(task, connection, parts, 40000);
    if (result != kNetDone)
        return result;
    task.SetProgress(0.05);
    uint64_t size = 0;
    HANDLE file = INVALID_HANDLE_VALUE;
    if (!body) {
        file = OpenFileWithRetry(uploadPath, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING, 1000);
        LARGE_INTEGER fileSize = {};
        if (file == INVALID_HANDLE_VALUE || !GetFileSizeEx(file, &fileSize)) {
            if (file != INVALID_HANDLE_VALUE)
                CloseHandle(file);
            return kNetFailed;
        }
        size = static_cast<uint64_t>(fileSize.QuadPart);
    } else {
        size = body->length;
    }
    // The length header is a signed 32-bit decimal.
    if (size > 0x7FFFFFFF) {
        if (file != INVALID_HANDLE_VALUE)
            CloseHandle(file);
        return kNetFailed;
    }
    LByteString typeLine;
    if ((std::strcmp(verb, "POST") == 0 || std::strcmp(verb, "PUT") == 0) && contentType && contentType[0])
        typeLine.SetFormatted("Content-Type: %s\r\n", contentType);
    const bool hasHeaders = extraHeaders && extraHeaders[0];
    const bool hasAfter = afterHeaders && afterHeaders[0];
    LByteString request;
    request.SetFormatted("%s %s HTTP/1.1\r\nHost: %s\r\n%s%s%sContent-Length: %d\r\n\r\n%s%s", verb,
                         parts.path.empty() ? "/" : parts.path.c_str(), parts.host, hasHeaders ? extraHeaders : "",
                         hasHeaders ? "\r\n" : "", typeLine.Text(), static_cast<int>(size),
                         hasAfter ? afterHeaders : "", hasAfter ? "\r\n" : "");
    result = connection.SendBytes(task, request, 40000);
    task.SetProgress(0.1);
    const double step = 0.85 / (size / kUploadPiece + 1);
    double progress = 0.1;
    uint64_t sent = 0;
    std::string piece(kUploadPiece, '\0');
    while (result == kNetDone && sent < size) {
        const uint32_t want = size - sent < kUploadPiece ? static_cast<uint32_t>(size - sent) : kUploadPiece;
        const char* data = nullptr;
        if (file != INVALID_HANDLE_VALUE) {
            DWORD read = 0;
            if (!ReadFile(file, &piece[0], want, &read, nullptr) || read != want) {
                result = kNetFailed;
                break;
            }
            data = piece.data();
        } else {
            data = body->characters + sent;
        }
        result = connection.SendData(task, data, want, 120000);
        if (result != kNetDone)
            break;
        sent += want;
        progress += step;
        task.SetProgress(progress);
        if (file != INVALID_HANDLE_VALUE) {
            if (size > 65536)
                task.SetStatusTextF(1, L"Uploading File... [%llu of %llu KB]",
                                    static_cast<unsigned long long>(sent / 1024),
                                    static_cast<unsigned long long>(size / 1024));
            else
                task.SetStatusText(L"Uploading File...", 1);
        }
    }
    if (file != INVALID_HANDLE_VALUE)
        CloseHandle(file);
    if (result != kNetDone)
        return result;
    int code = 0;
    result = ReadHttpAnswer(task, connection, code, response);
    if (status)
        *status = code;
    return result;
}

int ReadHttpAnswer(LTaskContext& task, TlsConnection& connection, int& status, LByteString* response)
{
    status = 0;
    LByteString line;
    // A server may process a large upload for minutes before it answers.
    int result = connection.ReceiveLine(task, line, 1200000);
    if (result != kNetDone)
        return result;
    status = ParseHttpStatusCode(line.Text());
    if (response) {
        result = ReadAnswerBody(task, connection, *response);
        if (result != kNetDone)
            return result;
    }
    return IsSuccess(status) ? kNetDone : kNetFailed;
}

int HttpsPost(LTaskContext& task, const char* url, const char* afterHeaders, const char* extraHeaders,
              const LByteString& body, LByteString& response, const char* contentType)
{
    return HttpsBodyRequest(task, "POST", url, afterHeaders, extraHeaders, nullptr, &body, &response, contentType);
}

int UploadCrashDumpTo(LTaskContext& task, const char* hostText, const wchar_t* dumpPath, const wchar_t* uploadName,
                      int& status)
{
    status = 0;
    if (task.IsStopRequested())
        return kNetStopped;
    HANDLE file = CreateFileW(dumpPath, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return kNetFailed;
    int result = kNetDone;
    TlsConnection connection;
    LARGE_INTEGER fileSize = {};
    char name[260] = {};
    if (task.IsStopRequested())
        result = kNetStopped;
    else if (!GetFileSizeEx(file, &fileSize) || WideCharToMultiByte(CP_UTF8, 0, uploadName ? uploadName : L"", -1, name,
                                                                    sizeof(name) - 1, nullptr, nullptr) <= 0)
        result = kNetFailed;
    if (result == kNetDone) {
        StartWinsock();
        result = ConnectHttpsHost(task, connection, hostText, 60000);
    }
    LByteString partHeader;
    partHeader.SetFormatted("--%s\r\nContent-Disposition: form-data; name=\"file\"; filename=\"%s\"\r\n"
                            "Content-Type: %s\r\n\r\n",
                            kDumpBoundary, name, "application/octet-stream");
    const uint64_t fileBytes = static_cast<uint64_t>(fileSize.QuadPart);
    const uint64_t total = partHeader.length + fileBytes + std::strlen(kDumpBoundary) + 8;
    if (result == kNetDone && total > 0xFFFFFFFFu)
        result = kNetFailed;
    if (result == kNetDone) {
        LByteString header;
        header.SetFormatted("POST %s HTTP/1.0\r\nHost: %s\r\nContent-Type: multipart/form-data; boundary=%s\r\n"
                            "Content-Length: %u\r\n\r\n",
                            "/minidumpupload", hostText, kDumpBoundary, static_cast<unsigned>(total));
        result = task.IsStopRequested() ? kNetStopped : connection.SendBytes(task, header, 60000);
        if (result == kNetDone)
            result = task.IsStopRequested() ? kNetStopped : connection.SendBytes(task, partHeader, 60000);
    }
    char piece[kDumpPiece];
    uint64_t sent = 0;
    while (result == kNetDone && sent < fileBytes) {
        if (task.IsStopRequested()) {
            result = kNetStopped;
            break;
        }
        const uint32_t want = fileBytes - sent < kDumpPiece ? static_cast<uint32_t>(fileBytes - sent) : kDumpPiece;
        DWORD read = 0;
        if (!ReadFile(file, piece, want, &read, nullptr) || read != want) {
            result = kNetFailed;
            break;
        }
        result = connection.SendData(task, piece, want, 60000);
        sent += want;
        task.SetProgress(static_cast<double>(sent) / static_cast<double>(fileBytes));
    }
    if (result == kNetDone) {
        char closing[64];
        std::snprintf(closing, sizeof(closing), "\r\n--%s--\r\n", kDumpBoundary);
        result = task.IsStopRequested() ? kNetStopped : connection.SendString(task, closing, 60000);
    }
    if (result == kNetDone) {
        LByteString line;
        result = connection.ReceiveLine(task, line, 30000);
        int code = 0;
        if (result == kNetDone) {
            if (std::sscanf(line.Text(), "HTTP/%*d.%*d %d %*s", &code) == 1)
                status = code;
            else
                result = kNetFailed;
        }
    }
    CloseHandle(file);
    return result;
}
