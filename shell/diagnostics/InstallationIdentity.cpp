#include "shell/diagnostics/InstallationIdentity.h"

#include "foundation/settings/LSettings.h"
#include "foundation/text/Base64.h"
#include "foundation/text/LString.h"
#include "foundation/text/TextHelpers.h"

#include <winsock2.h>
#include <iphlpapi.h>

#include <cstdlib>
#include <cstring>
#include <new>

namespace {

using GetAdaptersAddressesFunction = ULONG(WINAPI*)(ULONG, ULONG, void*, IP_ADAPTER_ADDRESSES*, ULONG*);

// The IP helper, loaded from the system folder.
GetAdaptersAddressesFunction LoadAdapterQuery()
{
    wchar_t path[MAX_PATH];
    const UINT length = GetSystemDirectoryW(path, MAX_PATH - 16);
    if (length == 0 || length >= MAX_PATH - 16)
        return nullptr;
    wcscat(path, L"\\iphlpapi.dll");
    HMODULE module = LoadLibraryW(path);
    return module ? reinterpret_cast<GetAdaptersAddressesFunction>(
                            reinterpret_cast<void*>(GetProcAddress(module, "GetAdaptersAddresses")))
                  : nullptr;
}

bool QueryFirstAdapter(uint8_t address[6])
{
    memset(address, 0, 6);
    static const GetAdaptersAddressesFunction query = LoadAdapterQuery();
    if (!query)
        return false;
    ULONG size = 16384;
    for (int attempt = 0; attempt < 3; ++attempt) {
        auto* list = static_cast<IP_ADAPTER_ADDRESSES*>(malloc(size));
        if (!list)
            return false;
        const ULONG result = query(AF_INET, GAA_FLAG_SKIP_ANYCAST | GAA_FLAG_SKIP_MULTICAST | GAA_FLAG_SKIP_DNS_SERVER,
                                   nullptr, list, &size);
        if (result == ERROR_SUCCESS) {
            bool found = false;
            if (list) {
                const ULONG length = list->PhysicalAddressLength < 6 ? list->PhysicalAddressLength : 6;
                memcpy(address, list->PhysicalAddress, length);
                found = true;
            }
            free(list);
            return found;
        }
        free(list);
        if (result != ERROR_BUFFER_OVERFLOW)
            return false;
    }
    return false;
}

AdapterAddressFunction g_adapterQuery = &QueryFirstAdapter;

} // namespace

bool ReadFirstAdapterAddress(uint8_t address[6])
{
    return g_adapterQuery(address);
}

void SetAdapterAddressForTesting(AdapterAddressFunction function)
{
    g_adapterQuery = function ? function : &QueryFirstAdapter;
}

void MakeInstallationId(wchar_t* out, uint32_t tickCount, const uint8_t address[6])
{
    uint8_t hardware[6];
    memcpy(hardware, address, 6);
    bool allZero = true;
    for (uint8_t byte : hardware)
        allZero = allZero && byte == 0;
    if (allZero) {
        for (uint8_t& byte : hardware)
            byte = static_cast<uint8_t>(rand());
    }
    const uint8_t bytes[8] = {static_cast<uint8_t>(tickCount >> 8),
                              static_cast<uint8_t>(tickCount >> 16),
                              hardware[5],
                              hardware[4],
                              hardware[3],
                              hardware[2],
                              hardware[1],
                              hardware[0]};
    LString encoded;
    EncodeBase64W(encoded, bytes, 8);
    out[0] = 0;
    // 8 bytes give 11 characters and one "=".
    for (int i = 0; i < 11; ++i) {
        wchar_t unit = i < static_cast<int>(encoded.length) ? encoded.characters[i] : L'A';
        out[i] = unit == L'+' || unit == L'/' ? L'0' : unit;
    }
    out[11] = 0;
}

void CreateInstallationId()
{
    uint8_t address[6] = {};
    ReadFirstAdapterAddress(address);
    wchar_t id[12];
    MakeInstallationId(id, GetTickCount(), address);
    WriteSettingString(L"Software", L"IID", id);
}

void GetInstallationId(wchar_t* out)
{
    ReadSettingString(L"Software", L"IID", L"", out);
    if (out[0])
        return;
    CreateInstallationId();
    ReadSettingString(L"Software", L"IID", L"", out);
}
