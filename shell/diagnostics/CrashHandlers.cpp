#include "shell/diagnostics/CrashHandlers.h"

#include "foundation/text/TextHelpers.h"
#include "foundation/threads/LNullTaskContext.h"
#include "shell/ApplicationState.h"
#include "shell/diagnostics/ChildCommandHost.h"
#include "shell/diagnostics/CrashReports.h"
#include "shell/diagnostics/RunLock.h"
#include "shell/diagnostics/ShellPrompts.h"

#include <cstdlib>

namespace {

DWORD g_userInterfaceThread = 0;
volatile LONG g_crashing = 0;
volatile LONG g_filterEntered = 0;

int RunSaveDumpFile(SubcommandChannel& channel)
{
    DumpRequest request = {};
    if (!ReadChildCommandInput(channel, &request, sizeof(request)))
        return kTaskFailed;
    request.dumpPath[259] = 0;
    bool written = false;
    HANDLE process = OpenProcess(PROCESS_ALL_ACCESS, FALSE, request.processId);
    if (process) {
        written = WriteDumpFile(nullptr, nullptr, process, request.processId, request.threadId, request.dumpPath);
        CloseHandle(process);
    }
    const int result = written ? kTaskDone : kTaskFailed;
    FinishChildCommand(channel, result, &request, sizeof(request));
    return result;
}

int RunCrashReport(SubcommandChannel& channel)
{
    // CONTEXT wants 16-byte alignment, which a heap block gives.
    auto* record = static_cast<CrashRecord*>(_aligned_malloc(sizeof(CrashRecord), 16));
    if (!record)
        return kTaskFailed;
    if (!ReadChildCommandInput(channel, record, sizeof(CrashRecord))) {
        _aligned_free(record);
        return kTaskFailed;
    }
    record->moduleName[259] = record->exceptionText[259] = record->reportKey[259] = 0;
    ReportCrash(*record);
    FinishChildCommand(channel, kTaskDone, record, sizeof(CrashRecord));
    _aligned_free(record);
    return kTaskDone;
}

RegisteredChildCommand g_saveDumpFile(L"DebugSaveDumpFile", RunSaveDumpFile);
RegisteredChildCommand g_crashReport(L"DebugCrashReport", RunCrashReport);

void ModuleNameOf(const void* address, wchar_t* out)
{
    out[0] = 0;
    HMODULE module = nullptr;
    if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            static_cast<LPCWSTR>(address), &module))
        return;
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(module, path, MAX_PATH);
    path[MAX_PATH - 1] = 0;
    const wchar_t* name = path;
    for (const wchar_t* p = path; *p; ++p)
        if (*p == L'\\' || *p == L'/')
            name = p + 1;
    CopyToBufferW(out, name, MAX_PATH);
}

LONG WINAPI CrashFilter(EXCEPTION_POINTERS* pointers)
{
    InterlockedExchange(&g_crashing, 1);
    EndRunLock();
    if (InterlockedExchange(&g_filterEntered, 1) != 0 || !pointers || !pointers->ExceptionRecord)
        return EXCEPTION_CONTINUE_SEARCH;
    auto* record = static_cast<CrashRecord*>(_aligned_malloc(sizeof(CrashRecord), 16));
    if (record) {
        FillCrashRecord(*record, *pointers);
        wchar_t program[MAX_PATH] = {};
        GetModuleFileNameW(nullptr, program, MAX_PATH);
        LNullTaskContext neverStops;
        RunChildCommand(neverStops, record, sizeof(CrashRecord), L"DebugCrashReport", program);
    }
    TerminateProcess(GetCurrentProcess(), 1);
    return EXCEPTION_EXECUTE_HANDLER;
}

void PureVirtualCall()
{
    EndRunLock();
    if (AskShellQuestion(nullptr,
                         L"Oops! Quorvel had an abnormal termination. Help us fix this problem by clicking 'Report "
                         L"Bug' below and entering a bug report for our developers.\r\n\r\nWe appreciate your help!",
                         L"Abnormal Termination Detected", L"Report Bug", L"No"))
        ReportProblem(true, L"PureVirtualCall", nullptr);
}

void InvalidParameter(const wchar_t*, const wchar_t*, const wchar_t*, unsigned int, uintptr_t)
{
    wchar_t path[MAX_PATH];
    GetDumpFilePath(path, kInvalidParameterDumpName);
    if (path[0])
        SaveOwnDumpThroughChild(path);
}

} // namespace

DWORD UserInterfaceThreadId()
{
    return g_userInterfaceThread;
}

bool IsCrashing()
{
    return g_crashing != 0;
}

void FillCrashRecord(CrashRecord& record, const EXCEPTION_POINTERS& pointers)
{
    memset(&record, 0, sizeof(record));
    record.exception = *pointers.ExceptionRecord;
    record.exception.ExceptionRecord = nullptr;
    if (pointers.ContextRecord)
        record.context = *pointers.ContextRecord;
    record.processId = GetCurrentProcessId();
    record.threadId = GetCurrentThreadId();
    MeasureMemory(record.availablePhysicalMb, record.largestFreeBlockMb);
    ModuleNameOf(record.exception.ExceptionAddress, record.moduleName);
    FormatExceptionText(record.exceptionText, record.exception.ExceptionCode, record.largestFreeBlockMb);
    wchar_t thread[MAX_PATH];
    FormatThreadText(thread, record.threadId == g_userInterfaceThread);
    FormatReportKey(record.reportKey, record.exceptionText, record.moduleName, thread);
}

void InstallCrashHandlers()
{
    g_userInterfaceThread = GetCurrentThreadId();
    SetApplicationState(kAppStateStarting);
    SetLastApplicationCommand(kAppStateRunning);
    SetUnhandledExceptionFilter(CrashFilter);
    _set_purecall_handler(PureVirtualCall);
    _set_invalid_parameter_handler(InvalidParameter);
}
