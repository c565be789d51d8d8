#include "testsupport/LoopbackServer.h"

#include <cstdlib>
#include <cstring>

namespace {

thread_local LoopbackServer* t_server = nullptr;

bool WaitSocket(SOCKET socket, bool forWrite, uint32_t ms)
{
    fd_set set;
    FD_ZERO(&set);
    FD_SET(socket, &set);
    timeval wait = {static_cast<long>(ms / 1000), static_cast<long>((ms % 1000) * 1000)};
    return select(0, forWrite ? nullptr : &set, forWrite ? &set : nullptr, nullptr, &wait) > 0;
}

} // namespace

std::string LoopbackPeer::ReadRequest()
{
    std::string data = m_pending;
    m_pending.clear();
    size_t end = std::string::npos;
    char buffer[4096];
    while ((end = data.find("\r\n\r\n")) == std::string::npos) {
        const int got = recv(m_socket, buffer, sizeof(buffer), 0);
        if (got <= 0)
            return data;
        data.append(buffer, static_cast<size_t>(got));
    }
    size_t length = 0;
    const std::string headers = data.substr(0, end);
    for (const char* key : {"\r\nContent-Length:", "\r\ncontent-length:"}) {
        const size_t at = headers.find(key);
        if (at != std::string::npos)
            length = std::strtoul(headers.c_str() + at + std::strlen(key), nullptr, 10);
    }
    const size_t total = end + 4 + length;
    while (data.size() < total) {
        const int got = recv(m_socket, buffer, sizeof(buffer), 0);
        if (got <= 0)
            break;
        data.append(buffer, static_cast<size_t>(got));
    }
    if (data.size() > total) {
        m_pending = data.substr(total);
        data.resize(total);
    }
    if (t_server)
        t_server->Record(data);
    return data;
}

bool LoopbackPeer::ReadLine(std::string& line)
{
    char buffer[4096];
    size_t end = std::string::npos;
    while ((end = m_pending.find("\r\n")) == std::string::npos) {
        const int got = recv(m_socket, buffer, sizeof(buffer), 0);
        if (got <= 0)
            return false;
        m_pending.append(buffer, static_cast<size_t>(got));
    }
    line = m_pending.substr(0, end);
    m_pending.erase(0, end + 2);
    if (t_server)
        t_server->Record(line);
    return true;
}

std::string LoopbackPeer::ReadAll(size_t maxBytes)
{
    std::string data = m_pending;
    m_pending.clear();
    char buffer[65536];
    while (data.size() < maxBytes) {
        const int got = recv(m_socket, buffer, sizeof(buffer), 0);
        if (got <= 0)
            break;
        data.append(buffer, static_cast<size_t>(got));
    }
    return data;
}

bool LoopbackPeer::Send(const std::string& bytes)
{
    size_t sent = 0;
    while (sent < bytes.size()) {
        const int piece = send(m_socket, bytes.data() + sent, static_cast<int>(bytes.size() - sent), 0);
        if (piece <= 0)
            return false;
        sent += static_cast<size_t>(piece);
    }
    return true;
}

void LoopbackPeer::Hold(uint32_t ms)
{
    const DWORD start = GetTickCount();
    char byte;
    while (GetTickCount() - start < ms) {
        if (WaitSocket(m_socket, false, 50) && recv(m_socket, &byte, 1, MSG_PEEK) <= 0)
            return;
    }
}

LoopbackServer::LoopbackServer(Script script, const char* address, uint16_t port) : m_script(std::move(script))
{
    WSADATA data;
    WSAStartup(MAKEWORD(2, 2), &data);
    m_listener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in local = {};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = inet_addr(address);
    local.sin_port = htons(port);
    if (m_listener == INVALID_SOCKET || bind(m_listener, reinterpret_cast<sockaddr*>(&local), sizeof(local)) != 0 ||
        listen(m_listener, 8) != 0) {
        if (m_listener != INVALID_SOCKET)
            closesocket(m_listener);
        m_listener = INVALID_SOCKET;
        return;
    }
    int length = sizeof(local);
    getsockname(m_listener, reinterpret_cast<sockaddr*>(&local), &length);
    m_port = ntohs(local.sin_port);
    m_stop = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    m_thread = std::thread([this] { Run(); });
}

LoopbackServer::~LoopbackServer()
{
    if (m_stop)
        SetEvent(m_stop);
    if (m_thread.joinable())
        m_thread.join();
    if (m_listener != INVALID_SOCKET)
        closesocket(m_listener);
    if (m_stop)
        CloseHandle(m_stop);
}

void LoopbackServer::Run()
{
    t_server = this;
    while (WaitForSingleObject(m_stop, 0) == WAIT_TIMEOUT) {
        if (!WaitSocket(m_listener, false, 50))
            continue;
        SOCKET client = accept(m_listener, nullptr, nullptr);
        if (client == INVALID_SOCKET)
            continue;
        {
            std::lock_guard<std::mutex> hold(m_lock);
            ++m_connections;
        }
        LoopbackPeer peer(client);
        m_script(peer);
        shutdown(client, SD_SEND);
        closesocket(client);
    }
}

std::vector<std::string> LoopbackServer::Requests()
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_requests;
}

int LoopbackServer::Connections()
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_connections;
}

void LoopbackServer::Record(const std::string& request)
{
    std::lock_guard<std::mutex> hold(m_lock);
    m_requests.push_back(request);
}
