// The program's socket layer on Winsock 2: IPv4 TCP sockets in non-blocking mode whose connects,
// sends and receives wait in slices of 200 ms and ask the caller's task context between slices
// whether to stop. Every operation blocks its caller and returns a NetResult; none buffers data of
// its own, so what is not received stays in the socket.
#pragma once

#include <winsock2.h>

#include <cstdint>

class LByteString;
class LTaskContext;

// Result of every network operation: 0 done, 1 stopped through the task context, 2 failed.
enum NetResult : int {
    kNetDone = 0,
    kNetStopped = 1,
    kNetFailed = 2,
};

// Up to four IPv4 addresses of one host (network byte order) with the port (host order).
struct HostAddressList {
    uint16_t port;
    uint32_t count;
    uint32_t addresses[4];
};

// WSAStartup 2.2 on the first call; later calls return 0 at once.
int StartWinsock();
// The dotted address a text is, else the first address the name service gives; 0 when unknown.
uint32_t ResolveHostIPv4(const wchar_t* host);
// "host" or "host:port": the host's addresses (a dotted address is taken as it is, without a look-up),
// at most four, and the port behind the colon or defaultPort. A failed look-up gives a count of 0.
void ParseHostAddresses(const char* hostText, uint16_t defaultPort, HostAddressList& list);
void ParseHostAddressesW(const wchar_t* hostText, uint16_t defaultPort, HostAddressList& list);
// Copies the host part (up to the first colon) into 260 characters and returns the port behind the
// colon, or defaultPort without one.
uint16_t ParseHostPortW(const wchar_t* hostText, uint16_t defaultPort, wchar_t* host);

// Connects socket (any socket it held is closed first) within timeoutMs. On success socket holds the
// connected non-blocking socket; otherwise it is INVALID_SOCKET.
int ConnectWithTimeout(SOCKET& socket, LTaskContext& task, const sockaddr_in& address, uint32_t timeoutMs);
// Tries the list's addresses in order with its port; the first result other than 2 is returned.
int ConnectAnyAddress(const HostAddressList& list, SOCKET& socket, LTaskContext& task, uint32_t timeoutMs);

// 0 when every byte was handed to the socket. The time-out counts only slices in which nothing moved.
int SendAll(LTaskContext& task, SOCKET socket, const void* data, uint32_t count, uint32_t timeoutMs);
int SendString(LTaskContext& task, SOCKET socket, const char* text, uint32_t timeoutMs);
// 0 when readable, 1 stopped, 2 time-out (or no socket).
int WaitReadable(LTaskContext& task, SOCKET socket, uint32_t timeoutMs);
// One receive of at most count bytes once data are there; a closed peer or an error is 2. A count
// of 0 is done at once.
int ReceiveSome(LTaskContext& task, SOCKET socket, void* buffer, uint32_t count, uint32_t timeoutMs,
                uint32_t& received);
// Receives until count bytes arrived (0); otherwise the first failure or stop, with what arrived.
int ReceiveExactly(LTaskContext& task, SOCKET socket, void* buffer, uint32_t count, uint32_t timeoutMs,
                   uint32_t& received);
// Peeks up to 48 bytes and takes from the socket only those through the first line feed (buffer
// holds 49 bytes). length is the piece's length.
int PeekLinePiece(LTaskContext& task, SOCKET socket, char* buffer, uint32_t timeoutMs, uint32_t& length);
// Longest line the growing line readers take; a longer one fails (2).
constexpr uint32_t kMaxLineBytes = 8192;
// Reads one line without its LF or CR LF; the body behind the line stays in the socket. A line that
// ends because the peer closed is complete (0); a close before any byte is 2.
int ReceiveLine(LTaskContext& task, SOCKET socket, LByteString& line, uint32_t timeoutMs);
// The same into a fixed 260-byte text: at most 259 characters are kept, the rest of the line is dropped.
int ReceiveLineFixed(LTaskContext& task, SOCKET socket, char* line, uint32_t timeoutMs);
void CloseSocket(SOCKET& socket);

// The address for mail to a host text: with ":port" the host itself on that port; without, the first
// mail exchanger of the domain (or the domain itself when it has none) on port 25.
void ResolveMailExchanger(const wchar_t* hostText, sockaddr_in& address);
// The local DNS name into 260 characters ("127.0.0.1" when none is found).
void GetLocalHostName(wchar_t* name);
// The first address of the local host name; 0 when unknown.
uint32_t GetLocalIPv4Address();
// The first adapter's physical address (zeroed first).
void GetLocalMacAddress(uint8_t* address);
