// The editor's questions and messages around its documents (the close question, the recovery
// question, the sharing results). They go through a small table so that tests answer them without a
// window; until a test installs one, the message dialogs of the toolkit show them.
#pragma once

#include <windows.h>

struct EditorPrompts {
    // A question with count buttons (2 or 3): the index of the chosen button, or -1 when the dialog
    // could not be shown or was closed without a choice.
    int (*ask)(HWND owner, const wchar_t* text, const wchar_t* title, const wchar_t* const* buttons,
               int count) = nullptr;
    // A message with one OK button, the error icon when error is set, else the information icon.
    void (*tell)(HWND owner, const wchar_t* text, const wchar_t* title, bool error) = nullptr;
};

// Installs the table (null members: the real dialogs) and hands back the one it replaces.
EditorPrompts InstallEditorPrompts(const EditorPrompts& prompts);

int AskEditorQuestion(HWND owner, const wchar_t* text, const wchar_t* title, const wchar_t* const* buttons, int count);
void TellEditorMessage(HWND owner, const wchar_t* text, const wchar_t* title, bool error);
