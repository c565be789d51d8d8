// Balloons at points and items, bold balloons, link tips and tooltip texts.
#include "testsupport/DialogFixture.h"
#include "ui/window/ScreenGeometry.h"

#include <gtest/gtest.h>

#include <string>

using namespace uitest;

namespace {

template <typename Condition>
bool PumpUntilTip(Condition done)
{
    const DWORD start = GetTickCount();
    while (!done() && GetTickCount() - start < 2000) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
        Pump();
    }
    return done();
}

std::wstring TipTextTip(HWND tip, HWND owner, HWND item)
{
    wchar_t buffer[260] = {};
    TOOLINFOW tool = {};
    tool.cbSize = sizeof(tool);
    tool.hwnd = owner;
    tool.uId = reinterpret_cast<UINT_PTR>(item);
    tool.lpszText = buffer;
    SendMessageW(tip, TTM_GETTEXTW, 260, reinterpret_cast<LPARAM>(&tool));
    return buffer;
}

// Counts the messages of one kind a window receives.
struct MessageCounter {
    UINT message;
    int count = 0;
    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR, DWORD_PTR data)
    {
        auto* self = reinterpret_cast<MessageCounter*>(data);
        if (message == self->message)
            ++self->count;
        return DefSubclassProc(window, message, wparam, lparam);
    }
    void Watch(HWND window) { SetWindowSubclass(window, Proc, 1, reinterpret_cast<DWORD_PTR>(this)); }
    void Stop(HWND window) { RemoveWindowSubclass(window, Proc, 1); }
};

HWND g_keyTargetTip = nullptr;

void CALLBACK PressKeyTip(HWND, UINT, UINT_PTR id, DWORD)
{
    KillTimer(nullptr, id);
    PostMessageW(g_keyTargetTip, WM_KEYDOWN, VK_END, 1);
}

class CaptionedDialogTip : public RecordingDialog {
public:
    int GetCaptionOffset() const override { return 30; }
};

} // namespace

TEST(Balloons, KeyClosesTheBalloonAndStillReachesTheItem)
{
    Demo<> demo;
    ShowWindow(demo.handle, SW_SHOWNOACTIVATE);
    HWND edit = demo.object.Item(kEdit);
    MessageCounter keys{WM_KEYDOWN};
    keys.Watch(edit);
    demo.object.ShowItemWarningBalloon(kEdit, L"Too large", L"Value");
    HWND tip = demo.object.BalloonWindow();
    ASSERT_TRUE(tip);
    EXPECT_EQ(GetFocus(), edit);

    g_keyTargetTip = edit;
    SetTimer(nullptr, 0, 100, PressKeyTip);
    EXPECT_TRUE(PumpUntilTip([&] { return !IsWindow(tip); }));
    EXPECT_EQ(demo.object.BalloonWindow(), nullptr);
    EXPECT_EQ(keys.count, 1);
    keys.Stop(edit);
}

TEST(Balloons, OutOfSightWindowsShowNoBalloon)
{
    Demo<> demo; // not shown
    demo.object.ShowItemBalloon(kEdit, TTI_INFO, nullptr, L"Hidden");
    EXPECT_EQ(demo.object.BalloonWindow(), nullptr);
    demo.object.ShowBalloonAt(demo.object.Item(kEdit), L"Hidden", 10, 10, L"Title");
    EXPECT_EQ(demo.object.BalloonWindow(), nullptr);

    // A balloon whose window goes out of sight is closed.
    ShowWindow(demo.handle, SW_SHOWNOACTIVATE);
    demo.object.ShowItemBalloon(kEdit, TTI_INFO, nullptr, L"Shown");
    HWND tip = demo.object.BalloonWindow();
    ASSERT_TRUE(tip);
    ShowWindow(demo.handle, SW_HIDE);
    SendMessageW(demo.handle, WM_MOVING, 0, 0);
    EXPECT_FALSE(IsWindow(tip));
    EXPECT_EQ(demo.object.BalloonWindow(), nullptr);
}

TEST(Balloons, BalloonAtAPointReplacesTheItemBalloon)
{
    Demo<> demo;
    ShowWindow(demo.handle, SW_SHOWNOACTIVATE);
    demo.object.ShowItemBalloon(kEdit, TTI_INFO, nullptr, L"First");
    HWND first = demo.object.BalloonWindow();
    ASSERT_TRUE(first);
    HWND check = demo.object.Item(kCheck);
    demo.object.ShowBalloonAt(check, L"At a point", 40, 50, L"Note");
    EXPECT_FALSE(IsWindow(first));
    HWND tip = demo.object.BalloonWindow();
    ASSERT_TRUE(tip);
    EXPECT_TRUE(GetWindowLongW(tip, GWL_STYLE) & TTS_BALLOON);
    EXPECT_EQ(TipTextTip(tip, demo.handle, check), L"At a point");
    EXPECT_EQ(GetFocus() == check, false); // the focus stays where it was
    // Moving the window keeps a point balloon where it is.
    EXPECT_EQ(demo.object.Balloon().item, nullptr);
    SendMessageW(demo.handle, WM_MOVING, 0, 0);
    EXPECT_EQ(demo.object.BalloonWindow(), tip);
    // With a rectangle the balloon remembers it as its target and follows it as the window moves.
    const RECT part = {2, 3, 12, 9};
    demo.object.ShowBalloonAt(check, L"At a part", 40, 50, nullptr, &part);
    EXPECT_FALSE(IsWindow(tip));
    const LBalloonTip& balloon = demo.object.Balloon();
    ASSERT_TRUE(balloon.tip);
    EXPECT_EQ(balloon.item, check);
    EXPECT_TRUE(EqualRect(&balloon.target, &part));
    SendMessageW(demo.handle, WM_MOVING, 0, 0);
    EXPECT_TRUE(IsWindow(balloon.tip));
    demo.object.CloseBalloon();
}

TEST(Balloons, BoldBalloonKeepsItsFontUntilItGoes)
{
    Demo<> demo;
    ShowWindow(demo.handle, SW_SHOWNOACTIVATE);
    LBalloonTip record = {};
    HWND label = demo.object.Item(kLabel);
    demo.object.ShowBoldBalloonAt(record, label, L"Bold", 20, 20, 1.5f);
    ASSERT_TRUE(record.tip);
    auto font = static_cast<HFONT>(GetPropW(record.tip, L"HLFont"));
    ASSERT_TRUE(font);
    LOGFONTW face = {};
    ASSERT_TRUE(GetObjectW(font, sizeof(face), &face));
    EXPECT_EQ(face.lfWeight, FW_BOLD);
    EXPECT_EQ(-face.lfHeight, demo.object.CharHeightsToPixels(1.5f));
    EXPECT_EQ(TipTextTip(record.tip, demo.handle, label), L"Bold");
    EXPECT_EQ(demo.object.BalloonWindow(), nullptr); // the window's own balloon is another

    HWND first = record.tip;
    demo.object.ShowBoldBalloonAt(record, label, L"Again", 20, 20, 1.0f);
    EXPECT_FALSE(IsWindow(first));
    EXPECT_FALSE(GetObjectW(font, sizeof(face), &face)); // freed with its tip
    DestroyWindow(record.tip);
}

TEST(LinkTips, TipEndsAtTheWorkAreasRightEdge)
{
    Demo<> demo;
    ShowWindow(demo.handle, SW_SHOWNOACTIVATE);
    HWND target = demo.object.Item(kLabel);
    RECT work = {};
    ASSERT_TRUE(GetWorkAreaAtPoint({0, 0}, work));
    struct Case {
        int x;
        int expectedLeft;
    } cases[] = {
            {work.left + 20, work.left + 20},
            {work.right - 10, work.right - 300},
            {work.right - 300, work.right - 300},
    };
    LLinkTip record = {};
    for (const Case& c : cases) {
        demo.object.ShowLinkTip(record, target, L"Read <a>more</a>", c.x, work.top + 40, L"Tip");
        ASSERT_TRUE(record.tip);
        Pump();
        RECT placed = {};
        GetWindowRect(record.tip, &placed);
        EXPECT_TRUE(IsWindowVisible(record.tip));
        EXPECT_NEAR(placed.left, c.expectedLeft, 2) << c.x; // the frame may start a pixel early
        EXPECT_LE(placed.right, work.right);
    }
    EXPECT_TRUE(GetWindowLongW(record.tip, GWL_EXSTYLE) & WS_EX_TRANSPARENT);
    EXPECT_TRUE(GetWindowLongW(record.tip, GWL_STYLE) & TTS_CLOSE);
    demo.object.CloseLinkTip(record);
    EXPECT_EQ(record.tip, nullptr);
    EXPECT_EQ(record.target, nullptr);
}

TEST(LinkTips, SameTextTwiceLeavesTheTipAlone)
{
    Demo<> demo;
    ShowWindow(demo.handle, SW_SHOWNOACTIVATE);
    HWND target = demo.object.Item(kLabel);
    LLinkTip record = {};
    demo.object.ShowLinkTip(record, target, L"One", 10, 10, nullptr);
    ASSERT_TRUE(record.tip);
    EXPECT_EQ(record.target, target);
    MessageCounter updates{TTM_UPDATETIPTEXTW};
    updates.Watch(record.tip);
    demo.object.ShowLinkTip(record, target, L"One", 10, 10, nullptr);
    demo.object.ShowLinkTip(record, target, nullptr, 10, 10, nullptr);
    EXPECT_EQ(updates.count, 0);
    demo.object.ShowLinkTip(record, target, L"Two", 10, 10, nullptr);
    EXPECT_EQ(updates.count, 1);
    EXPECT_EQ(TipTextTip(record.tip, demo.handle, target), L"Two");
    EXPECT_EQ(SendMessageW(record.tip, TTM_GETTOOLCOUNT, 0, 0), 1);
    updates.Stop(record.tip);

    // Out of sight the tip is put away.
    ShowWindow(demo.handle, SW_HIDE);
    demo.object.ShowLinkTip(record, target, L"Two", 10, 10, nullptr);
    Pump();
    EXPECT_FALSE(IsWindowVisible(record.tip));
    demo.object.CloseLinkTip(record);
}

TEST(LinkTips, WebsiteTipSitsBelowTheCaptionToolbar)
{
    Demo<CaptionedDialogTip> demo;
    POINT origin = {5, 6};
    ClientToScreen(demo.handle, &origin);
    const POINT point = demo.object.ClientToScreenBelowCaptionBar({5, 6});
    EXPECT_EQ(point.x, origin.x);
    EXPECT_EQ(point.y, origin.y + 30);

    Demo<> plain;
    origin = {5, 6};
    ClientToScreen(plain.handle, &origin);
    EXPECT_EQ(plain.object.ClientToScreenBelowCaptionBar({5, 6}).y, origin.y);

    // Without item 128 nothing is made; with it, the website text.
    LLinkTip record = {};
    demo.object.ShowWebsiteLinkTip(record, 5, 6);
    EXPECT_EQ(record.tip, nullptr);
    HWND site = demo.object.CreateLabel(L"Site", 128);
    ASSERT_TRUE(site);
    demo.object.ShowWebsiteLinkTip(record, 5, 6);
    ASSERT_TRUE(record.tip);
    EXPECT_EQ(TipTextTip(record.tip, demo.handle, site), L"Click to visit our website");
    demo.object.CloseLinkTip(record);
}

TEST(TooltipTexts, UpdatedTextsAreCutAndTheWideTipWraps)
{
    Demo<> demo;
    HWND holder = nullptr;
    demo.object.UpdateTooltipText(holder, demo.object.Item(kEdit), L"No control yet");
    ASSERT_TRUE(demo.object.CreateItemTooltip(holder, kEdit, L"Name"));
    const std::wstring longText(300, L'n');
    demo.object.UpdateTooltipText(holder, demo.object.Item(kEdit), longText.c_str());
    EXPECT_EQ(TipTextTip(holder, demo.handle, demo.object.Item(kEdit)), longText.substr(0, 259));

    HWND wide = demo.object.CreateLabel(L"Wide", 2124);
    ASSERT_TRUE(wide);
    ASSERT_TRUE(demo.object.CreateItemTooltip(holder, 2124, L"Short"));
    demo.object.SetWideTooltipText(holder, L"A longer explanation");
    EXPECT_EQ(TipTextTip(holder, demo.handle, wide), L"A longer explanation");
    EXPECT_EQ(SendMessageW(holder, TTM_GETMAXTIPWIDTH, 0, 0), 240);
}
