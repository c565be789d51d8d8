// A name service of the test's own for the network client: host names map to listed addresses, every
// look-up is counted, and no proxy is set unless the test asks for the system's. Installed for the
// life of the object, the previous table back afterwards.
#pragma once

#include "net/NetEnvironment.h"

#include <winsock2.h>

#include <atomic>
#include <cstring>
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

    static inline NetEnvironmentDouble* s_current = nullptr;
    NetEnvironment m_previous = {};
    std::map<std::string, std::vector<std::string>> m_hosts;
    std::atomic<int> m_lookUps{0};
};
