#include "net/TlsConnection.h"

#include "net/HttpClient.h"
#include "net/NetTransport.h"
#include "net/WebTransfers.h"

#include "foundation/text/LByteString.h"
#include "foundation/threads/LNullTaskContext.h"
#include "foundation/web/MailText.h"
#include "testsupport/LoopbackServer.h"
#include "testsupport/NetEnvironmentDouble.h"
#include "testsupport/SettingsTestRoot.h"
#include "testsupport/TlsFakeServer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace {

std::string PatternBytes(size_t count)
{
    std::string out(count, '\0');
    for (size_t i = 0; i < count; ++i)
        out[i] = static_cast<char>(i % 251);
    return out;
}

std::string ReadFileBytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return "<missing>";
    std::stringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// A file of the temp folder: its wide path for the code under test, its narrow one for the streams.
struct TempFileOfTest {
    explicit TempFileOfTest(const char* name)
    {
        char folder[MAX_PATH];
        GetTempPathA(MAX_PATH, folder);
        narrow = std::string(folder) + name;
        wide.assign(narrow.begin(), narrow.end());
    }
    ~TempFileOfTest() { DeleteFileA(narrow.c_str()); }
    std::string narrow;
    std::wstring wide;
};

class TlsTest : public SettingsTestRoot {
protected:
    static void SetUpTestSuite()
    {
        s_fake = new TlsFakeServer;
        if (s_fake->Available())
            s_root = new TrustedTestRoot(*s_fake);
    }
    static void TearDownTestSuite()
    {
        delete s_root;
        delete s_fake;
        s_root = nullptr;
        s_fake = nullptr;
    }
    void SetUp() override
    {
        SettingsTestRoot::SetUp();
        if (!std::getenv("QUORVEL_TLS_FAKE"))
            GTEST_SKIP() << "the TLS fake runs under ctest only";
        ASSERT_TRUE(s_fake->Available());
        ASSERT_TRUE(s_root && s_root->Installed());
        m_names.Map("localhost", {"127.0.0.1"});
    }
    std::string Url(const char* scheme, const char* listener, const char* path) const
    {
        return std::string(scheme) + "://localhost:" + std::to_string(s_fake->Port(listener)) + path;
    }

    static TlsFakeServer* s_fake;
    static TrustedTestRoot* s_root;
    NetEnvironmentDouble m_names;
};

TlsFakeServer* TlsTest::s_fake = nullptr;
TrustedTestRoot* TlsTest::s_root = nullptr;

TEST_F(TlsTest, PartsOfARecordAreServedWithoutSocketReads)
{
    LNullTaskContext task;
    TlsConnection connection;
    ASSERT_EQ(kNetDone, connection.ConnectHostA(task, s_fake->HostText("good").c_str(), 443, 10000));
    EXPECT_STREQ(L"localhost", connection.TargetHost());
    ASSERT_TRUE(connection.StartTls());
    EXPECT_TRUE(connection.IsSecured());
    ASSERT_EQ(kNetDone, connection.SendString(task, "GET /record16k HTTP/1.0\r\n\r\n", 10000));
    char first[10];
    uint32_t received = 0;
    EXPECT_EQ(kNetDone, connection.Receive(task, first, sizeof(first), received, 10000));
    EXPECT_EQ(10u, received);
    EXPECT_EQ(std::string(10, 'R'), std::string(first, 10));
    const uint32_t reads = connection.SocketReadsForTesting();
    std::string rest(16384 - 10, '\0');
    EXPECT_EQ(kNetDone, connection.ReceiveExactly(task, &rest[0], static_cast<uint32_t>(rest.size()), 10000));
    EXPECT_EQ(std::string(rest.size(), 'R'), rest);
    EXPECT_EQ(reads, connection.SocketReadsForTesting());
}

TEST_F(TlsTest, LinesReadOverTlsAsOverPlainSockets)
{
    LNullTaskContext task;
    TlsConnection connection;
    ASSERT_EQ(kNetDone, connection.ConnectHostA(task, s_fake->HostText("good").c_str(), 443, 10000));
    ASSERT_TRUE(connection.StartTls());
    ASSERT_EQ(kNetDone, connection.SendString(task, "GET /lines HTTP/1.0\r\n\r\n", 10000));
    LByteString line;
    // "abc\r\n", "abc\n" and "abc" then the close all read as "abc".
    EXPECT_EQ(kNetDone, connection.ReceiveLine(task, line, 10000));
    EXPECT_STREQ("abc", line.Text());
    EXPECT_EQ(kNetDone, connection.ReceiveLine(task, line, 10000));
    EXPECT_STREQ("abc\nabc", line.Text()); // over TLS a lone LF is data
    EXPECT_EQ(kNetFailed, connection.ReceiveLine(task, line, 10000));
}

TEST_F(TlsTest, ServersThatFailTheChecksAreRefused)
{
    struct Case {
        const char* listener;
        const char* why;
    };
    const Case cases[] = {
            {"other", "certificate names other.test"},
            {"untrusted", "certificate of an untrusted CA"},
            {"tls10", "TLS 1.0 only"},
    };
    for (const Case& c : cases) {
        LNullTaskContext task;
        TlsConnection connection;
        ASSERT_EQ(kNetDone, connection.ConnectHostA(task, s_fake->HostText(c.listener).c_str(), 443, 10000)) << c.why;
        EXPECT_FALSE(connection.StartTls()) << c.why;
        EXPECT_FALSE(connection.IsSecured()) << c.why;
        EXPECT_EQ(INVALID_SOCKET, connection.Socket()) << c.why;
    }
    // The good server passes on the same connection object after a refusal.
    LNullTaskContext task;
    TlsConnection connection;
    ASSERT_EQ(kNetDone, connection.ConnectHostA(task, s_fake->HostText("other").c_str(), 443, 10000));
    EXPECT_FALSE(connection.StartTls());
    ASSERT_EQ(kNetDone, connection.ConnectHostA(task, s_fake->HostText("good").c_str(), 443, 10000));
    EXPECT_TRUE(connection.StartTls());
}

TEST_F(TlsTest, DownloadsAndRedirectsOverTls)
{
    LNullTaskContext task;
    TempFileOfTest download("quorvel-tls-download.bin");
    const std::wstring& path = download.wide;
    EXPECT_EQ(kNetDone, DownloadHttpsFile(task, Url("https", "good", "/file?n=300000").c_str(), path.c_str(), false));
    EXPECT_TRUE(PatternBytes(300000) == ReadFileBytes(download.narrow));
    EXPECT_EQ(kNetDone, DownloadHttpsFile(task, Url("https", "good", "/nolength?n=5000").c_str(), path.c_str(), false));
    EXPECT_TRUE(PatternBytes(5000) == ReadFileBytes(download.narrow));
    // A plain download redirected to https is followed over TLS; https is never sent on to http.
    EXPECT_EQ(kNetDone,
              DownloadHttpFile(task,
                               ("http://127.0.0.1:" + std::to_string(s_fake->Port("plain")) + "/redirect-good").c_str(),
                               path.c_str(), true));
    EXPECT_EQ(PatternBytes(10), ReadFileBytes(download.narrow));
    DeleteFileW(path.c_str());
    EXPECT_EQ(kNetFailed, DownloadHttpsFile(task, Url("https", "good", "/redirect-plain").c_str(), path.c_str(), true));
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(path.c_str()));
    // The refused server leaves no file either.
    EXPECT_EQ(kNetFailed, DownloadHttpsFile(task, Url("https", "other", "/file?n=10").c_str(), path.c_str(), false));
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(path.c_str()));
    int status = 0;
    LByteString response;
    EXPECT_EQ(kNetDone, HttpsVerbRequest(task, Url("https", "good", "/file?n=7").c_str(), "GET", "X-Test: 1", status,
                                         response, 10000, 10000));
    EXPECT_EQ(200, status);
    EXPECT_EQ(PatternBytes(7), std::string(response.Text(), response.length));
}

TEST_F(TlsTest, CrashDumpsGoOverTlsAndKeepTheServersStatus)
{
    std::string dump = PatternBytes(10000);
    dump += "\r\n--Vt8Eg0Rn9Nv0Oe7Jx8Fx0Cx7Zh0 inside the data\r\n";
    TempFileOfTest dumpFile("quorvel-test.dmp");
    const std::wstring& path = dumpFile.wide;
    {
        std::ofstream out(dumpFile.narrow, std::ios::binary);
        out << dump;
    }
    const std::wstring host = L"localhost:" + std::to_wstring(s_fake->Port("good"));
    WriteSettingString(L"Services", L"CrashReportHost", host.c_str());
    InstallNetTransport();
    int status = 0;
    EXPECT_EQ(kNetDone, UploadCrashDump(nullptr, path.c_str(), L"Quorvel-crash-1.dmp", &status));
    EXPECT_EQ(500, status);
    EXPECT_TRUE(dump == ReadFileBytes(s_fake->PathOf("fake\\uploads\\Quorvel-crash-1.dmp")));
    SetDumpUploadFunction(nullptr);
    SetHttpGetFunction(nullptr);
    SetHttpsRequestFunction(nullptr);
}

TEST(NetConnectionTest, MailTextGoesOutThroughAPlainConnection)
{
    LoopbackServer server([](LoopbackPeer& peer) { peer.ReadAll(); });
    std::string got;
    LNullTaskContext task;
    {
        TlsConnection connection;
        ASSERT_EQ(kNetDone,
                  connection.ConnectHostA(task, ("127.0.0.1:" + std::to_string(server.Port())).c_str(), 25, 5000));
        int result = -1;
        EXPECT_EQ(&result, SendMailText(&result, task, connection, "EHLO quorvel\r\n"));
        EXPECT_EQ(kNetDone, result);
    }
}

} // namespace
