#include "net/HttpClient.h"

#include "net/NetEnvironment.h"

#include "foundation/text/LByteString.h"
#include "foundation/threads/LNullTaskContext.h"
#include "testsupport/LoopbackServer.h"
#include "testsupport/NetEnvironmentDouble.h"
#include "testsupport/RecordingTaskContext.h"
#include "testsupport/ScratchFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string LocalUrl(uint16_t port, const char* path)
{
    return "http://127.0.0.1:" + std::to_string(port) + path;
}

TEST(HttpTextTest, StatusCodesAndLengthsAreRead)
{
    EXPECT_EQ(404, ParseHttpStatusCode("HTTP/1.1 404 Not Found\r\n"));
    EXPECT_EQ(200, ParseHttpStatusCode("HTTP/1.0 200 OK"));
    EXPECT_EQ(0, ParseHttpStatusCode(""));
    EXPECT_EQ(0, ParseHttpStatusCode("ICY 200 OK"));
    uint32_t length = 7;
    EXPECT_TRUE(ParseContentLength("Content-Length:   1234", length));
    EXPECT_EQ(1234u, length);
    EXPECT_FALSE(ParseContentLength("content-length: 12", length)); // the name is case-sensitive
    EXPECT_EQ(0u, length);
    EXPECT_FALSE(ParseContentLength("Content-Length: x", length));
}

TEST(HttpTextTest, UrlsSplitIntoTheirParts)
{
    struct Case {
        const char* url;
        const char* host;
        const char* path;
    };
    const Case cases[] = {
            {"http://h.test/a/b?c=1", "h.test", "/a/b?c=1"},
            {"http://h.test:8080/x", "h.test:8080", "/x"},
            {"http://h.test", "h.test", ""},
            {"h.test/x", "h.test", "/x"},
            {"", "", ""},
    };
    for (const Case& c : cases) {
        char host[260];
        char path[1024];
        SplitHttpUrl(c.url, host, path, sizeof(path));
        EXPECT_STREQ(c.host, host) << c.url;
        EXPECT_STREQ(c.path, path) << c.url;
    }
    char host[260];
    char path[4];
    SplitHttpUrl("http://h/abcdef", host, path, sizeof(path));
    EXPECT_STREQ("/ab", path); // cut to the caller's buffer
    char scheme[260];
    char port[260];
    char rest[260];
    ParseUrlParts("https://h.test:444/a/b", scheme, host, port, rest);
    EXPECT_STREQ("https", scheme);
    EXPECT_STREQ("h.test", host);
    EXPECT_STREQ("444", port);
    EXPECT_STREQ("a/b", rest);
    ParseUrlParts("ftp://h.test", scheme, host, port, rest);
    EXPECT_STREQ("ftp", scheme);
    EXPECT_STREQ("h.test", host);
    EXPECT_STREQ("", port);
    EXPECT_STREQ("", rest);
}

TEST(HttpTextTest, RedirectsResolveAgainstTheAskedUrl)
{
    struct Case {
        const char* location;
        const char* base;
        const char* result; // null: refused
    };
    const Case cases[] = {
            {"/x", "http://h/a/b", "http://h/x"},
            {"../c", "http://h/a/b", "http://h/a/c"},
            {"c", "http://h/a/b", "http://h/a/b/c"},
            {"./c", "http://h/a", "http://h/a/c"},
            {"https://o.test/p", "http://h/a", "https://o.test/p"},
            {"/x", "http://h/", "http://h/x"},
            {"../c", "http://h/", "/c"}, // the host is a segment too: nothing of the base is left
            {"../c", "http://", nullptr},
    };
    for (const Case& c : cases) {
        LByteString result;
        EXPECT_EQ(c.result != nullptr, ResolveRedirectUrl(c.location, c.base, result)) << c.location << " " << c.base;
        if (c.result) {
            EXPECT_STREQ(c.result, result.Text()) << c.location << " " << c.base;
        }
    }
}

TEST(HttpFetchTest, TextFetchKeepsWhatFitsTheBuffer)
{
    const std::string answer = "HTTP/1.0 200 OK\r\n\r\n" + std::string(6000, 'z');
    LoopbackServer server([&](LoopbackPeer& peer) {
        peer.ReadRequest();
        peer.Send(answer);
    });
    NetEnvironmentDouble names;
    LNullTaskContext task;
    std::string buffer(4096, '\x7f');
    EXPECT_EQ(kNetDone, HttpGetRawToBuffer(task, LocalUrl(server.Port(), "/v.txt").c_str(), &buffer[0], 4096, 5000));
    EXPECT_EQ(4095u, std::strlen(buffer.c_str()));
    EXPECT_EQ(answer.substr(0, 4095), buffer.c_str());
    ASSERT_EQ(1u, server.Requests().size());
    EXPECT_EQ("GET /v.txt HTTP/1.0\r\nHost: 127.0.0.1:" + std::to_string(server.Port()) + "\r\n\r\n",
              server.Requests()[0]);
    // A shorter answer cut by the server's close is still 0 with what came.
    LoopbackServer shortServer([](LoopbackPeer& peer) {
        peer.ReadRequest();
        peer.Send("HTTP/1.0 200 OK\r\n\r\nabc");
    });
    EXPECT_EQ(kNetDone, HttpGetRawToBuffer(task, LocalUrl(shortServer.Port(), "/").c_str(), &buffer[0], 4096, 5000));
    EXPECT_STREQ("HTTP/1.0 200 OK\r\n\r\nabc", buffer.c_str());
}

class HttpDownloadTest : public ScratchFolderTest {};

TEST_F(HttpDownloadTest, BodiesEndByLengthOrCloseAndShortOnesLeaveNoFile)
{
    NetEnvironmentDouble names;
    LNullTaskContext task;
    const std::string body(20000, 'b');
    LoopbackServer noLength([&](LoopbackPeer& peer) {
        peer.ReadRequest();
        peer.Send("HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\n" + body);
    });
    const std::wstring path = PathOf(L"down.bin");
    EXPECT_EQ(kNetDone, DownloadHttpFile(task, LocalUrl(noLength.Port(), "/f").c_str(), path.c_str(), false));
    EXPECT_EQ(body, ReadWholeFile(path));

    LoopbackServer cut([](LoopbackPeer& peer) {
        peer.ReadRequest();
        peer.Send("HTTP/1.0 200 OK\r\nContent-Length: 1000000\r\n\r\n" + std::string(500000, 'c'));
    });
    const std::wstring cutPath = PathOf(L"cut.bin");
    RecordingTaskContext progress;
    EXPECT_EQ(kNetFailed, DownloadHttpFile(progress, LocalUrl(cut.Port(), "/f").c_str(), cutPath.c_str(), false));
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(cutPath.c_str()));
    ASSERT_FALSE(progress.progress.empty());
    EXPECT_LT(progress.progress.back(), 0.51);

    LoopbackServer missing([](LoopbackPeer& peer) {
        peer.ReadRequest();
        peer.Send("HTTP/1.0 404 Not Found\r\nContent-Length: 3\r\n\r\nno!");
    });
    EXPECT_EQ(kNetFailed, DownloadHttpFile(task, LocalUrl(missing.Port(), "/f").c_str(), cutPath.c_str(), false));
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(cutPath.c_str()));
}

TEST_F(HttpDownloadTest, OneRedirectIsFollowedAndASecondFails)
{
    NetEnvironmentDouble names;
    LNullTaskContext task;
    LoopbackServer target([](LoopbackPeer& peer) {
        const std::string request = peer.ReadRequest();
        if (request.rfind("GET /again", 0) == 0)
            peer.Send("HTTP/1.0 302 Found\r\nLocation: /elsewhere\r\n\r\n");
        else
            peer.Send("HTTP/1.0 200 OK\r\nContent-Length: 5\r\n\r\nfinal");
    });
    const std::string targetUrl = LocalUrl(target.Port(), "/file.txt");
    const std::string againUrl = LocalUrl(target.Port(), "/again");
    LoopbackServer first([&](LoopbackPeer& peer) {
        const std::string request = peer.ReadRequest();
        const bool twice = request.find("GET /twice") == 0;
        peer.Send("HTTP/1.0 302 Found\r\nServer: fake\r\nlocation:   " + (twice ? againUrl : targetUrl) + "\r\n\r\n");
    });
    const std::wstring path = PathOf(L"moved.txt");
    EXPECT_EQ(kNetDone, DownloadHttpFile(task, LocalUrl(first.Port(), "/once").c_str(), path.c_str(), true));
    EXPECT_EQ("final", ReadWholeFile(path));
    DeleteFileW(path.c_str());
    EXPECT_EQ(kNetFailed, DownloadHttpFile(task, LocalUrl(first.Port(), "/twice").c_str(), path.c_str(), true));
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(path.c_str()));
    // Without the follow flag a redirect fails.
    EXPECT_EQ(kNetFailed, DownloadHttpFile(task, LocalUrl(first.Port(), "/once").c_str(), path.c_str(), false));
}

TEST(HttpFormTest, FormPostSendsItsBodyAndReadsNoAnswer)
{
    NetEnvironmentDouble names;
    LNullTaskContext task;
    LoopbackServer server([](LoopbackPeer& peer) { peer.ReadRequest(); });
    EXPECT_EQ(kNetDone, PostForm(task, LocalUrl(server.Port(), "/report").c_str(), "a=1&b=two"));
    // The server thread reads the request after the client closed; wait for it without a time bound.
    while (server.Requests().empty())
        Sleep(10);
    const std::string request = server.Requests()[0];
    EXPECT_EQ(0u, request.find("POST /report HTTP/1.0\r\n"));
    EXPECT_NE(std::string::npos, request.find("\r\nContent-Type: application/x-www-form-urlencoded\r\n"));
    EXPECT_NE(std::string::npos, request.find("\r\nContent-Length: 9\r\n\r\na=1&b=two"));
}

// The system proxy setting of the test's prefix, put back afterwards.
class SystemProxySetting {
public:
    explicit SystemProxySetting(const std::wstring& server)
    {
        RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings", 0,
                        nullptr, 0, KEY_ALL_ACCESS, nullptr, &m_key, nullptr);
        DWORD size = sizeof(m_oldEnable);
        m_hadEnable = RegQueryValueExW(m_key, L"ProxyEnable", nullptr, nullptr, reinterpret_cast<BYTE*>(&m_oldEnable),
                                       &size) == ERROR_SUCCESS;
        const DWORD enable = 1;
        RegSetValueExW(m_key, L"ProxyEnable", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&enable), sizeof(enable));
        RegSetValueExW(m_key, L"ProxyServer", 0, REG_SZ, reinterpret_cast<const BYTE*>(server.c_str()),
                       static_cast<DWORD>((server.size() + 1) * sizeof(wchar_t)));
    }
    ~SystemProxySetting()
    {
        RegDeleteValueW(m_key, L"ProxyServer");
        if (m_hadEnable)
            RegSetValueExW(m_key, L"ProxyEnable", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&m_oldEnable),
                           sizeof(m_oldEnable));
        else
            RegDeleteValueW(m_key, L"ProxyEnable");
        RegCloseKey(m_key);
    }

private:
    HKEY m_key = nullptr;
    DWORD m_oldEnable = 0;
    bool m_hadEnable = false;
};

TEST_F(HttpDownloadTest, AnUnreachableHostIsReachedThroughTheProxyTunnel)
{
    LoopbackServer httpProxy([](LoopbackPeer& peer) {
        const std::string connect = peer.ReadRequest();
        if (connect.rfind("CONNECT target:80 HTTP/1.0\r\n", 0) != 0 &&
            connect.rfind("CONNECT target:8080 HTTP/1.0\r\n", 0) != 0)
            return;
        peer.Send("HTTP/1.0 200 Connection established\r\nProxy-Agent: fake\r\n\r\n");
        peer.ReadRequest();
        peer.Send("HTTP/1.0 200 OK\r\nContent-Length: 8\r\n\r\ntunneled");
    });
    LoopbackServer refusing([](LoopbackPeer& peer) {
        peer.ReadRequest();
        peer.Send("HTTP/1.0 407 Proxy Authentication Required\r\n\r\n");
    });
    const std::wstring setting = L"http=127.0.0.1:" + std::to_wstring(httpProxy.Port()) + L";https=127.0.0.1:" +
                                 std::to_wstring(refusing.Port());
    SystemProxySetting proxy(setting);
    NetEnvironmentDouble names(true);
    // Nothing listens at the target's address.
    names.Map("target", {"127.0.0.9"});
    char host[260];
    uint16_t port = 0;
    ReadSystemProxy(1, host, port);
    EXPECT_STREQ("127.0.0.1", host);
    EXPECT_EQ(refusing.Port(), port);
    LNullTaskContext task;
    const std::wstring path = PathOf(L"tunnel.txt");
    EXPECT_EQ(kNetDone, DownloadHttpFile(task, "http://target/file", path.c_str(), false));
    EXPECT_EQ("tunneled", ReadWholeFile(path));
    // A port in the URL stays the tunnel's port.
    EXPECT_EQ(kNetDone, DownloadHttpFile(task, "http://target:8080/file", path.c_str(), false));
    ASSERT_EQ(4u, httpProxy.Requests().size());
    EXPECT_EQ("CONNECT target:80 HTTP/1.0\r\n\r\n", httpProxy.Requests()[0]);
    EXPECT_EQ(0u, httpProxy.Requests()[1].find("GET /file HTTP/1.0\r\nHost: target\r\n"));
    EXPECT_EQ("CONNECT target:8080 HTTP/1.0\r\n\r\n", httpProxy.Requests()[2]);
    // The https proxy answers 407: the request fails.
    EXPECT_EQ(kNetFailed, DownloadHttpsFile(task, "https://target/file", path.c_str(), false));
    ASSERT_EQ(1u, refusing.Requests().size());
    EXPECT_EQ("CONNECT target:443 HTTP/1.0\r\n\r\n", refusing.Requests()[0]);
}

} // namespace
