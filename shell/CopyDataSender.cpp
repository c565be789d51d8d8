#include "shell/CopyDataSender.h"

#include "foundation/system/WindowUser.h"

bool IsCopyDataSenderTrusted(HWND sender)
{
    return IsWindowOfCurrentUser(sender);
}

void SetCopyDataSenderCheckForTesting(bool (*check)(HWND sender))
{
    SetWindowUserCheckForTesting(check);
}
