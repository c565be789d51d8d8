#include "shell/diagnostics/CrashRecord.h"

#include "foundation/system/SystemInfo.h"
#include "foundation/system/WindowsVersion.h"
#include "foundation/text/LFormat.h"
#include "foundation/text/TextHelpers.h"
#include "shell/ApplicationState.h"
#include "shell/FaultRecording.h"
#include "ui/window/LWindow.h"

void FormatExceptionText(wchar_t* out, DWORD code, DWORD largestFreeBlockMb)
{
    const wchar_t* name = nullptr;
    switch (code) {
    case EXCEPTION_ACCESS_VIOLATION:
        name = L"AccessViolation";
        break;
    case EXCEPTION_ILLEGAL_INSTRUCTION:
        name = L"IllegalInstruction";
        break;
    case EXCEPTION_FLT_DIVIDE_BY_ZERO:
        name = L"FltDivideByZero";
        break;
    case EXCEPTION_INT_DIVIDE_BY_ZERO:
        name = L"IntDivideByZero";
        break;
    case EXCEPTION_STACK_OVERFLOW:
        name = L"StackOverflow";
        break;
    case kExceptionPossibleDeadlock:
        name = L"PossibleDeadlock";
        break;
    default:
        out[0] = 0;
        return;
    }
    FormatToBuffer(out, L"%s%s", name, largestFreeBlockMb < kLowHeapMb ? L"LowHeap" : L"");
}

void FormatApplicationStateText(wchar_t* out, int32_t state, uint32_t message, int32_t lastCommand)
{
    switch (state) {
    case kAppStateStarting:
        FormatToBuffer(out, L"GloIni1");
        break;
    case kAppStateInitialised:
        FormatToBuffer(out, L"GuiIni2");
        break;
    case kAppStateDestroyed:
        FormatToBuffer(out, L"GuiDes3");
        break;
    case kAppStateEnded:
        FormatToBuffer(out, L"GloDes4");
        break;
    case kAppStateRunning:
        FormatToBuffer(out, L"Ukn0(Msg%dLstCmd%d)", static_cast<int>(message), lastCommand);
        break;
    default:
        FormatToBuffer(out, L"(Cmd%d)", state);
        break;
    }
}

void FormatThreadText(wchar_t* out, bool userInterfaceThread)
{
    out[0] = 0;
    char name[8] = {};
    if (FaultRecording::FindThreadName(name) && name[0] && !(name[0] >= '0' && name[0] <= '9'))
        MultiByteToWideChar(CP_UTF8, 0, name, -1, out, 16);
    if (userInterfaceThread) {
        wchar_t state[260];
        FormatApplicationStateText(state, ApplicationState(), LWindow::CurrentMessage(), LastApplicationCommand());
        AppendFormatToBuffer(out, L"%s", state);
    }
}

void FormatWindowsTag(wchar_t* out)
{
    int major = 0;
    int minor = 0;
    GetOsVersion(major, minor);
    FormatToBuffer(out, L"Win%d%d%s", major, minor, IsRunningOnWine() ? L"-wine" : L"");
}

void FormatReportKey(wchar_t* out, const wchar_t* exceptionText, const wchar_t* moduleName, const wchar_t* threadText)
{
    wchar_t windows[64];
    FormatWindowsTag(windows);
    FormatToBuffer(out, L"%s-%s-%s-%s", exceptionText, windows, moduleName, threadText);
}

void MeasureMemory(DWORD& availablePhysicalMb, DWORD& largestFreeBlockMb)
{
    MEMORYSTATUSEX status = {};
    status.dwLength = sizeof(status);
    availablePhysicalMb = GlobalMemoryStatusEx(&status) ? static_cast<DWORD>(status.ullAvailPhys >> 20) : 0;
    // The largest free region of the address space, walked region by region.
    SYSTEM_INFO system = {};
    GetSystemInfo(&system);
    auto* address = static_cast<uint8_t*>(system.lpMinimumApplicationAddress);
    auto* end = static_cast<uint8_t*>(system.lpMaximumApplicationAddress);
    uint64_t largest = 0;
    MEMORY_BASIC_INFORMATION region = {};
    while (address < end && VirtualQuery(address, &region, sizeof(region)) == sizeof(region)) {
        if (region.State == MEM_FREE && region.RegionSize > largest)
            largest = region.RegionSize;
        if (region.RegionSize == 0)
            break;
        address = static_cast<uint8_t*>(region.BaseAddress) + region.RegionSize;
    }
    largest >>= 20;
    largestFreeBlockMb = largest > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<DWORD>(largest);
}
