#include "foundation/files/OldFiles.h"

#include "foundation/files/FileQueries.h"
#include "foundation/files/LFileFinder.h"
#include "foundation/threads/LProgressRange.h"
#include "foundation/threads/LTaskContext.h"
#include "foundation/files/Paths.h"

#include <windows.h>

#include <ctime>

int DeleteOldFiles(const wchar_t* folder, uint32_t maxAgeSeconds, LTaskContext& task)
{
    if (folder[0] == 0 || !IsFolder(folder))
        return kTaskFailed;
    task.SetStatusText(L"Please wait...", 0);
    if (task.IsStopRequested())
        return kTaskStopped;

    int count = 0;
    LFileFinder finder;
    for (finder.FindFirst(folder, L"*.*"); finder.IsOpen(); finder.FindNext()) {
        if (!finder.IsDotEntry())
            ++count;
    }
    int64_t now = static_cast<int64_t>(time(nullptr));
    if (count == 0)
        return kTaskDone;

    double step = 1.0 / count;
    double progress = 0;
    for (finder.FindFirst(folder, L"*.*"); finder.IsOpen(); finder.FindNext()) {
        if (task.IsStopRequested()) {
            finder.Close();
            return kTaskStopped;
        }
        if (finder.IsDotEntry())
            continue;
        wchar_t entry[kPathChars];
        JoinPath(entry, folder, finder.GetName());
        if (finder.IsFolderEntry()) {
            // A junction or link is not ours to clear: what it points to may lie anywhere.
            if (!finder.IsLinkEntry()) {
                LProgressRange range(&task, progress, step);
                int result = DeleteOldFiles(entry, maxAgeSeconds, range);
                if (result == kTaskStopped) {
                    finder.Close();
                    return kTaskStopped;
                }
                if (result == kTaskDone)
                    RemoveDirectoryW(entry); // fails while younger files remain
            }
        } else if (static_cast<int64_t>(GetFileModifiedTime(entry)) <= now - static_cast<int64_t>(maxAgeSeconds)) {
            SetFileAttributesW(entry, FILE_ATTRIBUTE_NORMAL);
            DeleteFileW(entry);
        }
        progress += step;
        task.SetProgress(progress);
    }
    return kTaskDone;
}
