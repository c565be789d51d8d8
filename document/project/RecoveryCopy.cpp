#include "document/project/RecoveryCopy.h"

#include "document/project/Project.h"
#include "document/project/ProjectDocument.h"
#include "document/project/ProjectFile.h"
#include "foundation/files/AppFolders.h"
#include "foundation/files/FreeFileNames.h"
#include "foundation/files/LFile.h"
#include "foundation/files/Paths.h"
#include "foundation/memory/LBuffer.h"
#include "foundation/text/TextHelpers.h"
#include "foundation/threads/LNullTaskContext.h"
#include "foundation/threads/TaskResult.h"

#include <atomic>
#include <mutex>

namespace {

std::atomic<uint32_t> g_recoveryCounter{0};
std::mutex g_folderLock;
wchar_t g_testFolder[kPathChars] = {};

} // namespace

void GetRecoveryFolder(wchar_t* out)
{
    {
        std::lock_guard<std::mutex> lock(g_folderLock);
        if (g_testFolder[0]) {
            CopyToBufferW(out, g_testFolder, kPathChars);
            return;
        }
    }
    MakeUserDataSubfolder(out, L"Recovery");
}

void SetRecoveryFolderForTesting(const wchar_t* folder)
{
    std::lock_guard<std::mutex> lock(g_folderLock);
    CopyToBufferW(g_testFolder, folder ? folder : L"", kPathChars);
}

uint32_t SetRecoveryCounterForTesting(uint32_t value)
{
    return g_recoveryCounter.exchange(value);
}

bool FixRecoveryPath(ProjectDocument& document)
{
    if (!document.currentProject)
        return false;
    if (document.recoveryPath[0])
        return true;
    wchar_t folder[kPathChars];
    GetRecoveryFolder(folder);
    if (!folder[0])
        return false;
    wchar_t path[kPathChars];
    if (!CreateFreeNumberedFile(path, folder, document.currentProject->name, L".qvl", g_recoveryCounter))
        return false;
    CopyToBufferW(document.recoveryPath, path, kPathChars);
    return true;
}

int PrepareRecoveryCopy(ProjectDocument& document, LBuffer& bytes)
{
    bytes.Free();
    if (!document.currentProject || !FixRecoveryPath(document))
        return kTaskFailed;
    LNullTaskContext task;
    int result = SaveProjectFile(document, &task, bytes);
    if (result != kTaskDone)
        bytes.Free();
    return result;
}

int WriteRecoveryCopy(ProjectDocument& document, LTaskContext* progress)
{
    if (!document.currentProject || !FixRecoveryPath(document))
        return kTaskFailed;
    if (progress->IsStopRequested())
        return kTaskStopped;
    return SaveProjectFileCopy(document, progress, document.recoveryPath);
}
