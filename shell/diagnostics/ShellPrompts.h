// The questions and messages of the shell's diagnostics, update check and help actions, through one
// installable function so that tests answer them and record what was asked.
#pragma once

#include <windows.h>

// One question (two buttons) or message (one button, no second text).
struct ShellPrompt {
    HWND owner;
    const wchar_t* text;
    const wchar_t* caption;
    const wchar_t* yesText;
    const wchar_t* noText; // null for a message with one button
};

// Answers true for the first button.
using ShellPromptFunction = bool (*)(const ShellPrompt& prompt);

bool AskShellQuestion(HWND owner, const wchar_t* text, const wchar_t* caption, const wchar_t* yesText,
                      const wchar_t* noText);
void ShowShellInformation(HWND owner, const wchar_t* text, const wchar_t* caption);

// A task dialog of command links (a table ending at an id of 0); the chosen id, -1 when closed.
struct LTaskDialogButton;
struct ShellChoice {
    HWND owner;
    const wchar_t* title;
    const wchar_t* instruction;
    const LTaskDialogButton* buttons;
    int defaultButton;
};
using ShellChoiceFunction = int (*)(const ShellChoice& choice);
int ChooseShellCommandLink(HWND owner, const wchar_t* title, const wchar_t* instruction,
                           const LTaskDialogButton* buttons, int defaultButton);
ShellChoiceFunction SetShellChoiceFunction(ShellChoiceFunction function);

// Installs the function that shows them; null puts the message dialogs back. Returns the one before.
ShellPromptFunction SetShellPromptFunction(ShellPromptFunction function);
