// A TCP server on 127.0.0.1 for network tests: a Winsock thread that accepts connections one after
// another and hands each to the test's script, which reads the request and answers (early closes,
// redirects, answers without a length, chunked bodies, proxy answers, mail dialogues line by line). What
// each connection sent is kept for the test to check.
#pragma once

#include <winsock2.h>

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class LoopbackPeer {
public:
    explicit LoopbackPeer(SOCKET socket) : m_socket(socket) {}
    // Reads up to the blank line after the headers, and then Content-Length bytes of body when the
    // headers give one. Returns what was read (empty when the client closed first).
    std::string ReadRequest();
    // Reads one line through its CR LF and records it without them; false when the client closed first.
    bool ReadLine(std::string& line);
    // Reads until the client closes (or maxBytes came).
    std::string ReadAll(size_t maxBytes = 1u << 30);
    bool Send(const std::string& bytes);
    // Keeps the connection open, sending nothing, until the client closes or ms passed.
    void Hold(uint32_t ms);
    SOCKET Socket() const { return m_socket; }

private:
    SOCKET m_socket;
    std::string m_pending;
};

class LoopbackServer {
public:
    using Script = std::function<void(LoopbackPeer& peer)>;
    // Listens on address (network text such as "127.0.0.1") and an ephemeral port, or the port given.
    explicit LoopbackServer(Script script, const char* address = "127.0.0.1", uint16_t port = 0);
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    uint16_t Port() const { return m_port; }
    bool Listening() const { return m_listener != INVALID_SOCKET; }
    // Requests read by ReadRequest, in order.
    std::vector<std::string> Requests();
    int Connections();
    // Used by LoopbackPeer.
    void Record(const std::string& request);

private:
    void Run();

    Script m_script;
    SOCKET m_listener = INVALID_SOCKET;
    uint16_t m_port = 0;
    HANDLE m_stop = nullptr;
    std::thread m_thread;
    std::mutex m_lock;
    std::vector<std::string> m_requests;
    int m_connections = 0;
};
