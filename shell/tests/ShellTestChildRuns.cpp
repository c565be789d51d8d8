// What the children of the shell tests do besides hosting child commands.
#include "shell/tests/ShellTestChildren.h"

#include "foundation/settings/EncryptedSettings.h"
#include "net/WebTransfers.h"
#include "shell/diagnostics/CrashHandlers.h"
#include "shell/diagnostics/ShellPrompts.h"
#include "shell/diagnostics/WebPages.h"

#include <windows.h>

#include <cstring>

namespace shelltest {

namespace {

void RecordOpenShellTestChildRuns(const wchar_t* address)
{
    RecordChildLine(L"open", address);
}

bool RecordPrompt(const ShellPrompt& prompt)
{
    RecordChildLine(L"ask", prompt.caption);
    return true;
}

int RecordUpload(LTaskContext*, const wchar_t*, const wchar_t* name, int*)
{
    RecordChildLine(L"upload", name);
    return 0;
}

// Clears the stack below the caller, where the settings reader left its working copies: a dump
// holds the live stack, and the test looks for the secret anywhere in the file.
__attribute__((noinline)) void ClearStackBelow()
{
    volatile char block[65536];
    memset(const_cast<char*>(block), 0, sizeof(block));
}

__attribute__((noinline)) wchar_t* ReadSecret()
{
    auto* secret = static_cast<wchar_t*>(HeapAlloc(GetProcessHeap(), 0, 260 * sizeof(wchar_t)));
    if (secret)
        ReadEncryptedSettingString(L"Mail", L"SmtpPassword", secret);
    return secret;
}

// Read at run time, so that the compiler cannot turn the write into a trap instruction.
int* volatile g_nullTarget = nullptr;

__attribute__((noinline)) void WriteThroughNull()
{
    *g_nullTarget = 1;
}

} // namespace

void InstallChildRecorders()
{
    SetWebPageOpener(RecordOpenShellTestChildRuns);
    SetShellPromptFunction(RecordPrompt);
    SetDumpUploadFunction(RecordUpload);
}

int RunCrashChild()
{
    InstallCrashHandlers();
    wchar_t* volatile secret = ReadSecret();
    ClearStackBelow();
    RecordChildLine(L"secret-read", secret && secret[0] ? L"yes" : L"no");
    WriteThroughNull();
    return 0;
}

} // namespace shelltest
