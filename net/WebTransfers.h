// The program's network transfers that the shell's diagnostics use: a GET whose reply is read into
// memory and the upload of a crash dump. Both go through one installable function each; until the
// network client is built the installed ones send nothing and fail (2), so no request leaves the
// machine. Tests install fakes that answer from memory.
#pragma once

#include <windows.h>

#include <cstdint>

class LByteString;
class LTaskContext;

// GET of url (over HTTPS unless the address says otherwise); at most maxBytes of the body go into
// body, exactly the bytes that came (zero bytes included, whatever a Content-Length says), and the
// HTTP status into status; headers (may be null) receives the status line and the header lines, each
// with its line end. 0 when a reply came, 1 when stopped, another code when the transport failed.
// connectWait is the longest wait for the connection in milliseconds.
using HttpGetFunction = int (*)(LTaskContext& task, const wchar_t* url, uint32_t maxBytes, DWORD connectWait,
                                LByteString& body, int& status, LByteString* headers);
int HttpGetToBuffer(LTaskContext& task, const wchar_t* url, uint32_t maxBytes, DWORD connectWait, LByteString& body,
                    int& status, LByteString* headers = nullptr);
// Installs the GET; null puts the stand-in back. Returns the one installed before.
HttpGetFunction SetHttpGetFunction(HttpGetFunction get);

// Uploads the file at path to the crash-dump endpoint under uploadName; task may be null (no window).
// 0 when it was sent and the server answered; status (may be null) receives the answer's HTTP status.
using DumpUploadFunction = int (*)(LTaskContext* task, const wchar_t* path, const wchar_t* uploadName, int* status);
int UploadCrashDump(LTaskContext* task, const wchar_t* path, const wchar_t* uploadName, int* status = nullptr);
DumpUploadFunction SetDumpUploadFunction(DumpUploadFunction upload);

// Result of the stand-ins: nothing was sent.
constexpr int kTransferNotSent = 2;
