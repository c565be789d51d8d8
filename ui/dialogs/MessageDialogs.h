// Every message, warning and question the program shows. A common-controls task dialog with the
// program's own button texts where it exists, otherwise a standard message box whose buttons are
// relabelled as it opens. The feature flag "Rr2a" picks between a plain message box and the task
// dialog for the plain error and information messages, and moves task dialogs so that their buttons
// come to lie under the mouse pointer.
#pragma once

#include <windows.h>

// One button: a standard dialog result id (IDOK, IDCANCEL, IDYES, IDNO) and its text. A list ends
// with a null text.
struct LMessageButton {
    int id;
    const wchar_t* text;
};

// The task-dialog path when the common controls have it, else MessageBoxW(owner, text, caption, type)
// with the listed buttons relabelled. The icon is a task-dialog icon (TD_ERROR_ICON, ...). Answers the
// chosen button id (0 when the dialog could not be shown).
int ShowMessageDialog(HWND owner, const wchar_t* text, const wchar_t* caption, const LMessageButton* buttons, int count,
                      const wchar_t* icon, UINT type, int defaultButton);

int ShowInfoMessage(HWND owner, const wchar_t* text, const wchar_t* caption);
int ShowErrorMessage(HWND owner, const wchar_t* text, const wchar_t* caption);
bool AskYesNo(const wchar_t* yesText, HWND owner, const wchar_t* text, const wchar_t* caption, const wchar_t* noText);
bool AskYesNoWarning(const wchar_t* yesText, HWND owner, const wchar_t* text, const wchar_t* caption,
                     const wchar_t* noText);
// IDYES, IDNO or IDCANCEL.
int AskYesNoCancel(const wchar_t* yesText, HWND owner, const wchar_t* text, const wchar_t* caption,
                   const wchar_t* noText, const wchar_t* cancelText);
bool AskOkCancel(const wchar_t* okText, const wchar_t* cancelText, HWND owner, const wchar_t* text,
                 const wchar_t* caption);
// "Exit Setup": "Don't Install" (true) or the stay button, which is the default.
bool AskExitSetup(const wchar_t* stayText, HWND owner, const wchar_t* text);
int ShowMessageOneButton(const wchar_t* buttonText, HWND owner, const wchar_t* text, const wchar_t* caption,
                         const wchar_t* icon, UINT type);
// Yes / No with a check box whose state goes back through checked. The fallback answers 0 while
// another such message box is open.
int AskYesNoWithCheckbox(HWND owner, const wchar_t* text, const wchar_t* caption, const wchar_t* checkText,
                         bool* checked, const LMessageButton* buttons);
bool AskYesNoWithCheckboxBool(const wchar_t* yesText, HWND owner, const wchar_t* text, const wchar_t* caption,
                              const wchar_t* checkText, bool* checked, const wchar_t* noText);
// A relabelled, system-modal, topmost message box without owner.
bool AskYesNoTopmost(const wchar_t* yesText, const wchar_t* text, const wchar_t* caption, const wchar_t* noText);

// The check box the fallback adds to a message box.
constexpr int kMessageBoxCheckBoxId = 100;

// Replaces MessageBoxW for the fallback paths (null restores it); tests record the type.
using MessageBoxFunction = int(WINAPI*)(HWND owner, const wchar_t* text, const wchar_t* caption, UINT type);
void SetMessageBoxForTesting(MessageBoxFunction function);
