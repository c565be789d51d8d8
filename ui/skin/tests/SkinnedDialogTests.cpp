#include "testsupport/DialogFixture.h"
#include "testsupport/DibCanvas.h"

#include "ui/skin/SkinColours.h"
#include "ui/skin/SkinDrawing.h"
#include "ui/skin/SkinnedPushButton.h"
#include "ui/skin/SkinnedSpinOverlay.h"
#include "ui/skin/SkinnedStatics.h"
#include "ui/window/DialogTheme.h"
#include "ui/window/SkinHooks.h"

#include <gtest/gtest.h>

#include <commctrl.h>

namespace {

using uitest::DialogTemplate;
using uitest::Pump;
using uitest::RecordingDialog;

enum : int {
    kGroupSkinnedDialog = 200,
    kFrame = 201,
    kIcon = 202,
    kUpDown = 203,
    kBuddy = 204,
    kPlainEdit = 205,
    kTextSkinnedDialog = 206,
    kDropButton = 207,
    kLink = 208,
    kPushLike = 209,
    kOwnerDrawn = 210,
    kDropCommand = 4242,
};

DialogTemplate SkinTemplate()
{
    DialogTemplate t(8, L"Skin");
    t.Add({kGroupSkinnedDialog, L"Button", BS_GROUPBOX, L"Group", 7, 7, 140, 60});
    t.Add({kFrame, L"Static", SS_ETCHEDFRAME, L"", 7, 72, 140, 2});
    t.Add({kIcon, L"Static", SS_ICON, L"", 160, 7, 20, 20});
    t.Add({kOwnerDrawn, L"Static", SS_OWNERDRAW, L"", 230, 7, 20, 20});
    t.Add({kUpDown, L"msctls_updown32", UDS_ALIGNRIGHT | UDS_SETBUDDYINT, L"", 200, 7, 10, 14});
    t.Add({kBuddy, L"Edit", WS_BORDER, L"", 160, 30, 40, 14});
    t.Add({kPlainEdit, L"Edit", WS_BORDER | ES_AUTOHSCROLL, L"", 160, 50, 60, 14});
    t.Add({kTextSkinnedDialog, L"Static", SS_LEFT, L"WWWW HHHH", 15, 20, 100, 12});
    t.Add({kDropButton, L"Button", WS_TABSTOP, L"Drop", 7, 120, 80, 14});
    t.Add({kLink, L"Static", SS_NOTIFY, L"link", 15, 40, 60, 10});
    t.Add({kPushLike, L"Button", WS_TABSTOP | BS_AUTOCHECKBOX | BS_PUSHLIKE, L"Toggle", 100, 120, 60, 14});
    t.Add({IDOK, L"Button", WS_TABSTOP | BS_DEFPUSHBUTTON, L"OK", 190, 170, 50, 14});
    t.Add({IDCANCEL, L"Button", WS_TABSTOP, L"Cancel", 243, 170, 50, 14});
    return t;
}

// A dialog whose skin flag is clear when it is created, so that its controls are skinned at
// initialisation.
struct SkinnedDemo {
    RecordingDialog object;
    DialogTemplate t = SkinTemplate();
    HWND handle = nullptr;

    SkinnedDemo()
    {
        object.SetSkinned(false);
        handle = uitest::CreateDemo(object, t);
        ShowWindow(handle, SW_SHOWNOACTIVATE);
        Pump();
        object.Reset();
    }
    ~SkinnedDemo()
    {
        if (IsWindow(handle))
            DestroyWindow(handle);
        Pump();
    }
    HWND Item(int id) const { return GetDlgItem(handle, id); }
};

// The control painted into a 32-bit DIB as the system would print it.
struct Printed {
    explicit Printed(HWND control) : canvas(Width(control), Height(control), 0xFF00FF)
    {
        PrintWindow(control, canvas.dc, PW_CLIENTONLY);
    }
    static int Width(HWND control)
    {
        RECT r;
        GetClientRect(control, &r);
        return r.right;
    }
    static int Height(HWND control)
    {
        RECT r;
        GetClientRect(control, &r);
        return r.bottom;
    }
    int Count(COLORREF colour) const
    {
        int count = 0;
        for (int y = 0; y < canvas.height; ++y)
            for (int x = 0; x < canvas.width; ++x)
                count += canvas.Pixel(x, y) == colour ? 1 : 0;
        return count;
    }
    DibCanvas canvas;
};

DWORD StyleOf(HWND control)
{
    return static_cast<DWORD>(GetWindowLongPtrW(control, GWL_STYLE));
}

} // namespace

TEST(SkinDispatch, SkinsEachChildByClassAndLeavesPictures)
{
    SkinnedDemo demo;
    ASSERT_TRUE(demo.handle);
    EXPECT_TRUE(demo.object.IsSkinned());

    EXPECT_EQ(StyleOf(demo.Item(kGroupSkinnedDialog)) & BS_TYPEMASK, static_cast<DWORD>(BS_OWNERDRAW));
    EXPECT_NE(GetPropW(demo.Item(kGroupSkinnedDialog), L"OldWndProc"), nullptr);
    EXPECT_EQ(GetPropW(demo.Item(kGroupSkinnedDialog), L"DialogParent"), static_cast<HANDLE>(&demo.object));
    EXPECT_EQ(StyleOf(demo.Item(kFrame)) & SS_TYPEMASK, static_cast<DWORD>(SS_OWNERDRAW));
    EXPECT_EQ(StyleOf(demo.Item(kIcon)) & SS_TYPEMASK, static_cast<DWORD>(SS_ICON));
    EXPECT_EQ(GetPropW(demo.Item(kIcon), L"BackgroundColor"), nullptr);
    // A static its window draws itself is left to it.
    EXPECT_EQ(GetPropW(demo.Item(kOwnerDrawn), L"BackgroundColor"), nullptr);
    EXPECT_EQ(GetPropW(demo.Item(kTextSkinnedDialog), L"BackgroundColor"), reinterpret_cast<HANDLE>(0x4B4B4B));
    EXPECT_EQ(StyleOf(demo.Item(kTextSkinnedDialog)) & SS_TYPEMASK, static_cast<DWORD>(SS_OWNERDRAW));
    EXPECT_EQ(StyleOf(demo.Item(IDOK)) & BS_TYPEMASK, static_cast<DWORD>(BS_OWNERDRAW));
    EXPECT_EQ(GetPropW(demo.Item(IDOK), L"DefPush"), reinterpret_cast<HANDLE>(1));
    EXPECT_EQ(GetPropW(demo.Item(IDOK), L"Parent"), static_cast<HANDLE>(&demo.object));

    // Edits: the plain one answers the skin's colours.
    HDC dc = GetDC(demo.handle);
    const LRESULT plain = SendMessageW(demo.handle, WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc),
                                       reinterpret_cast<LPARAM>(demo.Item(kPlainEdit)));
    EXPECT_EQ(plain, reinterpret_cast<LRESULT>(GetStockObject(DC_BRUSH)));
    EXPECT_EQ(GetTextColor(dc), 0xFFFFFFu);
    EXPECT_EQ(GetDCBrushColor(dc), 0x303030u);
    // The buddy is skinned with its up-down, which the dispatch hands to the pair's skinning.
    const LRESULT buddy = SendMessageW(demo.handle, WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc),
                                       reinterpret_cast<LPARAM>(demo.Item(kBuddy)));
    EXPECT_EQ(buddy, reinterpret_cast<LRESULT>(GetStockObject(DC_BRUSH)));
    EXPECT_NE(UpDownOverlayOf(demo.Item(kUpDown)), nullptr);
    ReleaseDC(demo.handle, dc);

    // Destroying a subclassed control puts its procedure back and removes its properties.
    HWND group = demo.Item(kGroupSkinnedDialog);
    DestroyWindow(group);
    EXPECT_FALSE(IsWindow(group));
}

TEST(SkinDispatch, DoesNothingInAWindowWithoutTheSkin)
{
    SkinnedDemo demo;
    HWND extra = CreateWindowExW(0, L"Button", L"x", WS_CHILD | BS_GROUPBOX, 0, 0, 50, 50, demo.handle,
                                 reinterpret_cast<HMENU>(300), nullptr, nullptr);
    demo.object.SetSkinned(false);
    SkinCreatedControl(&demo.object, extra, LSkinKind::GroupBox);
    SkinChildControl(&demo.object, extra);
    EXPECT_EQ(StyleOf(extra) & BS_TYPEMASK, static_cast<DWORD>(BS_GROUPBOX));
    EXPECT_EQ(GetPropW(extra, L"OldWndProc"), nullptr);
    demo.object.SetSkinned(true);
    SkinCreatedControl(&demo.object, extra, LSkinKind::GroupBox);
    EXPECT_EQ(StyleOf(extra) & BS_TYPEMASK, static_cast<DWORD>(BS_OWNERDRAW));
}

TEST(SkinnedPaint, GroupBoxFrameAndStaticColours)
{
    SkinnedDemo demo;
    Printed group(demo.Item(kGroupSkinnedDialog));
    const int middle = group.canvas.height / 2;
    EXPECT_EQ(group.canvas.Pixel(0, middle), GetSkinLightLineColour());
    EXPECT_EQ(group.canvas.Pixel(1, middle), GetSkinShadowLineColour());
    EXPECT_EQ(group.canvas.Pixel(group.canvas.width - 1, middle), GetSkinLightLineColour());
    EXPECT_GT(group.Count(kSkinGroupCaptionTextColour), 0);

    Printed frame(demo.Item(kFrame));
    EXPECT_EQ(frame.canvas.Pixel(5, 0), GetSkinShadowLineColour());
    EXPECT_EQ(frame.canvas.Pixel(5, 1), GetSkinLightLineColour());

    Printed text(demo.Item(kTextSkinnedDialog));
    EXPECT_EQ(text.canvas.Pixel(text.canvas.width - 1, text.canvas.height - 1), 0x4B4B4Bu);
    EXPECT_GT(text.Count(0xFFFFFF), 0);
    EXPECT_GT(text.Count(GetSkinDarkColour()), 0);

    Printed link(demo.Item(kLink));
    EXPECT_GT(link.Count(kSkinLinkTextColour), 0);

    EnableWindow(demo.Item(kTextSkinnedDialog), FALSE);
    Printed disabled(demo.Item(kTextSkinnedDialog));
    EXPECT_EQ(disabled.Count(0xFFFFFF), 0);
    EXPECT_GT(disabled.Count(0x727272), 0);
    EXPECT_GT(disabled.Count(0x323232), 0);

    // New colours through the window's static colour operation.
    demo.object.SetItemTextColour(kTextSkinnedDialog, 0x00FF00);
    EnableWindow(demo.Item(kTextSkinnedDialog), TRUE);
    Printed green(demo.Item(kTextSkinnedDialog));
    EXPECT_GT(green.Count(0x00FF00), 0);
    EXPECT_EQ(green.Count(0xFFFFFF), 0);
}

TEST(SkinnedPaint, OkButtonIsBlueAndLighterWhenHot)
{
    SkinnedDemo demo;
    HWND ok = demo.Item(IDOK);
    HWND cancel = demo.Item(IDCANCEL);
    Printed normal(ok);
    EXPECT_EQ(normal.canvas.Pixel(0, 0), kSkinButtonBorderColour);
    EXPECT_EQ(normal.canvas.Pixel(3, 3), kSkinOkButtonColour);
    Printed grey(cancel);
    EXPECT_EQ(grey.canvas.Pixel(3, 3), kSkinButtonColour);

    SendMessageW(ok, WM_MOUSEMOVE, 0, MAKELPARAM(3, 3));
    EXPECT_EQ(HotButton(), ok);
    Printed hot(ok);
    EXPECT_EQ(hot.canvas.Pixel(1, hot.canvas.height / 2), kSkinHotButtonFrameColour);
    const COLORREF top = hot.canvas.Pixel(3, 2);
    EXPECT_GT(GetRValue(top), GetRValue(kSkinOkButtonColour));
    EXPECT_GT(GetBValue(top), GetBValue(kSkinOkButtonColour));

    // Another button taking the hover clears the first.
    SendMessageW(cancel, WM_MOUSEMOVE, 0, MAKELPARAM(3, 3));
    EXPECT_EQ(HotButton(), cancel);
    SendMessageW(cancel, WM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(HotButton(), nullptr);

    EnableWindow(ok, FALSE);
    Printed disabled(ok);
    EXPECT_EQ(disabled.canvas.Pixel(3, 3), GetSkinControlColour());
}

TEST(SkinnedPaint, LightLookAfterRemovingTheThemeColours)
{
    SkinnedDemo demo;
    demo.object.RemoveThemeColours();
    EXPECT_FALSE(demo.object.IsSkinned());
    EXPECT_FALSE(demo.object.Messages().Contains(WM_ERASEBKGND, EraseDialogBackground, 0));
    EXPECT_FALSE(demo.object.Messages().Contains(WM_CTLCOLORSTATIC, DialogControlColour, 0));
    Printed ok(demo.Item(IDOK));
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    EXPECT_NE(ok.canvas.Pixel(4, 4), kSkinOkButtonColour);
    // The gradient face: lighter than the button face at the top, darker at the bottom.
    const COLORREF top = ok.canvas.Pixel(ok.canvas.width / 2, 3);
    const COLORREF bottom = ok.canvas.Pixel(ok.canvas.width / 2, ok.canvas.height - 4);
    EXPECT_GE(GetGValue(top), GetGValue(face));
    EXPECT_LT(GetGValue(bottom), GetGValue(face));

    // Statics, frames and group boxes paint in the system's colours again; edits keep the system's.
    Printed text(demo.Item(kTextSkinnedDialog));
    EXPECT_EQ(text.canvas.Pixel(text.canvas.width - 1, text.canvas.height - 1), face);
    EXPECT_EQ(text.Count(0xFFFFFF), 0);
    Printed group(demo.Item(kGroupSkinnedDialog));
    EXPECT_EQ(group.Count(GetSkinLightLineColour()), 0);
    EXPECT_EQ(group.Count(kSkinGroupCaptionTextColour), 0);
    HDC dc = GetDC(demo.handle);
    const LRESULT edit = SendMessageW(demo.handle, WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc),
                                      reinterpret_cast<LPARAM>(demo.Item(kPlainEdit)));
    EXPECT_NE(edit, reinterpret_cast<LRESULT>(GetStockObject(DC_BRUSH)));
    ReleaseDC(demo.handle, dc);
}

TEST(SkinnedPaint, ThemeColoursOfANeverThemedWindowOnlyClearTheFlag)
{
    LWindow window;
    const LMessageHandler other = [](LWindow*, const LMessageParams*, LHandlerData*) -> INT_PTR { return 1; };
    window.Messages().AddSimple(WM_ERASEBKGND, other);
    window.Messages().AddKeyed(WM_CTLCOLORSTATIC, other, 7, 0);
    EXPECT_TRUE(window.IsSkinned());
    window.RemoveThemeColours();
    EXPECT_FALSE(window.IsSkinned());
    // Records that are not the theme's own stay.
    EXPECT_TRUE(window.Messages().Contains(WM_ERASEBKGND, other, 0));
    EXPECT_TRUE(window.Messages().Contains(WM_CTLCOLORSTATIC, other, 7));
}

TEST(SkinnedButtons, PushLikeCheckBoxTogglesAndPaintsPressed)
{
    SkinnedDemo demo;
    HWND toggle = demo.Item(kPushLike);
    EXPECT_EQ(StyleOf(toggle) & BS_TYPEMASK, static_cast<DWORD>(BS_OWNERDRAW));
    EXPECT_EQ(GetWindowLongPtrW(toggle, GWLP_USERDATA) & 1, 0);
    SetFocus(toggle);
    SendMessageW(toggle, WM_KEYDOWN, VK_SPACE, 0);
    SendMessageW(toggle, WM_KEYUP, VK_SPACE, 0);
    EXPECT_EQ(GetWindowLongPtrW(toggle, GWLP_USERDATA) & 1, 1);
    Printed pressed(toggle);
    EXPECT_NE(pressed.canvas.Pixel(3, 3), kSkinButtonColour);
    EXPECT_LT(GetRValue(pressed.canvas.Pixel(3, 3)), GetRValue(kSkinButtonColour));
    // An ordinary push button does not toggle.
    HWND cancel = demo.Item(IDCANCEL);
    SetFocus(cancel);
    SendMessageW(cancel, WM_KEYUP, VK_SPACE, 0);
    EXPECT_EQ(GetWindowLongPtrW(cancel, GWLP_USERDATA) & 1, 0);
    Pump();
}

TEST(SkinnedButtons, DropCommandOnlyFromTheRightmostPart)
{
    SkinnedDemo demo;
    HWND button = demo.Item(kDropButton);
    AddDropCommand(&demo.object, kDropButton, kDropCommand);
    const int width = DropPartWidth(button);
    EXPECT_EQ(width, DialogUnitsToPixelsX(demo.handle, 11));
    RECT client;
    GetClientRect(button, &client);

    struct Case {
        int x;
        bool sends;
    };
    const Case cases[] = {
            {client.right - width, true}, {client.right - 1, true}, {client.right - width - 1, false}, {2, false}};
    for (const Case& c : cases) {
        demo.object.Reset();
        SendMessageW(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(c.x, 5));
        SendMessageW(button, WM_LBUTTONUP, 0, MAKELPARAM(c.x, 5));
        ReleaseCapture();
        Pump();
        bool sent = false;
        for (WPARAM command : demo.object.commands)
            sent = sent || LOWORD(command) == kDropCommand;
        EXPECT_EQ(sent, c.sends) << "x " << c.x;
    }
}

TEST(SkinDrawing, DisabledColoursAndTextFormats)
{
    EXPECT_EQ(DisabledStaticTextColour(0xFFFFFF), 0x727272u);
    EXPECT_EQ(DisabledStaticShadowColour(0x303030), 0x323232u);
    // A channel below 50 wraps around.
    EXPECT_EQ(GetRValue(DisabledStaticTextColour(RGB(10, 0, 0))), (((10 - 50) & 0xFF) + 75) * 105 / 256);

    struct Case {
        DWORD style;
        UINT format;
    };
    const Case cases[] = {
            {SS_LEFT, DT_LEFT | DT_WORDBREAK},
            {SS_RIGHT, DT_RIGHT | DT_WORDBREAK},
            {SS_CENTER | SS_NOPREFIX, DT_CENTER | DT_WORDBREAK | DT_NOPREFIX},
            {SS_CENTERIMAGE, DT_LEFT | DT_WORDBREAK | DT_VCENTER | DT_SINGLELINE},
            {SS_ENDELLIPSIS, DT_LEFT | DT_END_ELLIPSIS},
            {SS_PATHELLIPSIS, DT_LEFT | DT_PATH_ELLIPSIS},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StaticTextFormat(c.style), c.format) << std::hex << c.style;
}
