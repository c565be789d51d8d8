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

void SystemProxy(int protocol, char* host, uint16_t& port)
{
    host[0] = 0;
    port = 0;
    // The proxy texts follow the record in the same block.
    alignas(INTERNET_PROXY_INFO) char block[1024] = {};
    DWORD size = sizeof(block);
    if (!InternetQueryOptionA(nullptr, INTERNET_OPTION_PROXY, block, &size))
        return;
    const auto* info = reinterpret_cast<const INTERNET_PROXY_INFO*>(block);
    if (info->dwAccessType != INTERNET_OPEN_TYPE_PROXY || !info->lpszProxy || !info->lpszProxy[0])
        return;
    char text[260];
    CopyToBufferA(text, reinterpret_cast<const char*>(info->lpszProxy), sizeof(text));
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

std::mutex g_environmentLock;
NetEnvironment g_environment = SystemNetEnvironment();

} // namespace

NetEnvironment SystemNetEnvironment()
{
    return {&SystemInternetConnected, &SystemProxy, &SystemMailExchanger, &SystemResolve};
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
