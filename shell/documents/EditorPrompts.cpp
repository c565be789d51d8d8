#include "shell/documents/EditorPrompts.h"

#include "ui/dialogs/MessageDialogs.h"

#include <commctrl.h>

namespace {

EditorPrompts g_prompts;

int AskWithDialog(HWND owner, const wchar_t* text, const wchar_t* title, const wchar_t* const* buttons, int count)
{
    static constexpr int kIds[] = {IDYES, IDNO, IDCANCEL};
    if (count < 2 || count > 3)
        return -1;
    LMessageButton list[4] = {};
    for (int i = 0; i < count; ++i)
        list[i] = LMessageButton{kIds[i], buttons[i]};
    list[count] = LMessageButton{0, nullptr};
    const UINT type = count == 3 ? MB_YESNOCANCEL | MB_ICONQUESTION : MB_YESNO | MB_ICONQUESTION;
    const int chosen = ShowMessageDialog(owner, text, title, list, count, TD_INFORMATION_ICON, type, IDYES);
    for (int i = 0; i < count; ++i)
        if (kIds[i] == chosen)
            return i;
    return -1;
}

} // namespace

EditorPrompts InstallEditorPrompts(const EditorPrompts& prompts)
{
    const EditorPrompts previous = g_prompts;
    g_prompts = prompts;
    return previous;
}

int AskEditorQuestion(HWND owner, const wchar_t* text, const wchar_t* title, const wchar_t* const* buttons, int count)
{
    if (g_prompts.ask)
        return g_prompts.ask(owner, text, title, buttons, count);
    return AskWithDialog(owner, text, title, buttons, count);
}

void TellEditorMessage(HWND owner, const wchar_t* text, const wchar_t* title, bool error)
{
    if (g_prompts.tell) {
        g_prompts.tell(owner, text, title, error);
        return;
    }
    if (error)
        ShowErrorMessage(owner, text, title);
    else
        ShowInfoMessage(owner, text, title);
}
