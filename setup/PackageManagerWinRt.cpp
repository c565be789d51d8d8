#include "setup/PackageManagerWinRt.h"

#include "setup/ToastNotifications.h"

bool RegisterSparsePackageWinRt(const wchar_t*, const wchar_t*)
{
    LoadWinRtFunctions();
    return false;
}

bool RemovePackagesByNameWinRt(const wchar_t*)
{
    LoadWinRtFunctions();
    return false;
}

uint32_t GetPackageMajorVersionWinRt(const wchar_t*)
{
    LoadWinRtFunctions();
    return 0;
}
