// A stand-in for one of the maker's companion programs in the installation tests. It appends its
// command line to a log and is steered by the environment it inherits:
//   QUORVEL_TEST_COMPANION_LOG      file to which "<command line>\n" is appended (UTF-8)
//   QUORVEL_TEST_COMPANION_HANDOVER "<pipe name>:<process id>": writes the id (4 bytes, little-endian) to
//                                   "\\.\pipe\<pipe name>" and waits until the server has taken it,
//                                   as a program that passes its work to a running instance does
//   QUORVEL_TEST_COMPANION_GATE     name of an event to wait for (at most 2 minutes) before exiting
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>

namespace {

std::wstring Env(const wchar_t* name)
{
    wchar_t value[1024];
    DWORD length = GetEnvironmentVariableW(name, value, 1024);
    return length && length < 1024 ? std::wstring(value, length) : std::wstring();
}

void HandOver(const std::wstring& pipeAndProcess)
{
    const size_t colon = pipeAndProcess.rfind(L':');
    if (colon == std::wstring::npos)
        return;
    const std::wstring path = L"\\\\.\\pipe\\" + pipeAndProcess.substr(0, colon);
    const DWORD processId = static_cast<DWORD>(wcstoul(pipeAndProcess.c_str() + colon + 1, nullptr, 10));
    HANDLE pipe = INVALID_HANDLE_VALUE;
    for (int attempt = 0; attempt < 100 && pipe == INVALID_HANDLE_VALUE; ++attempt) {
        pipe = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        if (pipe == INVALID_HANDLE_VALUE)
            WaitNamedPipeW(path.c_str(), 1000);
    }
    if (pipe == INVALID_HANDLE_VALUE)
        return;
    const BYTE message[4] = {static_cast<BYTE>(processId), static_cast<BYTE>(processId >> 8),
                             static_cast<BYTE>(processId >> 16), static_cast<BYTE>(processId >> 24)};
    DWORD written = 0;
    WriteFile(pipe, message, 4, &written, nullptr);
    // The server closes its end once it has read the message; the read then fails.
    BYTE ignored = 0;
    DWORD read = 0;
    ReadFile(pipe, &ignored, 1, &read, nullptr);
    CloseHandle(pipe);
}

} // namespace

int wmain()
{
    const std::wstring log = Env(L"QUORVEL_TEST_COMPANION_LOG");
    if (!log.empty()) {
        if (FILE* file = _wfopen(log.c_str(), L"ab")) {
            const std::wstring line = std::wstring(GetCommandLineW()) + L"\n";
            char utf8[8192];
            const int bytes = WideCharToMultiByte(CP_UTF8, 0, line.c_str(), -1, utf8, sizeof(utf8), nullptr, nullptr);
            if (bytes > 1)
                fwrite(utf8, 1, static_cast<size_t>(bytes - 1), file);
            fclose(file);
        }
    }
    const std::wstring handOver = Env(L"QUORVEL_TEST_COMPANION_HANDOVER");
    if (!handOver.empty())
        HandOver(handOver);
    const std::wstring gate = Env(L"QUORVEL_TEST_COMPANION_GATE");
    if (!gate.empty()) {
        HANDLE event = CreateEventW(nullptr, TRUE, FALSE, gate.c_str());
        if (event) {
            WaitForSingleObject(event, 120000);
            CloseHandle(event);
        }
    }
    return 0;
}
