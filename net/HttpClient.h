// The plain request functions: small text fetches, file downloads with progress, form posts and verb
// requests with an empty body, in HTTP/1.0 over a plain socket or TLS. A direct connection that fails
// is retried through the system proxy's CONNECT tunnel; at most one redirect is followed, and never
// from https to http. Every operation returns a NetResult and shows nothing.
#pragma once

#include "net/TlsConnection.h"

#include <cstdint>

class LByteString;
class LTaskContext;

// Longest answer body any request keeps in memory; a longer one fails (2).
constexpr uint32_t kMaxBodyInMemory = 64u * 1024 * 1024;

// GET of an "http" URL: the raw answer (status line, headers, body) fills buffer, at most size - 1
// bytes and a terminating zero; received (may be null) gets the count of bytes that came, which a body
// holding zero bytes needs. An answer cut short by the server still gives 0; 1 only when stopped.
int HttpGetRawToBuffer(LTaskContext& task, const char* url, char* buffer, uint32_t size, uint32_t timeoutMs,
                       uint32_t* received = nullptr);
// The same over TLS (port 443 unless the URL gives one).
int HttpsGetToBuffer(LTaskContext& task, const char* url, char* buffer, uint32_t size, uint32_t* received = nullptr);
// GET into a new file at path; a 2xx body is written, anything else fails (2) and leaves no file.
// With follow set, one 3xx redirect is followed (from https only to https).
int DownloadHttpFile(LTaskContext& task, const char* url, const wchar_t* path, bool follow);
int DownloadHttpsFile(LTaskContext& task, const char* url, const wchar_t* path, bool follow);
// POST of an "application/x-www-form-urlencoded" body, over TLS for an "https" URL; the answer is not read.
int PostForm(LTaskContext& task, const char* url, const char* form);
// A request with verb and an empty body over TLS; extraHeaders (may be null) are header lines
// without the last CR LF. The answer's body goes into response and its status into status; 0 whatever
// the status.
int HttpsVerbRequest(LTaskContext& task, const char* url, const char* verb, const char* extraHeaders, int& status,
                     LByteString& response, uint32_t sendTimeoutMs, uint32_t receiveTimeoutMs);

// Connects connection to the host of an http URL (direct, else through the http proxy).
int ConnectHttpHost(LTaskContext& task, TlsConnection& connection, const char* hostText, uint32_t timeoutMs);
// Connects to the host of an https URL (direct, else through the https proxy) and starts TLS, whose
// server check names the host without its port.
int ConnectHttpsHost(LTaskContext& task, TlsConnection& connection, const char* hostText, uint32_t timeoutMs);

// The code of "HTTP/1.x code text"; 0 when the text holds no "HTTP/1.".
int ParseHttpStatusCode(const char* response);
// True for "Content-Length:" then spaces and an unsigned number (length 0 otherwise).
bool ParseContentLength(const char* line, uint32_t& length);
// host (260 bytes, with ":port" when the URL has one) and path (from its "/", cut to pathSize).
void SplitHttpUrl(const char* url, char* host, char* path, uint32_t pathSize);
// scheme, host, port text and path (after the host's "/"), each into 260 bytes.
void ParseUrlParts(const char* url, char* scheme, char* host, char* port, char* path);
// The absolute URL of a redirect's location against the URL that was asked; false when the base
// cannot be shortened as the location needs.
bool ResolveRedirectUrl(const char* location, const char* baseUrl, LByteString& result);
