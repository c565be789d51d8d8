#include "foundation/system/DesktopActions.h"

#include "foundation/files/Paths.h"
#include "foundation/system/SystemInfo.h"
#include "foundation/text/TextHelpers.h"

#include <windows.h>
#include <objbase.h>
#include <shellapi.h>

#include <cstring>
#include <cwchar>

namespace {

// Wine's shell refuses longer texts.
constexpr size_t kWineShellLimit = 969;
constexpr DWORD kIdleWaitMs = 20000;
constexpr int kCommandLineChars = 520;

} // namespace

namespace {

// The text as Wine's shell takes it: under Wine a text longer than the shell accepts is cut (into cut,
// which the caller frees).
const wchar_t* ShellText(const wchar_t* pathOrUrl, wchar_t*& cut)
{
    cut = nullptr;
    if (wcslen(pathOrUrl) <= kWineShellLimit || !IsRunningOnWine())
        return pathOrUrl;
    cut = new wchar_t[kWineShellLimit + 1];
    wmemcpy(cut, pathOrUrl, kWineShellLimit);
    cut[kWineShellLimit] = 0;
    return cut;
}

} // namespace

intptr_t ShellOpen(const wchar_t* pathOrUrl)
{
    wchar_t* cut = nullptr;
    const wchar_t* text = ShellText(pathOrUrl, cut);
    intptr_t result =
            reinterpret_cast<intptr_t>(ShellExecuteW(nullptr, nullptr, text, nullptr, nullptr, SW_SHOWNORMAL));
    delete[] cut;
    return result;
}

bool ShellOpenProcess(const wchar_t* pathOrUrl, void*& process)
{
    process = nullptr;
    wchar_t* cut = nullptr;
    SHELLEXECUTEINFOW info = {};
    info.cbSize = sizeof(info);
    info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI;
    info.lpFile = ShellText(pathOrUrl, cut);
    info.nShow = SW_SHOWNORMAL;
    const bool opened = ShellExecuteExW(&info) != FALSE;
    delete[] cut;
    if (opened)
        process = info.hProcess;
    else if (info.hProcess)
        CloseHandle(info.hProcess);
    return opened;
}

intptr_t ShellOpenA(const char* pathOrUrl)
{
    const char* text = pathOrUrl;
    char* cut = nullptr;
    size_t length = strlen(pathOrUrl);
    if (length > kWineShellLimit && IsRunningOnWine()) {
        cut = new char[kWineShellLimit + 1];
        if (cut == nullptr)
            return 0;
        memcpy(cut, pathOrUrl, kWineShellLimit);
        cut[kWineShellLimit] = 0;
        text = cut;
    }
    intptr_t result =
            reinterpret_cast<intptr_t>(ShellExecuteA(nullptr, nullptr, text, nullptr, nullptr, SW_SHOWNORMAL));
    delete[] cut;
    return result;
}

bool OpenInExplorer(const wchar_t* folder)
{
    intptr_t result =
            reinterpret_cast<intptr_t>(ShellExecuteW(nullptr, L"explore", folder, nullptr, nullptr, SW_SHOWNORMAL));
    if (result >= 32)
        return true;
    // A quote would end the folder argument early and let the rest pass as further arguments.
    if (!IsRunningOnWine() || wcschr(folder, L'"') != nullptr)
        return false;
    wchar_t command[kPathChars];
    if (swprintf(command, kPathChars, L"explorer.exe \"%ls\"", folder) < 0)
        return false;
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWNORMAL;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessW(nullptr, command, nullptr, nullptr, FALSE, CREATE_NEW_CONSOLE, nullptr, folder, &startup,
                        &process)) {
        return false;
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
}

int RunProcessAndWaitIdle(const wchar_t* commandLine, int showState)
{
    wchar_t command[kCommandLineChars];
    CopyToBufferW(command, commandLine, kCommandLineChars);
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = static_cast<WORD>(showState);
    PROCESS_INFORMATION process = {};
    if (!CreateProcessW(nullptr, command, nullptr, nullptr, FALSE, CREATE_NEW_CONSOLE, nullptr, nullptr, &startup,
                        &process)) {
        return 0;
    }
    CloseHandle(process.hThread);
    DWORD idle = WaitForInputIdle(process.hProcess, kIdleWaitMs);
    CloseHandle(process.hProcess);
    return idle == 0 ? 32 : 0;
}

// S_FALSE (already initialised on this thread) still needs its CoUninitialize; RPC_E_CHANGED_MODE does not.
LComInit::LComInit()
{
    m_initialised = SUCCEEDED(CoInitialize(nullptr));
}

LComInit::~LComInit()
{
    if (m_initialised)
        CoUninitialize();
}
