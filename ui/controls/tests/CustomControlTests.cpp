#include "testsupport/DialogFixture.h"
#include "testsupport/DibCanvas.h"
#include "testsupport/GdiplusSession.h"

#include "ui/controls/LCustomControl.h"
#include "graphics/LGraphics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const bool kGdiplusCustomControl = RegisterGdiplusSession();

using uitest::DialogTemplate;
using uitest::Pump;

constexpr int kControl = 300;
constexpr int kOther = 301;

// Records every operation as a short text.
class RecordingControl : public LImeCustomControl {
public:
    std::vector<std::string> m_events;
    bool m_takeKeyPress = false;
    RECT m_paintArea = {};

    void Paint(LGraphics& graphics) override
    {
        m_paintArea = graphics.paint.rcPaint;
        m_events.push_back("paint");
    }
    void OnMouseEnter() override { m_events.push_back("enter"); }
    void OnMouseLeave() override { m_events.push_back("leave"); }
    void OnMouseMove(int x, int y) override { Add("move", x, y); }
    void OnLButtonDown(int x, int y) override { Add("ldown", x, y); }
    void OnRButtonUp(int x, int y) override { Add("rup", x, y); }
    void OnLButtonDblClk(int x, int y) override { Add("ldbl", x, y); }
    void OnMouseWheel(int x, int y, int delta) override
    {
        Add("wheel", x, y);
        m_events.back() += " " + std::to_string(delta);
    }
    bool OnKeyPress(int key) override
    {
        Add("press", key);
        return m_takeKeyPress;
    }
    bool OnKeyDown(int key) override
    {
        Add("down", key);
        return false;
    }
    void OnKeyUp(int key) override { Add("up", key); }
    void OnChar(int c) override { Add("char", c); }
    void OnSetFocus() override { m_events.push_back("focus"); }
    void OnKillFocus() override { m_events.push_back("blur"); }
    void OnSize() override { Add("size", width, height); }

    void Add(const char* name, int a) { m_events.push_back(std::string(name) + " " + std::to_string(a)); }
    void Add(const char* name, int a, int b)
    {
        m_events.push_back(std::string(name) + " " + std::to_string(a) + "," + std::to_string(b));
    }
};

class ImeDialog : public uitest::RecordingDialog {
public:
    std::vector<UINT> m_imeMessages;
    bool OnImeMessage(UINT message, WPARAM, LPARAM) override
    {
        m_imeMessages.push_back(message);
        return message == WM_IME_STARTCOMPOSITION;
    }
};

// A dialog with two "LPC" items; the first is bound to a recording control.
struct ControlDemo {
    RecordingControl control; // registers the class before the dialog is made
    ImeDialog dialog;
    DialogTemplate t{8, L"Controls"};
    HWND handle = nullptr;

    ControlDemo()
    {
        t.Add({kControl, L"LPC", WS_TABSTOP, L"", 10, 10, 100, 50});
        t.Add({kOther, L"LPC", WS_TABSTOP, L"", 10, 70, 100, 50});
        handle = uitest::CreateDemo(dialog, t);
        control.AttachToDialogItem(&dialog, kControl);
        ShowWindow(handle, SW_SHOWNOACTIVATE);
        Pump();
        control.m_events.clear();
    }
    ~ControlDemo()
    {
        if (IsWindow(handle))
            DestroyWindow(handle);
        Pump();
    }
    LRESULT Send(UINT message, WPARAM wparam, LPARAM lparam)
    {
        return SendMessageW(control.Handle(), message, wparam, lparam);
    }
};

// Holds keys down in the thread's keyboard state for the life of the object.
class HeldKeysCustomControl {
public:
    explicit HeldKeysCustomControl(std::initializer_list<int> keys)
    {
        GetKeyboardState(m_saved);
        BYTE state[256];
        std::copy(m_saved, m_saved + 256, state);
        for (int key : keys)
            state[key] = 0x80;
        SetKeyboardState(state);
    }
    ~HeldKeysCustomControl() { SetKeyboardState(m_saved); }

private:
    BYTE m_saved[256];
};

constexpr LPARAM kRepeat = 1 << 30;

} // namespace

TEST(CustomControl, BindsToTheDialogItemAndReadsItsSize)
{
    ControlDemo demo;
    HWND item = GetDlgItem(demo.handle, kControl);
    ASSERT_EQ(demo.control.Handle(), item);
    EXPECT_EQ(demo.control.Owner(), &demo.dialog);
    EXPECT_EQ(GetWindowLongPtrW(item, GWLP_USERDATA), reinterpret_cast<LONG_PTR>(&demo.control));
    RECT client;
    GetClientRect(item, &client);
    EXPECT_EQ(demo.control.width, client.right);
    EXPECT_EQ(demo.control.height, client.bottom);
    EXPECT_EQ(GetClassLongPtrW(item, GCLP_HCURSOR), 0);
    // The unbound item of the same class answers through DefWindowProcW.
    EXPECT_EQ(GetWindowLongPtrW(GetDlgItem(demo.handle, kOther), GWLP_USERDATA), 0);

    SetWindowPos(item, nullptr, 0, 0, 80, 40, SWP_NOMOVE | SWP_NOZORDER);
    GetClientRect(item, &client);
    ASSERT_FALSE(demo.control.m_events.empty());
    EXPECT_EQ(demo.control.m_events.back(),
              "size " + std::to_string(client.right) + "," + std::to_string(client.bottom));

    demo.control.m_events.clear();
    demo.control.Redraw();
    ASSERT_EQ(demo.control.m_events, std::vector<std::string>{"paint"});
    EXPECT_LE(demo.control.m_paintArea.right, demo.control.width);
    EXPECT_GE(demo.control.m_paintArea.left, 0);
    EXPECT_EQ(demo.Send(WM_ERASEBKGND, 0, 0), 1);
}

TEST(CustomControl, KeysArriveWithModifierBitsAndOnePressPerHold)
{
    ControlDemo demo;
    demo.Send(WM_KEYDOWN, 'A', 1);
    demo.Send(WM_KEYDOWN, 'A', kRepeat | 1);
    demo.Send(WM_KEYDOWN, 'A', kRepeat | 1);
    demo.Send(WM_KEYUP, 'A', 0);
    const std::vector<std::string> held = {"press 65", "down 65", "down 65", "down 65", "up 65"};
    EXPECT_EQ(demo.control.m_events, held);

    struct Case {
        std::initializer_list<int> keys;
        int code;
    };
    const Case cases[] = {
            {{VK_CONTROL, VK_SHIFT}, 0x60041},
            {{VK_CONTROL}, 0x20041},
            {{VK_MENU}, 0x10041},
            {{VK_SHIFT}, 0x40041},
            {{}, 0x41},
    };
    for (const Case& c : cases) {
        demo.control.m_events.clear();
        HeldKeysCustomControl keys(c.keys);
        demo.Send(WM_KEYDOWN, 'A', kRepeat);
        ASSERT_EQ(demo.control.m_events.size(), 1u);
        EXPECT_EQ(demo.control.m_events[0], "down " + std::to_string(c.code));
    }

    // A press the control takes ends the message; its key-down does not follow.
    demo.control.m_events.clear();
    demo.control.m_takeKeyPress = true;
    EXPECT_EQ(demo.Send(WM_SYSKEYDOWN, VK_F5, 0), 1);
    EXPECT_EQ(demo.control.m_events, std::vector<std::string>{"press 116"});
    demo.Send(WM_CHAR, 'x', 0);
    EXPECT_EQ(demo.control.m_events.back(), "char 120");

    EXPECT_FALSE(demo.Send(WM_GETDLGCODE, 0, 0) & DLGC_WANTALLKEYS);
    demo.control.SetWantsAllKeys(true);
    EXPECT_TRUE(demo.Send(WM_GETDLGCODE, 0, 0) & DLGC_WANTALLKEYS);
}

TEST(CustomControl, MouseEnterMoveLeaveButtonsAndWheel)
{
    ControlDemo demo;
    demo.Send(WM_MOUSEMOVE, 0, MAKELPARAM(5, 6));
    demo.Send(WM_MOUSEMOVE, 0, MAKELPARAM(7, 8));
    EXPECT_TRUE(demo.control.IsMouseInside());
    demo.Send(WM_MOUSELEAVE, 0, 0);
    demo.Send(WM_MOUSELEAVE, 0, 0); // not inside any more: ignored
    EXPECT_FALSE(demo.control.IsMouseInside());
    demo.Send(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 4));
    demo.Send(WM_RBUTTONUP, 0, MAKELPARAM(-2 & 0xFFFF, 4)); // signed coordinates
    demo.Send(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(9, 9));

    POINT screen = {11, 12};
    ClientToScreen(demo.control.Handle(), &screen);
    demo.Send(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), MAKELPARAM(screen.x, screen.y));
    const std::vector<std::string> expected = {"enter",     "move 5,6", "move 7,8", "leave",
                                               "ldown 3,4", "rup -2,4", "ldbl 9,9", "wheel 11,12 -120"};
    EXPECT_EQ(demo.control.m_events, expected);
}

TEST(CustomControl, FocusImeAndNotifications)
{
    ControlDemo demo;
    SetFocus(GetDlgItem(demo.handle, kOther)); // the dialog gave the first item the focus
    demo.control.m_events.clear();
    SetFocus(demo.control.Handle());
    SetFocus(GetDlgItem(demo.handle, kOther));
    EXPECT_EQ(demo.control.m_events, (std::vector<std::string>{"focus", "blur"}));

    // The owner takes the composition start; the other composition messages go on to the default.
    EXPECT_EQ(demo.Send(WM_IME_STARTCOMPOSITION, 0, 0), 1);
    demo.Send(WM_IME_ENDCOMPOSITION, 0, 0);
    EXPECT_EQ(demo.dialog.m_imeMessages, (std::vector<UINT>{WM_IME_STARTCOMPOSITION, WM_IME_ENDCOMPOSITION}));

    static int notified = 0;
    notified = 0;
    demo.dialog.Messages().AddSimple(WM_APP_NOTIFY_BASE + 5,
                                     [](LWindow*, const LMessageParams* params, LHandlerData*) -> INT_PTR {
                                         notified = static_cast<int>(params->wparam);
                                         return 1;
                                     });
    demo.control.NotifyParent(5, 77, 0);
    EXPECT_EQ(notified, 77);
    demo.control.PostNotifyParent(5, 78, 0);
    Pump();
    EXPECT_EQ(notified, 78);
}

TEST(CustomControl, MeasuresWithoutAnOwnerAndUnbindsWhenDestroyed)
{
    ControlDemo demo;
    HWND item = GetDlgItem(demo.handle, kOther);
    {
        RecordingControl unbound;
        EXPECT_EQ(unbound.CharWidthsToPixels(2.0f), 12);
        EXPECT_EQ(unbound.LinesToPixels(1.5f), 19);
        LCustomControl::Bind(item, &unbound);
        SendMessageW(item, WM_CHAR, 'q', 0);
        EXPECT_EQ(unbound.m_events, std::vector<std::string>{"char 113"});
    }
    // The destroyed object left the window: messages reach the default procedure only.
    EXPECT_EQ(GetWindowLongPtrW(item, GWLP_USERDATA), 0);
    SendMessageW(item, WM_CHAR, 'q', 0);
    EXPECT_EQ(demo.control.CharWidthsToPixels(2.0f), demo.dialog.CharWidthsToPixels(2.0f));
    EXPECT_EQ(demo.control.LinesToPixels(2.0f), demo.dialog.CharHeightsToPixels(2.0f));
}

namespace {

// Content: the left half red through GDI+, the right half blue through GDI.
template <typename Base>
class HalvesControl : public Base {
public:
    bool m_hadGdip = false;
    void DrawContent(LGraphics& graphics) override
    {
        m_hadGdip = graphics.HasGdip();
        graphics.FillRectColourI(0x0000FF, 0, 0, 8, 8);
        const RECT right = {8, 0, 16, 8};
        HBRUSH blue = CreateSolidBrush(0xFF0000);
        FillRect(graphics.dc, &right, blue);
        DeleteObject(blue);
    }
};

} // namespace

TEST(CustomControl, ContentDrawsDirectlyOrThroughABuffer)
{
    HalvesControl<LGdipContentControl> direct;
    HalvesControl<LBufferedContentControl> buffered;
    for (LGdipContentControl* control :
         {static_cast<LGdipContentControl*>(&direct), static_cast<LGdipContentControl*>(&buffered)}) {
        DibCanvas canvas(16, 8, 0x00FF00);
        LGraphics target;
        target.AttachDC(canvas.dc, RECT{0, 0, 16, 8});
        control->Paint(target);
        EXPECT_EQ(canvas.Pixel(3, 3), 0x0000FFu);
        EXPECT_EQ(canvas.Pixel(12, 3), 0xFF0000u);
    }
    EXPECT_TRUE(direct.m_hadGdip);
    EXPECT_TRUE(buffered.m_hadGdip);
}
