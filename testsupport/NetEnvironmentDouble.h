// A name service of the test's own for the network client: host names map to listed addresses, mail
// domains to exchangers, well-known ports to the test's loopback servers; every look-up is counted,
// and no proxy is set unless the test asks for the system's. Installed for the life of the object, the
// previous table back afterwards.
#pragma once

#include "net/NetEnvironment.h"

#include <winsock2.h>

#include <atomic>
#include <cstring>
#include <cwchar>
#include <map>
#include <string>
#include <vector>

class NetEnvironmentDouble {
public:
    // systemProxy: read the proxy the system's settings hold (the prefix's registry) instead of none.
    explicit NetEnvironmentDouble(bool systemProxy = false)
    {
        s_current = this;
        NetEnvironment table = {};
        table.resolveHost = &Resolve;
        table.queryMailExchanger = &Exchanger;
        table.connectPort = &Port;
        table.isInternetConnected = [] { return true; };
        if (!systemProxy)
            table.readSystemProxy = [](int, char* host, uint16_t& port) {
                host[0] = 0;
                port = 0;
            };
        m_previous = SetNetEnvironment(table);
    }
    ~NetEnvironmentDouble()
    {
        SetNetEnvironment(m_previous);
        s_current = nullptr;
    }
    void Map(const std::string& host, const std::vector<std::string>& addresses) { m_hosts[host] = addresses; }
    void MapExchanger(const std::wstring& domain, const std::wstring& exchanger) { m_exchangers[domain] = exchanger; }
    // Connections to port go to the port to instead; other ports stay as they are.
    void MapPort(uint16_t port, uint16_t to) { m_ports[port] = to; }
    int LookUps() const { return m_lookUps.load(); }

private:
    static uint32_t Resolve(const char* host, uint32_t* addresses, uint32_t maxCount)
    {
        NetEnvironmentDouble* self = s_current;
        if (!self)
            return 0;
        ++self->m_lookUps;
        const auto found = self->m_hosts.find(host);
        if (found == self->m_hosts.end())
            return 0;
        uint32_t count = 0;
        for (const std::string& text : found->second)
            if (count < maxCount)
                addresses[count++] = inet_addr(text.c_str());
        return count;
    }

    static bool Exchanger(const wchar_t* domain, wchar_t* exchanger)
    {
        NetEnvironmentDouble* self = s_current;
        if (!self)
            return false;
        const auto found = self->m_exchangers.find(domain);
        if (found == self->m_exchangers.end())
            return false;
        wcsncpy(exchanger, found->second.c_str(), 259);
        exchanger[259] = 0;
        return true;
    }
    static uint16_t Port(uint32_t, uint16_t port)
    {
        NetEnvironmentDouble* self = s_current;
        if (!self || self->m_ports.empty())
            return port;
        const auto found = self->m_ports.find(port);
        return found == self->m_ports.end() ? port : found->second;
    }

    static inline NetEnvironmentDouble* s_current = nullptr;
    NetEnvironment m_previous = {};
    std::map<std::string, std::vector<std::string>> m_hosts;
    std::map<std::wstring, std::wstring> m_exchangers;
    std::map<uint16_t, uint16_t> m_ports;
    std::atomic<int> m_lookUps{0};
};
