// One HTTPS request of the online services, through one installable function. The installed transport
// connects to the host on port 443, verifies the server's certificate chain and that the certificate
// names the host, and refuses the request when either check fails; headers may carry a sign-in
// secret, so it never writes them anywhere. Until the network client installs its transport the
// stand-in sends nothing and fails (2), so no request leaves the machine; tests install fakes.
#pragma once

#include <cstdint>

class LByteString;
class LTaskContext;

struct HttpsRequest {
    const wchar_t* verb;     // "GET", "POST"
    const wchar_t* host;     // host name alone
    const wchar_t* path;     // beginning with "/"
    const char* headers;     // extra header lines separated by CR LF (no final CR LF), or null
    const char* contentType; // null: none
    const void* body;        // null with bodyBytes 0: no body
    uint32_t bodyBytes;
};

// Sends the request and reads the answer: the HTTP status into status and the body into answer.
// 0 when an answer came (whatever its status), 1 when stopped, 2 when the transport failed.
using HttpsRequestFunction = int (*)(LTaskContext& task, const HttpsRequest& request, int& status, LByteString& answer);
int SendHttpsRequest(LTaskContext& task, const HttpsRequest& request, int& status, LByteString& answer);
// Installs the transport; null puts the stand-in back. Returns the one installed before.
HttpsRequestFunction SetHttpsRequestFunction(HttpsRequestFunction send);
