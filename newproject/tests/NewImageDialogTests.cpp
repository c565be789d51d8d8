// "Create New Image": units and their resolutions, typing, the range and memory checks, the clipboard's
// bitmap as the default size and the background choice.
#include "foundation/settings/LSettings.h"
#include "imaging/LImage.h"
#include "imaging/interop/ClipboardSession.h"
#include "newproject/NewImageDialog.h"
#include "newproject/NewImageUnits.h"
#include "newproject/tests/NewProjectTestSupport.h"
#include "testsupport/ClipboardTestSupport.h"
#include "testsupport/ModalDialogDriver.h"
#include "testsupport/SettingsTestRoot.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using newprojecttest::AvailableMemoryScope;
using newprojecttest::ReadBalloon;
using ImageDriver = ModalDialogDriver;

TEST(NewImageUnits, UnitsShowTheirSizesAndResolutions)
{
    struct Case {
        int unit;
        const wchar_t* width;
        const wchar_t* height;
        double resolution;
        const wchar_t* range;
    };
    const Case cases[] = {
            {0, L"800", L"600", 72, L"1 - 10000 pixels"},
            {1, L"11.111", L"8.333", 72, L"0.014 - 138.889 inches"},
            {2, L"28.57", L"21.43", 28, L"0.04 - 357.14 cm."},
            {3, L"266.7", L"200.0", 3, L"0.3 - 3333.3 mm."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unit);
        const NewImageUnitView view = ViewNewImageUnit(c.unit, 800, 600, 72);
        wchar_t text[64];
        FormatNewImageValue(c.unit, view.width, text, 64);
        EXPECT_STREQ(c.width, text);
        FormatNewImageValue(c.unit, view.height, text, 64);
        EXPECT_STREQ(c.height, text);
        EXPECT_EQ(c.resolution, view.resolution);
        FormatNewImageRange(c.unit, 1.0 / view.factor, 10000.0 / view.factor, text, 64);
        EXPECT_STREQ(c.range, text);
    }
    // 10 pixels per inch: whole millimetres never divide by 0.
    EXPECT_EQ(1.0, ViewNewImageUnit(3, 800, 600, 10).factor);
    const NewImagePixels cm = NewImagePixelSize(2, 28, 2.5, 10, true);
    EXPECT_EQ(70u, cm.width);
    EXPECT_EQ(71u, cm.resolution); // RoundFloat(28 x 2.54)
    wchar_t trimmed[16] = L"2.50";
    TrimTrailingZeros(trimmed);
    EXPECT_STREQ(L"2.5", trimmed);
    wcscpy(trimmed, L"200.0");
    TrimTrailingZeros(trimmed);
    EXPECT_STREQ(L"200", trimmed);
    wcscpy(trimmed, L"100");
    TrimTrailingZeros(trimmed);
    EXPECT_STREQ(L"100", trimmed);
}

namespace {

class NewImageDialogTest : public newprojecttest::DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        if (OpenClipboard(nullptr)) {
            EmptyClipboard();
            CloseClipboard();
        }
    }
};

} // namespace

TEST_F(NewImageDialogTest, UnitsTypingAndTheRangeCheck)
{
    NewImageDialog dialog;
    std::vector<std::wstring> seen;
    std::wstring letters, range, negative;
    bool centimetresPass = false;
    ImageDriver driver([&](HWND window, int) {
        seen.push_back(ImageDriver::ItemText(window, 106) + L" x " + ImageDriver::ItemText(window, 109));
        for (int unit : {1, 2, 3}) {
            ImageDriver::Choose(window, 103, unit);
            seen.push_back(ImageDriver::ItemText(window, 106) + L" x " + ImageDriver::ItemText(window, 109) + L" @ " +
                           ImageDriver::ItemText(window, 112) + L" " + ImageDriver::ItemText(window, 113));
        }
        ImageDriver::Choose(window, 103, 1); // Inches: the range
        ImageDriver::Type(window, 106, L"200");
        ImageDriver::Press(window, IDOK);
        range = ReadBalloon(dialog).text;
        ImageDriver::Choose(window, 103, 0);
        ImageDriver::Type(window, 106, L"12a");
        letters = ReadBalloon(dialog).text + L"|" + ImageDriver::ItemText(window, 106);
        ImageDriver::Type(window, 106, L"-5");
        negative = ImageDriver::ItemText(window, 106);
        ImageDriver::Type(window, 106, L"20000");
        ImageDriver::Press(window, IDOK);
        const auto balloon = ReadBalloon(dialog);
        seen.push_back(balloon.text + L"|" + std::to_wstring(GetDlgCtrlID(balloon.item)));
        ImageDriver::Choose(window, 103, 2);
        ImageDriver::Type(window, 106, L"2.50");
        ImageDriver::Type(window, 109, L"2.5");
        dialog.CloseBalloon();
        ImageDriver::Press(window, IDOK);
        centimetresPass = dialog.Handle() == nullptr;
    });
    ASSERT_TRUE(dialog.Run(nullptr));
    ASSERT_EQ(5u, seen.size());
    EXPECT_EQ(L"800 x 600", seen[0]);
    EXPECT_EQ(L"11.111 x 8.333 @ 72 Pixels per Inch:", seen[1]);
    EXPECT_EQ(L"28.57 x 21.43 @ 28 Pixels per Centimeter:", seen[2]);
    EXPECT_EQ(L"266.7 x 200.0 @ 3 Pixels per Millimeter:", seen[3]);
    EXPECT_EQ(L"Please enter a value within 0.014 - 138.889 inches range.", range);
    EXPECT_EQ(L"You can only type a number here.|10000", letters);
    EXPECT_EQ(L"1", negative);
    EXPECT_EQ(L"Please enter a value within 1 - 10000 pixels range.|106", seen[4]);
    EXPECT_TRUE(centimetresPass);
    EXPECT_EQ(70u, dialog.width);
    EXPECT_EQ(70u, dialog.height);
    EXPECT_EQ(71u, dialog.resolution);
}

TEST_F(NewImageDialogTest, TooLittleMemoryIsRefusedAndTheTrackbarChoosesTransparency)
{
    WriteSettingString(L"Software", L"SVar", L"Rr2m"); // a plain message box
    AvailableMemoryScope memory(1000000);
    NewImageDialog dialog;
    std::wstring refusal;
    bool transparentChecked = false;
    bool backToOpaque = false;
    ImageDriver driver([&](HWND window, int index) {
        if (index == 1) { // the message box
            refusal = ImageDriver::Text(window);
            PostMessageW(window, WM_COMMAND, IDOK, 0);
            return;
        }
        ImageDriver::Press(window, IDOK); // 800 x 600 x 12 bytes > 1,000,000
        SendDlgItemMessageW(window, 119, TBM_SETPOS, TRUE, 0);
        SendMessageW(window, WM_HSCROLL, MAKEWPARAM(TB_THUMBPOSITION, 0),
                     reinterpret_cast<LPARAM>(GetDlgItem(window, 119)));
        transparentChecked = IsDlgButtonChecked(window, 116) == BST_CHECKED;
        SendDlgItemMessageW(window, 117, BM_SETCHECK, BST_CHECKED, 0);
        SendDlgItemMessageW(window, 116, BM_SETCHECK, BST_UNCHECKED, 0);
        ImageDriver::Press(window, 117);
        backToOpaque = SendDlgItemMessageW(window, 119, TBM_GETPOS, 0, 0) == 255;
        ImageDriver::Type(window, 106, L"100");
        ImageDriver::Type(window, 109, L"100");
        ImageDriver::PostPress(window, IDOK);
    });
    ASSERT_TRUE(dialog.Run(nullptr));
    EXPECT_EQ(L"Out of Memory", refusal);
    EXPECT_TRUE(transparentChecked);
    EXPECT_TRUE(backToOpaque);
    EXPECT_EQ(0xFFFFFFFFu, dialog.BackgroundArgb());
    EXPECT_EQ(100u, dialog.width);
}

TEST_F(NewImageDialogTest, TheColourButtonIsASwatchMadeAgainOrAsTheResourceMadeIt)
{
    for (int recreate : {0, 1}) {
        SCOPED_TRACE(recreate);
        NewImageDialog::SetRecreateColourButtonForTesting(recreate);
        NewImageDialog dialog;
        LONG style = 0;
        std::wstring text;
        ImageDriver driver([&](HWND window, int) {
            style = GetWindowLongW(GetDlgItem(window, 118), GWL_STYLE);
            text = ImageDriver::ItemText(window, 118);
            ImageDriver::PostPress(window, IDCANCEL);
        });
        EXPECT_FALSE(dialog.Run(nullptr));
        EXPECT_EQ(recreate ? BS_PUSHBUTTON : BS_OWNERDRAW, style & BS_TYPEMASK);
        EXPECT_EQ(L"Background Color", text);
        EXPECT_EQ(1, dialog.Swatch().IndexOf(118) + 1);
    }
    NewImageDialog::SetRecreateColourButtonForTesting(-1);
}

// The clipboard's lock and a settings tree of the test's own.
class NewImageClipboardTest : public ClipboardTest {
protected:
    void SetUp() override
    {
        ClipboardTest::SetUp();
        newprojecttest::InitDialogControls();
        _snwprintf(m_root, MAX_PATH, L"Software\\Qib Software\\QuorvelTest-%lu-clip", GetCurrentProcessId());
        SetSettingsRootForTesting(m_root);
    }
    void TearDown() override
    {
        SHDeleteKeyW(HKEY_CURRENT_USER, m_root);
        SetSettingsRootForTesting(nullptr);
        ClipboardTest::TearDown();
    }
    wchar_t m_root[MAX_PATH] = {};
};

TEST_F(NewImageClipboardTest, TheClipboardBitmapGivesTheSizeAndALyingOneGivesNothing)
{
    struct Case {
        const char* name;
        bool lying;
        const wchar_t* size;
    };
    for (const Case& c :
         {Case{"1024 x 768", false, L"1024 x 768"}, Case{"30000 x 30000 over 100 bytes", true, L"0 x 0"}}) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(OpenOwned());
        EmptyClipboard();
        if (c.lying) {
            HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 100);
            auto* header = static_cast<BITMAPINFOHEADER*>(GlobalLock(block));
            memset(header, 0, 100);
            header->biSize = sizeof(BITMAPINFOHEADER);
            header->biWidth = 30000;
            header->biHeight = 30000;
            header->biPlanes = 1;
            header->biBitCount = 32;
            GlobalUnlock(block);
            SetClipboardData(CF_DIB, block);
        } else {
            LImage picture;
            picture.Create(0, 1024, 768);
            ASSERT_TRUE(picture.IsValid());
            CloseClipboard();
            ClipboardSession session;
            ASSERT_TRUE(session.Open(m_owner));
            session.EmptyOnce();
            ASSERT_TRUE(session.SetImage(picture));
        }
        CloseClipboard();
        NewImageDialog dialog;
        std::wstring size;
        ImageDriver driver([&](HWND window, int) {
            size = ImageDriver::ItemText(window, 106) + L" x " + ImageDriver::ItemText(window, 109);
            ImageDriver::PostPress(window, IDCANCEL);
        });
        EXPECT_FALSE(dialog.Run(nullptr));
        EXPECT_EQ(c.size, size);
    }
}
