// The e-mail and content-expand dialogs run modally from the program's resources and driven by posted
// messages from a thread timer, one step a tick; the steps read the balloons the dialogs show.
#include "shell/dialogs/SmallDialogWindows.h"

#include "testsupport/SettingsTestRoot.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using DialogStep = std::function<void(HWND dialog)>;

struct DialogScript {
    LWindow* dialog = nullptr;
    std::vector<DialogStep> steps;
    size_t next = 0;
    int idleTicks = 0;
};
DialogScript* g_dialogScript = nullptr;

void CALLBACK RunDialogStep(HWND, UINT, UINT_PTR, DWORD)
{
    if (!g_dialogScript || !g_dialogScript->dialog || !g_dialogScript->dialog->Handle())
        return;
    HWND dialog = g_dialogScript->dialog->Handle();
    if (g_dialogScript->next < g_dialogScript->steps.size()) {
        g_dialogScript->steps[g_dialogScript->next++](dialog);
        return;
    }
    // Out of steps: a dialog still open is cancelled.
    if (++g_dialogScript->idleTicks > 20)
        PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDCANCEL)));
}

// Runs the dialog through run() with the steps; answers run's answer.
bool RunScripted(LWindow& dialog, const std::function<bool()>& run, std::vector<DialogStep> steps)
{
    DialogScript script;
    script.dialog = &dialog;
    script.steps = std::move(steps);
    g_dialogScript = &script;
    const UINT_PTR timer = SetTimer(nullptr, 0, 40, RunDialogStep);
    const bool accepted = run();
    KillTimer(nullptr, timer);
    g_dialogScript = nullptr;
    EXPECT_EQ(script.steps.size(), script.next) << "the dialog closed before every step ran";
    return accepted;
}

DialogStep Type(int id, const wchar_t* text)
{
    return [id, text](HWND dialog) { SetDlgItemTextW(dialog, id, text); };
}

DialogStep PressOK()
{
    return [](HWND dialog) {
        PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
    };
}

std::wstring BalloonText(const LWindow& window)
{
    const LBalloonTip& balloon = window.Balloon();
    if (!balloon.tip)
        return L"";
    wchar_t buffer[512] = {};
    TOOLINFOW tool = {};
    tool.cbSize = sizeof(tool);
    tool.hwnd = window.Handle();
    tool.uId = reinterpret_cast<UINT_PTR>(balloon.item);
    tool.lpszText = buffer;
    SendMessageW(balloon.tip, TTM_GETTEXTW, 512, reinterpret_cast<LPARAM>(&tool));
    return buffer;
}

// Shown by its own style (the dialog itself may not be on screen yet at the first step).
bool Shown(HWND dialog, int id)
{
    return (GetWindowLongW(GetDlgItem(dialog, id), GWL_STYLE) & WS_VISIBLE) != 0;
}

std::wstring DialogItemText(HWND dialog, int id)
{
    wchar_t text[260] = {};
    GetDlgItemTextW(dialog, id, text, 260);
    return text;
}

class SmallDialogWindows : public SettingsTestRoot {};

TEST_F(SmallDialogWindows, ContentExpandRefusesMinusOneAndTenThousandAndOneAndTakesTenThousand)
{
    ContentExpandDialog dialog(L"Expand Selection", L"Expand selection by: ", false);
    dialog.SetAmount(5);
    const bool accepted =
            RunScripted(dialog, [&] { return dialog.Run(nullptr); },
                        {
                                [&](HWND d) {
                                    wchar_t title[64] = {};
                                    GetWindowTextW(d, title, 64);
                                    EXPECT_STREQ(L"Expand Selection", title);
                                    EXPECT_EQ(L"Expand selection by: ", DialogItemText(d, 102));
                                    EXPECT_EQ(L"5", DialogItemText(d, 103));
                                    EXPECT_TRUE(Shown(d, 103));
                                    EXPECT_FALSE(Shown(d, 106));
                                },
                                Type(103, L"-1"),
                                PressOK(),
                                [&](HWND d) {
                                    EXPECT_EQ(L"You must enter a positive number", BalloonText(dialog));
                                    EXPECT_EQ(GetDlgItem(d, 103), dialog.Balloon().item);
                                },
                                Type(103, L"10,001"),
                                PressOK(),
                                [&](HWND) { EXPECT_EQ(L"Can only adjust up to 10000 pixels", BalloonText(dialog)); },
                                Type(103, L"10000"),
                                PressOK(),
                        });
    EXPECT_TRUE(accepted);
    EXPECT_EQ(10000, dialog.Amount());
}

TEST_F(SmallDialogWindows, ContentExpandInHeightModeChecksTheHeightRowBelowTheLabel)
{
    ContentExpandDialog dialog(L"Shrink Selection", L"Shrink selection by: ", true);
    dialog.SetMaximum(40);
    const bool accepted = RunScripted(dialog, [&] { return dialog.Run(nullptr); },
                                      {
                                              [&](HWND d) {
                                                  EXPECT_TRUE(Shown(d, 106));
                                                  EXPECT_FALSE(Shown(d, 103));
                                                  RECT width = {};
                                                  RECT height = {};
                                                  GetWindowRect(GetDlgItem(d, 103), &width);
                                                  GetWindowRect(GetDlgItem(d, 106), &height);
                                                  EXPECT_EQ(width.top, height.top); // moved into the first row
                                              },
                                              Type(106, L"41"),
                                              PressOK(),
                                              [&](HWND d) {
                                                  EXPECT_EQ(L"Can only adjust up to 40 pixels", BalloonText(dialog));
                                                  EXPECT_EQ(GetDlgItem(d, 106), dialog.Balloon().item);
                                              },
                                      });
    EXPECT_FALSE(accepted); // cancelled after the refusal
}

TEST_F(SmallDialogWindows, TheEmailDialogSendsOnlyWithAnAddressAndAddsTheCreditLine)
{
    EmailShareDialog dialog;
    const bool accepted = RunScripted(dialog, [&] { return dialog.Run(nullptr); },
                                      {
                                              [&](HWND d) {
                                                  EXPECT_EQ(L"Send", DialogItemText(d, IDOK));
                                                  wchar_t title[40] = {};
                                                  GetWindowTextW(d, title, 40);
                                                  EXPECT_STREQ(L"Email Image", title);
                                                  EXPECT_EQ(BST_CHECKED, IsDlgButtonChecked(d, 112));
                                                  EXPECT_EQ(BST_UNCHECKED, IsDlgButtonChecked(d, 115));
                                                  // A click on ".png" checks it alone and chooses it.
                                                  SendDlgItemMessageW(d, 113, BM_CLICK, 0, 0);
                                                  EXPECT_EQ(BST_UNCHECKED, IsDlgButtonChecked(d, 112));
                                                  EXPECT_EQ(1, dialog.AttachmentFormat());
                                              },
                                              Type(103, L"Poster"),
                                              Type(105, L"Here it is"),
                                              PressOK(),
                                              [&](HWND d) {
                                                  EXPECT_EQ(L"Please enter an email address.", BalloonText(dialog));
                                                  EXPECT_EQ(GetDlgItem(d, 101), dialog.Balloon().item);
                                              },
                                              Type(101, L"friend@example.com"),
                                              PressOK(),
                                      });
    EXPECT_TRUE(accepted);
    EXPECT_EQ(L"friend@example.com", dialog.Address());
    EXPECT_EQ(L"Poster", dialog.Subject());
    EXPECT_EQ(L"Here it is\n\nThis image was created with Quorvel Graphic Design Software, a product of Qib Software.",
              dialog.Body());
    EXPECT_STREQ(L".png", dialog.AttachmentExtension());
}

} // namespace
