#include "net/NetEnvironment.h"

#include "foundation/text/TextHelpers.h"

#include <winsock2.h>
#include <windns.h>
#include <wininet.h>
#include <netlistmgr.h>

#include <cstring>
#include <mutex>

namespace {

bool SystemInternetConnected()
{
    const HRESULT init = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    const bool initialised = SUCCEEDED(init);
    bool connected = false;
    INetworkListManager* manager = nullptr;
    if (SUCCEEDED(CoCreateInstance(CLSID_NetworkListManager, nullptr, CLSCTX_ALL, IID_INetworkListManager,
                                   reinterpret_cast<void**>(&manager))) &&
        manager) {
        NLM_CONNECTIVITY connectivity = NLM_CONNECTIVITY_DISCONNECTED;
        if (SUCCEEDED(manager->GetConnectivity(&connectivity)))
            connected = (connectivity & (NLM_CONNECTIVITY_IPV4_INTERNET | NLM_CONNECTIVITY_IPV6_INTERNET)) != 0;
        manager->Release();
    } else {
        DWORD flags = 0;
        connected = InternetGetConnectedState(&flags, 0) && !(flags & INTERNET_CONNECTION_OFFLINE);
    }
    if (initialised)
        CoUninitialize();
    return connected;
}

// The per-user proxy list as the settings hold it. Wine's WinINet reports only the http entry of a
// per-protocol list, so the list is read where the system keeps it; false when no proxy is enabled there.
bool ReadProxyListFromSettings(char* text)
{
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings", 0,
                      KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return false;
    DWORD enable = 0;
    DWORD size = sizeof(enable);
    DWORD type = 0;
    bool found = false;
    if (RegQueryValueExA(key, "ProxyEnable", nullptr, &type, reinterpret_cast<BYTE*>(&enable), &size) ==
                ERROR_SUCCESS &&
        type == REG_DWORD && enable) {
        size = 259;
        if (RegQueryValueExA(key, "ProxyServer", nullptr, &type, reinterpret_cast<BYTE*>(text), &size) ==
                    ERROR_SUCCESS &&
            type == REG_SZ) {
            text[size < 260 ? size : 259] = 0;
            found = text[0] != 0;
        }
    }
    RegCloseKey(key);
    return found;
}

// The proxy text WinINet reports for the process (a named proxy only).
bool ReadProxyListFromWinInet(char* text)
{
    // The proxy texts follow the record in the same block.
    alignas(INTERNET_PROXY_INFO) char block[1024] = {};
    DWORD size = sizeof(block);
    if (!InternetQueryOptionA(nullptr, INTERNET_OPTION_PROXY, block, &size))
        return false;
    const auto* info = reinterpret_cast<const INTERNET_PROXY_INFO*>(block);
    if (info->dwAccessType != INTERNET_OPEN_TYPE_PROXY || !info->lpszProxy || !info->lpszProxy[0])
        return false;
    CopyToBufferA(text, reinterpret_cast<const char*>(info->lpszProxy), 260);
    return true;
}

void SystemProxy(int protocol, char* host, uint16_t& port)
{
    host[0] = 0;
    port = 0;
    char text[260] = {};
    if (!ReadProxyListFromSettings(text) && !ReadProxyListFromWinInet(text))
        return;
    const char* entry = text;
    if (std::strchr(text, '=')) {
        static const char* const keys[] = {"http=", "https=", "ftp=", "socks="};
        if (protocol < 0 || protocol > 3)
            return;
        // The key must start the list or follow a separator, so "https=" is not found inside "xhttps=".
        const char* found = nullptr;
        for (const char* p = text; (p = std::strstr(p, keys[protocol])) != nullptr; ++p)
            if (p == text || p[-1] == ';' || p[-1] == ' ') {
                found = p;
                break;
            }
        if (!found)
            return;
        entry = found + std::strlen(keys[protocol]);
    }
    uint32_t n = 0;
    while (entry[n] && entry[n] != ':' && entry[n] != ';' && entry[n] != ' ' && n < 259) {
        host[n] = entry[n];
        ++n;
    }
    host[n] = 0;
    if (entry[n] == ':')
        port = static_cast<uint16_t>(std::atoi(entry + n + 1));
}

bool SystemMailExchanger(const wchar_t* domain, wchar_t* exchanger)
{
    PDNS_RECORD records = nullptr;
    if (DnsQuery_W(domain, DNS_TYPE_MX, DNS_QUERY_STANDARD, nullptr, &records, nullptr) != 0 || !records)
        return false;
    bool found = false;
    for (PDNS_RECORD record = records; record; record = record->pNext)
        if (record->wType == DNS_TYPE_MX && record->Flags.S.Section == DnsSectionAnswer &&
            record->Data.MX.pNameExchange) {
            CopyToBufferW(exchanger, record->Data.MX.pNameExchange, 260);
            found = true;
            break;
        }
    DnsRecordListFree(records, DnsFreeRecordList);
    return found;
}

uint32_t SystemResolve(const char* host, uint32_t* addresses, uint32_t maxCount)
{
    const hostent* entry = gethostbyname(host);
    if (!entry || entry->h_addrtype != AF_INET || entry->h_length != 4)
        return 0;
    uint32_t count = 0;
    for (; count < maxCount && entry->h_addr_list[count]; ++count)
        std::memcpy(&addresses[count], entry->h_addr_list[count], 4);
    return count;
}

uint16_t SamePort(uint32_t, uint16_t port)
{
    return port;
}

std::mutex g_environmentLock;
NetEnvironment g_environment = SystemNetEnvironment();

} // namespace

NetEnvironment SystemNetEnvironment()
{
    return {&SystemInternetConnected, &SystemProxy, &SystemMailExchanger, &SystemResolve, &SamePort};
}

const NetEnvironment& GetNetEnvironment()
{
    return g_environment;
}

NetEnvironment SetNetEnvironment(const NetEnvironment& environment)
{
    const NetEnvironment system = SystemNetEnvironment();
    std::lock_guard<std::mutex> hold(g_environmentLock);
    const NetEnvironment previous = g_environment;
    g_environment.isInternetConnected =
            environment.isInternetConnected ? environment.isInternetConnected : system.isInternetConnected;
    g_environment.readSystemProxy = environment.readSystemProxy ? environment.readSystemProxy : system.readSystemProxy;
    g_environment.queryMailExchanger =
            environment.queryMailExchanger ? environment.queryMailExchanger : system.queryMailExchanger;
    g_environment.resolveHost = environment.resolveHost ? environment.resolveHost : system.resolveHost;
    g_environment.connectPort = environment.connectPort ? environment.connectPort : system.connectPort;
    return previous;
}

bool IsInternetConnected()
{
    return g_environment.isInternetConnected();
}

void ReadSystemProxy(int protocol, char* host, uint16_t& port)
{
    g_environment.readSystemProxy(protocol, host, port);
}

uint16_t ConnectPortFor(uint32_t address, uint16_t port)
{
    return g_environment.connectPort(address, port);
}
