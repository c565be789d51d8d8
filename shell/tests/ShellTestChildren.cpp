#include "shell/tests/ShellTestChildren.h"

#include "foundation/settings/LSettings.h"
#include "foundation/system/CommandLine.h"
#include "shell/diagnostics/ChildCommandHost.h"

#include <windows.h>

#include <cstdio>
#include <cwchar>

namespace shelltest {

namespace {

wchar_t g_settingsRoot[MAX_PATH];

void UseParentsSettings()
{
    if (GetEnvironmentVariableW(kChildSettingsRoot, g_settingsRoot, MAX_PATH) > 0)
        SetSettingsRootForTesting(g_settingsRoot);
}

} // namespace

void RecordChildLine(const wchar_t* kind, const wchar_t* text)
{
    wchar_t path[MAX_PATH];
    if (GetEnvironmentVariableW(kChildRecordFile, path, MAX_PATH) == 0)
        return;
    FILE* file = _wfopen(path, L"ab");
    if (!file)
        return;
    fwprintf(file, L"%ls %ls\n", kind, text ? text : L"");
    fclose(file);
}

bool RunChildMode(int& exitCode)
{
    int count = 0;
    const wchar_t* const* arguments = GetCommandLineArguments(count);
    if (count >= 3 && wcscmp(arguments[1], L"-exe") == 0) {
        UseParentsSettings();
        InstallChildRecorders();
        exitCode = RunChildCommandHost(arguments[2]) == kTaskDone ? 0 : 1;
        return true;
    }
    if (count >= 2 && wcscmp(arguments[1], L"-crashchild") == 0) {
        UseParentsSettings();
        InstallChildRecorders();
        exitCode = RunCrashChild();
        return true;
    }
    return false;
}

std::wstring TestProgramPath()
{
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    return path;
}

std::wstring ReadChildRecord(const std::wstring& path)
{
    std::wstring text;
    FILE* file = _wfopen(path.c_str(), L"rb");
    if (!file)
        return text;
    wchar_t line[4096];
    while (fgetws(line, 4096, file))
        text += line;
    fclose(file);
    return text;
}

} // namespace shelltest
