#include "ui/dialogs/LTaskDialog.h"
#include "ui/dialogs/TaskDialogEntry.h"

#include "foundation/system/SystemInfo.h"
#include "testsupport/DialogFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

const LTaskDialogButton kChoices[] = {
        {301, L"Choose a different location", L"Choose another disk"},
        {303, L"Try again", nullptr},
        {2, L"Two", L""},
        {0, nullptr, nullptr},
        {400, L"After the end", nullptr},
};

// A task dialog that acts on itself as soon as its window exists.
class DrivenTaskDialog : public LTaskDialog {
public:
    using LTaskDialog::LTaskDialog;
    int helpCount = 0;
    void ShowHelp() override { ++helpCount; }
    std::function<void(HWND)> onCreated;
    int createdCount = 0;
    void OnDialogCreated(HWND window) override
    {
        ++createdCount;
        if (onCreated)
            onCreated(window);
    }
};

TEST(LTaskDialogTest, CountsChoicesUpToTheFirstNonPositiveId)
{
    LTaskDialog dialog(nullptr, L"T", L"I", L"C", kChoices, 303, false);
    EXPECT_EQ(dialog.ButtonCount(), 3);
    EXPECT_EQ(dialog.Result(), -1);
    EXPECT_TRUE(dialog.IsCheckBoxChecked());
    const LTaskDialogButton none[] = {{-1, L"x", nullptr}};
    EXPECT_EQ(LTaskDialog(nullptr, L"T", L"I", L"C", none, 0, false).ButtonCount(), 0);
}

TEST(LTaskDialogTest, SystemTaskDialogReturnsTheClickedChoice)
{
    ASSERT_NE(GetTaskDialogIndirect(), nullptr);
    struct Case {
        int click;
        int expected;
    };
    // A choice with the id of Cancel (2) cannot be told from cancelling.
    for (const Case c : {Case{301, 301}, Case{303, 303}, Case{IDCANCEL, -1}, Case{2, -1}}) {
        DrivenTaskDialog dialog(nullptr, L"Low Disk Space", L"Save Failed", L"No space", kChoices, 303, false);
        dialog.onCreated = [&](HWND window) { PostMessageW(window, TDM_CLICK_BUTTON, c.click, 0); };
        EXPECT_EQ(dialog.Show(), c.expected) << c.click;
        EXPECT_TRUE(dialog.UsedSystemTaskDialog());
        EXPECT_EQ(dialog.createdCount, 1);
    }
}

TEST(LTaskDialogTest, SystemTaskDialogShowsEveryChoiceAsAButtonOfTextHeight)
{
    ASSERT_NE(GetTaskDialogIndirect(), nullptr);
    // Each choice's button, read while the dialog shows: its text and its height in pixels.
    std::vector<std::pair<std::wstring, int>> buttons;
    DrivenTaskDialog dialog(nullptr, L"Low Disk Space", L"Save Failed", L"No space", kChoices, 303, false);
    dialog.onCreated = [&](HWND window) {
        EnumChildWindows(
                window,
                [](HWND child, LPARAM list) -> BOOL {
                    wchar_t className[32] = {};
                    GetClassNameW(child, className, 32);
                    wchar_t text[260] = {};
                    GetWindowTextW(child, text, 260);
                    RECT rect = {};
                    GetWindowRect(child, &rect);
                    if (_wcsicmp(className, L"Button") == 0 && text[0])
                        reinterpret_cast<std::vector<std::pair<std::wstring, int>>*>(list)->push_back(
                                {text, static_cast<int>(rect.bottom - rect.top)});
                    return TRUE;
                },
                reinterpret_cast<LPARAM>(&buttons));
        PostMessageW(window, TDM_CLICK_BUTTON, 303, 0);
    };
    EXPECT_EQ(dialog.Show(), 303);
    // Command links where the button control draws them, plain buttons where it cannot size them.
    const int textHeight = HIWORD(GetDialogBaseUnits());
    int choices = 0;
    for (const auto& button : buttons) {
        if (button.first.rfind(L"Choose a different location", 0) != 0 && button.first != L"Try again" &&
            button.first != L"Two")
            continue;
        ++choices;
        EXPECT_GE(button.second, textHeight) << testing::PrintToString(button.first);
    }
    EXPECT_EQ(3, choices);
}

// What the fake entry point was given.
struct SeenConfig {
    UINT size = 0;
    TASKDIALOG_FLAGS flags = 0;
    TASKDIALOG_COMMON_BUTTON_FLAGS common = 0;
    std::vector<std::wstring> texts;
    std::vector<int> ids;
    int defaultButton = 0;
    const wchar_t* verification = nullptr;
    UINT width = 0;
    bool checkedAfterTwoClicks = false;
    bool checkedAfterOneClick = false;
    HRESULT helpAnswer = S_OK;
};
SeenConfig g_seen;
HRESULT g_fakeResult = S_OK;
int g_fakeButton = 0;

HRESULT WINAPI FakeTaskDialogIndirect(const TASKDIALOGCONFIG* config, int* button, int*, BOOL* verification)
{
    g_seen = {};
    g_seen.size = config->cbSize;
    g_seen.flags = config->dwFlags;
    g_seen.common = config->dwCommonButtons;
    for (UINT i = 0; i < config->cButtons; ++i) {
        g_seen.texts.push_back(config->pButtons[i].pszButtonText);
        g_seen.ids.push_back(config->pButtons[i].nButtonID);
    }
    g_seen.defaultButton = config->nDefaultButton;
    g_seen.verification = config->pszVerificationText;
    g_seen.width = config->cxWidth;
    auto* dialog = reinterpret_cast<LTaskDialog*>(config->lpCallbackData);
    config->pfCallback(nullptr, TDN_VERIFICATION_CLICKED, 0, 0, config->lpCallbackData);
    g_seen.checkedAfterOneClick = dialog->IsCheckBoxChecked();
    config->pfCallback(nullptr, TDN_VERIFICATION_CLICKED, 0, 0, config->lpCallbackData);
    g_seen.checkedAfterTwoClicks = dialog->IsCheckBoxChecked();
    g_seen.helpAnswer = config->pfCallback(nullptr, TDN_HELP, 0, 0, config->lpCallbackData);
    *button = g_fakeButton;
    if (verification)
        *verification = TRUE;
    return g_fakeResult;
}

bool g_wine = false;

class FakeEntryTest : public ::testing::Test {
protected:
    void SetUp() override { SetTaskDialogIndirectForTesting(FakeTaskDialogIndirect); }
    void TearDown() override
    {
        RestoreTaskDialogIndirect();
        SetWineAnswerForTesting(nullptr);
        g_fakeResult = S_OK;
    }
};

TEST_F(FakeEntryTest, ConfigurationCarriesChoicesButtonsAndCheckBox)
{
    for (bool wine : {false, true}) {
        g_wine = wine;
        SetWineAnswerForTesting([] { return g_wine; });
        DrivenTaskDialog dialog(nullptr, L"T", L"I", L"C", kChoices, 303, false);
        dialog.SetSize(80, 10);
        dialog.SetShowCheckBox(true);
        g_fakeButton = 303;
        EXPECT_EQ(dialog.Show(), 303);
        EXPECT_EQ(g_seen.size, sizeof(TASKDIALOGCONFIG));
#ifdef _WIN64
        EXPECT_EQ(g_seen.size, 160u);
#endif
        EXPECT_EQ(g_seen.flags, TDF_USE_COMMAND_LINKS | TDF_ALLOW_DIALOG_CANCELLATION | TDF_VERIFICATION_FLAG_CHECKED);
        EXPECT_EQ(g_seen.common, TDCBF_CANCEL_BUTTON);
        EXPECT_EQ(g_seen.ids, (std::vector<int>{301, 303, 2}));
        // Under Wine the note is dropped; an empty note never adds a line.
        const std::wstring first =
                wine ? L"Choose a different location" : L"Choose a different location\nChoose another disk";
        EXPECT_EQ(g_seen.texts, (std::vector<std::wstring>{first, L"Try again", L"Two"}));
        EXPECT_EQ(g_seen.defaultButton, 303);
        EXPECT_STREQ(g_seen.verification, L"Show this dialog again");
        EXPECT_EQ(g_seen.width, 320u);
        // One click flips the check box, the second brings it back.
        EXPECT_FALSE(g_seen.checkedAfterOneClick);
        EXPECT_TRUE(g_seen.checkedAfterTwoClicks);
        EXPECT_TRUE(dialog.IsCheckBoxChecked());
        // Help is shown by the dialog's help and answered with S_FALSE.
        EXPECT_EQ(g_seen.helpAnswer, S_FALSE);
        EXPECT_EQ(dialog.helpCount, 1);
    }
}

TEST_F(FakeEntryTest, CommonButtonsFollowCloseAndCancelSettings)
{
    struct Case {
        bool closeOnly, allowCancel, cancelButton;
        TASKDIALOG_COMMON_BUTTON_FLAGS common;
        bool cancellation;
    };
    const Case cases[] = {
            {true, true, true, TDCBF_CLOSE_BUTTON, true},
            {false, true, false, 0, true},
            {false, false, true, 0, false}, // no cancelling: no Cancel button either
    };
    for (const Case& c : cases) {
        LTaskDialog dialog(nullptr, L"T", nullptr, nullptr, kChoices, 0, c.closeOnly);
        dialog.SetAllowCancel(c.allowCancel);
        dialog.SetCancelButton(c.cancelButton);
        dialog.SetCheckBoxChecked(false);
        g_fakeButton = 301;
        dialog.Show();
        EXPECT_EQ(g_seen.common, c.common);
        EXPECT_EQ((g_seen.flags & TDF_ALLOW_DIALOG_CANCELLATION) != 0, c.cancellation);
        EXPECT_FALSE(g_seen.flags & TDF_VERIFICATION_FLAG_CHECKED);
        EXPECT_EQ(g_seen.verification, nullptr);
    }
}

TEST_F(FakeEntryTest, FailureOrNegativeChoiceGivesMinusOne)
{
    LTaskDialog dialog(nullptr, L"T", nullptr, nullptr, kChoices, 0, false);
    g_fakeButton = 301;
    g_fakeResult = E_OUTOFMEMORY;
    EXPECT_EQ(dialog.Show(), -1);
    g_fakeResult = S_OK;
    g_fakeButton = -5;
    EXPECT_EQ(dialog.Show(), -1);
}

class BuiltInTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        uitest::InitControls();
        SetTaskDialogIndirectForTesting(nullptr);
    }
    void TearDown() override { RestoreTaskDialogIndirect(); }
};

TEST_F(BuiltInTest, RadioChoiceAndCheckBoxAreReported)
{
    DrivenTaskDialog dialog(nullptr, L"Low Disk Space", L"Save Failed", L"Content", kChoices, 303, false);
    dialog.SetShowCheckBox(true);
    dialog.onCreated = [&](HWND window) {
        // The default choice starts checked; notes sit below their choice, indented.
        EXPECT_EQ(IsDlgButtonChecked(window, kTaskDialogFirstChoice + 1), BST_CHECKED);
        EXPECT_EQ(IsDlgButtonChecked(window, kTaskDialogFirstChoice), BST_UNCHECKED);
        EXPECT_NE(GetDlgItem(window, kTaskDialogInstruction), nullptr);
        EXPECT_NE(GetDlgItem(window, kTaskDialogContent), nullptr);
        EXPECT_NE(GetDlgItem(window, IDCANCEL), nullptr);
        EXPECT_EQ(GetDlgItem(window, kTaskDialogFirstNote + 1), nullptr);
        RECT radio, note, line, box;
        GetWindowRect(GetDlgItem(window, kTaskDialogFirstChoice), &radio);
        GetWindowRect(GetDlgItem(window, kTaskDialogFirstNote), &note);
        GetWindowRect(GetDlgItem(window, kTaskDialogSeparator), &line);
        GetWindowRect(GetDlgItem(window, kTaskDialogCheckBox), &box);
        EXPECT_GT(note.top, radio.bottom);
        EXPECT_GT(note.left, radio.left);
        EXPECT_TRUE(GetWindowLongW(GetDlgItem(window, kTaskDialogCheckBox), GWL_STYLE) & WS_VISIBLE);
        EXPECT_GT(box.top, line.top);
        CheckRadioButton(window, kTaskDialogFirstChoice, kTaskDialogFirstChoice + 2, kTaskDialogFirstChoice);
        CheckDlgButton(window, kTaskDialogCheckBox, BST_UNCHECKED);
        PostMessageW(window, WM_COMMAND, IDOK, 0);
    };
    EXPECT_EQ(dialog.Show(), 301);
    EXPECT_FALSE(dialog.UsedSystemTaskDialog());
    EXPECT_FALSE(dialog.IsCheckBoxChecked());
}

TEST_F(BuiltInTest, CancelGivesMinusOneUnlessCancellingIsOff)
{
    {
        DrivenTaskDialog dialog(nullptr, L"T", nullptr, nullptr, kChoices, 999, false);
        dialog.onCreated = [&](HWND window) {
            EXPECT_EQ(IsDlgButtonChecked(window, kTaskDialogFirstChoice), BST_CHECKED); // no default: the first
            EXPECT_FALSE(GetWindowLongW(GetDlgItem(window, kTaskDialogCheckBox), GWL_STYLE) & WS_VISIBLE);
            PostMessageW(window, WM_COMMAND, IDCANCEL, 0);
        };
        EXPECT_EQ(dialog.Show(), -1);
    }
    {
        // Without cancelling there is no Cancel button and Esc (IDCANCEL) leaves the dialog open.
        DrivenTaskDialog dialog(nullptr, L"T", nullptr, nullptr, kChoices, 303, false);
        dialog.SetAllowCancel(false);
        bool stillOpen = false;
        dialog.onCreated = [&](HWND window) {
            EXPECT_EQ(GetDlgItem(window, IDCANCEL), nullptr);
            EXPECT_FALSE(GetWindowLongW(window, GWL_STYLE) & WS_SYSMENU);
            PostMessageW(window, WM_KEYDOWN, VK_ESCAPE, 0);
            PostMessageW(window, WM_COMMAND, IDCANCEL, 0);
            SetTimer(window, 1, 50, [](HWND w, UINT, UINT_PTR, DWORD) {
                KillTimer(w, 1);
                if (IsWindow(w))
                    PostMessageW(w, WM_COMMAND, IDOK, 0);
            });
            stillOpen = true;
        };
        EXPECT_EQ(dialog.Show(), 303);
        EXPECT_TRUE(stillOpen);
    }
}

TEST_F(BuiltInTest, ItemsArePlacedByTheRootGridAndFollowItsWidth)
{
    const wchar_t* content = L"There is not enough space on the disk to save the project. Free some space by emptying "
                             L"the recycle bin or removing files you no longer need, or choose a folder on another "
                             L"disk, and then save the project again.";
    DrivenTaskDialog dialog(nullptr, L"Low Disk Space", L"Save Failed", content, kChoices, 303, false);
    dialog.SetShowCheckBox(true);
    dialog.onCreated = [&](HWND window) {
        LTaskDialog& d = dialog;
        for (int id : {kTaskDialogInstruction, kTaskDialogContent, kTaskDialogFirstChoice, kTaskDialogFirstChoice + 2,
                       kTaskDialogFirstNote, kTaskDialogSeparator, kTaskDialogCheckBox, IDOK, IDCANCEL})
            EXPECT_NE(d.RootGrid().FindById(id), nullptr) << id;
        RECT client = {};
        GetClientRect(window, &client);
        const int marginX = d.DialogUnitsToPixelsX(7);
        const int gap = d.DialogUnitsToPixelsY(4);
        const LItemRect title = d.GetItemRect(kTaskDialogInstruction);
        const LItemRect text = d.GetItemRect(kTaskDialogContent);
        const LItemRect radio = d.GetItemRect(kTaskDialogFirstChoice);
        const LItemRect note = d.GetItemRect(kTaskDialogFirstNote);
        const LItemRect line = d.GetItemRect(kTaskDialogSeparator);
        const LItemRect box = d.GetItemRect(kTaskDialogCheckBox);
        const LItemRect ok = d.GetItemRect(IDOK);
        const LItemRect cancel = d.GetItemRect(IDCANCEL);
        EXPECT_EQ(title.x, marginX);
        EXPECT_EQ(title.y, d.DialogUnitsToPixelsY(7));
        EXPECT_EQ(text.y, title.y + title.height + 2 * gap);
        EXPECT_EQ(text.x + text.width, client.right - marginX);
        EXPECT_EQ(radio.x, marginX + d.CharWidthsToPixels(1.29f));
        EXPECT_EQ(radio.x + radio.width, client.right - marginX);
        EXPECT_EQ(note.x, radio.x + d.DialogUnitsToPixelsX(13));
        EXPECT_EQ(note.y, radio.y + radio.height + 2 * gap);
        // Buttons in the bottom-right corner one gap below the separator; the check box left of them.
        EXPECT_EQ(cancel.x + cancel.width, client.right - marginX);
        EXPECT_EQ(cancel.y + cancel.height, client.bottom - d.DialogUnitsToPixelsY(7));
        EXPECT_EQ(ok.x + ok.width + d.DialogUnitsToPixelsX(4), cancel.x);
        EXPECT_EQ(ok.y, line.y + line.height + gap);
        EXPECT_EQ(box.x, marginX);
        EXPECT_EQ(box.y, line.y + line.height + d.CharHeightsToPixels(0.18f));
        EXPECT_EQ(box.x + box.width + d.DialogUnitsToPixelsX(4), ok.x);

        // At half the width the content wraps onto more lines and pushes the choices down; a hidden
        // check box is hidden by the next layout.
        d.SetShowCheckBox(false);
        d.Layout(0, 0, client.right / 2, client.bottom * 2);
        EXPECT_GT(d.GetItemRect(kTaskDialogContent).height, text.height);
        EXPECT_GT(d.GetItemRect(kTaskDialogFirstChoice).y, radio.y);
        EXPECT_EQ(d.GetItemRect(IDCANCEL).x + d.GetItemRect(IDCANCEL).width, client.right / 2 - marginX);
        EXPECT_FALSE(d.IsItemVisible(kTaskDialogCheckBox));
        d.SetShowCheckBox(true);
        d.Layout(0, 0, client.right, client.bottom);
        EXPECT_TRUE(d.IsItemVisible(kTaskDialogCheckBox));
        EXPECT_EQ(d.GetItemRect(kTaskDialogFirstChoice).y, radio.y);
        PostMessageW(window, WM_COMMAND, IDCANCEL, 0);
    };
    EXPECT_EQ(dialog.Show(), -1);
}

} // namespace
