#include "testsupport/DialogFixture.h"
#include "testsupport/DibCanvas.h"
#include "ui/skin/LFrameCaptionHandler.h"

#include <gtest/gtest.h>

#include <string>

using namespace uitest;

namespace {

struct FakeFrame {
    static inline bool composition = false;
    static inline bool themed = false;
    static inline bool vista = false;
    static bool Composition() { return composition; }
    static bool Themed(HWND) { return themed; }
    static bool Vista() { return vista; }
    static bool Windows10() { return false; }
};
const LFrameSystem kFake = {FakeFrame::Composition, FakeFrame::Themed, FakeFrame::Vista, FakeFrame::Windows10};

constexpr int kUndo = 40001;
constexpr int kRedo = 40002;
// Ctrl+Z for the first command only.
const LShortcut kShortcuts[] = {{kShortcutCtrl | 'Z', kUndo}};

class FrameCaption : public ::testing::Test {
protected:
    void SetUp() override { SetFrameSystemForTesting(&kFake); }
    void TearDown() override
    {
        DestroyWindow(demo.handle);
        Pump();
        SetFrameSystemForTesting(nullptr);
    }
    void UseMode(bool composition, bool themed, bool vista)
    {
        FakeFrame::composition = composition;
        FakeFrame::themed = themed;
        FakeFrame::vista = vista;
    }
    void AttachWithButtons()
    {
        ASSERT_TRUE(caption.Attach(&demo.object, kShortcuts, 1));
        ASSERT_TRUE(caption.AddButton(900, kUndo, L"Undo"));
        ASSERT_TRUE(caption.AddButton(901, kRedo, L"Redo"));
    }
    RECT WindowRect() const
    {
        RECT rect = {};
        GetWindowRect(demo.handle, &rect);
        return rect;
    }
    LRESULT Hit(int x, int y)
    {
        SendMessageW(demo.handle, WM_NCHITTEST, 0, MAKELPARAM(x, y));
        return GetWindowLongPtrW(demo.handle, DWLP_MSGRESULT);
    }
    // A point of the window relative to its corner, as the caption's mouse operations take it.
    POINT Centre(const LCaptionButton* b) const { return {b->x + b->width / 2, b->y + b->height / 2}; }

    Demo<> demo;
    LFrameCaptionHandler caption;
};

} // namespace

TEST_F(FrameCaption, ModeFollowsCompositionAndTheme)
{
    struct Case {
        bool composition, themed, vista;
        int mode;
    } cases[] = {
            {false, false, true, kFrameClassic},
            {false, true, false, kFrameThemedBitmaps},
            {false, true, true, kFrameThemed},
            {true, true, true, kFrameComposition},
    };
    ASSERT_TRUE(caption.Attach(&demo.object, kShortcuts, 1));
    for (const Case& c : cases) {
        UseMode(c.composition, c.themed, c.vista);
        caption.ChooseMode();
        EXPECT_EQ(CurrentFrameMode(), c.mode);
    }
    // Composition turned off while the window is open: themed again.
    UseMode(false, true, true);
    SendMessageW(demo.handle, WM_DWMCOMPOSITIONCHANGED, 0, 0);
    EXPECT_EQ(CurrentFrameMode(), kFrameThemed);
}

TEST_F(FrameCaption, FrameSizesAndCaptionHeight)
{
    UseMode(false, false, false);
    AttachWithButtons();
    const int unitsX = DialogUnitsToPixelsX(demo.handle, 14);
    EXPECT_EQ(caption.CaptionToolbarWidth(), 2 * (unitsX + 1) + 42);
    EXPECT_EQ(caption.SideFrame(), GetSystemMetrics(SM_CXFRAME));
    EXPECT_EQ(caption.TopFrame(), GetSystemMetrics(SM_CYDLGFRAME) + 1);
    EXPECT_EQ(GetCaptionHeight(demo.handle), 0);

    UseMode(false, true, false);
    caption.ChooseMode();
    EXPECT_EQ(caption.SideFrame(), CaptionMetrics().borderWidth);
    EXPECT_EQ(GetCaptionHeight(demo.handle), 0);

    UseMode(true, true, true);
    caption.ChooseMode();
    EXPECT_EQ(caption.SideFrame(), CaptionMetrics().borderWidth + 3);
    EXPECT_EQ(GetCaptionHeight(demo.handle), CaptionMetrics().borderWidth + 4 + CaptionMetrics().captionHeight);
    EXPECT_EQ(GetCaptionHeight(nullptr), 0);
}

TEST_F(FrameCaption, CaptionToolbarHitTestsInThemedBitmapAndClassicModes)
{
    for (bool themed : {true, false}) {
        SCOPED_TRACE(themed ? "mode 3" : "mode 4");
        UseMode(false, themed, false);
        LFrameCaptionHandler handler;
        ASSERT_TRUE(handler.Attach(&demo.object, kShortcuts, 1));
        ASSERT_TRUE(handler.AddButton(900, kUndo, L"Undo"));
        ASSERT_EQ(CurrentFrameMode(), themed ? kFrameThemedBitmaps : kFrameClassic);
        const RECT rect = WindowRect();
        POINT client = {0, 0};
        ClientToScreen(demo.handle, &client);
        // Half a caption above the client area: the system's caption.
        const int y = client.y - GetSystemMetrics(SM_CYCAPTION) / 2;
        const int toolbarEnd = rect.left + handler.SideFrame() + handler.CaptionToolbarWidth();
        ASSERT_EQ(DefWindowProcW(demo.handle, WM_NCHITTEST, 0, MAKELPARAM(toolbarEnd - 1, y)), HTCAPTION);
        struct Case {
            int x, y;
            LRESULT expected;
        } cases[] = {
                {rect.left + handler.SideFrame() + 2, y, HTMENU},
                {toolbarEnd - 1, y, HTMENU},
                {toolbarEnd, y, HTCAPTION},
                {toolbarEnd + 40, y, HTCAPTION},
                {client.x + 20, client.y + 20, HTCLIENT},
        };
        for (const Case& c : cases)
            EXPECT_EQ(Hit(c.x, c.y), c.expected) << c.x - rect.left << "," << c.y - rect.top;
        // The records of this handler answer first: take them away with it.
        demo.object.ClearMessageHandlers();
    }
}

TEST_F(FrameCaption, CompositionHitTestsClassifyTheFrame)
{
    UseMode(true, true, true);
    AttachWithButtons();
    ASSERT_EQ(CurrentFrameMode(), kFrameComposition);
    const RECT rect = WindowRect();
    const int side = caption.SideFrame();
    const int band = caption.CaptionBandHeight();
    const int midX = (rect.left + rect.right) / 2;
    const int midY = (rect.top + rect.bottom) / 2;
    const int toolbarEnd = rect.left + side + caption.CaptionToolbarWidth();
    const int captionY = rect.top + band - 2;
    struct Case {
        int x, y;
        LRESULT expected;
    } cases[] = {
            {rect.left, rect.top, HTTOPLEFT},
            {rect.right - 1, rect.top, HTTOPRIGHT},
            {rect.left, midY, HTLEFT},
            {rect.right - 1, midY, HTRIGHT},
            {rect.left, rect.bottom - 1, HTBOTTOMLEFT},
            {midX, rect.bottom - 1, HTBOTTOM},
            {rect.right - 1, rect.bottom - 1, HTBOTTOMRIGHT},
            {midX, rect.top, HTTOP},
            {midX, midY, HTNOWHERE},
            {toolbarEnd - 1, captionY, HTMENU},
            {toolbarEnd + 1, captionY, HTCAPTION},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Hit(c.x, c.y), c.expected) << c.x - rect.left << "," << c.y - rect.top;
}

TEST_F(FrameCaption, ButtonsSendTheirCommandOnRelease)
{
    UseMode(false, false, false);
    AttachWithButtons();
    const LCaptionButton* undo = caption.Buttons();
    const LCaptionButton* redo = undo->next;
    ASSERT_NE(redo, nullptr);
    demo.object.Reset();

    // Pressed on one button, released over the other: the other's command.
    caption.ButtonDown(Centre(undo));
    EXPECT_TRUE(undo->pressed);
    caption.ButtonUp(Centre(redo));
    // Released outside every button: nothing.
    caption.ButtonDown(Centre(undo));
    caption.ButtonUp({redo->x + redo->width + 30, redo->y});
    // A disabled button sends nothing.
    caption.EnableButton(kUndo, false);
    caption.ButtonDown(Centre(undo));
    EXPECT_FALSE(undo->pressed);
    caption.ButtonUp(Centre(undo));
    caption.EnableButton(kUndo, true);
    // Through the window's non-client message.
    const RECT rect = WindowRect();
    const POINT centre = Centre(undo);
    SendMessageW(demo.handle, WM_NCLBUTTONUP, HTMENU, MAKELPARAM(rect.left + centre.x, rect.top + centre.y));
    EXPECT_EQ(demo.object.commands, (std::vector<WPARAM>{kRedo, kUndo}));

    caption.MouseLeave();
    EXPECT_FALSE(undo->pressed);
    EXPECT_FALSE(undo->hot);
}

TEST_F(FrameCaption, TooltipNamesTheShortcutWhenThereIsOne)
{
    UseMode(false, false, false);
    AttachWithButtons();
    const LCaptionButton* undo = caption.Buttons();
    const LCaptionButton* redo = undo->next;
    auto tipText = [this] {
        wchar_t text[260] = {};
        TOOLINFOW tool = {};
        tool.cbSize = sizeof(tool);
        tool.hwnd = demo.handle;
        tool.uId = 1;
        tool.lpszText = text;
        SendMessageW(caption.Tooltip(), TTM_GETTEXTW, 260, reinterpret_cast<LPARAM>(&tool));
        return std::wstring(text);
    };
    caption.MouseMove(Centre(undo));
    EXPECT_TRUE(undo->hot);
    ASSERT_NE(caption.Tooltip(), nullptr);
    EXPECT_EQ(tipText(), L"Undo (Ctrl+Z)");
    caption.MouseMove(Centre(redo));
    EXPECT_FALSE(undo->hot);
    EXPECT_EQ(tipText(), L"Redo");
    caption.MouseMove({2, 2});
    EXPECT_EQ(caption.Tooltip(), nullptr);
}

TEST_F(FrameCaption, ClassicCaptionIsAHorizontalGradientBand)
{
    UseMode(false, false, false);
    AttachWithButtons();
    const RECT rect = WindowRect();
    const int width = rect.right - rect.left;
    DibCanvas canvas(width, 60, 0x123456);
    caption.PaintCaption(canvas.dc, true);
    EXPECT_EQ(canvas.Pixel(0, 0), GetSysColor(COLOR_ACTIVECAPTION));
    EXPECT_EQ(canvas.Pixel(width - 1, 0), GetSysColor(COLOR_GRADIENTACTIVECAPTION));
    // Below the band nothing is painted.
    EXPECT_EQ(canvas.Pixel(0, caption.CaptionBandHeight()), 0x123456u);
}

TEST_F(FrameCaption, ThemedBitmapCaptionFallsBackToAVerticalGradient)
{
    // The test program has no caption bitmaps: the band is a gradient from top to bottom.
    UseMode(false, true, false);
    AttachWithButtons();
    const int width = WindowRect().right - WindowRect().left;
    DibCanvas canvas(width, 60, 0x123456);
    caption.PaintCaption(canvas.dc, false);
    EXPECT_EQ(canvas.Pixel(0, 0), GetSysColor(COLOR_INACTIVECAPTION));
    EXPECT_EQ(canvas.Pixel(width - 1, 0), GetSysColor(COLOR_INACTIVECAPTION));
}

TEST_F(FrameCaption, TitleAndActivationStillReachTheWindow)
{
    for (bool themed : {true, false}) {
        UseMode(false, themed, false);
        LFrameCaptionHandler handler;
        ASSERT_TRUE(handler.Attach(&demo.object, kShortcuts, 1));
        const wchar_t* title = themed ? L"Themed title" : L"Classic title";
        SetWindowTextW(demo.handle, title);
        wchar_t text[64] = {};
        GetWindowTextW(demo.handle, text, 64);
        EXPECT_STREQ(text, title);
        SendMessageW(demo.handle, WM_NCACTIVATE, TRUE, 0);
        EXPECT_NE(GetWindowLongPtrW(demo.handle, DWLP_MSGRESULT), 0);
        demo.object.ClearMessageHandlers();
    }
}

TEST(CompositedTitle, ColourFollowsActivationVersionAndContrast)
{
    const COLORREF theme = RGB(10, 20, 30);
    struct Case {
        bool active, windows10, highContrast, hasTheme;
        COLORREF expected;
    } cases[] = {
            {true, true, false, true, RGB(255, 255, 255)},
            {true, false, false, true, GetSysColor(COLOR_CAPTIONTEXT)},
            {false, true, false, true, theme},
            {false, true, true, true, GetSysColor(COLOR_INACTIVECAPTIONTEXT)},
            {false, false, false, false, GetSysColor(COLOR_INACTIVECAPTIONTEXT)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CompositedTitleColour(c.active, c.windows10, c.highContrast, c.hasTheme, theme), c.expected)
                << c.active << c.windows10 << c.highContrast << c.hasTheme;
}

TEST_F(FrameCaption, CompositedCaptionWithoutAThemeStillWritesItsTitle)
{
    UseMode(true, true, true);
    AttachWithButtons();
    ASSERT_EQ(CurrentFrameMode(), kFrameComposition);
    SetWindowTextW(demo.handle, L"WWWWWWWWWWWW");
    const RECT rect = WindowRect();
    const int width = rect.right - rect.left;
    DibCanvas blank(width, 60, 0x123456);
    DibCanvas titled(width, 60, 0x123456);
    caption.PaintCaption(blank.dc, true);
    SetWindowTextW(demo.handle, L"");
    caption.PaintCaption(titled.dc, true);
    int differing = 0;
    for (int y = 0; y < caption.CaptionBandHeight(); ++y)
        for (int x = 0; x < width; ++x)
            differing += blank.Pixel(x, y) != titled.Pixel(x, y);
    EXPECT_GT(differing, 20);
}
