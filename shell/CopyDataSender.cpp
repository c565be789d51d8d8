#include "shell/CopyDataSender.h"

#include "foundation/system/WindowUser.h"

namespace {

bool (*g_check)(HWND) = nullptr;

} // namespace

bool IsCopyDataSenderTrusted(HWND sender)
{
    return g_check ? g_check(sender) : IsWindowOfCurrentUser(sender);
}

void SetCopyDataSenderCheckForTesting(bool (*check)(HWND sender))
{
    g_check = check;
}
