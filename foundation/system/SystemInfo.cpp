#include "foundation/system/SystemInfo.h"

#include "foundation/files/Paths.h"

#include <windows.h>
#include <lm.h>

#include <cpuid.h>
#include <cstring>
#include <cwchar>

namespace {

// -1 not yet probed, 0 no, 1 yes. The probe is idempotent, so a race only repeats it.
volatile int g_wine = -1;
bool (*g_wineForTesting)() = nullptr;

template <typename Function>
Function LookUp(const wchar_t* module, const char* name)
{
    HMODULE handle = GetModuleHandleW(module);
    if (handle == nullptr)
        return nullptr;
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(handle, name)));
}

} // namespace

bool IsRunningOnWine()
{
    if (g_wineForTesting != nullptr)
        return g_wineForTesting();
    if (g_wine < 0) {
        HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
        g_wine = kernel != nullptr && GetProcAddress(kernel, "wine_get_unix_file_name") != nullptr ? 1 : 0;
    }
    return g_wine == 1;
}

void SetWineAnswerForTesting(bool (*isWine)())
{
    g_wineForTesting = isWine;
}

bool IsRunningUnderWow64()
{
    using IsWow64ProcessFunction = BOOL(WINAPI*)(HANDLE, PBOOL);
    auto isWow64Process = LookUp<IsWow64ProcessFunction>(L"kernel32.dll", "IsWow64Process");
    BOOL wow64 = FALSE;
    return isWow64Process != nullptr && isWow64Process(GetCurrentProcess(), &wow64) && wow64;
}

bool IsRunningInVirtualMachine()
{
    unsigned int eax, ebx, ecx, edx;
    __cpuid(1, eax, ebx, ecx, edx);
    if ((ecx & 0x80000000u) == 0)
        return false; // no hypervisor present
    __cpuid(0x40000003, eax, ebx, ecx, edx);
    if ((ebx & (1u << 12)) != 0)
        return false; // this partition manages the hypervisor (a Hyper-V host)
    __cpuid(0x40000000, eax, ebx, ecx, edx);
    char vendor[12];
    memcpy(vendor, &ebx, 4);
    memcpy(vendor + 4, &ecx, 4);
    memcpy(vendor + 8, &edx, 4);
    static const char* const kVendors[] = {"KVMKVMKVM\0\0\0", "Microsoft Hv", "VMwareVMware",
                                           "XenVMMXenVMM",    "prl hyperv  ", "VBoxVBoxVBox"};
    for (const char* known : kVendors) {
        if (memcmp(vendor, known, 12) == 0)
            return true;
    }
    return false;
}

bool IsHyperVGuestByBios()
{
    const wchar_t* key = L"Hardware\\Description\\System\\BIOS";
    wchar_t text[kPathChars];
    DWORD bytes = sizeof(text) - sizeof(wchar_t);
    text[kPathChars - 1] = 0;
    if (RegGetValueW(HKEY_LOCAL_MACHINE, key, L"BaseBoardManufacturer", RRF_RT_REG_SZ, nullptr, text, &bytes) !=
                ERROR_SUCCESS ||
        wcscmp(text, L"Microsoft Corporation") != 0) {
        return false;
    }
    bytes = sizeof(text) - sizeof(wchar_t);
    return RegGetValueW(HKEY_LOCAL_MACHINE, key, L"BaseBoardProduct", RRF_RT_REG_SZ, nullptr, text, &bytes) ==
                   ERROR_SUCCESS &&
           wcscmp(text, L"Virtual Machine") == 0;
}

bool IsCurrentUserAdmin()
{
    wchar_t user[kPathChars];
    DWORD length = kPathChars;
    if (!GetUserNameW(user, &length))
        return false;
    HMODULE netapi = LoadLibraryW(L"netapi32.dll");
    if (netapi == nullptr)
        return false;
    using NetUserGetInfoFunction = DWORD(WINAPI*)(LPCWSTR, LPCWSTR, DWORD, LPBYTE*);
    using NetApiBufferFreeFunction = DWORD(WINAPI*)(LPVOID);
    auto getInfo =
            reinterpret_cast<NetUserGetInfoFunction>(reinterpret_cast<void*>(GetProcAddress(netapi, "NetUserGetInfo")));
    auto freeBuffer = reinterpret_cast<NetApiBufferFreeFunction>(
            reinterpret_cast<void*>(GetProcAddress(netapi, "NetApiBufferFree")));
    bool admin = false;
    if (getInfo != nullptr && freeBuffer != nullptr) {
        LPBYTE buffer = nullptr;
        if (getInfo(nullptr, user, 1, &buffer) == 0 && buffer != nullptr) {
            admin = reinterpret_cast<USER_INFO_1*>(buffer)->usri1_priv == USER_PRIV_ADMIN;
        }
        if (buffer != nullptr)
            freeBuffer(buffer);
    }
    FreeLibrary(netapi);
    return admin;
}

bool IsShellUserAnAdmin()
{
    HMODULE shell = LoadLibraryW(L"shell32.dll");
    if (shell == nullptr)
        return false;
    using IsUserAnAdminFunction = BOOL(WINAPI*)();
    auto isAdmin = reinterpret_cast<IsUserAnAdminFunction>(
            reinterpret_cast<void*>(GetProcAddress(shell, MAKEINTRESOURCEA(680))));
    bool admin = isAdmin != nullptr && isAdmin() == 1;
    FreeLibrary(shell);
    return admin;
}

uint32_t GetProcessorCount()
{
    SYSTEM_INFO info = {};
    GetSystemInfo(&info);
    return info.dwNumberOfProcessors;
}

uint32_t GetUsableProcessorCount()
{
    DWORD_PTR processMask = 0, systemMask = 0;
    uint32_t count = 0;
    if (GetProcessAffinityMask(GetCurrentProcess(), &processMask, &systemMask))
        for (DWORD_PTR mask = processMask; mask != 0; mask &= mask - 1)
            ++count;
    if (count == 0)
        count = GetProcessorCount();
    return count == 0 ? 1 : count;
}

uint32_t GetProductType()
{
    using GetProductInfoFunction = BOOL(WINAPI*)(DWORD, DWORD, DWORD, DWORD, PDWORD);
    auto getProductInfo = LookUp<GetProductInfoFunction>(L"kernel32.dll", "GetProductInfo");
    DWORD type = 0;
    if (getProductInfo == nullptr || !getProductInfo(6, 3, 0, 0, &type))
        return 0;
    return type;
}

int EditionClassOfProductType(uint32_t productType)
{
    switch (productType) {
    case 0:
    case 11:
    case 47:
    case 66:
    case 121:
    case 122:
        return kEditionUnknownOrStarter;
    case 2:
    case 3:
    case 5:
    case 26:
    case 67:
    case 68:
    case 98:
    case 99:
    case 100:
    case 101:
        return kEditionHome;
    case 6:
    case 16:
        return kEditionBusiness;
    case 1:
    case 4:
    case 27:
    case 28:
    case 70:
    case 71:
    case 72:
    case 125:
    case 126:
    case 129:
    case 130:
    case 133:
        return kEditionEnterprise;
    default:
        return kEditionProfessional;
    }
}

int GetWindowsEditionClass()
{
    return EditionClassOfProductType(GetProductType());
}
