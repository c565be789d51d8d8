#include "net/Sockets.h"

#include "net/NetEnvironment.h"

#include "foundation/text/LByteString.h"
#include "foundation/text/TextHelpers.h"
#include "foundation/threads/LTaskContext.h"

#include <iphlpapi.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace {

constexpr uint32_t kSliceMs = 200;
constexpr int kSendBufferBytes = 0x40000;
constexpr int kReceiveBufferBytes = 0x80000;
constexpr uint32_t kPeekBytes = 48;

std::atomic<bool> g_winsockStarted{false};
std::mutex g_winsockLock;

// select on one socket for one slice; returns select's answer.
int SelectSlice(SOCKET socket, bool write, bool except, bool& writable, bool& failed)
{
    fd_set writeSet;
    fd_set readSet;
    fd_set exceptSet;
    FD_ZERO(&writeSet);
    FD_ZERO(&readSet);
    FD_ZERO(&exceptSet);
    if (write)
        FD_SET(socket, &writeSet);
    else
        FD_SET(socket, &readSet);
    if (except)
        FD_SET(socket, &exceptSet);
    timeval wait = {0, static_cast<long>(kSliceMs * 1000)};
    const int answer =
            select(0, write ? nullptr : &readSet, write ? &writeSet : nullptr, except ? &exceptSet : nullptr, &wait);
    writable = write && FD_ISSET(socket, &writeSet);
    failed = except && FD_ISSET(socket, &exceptSet);
    return answer;
}

bool IsDottedAddress(const char* text, uint32_t& address)
{
    address = inet_addr(text);
    return address != INADDR_NONE || std::strcmp(text, "255.255.255.255") == 0;
}

// Line targets of ReceiveLineInto: a growing string or a fixed 260-byte text.
struct LineTarget {
    LByteString* grow;
    char* fixed;
    uint32_t fixedLength;

    // False when a growing line passes kMaxLineBytes.
    bool Append(const char* bytes, uint32_t count)
    {
        if (grow) {
            if (grow->length + uint64_t(count) > kMaxLineBytes)
                return false;
            grow->AppendBytes(bytes, count);
            return true;
        }
        const uint32_t room = 259 - fixedLength;
        const uint32_t take = count < room ? count : room;
        std::memcpy(fixed + fixedLength, bytes, take);
        fixedLength += take;
        fixed[fixedLength] = 0;
        return true;
    }
};

int ReceiveLineInto(LTaskContext& task, SOCKET socket, LineTarget& target, uint32_t timeoutMs)
{
    bool anyPiece = false;
    for (;;) {
        char piece[kPeekBytes + 1];
        uint32_t length = 0;
        const int result = PeekLinePiece(task, socket, piece, timeoutMs, length);
        if (result == kNetStopped)
            return kNetStopped;
        if (result != kNetDone)
            return anyPiece ? kNetDone : kNetFailed;
        anyPiece = true;
        if (length > 0 && piece[length - 1] == '\n') {
            --length;
            if (length > 0 && piece[length - 1] == '\r')
                --length;
            return target.Append(piece, length) ? kNetDone : kNetFailed;
        }
        if (!target.Append(piece, length))
            return kNetFailed;
    }
}

} // namespace

int StartWinsock()
{
    if (g_winsockStarted.load())
        return 0;
    std::lock_guard<std::mutex> hold(g_winsockLock);
    if (g_winsockStarted.load())
        return 0;
    WSADATA data;
    const int result = WSAStartup(MAKEWORD(2, 2), &data);
    if (result == 0)
        g_winsockStarted.store(true);
    return result;
}

uint32_t ResolveHostIPv4(const wchar_t* host)
{
    StartWinsock();
    char narrow[260] = {};
    if (!host || WideCharToMultiByte(CP_ACP, 0, host, -1, narrow, sizeof(narrow) - 1, nullptr, nullptr) <= 0)
        return 0;
    uint32_t address = 0;
    if (IsDottedAddress(narrow, address))
        return address;
    return GetNetEnvironment().resolveHost(narrow, &address, 1) ? address : 0;
}

void ParseHostAddresses(const char* hostText, uint16_t defaultPort, HostAddressList& list)
{
    list.port = defaultPort;
    list.count = 0;
    char host[260];
    CopyToBufferA(host, hostText, sizeof(host));
    if (char* colon = std::strchr(host, ':')) {
        *colon = 0;
        list.port = static_cast<uint16_t>(std::atoi(colon + 1));
    }
    uint32_t address = 0;
    if (IsDottedAddress(host, address)) {
        list.addresses[0] = address;
        list.count = 1;
        return;
    }
    list.count = GetNetEnvironment().resolveHost(host, list.addresses, 4);
    if (list.count > 4)
        list.count = 4;
}

void ParseHostAddressesW(const wchar_t* hostText, uint16_t defaultPort, HostAddressList& list)
{
    StartWinsock();
    char narrow[260] = {};
    if (hostText)
        WideCharToMultiByte(CP_UTF8, 0, hostText, -1, narrow, sizeof(narrow) - 1, nullptr, nullptr);
    ParseHostAddresses(narrow, defaultPort, list);
}

uint16_t ParseHostPortW(const wchar_t* hostText, uint16_t defaultPort, wchar_t* host)
{
    CopyToBufferW(host, hostText, 260);
    wchar_t* colon = std::wcschr(host, L':');
    if (!colon)
        return defaultPort;
    *colon = 0;
    return static_cast<uint16_t>(_wtoi(colon + 1));
}

void CloseSocket(SOCKET& socket)
{
    if (socket != INVALID_SOCKET)
        closesocket(socket);
    socket = INVALID_SOCKET;
}

int ConnectWithTimeout(SOCKET& socket, LTaskContext& task, const sockaddr_in& address, uint32_t timeoutMs)
{
    CloseSocket(socket);
    if (task.IsStopRequested())
        return kNetStopped;
    StartWinsock();
    socket = ::socket(AF_INET, SOCK_STREAM, 0);
    if (socket == INVALID_SOCKET)
        return kNetFailed;
    u_long nonBlocking = 1;
    ioctlsocket(socket, FIONBIO, &nonBlocking);
    int sendBytes = kSendBufferBytes;
    int receiveBytes = kReceiveBufferBytes;
    setsockopt(socket, SOL_SOCKET, SO_SNDBUF, reinterpret_cast<const char*>(&sendBytes), sizeof(sendBytes));
    setsockopt(socket, SOL_SOCKET, SO_RCVBUF, reinterpret_cast<const char*>(&receiveBytes), sizeof(receiveBytes));
    int result = kNetFailed;
    sockaddr_in target = address;
    target.sin_port = htons(ConnectPortFor(address.sin_addr.s_addr, ntohs(address.sin_port)));
    if (address.sin_addr.s_addr != INADDR_NONE) {
        if (connect(socket, reinterpret_cast<const sockaddr*>(&target), sizeof(target)) == 0) {
            result = kNetDone;
        } else if (WSAGetLastError() == WSAEWOULDBLOCK) {
            uint32_t remaining = timeoutMs;
            for (;;) {
                bool writable = false;
                bool failed = false;
                const int answer = SelectSlice(socket, true, true, writable, failed);
                if (answer > 0) {
                    result = writable && !failed ? kNetDone : kNetFailed;
                    break;
                }
                if (answer < 0)
                    break;
                if (task.IsStopRequested()) {
                    result = kNetStopped;
                    break;
                }
                if (remaining <= kSliceMs)
                    break;
                remaining -= kSliceMs;
            }
        }
    }
    if (result != kNetDone)
        CloseSocket(socket);
    return result;
}

int ConnectAnyAddress(const HostAddressList& list, SOCKET& socket, LTaskContext& task, uint32_t timeoutMs)
{
    const uint32_t count = list.count < 4 ? list.count : 4;
    for (uint32_t i = 0; i < count; ++i) {
        sockaddr_in address = {};
        address.sin_family = AF_INET;
        address.sin_port = htons(list.port);
        address.sin_addr.s_addr = list.addresses[i];
        const int result = ConnectWithTimeout(socket, task, address, timeoutMs);
        if (result != kNetFailed)
            return result;
    }
    return kNetFailed;
}

int SendAll(LTaskContext& task, SOCKET socket, const void* data, uint32_t count, uint32_t timeoutMs)
{
    if (task.IsStopRequested())
        return kNetStopped;
    const char* bytes = static_cast<const char*>(data);
    uint32_t remaining = timeoutMs;
    while (count > 0) {
        const int piece = count > 0x40000000u ? 0x40000000 : static_cast<int>(count);
        const int sent = send(socket, bytes, piece, 0);
        if (sent == static_cast<int>(count))
            return kNetDone;
        if (sent > 0) {
            bytes += sent;
            count -= static_cast<uint32_t>(sent);
        } else if (WSAGetLastError() != WSAEWOULDBLOCK) {
            return kNetFailed;
        }
        bool writable = false;
        bool failed = false;
        const int answer = SelectSlice(socket, true, false, writable, failed);
        if (answer == 0) {
            if (remaining <= kSliceMs)
                return kNetFailed;
            remaining -= kSliceMs;
        } else if (answer < 0) {
            return kNetFailed;
        }
        if (task.IsStopRequested())
            return kNetStopped;
    }
    return kNetDone;
}

int SendString(LTaskContext& task, SOCKET socket, const char* text, uint32_t timeoutMs)
{
    return SendAll(task, socket, text, static_cast<uint32_t>(std::strlen(text)), timeoutMs);
}

int WaitReadable(LTaskContext& task, SOCKET socket, uint32_t timeoutMs)
{
    uint32_t remaining = timeoutMs;
    for (;;) {
        if (task.IsStopRequested())
            return kNetStopped;
        if (socket == INVALID_SOCKET)
            return kNetFailed;
        bool writable = false;
        bool failed = false;
        if (SelectSlice(socket, false, false, writable, failed) != 0)
            return kNetDone;
        if (remaining <= kSliceMs)
            return kNetFailed;
        remaining -= kSliceMs;
    }
}

int ReceiveSome(LTaskContext& task, SOCKET socket, void* buffer, uint32_t count, uint32_t timeoutMs, uint32_t& received)
{
    received = 0;
    if (count == 0)
        return kNetDone;
    const int piece = count > 0x40000000u ? 0x40000000 : static_cast<int>(count);
    // Data already waiting are taken at once: a wait first would cost a second system call per piece.
    int got = socket == INVALID_SOCKET ? -1 : recv(socket, static_cast<char*>(buffer), piece, 0);
    if (got < 0 && socket != INVALID_SOCKET && WSAGetLastError() == WSAEWOULDBLOCK) {
        const int waited = WaitReadable(task, socket, timeoutMs);
        if (waited != kNetDone)
            return waited;
        got = recv(socket, static_cast<char*>(buffer), piece, 0);
    }
    if (got <= 0)
        return kNetFailed;
    received = static_cast<uint32_t>(got);
    return kNetDone;
}

int ReceiveExactly(LTaskContext& task, SOCKET socket, void* buffer, uint32_t count, uint32_t timeoutMs,
                   uint32_t& received)
{
    received = 0;
    char* bytes = static_cast<char*>(buffer);
    while (received < count) {
        uint32_t got = 0;
        const int result = ReceiveSome(task, socket, bytes + received, count - received, timeoutMs, got);
        received += got;
        if (result != kNetDone)
            return result;
    }
    return kNetDone;
}

int PeekLinePiece(LTaskContext& task, SOCKET socket, char* buffer, uint32_t timeoutMs, uint32_t& length)
{
    length = 0;
    const int waited = WaitReadable(task, socket, timeoutMs);
    if (waited != kNetDone)
        return waited;
    const int peeked = recv(socket, buffer, kPeekBytes, MSG_PEEK);
    if (peeked <= 0)
        return kNetFailed;
    uint32_t take = static_cast<uint32_t>(peeked);
    for (uint32_t i = 0; i < static_cast<uint32_t>(peeked); ++i)
        if (buffer[i] == '\n') {
            take = i + 1;
            break;
        }
    const int got = recv(socket, buffer, static_cast<int>(take), 0);
    if (got <= 0)
        return kNetFailed;
    length = static_cast<uint32_t>(got);
    buffer[length] = 0;
    return kNetDone;
}

int ReceiveLine(LTaskContext& task, SOCKET socket, LByteString& line, uint32_t timeoutMs)
{
    line.length = 0;
    line.Reserve(260);
    if (line.characters)
        line.characters[0] = 0;
    LineTarget target = {&line, nullptr, 0};
    return ReceiveLineInto(task, socket, target, timeoutMs);
}

int ReceiveLineFixed(LTaskContext& task, SOCKET socket, char* line, uint32_t timeoutMs)
{
    line[0] = 0;
    LineTarget target = {nullptr, line, 0};
    return ReceiveLineInto(task, socket, target, timeoutMs);
}

void ResolveMailExchanger(const wchar_t* hostText, sockaddr_in& address)
{
    wchar_t host[260];
    uint16_t port = ParseHostPortW(hostText, 0, host);
    if (port == 0) {
        wchar_t exchanger[260];
        if (GetNetEnvironment().queryMailExchanger(host, exchanger))
            CopyToBufferW(host, exchanger, 260);
        port = 25;
    }
    std::memset(&address, 0, sizeof(address));
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = ResolveHostIPv4(host);
}

uint32_t GetLocalIPv4Address()
{
    StartWinsock();
    char name[260] = {};
    if (gethostname(name, sizeof(name) - 1) != 0)
        return 0;
    const hostent* entry = gethostbyname(name);
    if (!entry || entry->h_addrtype != AF_INET || !entry->h_addr_list[0])
        return 0;
    uint32_t address = 0;
    std::memcpy(&address, entry->h_addr_list[0], 4);
    return address;
}

void GetLocalHostName(wchar_t* name)
{
    StartWinsock();
    const uint32_t address = GetLocalIPv4Address();
    const char* found = nullptr;
    if (const hostent* byAddress = gethostbyaddr(reinterpret_cast<const char*>(&address), 4, AF_INET))
        found = byAddress->h_name;
    char local[260] = {};
    if (!found && gethostname(local, sizeof(local) - 1) == 0)
        if (const hostent* byName = gethostbyname(local))
            found = byName->h_name;
    if (!found)
        found = "127.0.0.1";
    name[0] = 0;
    if (MultiByteToWideChar(CP_ACP, 0, found, -1, name, 260) <= 0)
        name[0] = 0;
    name[259] = 0;
}

void GetLocalMacAddress(uint8_t* address)
{
    std::memset(address, 0, 6);
    ULONG size = 0;
    if (GetAdaptersAddresses(AF_INET, 0, nullptr, nullptr, &size) != ERROR_BUFFER_OVERFLOW || size == 0)
        return;
    auto* adapters = static_cast<IP_ADAPTER_ADDRESSES*>(HeapAlloc(GetProcessHeap(), 0, size));
    if (!adapters)
        return;
    if (GetAdaptersAddresses(AF_INET, 0, nullptr, adapters, &size) == NO_ERROR) {
        const uint32_t length = adapters->PhysicalAddressLength < 6 ? adapters->PhysicalAddressLength : 6;
        std::memcpy(address, adapters->PhysicalAddress, length);
    }
    HeapFree(GetProcessHeap(), 0, adapters);
}
