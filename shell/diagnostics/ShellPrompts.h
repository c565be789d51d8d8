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

// Installs the function that shows them; null puts the message dialogs back. Returns the one before.
ShellPromptFunction SetShellPromptFunction(ShellPromptFunction function);
