#include "net/HttpsRequests.h"

#include "net/WebTransfers.h"

#include <atomic>

namespace {

int SendNothing(LTaskContext&, const HttpsRequest&, int& status, LByteString&)
{
    status = 0;
    return kTransferNotSent;
}

std::atomic<HttpsRequestFunction> g_send{&SendNothing};

} // namespace

int SendHttpsRequest(LTaskContext& task, const HttpsRequest& request, int& status, LByteString& answer)
{
    return g_send.load()(task, request, status, answer);
}

HttpsRequestFunction SetHttpsRequestFunction(HttpsRequestFunction send)
{
    return g_send.exchange(send ? send : &SendNothing);
}
