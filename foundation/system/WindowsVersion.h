// Which Windows the program runs on.
//
// Under Wine every "or later" test answers false unless stated, so the program takes the paths that
// suit Wine. Tests reach the other answers by installing an OsVersionSource.
#pragma once

#include <windows.h>

#include <cstdint>

// What the version tests ask of the platform.
struct OsVersionSource {
    // GetVersionExW's record (major, minor, build, service pack); false when the call failed.
    bool (*getVersion)(OSVERSIONINFOEXW& info);
    // VerifyVersionInfoW: the system is at least major.minor with service pack at least
    // servicePackMajor.servicePackMinor.
    bool (*verifyVersion)(uint32_t major, uint32_t minor, uint16_t servicePackMajor, uint16_t servicePackMinor);
    // A text value of HKEY_LOCAL_MACHINE "SOFTWARE\Microsoft\Windows NT\CurrentVersion"; false when missing.
    bool (*readCurrentVersionText)(const wchar_t* name, wchar_t* out, uint32_t outChars);
    // Whether the process runs under Wine.
    bool (*isWine)();
};

// Installs a source for tests (it must stay alive while installed); null restores the platform.
void SetOsVersionSourceForTesting(const OsVersionSource* source);

// Major and minor version bytes; returns the minor byte (both 0 on failure).
int GetOsVersion(int& major, int& minor);
// At least major.minor (service pack 0.0). Under Wine false only when major is above 5.
bool IsWindowsVersionOrLater(uint32_t major, uint32_t minor);
// 5.1 with service pack 3, or any later major version; not affected by Wine.
bool IsWindowsXpSp3OrLater();
bool IsWindowsVistaOrLater();
bool IsWindows7OrLater();
bool IsWindows8OrLater();
bool IsWindows81OrLater();
bool IsWindows10OrLater();
bool IsWindowsVersion101OrLater();
// 10.1 or later, or 10.0 with build 22,000 or later.
bool IsWindows11OrLater();
// "major.minor" into a 260-character buffer.
void FormatOsVersion(wchar_t* out);
// 0 on failure.
uint32_t GetOsBuildNumber();
// The Windows 10 release as a number such as 2004 or 2209 (from "22H2"); 0 before Windows 10 or when
// the system does not say.
uint32_t GetWindows10ReleaseId();
// Release date of the running Windows in seconds (local midnight); 0xFFFFFFFF from 10.1 on.
uint32_t GetOsReleaseTime();
