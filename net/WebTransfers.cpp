#include "net/WebTransfers.h"

#include <atomic>

namespace {

int GetNothing(LTaskContext&, const wchar_t*, uint32_t, DWORD, LByteString&, int& status, LByteString*)
{
    status = 0;
    return kTransferNotSent;
}

int UploadNothing(LTaskContext*, const wchar_t*, const wchar_t*, int* status)
{
    if (status)
        *status = 0;
    return kTransferNotSent;
}

std::atomic<HttpGetFunction> g_get{&GetNothing};
std::atomic<DumpUploadFunction> g_upload{&UploadNothing};

} // namespace

int HttpGetToBuffer(LTaskContext& task, const wchar_t* url, uint32_t maxBytes, DWORD connectWait, LByteString& body,
                    int& status, LByteString* headers)
{
    return g_get.load()(task, url, maxBytes, connectWait, body, status, headers);
}

HttpGetFunction SetHttpGetFunction(HttpGetFunction get)
{
    return g_get.exchange(get ? get : &GetNothing);
}

int UploadCrashDump(LTaskContext* task, const wchar_t* path, const wchar_t* uploadName, int* status)
{
    return g_upload.load()(task, path, uploadName, status);
}

DumpUploadFunction SetDumpUploadFunction(DumpUploadFunction upload)
{
    return g_upload.exchange(upload ? upload : &UploadNothing);
}
