#include "net/HttpClient.h"

#include "net/NetEnvironment.h"

#include "foundation/files/FileRetry.h"
#include "foundation/text/LByteString.h"
#include "foundation/text/TextHelpers.h"
#include "foundation/threads/LTaskContext.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr uint32_t kTunnelSendMs = 15260;
constexpr uint32_t kTunnelStatusMs = 15000;
constexpr uint32_t kTunnelHeaderMs = 10000;
// Downloads move this much per read straight into the file: under Wine every socket call is a round
// trip to the server process, so fewer, larger reads keep a fast link busy.
constexpr uint32_t kDownloadPiece = 65536;
constexpr uint32_t kGrowPiece = 32768;

// Opens the proxy's CONNECT tunnel to hostText (its own port, else defaultPort) on connection.
int ConnectThroughProxy(LTaskContext& task, TlsConnection& connection, const char* hostText, int protocol,
                        uint16_t defaultPort, uint32_t timeoutMs)
{
    char proxy[260];
    uint16_t proxyPort = 0;
    ReadSystemProxy(protocol, proxy, proxyPort);
    if (!proxy[0])
        return kNetFailed;
    wchar_t target[260];
    CopyToBufferW(target, connection.TargetHost(), 260);
    char proxyText[300];
    std::snprintf(proxyText, sizeof(proxyText), "%s:%u", proxy, proxyPort ? proxyPort : 80u);
    int result = connection.ConnectHostA(task, proxyText, 80, timeoutMs);
    connection.SetTargetHost(target);
    if (result != kNetDone)
        return result;
    // A host text with its own port keeps it; the default port is added only to a bare name.
    char request[400];
    if (std::strchr(hostText, ':'))
        std::snprintf(request, sizeof(request), "CONNECT %s HTTP/1.0\r\n\r\n", hostText);
    else
        std::snprintf(request, sizeof(request), "CONNECT %s:%u HTTP/1.0\r\n\r\n", hostText, defaultPort);
    result = connection.SendString(task, request, kTunnelSendMs);
    char line[260];
    if (result == kNetDone)
        result = connection.ReceiveLineFixed(task, line, kTunnelStatusMs);
    if (result == kNetDone) {
        const int status = ParseHttpStatusCode(line);
        if (status < 200 || status > 299)
            result = kNetFailed;
    }
    LByteString header;
    while (result == kNetDone) {
        result = connection.ReceiveLine(task, header, kTunnelHeaderMs);
        if (result == kNetDone && header.length == 0)
            break;
    }
    if (result != kNetDone) {
        connection.Reset();
        connection.SetTargetHost(target);
    }
    return result;
}

// A request line's path: "/" for a URL without one.
const char* RequestPath(const char* path)
{
    return path[0] ? path : "/";
}

int FetchRaw(LTaskContext& task, const char* url, char* buffer, uint32_t size, bool tls, uint32_t connectMs,
             uint32_t sendMs, uint32_t receiveMs, uint32_t* receivedOut)
{
    if (receivedOut)
        *receivedOut = 0;
    if (size > 0)
        buffer[0] = 0;
    StartWinsock();
    char host[260];
    char path[1024];
    SplitHttpUrl(url, host, path, sizeof(path));
    TlsConnection connection;
    int result = tls ? ConnectHttpsHost(task, connection, host, connectMs)
                     : ConnectHttpHost(task, connection, host, connectMs);
    if (result != kNetDone)
        return result;
    char request[2048];
    std::snprintf(request, sizeof(request), "GET %s HTTP/1.0\r\nHost: %s\r\n\r\n", RequestPath(path), host);
    result = connection.SendString(task, request, sendMs);
    if (result != kNetDone || size == 0)
        return result;
    uint32_t received = 0;
    result = connection.ReceiveExactly(task, buffer, size - 1, receiveMs, &received);
    buffer[received] = 0;
    if (receivedOut)
        *receivedOut = received;
    return result == kNetStopped ? kNetStopped : kNetDone;
}

bool StartsWithNoCase(const char* text, const char* prefix)
{
    return _strnicmp(text, prefix, std::strlen(prefix)) == 0;
}

int DownloadFile(LTaskContext& task, const char* url, const wchar_t* path, bool follow, bool tls)
{
    char host[260];
    char requestPath[1024];
    SplitHttpUrl(url, host, requestPath, sizeof(requestPath));
    TlsConnection connection;
    int result = tls ? ConnectHttpsHost(task, connection, host, 60000) : ConnectHttpHost(task, connection, host, 60000);
    if (result != kNetDone)
        return result;
    char request[1400];
    std::snprintf(request, sizeof(request), "GET %s HTTP/1.0\r\nHost: %s\r\n\r\n", RequestPath(requestPath), host);
    result = connection.SendString(task, request, 33194);
    if (result != kNetDone)
        return result;
    char line[260];
    result = connection.ReceiveLineFixed(task, line, 180000);
    if (result != kNetDone)
        return result;
    if (_strnicmp(line, "HTTP", 4) != 0 || std::strlen(line) < 12)
        return kNetFailed;
    const int status = (line[9] - '0') * 100 + (line[10] - '0') * 10 + (line[11] - '0');
    if (status >= 300 && status <= 399 && follow) {
        LByteString header;
        for (;;) {
            result = connection.ReceiveLine(task, header, 10000);
            if (result != kNetDone)
                return result == kNetStopped ? kNetStopped : kNetFailed;
            if (header.length == 0)
                return kNetFailed;
            if (StartsWithNoCase(header.Text(), "Location:"))
                break;
        }
        const char* location = header.Text() + 9;
        while (*location == ' ')
            ++location;
        LByteString next;
        if (!ResolveRedirectUrl(location, url, next))
            return kNetFailed;
        connection.Reset();
        if (std::strncmp(next.Text(), "https:", 6) == 0)
            return DownloadHttpsFile(task, next.Text(), path, false);
        // An answer over TLS never sends the download on in the clear.
        if (tls)
            return kNetFailed;
        return DownloadHttpFile(task, next.Text(), path, false);
    }
    if (status < 200 || status > 299)
        return kNetFailed;
    HANDLE file = OpenFileWithRetry(path, GENERIC_WRITE, 0, CREATE_ALWAYS, 200);
    if (file == INVALID_HANDLE_VALUE)
        return kNetFailed;
    uint32_t length = 0xFFFFFFFFu;
    bool known = false;
    LByteString header;
    for (;;) {
        result = connection.ReceiveLine(task, header, 60000);
        if (result != kNetDone || header.length == 0)
            break;
        if (std::strncmp(header.Text(), "Content-Length: ", 16) == 0) {
            length = static_cast<uint32_t>(std::strtoul(header.Text() + 16, nullptr, 10));
            known = true;
        }
    }
    if (result == kNetDone) {
        std::string buffer(kDownloadPiece, '\0');
        char* piece = &buffer[0];
        const double step = 1.0 / (length / kDownloadPiece + 1);
        double progress = 0;
        uint32_t remaining = length;
        while (remaining > 0) {
            if (task.IsStopRequested()) {
                result = kNetStopped;
                break;
            }
            const uint32_t want = remaining < kDownloadPiece ? remaining : kDownloadPiece;
            uint32_t got = 0;
            const int read = connection.ReceiveExactly(task, piece, want, 60000, &got);
            const bool ended = read == kNetFailed && !known;
            if (read != kNetDone && !ended) {
                result = read;
                break;
            }
            DWORD written = 0;
            if (got > 0 && (!WriteFile(file, piece, got, &written, nullptr) || written != got)) {
                result = kNetFailed;
                break;
            }
            if (ended)
                break;
            remaining -= got;
            progress += step;
            task.SetProgress(progress);
        }
    }
    CloseHandle(file);
    if (result != kNetDone)
        DeleteFileW(path);
    return result;
}

} // namespace

int ConnectHttpHost(LTaskContext& task, TlsConnection& connection, const char* hostText, uint32_t timeoutMs)
{
    const int result = connection.ConnectHostA(task, hostText, 80, timeoutMs);
    if (result != kNetFailed)
        return result;
    return ConnectThroughProxy(task, connection, hostText, 0, 80, timeoutMs);
}

int ConnectHttpsHost(LTaskContext& task, TlsConnection& connection, const char* hostText, uint32_t timeoutMs)
{
    int result = connection.ConnectHostA(task, hostText, 443, timeoutMs);
    if (result == kNetFailed)
        result = ConnectThroughProxy(task, connection, hostText, 1, 443, timeoutMs);
    if (result != kNetDone)
        return result;
    return connection.StartTls() ? kNetDone : kNetFailed;
}

int HttpGetRawToBuffer(LTaskContext& task, const char* url, char* buffer, uint32_t size, uint32_t timeoutMs,
                       uint32_t* received)
{
    return FetchRaw(task, url, buffer, size, false, timeoutMs, timeoutMs + 15025, timeoutMs, received);
}

int HttpsGetToBuffer(LTaskContext& task, const char* url, char* buffer, uint32_t size, uint32_t* received)
{
    return FetchRaw(task, url, buffer, size, true, 22000, 35025, 20000, received);
}

int DownloadHttpFile(LTaskContext& task, const char* url, const wchar_t* path, bool follow)
{
    return DownloadFile(task, url, path, follow, false);
}

int DownloadHttpsFile(LTaskContext& task, const char* url, const wchar_t* path, bool follow)
{
    return DownloadFile(task, url, path, follow, true);
}

int PostForm(LTaskContext& task, const char* url, const char* form)
{
    char host[260];
    char path[260];
    SplitHttpUrl(url, host, path, sizeof(path));
    TlsConnection connection;
    const bool secure = url && std::strncmp(url, "https://", 8) == 0;
    int result =
            secure ? ConnectHttpsHost(task, connection, host, 23194) : ConnectHttpHost(task, connection, host, 23194);
    if (result != kNetDone)
        return result;
    LByteString header;
    header.SetFormatted("POST %s HTTP/1.0\r\nHost: %s\r\nContent-Type: application/x-www-form-urlencoded\r\n"
                        "Content-Length: %d\r\n\r\n",
                        RequestPath(path), host, static_cast<int>(std::strlen(form)));
    result = connection.SendBytes(task, header, 23194);
    if (result == kNetDone)
        result = connection.SendString(task, form, 23194);
    return result;
}

int HttpsVerbRequest(LTaskContext& task, const char* url, const char* verb, const char* extraHeaders, int& status,
                     LByteString& response, uint32_t sendTimeoutMs, uint32_t receiveTimeoutMs)
{
    status = 0;
    response.length = 0;
    if (response.characters)
        response.characters[0] = 0;
    char host[260];
    std::string path(8194, '\0');
    SplitHttpUrl(url, host, &path[0], 8194);
    TlsConnection connection;
    int result = ConnectHttpsHost(task, connection, host, 60000);
    if (result != kNetDone)
        return result;
    LByteString request;
    request.SetFormatted("%s %s HTTP/1.0\r\nHost: %s\r\nContent-Length: %s\r\n%s%s\r\n", verb,
                         RequestPath(path.c_str()), host, "0", extraHeaders ? extraHeaders : "",
                         extraHeaders ? "\r\n" : "");
    result = connection.SendBytes(task, request, sendTimeoutMs);
    if (result != kNetDone)
        return result;
    LByteString line;
    result = connection.ReceiveLine(task, line, receiveTimeoutMs);
    if (result != kNetDone)
        return result;
    int code = 0;
    if (std::sscanf(line.Text(), "HTTP/%*d.%*d %d %*s", &code) != 1)
        return kNetFailed;
    status = code;
    uint32_t length = 0;
    bool known = false;
    for (;;) {
        result = connection.ReceiveLine(task, line, receiveTimeoutMs);
        if (result != kNetDone)
            return result;
        if (line.length == 0)
            break;
        if (!known)
            known = ParseContentLength(line.Text(), length);
    }
    if (known) {
        if (length >= kMaxBodyInMemory || !response.Reserve(length + 1))
            return kNetFailed;
        uint32_t got = 0;
        result = connection.ReceiveExactly(task, response.characters, length, receiveTimeoutMs, &got);
        response.length = got;
        response.characters[got] = 0;
        return result;
    }
    for (;;) {
        if (response.length + kGrowPiece >= kMaxBodyInMemory)
            return kNetFailed;
        if (!response.Reserve(response.length + kGrowPiece + 1))
            return kNetFailed;
        uint32_t got = 0;
        result = connection.Receive(task, response.characters + response.length, kGrowPiece, got, receiveTimeoutMs);
        response.length += got;
        response.characters[response.length] = 0;
        if (result == kNetStopped)
            return kNetStopped;
        if (result != kNetDone || got == 0)
            return kNetDone;
    }
}

int ParseHttpStatusCode(const char* response)
{
    const char* found = response ? std::strstr(response, "HTTP/1.") : nullptr;
    if (!found)
        return 0;
    const char* number = found + 7;
    for (int i = 0; i < 2 && *number; ++i)
        ++number;
    return std::atoi(number);
}

bool ParseContentLength(const char* line, uint32_t& length)
{
    length = 0;
    if (std::strncmp(line, "Content-Length:", 15) != 0)
        return false;
    const char* number = line + 15;
    while (*number == ' ')
        ++number;
    if (*number < '0' || *number > '9')
        return false;
    length = static_cast<uint32_t>(std::strtoul(number, nullptr, 10));
    return true;
}

void SplitHttpUrl(const char* url, char* host, char* path, uint32_t pathSize)
{
    uint32_t n = 0;
    const char* p = url ? url : "";
    for (; *p; ++p) {
        if (*p == '/') {
            if (p[1] == '/') {
                n = 0;
                ++p;
                continue;
            }
            break;
        }
        if (n < 259)
            host[n++] = *p;
    }
    host[n] = 0;
    CopyToBufferA(path, p, pathSize);
}

void ParseUrlParts(const char* url, char* scheme, char* host, char* port, char* path)
{
    const char* text = url ? url : "";
    const char* separator = std::strstr(text, "://");
    const char* rest = text;
    if (separator) {
        CopyRunToBufferA(scheme, text, static_cast<size_t>(separator - text), 260);
        rest = separator + 3;
    } else {
        CopyToBufferA(scheme, text, 260);
    }
    const size_t hostLength = std::strcspn(rest, ":/");
    CopyRunToBufferA(host, rest, hostLength, 260);
    rest += hostLength;
    port[0] = 0;
    if (*rest == ':') {
        ++rest;
        const size_t portLength = std::strcspn(rest, "/");
        CopyRunToBufferA(port, rest, portLength, 260);
        rest += portLength;
    }
    if (*rest == '/')
        ++rest;
    CopyToBufferA(path, rest, 260);
}

namespace {

// Removes the base's last segment; false when the base ends in "//".
bool ShortenBase(std::string& base)
{
    if (base.size() >= 2 && base.compare(base.size() - 2, 2, "//") == 0)
        return false;
    if (!base.empty() && base.back() == '/')
        base.pop_back();
    const size_t slash = base.rfind('/');
    if (slash == std::string::npos || (slash > 0 && base[slash - 1] == '/'))
        base.clear();
    else
        base.resize(slash);
    return true;
}

} // namespace

bool ResolveRedirectUrl(const char* location, const char* baseUrl, LByteString& result)
{
    if (std::strstr(location, "://")) {
        result.Assign(location);
        return true;
    }
    char limited[260];
    CopyToBufferA(limited, baseUrl, sizeof(limited));
    std::string base = limited;
    if (location[0] == '/') {
        for (;;) {
            std::string shorter = base;
            if (!ShortenBase(shorter))
                return false;
            if (shorter.empty())
                break;
            base = shorter;
        }
        if (!base.empty() && base.back() == '/')
            base.pop_back();
        result.Assign((base + location).c_str());
        return true;
    }
    const char* rest = location;
    for (;;) {
        if (std::strncmp(rest, "../", 3) == 0) {
            if (!ShortenBase(base))
                return false;
            rest += 3;
        } else if (std::strncmp(rest, "./", 2) == 0) {
            rest += 2;
        } else {
            break;
        }
    }
    result.Assign((base + "/" + rest).c_str());
    return true;
}
