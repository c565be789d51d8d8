#include "shell/diagnostics/ShellPrompts.h"

#include "ui/dialogs/LTaskDialog.h"
#include "ui/dialogs/MessageDialogs.h"

#include <atomic>

namespace {

bool ShowWithMessageDialogs(const ShellPrompt& prompt)
{
    if (!prompt.noText) {
        ShowMessageOneButton(prompt.yesText ? prompt.yesText : L"OK", prompt.owner, prompt.text, prompt.caption,
                             TD_INFORMATION_ICON, MB_ICONINFORMATION);
        return true;
    }
    return AskYesNo(prompt.yesText, prompt.owner, prompt.text, prompt.caption, prompt.noText);
}

std::atomic<ShellPromptFunction> g_prompt{&ShowWithMessageDialogs};

int ShowTaskDialog(const ShellChoice& choice)
{
    LTaskDialog dialog(choice.owner, choice.title, choice.instruction, nullptr, choice.buttons, choice.defaultButton,
                       false);
    return dialog.Show();
}

std::atomic<ShellChoiceFunction> g_choice{&ShowTaskDialog};

} // namespace

bool AskShellQuestion(HWND owner, const wchar_t* text, const wchar_t* caption, const wchar_t* yesText,
                      const wchar_t* noText)
{
    const ShellPrompt prompt = {owner, text, caption, yesText, noText ? noText : L"No"};
    return g_prompt.load()(prompt);
}

void ShowShellInformation(HWND owner, const wchar_t* text, const wchar_t* caption)
{
    const ShellPrompt prompt = {owner, text, caption, L"OK", nullptr};
    g_prompt.load()(prompt);
}

ShellPromptFunction SetShellPromptFunction(ShellPromptFunction function)
{
    return g_prompt.exchange(function ? function : &ShowWithMessageDialogs);
}

int ChooseShellCommandLink(HWND owner, const wchar_t* title, const wchar_t* instruction,
                           const LTaskDialogButton* buttons, int defaultButton)
{
    const ShellChoice choice = {owner, title, instruction, buttons, defaultButton};
    return g_choice.load()(choice);
}

ShellChoiceFunction SetShellChoiceFunction(ShellChoiceFunction function)
{
    return g_choice.exchange(function ? function : &ShowTaskDialog);
}
