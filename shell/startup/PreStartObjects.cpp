// The objects made before the entry runs. Namespace-scope objects of one unit are made in the order
// they are defined, so the order below is the order of start. Any use of the start-up lock links this
// unit, and with it every object here.
#include "shell/startup/PreStartObjects.h"

#include "foundation/files/AppFolders.h"
#include "foundation/files/Paths.h"
#include "foundation/files/TempNames.h"
#include "foundation/threads/LNamedMutex.h"
#include "shell/InstanceHandOff.h"
#include "shell/commands/CommandTables.h"

#include <windows.h>

namespace {

// Formats one path at start-up into a buffer of its own.
struct PreStartPath {
    wchar_t text[kPathChars] = {};
    explicit PreStartPath(void (*make)(wchar_t*)) { make(text); }
};

void MakeCurrentRunLockFilePath(wchar_t* out)
{
    wchar_t temp[kPathChars];
    GetTempFolder(temp);
    wchar_t user[kPathChars];
    DWORD userLength = kPathChars;
    if (!GetUserNameW(user, &userLength))
        user[0] = 0;
    MakeRunLockFilePath(out, temp, user);
}

void MakeCurrentLogsFolderPath(wchar_t* out)
{
    wchar_t data[kPathChars];
    GetUserDataFolder(data);
    MakeLogsFolderPath(out, data);
}

LNamedMutex g_startupLock(kStartupLockName);
const PreStartPath g_runLockFilePath(MakeCurrentRunLockFilePath);
const PreStartPath g_logsFolderPath(MakeCurrentLogsFolderPath);
// Rows 18 to 66 follow the keyboard layout of the moment the program starts.
const LShortcut* const g_shortcutTable = GetShortcutTable();

} // namespace

LNamedMutex& GetStartupLock()
{
    return g_startupLock;
}

const wchar_t* GetRunLockFilePath()
{
    return g_runLockFilePath.text;
}

void MakeRunLockFilePath(wchar_t* out, const wchar_t* tempFolder, const wchar_t* userName)
{
    out[0] = 0;
    if (tempFolder && tempFolder[0])
        JoinPathF(out, tempFolder, L"_quorvel_rl_%s", userName ? userName : L"");
}

const wchar_t* GetLogsFolderPath()
{
    return g_logsFolderPath.text;
}

void MakeLogsFolderPath(wchar_t* out, const wchar_t* dataFolder)
{
    out[0] = 0;
    if (dataFolder && dataFolder[0])
        JoinPath(out, dataFolder, L"Logs");
}
