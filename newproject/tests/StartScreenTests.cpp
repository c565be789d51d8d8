// The start screen: its size, the buttons' grid in both orientations, the icons, clicks and the
// hand-off to the editor's window.
#include "newproject/StartScreenDialog.h"
#include "newproject/StartScreenLayout.h"
#include "newproject/tests/NewProjectTestSupport.h"
#include "testsupport/ModalDialogDriver.h"
#include "testsupport/SettingsTestRoot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

TEST(StartScreenLayout, SizeGridAndIcons)
{
    struct SizeCase {
        int w, h, outW, outH;
    };
    const SizeCase sizes[] = {{1600, 900, 900, 450}, {800, 1000, 600, 300}, {1000, 900, 900, 450}};
    for (const SizeCase& c : sizes) {
        int w = 0;
        int h = 0;
        StartScreenDialogSize(c.w, c.h, w, h);
        EXPECT_EQ(c.outW, w);
        EXPECT_EQ(c.outH, h);
    }
    // Landscape: two rows of three; portrait: three rows of two, 1.45 times larger.
    const SIZE wide = StartButtonSize(1600, 900, 399, 223, true);
    const SIZE tall = StartButtonSize(900, 1600, 399, 223, true);
    EXPECT_EQ(369, wide.cx); // (1 - 0.075) x 399
    EXPECT_EQ(206, wide.cy);
    const SIZE tallPlain = {static_cast<LONG>((0.5625f - 0.075f) * 399 + 0.5f), 0};
    EXPECT_EQ(static_cast<LONG>(tallPlain.cx * 1.45f + 0.5f), tall.cx);
    struct GridCase {
        int w, h;
        SIZE button;
        int columns, rows;
    };
    const GridCase grids[] = {{1600, 900, wide, 3, 2}, {900, 1600, tall, 2, 3}};
    for (const GridCase& g : grids) {
        for (bool newStyle : {true, false}) {
            RECT rects[6];
            PlaceStartButtons(g.w, g.h, 40, g.button, 6, newStyle, rects);
            std::vector<LONG> tops, lefts;
            for (const RECT& r : rects) {
                if (std::find(tops.begin(), tops.end(), r.top) == tops.end())
                    tops.push_back(r.top);
                if (std::find(lefts.begin(), lefts.end(), r.left) == lefts.end())
                    lefts.push_back(r.left);
                EXPECT_EQ(g.button.cx, r.right - r.left);
                if (g.w > g.h) {
                    EXPECT_GT(r.top, 40) << "below the title bar";
                }
            }
            EXPECT_EQ(static_cast<size_t>(g.rows), tops.size());
            if (newStyle) {
                EXPECT_EQ(static_cast<size_t>(g.columns), lefts.size());
            }
        }
    }
    int iconWidth = 0;
    int iconHeight = 0;
    StartIconSize(200, 128, 128, iconWidth, iconHeight);
    EXPECT_EQ(64, iconWidth);
    EXPECT_EQ(64, iconHeight);
    StartIconSize(500, 128, 64, iconWidth, iconHeight);
    EXPECT_EQ(128, iconWidth);
    EXPECT_EQ(64, iconHeight);
}

namespace {

// The editor's side: a window that records the hand-offs, and the recovery's answer.
class RecordingStartOwner : public StartScreenOwner {
public:
    RecordingStartOwner()
    {
        WNDCLASSW wc = {};
        wc.lpfnWndProc = &RecordingStartOwner::Proc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"StartScreenTestOwner";
        RegisterClassW(&wc);
        window = CreateWindowExW(0, wc.lpszClassName, L"owner", WS_OVERLAPPEDWINDOW, 0, 0, 1000, 700, nullptr, nullptr,
                                 wc.hInstance, nullptr);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
    ~RecordingStartOwner() override
    {
        if (IsWindow(window))
            DestroyWindow(window);
    }
    HWND StartScreenParent() override { return window; }
    bool RecoverUnsavedProjects(HWND) override
    {
        ++recoveries;
        return recoverAnswer;
    }
    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
    {
        auto* self = reinterpret_cast<RecordingStartOwner*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        if (self && message == WM_APP_NOTIFY_BASE + kStartScreenNotifyCode)
            self->handOffs.push_back(static_cast<int>(wparam));
        return DefWindowProcW(window, message, wparam, lparam);
    }

    HWND window = nullptr;
    std::vector<int> handOffs;
    int recoveries = 0;
    bool recoverAnswer = false;
};

void PumpQueue()
{
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageW(&message);
}

void Click(HWND header, POINT down, POINT up)
{
    SendMessageW(header, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(down.x, down.y));
    SendMessageW(header, WM_LBUTTONUP, 0, MAKELPARAM(up.x, up.y));
}

POINT Centre(const RECT& r)
{
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

class StartScreenTest : public newprojecttest::DialogTest {};

} // namespace

TEST_F(StartScreenTest, AClickHandsTheCommandOverAndAMovedReleaseDoesNothing)
{
    WriteSettingString(L"Software", L"SVar", L"QUORVELNewstartscreenonC0tm");
    RecordingStartOwner owner;
    StartScreenDialog dialog;
    for (int command : {2100, 2101, 2098, 2102, 2099, 2097})
        dialog.Header().AddEntry(command, L"Button", nullptr);
    bool moved = true;
    int buttons = 0;
    RECT shown = {};
    ModalDialogDriver driver([&](HWND window, int) {
        GetClientRect(window, &shown);
        HWND header = GetDlgItem(window, kStartScreenHeaderId);
        RedrawWindow(header, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        buttons = dialog.Header().EntryCount();
        // Pressed on one button, released on another: nothing.
        Click(header, Centre(dialog.Header().Entry(0).rect), Centre(dialog.Header().Entry(1).rect));
        moved = !owner.handOffs.empty() || dialog.Handle() == nullptr;
        Click(header, Centre(dialog.Header().Entry(2).rect), Centre(dialog.Header().Entry(2).rect));
    });
    EXPECT_TRUE(ShowStartScreen(&owner, 1600, 900, nullptr, dialog));
    PumpQueue();
    EXPECT_FALSE(moved);
    EXPECT_EQ(6, buttons);
    EXPECT_EQ(std::vector<int>{2098}, owner.handOffs);
    EXPECT_GT(shown.right, shown.bottom);
}

TEST_F(StartScreenTest, TheCloseButtonAndARecoveryEndItInTheClassicStyle)
{
    WriteSettingString(L"Software", L"SVar", L"QUORVELNewstartscreenoffC0tm");
    RecordingStartOwner owner;
    StartScreenDialog dialog;
    dialog.Header().AddEntry(2100, L"New Project", nullptr);
    ModalDialogDriver closer([&](HWND window, int index) {
        if (index != 0)
            return; // the second showing waits for the recovery
        HWND header = GetDlgItem(window, kStartScreenHeaderId);
        RedrawWindow(header, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        Click(header, Centre(dialog.Header().CloseButton().rect), Centre(dialog.Header().CloseButton().rect));
    });
    EXPECT_TRUE(ShowStartScreen(&owner, 1600, 900, nullptr, dialog));
    PumpQueue();
    EXPECT_EQ(std::vector<int>{kStartCloseCommand}, owner.handOffs);

    // The recovery reopened projects at the first tick: the screen ends with OK.
    owner.recoverAnswer = true;
    const int before = owner.recoveries;
    EXPECT_TRUE(ShowStartScreen(&owner, 1600, 900, nullptr, dialog));
    EXPECT_EQ(before + 1, owner.recoveries);
}

TEST_F(StartScreenTest, WithTheParentGoneAClickEndsTheScreen)
{
    StartScreenDialog dialog;
    dialog.Header().AddEntry(2100, L"New Project", nullptr);
    ModalDialogDriver driver([&](HWND window, int) {
        HWND header = GetDlgItem(window, kStartScreenHeaderId);
        RedrawWindow(header, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        Click(header, Centre(dialog.Header().Entry(0).rect), Centre(dialog.Header().Entry(0).rect));
    });
    EXPECT_TRUE(ShowStartScreen(nullptr, 1000, 700, nullptr, dialog));
}
