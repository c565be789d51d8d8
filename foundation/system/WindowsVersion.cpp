#include "foundation/system/WindowsVersion.h"

#include "foundation/system/LocalTime.h"
#include "foundation/files/Paths.h"
#include "foundation/system/SystemInfo.h"

#include <cwchar>

namespace {

bool PlatformGetVersion(OSVERSIONINFOEXW& info)
{
    info = {};
    info.dwOSVersionInfoSize = sizeof(info);
    return GetVersionExW(reinterpret_cast<OSVERSIONINFOW*>(&info)) != 0;
}

bool PlatformVerifyVersion(uint32_t major, uint32_t minor, uint16_t servicePackMajor, uint16_t servicePackMinor)
{
    OSVERSIONINFOEXW info = {};
    info.dwOSVersionInfoSize = sizeof(info);
    info.dwMajorVersion = major;
    info.dwMinorVersion = minor;
    info.wServicePackMajor = servicePackMajor;
    info.wServicePackMinor = servicePackMinor;
    ULONGLONG condition = 0;
    condition = VerSetConditionMask(condition, VER_MAJORVERSION, VER_GREATER_EQUAL);
    condition = VerSetConditionMask(condition, VER_MINORVERSION, VER_GREATER_EQUAL);
    condition = VerSetConditionMask(condition, VER_SERVICEPACKMAJOR, VER_GREATER_EQUAL);
    condition = VerSetConditionMask(condition, VER_SERVICEPACKMINOR, VER_GREATER_EQUAL);
    return VerifyVersionInfoW(&info, VER_MAJORVERSION | VER_MINORVERSION | VER_SERVICEPACKMAJOR | VER_SERVICEPACKMINOR,
                              condition) != 0;
}

bool PlatformReadCurrentVersionText(const wchar_t* name, wchar_t* out, uint32_t outChars)
{
    DWORD bytes = (outChars - 1) * sizeof(wchar_t);
    out[0] = 0;
    LSTATUS status = RegGetValueW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion", name,
                                  RRF_RT_REG_SZ, nullptr, out, &bytes);
    out[outChars - 1] = 0;
    return status == ERROR_SUCCESS;
}

const OsVersionSource kPlatform = {PlatformGetVersion, PlatformVerifyVersion, PlatformReadCurrentVersionText, nullptr};

const OsVersionSource* g_source = &kPlatform;

bool OnWine()
{
    return g_source->isWine != nullptr ? g_source->isWine() : IsRunningOnWine();
}

bool GetVersionRecord(OSVERSIONINFOEXW& info)
{
    return g_source->getVersion(info);
}

bool Verify(uint32_t major, uint32_t minor)
{
    return g_source->verifyVersion(major, minor, 0, 0);
}

// XP's service pack test asks the narrow interface on the real system.
bool GetVersionRecordA(uint32_t& major, uint32_t& minor, uint32_t& servicePackMajor)
{
    if (g_source != &kPlatform) {
        OSVERSIONINFOEXW info;
        if (!g_source->getVersion(info))
            return false;
        major = info.dwMajorVersion;
        minor = info.dwMinorVersion;
        servicePackMajor = info.wServicePackMajor;
        return true;
    }
    OSVERSIONINFOEXA info = {};
    info.dwOSVersionInfoSize = sizeof(info);
    if (!GetVersionExA(reinterpret_cast<OSVERSIONINFOA*>(&info)))
        return false;
    major = info.dwMajorVersion;
    minor = info.dwMinorVersion;
    servicePackMajor = info.wServicePackMajor;
    return true;
}

} // namespace

void SetOsVersionSourceForTesting(const OsVersionSource* source)
{
    g_source = source != nullptr ? source : &kPlatform;
    SetWineAnswerForTesting(source != nullptr ? source->isWine : nullptr);
}

int GetOsVersion(int& major, int& minor)
{
    OSVERSIONINFOEXW info;
    if (!GetVersionRecord(info)) {
        major = minor = 0;
        return 0;
    }
    major = static_cast<uint8_t>(info.dwMajorVersion);
    minor = static_cast<uint8_t>(info.dwMinorVersion);
    return minor;
}

bool IsWindowsVersionOrLater(uint32_t major, uint32_t minor)
{
    if (major > 5 && OnWine())
        return false;
    return Verify(major, minor);
}

bool IsWindowsXpSp3OrLater()
{
    uint32_t major = 0, minor = 0, servicePack = 0;
    if (!GetVersionRecordA(major, minor, servicePack))
        return false;
    return major > 5 || (major == 5 && minor == 1 && servicePack > 2);
}

bool IsWindowsVistaOrLater()
{
    OSVERSIONINFOEXW info;
    return !OnWine() && GetVersionRecord(info) && info.dwMajorVersion > 5;
}

bool IsWindows7OrLater()
{
    OSVERSIONINFOEXW info;
    if (OnWine() || !GetVersionRecord(info))
        return false;
    return info.dwMajorVersion > 6 || (info.dwMajorVersion == 6 && info.dwMinorVersion != 0);
}

bool IsWindows8OrLater()
{
    OSVERSIONINFOEXW info;
    if (OnWine() || !GetVersionRecord(info))
        return false;
    return info.dwMajorVersion > 6 || (info.dwMajorVersion == 6 && info.dwMinorVersion > 1);
}

bool IsWindows81OrLater()
{
    return !OnWine() && Verify(6, 3);
}

bool IsWindows10OrLater()
{
    return !OnWine() && Verify(6, 4);
}

bool IsWindowsVersion101OrLater()
{
    return !OnWine() && Verify(10, 1);
}

bool IsWindows11OrLater()
{
    if (IsWindowsVersion101OrLater())
        return true;
    return !OnWine() && Verify(10, 0) && GetOsBuildNumber() >= 22000;
}

void FormatOsVersion(wchar_t* out)
{
    int major = 0, minor = 0;
    GetOsVersion(major, minor);
    swprintf(out, kPathChars, L"%d.%d", major, minor);
}

uint32_t GetOsBuildNumber()
{
    OSVERSIONINFOEXW info;
    return GetVersionRecord(info) ? info.dwBuildNumber : 0;
}

uint32_t GetWindows10ReleaseId()
{
    if (!IsWindows10OrLater())
        return 0;
    wchar_t text[kPathChars];
    if (g_source->readCurrentVersionText(L"DisplayVersion", text, kPathChars) && iswdigit(text[0]) &&
        iswdigit(text[1]) && text[2] == L'H' && iswdigit(text[3]) && text[4] == 0) {
        // "21H1" is the first half of 2021 (April, 2104); "22H2" the second (September, 2209).
        text[2] = L'0';
        text[3] = text[3] == L'1' ? L'4' : L'9';
    } else if (!g_source->readCurrentVersionText(L"ReleaseId", text, kPathChars)) {
        return 0;
    }
    return static_cast<uint32_t>(wcstoul(text, nullptr, 10));
}

uint32_t GetOsReleaseTime()
{
    if (IsWindowsVersion101OrLater())
        return 0xFFFFFFFFu;
    int year = 2001, month = 10, day = 25;
    if (IsWindows10OrLater()) {
        uint32_t id = GetWindows10ReleaseId();
        year = 2000 + static_cast<int>(id / 100);
        month = static_cast<int>(id % 100);
        day = 1;
    } else if (IsWindows81OrLater()) {
        year = 2013, month = 10, day = 18;
    } else if (IsWindows8OrLater()) {
        year = 2012, month = 10, day = 26;
    } else if (IsWindows7OrLater()) {
        year = 2009, month = 10, day = 22;
    } else if (IsWindowsVistaOrLater()) {
        year = 2007, month = 1, day = 30;
    }
    uint32_t time = 0;
    MakeTime(year, day, time, month, 0, 0, 0);
    return time;
}
