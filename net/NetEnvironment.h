// What the network client asks of the machine it runs on: whether the internet is reachable, the
// system proxy, mail exchangers and host-name look-ups. One installable table, so tests answer these
// from memory (the machine's own network list and name service are not under a test's control).
#pragma once

#include <cstdint>

struct NetEnvironment {
    // True when the system reports a connection to the internet.
    bool (*isInternetConnected)();
    // The proxy set for protocol (0 http, 1 https, 2 ftp, 3 socks): host into 260 bytes (empty: no
    // proxy) and its port (0 when none is given).
    void (*readSystemProxy)(int protocol, char* host, uint16_t& port);
    // The first mail exchanger named for a domain, into 260 characters; false when there is none.
    bool (*queryMailExchanger)(const wchar_t* domain, wchar_t* exchanger);
    // The IPv4 addresses (network byte order) of a host name, in the name service's order, at most
    // maxCount of them; returns the count (0 when the name is unknown).
    uint32_t (*resolveHost)(const char* host, uint32_t* addresses, uint32_t maxCount);
    // The port a connection to address (network byte order) and port actually goes to: the port itself
    // on a real machine; tests send the well-known mail ports to their loopback servers.
    uint16_t (*connectPort)(uint32_t address, uint16_t port);
};

// The table in use: the system's own until something else is installed.
const NetEnvironment& GetNetEnvironment();
// The system's own table.
NetEnvironment SystemNetEnvironment();
// Installs a table (a null entry takes the system's) and returns the one installed before.
NetEnvironment SetNetEnvironment(const NetEnvironment& environment);

// The environment's calls under the names the network client uses.
bool IsInternetConnected();
void ReadSystemProxy(int protocol, char* host, uint16_t& port);
uint16_t ConnectPortFor(uint32_t address, uint16_t port);
