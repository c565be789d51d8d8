#include "ui/filedialogs/LowDiskSpaceDialog.h"

#include "foundation/files/OldFiles.h"
#include "foundation/system/DesktopActions.h"
#include "foundation/system/FaultHooks.h"
#include "foundation/threads/LNullTaskContext.h"
#include "ui/dialogs/ProgressTaskDialog.h"

#include <commctrl.h>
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

using TaskDialogIndirectFunction = HRESULT(WINAPI*)(const TASKDIALOGCONFIG*, int*, int*, BOOL*);

// The task dialog of the common controls, looked up at run time (it needs version 6 of the library).
int ShowCommandLinkTaskDialog(HWND owner, const wchar_t* heading, const wchar_t* text,
                              const LowDiskSpaceCommandLink* commands)
{
    HMODULE library = LoadLibraryW(L"comctl32.dll");
    auto taskDialog = library ? reinterpret_cast<TaskDialogIndirectFunction>(
                                        reinterpret_cast<void*>(GetProcAddress(library, "TaskDialogIndirect")))
                              : nullptr;
    if (!taskDialog) {
        if (library)
            FreeLibrary(library);
        return kLowDiskCancel;
    }
    // Each button text is "caption\nnote", the command-link form.
    constexpr int kMaxButtons = 8;
    wchar_t texts[kMaxButtons][200];
    TASKDIALOG_BUTTON buttons[kMaxButtons];
    int count = 0;
    for (; commands[count].id != 0 && count < kMaxButtons - 1; ++count) {
        swprintf(texts[count], 200, L"%ls\n%ls", commands[count].caption, commands[count].note);
        buttons[count] = {commands[count].id, texts[count]};
    }
    swprintf(texts[count], 200, L"%ls\n%ls", kCancelCaption, kCancelNote);
    buttons[count] = {IDCANCEL, texts[count]};
    ++count;

    TASKDIALOGCONFIG config = {};
    config.cbSize = sizeof(config);
    config.hwndParent = owner;
    config.dwFlags = TDF_USE_COMMAND_LINKS | TDF_ALLOW_DIALOG_CANCELLATION | TDF_POSITION_RELATIVE_TO_WINDOW;
    config.pszWindowTitle = L"Low Disk Space";
    config.pszMainInstruction = heading;
    config.pszContent = text;
    config.cButtons = static_cast<UINT>(count);
    config.pButtons = buttons;
    config.nDefaultButton = kLowDiskTryAgain;
    int chosen = IDCANCEL;
    const HRESULT result = taskDialog(&config, &chosen, nullptr, nullptr);
    FreeLibrary(library);
    if (FAILED(result) || chosen == IDCANCEL)
        return kLowDiskCancel;
    return chosen;
}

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
    return ShowCommandLinkTaskDialog(m_owner, m_heading, m_text, commands);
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
