#include "setup/CompanionPrograms.h"

#include <cwchar>

#include "foundation/files/FileQueries.h"
#include "foundation/files/Paths.h"
#include "foundation/settings/LSettings.h"
#include "foundation/system/InstancePipe.h"
#include "foundation/system/PipeServerThread.h"
#include "foundation/text/LFormat.h"
#include "foundation/threads/LTaskContext.h"
#include "setup/ComponentInstall.h"
#include "setup/InstallerRun.h"
#include "ui/dialogs/ProgressTaskDialog.h"

const CompanionProgramInfo kVelmoraProgram = {L"", L"Velmora", L"", L"velmorasetup", L"Velmora", false, false};

namespace {

const wchar_t* const kMakerRoots[] = {L"Qib Software", L"Qib Ferro Audio"};
DWORD g_installDateWait = 30000;

int RootCount(bool newRootOnly)
{
    return newRootOnly ? 1 : 2;
}

bool HasText(const wchar_t* text)
{
    return text && text[0];
}

bool HasInstallDate(const wchar_t* programName)
{
    wchar_t key[kPathChars];
    FormatToSizedBuffer(key, kPathChars, L"Software\\Qib Software\\%s\\Settings", programName);
    wchar_t value[kPathChars];
    return ReadRegistryString(value, HKEY_CURRENT_USER, key, L"InstallDate", nullptr) ||
           ReadRegistryString(value, HKEY_LOCAL_MACHINE, key, L"InstallDate", nullptr);
}

// Waits for the process through the task, without time-out: 0 closed, 1 stopped.
int WaitForProcess(LTaskContext& task, HANDLE process)
{
    return task.Wait(process) == LWaitStopped ? 1 : 0;
}

// Starts the program with a command line of the executable's path in double quotes.
bool StartExecutable(const wchar_t* path)
{
    wchar_t command[kPathChars + 2];
    FormatToSizedBuffer(command, kPathChars + 2, L"\"%s\"", path);
    STARTUPINFOW startup = {sizeof(startup)};
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWNORMAL;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessW(nullptr, command, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return false;
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
}

// Installs the missing program and waits until its command can be had: 0 with the command, 1 stopped,
// 2 failed (the browser then shows the installer's address).
int InstallMissingProgram(LTaskContext& task, const CompanionProgramInfo& program, wchar_t* command)
{
    const int installed = DownloadAndRunProgramInstaller(task, program.displayName, program.installerName,
                                                         program.programName, program.newRootOnly, L"co", true);
    if (installed == 2) {
        OpenInstallerWebAddress(program.installerName);
        return 2;
    }
    if (installed == 1)
        return 1;
    task.SetStatusText(L"Download has completed, now installing...", 0);
    task.BeginMarquee();
    if (task.IsStopRequested())
        return 1;
    while (!GetProgramCommand(program, command)) {
        if (task.Sleep(300) == LWaitStopped)
            return 1;
    }
    if (HasText(program.commandValueName)) {
        for (DWORD waited = 0; waited < g_installDateWait && !HasInstallDate(program.programName); waited += 50) {
            if (task.Sleep(50) == LWaitStopped)
                return 1;
        }
        command[0] = 0;
        if (!ReadProgramSetting(program.newRootOnly, program.programName, program.commandValueName, command) ||
            !command[0])
            if (!BuildProgramCommand(program.newRootOnly, program.programName, command))
                return 2;
    } else if (task.Sleep(1000) == LWaitStopped) {
        return 1;
    }
    return 0;
}

class CompanionRunDialog : public ProgressTaskDialog {
public:
    CompanionRunDialog(const wchar_t* title, const CompanionProgramInfo* program, const CompanionDownloadRecord* record)
            : ProgressTaskDialog(title), m_program(program), m_record(record)
    {}
    bool RunTask() override
    {
        m_result = m_program ? RunCompanionProgram(*this, *m_program) : DownloadAndStartProgram(*m_record, *this);
        return true;
    }
    int Result() const { return m_result; }

private:
    const CompanionProgramInfo* m_program;
    const CompanionDownloadRecord* m_record;
    int m_result = 2;
};

} // namespace

bool ReadProgramSetting(bool newRootOnly, const wchar_t* programName, const wchar_t* valueName, wchar_t* out)
{
    out[0] = 0;
    if (!HasText(programName) || !HasText(valueName))
        return false;
    for (int root = 0; root < RootCount(newRootOnly); ++root) {
        wchar_t key[kPathChars];
        FormatToSizedBuffer(key, kPathChars, L"Software\\%s\\%s\\Settings", kMakerRoots[root], programName);
        for (HKEY hive : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER}) {
            HKEY opened = nullptr;
            if (RegOpenKeyExW(hive, key, 0, KEY_QUERY_VALUE, &opened) != ERROR_SUCCESS)
                continue;
            DWORD type = 0;
            DWORD bytes = (kCompanionCommandChars - 1) * sizeof(wchar_t);
            const LSTATUS status =
                    RegQueryValueExW(opened, valueName, nullptr, &type, reinterpret_cast<BYTE*>(out), &bytes);
            RegCloseKey(opened);
            if (status == ERROR_SUCCESS && (type == REG_SZ || type == REG_EXPAND_SZ)) {
                out[bytes / sizeof(wchar_t)] = 0;
                return true;
            }
            out[0] = 0;
        }
    }
    return false;
}

bool FindProgramExecutable(bool newRootOnly, const wchar_t* programName, wchar_t* path)
{
    path[0] = 0;
    if (!HasText(programName) || wcspbrk(programName, L"\\/:") || wcslen(programName) > 100)
        return false;
    wchar_t programFiles[kPathChars];
    wchar_t appData[kPathChars];
    GetInstallRootFolders(programFiles, appData);
    for (int root = 0; root < RootCount(newRootOnly); ++root) {
        const wchar_t* maker = kMakerRoots[root];
        wchar_t folders[2][kPathChars];
        FormatToSizedBuffer(folders[0], kPathChars, L"%s\\%s", programFiles, maker);
        FormatToSizedBuffer(folders[1], kPathChars, L"%s\\%s\\Program Files", appData, maker);
        for (const auto& folder : folders) {
            FormatToSizedBuffer(path, kPathChars, L"%s\\%s\\%s.exe", folder, programName, programName);
            if (PathExists(path) && !IsFolder(path))
                return true;
        }
    }
    path[0] = 0;
    return false;
}

bool BuildProgramCommand(bool newRootOnly, const wchar_t* programName, wchar_t* out)
{
    out[0] = 0;
    wchar_t path[kPathChars];
    if (!FindProgramExecutable(newRootOnly, programName, path))
        return false;
    FormatToSizedBuffer(out, kCompanionCommandChars, L"\"%s\" %%s", path);
    return true;
}

bool GetProgramCommand(const CompanionProgramInfo& program, wchar_t* out)
{
    if (HasText(program.commandValueName) &&
        ReadProgramSetting(program.newRootOnly, program.programName, program.commandValueName, out) && out[0])
        return true;
    return BuildProgramCommand(program.newRootOnly, program.programName, out);
}

bool FillCommandTemplate(wchar_t* out, size_t capacity, const wchar_t* commandTemplate, const wchar_t* arguments)
{
    if (capacity == 0)
        return false;
    out[0] = 0;
    if (!commandTemplate)
        return false;
    const wchar_t* mark = wcsstr(commandTemplate, L"%s");
    const size_t before = mark ? static_cast<size_t>(mark - commandTemplate) : wcslen(commandTemplate);
    const wchar_t* after = mark ? mark + 2 : L"";
    const wchar_t* inserted = mark && arguments ? arguments : L"";
    const size_t length = before + wcslen(inserted) + wcslen(after);
    if (length >= capacity)
        return false;
    wmemcpy(out, commandTemplate, before);
    wcscpy_s(out + before, capacity - before, inserted);
    wcscat_s(out, capacity, after);
    return true;
}

bool DecodeHandOverProcessId(const uint8_t* bytes, size_t size, uint32_t& processId)
{
    if (!bytes || size != 4)
        return false;
    const uint32_t value = static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
                           static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
    if (value == 0 || value == GetCurrentProcessId())
        return false;
    processId = value;
    return true;
}

HANDLE OpenHandedOverProcess(const uint8_t* bytes, size_t size)
{
    uint32_t processId = 0;
    if (!DecodeHandOverProcessId(bytes, size, processId) || !IsProcessOfCurrentUser(processId))
        return nullptr;
    return OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId);
}

int RunCompanionProgram(LTaskContext& task, const CompanionProgramInfo& program)
{
    wchar_t command[kCompanionCommandChars];
    if (!GetProgramCommand(program, command)) {
        const int installed = InstallMissingProgram(task, program, command);
        if (installed != 0)
            return installed;
    }
    wchar_t pipeName[kPathChars];
    FormatToSizedBuffer(pipeName, kPathChars, L"QIBLSI%s", program.programName);
    InstallWaitPipeServer* server = nullptr;
    if (program.waitUntilClosed) {
        server = new InstallWaitPipeServer(pipeName);
        if (server && (!server->CreateFirstInstance() || !server->Start(THREAD_PRIORITY_NORMAL))) {
            delete server;
            server = nullptr;
        }
    }
    wchar_t line[kCompanionCommandChars];
    STARTUPINFOW startup = {sizeof(startup)};
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWNORMAL;
    PROCESS_INFORMATION process = {};
    if (!FillCommandTemplate(line, kCompanionCommandChars, command, program.arguments) ||
        !CreateProcessW(nullptr, line, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
        delete server;
        return 2;
    }
    CloseHandle(process.hThread);
    int result = 0;
    if (program.waitUntilClosed) {
        task.SetStatusTextF(0, L"Waiting for %s", program.displayName);
        task.SetStatusTextF(1, L"Quorvel will continue when %s closes.", program.displayName);
        result = WaitForProcess(task, process.hProcess);
        uint32_t handedOver = 0;
        if (server) {
            server->Stop();
            handedOver = server->LastValue();
            delete server;
        }
        uint8_t message[4] = {static_cast<uint8_t>(handedOver), static_cast<uint8_t>(handedOver >> 8),
                              static_cast<uint8_t>(handedOver >> 16), static_cast<uint8_t>(handedOver >> 24)};
        if (result == 0) {
            if (HANDLE instance = OpenHandedOverProcess(message, 4)) {
                result = WaitForProcess(task, instance);
                CloseHandle(instance);
            }
        }
    }
    CloseHandle(process.hProcess);
    return result;
}

int DownloadAndStartProgram(const CompanionDownloadRecord& record, LTaskContext& task)
{
    wchar_t path[kPathChars];
    if (FindProgramExecutable(record.newRootOnly, record.programName, path))
        return StartExecutable(path) ? 0 : 2;
    const int installed = DownloadAndRunProgramInstaller(task, nullptr, record.installerName, record.programName,
                                                         record.newRootOnly, L"co", true);
    if (installed == 1)
        return 1;
    if (installed == 2)
        OpenInstallerWebAddress(record.installerName);
    for (;;) {
        if (FindProgramExecutable(record.newRootOnly, record.programName, path))
            return StartExecutable(path) ? 0 : 2;
        if (task.Sleep(300) == LWaitStopped)
            return 1;
    }
}

int CompanionInstallDialog(HWND owner, const wchar_t* title, const CompanionProgramInfo& program)
{
    CompanionRunDialog dialog(title, &program, nullptr);
    dialog.Run(owner);
    return dialog.Result();
}

int CompanionDownloadDialog(HWND owner, const wchar_t* title, const CompanionDownloadRecord& record)
{
    CompanionRunDialog dialog(title, nullptr, &record);
    dialog.Run(owner);
    return dialog.Result();
}

DWORD SetInstallDateWaitForTesting(DWORD milliseconds)
{
    const DWORD old = g_installDateWait;
    g_installDateWait = milliseconds;
    return old;
}
