#include "net/TlsConnection.h"

#include "foundation/text/LByteString.h"
#include "foundation/text/TextHelpers.h"
#include "foundation/threads/LNullTaskContext.h"

#include <wincrypt.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr uint32_t kHandshakeBudgetMs = 60000;
constexpr uint32_t kAddressConnectMs = 60000;
constexpr uint32_t kHandshakeReadBytes = 2048;
// Replay and sequence detection, confidentiality, provider-allocated output, extended errors, stream.
constexpr ULONG kHandshakeRequest = ISC_REQ_REPLAY_DETECT | ISC_REQ_SEQUENCE_DETECT | ISC_REQ_CONFIDENTIALITY |
                                    ISC_REQ_ALLOCATE_MEMORY | ISC_REQ_EXTENDED_ERROR | ISC_REQ_STREAM;
#ifndef SP_PROT_TLS1_3_CLIENT
#define SP_PROT_TLS1_3_CLIENT 0x00002000
#endif

void ClearHandle(SecHandle& handle)
{
    handle.dwLower = static_cast<ULONG_PTR>(-1);
    handle.dwUpper = static_cast<ULONG_PTR>(-1);
}

bool GrowBlock(char*& block, uint32_t& capacity, uint32_t bytes)
{
    if (capacity >= bytes)
        return true;
    char* grown = static_cast<char*>(std::realloc(block, bytes));
    if (!grown)
        return false;
    block = grown;
    capacity = bytes;
    return true;
}

} // namespace

int TlsPeerCheck(CtxtHandle& context, const wchar_t* host)
{
    PCCERT_CONTEXT certificate = nullptr;
    if (QueryContextAttributesW(&context, SECPKG_ATTR_REMOTE_CERT_CONTEXT, &certificate) != SEC_E_OK || !certificate)
        return kNetFailed;
    int result = kNetFailed;
    CERT_CHAIN_PARA chainPara = {};
    chainPara.cbSize = sizeof(chainPara);
    PCCERT_CHAIN_CONTEXT chain = nullptr;
    if (CertGetCertificateChain(nullptr, certificate, nullptr, certificate->hCertStore, &chainPara, 0, nullptr,
                                &chain) &&
        chain) {
        SSL_EXTRA_CERT_CHAIN_POLICY_PARA ssl = {};
        ssl.cbSize = sizeof(ssl);
        ssl.dwAuthType = AUTHTYPE_SERVER;
        ssl.pwszServerName = const_cast<wchar_t*>(host);
        CERT_CHAIN_POLICY_PARA policyPara = {};
        policyPara.cbSize = sizeof(policyPara);
        policyPara.pvExtraPolicyPara = &ssl;
        CERT_CHAIN_POLICY_STATUS status = {};
        status.cbSize = sizeof(status);
        // Every trust error of the chain fails, a partial chain too: some providers' SSL policy passes
        // a chain that ends below any root.
        if (host && host[0] && chain->TrustStatus.dwErrorStatus == CERT_TRUST_NO_ERROR &&
            CertVerifyCertificateChainPolicy(CERT_CHAIN_POLICY_SSL, chain, &policyPara, &status) && status.dwError == 0)
            result = kNetDone;
        CertFreeCertificateChain(chain);
    }
    CertFreeCertificateContext(certificate);
    return result;
}

TlsConnection::TlsConnection()
{
    ClearHandle(m_context);
    ClearHandle(m_credentials);
    StartWinsock();
}

TlsConnection::~TlsConnection()
{
    Reset();
    if (m_haveCredentials)
        FreeCredentialsHandle(&m_credentials);
    std::free(m_sendBuffer);
    std::free(m_plain);
    std::free(m_receive);
}

void TlsConnection::DeleteContext()
{
    if (HasContext())
        DeleteSecurityContext(&m_context);
    ClearHandle(m_context);
}

void TlsConnection::Reset()
{
    m_receiveCount = 0;
    m_plainCount = 0;
    m_plainRead = 0;
    DeleteContext();
    CloseSocket(m_socket);
}

void TlsConnection::SetTargetHost(const wchar_t* host)
{
    CopyToBufferW(m_host, host, 260);
}

void TlsConnection::AdoptSocket(SOCKET socket)
{
    Reset();
    m_socket = socket;
}

int TlsConnection::ConnectHost(LTaskContext& task, const wchar_t* hostText, uint16_t defaultPort, uint32_t timeoutMs)
{
    Reset();
    wchar_t host[260];
    ParseHostPortW(hostText, defaultPort, host);
    SetTargetHost(host);
    HostAddressList list;
    ParseHostAddressesW(hostText, defaultPort, list);
    return ConnectAnyAddress(list, m_socket, task, timeoutMs);
}

int TlsConnection::ConnectHostA(LTaskContext& task, const char* hostText, uint16_t defaultPort, uint32_t timeoutMs)
{
    wchar_t wide[260] = {};
    if (hostText && MultiByteToWideChar(CP_UTF8, 0, hostText, -1, wide, 260) <= 0)
        wide[0] = 0;
    wide[259] = 0;
    return ConnectHost(task, wide, defaultPort, timeoutMs);
}

int TlsConnection::ConnectAddresses(LTaskContext& task, const HostAddressList& list, const wchar_t* host)
{
    Reset();
    SetTargetHost(host);
    return ConnectAnyAddress(list, m_socket, task, kAddressConnectMs);
}

int TlsConnection::ConnectAddress(LTaskContext& task, const wchar_t* host, const sockaddr_in& address)
{
    Reset();
    SetTargetHost(host);
    return ConnectWithTimeout(m_socket, task, address, kAddressConnectMs);
}

bool TlsConnection::AcquireCredentials()
{
    if (m_haveCredentials)
        return true;
    // TLS 1.2, and 1.3 where the provider has it; a provider that refuses 1.3 gets 1.2 alone.
    const DWORD protocols[] = {SP_PROT_TLS1_2_CLIENT | SP_PROT_TLS1_3_CLIENT, SP_PROT_TLS1_2_CLIENT};
    for (DWORD enabled : protocols) {
        SCHANNEL_CRED credentials = {};
        credentials.dwVersion = SCHANNEL_CRED_VERSION;
        credentials.grbitEnabledProtocols = enabled;
        credentials.dwFlags = SCH_CRED_NO_DEFAULT_CREDS;
        TimeStamp expiry;
        if (AcquireCredentialsHandleW(nullptr, const_cast<wchar_t*>(UNISP_NAME_W), SECPKG_CRED_OUTBOUND, nullptr,
                                      &credentials, nullptr, nullptr, &m_credentials, &expiry) == SEC_E_OK) {
            m_haveCredentials = true;
            return true;
        }
    }
    ClearHandle(m_credentials);
    return false;
}

bool TlsConnection::GrowReceiveBuffer(uint32_t bytes)
{
    return GrowBlock(m_receive, m_receiveCapacity, bytes);
}

int TlsConnection::ReceiveRaw(LTaskContext& task, void* buffer, uint32_t count, uint32_t timeoutMs, uint32_t& received)
{
    if (count > 0)
        ++m_socketReads;
    return ReceiveSome(task, m_socket, buffer, count, timeoutMs, received);
}

int TlsConnection::Handshake(LTaskContext& task, bool newContext, uint32_t timeoutMs)
{
    if (m_socket == INVALID_SOCKET || !m_haveCredentials)
        return kNetFailed;
    const DWORD start = GetTickCount();
    std::vector<char> input;
    bool first = true;
    for (;;) {
        SecBuffer inBuffers[2] = {};
        inBuffers[0].BufferType = SECBUFFER_TOKEN;
        inBuffers[0].cbBuffer = static_cast<unsigned long>(input.size());
        inBuffers[0].pvBuffer = input.data();
        inBuffers[1].BufferType = SECBUFFER_EMPTY;
        SecBufferDesc inDesc = {SECBUFFER_VERSION, 2, inBuffers};
        SecBuffer outBuffer = {0, SECBUFFER_TOKEN, nullptr};
        SecBufferDesc outDesc = {SECBUFFER_VERSION, 1, &outBuffer};
        ULONG attributes = 0;
        const bool create = first && newContext;
        const SECURITY_STATUS status =
                InitializeSecurityContextW(&m_credentials, create ? nullptr : &m_context, m_host, kHandshakeRequest, 0,
                                           0, first ? nullptr : &inDesc, 0, &m_context, &outDesc, &attributes, nullptr);
        first = false;
        std::vector<char> token;
        if (outBuffer.pvBuffer) {
            token.assign(static_cast<char*>(outBuffer.pvBuffer),
                         static_cast<char*>(outBuffer.pvBuffer) + outBuffer.cbBuffer);
            FreeContextBuffer(outBuffer.pvBuffer);
        }
        const bool extra = inBuffers[1].BufferType == SECBUFFER_EXTRA && inBuffers[1].cbBuffer > 0 &&
                           inBuffers[1].cbBuffer <= input.size();
        auto remaining = [&]() -> uint32_t {
            const DWORD elapsed = GetTickCount() - start;
            return elapsed >= timeoutMs ? 0 : timeoutMs - elapsed;
        };
        if (status == SEC_E_OK) {
            if (extra) {
                const uint32_t bytes = inBuffers[1].cbBuffer;
                if (!GrowReceiveBuffer(m_receiveCount + bytes))
                    return kNetFailed;
                std::memcpy(m_receive + m_receiveCount, input.data() + input.size() - bytes, bytes);
                m_receiveCount += bytes;
            }
            if (!token.empty())
                return SendAll(task, m_socket, token.data(), static_cast<uint32_t>(token.size()), remaining());
            return kNetDone;
        }
        if (status == SEC_I_CONTINUE_NEEDED || status == SEC_E_INCOMPLETE_MESSAGE) {
            if (!token.empty()) {
                const uint32_t budget = remaining();
                if (budget == 0) {
                    DeleteContext();
                    return kNetFailed;
                }
                const int sent = SendAll(task, m_socket, token.data(), static_cast<uint32_t>(token.size()), budget);
                if (sent != kNetDone)
                    return sent;
            }
            if (status == SEC_I_CONTINUE_NEEDED) {
                if (extra) {
                    // The unread tail becomes the whole input; the provider takes it without a read.
                    input.erase(input.begin(), input.end() - inBuffers[1].cbBuffer);
                    continue;
                }
                input.clear();
            }
            const uint32_t budget = remaining();
            if (budget == 0) {
                DeleteContext();
                return kNetFailed;
            }
            char piece[kHandshakeReadBytes];
            uint32_t got = 0;
            const int read = ReceiveRaw(task, piece, sizeof(piece), budget, got);
            if (read != kNetDone) {
                if (newContext)
                    DeleteContext();
                return read;
            }
            input.insert(input.end(), piece, piece + got);
            continue;
        }
        if (status == SEC_I_INCOMPLETE_CREDENTIALS)
            continue;
        if (status == SEC_I_CONTEXT_EXPIRED) {
            if (newContext) {
                DeleteContext();
                return kNetFailed;
            }
            if (!token.empty())
                SendAll(task, m_socket, token.data(), static_cast<uint32_t>(token.size()), remaining());
            return kNetDone;
        }
        if (status < 0) {
            DeleteContext();
            return kNetFailed;
        }
    }
}

bool TlsConnection::QueryStreamSizes()
{
    if (QueryContextAttributesW(&m_context, SECPKG_ATTR_STREAM_SIZES, &m_sizes) != SEC_E_OK) {
        Reset();
        return false;
    }
    const uint64_t record = uint64_t(m_sizes.cbHeader) + m_sizes.cbMaximumMessage + m_sizes.cbTrailer;
    if (record > 0x100000 || !GrowReceiveBuffer(static_cast<uint32_t>(record))) {
        Reset();
        return false;
    }
    return true;
}

bool TlsConnection::StartTls()
{
    LNullTaskContext quiet;
    if (!AcquireCredentials())
        return false;
    m_receiveCount = 0;
    m_plainCount = 0;
    m_plainRead = 0;
    if (Handshake(quiet, true, kHandshakeBudgetMs) != kNetDone || !HasContext()) {
        Reset();
        return false;
    }
    if (TlsPeerCheck(m_context, m_host) != kNetDone) {
        Reset();
        return false;
    }
    return QueryStreamSizes();
}

int* TlsConnection::Send(int* result, LTaskContext& task, const void* data, uint32_t count, uint32_t timeoutMs)
{
    *result = SendData(task, data, count, timeoutMs);
    return result;
}

int TlsConnection::SendData(LTaskContext& task, const void* data, uint32_t count, uint32_t timeoutMs)
{
    if (!HasContext())
        return SendAll(task, m_socket, data, count, timeoutMs);
    const uint32_t record = m_sizes.cbHeader + m_sizes.cbMaximumMessage + m_sizes.cbTrailer;
    if (m_sizes.cbMaximumMessage == 0 || !GrowBlock(m_sendBuffer, m_sendCapacity, record))
        return kNetFailed;
    const char* bytes = static_cast<const char*>(data);
    do {
        const uint32_t piece = count < m_sizes.cbMaximumMessage ? count : m_sizes.cbMaximumMessage;
        std::memcpy(m_sendBuffer + m_sizes.cbHeader, bytes, piece);
        SecBuffer buffers[4] = {};
        buffers[0] = {m_sizes.cbHeader, SECBUFFER_STREAM_HEADER, m_sendBuffer};
        buffers[1] = {piece, SECBUFFER_DATA, m_sendBuffer + m_sizes.cbHeader};
        buffers[2] = {m_sizes.cbTrailer, SECBUFFER_STREAM_TRAILER, m_sendBuffer + m_sizes.cbHeader + piece};
        buffers[3] = {0, SECBUFFER_EMPTY, nullptr};
        SecBufferDesc desc = {SECBUFFER_VERSION, 4, buffers};
        if (EncryptMessage(&m_context, 0, &desc, 0) != SEC_E_OK)
            return kNetFailed;
        const uint32_t total = buffers[0].cbBuffer + buffers[1].cbBuffer + buffers[2].cbBuffer;
        // The provider may size the header and trailer below their maximum: the three are sent as one run.
        if (buffers[1].pvBuffer != m_sendBuffer + buffers[0].cbBuffer)
            std::memmove(m_sendBuffer + buffers[0].cbBuffer, buffers[1].pvBuffer, buffers[1].cbBuffer);
        if (buffers[2].pvBuffer != m_sendBuffer + buffers[0].cbBuffer + buffers[1].cbBuffer)
            std::memmove(m_sendBuffer + buffers[0].cbBuffer + buffers[1].cbBuffer, buffers[2].pvBuffer,
                         buffers[2].cbBuffer);
        const int sent = SendAll(task, m_socket, m_sendBuffer, total, timeoutMs);
        if (sent != kNetDone)
            return sent;
        bytes += piece;
        count -= piece;
    } while (count > 0);
    return kNetDone;
}

int TlsConnection::SendString(LTaskContext& task, const char* text, uint32_t timeoutMs)
{
    return SendData(task, text, static_cast<uint32_t>(std::strlen(text)), timeoutMs);
}

int TlsConnection::SendBytes(LTaskContext& task, const LByteString& bytes, uint32_t timeoutMs)
{
    if (bytes.IsEmpty())
        return kNetDone;
    return SendData(task, bytes.characters, bytes.length, timeoutMs);
}

int TlsConnection::Receive(LTaskContext& task, void* buffer, uint32_t count, uint32_t& received, uint32_t timeoutMs)
{
    received = 0;
    if (!HasContext())
        return ReceiveRaw(task, buffer, count, timeoutMs, received);
    if (count == 0)
        return kNetDone;
    char* out = static_cast<char*>(buffer);
    if (m_plainRead < m_plainCount) {
        const uint32_t take = m_plainCount - m_plainRead < count ? m_plainCount - m_plainRead : count;
        std::memcpy(out, m_plain + m_plainRead, take);
        m_plainRead += take;
        received = take;
        // Buffered text answers the call at once; the socket is read only when nothing is buffered.
        return kNetDone;
    }
    bool peerClosed = false;
    bool needRead = m_receiveCount == 0;
    for (;;) {
        if (needRead) {
            if (task.IsStopRequested())
                return kNetStopped;
            if (m_receiveCount == 0) {
                const int waited = WaitReadable(task, m_socket, timeoutMs);
                if (waited != kNetDone)
                    return waited;
            }
            if (m_receiveCount == m_receiveCapacity && !GrowReceiveBuffer(m_receiveCapacity + 0x4000))
                return kNetFailed;
            uint32_t got = 0;
            const int read =
                    ReceiveRaw(task, m_receive + m_receiveCount, m_receiveCapacity - m_receiveCount, timeoutMs, got);
            if (read == kNetStopped)
                return kNetStopped;
            if (read != kNetDone)
                peerClosed = true;
            m_receiveCount += got;
            if (m_receiveCount == 0)
                return kNetFailed;
        }
        SecBuffer buffers[4] = {};
        buffers[0] = {m_receiveCount, SECBUFFER_DATA, m_receive};
        SecBufferDesc desc = {SECBUFFER_VERSION, 4, buffers};
        const SECURITY_STATUS status = DecryptMessage(&m_context, &desc, 0, nullptr);
        if (status == SEC_E_INCOMPLETE_MESSAGE) {
            if (peerClosed)
                return kNetFailed;
            needRead = true;
            continue;
        }
        if (status == SEC_I_CONTEXT_EXPIRED) {
            m_receiveCount = 0;
            if (Shutdown(task, timeoutMs) == kNetStopped)
                return kNetStopped;
            return received > 0 ? kNetDone : kNetFailed;
        }
        if (status != SEC_E_OK && status != SEC_I_RENEGOTIATE)
            return kNetFailed;
        const SecBuffer* data = nullptr;
        const SecBuffer* extra = nullptr;
        for (const SecBuffer& piece : buffers) {
            if (piece.BufferType == SECBUFFER_DATA && !data)
                data = &piece;
            else if (piece.BufferType == SECBUFFER_EXTRA && piece.cbBuffer > 0 && !extra)
                extra = &piece;
        }
        if (data && data->cbBuffer > 0) {
            const uint32_t take = data->cbBuffer < count ? data->cbBuffer : count;
            std::memcpy(out, data->pvBuffer, take);
            received = take;
            const uint32_t rest = data->cbBuffer - take;
            if (rest > 0) {
                if (!GrowBlock(m_plain, m_plainCapacity, rest))
                    return kNetFailed;
                std::memcpy(m_plain, static_cast<const char*>(data->pvBuffer) + take, rest);
            }
            m_plainCount = rest;
            m_plainRead = 0;
        }
        if (extra && extra->cbBuffer <= m_receiveCount) {
            std::memmove(m_receive, m_receive + (m_receiveCount - extra->cbBuffer), extra->cbBuffer);
            m_receiveCount = extra->cbBuffer;
        } else {
            m_receiveCount = 0;
        }
        if (received > 0)
            return kNetDone;
        if (peerClosed && m_receiveCount == 0)
            return kNetFailed;
        needRead = m_receiveCount == 0;
    }
}

int TlsConnection::ReceiveExactly(LTaskContext& task, void* buffer, uint32_t count, uint32_t timeoutMs,
                                  uint32_t* received)
{
    uint32_t done = 0;
    int result = kNetDone;
    while (done < count) {
        if (task.IsStopRequested()) {
            result = kNetStopped;
            break;
        }
        uint32_t got = 0;
        result = Receive(task, static_cast<char*>(buffer) + done, count - done, got, timeoutMs);
        done += got;
        if (result != kNetDone)
            break;
    }
    if (received)
        *received = done;
    return done == count ? kNetDone : (result == kNetDone ? kNetFailed : result);
}

int TlsConnection::ReceiveLineInto(LTaskContext& task, LByteString* grow, char* fixed, uint32_t timeoutMs)
{
    uint32_t fixedLength = 0;
    bool any = false;
    bool tooLong = false;
    auto store = [&](char byte) {
        if (grow) {
            if (grow->length >= kMaxLineBytes)
                tooLong = true;
            else
                grow->AppendChar(byte);
        } else if (fixedLength < 259)
            fixed[fixedLength++] = byte;
    };
    bool heldCarriageReturn = false;
    for (;;) {
        // One byte at a time, so nothing behind the line end is taken; buffered plain text makes it cheap.
        char pair[1];
        uint32_t got = 0;
        const int result = Receive(task, pair, 1, got, timeoutMs);
        if (result == kNetStopped)
            return kNetStopped;
        if (result != kNetDone) {
            if (heldCarriageReturn)
                store('\r');
            if (fixed)
                fixed[fixedLength] = 0;
            return any ? kNetDone : kNetFailed;
        }
        if (tooLong)
            return kNetFailed;
        for (uint32_t i = 0; i < got; ++i) {
            any = true;
            const char byte = pair[i];
            if (heldCarriageReturn) {
                if (byte == '\n') {
                    if (fixed)
                        fixed[fixedLength] = 0;
                    return kNetDone;
                }
                store('\r');
                heldCarriageReturn = byte == '\r';
                if (!heldCarriageReturn)
                    store(byte);
                continue;
            }
            if (byte == '\r')
                heldCarriageReturn = true;
            else
                store(byte);
        }
    }
}

int TlsConnection::ReceiveLine(LTaskContext& task, LByteString& line, uint32_t timeoutMs)
{
    line.length = 0;
    line.Reserve(260);
    if (line.characters)
        line.characters[0] = 0;
    if (!HasContext())
        return ::ReceiveLine(task, m_socket, line, timeoutMs);
    return ReceiveLineInto(task, &line, nullptr, timeoutMs);
}

int TlsConnection::ReceiveLineFixed(LTaskContext& task, char* line, uint32_t timeoutMs)
{
    line[0] = 0;
    if (!HasContext())
        return ::ReceiveLineFixed(task, m_socket, line, timeoutMs);
    return ReceiveLineInto(task, nullptr, line, timeoutMs);
}

int TlsConnection::Shutdown(LTaskContext& task, uint32_t timeoutMs)
{
    if (!HasContext())
        return kNetDone;
    DWORD code = SCHANNEL_SHUTDOWN;
    SecBuffer buffer = {sizeof(code), SECBUFFER_TOKEN, &code};
    SecBufferDesc desc = {SECBUFFER_VERSION, 1, &buffer};
    int result = kNetFailed;
    if (ApplyControlToken(&m_context, &desc) == SEC_E_OK)
        result = Handshake(task, false, timeoutMs);
    DeleteContext();
    return result;
}
