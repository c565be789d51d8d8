#include "net/Sockets.h"

#include "net/TlsConnection.h"

#include "foundation/text/LByteString.h"
#include "foundation/threads/LNullTaskContext.h"
#include "testsupport/LoopbackServer.h"
#include "testsupport/NetEnvironmentDouble.h"
#include "testsupport/RecordingTaskContext.h"
#include "testsupport/StoppedTaskContext.h"

#include <gtest/gtest.h>

#include <string>

namespace {

sockaddr_in LoopbackAddress(uint16_t port, const char* address = "127.0.0.1")
{
    sockaddr_in out = {};
    out.sin_family = AF_INET;
    out.sin_port = htons(port);
    out.sin_addr.s_addr = inet_addr(address);
    return out;
}

// A task context that asks to stop once a given time has passed.
class StopAfterTask : public LNullTaskContext {
public:
    explicit StopAfterTask(DWORD ms) : m_start(GetTickCount()), m_ms(ms) {}
    bool IsStopRequested() override { return GetTickCount() - m_start >= m_ms; }

private:
    DWORD m_start;
    DWORD m_ms;
};

TEST(SocketTest, HostTextsGiveTheirPortAndDottedAddressesAskNoResolver)
{
    NetEnvironmentDouble names;
    names.Map("example.test", {"10.0.0.1"});
    HostAddressList list = {};
    ParseHostAddresses("example.test:8080", 80, list);
    EXPECT_EQ(8080, list.port);
    ASSERT_EQ(1u, list.count);
    EXPECT_EQ(inet_addr("10.0.0.1"), list.addresses[0]);
    ParseHostAddresses("example.test", 80, list);
    EXPECT_EQ(80, list.port);
    EXPECT_EQ(2, names.LookUps());
    ParseHostAddressesW(L"127.0.0.1:81", 80, list);
    EXPECT_EQ(81, list.port);
    ASSERT_EQ(1u, list.count);
    EXPECT_EQ(inet_addr("127.0.0.1"), list.addresses[0]);
    EXPECT_EQ(2, names.LookUps()); // the dotted address asked nobody
    ParseHostAddresses("unknown.test", 80, list);
    EXPECT_EQ(0u, list.count);
    wchar_t host[260];
    EXPECT_EQ(587, ParseHostPortW(L"mail.test:587", 25, host));
    EXPECT_STREQ(L"mail.test", host);
    EXPECT_EQ(25, ParseHostPortW(L"mail.test", 25, host));
}

TEST(SocketTest, OfFiveAddressesTheFirstFourAreTriedInOrder)
{
    // Nothing listens on .2 to .4; the fourth address has a server, and so has the fifth.
    LoopbackServer fourth([](LoopbackPeer& peer) { peer.ReadAll(); }, "127.0.0.5");
    ASSERT_TRUE(fourth.Listening());
    LoopbackServer fifth([](LoopbackPeer& peer) { peer.ReadAll(); }, "127.0.0.6", fourth.Port());
    ASSERT_TRUE(fifth.Listening());
    NetEnvironmentDouble names;
    names.Map("five.test", {"127.0.0.2", "127.0.0.3", "127.0.0.4", "127.0.0.5", "127.0.0.6"});
    names.Map("late.test", {"127.0.0.2", "127.0.0.3", "127.0.0.4", "127.0.0.7", "127.0.0.6"});
    LNullTaskContext task;
    TlsConnection connection;
    const std::string five = "five.test:" + std::to_string(fourth.Port());
    ASSERT_EQ(kNetDone, connection.ConnectHostA(task, five.c_str(), 80, 5000));
    sockaddr_in peer = {};
    int length = sizeof(peer);
    getpeername(connection.Socket(), reinterpret_cast<sockaddr*>(&peer), &length);
    EXPECT_EQ(inet_addr("127.0.0.5"), peer.sin_addr.s_addr);
    // Only the fifth address answers: it is never tried.
    const std::string late = "late.test:" + std::to_string(fourth.Port());
    EXPECT_EQ(kNetFailed, connection.ConnectHostA(task, late.c_str(), 80, 5000));
    EXPECT_EQ(INVALID_SOCKET, connection.Socket());
}

TEST(SocketTest, LinesEndAtLineFeedsOrTheClose)
{
    struct Case {
        const char* sent;
        int result;
        const char* line;
    };
    const Case cases[] = {
            {"abc\r\nrest", kNetDone, "abc"},
            {"abc\nrest", kNetDone, "abc"},
            {"abc", kNetDone, "abc"}, // then the close
            {"", kNetFailed, ""},     // closed before any byte
            {"a\rb\n", kNetDone, "a\rb"},
            {"0123456789012345678901234567890123456789012345678901234567890123456789\r\nx", kNetDone,
             "0123456789012345678901234567890123456789012345678901234567890123456789"},
    };
    for (const Case& c : cases) {
        const std::string sent = c.sent;
        LoopbackServer server([sent](LoopbackPeer& peer) { peer.Send(sent); });
        LNullTaskContext task;
        SOCKET socket = INVALID_SOCKET;
        ASSERT_EQ(kNetDone, ConnectWithTimeout(socket, task, LoopbackAddress(server.Port()), 5000));
        LByteString line;
        EXPECT_EQ(c.result, ReceiveLine(task, socket, line, 5000)) << c.sent;
        EXPECT_STREQ(c.line, line.Text()) << c.sent;
        // What follows the line stays in the socket.
        const char* rest = std::strchr(c.sent, '\n');
        if (c.result == kNetDone && rest && rest[1]) {
            char buffer[16] = {};
            uint32_t received = 0;
            EXPECT_EQ(kNetDone, ReceiveExactly(task, socket, buffer, static_cast<uint32_t>(std::strlen(rest + 1)), 5000,
                                               received));
            EXPECT_STREQ(rest + 1, buffer);
        }
        CloseSocket(socket);
    }
}

TEST(SocketTest, FixedLinesKeep259CharactersAndDropTheRest)
{
    const std::string longLine(300, 'x');
    LoopbackServer server([&](LoopbackPeer& peer) { peer.Send(longLine + "\r\nnext\r\n"); });
    LNullTaskContext task;
    SOCKET socket = INVALID_SOCKET;
    ASSERT_EQ(kNetDone, ConnectWithTimeout(socket, task, LoopbackAddress(server.Port()), 5000));
    char line[260];
    EXPECT_EQ(kNetDone, ReceiveLineFixed(task, socket, line, 5000));
    EXPECT_EQ(std::string(259, 'x'), line);
    EXPECT_EQ(kNetDone, ReceiveLineFixed(task, socket, line, 5000));
    EXPECT_STREQ("next", line);
    CloseSocket(socket);
}

TEST(SocketTest, GrowingLinesRefuseMoreThan8Kilobytes)
{
    const std::string longLine(9000, 'y');
    LoopbackServer server([&](LoopbackPeer& peer) { peer.Send(longLine + "\r\n"); });
    LNullTaskContext task;
    SOCKET socket = INVALID_SOCKET;
    ASSERT_EQ(kNetDone, ConnectWithTimeout(socket, task, LoopbackAddress(server.Port()), 5000));
    LByteString line;
    EXPECT_EQ(kNetFailed, ReceiveLine(task, socket, line, 5000));
    CloseSocket(socket);
}

TEST(SocketTest, StopsAndTimeOutsEndWaits)
{
    LoopbackServer silent([](LoopbackPeer& peer) { peer.Hold(20000); });
    SOCKET socket = INVALID_SOCKET;
    LNullTaskContext plain;
    ASSERT_EQ(kNetDone, ConnectWithTimeout(socket, plain, LoopbackAddress(silent.Port()), 5000));
    char buffer[8];
    uint32_t received = 7;
    // A receive of nothing is done at once, without waiting.
    EXPECT_EQ(kNetDone, ReceiveSome(plain, socket, buffer, 0, 60000, received));
    EXPECT_EQ(0u, received);
    // A stop asked 100 ms into the wait ends it at the next 200 ms slice.
    StopAfterTask stopping(100);
    DWORD start = GetTickCount();
    EXPECT_EQ(kNetStopped, ReceiveSome(stopping, socket, buffer, sizeof(buffer), 60000, received));
    EXPECT_LT(GetTickCount() - start, 1500u); // generous: the slice is 200 ms
    // A silent server with a 1,000 ms time-out fails after about that time.
    start = GetTickCount();
    EXPECT_EQ(kNetFailed, ReceiveSome(plain, socket, buffer, sizeof(buffer), 1000, received));
    const DWORD elapsed = GetTickCount() - start;
    EXPECT_GE(elapsed, 950u);
    EXPECT_LT(elapsed, 4000u);
    CloseSocket(socket);
    // A stopped task does not connect at all; the slot is left empty.
    StoppedContext stopped;
    EXPECT_EQ(kNetStopped, ConnectWithTimeout(socket, stopped, LoopbackAddress(silent.Port()), 5000));
    EXPECT_EQ(INVALID_SOCKET, socket);
    // An address nobody listens on fails.
    LoopbackServer closed([](LoopbackPeer&) {});
    const uint16_t unused = closed.Port();
    EXPECT_EQ(kNetFailed, ConnectWithTimeout(socket, plain, LoopbackAddress(unused, "127.0.0.8"), 2000));
    EXPECT_EQ(INVALID_SOCKET, socket);
}

TEST(SocketTest, MailExchangerUsesAnExplicitPortOrFallsBackToTheDomain)
{
    NetEnvironmentDouble names;
    names.Map("mail.test", {"10.1.2.3"});
    names.Map("mx.test", {"10.9.9.9"});
    NetEnvironment table = GetNetEnvironment();
    static int queries = 0;
    queries = 0;
    table.queryMailExchanger = [](const wchar_t* domain, wchar_t* exchanger) {
        ++queries;
        if (std::wcscmp(domain, L"withmx.test") != 0)
            return false;
        std::wcscpy(exchanger, L"mx.test");
        return true;
    };
    const NetEnvironment previous = SetNetEnvironment(table);
    sockaddr_in address = {};
    ResolveMailExchanger(L"mail.test:587", address);
    EXPECT_EQ(0, queries);
    EXPECT_EQ(587, ntohs(address.sin_port));
    EXPECT_EQ(inet_addr("10.1.2.3"), address.sin_addr.s_addr);
    ResolveMailExchanger(L"mail.test", address);
    EXPECT_EQ(1, queries);
    EXPECT_EQ(25, ntohs(address.sin_port));
    EXPECT_EQ(inet_addr("10.1.2.3"), address.sin_addr.s_addr);
    ResolveMailExchanger(L"withmx.test", address);
    EXPECT_EQ(inet_addr("10.9.9.9"), address.sin_addr.s_addr);
    SetNetEnvironment(previous);
}

} // namespace
