#include "testsupport/DialogFixture.h"
#include "testsupport/DibCanvas.h"

#include "ui/skin/ControlDecorations.h"
#include "ui/skin/LThemeApi.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using uitest::Demo;
using uitest::Pump;

std::wstring TextOf(HWND window)
{
    wchar_t text[260] = {};
    GetWindowTextW(window, text, 260);
    return text;
}

bool SentCommand(const uitest::RecordingDialog& dialog, int id)
{
    for (WPARAM command : dialog.commands)
        if (LOWORD(command) == id)
            return true;
    return false;
}

} // namespace

TEST(EditPrompt, CueShowsOnlyWhileTheEditIsEmpty)
{
    Demo<> demo;
    HWND edit = demo.object.Item(uitest::kEdit);
    HWND other = demo.object.Item(uitest::kEditTwo);
    SetFocus(other);
    SetWindowTextW(edit, L"abc");
    SetEditPrompt(edit, L"Search", false);
    EXPECT_FALSE(IsEditPromptActive(edit));
    EXPECT_EQ(TextOf(edit), L"abc");

    SetWindowTextW(edit, L"");
    EXPECT_TRUE(IsEditPromptActive(edit));
    EXPECT_EQ(TextOf(edit), L"");
    EXPECT_EQ(GetWindowTextLengthW(edit), 0);

    // The cue is grey on the dark edit background.
    HDC dc = GetDC(edit);
    const LRESULT brush =
            SendMessageW(demo.handle, WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(edit));
    EXPECT_NE(brush, 0);
    EXPECT_EQ(GetTextColor(dc), kPromptTextColour);
    ReleaseDC(edit, dc);

    SetFocus(edit);
    EXPECT_FALSE(IsEditPromptActive(edit));
    SetFocus(other);
    EXPECT_TRUE(IsEditPromptActive(edit));
    SetWindowTextW(edit, L"typed");
    EXPECT_FALSE(IsEditPromptActive(edit));
    EXPECT_EQ(TextOf(edit), L"typed");
}

TEST(EditPrompt, KeptWhileFocusedUntilSomethingIsTyped)
{
    Demo<> demo;
    HWND edit = demo.object.Item(uitest::kEdit);
    SetFocus(demo.object.Item(uitest::kEditTwo));
    SetEditPrompt(edit, L"Name", true);
    ASSERT_TRUE(IsEditPromptActive(edit));
    SetFocus(edit);
    Pump();
    EXPECT_TRUE(IsEditPromptActive(edit));
    // Arrow keys do not move into the cue.
    EXPECT_EQ(SendMessageW(edit, WM_KEYDOWN, VK_RIGHT, 0), 0);
    SendMessageW(edit, WM_CHAR, 'x', 1);
    EXPECT_FALSE(IsEditPromptActive(edit));
    EXPECT_EQ(TextOf(edit), L"x");
    // Deleting the last character brings the cue back.
    SendMessageW(edit, WM_CHAR, VK_BACK, 1);
    EXPECT_TRUE(IsEditPromptActive(edit));
    EXPECT_EQ(TextOf(edit), L"");
}

TEST(Hyperlink, ReleaseInsideSendsTheCommandAndOutsideNothing)
{
    Demo<> demo;
    demo.object.MakeHyperlink(uitest::kLabel, nullptr);
    HWND link = demo.object.Item(uitest::kLabel);
    EXPECT_NE(GetPropW(link, L"HLFont"), nullptr);
    RECT client;
    GetClientRect(link, &client);

    struct Case {
        int x;
        bool sends;
    };
    for (const Case& c : {Case{2, true}, Case{client.right + 5, false}, Case{-3, false}}) {
        demo.object.Reset();
        SendMessageW(link, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
        EXPECT_EQ(GetCapture(), link);
        SendMessageW(link, WM_LBUTTONUP, 0, MAKELPARAM(c.x & 0xFFFF, 2));
        EXPECT_EQ(GetCapture(), nullptr);
        EXPECT_EQ(SentCommand(demo.object, uitest::kLabel), c.sends) << c.x;
    }
    // The static's double-click notification does not reach the window's commands.
    demo.object.Reset();
    SendMessageW(demo.handle, WM_COMMAND, MAKEWPARAM(uitest::kLabel, STN_DBLCLK), reinterpret_cast<LPARAM>(link));
    EXPECT_FALSE(SentCommand(demo.object, uitest::kLabel));

    // A stored link is cut at 8,193 characters.
    const std::wstring longLink(9000, L'a');
    demo.object.MakeHyperlink(uitest::kLabel, longLink.c_str());
    auto block = static_cast<HGLOBAL>(GetPropW(link, L"HLLink"));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(GlobalSize(block), 16388u);
    EXPECT_EQ(wcslen(static_cast<const wchar_t*>(GlobalLock(block))), 8193u);
    GlobalUnlock(block);
}

TEST(ComboSeparators, TenAtMostTallerEntriesAndAListPattern)
{
    Demo<> demo;
    LWindow& w = demo.object;
    constexpr int kCombo = 400;
    HWND combo = w.CreateComboBox(kCombo); // owner-drawn entries in the dark look
    ASSERT_NE(combo, nullptr);
    w.MoveItem(kCombo, 10, 10, 100, 100);
    for (const wchar_t* text : {L"a", L"b", L"c"})
        w.AddComboString(kCombo, text);
    const LRESULT height = SendMessageW(combo, CB_GETITEMHEIGHT, 0, 0);

    // Without separators nothing changes.
    w.RemoveComboSeparators(kCombo);
    EXPECT_EQ(SendMessageW(combo, CB_GETITEMHEIGHT, 0, 0), height);

    for (int i = 0; i < 11; ++i)
        w.AddComboSeparator(kCombo, i);
    EXPECT_EQ(SendMessageW(combo, CB_GETITEMHEIGHT, 0, 0), height + 3);
    struct Record {
        int indexes[10];
        uint8_t count;
    };
    const auto* record = static_cast<const Record*>(GetPropW(combo, L"Separator"));
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->count, 10);
    EXPECT_EQ(record->indexes[9], 9);

    COMBOBOXINFO info = {sizeof(info)};
    ASSERT_TRUE(GetComboBoxInfo(combo, &info));
    HDC dc = GetDC(info.hwndList);
    const INT_PTR brush = w.Messages().Dispatch(&w, WM_CTLCOLORLISTBOX, reinterpret_cast<WPARAM>(dc),
                                                reinterpret_cast<LPARAM>(info.hwndList));
    EXPECT_EQ(GetObjectType(reinterpret_cast<HGDIOBJ>(brush)), static_cast<DWORD>(OBJ_BRUSH));
    ReleaseDC(info.hwndList, dc);

    w.RemoveComboSeparators(kCombo);
    EXPECT_EQ(SendMessageW(combo, CB_GETITEMHEIGHT, 0, 0), height);
    EXPECT_EQ(GetPropW(combo, L"Separator"), nullptr);
    EXPECT_EQ(w.Messages().Dispatch(&w, WM_CTLCOLORLISTBOX, 0, reinterpret_cast<LPARAM>(info.hwndList)), 0);
}

TEST(ButtonPictures, UnderWineABitmapBecomesAnIcon)
{
    Demo<> demo;
    HDC screen = GetDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 16, 16);
    ReleaseDC(nullptr, screen);
    constexpr int kPicture = 410;
    HWND button = demo.object.CreateImageButton(kPicture, L"");
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(demo.object.SetItemBitmap(kPicture, bitmap));
    EXPECT_NE(SendMessageW(button, BM_GETIMAGE, IMAGE_ICON, 0), 0);
    BUTTON_IMAGELIST images = {};
    SendMessageW(button, BCM_GETIMAGELIST, 0, reinterpret_cast<LPARAM>(&images));
    EXPECT_EQ(images.himl, nullptr);
}

TEST(Fills, GradientsFollowTheClientAreaAndSkipEmptyOnes)
{
    HWND popup = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 64, 8, nullptr, nullptr, nullptr, nullptr);
    DibCanvas canvas(64, 8, 0x00FF00);
    FillGradientHorizontal(canvas.dc, popup, 0x000000, 0xFFFFFF);
    EXPECT_LT(GetRValue(canvas.Pixel(0, 4)), 8);
    EXPECT_GT(GetRValue(canvas.Pixel(63, 4)), 247);
    FillGradientVertical(canvas.dc, popup, 0x0000FF, 0x0000FF);
    EXPECT_EQ(canvas.Pixel(30, 7), 0x0000FFu);
    FillSolid(canvas.dc, RECT{0, 0, 4, 4}, 0x123456);
    EXPECT_EQ(canvas.Pixel(3, 3), 0x123456u);
    EXPECT_EQ(canvas.Pixel(4, 4), 0x0000FFu);

    SetWindowPos(popup, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOZORDER);
    canvas.Fill(0x00FF00);
    FillGradientVertical(canvas.dc, popup, 0, 0);
    EXPECT_EQ(canvas.Pixel(0, 0), 0x00FF00u);
    DestroyWindow(popup);
}

TEST(ThemeApi, LoadsOpensAndReleases)
{
    LThemeApi api;
    api.Load();
    EXPECT_NE(api.uxTheme, nullptr);
    EXPECT_NE(api.OpenThemeData, nullptr);
    api.Open(nullptr, L"BUTTON");
    api.Release();
    EXPECT_EQ(api.uxTheme, nullptr);
    EXPECT_EQ(api.OpenThemeData, nullptr);
    EXPECT_EQ(api.theme, nullptr);
    // Without a theme the command-link colour is 0.
    if (!ProcessThemeApi().theme)
        EXPECT_EQ(GetThemeCommandLinkTextColour(), 0u);
}
