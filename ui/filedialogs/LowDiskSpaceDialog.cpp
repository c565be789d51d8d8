#include "ui/filedialogs/LowDiskSpaceDialog.h"

#include "foundation/files/OldFiles.h"
#include "foundation/system/DesktopActions.h"
#include "foundation/system/FaultHooks.h"
#include "foundation/threads/LNullTaskContext.h"
#include "ui/dialogs/LTaskDialog.h"
#include "ui/dialogs/ProgressTaskDialog.h"

#include <shellapi.h>

#include <cwchar>

namespace {

constexpr const wchar_t* kUsageCounter = L"LowDiskSpc";
constexpr uint32_t kTempFileMaxAgeSeconds = 2592000; // 30 days

const LowDiskSpaceCommandLink kCommandsWithMove[] = {
        {kLowDiskEmptyRecycleBin, L"Empty recycle bin and try again",
         L"Free up some space by emptying the recycle bin and try again"},
        {kLowDiskDeleteTempFiles, L"Delete temporary files and try again",
         L"Free up some space by deleting temporary files and try again"},
        {kLowDiskChooseLocation, L"Choose a different location",
         L"Choose another disk, such as a USB drive with sufficient free space"},
        {kLowDiskExplore, L"Explore your hard drive",
         L"Open File Explorer to manually delete files and make more space"},
        {kLowDiskTryAgain, L"Try again", L"Free up some space manually and try again"},
        {0, nullptr, nullptr},
};

const LowDiskSpaceCommandLink kCommandsWithoutMove[] = {
        kCommandsWithMove[0], kCommandsWithMove[1], kCommandsWithMove[3], kCommandsWithMove[4], {0, nullptr, nullptr},
};

constexpr const wchar_t* kCancelCaption = L"Cancel";
constexpr const wchar_t* kCancelNote = L"Close this dialog and do not save";

// The cancel command is a choice of its own so that it carries its note; the prompt answers -1 for it.
constexpr int kCancelChoice = 399;
constexpr int kMaxChoices = 8;

// Deletes the old files of a folder under a progress window, which is the work's task context (its
// Cancel stops the deletion).
class DeleteOldFilesProgress : public ProgressTaskDialog {
public:
    explicit DeleteOldFilesProgress(const wchar_t* folder)
            : ProgressTaskDialog(L"Deleting Temporary Files"), m_folder(folder)
    {}
    bool RunTask() override
    {
        DeleteOldFiles(m_folder, kTempFileMaxAgeSeconds, *this);
        return true;
    }

private:
    const wchar_t* m_folder;
};

} // namespace

LowDiskSpaceDialog::LowDiskSpaceDialog(HWND owner, const wchar_t* failedPath, const wchar_t* heading,
                                       const wchar_t* text)
        : m_owner(owner), m_heading(heading ? heading : L"Save Failed"),
          m_text(text ? text : L"Save failed due to insufficient free space.")
{
    wcsncpy_s(m_failedPath, kPathChars, failedPath ? failedPath : L"", _TRUNCATE);
}

const LowDiskSpaceCommandLink* LowDiskSpaceDialog::GetCommands(bool withMove)
{
    return withMove ? kCommandsWithMove : kCommandsWithoutMove;
}

int LowDiskSpaceDialog::ShowPrompt(const LowDiskSpaceCommandLink* commands)
{
    LTaskDialogButton choices[kMaxChoices + 1];
    int count = 0;
    for (; commands[count].id != 0 && count < kMaxChoices - 1; ++count)
        choices[count] = {commands[count].id, commands[count].caption, commands[count].note};
    choices[count++] = {kCancelChoice, kCancelCaption, kCancelNote};
    choices[count] = {0, nullptr, nullptr};

    LTaskDialog prompt(m_owner, L"Low Disk Space", m_heading, m_text, choices, 0, false);
    prompt.SetCancelButton(false);
    const int chosen = prompt.Show();
    return chosen == kCancelChoice ? kLowDiskCancel : chosen;
}

int LowDiskSpaceDialog::Show()
{
    return ShowPrompt(GetCommands(true));
}

int LowDiskSpaceNoMoveDialog::Show()
{
    return ShowPrompt(GetCommands(false));
}

bool LowDiskSpaceDialog::EmptyRecycleBins()
{
    return SUCCEEDED(SHEmptyRecycleBinW(m_owner, nullptr, SHERB_NOCONFIRMATION | SHERB_NOSOUND));
}

void LowDiskSpaceDialog::ExploreFolder(const wchar_t* folder)
{
    OpenInExplorer(folder);
}

void LowDiskSpaceDialog::DeleteTemporaryFiles()
{
    wchar_t folder[kPathChars];
    const DWORD length = GetTempPathW(kPathChars, folder);
    if (length == 0 || length >= kPathChars)
        return;
    DeleteOldFilesProgress progress(folder);
    if (!progress.Run(m_owner)) {
        // No window could be made: the files are deleted all the same, without one.
        LNullTaskContext task;
        DeleteOldFiles(folder, kTempFileMaxAgeSeconds, task);
    }
}

int LowDiskSpaceDialog::Run()
{
    // "Explore" comes back to the prompt; every other choice ends it.
    for (;;) {
        switch (Show()) {
        case kLowDiskCancel:
            RecordLastFailure(kUsageCounter, L"NoFreeSpace");
            return kGiveUp;
        case kLowDiskEmptyRecycleBin:
            if (EmptyRecycleBins())
                IncrementUsageCounter(kUsageCounter);
            RecordLastFailure(kUsageCounter, L"EmptyRecycleBin");
            return kTryAgain;
        case kLowDiskChooseLocation:
            return kChooseLocation;
        case kLowDiskExplore: {
            wchar_t root[kPathChars];
            GetFolderRoot(root, m_failedPath);
            ExploreFolder(root);
            break;
        }
        case kLowDiskTryAgain:
            return kTryAgain;
        case kLowDiskDeleteTempFiles:
            DeleteTemporaryFiles();
            IncrementUsageCounter(kUsageCounter);
            return kTryAgainAfterCleanUp;
        default:
            return kGiveUp;
        }
    }
}
