#include "shell/diagnostics/CrashReports.h"

#include "foundation/files/AppFolders.h"
#include "foundation/files/FileQueries.h"
#include "foundation/files/Paths.h"
#include "foundation/settings/LSettings.h"
#include "foundation/text/LFormat.h"
#include "foundation/text/LString.h"
#include "foundation/text/TextHelpers.h"
#include "foundation/threads/LNullTaskContext.h"
#include "net/WebTransfers.h"
#include "shell/ApplicationState.h"
#include "shell/diagnostics/ChildCommandHost.h"
#include "shell/diagnostics/DiagnosticRecord.h"
#include "shell/diagnostics/InstallationIdentity.h"
#include "shell/diagnostics/ShellPrompts.h"
#include "shell/diagnostics/WebPages.h"
#include "ui/dialogs/ProgressTaskDialog.h"

#include <dbghelp.h>

#include <cstdlib>

namespace {

using MiniDumpWriteDumpFunction = BOOL(WINAPI*)(HANDLE, DWORD, HANDLE, MINIDUMP_TYPE, PMINIDUMP_EXCEPTION_INFORMATION,
                                                PMINIDUMP_USER_STREAM_INFORMATION, PMINIDUMP_CALLBACK_INFORMATION);

using SymSetOptionsFunction = DWORD(WINAPI*)(DWORD);

// dbghelp from the system folder. Symbols are loaded only when asked for: a dump needs the module
// list, and parsing every module's debug information first takes minutes for a large program.
MiniDumpWriteDumpFunction LoadMiniDumpWriter()
{
    wchar_t path[MAX_PATH];
    const UINT length = GetSystemDirectoryW(path, MAX_PATH - 16);
    if (length == 0 || length >= MAX_PATH - 16)
        return nullptr;
    wcscat(path, L"\\dbghelp.dll");
    HMODULE module = LoadLibraryW(path);
    if (!module)
        return nullptr;
    if (auto setOptions = reinterpret_cast<SymSetOptionsFunction>(
                reinterpret_cast<void*>(GetProcAddress(module, "SymSetOptions"))))
        setOptions(SYMOPT_DEFERRED_LOADS | SYMOPT_UNDNAME);
    return reinterpret_cast<MiniDumpWriteDumpFunction>(
            reinterpret_cast<void*>(GetProcAddress(module, "MiniDumpWriteDump")));
}

void ProgramPath(wchar_t* out)
{
    out[0] = 0;
    GetModuleFileNameW(nullptr, out, MAX_PATH);
    out[MAX_PATH - 1] = 0;
}

// The upload name of a dump file that exists, "" when there is none.
void UploadNameFor(wchar_t* out, const wchar_t* path, bool markEmpty)
{
    SYSTEMTIME utc = {};
    GetSystemTime(&utc);
    MakeDumpUploadName(out, utc, rand() % 10000, markEmpty && GetFileSizeOfPath(path) == 0);
}

// The percent-encoded query value of the diagnostic record.
void EncodedDiagnostics(LString& out, const wchar_t* dumpName, DWORD physical, DWORD largest)
{
    LString record;
    BuildDiagnosticRecord(record, dumpName, true, physical, largest);
    out.SetFormatted(L"%U", record.Text());
}

class UploadProgress : public ProgressTaskDialog {
public:
    UploadProgress(const wchar_t* path, const wchar_t* name)
            : ProgressTaskDialog(L"Uploading Crash Dump File"), m_path(path), m_name(name)
    {}
    bool RunTask() override
    {
        SetStatusText(L"Uploading crash dump file", 0);
        UploadCrashDump(this, m_path, m_name);
        return true;
    }

private:
    const wchar_t* m_path;
    const wchar_t* m_name;
};

} // namespace

void GetDumpFilePath(wchar_t* out, const wchar_t* name)
{
    wchar_t folder[MAX_PATH];
    GetAppDataPath(folder);
    out[0] = 0;
    if (folder[0])
        JoinPathF(out, folder, L"%s.dmp", name);
}

bool WriteDumpFile(const EXCEPTION_RECORD* exception, const CONTEXT* context, HANDLE process, DWORD processId,
                   DWORD threadId, const wchar_t* path)
{
    static const MiniDumpWriteDumpFunction writeDump = LoadMiniDumpWriter();
    if (!writeDump || !process || !path || !path[0])
        return false;
    HANDLE file =
            CreateFileW(path, GENERIC_WRITE, FILE_SHARE_WRITE, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    // The exception's copies live in this process, so the pointers are ours, not the dumped process's.
    EXCEPTION_RECORD exceptionCopy = {};
    CONTEXT contextCopy = {};
    EXCEPTION_POINTERS pointers = {&exceptionCopy, &contextCopy};
    MINIDUMP_EXCEPTION_INFORMATION information = {threadId, &pointers, FALSE};
    if (exception && context) {
        exceptionCopy = *exception;
        exceptionCopy.ExceptionRecord = nullptr;
        contextCopy = *context;
    }
    // Stacks and modules only: the kinds with data segments or heap memory would carry decrypted
    // secrets of the settings into a file that leaves the machine.
    const BOOL written = writeDump(process, processId, file, MiniDumpNormal,
                                   exception && context ? &information : nullptr, nullptr, nullptr);
    if (!written)
        WriteSettingInt(L"Errors", L"DmpErr", static_cast<int>(GetLastError()));
    CloseHandle(file);
    if (!written)
        DeleteFileW(path);
    return written != FALSE;
}

void MakeDumpUploadName(wchar_t* out, const SYSTEMTIME& utc, int random, bool emptyDump)
{
    FormatToBuffer(out, L"%s%.4d-%.2d-%.2d-%.2d-%.2d-%.2d-%04d.dmp", emptyDump ? L"zero-" : L"", utc.wYear, utc.wMonth,
                   utc.wDay, utc.wHour, utc.wMinute, utc.wSecond, random);
}

void ReportCrash(const CrashRecord& record)
{
    wchar_t dumpPath[MAX_PATH];
    GetDumpFilePath(dumpPath, kCrashDumpName);
    bool haveDump = false;
    HANDLE process = OpenProcess(PROCESS_ALL_ACCESS, FALSE, record.processId);
    if (process) {
        haveDump =
                WriteDumpFile(&record.exception, &record.context, process, record.processId, record.threadId, dumpPath);
        CloseHandle(process);
    }
    WriteSettingBool(L"Settings", L"VersionCheckAfterCrash", true);
    if (!AskShellQuestion(nullptr,
                          L"Quorvel Graphic Design Software has crashed because of an abnormal exception.\r\n\r\n"
                          L"Help us fix this problem by clicking 'Report Bug' below, then sharing the details with "
                          L"our developers.\r\n\r\nThank you for your help!",
                          L"Abnormal Execution Problem", L"Report Bug", L"No"))
        return;
    wchar_t uploadName[MAX_PATH] = {};
    if (haveDump)
        UploadNameFor(uploadName, dumpPath, true);
    wchar_t id[MAX_PATH];
    GetInstallationId(id);
    LString data;
    EncodedDiagnostics(data, uploadName, record.availablePhysicalMb, record.largestFreeBlockMb);
    wchar_t fault[MAX_PATH];
    FormatFaultRecord(fault);
    LString address;
    address.SetFormatted(L"%s?software=Quorvel&version=12.00&xi=GUI-%U&iid=%s&data=%s&appbits=32&rdf=%s",
                         ProblemReportPage(), record.reportKey, id, data.Text(), fault);
    OpenWebAddress(address.Text());
    if (haveDump)
        UploadCrashDump(nullptr, dumpPath, uploadName);
}

bool SaveOwnDumpThroughChild(const wchar_t* path)
{
    DumpRequest request = {};
    request.processId = GetCurrentProcessId();
    request.threadId = GetCurrentThreadId();
    CopyToBufferW(request.dumpPath, path, MAX_PATH);
    wchar_t program[MAX_PATH];
    ProgramPath(program);
    LNullTaskContext task;
    return RunChildCommand(task, &request, sizeof(request), L"DebugSaveDumpFile", program) == kTaskDone &&
           GetFileSizeOfPath(path) > 0;
}

void ReportProblem(bool withDump, const wchar_t* reason, HWND owner)
{
    wchar_t id[MAX_PATH];
    GetInstallationId(id);
    DWORD physical = 0;
    DWORD largest = 0;
    MeasureMemory(physical, largest);
    wchar_t dumpPath[MAX_PATH] = {};
    wchar_t reasonText[MAX_PATH];
    CopyToBufferW(reasonText, reason ? reason : L"", MAX_PATH);
    bool haveDump = false;
    if (withDump) {
        GetDumpFilePath(dumpPath, kCrashDumpName);
        haveDump = dumpPath[0] && SaveOwnDumpThroughChild(dumpPath);
    } else {
        GetDumpFilePath(dumpPath, kInvalidParameterDumpName);
        const bool exists = dumpPath[0] && PathExists(dumpPath);
        if (exists && GetFileSizeOfPath(dumpPath) > 0) {
            haveDump = true;
            CopyToBufferW(reasonText, L"InvalidParameter", MAX_PATH);
        } else {
            const int error = ReadSettingInt(L"Errors", L"DmpErr", 0);
            if (error != 0)
                FormatToBuffer(reasonText, L"DmpErr(%X)", error);
            else if (exists)
                CopyToBufferW(reasonText, L"DmpSize", MAX_PATH);
            else
                CopyToBufferW(reasonText, L"DmpUnknownErr", MAX_PATH);
        }
    }
    wchar_t uploadName[MAX_PATH] = {};
    if (haveDump)
        UploadNameFor(uploadName, dumpPath, false);
    LString data;
    EncodedDiagnostics(data, uploadName, physical, largest);
    wchar_t fault[MAX_PATH];
    FormatFaultRecord(fault);
    wchar_t windows[64];
    FormatWindowsTag(windows);
    LString address;
    address.SetFormatted(L"%s?software=Quorvel&version=12.00&xi=%U-%s-MAIN(Cmd%d)&iid=%s&data=%s&appbits=32&rdf=%s",
                         ProblemReportPage(), reasonText, windows, ApplicationState(), id, data.Text(), fault);
    OpenWebAddress(address.Text());
    if (haveDump) {
        UploadProgress progress(dumpPath, uploadName);
        progress.Run(owner);
        DeleteFileW(dumpPath);
    }
}
