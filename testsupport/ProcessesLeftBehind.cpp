#include "testsupport/ProcessesLeftBehind.h"

#include <windows.h>

#include <tlhelp32.h>

#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <string>
#include <vector>

namespace {

constexpr DWORD kEndWaitMilliseconds = 10000;
constexpr wchar_t kEndFileVariable[] = L"QUORVEL_TEST_END_FILE";

struct ProcessEntry {
    DWORD id = 0;
    DWORD parentId = 0;
    wchar_t name[MAX_PATH] = {};
};

std::vector<ProcessEntry> ListProcesses()
{
    std::vector<ProcessEntry> list;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return list;
    PROCESSENTRY32W entry = {};
    entry.dwSize = sizeof(entry);
    for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry)) {
        ProcessEntry item;
        item.id = entry.th32ProcessID;
        item.parentId = entry.th32ParentProcessID;
        wcsncpy(item.name, entry.szExeFile, MAX_PATH - 1);
        list.push_back(item);
    }
    CloseHandle(snapshot);
    return list;
}

uint64_t CreationTime(HANDLE process)
{
    FILETIME created, exited, kernel, user;
    if (!GetProcessTimes(process, &created, &exited, &kernel, &user))
        return 0;
    return (uint64_t(created.dwHighDateTime) << 32) | created.dwLowDateTime;
}

// True for Wine's shared service programs, which live in the system folder and outlast any one program.
bool IsSharedSystemProcess(HANDLE process, const wchar_t* name)
{
    if (_wcsicmp(name, L"conhost.exe") == 0)
        return false;
    wchar_t path[MAX_PATH] = {};
    DWORD length = MAX_PATH;
    wchar_t system[MAX_PATH] = {};
    const UINT systemLength = GetSystemDirectoryW(system, MAX_PATH);
    if (!QueryFullProcessImageNameW(process, 0, path, &length) || systemLength == 0 || systemLength >= MAX_PATH)
        return false;
    return _wcsnicmp(path, system, systemLength) == 0 && (path[systemLength] == L'\\' || path[systemLength] == L'/');
}

} // namespace

uint32_t EndProcessesLeftBehind()
{
    const uint64_t ownStart = CreationTime(GetCurrentProcess());
    const std::vector<ProcessEntry> processes = ListProcesses();
    // Descendants, found level by level; a process counts only when it started after this one, since a
    // process id of a long-gone parent may have been given again.
    std::vector<DWORD> family{GetCurrentProcessId()};
    std::vector<HANDLE> toEnd;
    for (size_t at = 0; at < family.size(); ++at) {
        for (const ProcessEntry& entry : processes) {
            if (entry.parentId != family[at] || entry.id == family[at])
                continue;
            bool known = false;
            for (DWORD id : family)
                known = known || id == entry.id;
            if (known)
                continue;
            HANDLE process =
                    OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, entry.id);
            if (!process)
                continue;
            if (CreationTime(process) < ownStart || IsSharedSystemProcess(process, entry.name)) {
                CloseHandle(process);
                continue;
            }
            family.push_back(entry.id);
            if (WaitForSingleObject(process, 0) == WAIT_TIMEOUT) {
                fwprintf(stderr, L"test program: ending %ls (process %lu), which its tests left running\n", entry.name,
                         static_cast<unsigned long>(entry.id));
                toEnd.push_back(process);
            } else {
                CloseHandle(process);
            }
        }
    }
    for (HANDLE process : toEnd)
        TerminateProcess(process, 1);
    for (HANDLE process : toEnd) {
        WaitForSingleObject(process, kEndWaitMilliseconds);
        CloseHandle(process);
    }
    fflush(stderr);
    return static_cast<uint32_t>(toEnd.size());
}

std::wstring& TestProgramEndFile()
{
    static std::wstring name;
    return name;
}

std::wstring TakeTestProgramEndFile()
{
    std::wstring before = TestProgramEndFile();
    wchar_t path[MAX_PATH] = {};
    const DWORD length = GetEnvironmentVariableW(kEndFileVariable, path, MAX_PATH);
    TestProgramEndFile() = length > 0 && length < MAX_PATH ? path : L"";
    // Removed through the C runtime, which updates its own copies of the environment and the process's:
    // removed behind its back, the runtime rebuilds its copies later and moves strings that callers of
    // getenv still hold.
    _wputenv((std::wstring(kEndFileVariable) + L"=").c_str());
    SetEnvironmentVariableW(kEndFileVariable, nullptr);
    return before;
}

void NameTestProgramEnd(int result)
{
    const std::wstring& path = TestProgramEndFile();
    if (path.empty())
        return;
    if (FILE* file = _wfopen(path.c_str(), L"wb")) {
        fprintf(file, "%d\n", result);
        fclose(file);
    }
}

void EndTestProgram(int result)
{
    EndProcessesLeftBehind();
    fflush(stdout);
    fflush(stderr);
    NameTestProgramEnd(result);
    TerminateProcess(GetCurrentProcess(), static_cast<UINT>(result));
    ExitProcess(static_cast<UINT>(result));
}
