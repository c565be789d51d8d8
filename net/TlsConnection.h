// One TCP connection with an optional TLS layer through the system's Schannel provider. Until
// StartTls succeeds its operations are the plain socket operations; afterwards they encrypt and
// decrypt TLS records. StartTls offers TLS 1.2 and later only and, after the handshake, checks the
// server's certificate chain against the system's roots and its name against the target host
// (TlsPeerCheck), whatever the provider itself checked. Owned by its caller, usually for one request.
#pragma once

#include "net/Sockets.h"

#include "foundation/web/NetConnection.h"

#define SECURITY_WIN32
#include <security.h>
#include <schannel.h>

#include <cstdint>

class LByteString;

// 0 when the certificate the server of context presented chains to a trusted root and names host.
int TlsPeerCheck(CtxtHandle& context, const wchar_t* host);

class TlsConnection : public NetConnection {
public:
    TlsConnection();
    ~TlsConnection() override;
    TlsConnection(const TlsConnection&) = delete;
    TlsConnection& operator=(const TlsConnection&) = delete;

    // Drops buffered bytes, deletes the security context and closes the socket; credentials and
    // buffers stay, so the object can connect again.
    void Reset();
    // "host" or "host:port" (default port otherwise): the host without its port becomes the target
    // name of the server check; the host's addresses are tried in order, timeoutMs each.
    int ConnectHost(LTaskContext& task, const wchar_t* hostText, uint16_t defaultPort, uint32_t timeoutMs);
    int ConnectHostA(LTaskContext& task, const char* hostText, uint16_t defaultPort, uint32_t timeoutMs);
    int ConnectAddresses(LTaskContext& task, const HostAddressList& list, const wchar_t* host);
    int ConnectAddress(LTaskContext& task, const wchar_t* host, const sockaddr_in& address);
    // The name the server check compares the certificate with.
    void SetTargetHost(const wchar_t* host);
    // Takes a connected socket (closed with the connection), after a Reset.
    void AdoptSocket(SOCKET socket);
    // Runs the handshake on the connected socket; false (connection reset) when it fails or the
    // server's certificate does not pass TlsPeerCheck.
    bool StartTls();

    int* Send(int* result, LTaskContext& task, const void* data, uint32_t count, uint32_t timeoutMs) override;
    int SendData(LTaskContext& task, const void* data, uint32_t count, uint32_t timeoutMs);
    int SendString(LTaskContext& task, const char* text, uint32_t timeoutMs);
    // An empty string sends nothing.
    int SendBytes(LTaskContext& task, const LByteString& bytes, uint32_t timeoutMs);
    // At most count bytes: buffered plain text first, then at most one newly decrypted record.
    int Receive(LTaskContext& task, void* buffer, uint32_t count, uint32_t& received, uint32_t timeoutMs);
    // Repeats Receive until count bytes came (0); received (when given) is what came before a stop or failure.
    int ReceiveExactly(LTaskContext& task, void* buffer, uint32_t count, uint32_t timeoutMs,
                       uint32_t* received = nullptr);
    // One line without its line end (CR LF, or LF on a plain connection); the bytes behind it stay
    // buffered or in the socket.
    int ReceiveLine(LTaskContext& task, LByteString& line, uint32_t timeoutMs);
    int ReceiveLineFixed(LTaskContext& task, char* line, uint32_t timeoutMs);
    // Sends the TLS close notification and deletes the context.
    int Shutdown(LTaskContext& task, uint32_t timeoutMs);

    SOCKET Socket() const { return m_socket; }
    bool IsSecured() const { return HasContext(); }
    const wchar_t* TargetHost() const { return m_host; }
    // recv calls made on the socket so far (tests check that buffered data are served without one).
    uint32_t SocketReadsForTesting() const { return m_socketReads; }

private:
    bool HasContext() const
    {
        return m_context.dwLower != static_cast<ULONG_PTR>(-1) || m_context.dwUpper != static_cast<ULONG_PTR>(-1);
    }
    bool AcquireCredentials();
    bool QueryStreamSizes();
    void DeleteContext();
    bool GrowReceiveBuffer(uint32_t bytes);
    int Handshake(LTaskContext& task, bool newContext, uint32_t timeoutMs);
    int ReceiveRaw(LTaskContext& task, void* buffer, uint32_t count, uint32_t timeoutMs, uint32_t& received);
    int ReceiveLineInto(LTaskContext& task, LByteString* grow, char* fixed, uint32_t timeoutMs);

    char* m_receive = nullptr;
    uint32_t m_receiveCapacity = 0;
    uint32_t m_receiveCount = 0;
    char* m_plain = nullptr;
    uint32_t m_plainCapacity = 0;
    uint32_t m_plainCount = 0;
    uint32_t m_plainRead = 0;
    SOCKET m_socket = INVALID_SOCKET;
    CtxtHandle m_context;
    SecPkgContext_StreamSizes m_sizes = {};
    char* m_sendBuffer = nullptr;
    uint32_t m_sendCapacity = 0;
    wchar_t m_host[260] = {};
    CredHandle m_credentials;
    bool m_haveCredentials = false;
    uint32_t m_socketReads = 0;
};
