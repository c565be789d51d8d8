#include "shell/CopyDataSender.h"

#include "foundation/memory/LMemory.h"

namespace {

bool (*g_check)(HWND) = nullptr;

// The token user of a process, from LMalloc; null when it cannot be read.
TOKEN_USER* ReadTokenUser(HANDLE process)
{
    HANDLE token = nullptr;
    if (!OpenProcessToken(process, TOKEN_QUERY, &token))
        return nullptr;
    DWORD size = 0;
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    auto* user = size ? static_cast<TOKEN_USER*>(LMalloc(size)) : nullptr;
    if (user && !GetTokenInformation(token, TokenUser, user, size, &size)) {
        LFree(user);
        user = nullptr;
    }
    CloseHandle(token);
    return user;
}

bool SameUserAsThisProcess(HWND sender)
{
    DWORD processId = 0;
    if (!sender || !GetWindowThreadProcessId(sender, &processId) || processId == 0)
        return false;
    if (processId == GetCurrentProcessId())
        return true;
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId);
    if (!process)
        return false;
    TOKEN_USER* theirs = ReadTokenUser(process);
    CloseHandle(process);
    TOKEN_USER* ours = ReadTokenUser(GetCurrentProcess());
    const bool same = theirs && ours && EqualSid(theirs->User.Sid, ours->User.Sid);
    LFree(theirs);
    LFree(ours);
    return same;
}

} // namespace

bool IsCopyDataSenderTrusted(HWND sender)
{
    return g_check ? g_check(sender) : SameUserAsThisProcess(sender);
}

void SetCopyDataSenderCheckForTesting(bool (*check)(HWND sender))
{
    g_check = check;
}
