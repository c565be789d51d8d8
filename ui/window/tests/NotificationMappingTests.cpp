#include "testsupport/DialogFixture.h"
#include "ui/window/LWindow.h"
#include "ui/window/NotificationHandlers.h"

#include <gtest/gtest.h>

using namespace uitest;

namespace {

constexpr int kCommand = 4000;

NMHDR MakeHeader(HWND from, int id, UINT code)
{
    NMHDR header = {};
    header.hwndFrom = from;
    header.idFrom = static_cast<UINT_PTR>(id);
    header.code = code;
    return header;
}

} // namespace

TEST(NotificationMapping, NotifyAndCommandNotificationsBecomeCommands)
{
    Demo<> demo;
    RecordingDialog& d = demo.object;
    ASSERT_TRUE(d.MapItemNotify(kSlider, kCommand, NM_RELEASEDCAPTURE));
    ASSERT_TRUE(d.MapEditChange(kEdit, kCommand + 1));

    NMHDR header = MakeHeader(d.Item(kSlider), kSlider, NM_RELEASEDCAPTURE);
    EXPECT_EQ(d.HandleMessage(WM_NOTIFY, kSlider, reinterpret_cast<LPARAM>(&header)), 1);
    header.code = NM_CLICK; // another code: not mapped
    EXPECT_EQ(d.HandleMessage(WM_NOTIFY, kSlider, reinterpret_cast<LPARAM>(&header)), 0);
    header = MakeHeader(d.Item(kEdit), kEdit, NM_RELEASEDCAPTURE); // another item
    EXPECT_EQ(d.HandleMessage(WM_NOTIFY, kEdit, reinterpret_cast<LPARAM>(&header)), 0);

    EXPECT_EQ(d.HandleMessage(WM_COMMAND, MAKEWPARAM(kEdit, EN_CHANGE), 0), 1);
    EXPECT_EQ(d.HandleMessage(WM_COMMAND, MAKEWPARAM(kEdit, EN_SETFOCUS), 0), 0);
    // What reached OnCommand: the two mapped commands and the unmapped notification.
    EXPECT_EQ(d.commands, (std::vector<WPARAM>{kCommand, kCommand + 1, MAKEWPARAM(kEdit, EN_SETFOCUS)}));
}

TEST(NotificationMapping, ListSelectionAndCheckChanges)
{
    Demo<> demo;
    RecordingDialog& d = demo.object;
    constexpr int kList = 120;
    d.AddListSelectCommand(kList, kCommand);
    d.AddListCheckCommand(kList, kCommand + 1);

    NMLISTVIEW change = {};
    change.hdr = MakeHeader(nullptr, kList, LVN_ITEMCHANGED);
    change.uChanged = LVIF_STATE;
    change.uOldState = 0;
    change.uNewState = LVIS_SELECTED;
    EXPECT_EQ(d.HandleMessage(WM_NOTIFY, kList, reinterpret_cast<LPARAM>(&change)), 1);
    change.uOldState = LVIS_SELECTED | INDEXTOSTATEIMAGEMASK(1);
    change.uNewState = INDEXTOSTATEIMAGEMASK(1);
    EXPECT_EQ(d.HandleMessage(WM_NOTIFY, kList, reinterpret_cast<LPARAM>(&change)), 1);
    // Only the check box changed: the selection record lets it pass to the check record.
    change.uOldState = INDEXTOSTATEIMAGEMASK(1);
    change.uNewState = INDEXTOSTATEIMAGEMASK(2);
    EXPECT_EQ(d.HandleMessage(WM_NOTIFY, kList, reinterpret_cast<LPARAM>(&change)), 1);
    // Focus only: nobody answers.
    change.uOldState = 0;
    change.uNewState = LVIS_FOCUSED;
    EXPECT_EQ(d.HandleMessage(WM_NOTIFY, kList, reinterpret_cast<LPARAM>(&change)), 0);
    EXPECT_EQ(d.commands, (std::vector<WPARAM>{MAKEWPARAM(kCommand, 1), MAKEWPARAM(kCommand, 0), kCommand + 1}));
}

TEST(NotificationMapping, CallbackRecordsAndHeaderSenders)
{
    Demo<> demo;
    RecordingDialog& d = demo.object;
    static int calls = 0;
    calls = 0;
    LMessageHandler callback = [](LWindow*, const LMessageParams*, LHandlerData*) -> INT_PTR {
        ++calls;
        return 0;
    };
    d.Messages().Add(WM_NOTIFY, NotifyCallbackHandler, MakeItemCommandKey(kEdit, 0), static_cast<UINT>(NM_CLICK),
                     reinterpret_cast<uintptr_t>(callback));
    NMHDR header = MakeHeader(d.Item(kEdit), kEdit, NM_CLICK);
    EXPECT_EQ(d.HandleMessage(WM_NOTIFY, kEdit, reinterpret_cast<LPARAM>(&header)), 1); // 1 although 0
    EXPECT_EQ(calls, 1);

    // A list notification from the list's header control is not mapped.
    d.SetItemNotifyCommand(kLabel, kCommand, NM_DBLCLK);
    HWND headerControl = CreateWindowExW(0, WC_HEADERW, L"", WS_CHILD, 0, 0, 10, 10, demo.handle,
                                         reinterpret_cast<HMENU>(static_cast<INT_PTR>(kLabel + 50)), nullptr, nullptr);
    header = MakeHeader(headerControl, kLabel, NM_DBLCLK);
    EXPECT_EQ(d.HandleMessage(WM_NOTIFY, kLabel, reinterpret_cast<LPARAM>(&header)), 0);
    header = MakeHeader(d.Item(kLabel), kLabel, NM_DBLCLK);
    EXPECT_EQ(d.HandleMessage(WM_NOTIFY, kLabel, reinterpret_cast<LPARAM>(&header)), 1);
    EXPECT_EQ(d.commands, (std::vector<WPARAM>{kCommand}));
}

TEST(NotificationMapping, ComboSelectionWritesTheEntryTextFirst)
{
    Demo<> demo;
    RecordingDialog& d = demo.object;
    d.AddComboString(kCombo, L"alpha");
    d.AddComboString(kCombo, L"beta");
    d.Messages().AddKeyed(WM_COMMAND, ComboSelectionCommandHandler, MakeItemCommandKey(kCombo, kCommand),
                          CBN_SELCHANGE);
    static wchar_t textAtCommand[32];
    textAtCommand[0] = 0;
    d.Messages().AddKeyed(
            WM_COMMAND,
            [](LWindow* w, const LMessageParams* p, LHandlerData*) -> INT_PTR {
                if (LOWORD(p->wparam) == kCommand)
                    GetDlgItemTextW(w->Handle(), kCombo, textAtCommand, 32);
                return 0;
            },
            0, 0);
    d.SetComboSel(kCombo, 1);
    SetDlgItemTextW(demo.handle, kCombo, L"typed");
    EXPECT_EQ(d.HandleMessage(WM_COMMAND, MAKEWPARAM(kCombo, CBN_SELCHANGE), 0), 1);
    EXPECT_STREQ(textAtCommand, L"beta");
}

TEST(NotificationMapping, SliderScrollStepsClampsAndSendsTheCommand)
{
    Demo<> demo;
    RecordingDialog& d = demo.object;
    HWND slider = d.Item(kSlider);
    d.SetSliderRange(kSlider, 0, 100);
    const int thumb = GetSystemMetrics(SM_CXHTHUMB);
    ASSERT_TRUE(d.MapSliderScroll(kSlider, kCommand, 0)); // every code

    struct Step {
        const char* name;
        int pageSize;
        int start;
        WPARAM wparam;
        int expected;
    };
    const Step steps[] = {
            {"line left", 5, 50, TB_LINEUP, 49},
            {"line right", 5, 50, TB_LINEDOWN, 51},
            {"line left at the minimum", 5, 0, TB_LINEUP, 0},
            {"page with a page size keeps the reported position", 5, 40, TB_PAGEDOWN, 40},
            {"page right without a page size moves a thumb width", 0, 40, TB_PAGEDOWN, 40 + thumb},
            {"page left without a page size, clamped", 0, 2, TB_PAGEUP, 0},
            {"thumb track takes the signed high word", 5, 10, MAKEWPARAM(TB_THUMBTRACK, 77), 77},
            {"thumb position above the range", 5, 10, MAKEWPARAM(TB_THUMBPOSITION, 300), 100},
            {"thumb below the range", 5, 10, MAKEWPARAM(TB_THUMBPOSITION, static_cast<WORD>(-3)), 0},
            {"end scroll leaves it", 5, 33, TB_ENDTRACK, 33},
    };
    for (const Step& s : steps) {
        SendMessageW(slider, TBM_SETPAGESIZE, 0, s.pageSize);
        d.SetSliderPos(kSlider, s.start);
        d.commands.clear();
        // A record that answers every code lets later records run: the result is 0.
        EXPECT_EQ(d.HandleMessage(WM_HSCROLL, s.wparam, reinterpret_cast<LPARAM>(slider)), 0) << s.name;
        EXPECT_EQ(d.GetSliderPos(kSlider), s.expected) << s.name;
        ASSERT_GE(d.commands.size(), 1u) << s.name;
        EXPECT_EQ(d.commands[0], static_cast<WPARAM>(kCommand)) << s.name;
    }

    // A record for one code answers 1 for it and lets the others pass.
    d.Messages().Clear();
    d.MapSliderScroll(kSlider, kCommand, TB_THUMBTRACK);
    d.SetSliderPos(kSlider, 5);
    EXPECT_EQ(d.HandleMessage(WM_HSCROLL, MAKEWPARAM(TB_THUMBTRACK, 60), reinterpret_cast<LPARAM>(slider)), 1);
    EXPECT_EQ(d.GetSliderPos(kSlider), 60);
    EXPECT_EQ(d.HandleMessage(WM_HSCROLL, TB_LINEDOWN, reinterpret_cast<LPARAM>(slider)), 0);
    EXPECT_EQ(d.GetSliderPos(kSlider), 60);
    // Another trackbar's scroll is not this record's.
    EXPECT_EQ(d.HandleMessage(WM_HSCROLL, MAKEWPARAM(TB_THUMBTRACK, 9), reinterpret_cast<LPARAM>(d.Item(kEdit))), 0);
}

TEST(NotificationMapping, CloseOnDeactivatePostsCancel)
{
    Demo<> demo;
    RecordingDialog& d = demo.object;
    d.CloseOnDeactivate();
    EXPECT_EQ(d.HandleMessage(WM_ACTIVATEAPP, TRUE, 0), 1);
    Pump();
    EXPECT_TRUE(d.ends.empty());

    // Focus moving to one of its own items keeps it open; focus elsewhere closes it.
    d.HandleMessage(WM_KILLFOCUS, reinterpret_cast<WPARAM>(d.Item(kEdit)), 0);
    Pump();
    EXPECT_TRUE(d.ends.empty());
    d.HandleMessage(WM_KILLFOCUS, reinterpret_cast<WPARAM>(GetDesktopWindow()), 0);
    Pump();
    EXPECT_EQ(d.ends, (std::vector<INT_PTR>{2}));

    d.HandleMessage(WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(d.Item(kEdit)));
    Pump();
    EXPECT_EQ(d.ends.size(), 1u);
    d.HandleMessage(WM_ACTIVATEAPP, FALSE, 0);
    Pump();
    EXPECT_EQ(d.ends, (std::vector<INT_PTR>{2, 2}));
}

TEST(NotificationMapping, AppMessagesToParentAndSelf)
{
    Demo<> demo;
    RecordingDialog& d = demo.object;
    static WPARAM received = 0;
    received = 0;
    d.AddAppMessageHandler(
            3,
            [](LWindow*, const LMessageParams* p, LHandlerData* data) -> INT_PTR {
                received = p->wparam + data->key; // the record is keyed by the code
                return 1;
            },
            0);
    d.SendAppMessage(3, 10, 0);
    EXPECT_EQ(received, 13u);

    // A child window notifies this dialog as its parent.
    RecordingDialog child;
    DialogTemplate t = StandardTemplate();
    HWND childHandle = CreateDialogIndirectParamW(GetModuleHandleW(nullptr), t.Build(), demo.handle,
                                                  LWindow::StaticDialogProc, reinterpret_cast<LPARAM>(&child));
    ASSERT_NE(childHandle, nullptr);
    SetWindowLongW(childHandle, GWL_STYLE, (GetWindowLongW(childHandle, GWL_STYLE) & ~WS_POPUP) | WS_CHILD);
    SetParent(childHandle, demo.handle);
    child.NotifyParent(3, 20, 0);
    EXPECT_EQ(received, 23u);
    child.PostNotifyToParent(5);
    d.AddAppMessageHandler(
            64,
            [](LWindow*, const LMessageParams* p, LHandlerData*) -> INT_PTR {
                received = p->wparam;
                return 1;
            },
            0);
    Pump();
    EXPECT_EQ(received, 5u);
    DestroyWindow(childHandle);
}
