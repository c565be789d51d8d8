#include "testsupport/DialogFixture.h"
#include "testsupport/SettingsTestRoot.h"
#include "ui/dialogs/DialogTemplate.h"
#include "ui/dialogs/LDialogWithKeys.h"
#include "ui/dialogs/LModelessWindow.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using uitest::Pump;

namespace {

// A modal dialog that runs a step once it is shown (from the deferred after-show message).
class StepDialog : public LDialog {
public:
    std::function<void(StepDialog&)> step;
    std::vector<UINT> order;
    int initCount = 0;

    void OnInitDialog() override { ++initCount; }
    INT_PTR HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override
    {
        if (message == WM_INITDIALOG || message == WM_APP_DEFERRED_INIT || message == WM_APP_AFTER_SHOW ||
            message == WM_APP_SQUARE_MENU)
            order.push_back(message);
        if (message == WM_APP + 51) {
            End(static_cast<INT_PTR>(wparam));
            return 1;
        }
        return LDialog::HandleMessage(message, wparam, lparam);
    }
    void OnAfterShow() override
    {
        if (step)
            step(*this);
    }
};

// A dialog of the local loop that records what the keyboard input and the loop gave it.
class KeyDialog : public LDialogWithKeys {
public:
    std::function<void(KeyDialog&)> step;
    std::vector<wchar_t> characters;
    int updates = 0;
    bool ownerDisabledWhileRunning = false;
    HWND owner = nullptr;

    bool OnChar(wchar_t character) override
    {
        characters.push_back(character);
        return character != L'x'; // 'x' is left to the dialog
    }
    void UpdateControls() override { ++updates; }
    void OnAfterShow() override
    {
        if (owner)
            ownerDisabledWhileRunning = !IsWindowEnabled(owner);
        if (step)
            step(*this);
    }
};

HWND MakeOwner()
{
    return CreateWindowExW(0, L"Static", L"owner", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr,
                           GetModuleHandleW(nullptr), nullptr);
}

} // namespace

TEST(DialogRunners, DoModalRunsTheDeferredStepsAndAnswersTrueOnlyForOne)
{
    struct Case {
        INT_PTR result;
        bool expected;
    };
    for (const Case c : {Case{1, true}, Case{2, false}, Case{7, false}}) {
        StepDialog d;
        // A popup menu about to open asks for square corners through a posted message; the dialog
        // ends after it.
        d.step = [&](StepDialog& self) {
            SendMessageW(self.Handle(), WM_INITMENUPOPUP, 0, 0);
            PostMessageW(self.Handle(), WM_APP + 51, static_cast<WPARAM>(c.result), 0);
        };
        EXPECT_EQ(d.DoModal(nullptr), c.expected) << c.result;
        EXPECT_EQ(d.initCount, 1);
        EXPECT_EQ(d.order, (std::vector<UINT>{WM_INITDIALOG, WM_APP + 106, WM_APP + 107, WM_APP + 108}));
        EXPECT_EQ(d.Handle(), nullptr);
    }
}

TEST(DialogRunners, AHandlerAnsweringInitialisationSuppressesOnInitDialogButNotTheDeferredSteps)
{
    StepDialog d;
    d.Messages().AddSimple(WM_INITDIALOG, [](LWindow*, const LMessageParams*, LHandlerData*) -> INT_PTR { return 1; });
    d.step = [](StepDialog& self) { self.End(1); };
    EXPECT_TRUE(d.DoModal(nullptr));
    EXPECT_EQ(d.initCount, 0);
    EXPECT_EQ(d.order, (std::vector<UINT>{WM_INITDIALOG, WM_APP + 106, WM_APP + 107}));
}

TEST(DialogRunners, DoModalSizedUsesFourUnitsACharacterAndEightALine)
{
    StepDialog d;
    SIZE client = {};
    RECT expected = {};
    d.step = [&](StepDialog& self) {
        RECT units = {0, 0, 203, 80}; // 50.9 characters truncate to 203 units
        MapDialogRect(self.Handle(), &units);
        expected = units;
        client = self.GetClientSize();
        const LONG style = GetWindowLongW(self.Handle(), GWL_STYLE);
        EXPECT_TRUE(style & WS_CAPTION);
        EXPECT_TRUE(GetWindowLongW(self.Handle(), GWL_EXSTYLE) & WS_EX_CONTEXTHELP);
        self.End(1);
    };
    EXPECT_TRUE(d.DoModalSized(nullptr, 50.9f, 10.0f));
    EXPECT_EQ(client.cx, expected.right);
    EXPECT_EQ(client.cy, expected.bottom);
}

TEST(DialogRunners, MissingResourcesFailCleanly)
{
    StepDialog d;
    EXPECT_FALSE(d.RunModal(nullptr, 4711)); // DialogBoxParam answers -1
    EXPECT_FALSE(d.IsSkinned());             // the resource path skins the controls at initialisation
    HMODULE noDialogs = GetModuleHandleW(L"kernel32.dll");
    EXPECT_EQ(CreateMainDialog(noDialogs, &d), nullptr);
}

TEST(ModelessWindows, CreatorsStylesShadowAndMark)
{
    struct Case {
        bool (LModelessWindow::*create)(HWND);
        DWORD style;
        bool shadow;
    };
    const Case cases[] = {
            {&LModelessWindow::CreateModelessBordered, WS_POPUP | WS_CLIPCHILDREN | WS_BORDER, true},
            {&LModelessWindow::CreateModelessPlain, WS_POPUP | WS_CLIPCHILDREN, true},
            {&LModelessWindow::CreateModelessCaptioned, WS_POPUP | WS_CAPTION | WS_SYSMENU, false},
            {&LModelessWindow::CreateModelessBorderedNoShadow, WS_POPUP | WS_CLIPCHILDREN | WS_BORDER, false},
    };
    for (const Case& c : cases) {
        LModelessWindow w;
        ASSERT_TRUE((w.*c.create)(nullptr));
        HWND handle = w.Handle();
        ASSERT_NE(handle, nullptr);
        EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(handle, GWL_STYLE)) & c.style, c.style);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(GetPropW(handle, L"LModelessWindow")), 0x7FFFFFFFu);
        wchar_t name[64] = {};
        GetClassNameW(handle, name, 64);
        EXPECT_EQ(std::wstring(name), c.shadow ? L"LDropShadowDialog" : L"#32770");
        EXPECT_FALSE(w.Messages().IsEmpty()); // the dark look's records

        // Ending destroys the window and frees its handler records.
        w.End(1);
        EXPECT_FALSE(IsWindow(handle));
        EXPECT_EQ(w.Handle(), nullptr);
        EXPECT_TRUE(w.Messages().IsEmpty());
    }
}

TEST(LocalLoop, KeysGoToTheKeyboardInputFirstAndEndModalReturnsTheResult)
{
    HWND owner = MakeOwner();
    KeyDialog d;
    d.owner = owner;
    d.step = [](KeyDialog& self) {
        PostMessageW(self.Handle(), WM_CHAR, L'a', 0);
        PostMessageW(self.Handle(), WM_CHAR, L'x', 0);
        PostMessageW(self.Handle(), WM_COMMAND, IDOK, 0); // OnOK, then End(1) ends the loop
    };
    EXPECT_TRUE(d.RunModal(owner, 100, 40));
    EXPECT_TRUE(d.ownerDisabledWhileRunning);
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_EQ(d.characters, (std::vector<wchar_t>{L'a', L'x'}));
    EXPECT_EQ(d.Result(), 1);
    EXPECT_GE(d.updates, 1);
    EXPECT_EQ(d.Handle(), nullptr);
    DestroyWindow(owner);
}

TEST(LocalLoop, ClosingOtherwiseAnswersFalseAndQuitIsNotPostedAgain)
{
    KeyDialog closed;
    closed.step = [](KeyDialog& self) { PostMessageW(self.Handle(), WM_COMMAND, IDCANCEL, 0); };
    EXPECT_FALSE(closed.RunModal(nullptr, 100, 40));
    EXPECT_EQ(closed.Result(), 2);

    KeyDialog quit;
    quit.step = [](KeyDialog&) { PostQuitMessage(3); };
    EXPECT_FALSE(quit.RunModal(nullptr, 100, 40));
    EXPECT_EQ(quit.Handle(), nullptr);
    MSG message;
    EXPECT_FALSE(PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));

    KeyDialog ended;
    ended.step = [](KeyDialog& self) { self.EndModal(5); };
    EXPECT_FALSE(ended.RunModal(nullptr, 100, 40));
    EXPECT_EQ(ended.Result(), 5);
}

namespace {

class RecordingSizes : public LSizeRecord {
public:
    std::vector<SIZE> sizes;
    void OnSize(int width, int height) override { sizes.push_back({width, height}); }
};

} // namespace

class ResizableDialogs : public SettingsTestRoot {};

TEST_F(ResizableDialogs, SavedSizeBelowTheMinimumIsRaisedAndStoredAndTheHandlersHoldIt)
{
    WriteSettingInt(L"ClipartDialog", L"Width", 50);
    WriteSettingInt(L"ClipartDialog", L"Height", 5000);
    KeyDialog d;
    RecordingSizes sizes;
    SIZE opened = {};
    LONG style = 0;
    MINMAXINFO info = {};
    size_t sizeCalls = 0;
    d.step = [&](KeyDialog& self) {
        opened = self.GetWindowSize();
        style = GetWindowLongW(self.Handle(), GWL_STYLE);
        info.ptMaxTrackSize = {10, 10};
        SendMessageW(self.Handle(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
        sizes.sizes.clear();
        SendMessageW(self.Handle(), WM_SIZE, SIZE_MINIMIZED, MAKELPARAM(1, 1));
        SendMessageW(self.Handle(), WM_SIZE, SIZE_RESTORED, MAKELPARAM(321, 123));
        sizeCalls = sizes.sizes.size();
        self.End(1);
    };
    ASSERT_TRUE(d.RunResizableModal(nullptr, 80, 60, L"ClipartDialog", sizes));
    EXPECT_EQ(style & WS_MINIMIZEBOX, 0);
    EXPECT_TRUE(style & WS_THICKFRAME);
    EXPECT_GT(sizes.minimumWidth, 0);
    EXPECT_EQ(opened.cx, sizes.minimumWidth);
    EXPECT_EQ(ReadSettingInt(L"ClipartDialog", L"Width", 0), sizes.minimumWidth);
    EXPECT_EQ(ReadSettingInt(L"ClipartDialog", L"Height", 0), 5000); // above the minimum: kept
    EXPECT_EQ(info.ptMinTrackSize.x, sizes.minimumWidth);
    EXPECT_EQ(info.ptMinTrackSize.y, sizes.minimumHeight);
    EXPECT_EQ(info.ptMaxTrackSize.x, sizes.minimumWidth); // raised to the minimum
    ASSERT_EQ(sizeCalls, 1u);                             // the minimised size is not passed on
}

TEST(MessagePumps, PumpsAnswerWhetherTheWindowWentAway)
{
    uitest::Demo<> demo;
    LWindow& w = demo.object;
    PostMessageW(demo.handle, WM_NULL, 0, 0);
    EXPECT_FALSE(w.PumpMessages()); // the queue empties, the window stays

    // A destroyed window: the next message taken is dropped and the pump answers true.
    PostMessageW(demo.handle, WM_CLOSE, 0, 0);
    PostMessageW(nullptr, WM_APP + 60, 0, 0);
    DestroyWindow(demo.handle);
    EXPECT_TRUE(w.PumpMessages());

    uitest::Demo<> second;
    const DWORD start = GetTickCount();
    EXPECT_TRUE(second.object.PumpMessagesForOneSecond());
    EXPECT_GE(GetTickCount() - start, 900u);

    uitest::Demo<> third;
    SetTimer(third.handle, 1, 50, [](HWND window, UINT, UINT_PTR, DWORD) { DestroyWindow(window); });
    EXPECT_FALSE(third.object.PumpMessagesForOneSecond());
}
