#include "shell/DocumentPromptWindows.h"

#include "document/project/DocumentPrompts.h"
#include "foundation/files/LFile.h"
#include "shell/dialogs/EditorProgressDialog.h"
#include "ui/dialogs/MessageDialogs.h"
#include "ui/filedialogs/FileDialogs.h"
#include "ui/filedialogs/LowDiskSpaceDialog.h"

#include <commctrl.h>

#include <new>

static_assert(int(kLowDiskAnswerGiveUp) == int(LowDiskSpaceDialog::kGiveUp) &&
                      int(kLowDiskAnswerTryAgain) == int(LowDiskSpaceDialog::kTryAgain) &&
                      int(kLowDiskAnswerTryAgainAfterCleanUp) == int(LowDiskSpaceDialog::kTryAgainAfterCleanUp) &&
                      int(kLowDiskAnswerChooseLocation) == int(LowDiskSpaceDialog::kChooseLocation),
              "the document's low-disk answers are the prompt's results");

namespace {

int AskLowDiskSpaceWindow(HWND owner, const wchar_t* root, const wchar_t* heading, const wchar_t* text)
{
    LowDiskSpaceDialog prompt(owner, root, heading, text);
    return prompt.Run();
}

bool BrowseSavePathWindow(HWND owner, const wchar_t* defaultExtension, wchar_t* path, wchar_t* folder,
                          const wchar_t* filter)
{
    return LFile::BrowseSaveFilePath(defaultExtension, owner, path, folder, filter);
}

int AskQuestionWindow(HWND owner, const wchar_t* title, const wchar_t* text, const wchar_t* first,
                      const wchar_t* second)
{
    return AskYesNo(first, owner, text, title, second) ? 1 : 0;
}

int AskRetryMemoryWindow(HWND owner, const wchar_t* heading, const wchar_t* text)
{
    static const LMessageButton buttons[] = {{IDRETRY, L"Retry"}, {IDCANCEL, L"Cancel"}, {0, nullptr}};
    return ShowMessageDialog(owner, text, heading, buttons, 2, TD_ERROR_ICON, MB_ICONERROR | MB_RETRYCANCEL, IDRETRY);
}

LTaskContext* BeginProgressWindow(HWND owner, const wchar_t* title)
{
    return new (std::nothrow) EditorProgressDialog(owner, title);
}

void EndProgressWindow(LTaskContext* progress)
{
    EditorProgressDialog* dialog = static_cast<EditorProgressDialog*>(progress);
    dialog->Cancel();
    delete dialog;
}

const DocumentPrompts kWindows = {
        AskLowDiskSpaceWindow, BrowseSavePathWindow, AskQuestionWindow, ShowSaveFailedBox,
        AskRetryMemoryWindow,  BeginProgressWindow,  EndProgressWindow,
};

} // namespace

const DocumentPrompts& DocumentPromptWindows()
{
    return kWindows;
}

const DocumentPrompts* InstallDocumentPromptWindows()
{
    return InstallDocumentPrompts(&kWindows);
}
