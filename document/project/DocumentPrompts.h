// The windows the document model shows: the low-disk-space prompt, the save dialog, questions,
// messages and progress windows.
//
// The document sits below the window toolkit and builds no windows, so it calls them through a table
// of function pointers. The shell installs its table at start-up with InstallDocumentPrompts; until
// then (and in programs without the shell, such as most test programs) every entry gives its safe
// answer without a window: the prompts give up or cancel, the save dialog chooses nothing, questions
// take their second answer, messages show nothing, and work runs without a progress window.
#pragma once

#include <windows.h>

class LTaskContext;

// Answers of the low-disk-space prompt, as the prompt's window gives them.
enum LowDiskSpaceAnswer : int {
    kLowDiskAnswerGiveUp = 0,
    kLowDiskAnswerTryAgain = 1,
    kLowDiskAnswerTryAgainAfterCleanUp = 2,
    kLowDiskAnswerChooseLocation = 3,
};

struct DocumentPrompts {
    // The low-disk-space prompt over owner for the volume whose folder is root, its remedy carried out;
    // answers a LowDiskSpaceAnswer.
    int (*askLowDiskSpace)(HWND owner, const wchar_t* root, const wchar_t* heading, const wchar_t* text);
    // The system save dialog; path in and out, folder the start folder. False when nothing was chosen.
    bool (*browseSavePath)(HWND owner, const wchar_t* defaultExtension, wchar_t* path, wchar_t* folder,
                           const wchar_t* filter);
    // A question of two answers: 1 for the first, 0 for the second.
    int (*askQuestion)(HWND owner, const wchar_t* title, const wchar_t* text, const wchar_t* first,
                       const wchar_t* second);
    // The failure message box of a save ("Save Failed").
    void (*showSaveFailed)(const wchar_t* text);
    // "Not enough memory" with Retry and Cancel: IDRETRY or IDCANCEL.
    int (*askRetryMemory)(HWND owner, const wchar_t* heading, const wchar_t* text);
    // A progress window titled title over the disabled owner, as the task context the work reports to;
    // null when it cannot be shown. endProgress closes it and gives the owner back.
    LTaskContext* (*beginProgress)(HWND owner, const wchar_t* title);
    void (*endProgress)(LTaskContext* progress);
};

// Installs the shell's table (a null member keeps that entry's safe answer). The table must stay alive
// while it is installed. Passing null restores the safe answers. Returns the table that was installed
// before (null when none), so a test can put it back.
const DocumentPrompts* InstallDocumentPrompts(const DocumentPrompts* prompts);

// The entries as the document calls them; each forwards to the installed table or gives its safe answer.
int AskLowDiskSpace(HWND owner, const wchar_t* root, const wchar_t* heading, const wchar_t* text);
bool BrowseSavePath(HWND owner, const wchar_t* defaultExtension, wchar_t* path, wchar_t* folder, const wchar_t* filter);
int AskDocumentQuestion(HWND owner, const wchar_t* title, const wchar_t* text, const wchar_t* first,
                        const wchar_t* second);
void ShowSaveFailedMessage(const wchar_t* text);
int AskRetryMemory(HWND owner, const wchar_t* heading, const wchar_t* text);
// Without an installed window the work reports to a task context that shows nothing and is never
// stopped; null only when the installed table cannot show its window.
LTaskContext* BeginDocumentProgress(HWND owner, const wchar_t* title);
void EndDocumentProgress(LTaskContext* progress);
