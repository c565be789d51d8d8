#include "foundation/system/WindowUser.h"

#include "foundation/memory/LMemory.h"

namespace {

WindowUserCheck g_check = nullptr;

// The user of a process's token, in a block from LMalloc; null when it cannot be read.
TOKEN_USER* ReadProcessUser(HANDLE process)
{
    HANDLE token = nullptr;
    if (!OpenProcessToken(process, TOKEN_QUERY, &token))
        return nullptr;
    DWORD size = 0;
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    TOKEN_USER* user = size != 0 ? static_cast<TOKEN_USER*>(LMalloc(size)) : nullptr;
    if (user != nullptr && !GetTokenInformation(token, TokenUser, user, size, &size)) {
        LFree(user);
        user = nullptr;
    }
    CloseHandle(token);
    return user;
}

bool SystemCheck(HWND window)
{
    DWORD processId = 0;
    if (window == nullptr || GetWindowThreadProcessId(window, &processId) == 0 || processId == 0)
        return false;
    if (processId == GetCurrentProcessId())
        return true;
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId);
    if (process == nullptr)
        return false;
    TOKEN_USER* sender = ReadProcessUser(process);
    CloseHandle(process);
    TOKEN_USER* own = ReadProcessUser(GetCurrentProcess());
    const bool same = sender != nullptr && own != nullptr && EqualSid(sender->User.Sid, own->User.Sid);
    LFree(sender);
    LFree(own);
    return same;
}

} // namespace

bool IsWindowOfCurrentUser(HWND window)
{
    return g_check != nullptr ? g_check(window) : SystemCheck(window);
}

WindowUserCheck SetWindowUserCheckForTesting(WindowUserCheck check)
{
    WindowUserCheck old = g_check;
    g_check = check;
    return old;
}
