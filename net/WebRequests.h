// The request functions of the web-service clients and the crash-dump upload: a GET that fills a byte
// string or writes a file with progress, and a request with any verb whose body comes from memory or
// a file, with upload progress, reading an answer that comes by length, in chunks or up to an empty
// line. Each connects directly, over TLS for "https" URLs, on its own TlsConnection.
#pragma once

#include <cstdint>

class LByteString;
class LTaskContext;

// GET of url + "?" + query (when query is not empty) with extra header lines (no final CR LF). The
// body goes into response when given (then a status outside 200..299 gives 2 after reading it), else
// into a new file at path (deleted again on failure); a 3xx answer in file mode is followed when
// follow is set. status (may be null) receives the HTTP status.
int HttpsGet(LTaskContext& task, const char* url, const char* query, const char* extraHeaders, const wchar_t* path,
             LByteString* response, int* status, bool follow);
int HttpsGetToString(LTaskContext& task, const char* url, const char* query, const char* extraHeaders,
                     LByteString& response, int* status);
// A request with verb whose body is body (when not null) or the file at uploadPath. afterHeaders, when
// not empty, is sent after the blank line, before the body. The answer's body goes into response
// (when given) even for a failed status, which gives 2. status (may be null) receives the HTTP status
// (0 when no status line came).
int HttpsBodyRequest(LTaskContext& task, const char* verb, const char* url, const char* afterHeaders,
                     const char* extraHeaders, const wchar_t* uploadPath, const LByteString* body,
                     LByteString* response, const char* contentType, int* status = nullptr);
int HttpsPost(LTaskContext& task, const char* url, const char* afterHeaders, const char* extraHeaders,
              const LByteString& body, LByteString& response, const char* contentType);
class TlsConnection;
// Reads an answer from connection: the status line (its code into status, 0 when it has none), the
// headers, and the body by length, in chunks or up to an empty line into response (null: the body is
// not read). 2 for a status outside 200..299 after reading it, else the read's result.
int ReadHttpAnswer(LTaskContext& task, TlsConnection& connection, int& status, LByteString* response);
// Posts the dump file as multipart form data to https://hostText/minidumpupload under uploadName.
// 0 once the server answered with a status line, whatever its code (in status).
int UploadCrashDumpTo(LTaskContext& task, const char* hostText, const wchar_t* dumpPath, const wchar_t* uploadName,
                      int& status);
