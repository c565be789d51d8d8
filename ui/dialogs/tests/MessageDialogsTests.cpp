#include "ui/dialogs/MessageDialogs.h"
#include "ui/dialogs/TaskDialogEntry.h"

#include "foundation/settings/LSettings.h"
#include "testsupport/SettingsTestRoot.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

struct SeenDialog {
    int calls = 0;
    std::wstring caption, content;
    std::vector<int> ids;
    std::vector<std::wstring> texts;
    int defaultButton = 0;
    TASKDIALOG_FLAGS flags = 0;
    const wchar_t* icon = nullptr;
    std::wstring verification;
};
SeenDialog g_dialog;
int g_answer = 0;
BOOL g_verificationAnswer = FALSE;

HRESULT WINAPI FakeTaskDialog(const TASKDIALOGCONFIG* config, int* button, int*, BOOL* verification)
{
    ++g_dialog.calls;
    g_dialog.caption = config->pszWindowTitle ? config->pszWindowTitle : L"";
    g_dialog.content = config->pszContent ? config->pszContent : L"";
    for (UINT i = 0; i < config->cButtons; ++i) {
        g_dialog.ids.push_back(config->pButtons[i].nButtonID);
        g_dialog.texts.push_back(config->pButtons[i].pszButtonText);
    }
    g_dialog.defaultButton = config->nDefaultButton;
    g_dialog.flags = config->dwFlags;
    g_dialog.icon = config->pszMainIcon;
    g_dialog.verification = config->pszVerificationText ? config->pszVerificationText : L"";
    *button = g_answer;
    if (verification)
        *verification = g_verificationAnswer;
    return S_OK;
}

struct SeenBox {
    int calls = 0;
    UINT type = 0;
    std::wstring caption;
};
SeenBox g_box;

int WINAPI FakeMessageBox(HWND, const wchar_t*, const wchar_t* caption, UINT type)
{
    ++g_box.calls;
    g_box.type = type;
    g_box.caption = caption;
    return IDOK;
}

class MessageDialogsTest : public SettingsTestRoot {
protected:
    void SetUp() override
    {
        SettingsTestRoot::SetUp();
        g_dialog = {};
        g_box = {};
        SetTaskDialogIndirectForTesting(FakeTaskDialog);
        SetMessageBoxForTesting(FakeMessageBox);
    }
    void TearDown() override
    {
        RestoreTaskDialogIndirect();
        SetMessageBoxForTesting(nullptr);
        SettingsTestRoot::TearDown();
    }
    void SetButtonsUnderPointer(bool on) { WriteSettingString(L"Software", L"SVar", on ? L"Rr2a" : L"Rr2m"); }
};

TEST_F(MessageDialogsTest, PlainMessagesFollowTheFlag)
{
    SetButtonsUnderPointer(false);
    ShowErrorMessage(nullptr, L"Broken", L"Error");
    EXPECT_EQ(g_box.type, static_cast<UINT>(MB_TASKMODAL | MB_ICONERROR));
    ShowInfoMessage(nullptr, L"Done", L"Info");
    EXPECT_EQ(g_box.type, static_cast<UINT>(MB_ICONINFORMATION));
    EXPECT_EQ(g_box.calls, 2);
    EXPECT_EQ(g_dialog.calls, 0);

    SetButtonsUnderPointer(true);
    g_answer = IDOK;
    EXPECT_EQ(ShowErrorMessage(nullptr, L"Broken", L"Error"), IDOK);
    EXPECT_EQ(g_dialog.calls, 1);
    EXPECT_EQ(g_box.calls, 2);
    EXPECT_EQ(g_dialog.ids, std::vector<int>{IDOK});
    EXPECT_EQ(g_dialog.texts, std::vector<std::wstring>{L"OK"});
    EXPECT_EQ(g_dialog.icon, TD_ERROR_ICON);
    EXPECT_EQ(g_dialog.content, L"Broken");
    EXPECT_TRUE(g_dialog.flags & TDF_ALLOW_DIALOG_CANCELLATION); // Escape closes it
}

TEST_F(MessageDialogsTest, QuestionsUseTheTaskDialogWithTheirTexts)
{
    SetButtonsUnderPointer(false); // the flag only moves the dialog
    struct Case {
        std::function<bool()> ask;
        int answer;
        bool expected;
        std::vector<int> ids;
        std::vector<std::wstring> texts;
        std::wstring caption;
        int defaultButton;
        bool cancellation;
    };
    const Case cases[] = {
            {[] { return AskYesNo(L"Keep", nullptr, L"t", L"Q", L"Drop"); },
             IDYES,
             true,
             {IDYES, IDNO},
             {L"Keep", L"Drop"},
             L"Q",
             IDYES,
             false},
            {[] { return AskYesNoWarning(L"Keep", nullptr, L"t", L"Q", L"Drop"); },
             IDNO,
             false,
             {IDYES, IDNO},
             {L"Keep", L"Drop"},
             L"Q",
             IDYES,
             false},
            {[] { return AskOkCancel(L"Go", L"Stop", nullptr, L"t", L"Q"); },
             IDOK,
             true,
             {IDOK, IDCANCEL},
             {L"Go", L"Stop"},
             L"Q",
             IDOK,
             true},
            {[] { return AskExitSetup(L"Continue Installing", nullptr, L"t"); },
             IDOK,
             true,
             {IDOK, IDCANCEL},
             {L"Don't Install", L"Continue Installing"},
             L"Exit Setup",
             IDCANCEL,
             true},
            {[] { return AskExitSetup(L"Continue Installing", nullptr, L"t"); },
             IDCANCEL,
             false,
             {IDOK, IDCANCEL},
             {L"Don't Install", L"Continue Installing"},
             L"Exit Setup",
             IDCANCEL,
             true},
            {[] { return AskYesNoCancel(L"Y", nullptr, L"t", L"Q", L"N", L"C") == IDCANCEL; },
             IDCANCEL,
             true,
             {IDYES, IDNO, IDCANCEL},
             {L"Y", L"N", L"C"},
             L"Q",
             IDYES,
             true},
    };
    for (const Case& c : cases) {
        g_dialog = {};
        g_answer = c.answer;
        EXPECT_EQ(c.ask(), c.expected) << c.caption.c_str();
        EXPECT_EQ(g_dialog.ids, c.ids);
        EXPECT_EQ(g_dialog.texts, c.texts);
        EXPECT_EQ(g_dialog.caption, c.caption);
        EXPECT_EQ(g_dialog.defaultButton, c.defaultButton);
        EXPECT_EQ((g_dialog.flags & TDF_ALLOW_DIALOG_CANCELLATION) != 0, c.cancellation);
    }
    EXPECT_EQ(g_box.calls, 0);
}

TEST_F(MessageDialogsTest, CheckBoxQuestionReportsTheVerificationState)
{
    SetButtonsUnderPointer(false);
    for (bool start : {false, true}) {
        bool checked = start;
        g_answer = IDYES;
        g_verificationAnswer = !start;
        EXPECT_TRUE(AskYesNoWithCheckboxBool(L"Yes", nullptr, L"t", L"Q", L"Don't ask again", &checked, L"No"));
        EXPECT_EQ(checked, !start);
        EXPECT_EQ(g_dialog.verification, L"Don't ask again");
        EXPECT_EQ((g_dialog.flags & TDF_VERIFICATION_FLAG_CHECKED) != 0, start);
    }
}

// A stand-in task dialog: a popup owned by the owner with two buttons, handed to the callback.
RECT g_movedTo = {};
HRESULT WINAPI WindowTaskDialog(const TASKDIALOGCONFIG* config, int* button, int*, BOOL*)
{
    HWND dialog = CreateWindowExW(0, L"Static", L"Dialog", WS_POPUP, 100, 100, 200, 100, config->hwndParent, nullptr,
                                  nullptr, nullptr);
    CreateWindowExW(0, L"Button", L"Yes", WS_CHILD | WS_VISIBLE, 20, 60, 60, 20, dialog, nullptr, nullptr, nullptr);
    CreateWindowExW(0, L"Button", L"No", WS_CHILD | WS_VISIBLE, 100, 60, 60, 20, dialog, nullptr, nullptr, nullptr);
    if (config->pfCallback)
        config->pfCallback(dialog, TDN_CREATED, 0, 0, config->lpCallbackData);
    GetWindowRect(dialog, &g_movedTo);
    DestroyWindow(dialog);
    *button = IDYES;
    return S_OK;
}

TEST_F(MessageDialogsTest, ButtonsComeUnderThePointerInsideTheOwner)
{
    SetTaskDialogIndirectForTesting(WindowTaskDialog);
    HWND owner = CreateWindowExW(0, L"Static", L"Owner", WS_POPUP, 0, 0, 800, 600, nullptr, nullptr, nullptr, nullptr);
    // The anchor is midway between the first button's right edge (80) and the second's left (100), at
    // the first button's middle (70): the dialog moves by the pointer's offset from it.
    struct Case {
        bool flag;
        POINT cursor;
        POINT expected;
    };
    const Case cases[] = {
            {true, {400, 300}, {100 + 400 - 190, 100 + 300 - 170}},
            // Without the flag the dialog is centred on its owner (Wine's own task dialog would leave
            // it at the screen's corner).
            {false, {400, 300}, {300, 250}},
            // Outside the owner: under Wine the dialog is centred on the owner instead.
            {true, {790, 590}, {300, 250}},
    };
    for (const Case& c : cases) {
        SetButtonsUnderPointer(c.flag);
        ASSERT_TRUE(SetCursorPos(c.cursor.x, c.cursor.y));
        EXPECT_TRUE(AskYesNo(L"Yes", owner, L"t", L"Q", L"No"));
        EXPECT_EQ(g_movedTo.left, c.expected.x) << c.cursor.x;
        EXPECT_EQ(g_movedTo.top, c.expected.y) << c.cursor.x;
    }
    DestroyWindow(owner);
}

TEST_F(MessageDialogsTest, AnOwnerlessDialogIsCentredOnItsMonitor)
{
    SetTaskDialogIndirectForTesting(WindowTaskDialog);
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof(monitor);
    ASSERT_TRUE(GetMonitorInfoW(MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY), &monitor));
    // With or without the buttons-under-the-pointer setting: there is no owner to keep it inside.
    for (bool underPointer : {false, true}) {
        SetButtonsUnderPointer(underPointer);
        EXPECT_TRUE(AskYesNo(L"Yes", nullptr, L"t", L"Q", L"No"));
        EXPECT_EQ(g_movedTo.left, (monitor.rcWork.left + monitor.rcWork.right - 200) / 2) << underPointer;
        EXPECT_EQ(g_movedTo.top, (monitor.rcWork.top + monitor.rcWork.bottom - 100) / 2) << underPointer;
    }
    // An owner-less dialog is brought to the front with a synthetic Alt press; take its key messages here
    // so that they do not reach the next test's message box.
    for (int i = 0; i < 5; ++i) {
        Sleep(10);
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&message);
    }
}

// The real message box, relabelled: the timer runs inside its modal loop.
struct BoxProbe {
    std::wstring caption;
    std::wstring yes, no;
    int yesWidth = 0, noWidth = 0;
    bool hadCheckBox = false;
    int press = IDNO;
    bool clickCheckBox = false;
};
BoxProbe g_probe;

void CALLBACK ProbeBox(HWND, UINT, UINT_PTR timer, DWORD)
{
    HWND box = FindWindowW(L"#32770", g_probe.caption.c_str());
    if (!box)
        return;
    KillTimer(nullptr, timer);
    wchar_t text[128];
    RECT rect;
    GetDlgItemTextW(box, IDYES, text, 128);
    g_probe.yes = text;
    GetWindowRect(GetDlgItem(box, IDYES), &rect);
    g_probe.yesWidth = rect.right - rect.left;
    GetDlgItemTextW(box, IDNO, text, 128);
    g_probe.no = text;
    GetWindowRect(GetDlgItem(box, IDNO), &rect);
    g_probe.noWidth = rect.right - rect.left;
    HWND check = GetDlgItem(box, kMessageBoxCheckBoxId);
    g_probe.hadCheckBox = check != nullptr;
    if (check && g_probe.clickCheckBox)
        SendMessageW(check, BM_CLICK, 0, 0);
    PostMessageW(box, WM_COMMAND, g_probe.press, 0);
}

class FallbackTest : public ::testing::Test {
protected:
    void SetUp() override { SetTaskDialogIndirectForTesting(nullptr); }
    void TearDown() override { RestoreTaskDialogIndirect(); }
};

TEST_F(FallbackTest, LongButtonTextsWidenEveryButton)
{
    g_probe = {};
    g_probe.caption = L"Relabel probe";
    g_probe.press = IDYES;
    SetTimer(nullptr, 0, 50, ProbeBox);
    const wchar_t* longText = L"Save the changes to the project before closing";
    EXPECT_TRUE(AskYesNoTopmost(longText, L"Question", L"Relabel probe", L"No"));
    EXPECT_EQ(g_probe.yes, longText);
    EXPECT_EQ(g_probe.no, L"No");
    EXPECT_EQ(g_probe.yesWidth, g_probe.noWidth);
    EXPECT_GT(g_probe.yesWidth, 150);
}

TEST_F(FallbackTest, CheckBoxIsAddedAndItsStateReturned)
{
    g_probe = {};
    g_probe.caption = L"Check probe";
    g_probe.press = IDNO;
    g_probe.clickCheckBox = true;
    SetTimer(nullptr, 0, 50, ProbeBox);
    bool checked = true;
    EXPECT_FALSE(AskYesNoWithCheckboxBool(L"Yes", nullptr, L"Question", L"Check probe", L"Remember", &checked, L"No"));
    EXPECT_TRUE(g_probe.hadCheckBox);
    EXPECT_FALSE(checked);
}

} // namespace
