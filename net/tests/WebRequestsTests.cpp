#include "net/WebRequests.h"

#include "net/HttpsRequests.h"
#include "net/NetTransport.h"
#include "net/Sockets.h"
#include "net/WebTransfers.h"

#include "foundation/text/LByteString.h"
#include "foundation/threads/LNullTaskContext.h"
#include "testsupport/LoopbackServer.h"
#include "testsupport/NetEnvironmentDouble.h"
#include "testsupport/RecordingTaskContext.h"
#include "testsupport/ScratchFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string ServiceUrl(uint16_t port, const char* path)
{
    return "http://127.0.0.1:" + std::to_string(port) + path;
}

TEST(WebRequestTest, AnswersComeByLengthInChunksOrUpToAnEmptyLine)
{
    struct Case {
        const char* name;
        std::string answer;
        int result;
        const char* body;
    };
    const Case cases[] = {
            {"chunks of 4, 5 and 0",
             "HTTP/1.1 200 OK\r\nTransfer-Encoding: Chunked\r\n\r\n4\r\nabcd\r\n5\r\nefghi\r\n0\r\n\r\n", kNetDone,
             "abcdefghi"},
            {"chunk with extension",
             "HTTP/1.1 200 OK\r\ntransfer-encoding: chunked\r\n\r\n3;x=1\r\nxyz\r\n0\r\nT: 1\r\n\r\n", kNetDone, "xyz"},
            {"bad chunk size", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\nabc\r\n", kNetFailed, ""},
            {"huge chunk", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nfffffff\r\nabc\r\n", kNetFailed, ""},
            {"by length", "HTTP/1.1 201 Created\r\nContent-Length: 5\r\n\r\nhello and more", kNetDone, "hello"},
            {"length cut short", "HTTP/1.1 200 OK\r\nContent-Length: 50\r\n\r\nshort", kNetFailed, ""},
            {"lines", "HTTP/1.1 200 OK\r\n\r\none\r\ntwo\r\n\r\nignored", kNetDone, "onetwo"},
            {"404 with JSON", "HTTP/1.1 404 Not Found\r\nContent-Length: 20\r\n\r\n{\"error\":\"no file\"}\n",
             kNetFailed, "{\"error\":\"no file\"}\n"},
    };
    NetEnvironmentDouble names;
    for (const Case& c : cases) {
        const std::string answer = c.answer;
        LoopbackServer server([answer](LoopbackPeer& peer) {
            peer.ReadRequest();
            peer.Send(answer);
        });
        LNullTaskContext task;
        LByteString body("x=1");
        LByteString response;
        int status = 0;
        EXPECT_EQ(c.result,
                  HttpsBodyRequest(task, "POST", ServiceUrl(server.Port(), "/api?a=b").c_str(), nullptr,
                                   "Authorization: Bearer t", nullptr, &body, &response, "text/plain", &status))
                << c.name;
        EXPECT_STREQ(c.body, response.Text()) << c.name;
        ASSERT_EQ(1u, server.Requests().size()) << c.name;
        EXPECT_EQ("POST /api?a=b HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Bearer t\r\nContent-Type: "
                  "text/plain\r\nContent-Length: 3\r\n\r\nx=1",
                  server.Requests()[0])
                << c.name;
    }
}

class WebUploadTest : public ScratchFolderTest {};

TEST_F(WebUploadTest, FileUploadsShowTheirProgressInKilobytes)
{
    NetEnvironmentDouble names;
    struct Case {
        size_t bytes;
        const wchar_t* firstStatus;
    };
    const Case cases[] = {
            {100 * 1024, L"Uploading File... [32 of 100 KB]"},
            {10 * 1024, L"Uploading File..."},
    };
    for (const Case& c : cases) {
        std::string content(c.bytes, '\0');
        for (size_t i = 0; i < content.size(); ++i)
            content[i] = static_cast<char>(i * 7 + 3);
        const std::wstring path = WriteScratchFile(L"upload.bin", content);
        LoopbackServer server([](LoopbackPeer& peer) {
            peer.ReadRequest();
            peer.Send("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok");
        });
        RecordingTaskContext task;
        LByteString response;
        EXPECT_EQ(kNetDone, HttpsBodyRequest(task, "PUT", ServiceUrl(server.Port(), "/up").c_str(), nullptr, nullptr,
                                             path.c_str(), nullptr, &response, "application/octet-stream"));
        EXPECT_STREQ("ok", response.Text());
        ASSERT_FALSE(task.statuses.empty());
        EXPECT_EQ(c.firstStatus, task.statuses[0]);
        EXPECT_EQ(1, task.statusLevels[0]);
        ASSERT_EQ(1u, server.Requests().size());
        const std::string request = server.Requests()[0];
        const size_t bodyAt = request.find("\r\n\r\n") + 4;
        EXPECT_EQ(content, request.substr(bodyAt));
        EXPECT_NE(std::string::npos, request.find("Content-Length: " + std::to_string(c.bytes) + "\r\n"));
    }
    // A missing upload file fails before anything is sent.
    LoopbackServer server([](LoopbackPeer& peer) { peer.ReadRequest(); });
    LNullTaskContext task;
    EXPECT_EQ(kNetFailed, HttpsBodyRequest(task, "PUT", ServiceUrl(server.Port(), "/up").c_str(), nullptr, nullptr,
                                           PathOf(L"missing.bin").c_str(), nullptr, nullptr, ""));
}

TEST_F(WebUploadTest, GetsFillAStringOrAFile)
{
    NetEnvironmentDouble names;
    LoopbackServer server([](LoopbackPeer& peer) {
        const std::string request = peer.ReadRequest();
        if (request.rfind("GET /moved", 0) == 0)
            peer.Send("HTTP/1.0 302 Found\r\nLocation: /file\r\n\r\n");
        else if (request.rfind("GET /missing", 0) == 0)
            peer.Send("HTTP/1.0 404 Not Found\r\nContent-Length: 7\r\n\r\nmissing");
        else
            peer.Send("HTTP/1.0 200 OK\r\ncontent-length: 10\r\n\r\n0123456789");
    });
    LNullTaskContext task;
    LByteString text;
    int status = 0;
    EXPECT_EQ(kNetDone,
              HttpsGetToString(task, ServiceUrl(server.Port(), "/list?x=1").c_str(), "q=2", "X-A: b", text, &status));
    EXPECT_EQ(200, status);
    EXPECT_STREQ("0123456789", text.Text());
    EXPECT_EQ(0u, server.Requests()[0].find("GET /list?x=1?q=2 HTTP/1.0\r\nHost: 127.0.0.1\r\nX-A: b\r\n\r\n"));
    EXPECT_EQ(kNetFailed, HttpsGetToString(task, ServiceUrl(server.Port(), "/missing").c_str(), "", "", text, &status));
    EXPECT_EQ(404, status);
    EXPECT_STREQ("missing", text.Text());
    const std::wstring path = PathOf(L"got.bin");
    EXPECT_EQ(kNetDone, HttpsGet(task, ServiceUrl(server.Port(), "/moved").c_str(), "", "", path.c_str(), nullptr,
                                 &status, true));
    EXPECT_EQ("0123456789", ReadWholeFile(path));
    DeleteFileW(path.c_str());
    EXPECT_EQ(kNetFailed, HttpsGet(task, ServiceUrl(server.Port(), "/moved").c_str(), "", "", path.c_str(), nullptr,
                                   &status, false));
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(path.c_str()));
}

TEST(WebTransportTest, TheInstalledTransportReplacesTheStandIns)
{
    NetEnvironmentDouble names;
    LoopbackServer server([](LoopbackPeer& peer) {
        peer.ReadRequest();
        peer.Send("HTTP/1.0 200 OK\r\nContent-Length: 11\r\n\r\nversion=2.0");
    });
    LNullTaskContext task;
    LByteString body;
    int status = 0;
    // The stand-in sends nothing.
    const HttpGetFunction previous = SetHttpGetFunction(nullptr);
    const std::wstring url = L"http://127.0.0.1:" + std::to_wstring(server.Port()) + L"/v.txt";
    EXPECT_EQ(kTransferNotSent, HttpGetToBuffer(task, url.c_str(), 100, 5000, body, status));
    InstallNetTransport();
    EXPECT_EQ(kNetDone, HttpGetToBuffer(task, url.c_str(), 100, 5000, body, status));
    EXPECT_EQ(200, status);
    EXPECT_STREQ("version=2.0", body.Text());
    EXPECT_EQ(kNetDone, HttpGetToBuffer(task, url.c_str(), 4, 5000, body, status));
    EXPECT_STREQ("vers", body.Text());
    SetHttpGetFunction(previous);
    SetDumpUploadFunction(nullptr);
    SetHttpsRequestFunction(nullptr);
}

TEST(WebTransportTest, TheGetKeepsTheBodyAsItCameWithItsHeaders)
{
    NetEnvironmentDouble names;
    struct Case {
        const char* name;
        std::string answer;
        int result;
        int status;
        std::string headers;
        std::string body;
    };
    const std::string big(17000, 'h');
    const Case cases[] = {
            {"zero bytes, and bytes behind the length",
             std::string("HTTP/1.0 200 OK\r\nContent-Length: 3\r\nX-A: b\r\n\r\na\0b\0c", 51), kNetDone, 200,
             "HTTP/1.0 200 OK\r\nContent-Length: 3\r\nX-A: b\r\n", std::string("a\0b\0c", 5)},
            {"length above the body", "HTTP/1.0 404 Not Found\r\nContent-Length: 50\r\n\r\nab", kNetDone, 404,
             "HTTP/1.0 404 Not Found\r\nContent-Length: 50\r\n", "ab"},
            {"lines ended by LF", std::string("HTTP/1.1 200 OK\nA: 1\n\n\0\0", 24), kNetDone, 200,
             "HTTP/1.1 200 OK\nA: 1\n", std::string(2, '\0')},
            {"no status line", "garbage\r\n\r\nx", kNetFailed, 0, "", ""},
            {"header block over 16 KB", "HTTP/1.0 200 OK\r\nX: " + big + "\r\n\r\nbody", kNetFailed, 0, "", ""},
    };
    const HttpGetFunction previous = SetHttpGetFunction(nullptr);
    InstallNetTransport();
    LNullTaskContext task;
    for (const Case& c : cases) {
        LoopbackServer server([&](LoopbackPeer& peer) {
            peer.ReadRequest();
            peer.Send(c.answer);
        });
        const std::wstring url = L"http://127.0.0.1:" + std::to_wstring(server.Port()) + L"/p";
        LByteString body;
        LByteString headers;
        int status = -1;
        EXPECT_EQ(c.result, HttpGetToBuffer(task, url.c_str(), 1000, 5000, body, status, &headers)) << c.name;
        EXPECT_EQ(c.status, status) << c.name;
        EXPECT_EQ(c.headers, std::string(headers.Text(), headers.length)) << c.name;
        EXPECT_EQ(c.body, std::string(body.Text(), body.length)) << c.name;
    }
    SetHttpGetFunction(previous);
    SetDumpUploadFunction(nullptr);
    SetHttpsRequestFunction(nullptr);
}

} // namespace
