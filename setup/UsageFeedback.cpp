#include "setup/UsageFeedback.h"

#include "foundation/files/Paths.h"
#include "foundation/files/TempNames.h"

#include <windows.h>

void UsageCountFilePath(wchar_t* out)
{
    wchar_t folder[MAX_PATH];
    GetTempFolder(folder);
    out[0] = 0;
    if (folder[0])
        JoinPath(out, folder, L"QuorvelCounts.txt");
}

void DeleteUsageCountFile()
{
    wchar_t path[MAX_PATH];
    UsageCountFilePath(path);
    if (path[0])
        DeleteFileW(path);
}
