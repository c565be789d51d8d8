// The child processes the shell tests start from their own program. The parent hands them its
// settings root and the file in which they record the pages they open and the questions they answer
// through the environment (kChildSettingsRoot, kChildRecordFile).
#pragma once

#include <string>

namespace shelltest {

constexpr wchar_t kChildSettingsRoot[] = L"QUORVEL_TEST_SETTINGS_ROOT";
constexpr wchar_t kChildRecordFile[] = L"QUORVEL_TEST_RECORD";

// When the command line names a child mode, runs it, sets its exit code and returns true.
bool RunChildMode(int& exitCode);

// This test program's path.
std::wstring TestProgramPath();
// What the children recorded, one line each ("open <address>", "ask <caption>", "upload <name>").
std::wstring ReadChildRecord(const std::wstring& path);

} // namespace shelltest

namespace shelltest {

// Appends "<kind> <text>" to the record file of the environment, when there is one.
void RecordChildLine(const wchar_t* kind, const wchar_t* text);
// Installs, in a child, the page opener, the prompt answers (the first button) and the dump upload
// that write to the record file instead of acting.
void InstallChildRecorders();
// The faulting run: crash handlers, a secret read from an encrypted setting, a write through null.
int RunCrashChild();

} // namespace shelltest
