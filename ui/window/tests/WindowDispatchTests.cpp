#include "testsupport/DialogFixture.h"
#include "ui/window/DialogTheme.h"
#include "ui/window/HelpTopics.h"
#include "graphics/LFont.h"
#include "ui/window/LWindow.h"

#include <gtest/gtest.h>

#include <string>

using namespace uitest;

namespace {

INT_PTR Answer(LWindow*, const LMessageParams*, LHandlerData* data)
{
    return static_cast<INT_PTR>(data->context);
}

UINT g_messageSeen = 0;
INT_PTR RecordCurrentMessage(LWindow*, const LMessageParams*, LHandlerData*)
{
    g_messageSeen = LWindow::CurrentMessage();
    return 0;
}

std::wstring g_topic;
void RecordTopic(const wchar_t* topic)
{
    g_topic = topic;
}

} // namespace

TEST(WindowDispatch, InitialisationRunsOnceAndAfterShowFollowsFromTheQueue)
{
    RecordingDialog d;
    DialogTemplate t = StandardTemplate();
    HWND handle = CreateDemo(d, t);
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(d.Handle(), handle);
    EXPECT_EQ(LWindow::FromHandle(handle), &d);
    EXPECT_EQ(d.initCount, 1);
    EXPECT_TRUE(d.initialisingSeen);
    EXPECT_FALSE(d.IsInitialising());
    EXPECT_TRUE(d.updatedAfterInit);
    // The after-show step is posted: it has not run before the queue is pumped, and runs once.
    EXPECT_EQ(d.afterShowCount, 0);
    Pump();
    EXPECT_EQ(d.afterShowCount, 1);
    Pump();
    EXPECT_EQ(d.afterShowCount, 1);

    // The dark look's four handlers are records of the list, and WM_DESTROY takes them away.
    EXPECT_TRUE(d.Messages().Contains(WM_ERASEBKGND, EraseDialogBackground, 0));
    EXPECT_TRUE(d.Messages().Contains(WM_CTLCOLORDLG, DialogControlColour, 0));
    HDC dc = GetDC(handle);
    EXPECT_EQ(SendMessageW(handle, WM_CTLCOLORDLG, reinterpret_cast<WPARAM>(dc), 0),
              reinterpret_cast<LRESULT>(GetDialogBackgroundBrush()));
    ReleaseDC(handle, dc);
    DestroyWindow(handle);
    EXPECT_EQ(d.destroyCount, 1);
    EXPECT_EQ(d.Handle(), nullptr);
    EXPECT_TRUE(d.Messages().IsEmpty());
}

TEST(WindowDispatch, HandlerResultsComeBeforeTheWindowsOwnHandling)
{
    Demo<> demo;
    RecordingDialog& d = demo.object;
    d.Messages().AddKeyed(WM_COMMAND, Answer, 0, 5);
    d.Messages().AddKeyed(WM_COMMAND, Answer, 0, 7);
    EXPECT_EQ(d.HandleMessage(WM_COMMAND, IDOK, 0), 7);
    EXPECT_TRUE(d.ends.empty());
    EXPECT_EQ(d.updateCount, 0);

    d.Messages().AddKeyed(WM_COMMAND, Answer, 0, 1);
    EXPECT_EQ(d.HandleMessage(WM_COMMAND, IDOK, 0), 7); // the earlier result wins over 1
}

TEST(WindowDispatch, HandlerAnsweringInitDialogSuppressesInitialisation)
{
    RecordingDialog d;
    d.Messages().AddKeyed(WM_INITDIALOG, Answer, 0, 1);
    DialogTemplate t = StandardTemplate();
    HWND handle = CreateDemo(d, t);
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(d.initCount, 0);
    EXPECT_FALSE(d.updatedAfterInit);
    EXPECT_FALSE(d.Messages().Contains(WM_ERASEBKGND, EraseDialogBackground, 0));
    DestroyWindow(handle);
    Pump();
}

TEST(WindowDispatch, DialogCommandsReachTheVirtualOperations)
{
    Demo<> demo;
    RecordingDialog& d = demo.object;
    const LHelpTopicOpener previous = InstallHelpTopicOpener(RecordTopic);

    // OK refused: the dialog stays open, UpdateControls still runs, result 0.
    d.okAnswer = false;
    int updates = d.updateCount;
    EXPECT_EQ(d.HandleMessage(WM_COMMAND, IDOK, 0), 0);
    EXPECT_TRUE(d.ends.empty());
    EXPECT_EQ(d.updateCount, updates + 1);

    d.okAnswer = true;
    EXPECT_EQ(d.HandleMessage(WM_COMMAND, IDOK, 0), 1);
    d.cancelAnswer = false;
    EXPECT_EQ(d.HandleMessage(WM_COMMAND, IDCANCEL, 0), 0);
    d.cancelAnswer = true;
    SendMessageW(demo.handle, WM_COMMAND, IDCANCEL, 0);
    EXPECT_EQ(d.ends, (std::vector<INT_PTR>{1, 2}));

    // Help (9) shows help and never reaches OnCommand; the base opens the topic "index".
    EXPECT_EQ(d.HandleMessage(WM_COMMAND, IDC_DIALOG_HELP, 0), 1);
    EXPECT_EQ(d.helpCount, 1);
    EXPECT_TRUE(d.commands.empty());
    LWindow plain;
    plain.ShowHelp();
    EXPECT_EQ(g_topic, L"index");
    HELPINFO info = {};
    info.cbSize = sizeof(info);
    info.iContextType = HELPINFO_WINDOW;
    EXPECT_EQ(d.HandleMessage(WM_HELP, 0, reinterpret_cast<LPARAM>(&info)), 1);
    EXPECT_EQ(d.helpCount, 2);

    // Any other command: OnCommand with wparam and its high word, then UpdateControls.
    updates = d.updateCount;
    EXPECT_EQ(d.HandleMessage(WM_COMMAND, MAKEWPARAM(4711, EN_CHANGE), 0), 0);
    ASSERT_EQ(d.commands.size(), 1u);
    EXPECT_EQ(d.commands[0], static_cast<WPARAM>(MAKEWPARAM(4711, EN_CHANGE)));
    EXPECT_EQ(d.codes[0], EN_CHANGE);
    EXPECT_EQ(d.updateCount, updates + 1);
    InstallHelpTopicOpener(previous);
}

TEST(WindowDispatch, PlainWindowEndsDoNothingAndDialogEndClosesTheModalLoop)
{
    // LDialog::End forgets the handle and ends the dialog with the result.
    struct EndingDialog : LDialog {
        int destroyed = 0;
        void OnDestroy() override { ++destroyed; }
    };
    EndingDialog d;
    DialogTemplate t = StandardTemplate();
    t.Add({9, L"Button", WS_TABSTOP, L"Help", 137, 170, 50, 14});
    HWND handle = CreateDemo(d, t);
    ASSERT_NE(handle, nullptr);
    PostMessageW(handle, WM_COMMAND, IDOK, 0);
    Pump();
    EXPECT_EQ(d.Handle(), nullptr);
    EXPECT_EQ(d.destroyed, 1);
    // The window no longer belongs to the object: its messages are answered with 0.
    EXPECT_EQ(SendMessageW(handle, WM_COMMAND, IDOK, 0), 0);
    DestroyWindow(handle);
    Pump();
}

TEST(WindowDispatch, StaticProcedureKeepsTheCurrentMessageAndIgnoresForeignHandles)
{
    Demo<> demo;
    RecordingDialog& d = demo.object;
    d.Messages().AddSimple(WM_USER + 5, RecordCurrentMessage);
    SendMessageW(demo.handle, WM_USER + 5, 0, 0);
    EXPECT_EQ(g_messageSeen, static_cast<UINT>(WM_USER + 5));
    EXPECT_EQ(LWindow::CurrentMessage(), 0u);

    d.SetHandle(nullptr); // bound to another handle: every message answers 0
    EXPECT_EQ(LWindow::StaticDialogProc(demo.handle, WM_COMMAND, IDOK, 0), 0);
    EXPECT_TRUE(d.ends.empty());
    d.SetHandle(demo.handle);
}

TEST(WindowDispatch, BuiltInAnswersOfTheRemainingMessages)
{
    Demo<> demo;
    RecordingDialog& d = demo.object;
    EXPECT_EQ(d.HandleMessage(WM_PRINTCLIENT, 0, PRF_CLIENT), 1);
    EXPECT_EQ(d.HandleMessage(WM_PRINTCLIENT, 0, PRF_NONCLIENT), 0);
    EXPECT_EQ(d.HandleMessage(WM_USER + 77, 0, 0), 0);
    // Without the dark look's handlers, colour requests of an unowned top-level window go to no parent.
    d.RemoveThemeColours();
    EXPECT_FALSE(d.IsSkinned());
    EXPECT_EQ(d.HandleMessage(WM_CTLCOLORDLG, 0, 0), 0);
    // A popup menu request posts the square-corner step, which finds no menu and does nothing.
    EXPECT_EQ(d.HandleMessage(WM_INITMENUPOPUP, 0, 0), 0);
    Pump();
}

TEST(WindowDispatch, DeferredDeletionsAreDeletedByTheLoopOrTheDestructor)
{
    static int deleted = 0;
    struct Counted : LDeferredDeletion {
        ~Counted() override { ++deleted; }
    };
    deleted = 0;
    {
        LWindow window;
        window.DeferDeletion(new Counted);
        window.DeferDeletion(new Counted);
        window.DeleteDeferredObjects();
        EXPECT_EQ(deleted, 2);
        window.DeferDeletion(new Counted);
    }
    EXPECT_EQ(deleted, 3);
}

TEST(WindowDispatch, ItemColourRecordsAnswerTheirItemsOnly)
{
    Demo<> demo;
    RecordingDialog& d = demo.object;
    // The records are the light look's: in the dark look the skin paints the statics itself.
    d.SetSkinned(false);
    HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    d.SetItemColours(kLabel, RGB(200, 0, 0), brush);
    d.SetItemTextColour(kCheck, RGB(0, 200, 0));
    HDC dc = GetDC(demo.handle);
    const WPARAM w = reinterpret_cast<WPARAM>(dc);
    EXPECT_EQ(d.HandleMessage(WM_CTLCOLORSTATIC, w, reinterpret_cast<LPARAM>(d.Item(kLabel))),
              reinterpret_cast<INT_PTR>(brush));
    EXPECT_EQ(GetTextColor(dc), RGB(200, 0, 0));
    // Without a brush of its own the item gets the window's dialog colour answer.
    EXPECT_EQ(d.HandleMessage(WM_CTLCOLORSTATIC, w, reinterpret_cast<LPARAM>(d.Item(kCheck))),
              reinterpret_cast<INT_PTR>(GetDialogBackgroundBrush()));
    EXPECT_EQ(GetTextColor(dc), RGB(0, 200, 0));
    // Another static gets the dark look's answer.
    EXPECT_EQ(d.HandleMessage(WM_CTLCOLORSTATIC, w, reinterpret_cast<LPARAM>(d.Item(kEdit))),
              reinterpret_cast<INT_PTR>(GetDialogBackgroundBrush()));
    ReleaseDC(demo.handle, dc);
    DestroyWindow(demo.handle);
    DeleteObject(brush);
}

TEST(WindowDispatch, CentringOnAParentOrOnTheScreen)
{
    Demo<> parent;
    RecordingDialog child;
    DialogTemplate t = StandardTemplate();
    HWND childHandle = CreateDemo(child, t, parent.handle);
    ASSERT_NE(childHandle, nullptr);
    parent.object.MoveWindowClamped(100, 200, 600, 400, false);
    child.MoveWindowClamped(0, 0, 200, 100, false);
    child.CentreOnParent();
    EXPECT_EQ(child.GetWindowPos().x, 400 - 100);
    EXPECT_EQ(child.GetWindowPos().y, 400 - 50);

    // A parent too high up: the top stays at 0.
    parent.object.MoveWindowClamped(100, -300, 600, 400, false);
    child.CentreOnParent();
    EXPECT_EQ(child.GetWindowPos().y, 0);

    // A minimised parent: centred on the screen.
    ShowWindow(parent.handle, SW_SHOWMINNOACTIVE);
    Pump();
    if (IsIconic(parent.handle)) {
        child.CentreOnParent();
        EXPECT_EQ(child.GetWindowPos().x, GetSystemMetrics(SM_CXSCREEN) / 2 - 100);
    }
    DestroyWindow(childHandle);
    Pump();
}

TEST(WindowDispatch, ScaledFontsAndMenuCommands)
{
    Demo<> demo;
    RecordingDialog& d = demo.object;
    LFont doubled;
    HFONT font = d.CreateScaledFont(doubled, 2.0f, nullptr);
    ASSERT_NE(font, nullptr);
    LOGFONTW base = {};
    LOGFONTW scaled = {};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(demo.handle, WM_GETFONT, 0, 0)), sizeof(base), &base);
    GetObjectW(font, sizeof(scaled), &scaled);
    EXPECT_EQ(scaled.lfHeight, 2 * base.lfHeight);
    EXPECT_EQ(scaled.lfWeight, base.lfWeight);

    HMENU menu = CreateMenu();
    AppendMenuW(menu, MF_STRING, 10, L"Last");
    SetMenu(demo.handle, menu);
    ASSERT_TRUE(d.InsertMenuCommand(L"First", 0, 11));
    EXPECT_EQ(GetMenuItemID(menu, 0), 11u);
    d.EnableMenuCommand(10, false);
    EXPECT_TRUE(GetMenuState(menu, 10, MF_BYCOMMAND) & MF_GRAYED);
    d.CheckMenuCommand(11, true);
    EXPECT_TRUE(GetMenuState(menu, 11, MF_BYCOMMAND) & MF_CHECKED);
}
