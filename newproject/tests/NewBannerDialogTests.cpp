// "Create New Banner Ad": the size list and its refusals, the fill radios and the colour picker, the
// relabelled element-fill mode, and background pictures fitted to the canvas.
#include "foundation/settings/LSettings.h"
#include "graphics/ImageDrawingScaler.h"
#include "imaging/ImageScalers.h"
#include "imaging/PixelFormat.h"
#include "newproject/BannerPictureFit.h"
#include "newproject/NewBannerDialog.h"
#include "newproject/tests/NewProjectTestSupport.h"
#include "testsupport/GdiplusSession.h"
#include "testsupport/ImageCodecsSession.h"
#include "testsupport/ModalDialogDriver.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using newprojecttest::ReadBalloon;
using BannerDriver = ModalDialogDriver;

namespace {
const bool kBannerImageCodecs = RegisterImageCodecsSession();
// Pictures are fitted by drawing them, as the program does once started.
const bool kBannerGdiplus = RegisterGdiplusSession();
const bool kBannerScaler = (InstallImageDrawingScaler(), true);
std::vector<std::wstring> g_loadedFiles;
} // namespace

TEST(BannerPictureFit, PicturesCoverOrTakeTheCanvasAndRowsReadAsEntries)
{
    struct Case {
        uint32_t width, height, canvasWidth, canvasHeight;
        bool keep;
        int32_t fittedWidth, fittedHeight;
    };
    const Case cases[] = {
            {400, 100, 300, 250, true, 1000, 250}, {400, 100, 300, 250, false, 300, 250},
            {100, 400, 300, 250, true, 300, 1200}, {600, 500, 300, 250, true, 300, 250},
            {0, 0, 300, 250, true, 300, 250},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width * 10000 + c.height);
        const BannerPictureSize size = FitBannerPicture(c.width, c.height, c.canvasWidth, c.canvasHeight, c.keep);
        EXPECT_EQ(c.fittedWidth, size.width);
        EXPECT_EQ(c.fittedHeight, size.height);
    }
    wchar_t text[300];
    FormatBannerSizeEntry(kBannerSizes[0], text, 300);
    EXPECT_STREQ(L"Large Rectangle 336 x 280px", text);
    FormatBannerSizeEntry(kBannerSizes[kBannerSizeCount - 1], text, 300);
    EXPECT_STREQ(L"Pinterest Post 600 x 1200px", text);
}

namespace {

class NewBannerDialogTest : public newprojecttest::DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        WriteSettingString(L"Software", L"SVar", L"Rr2m"); // plain message boxes
        NewBannerDialog::SetRecreateColourButtonForTesting(1);
    }
    void TearDown() override
    {
        NewBannerDialog::SetRecreateColourButtonForTesting(-1);
        SetColourPickerHook(m_oldPicker);
        DialogTest::TearDown();
    }
    ColourPickerHook m_oldPicker = GetColourPickerHook();
};

LColor g_pickedColour = {0, 255};

bool PickFixedColour(LWindow*, LColor& colour, bool)
{
    colour = g_pickedColour;
    return true;
}
} // namespace

TEST_F(NewBannerDialogTest, TheSizeMustBeChosenAndTheRowAndNameComeBack)
{
    NewBannerDialog dialog(0, 0);
    std::wstring refusal, refusalTitle, first, entryZero;
    int entries = 0;
    bool hasImageRadio = true;
    BannerDriver driver([&](HWND window, int index) {
        if (index == 1) { // the message box
            refusal = BannerDriver::ItemText(window, 0xFFFF);
            refusalTitle = BannerDriver::Text(window);
            PostMessageW(window, WM_COMMAND, IDOK, 0);
            return;
        }
        entries = static_cast<int>(SendDlgItemMessageW(window, 103, CB_GETCOUNT, 0, 0));
        wchar_t text[300] = {};
        SendDlgItemMessageW(window, 103, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(text));
        entryZero = text;
        SendDlgItemMessageW(window, 103, CB_GETLBTEXT, 1, reinterpret_cast<LPARAM>(text));
        first = text;
        hasImageRadio = GetDlgItem(window, 116) != nullptr;
        BannerDriver::Press(window, IDOK);
        BannerDriver::Type(window, 101, L"Spring sale");
        BannerDriver::Choose(window, 103, 2);
        BannerDriver::PostPress(window, IDOK);
    });
    ASSERT_TRUE(dialog.Run(nullptr));
    EXPECT_EQ(L"Please select a valid size for new banner ad.", refusal);
    EXPECT_EQ(L"No valid size provided.", refusalTitle);
    EXPECT_EQ(26, entries);
    EXPECT_EQ(L"Select", entryZero);
    EXPECT_EQ(L"Large Rectangle 336 x 280px", first);
    EXPECT_FALSE(hasImageRadio);
    ASSERT_NE(nullptr, dialog.Size());
    EXPECT_STREQ(L"Medium Rectangle", dialog.Size()->name);
    EXPECT_STREQ(L"Spring sale", dialog.name);
    PaintValue paint;
    ASSERT_TRUE(dialog.GetBannerPaint(paint, true));
    EXPECT_EQ(RGB(255, 255, 255), paint.colour);
    EXPECT_EQ(0, paint.alpha);
}

TEST_F(NewBannerDialogTest, APickedColourChoosesItsRadioByAlpha)
{
    SetColourPickerHook(PickFixedColour);
    struct Case {
        LColor picked;
        int radio;
    };
    const Case cases[] = {{{RGB(200, 10, 10), 128}, 112}, {{RGB(200, 10, 10), 0}, 110}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picked.alpha);
        g_pickedColour = c.picked;
        NewBannerDialog dialog(0, 0);
        dialog.backgroundOnly = true;
        bool colourChecked = false, transparentChecked = false;
        BannerDriver driver([&](HWND window, int) {
            BannerDriver::Press(window, 112); // the colour radio first: the swatch turns opaque
            BannerDriver::Press(window, 113);
            colourChecked = IsDlgButtonChecked(window, 112) == BST_CHECKED;
            transparentChecked = IsDlgButtonChecked(window, 110) == BST_CHECKED;
            BannerDriver::PostPress(window, IDOK);
        });
        ASSERT_TRUE(dialog.Run(nullptr));
        EXPECT_EQ(c.radio, dialog.ChosenRadio());
        EXPECT_EQ(c.radio == 112, colourChecked);
        EXPECT_EQ(c.radio == 110, transparentChecked);
        PaintValue paint;
        ASSERT_TRUE(dialog.GetBannerPaint(paint, true));
        EXPECT_EQ(c.radio == 112 ? 128 : 0, paint.alpha);
    }
}

TEST_F(NewBannerDialogTest, ElementFillIsRelabelledWithoutSizesOrPictures)
{
    NewBannerDialog dialog(300, 250);
    dialog.elementFill = true;
    std::wstring title, group, transparent;
    bool sizes = true, name = true, image = true, gradientShown = false, buttonEnabled = true;
    BannerDriver driver([&](HWND window, int) {
        title = BannerDriver::Text(window);
        group = BannerDriver::ItemText(window, 105);
        transparent = BannerDriver::ItemText(window, 110);
        sizes = GetDlgItem(window, 103) != nullptr;
        name = GetDlgItem(window, 101) != nullptr;
        image = GetDlgItem(window, 116) != nullptr;
        BannerDriver::Press(window, 114);
        gradientShown = IsWindowVisible(dialog.GradientPanel().Handle()) != FALSE;
        buttonEnabled = IsWindowEnabled(GetDlgItem(window, 113)) != FALSE;
        BannerDriver::PostPress(window, IDOK);
    });
    ASSERT_TRUE(dialog.Run(nullptr));
    EXPECT_EQ(L"Select Element Fill", title);
    EXPECT_EQ(L"Element Fill", group);
    EXPECT_EQ(L"Transparent Fill", transparent);
    EXPECT_FALSE(sizes);
    EXPECT_FALSE(name);
    EXPECT_FALSE(image);
    EXPECT_TRUE(gradientShown);
    EXPECT_FALSE(buttonEnabled);
    PaintValue paint;
    ASSERT_TRUE(dialog.GetBannerPaint(paint, true));
    EXPECT_TRUE(paint.IsGradient());
}

TEST_F(NewBannerDialogTest, ABackgroundPictureIsRequired)
{
    NewBannerDialog dialog(300, 250);
    dialog.backgroundOnly = true;
    dialog.PreselectImage();
    std::wstring title, balloon;
    bool chooserShown = false, stayed = false;
    BannerDriver driver([&](HWND window, int) {
        title = BannerDriver::Text(window);
        chooserShown = IsWindowVisible(dialog.Chooser().Handle()) != FALSE;
        BannerDriver::Press(window, IDOK);
        stayed = dialog.Handle() != nullptr;
        balloon = ReadBalloon(dialog.Chooser()).text;
        dialog.Chooser().CloseBalloon();
        BannerDriver::PostPress(window, IDCANCEL);
    });
    EXPECT_FALSE(dialog.Run(nullptr));
    EXPECT_EQ(L"Select Background", title);
    EXPECT_TRUE(chooserShown);
    EXPECT_TRUE(stayed);
    EXPECT_EQ(L"Browse through your files for a background image.", balloon);
}

namespace {

// A picture file of that size in the temporary folder, written through the image codecs.
std::wstring WritePicture(const wchar_t* name, int32_t width, int32_t height)
{
    wchar_t folder[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, folder);
    const std::wstring path = std::wstring(folder) + name;
    LImage picture;
    picture.Create(kPixelFormatBGRA32, width, height);
    if (!picture.IsValid())
        return L"";
    std::memset(picture.GetPixels(), 0x80, static_cast<size_t>(picture.GetByteSize()));
    return LImage::SaveToFile(picture, path.c_str()) ? path : L"";
}

} // namespace

TEST_F(NewBannerDialogTest, APictureFileIsFittedToTheCanvasAndAnUnreadableOneKeepsTheDialogOpen)
{
    const std::wstring bmp = WritePicture(L"quorvel-banner-picture.bmp", 400, 100);
    const std::wstring png = WritePicture(L"quorvel-banner-picture.png", 400, 100);
    ASSERT_FALSE(bmp.empty());
    ASSERT_FALSE(png.empty());
    wchar_t folder[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, folder);
    const std::wstring broken = std::wstring(folder) + L"quorvel-banner-broken.png";
    const std::wstring pdf = std::wstring(folder) + L"quorvel-banner-page.PDF";
    for (const std::wstring& path : {broken, pdf}) {
        HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        DWORD written = 0;
        WriteFile(file, "not a picture", 13, &written, nullptr);
        CloseHandle(file);
    }
    struct Case {
        const std::wstring& path;
        bool keep;
        bool loads;
        std::wstring message;
        int32_t width;
        bool scaler;
    };
    const Case cases[] = {
            {bmp, true, true, L"", 1000, true},
            {png, false, true, L"", 300, true},
            {broken, true, false, L"Selected image could not be loaded.", 0, true},
            {pdf, true, false, L"Failed to load image file " + pdf + L".", 0, true},
            // Read but not fitted: said so, not left to the "No Image Selected" balloon.
            {png, true, false, L"Selected image could not be loaded.", 0, false},
    };
    BannerBackgroundChooser::SetFileLoadedHook([](const wchar_t* path) { g_loadedFiles.push_back(path); });
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.keep << " " << std::string(c.path.begin(), c.path.end()));
        g_loadedFiles.clear();
        const ImageScaler scaler = GetDrawingImageScaler();
        if (!c.scaler)
            InstallDrawingImageScaler(nullptr);
        NewBannerDialog dialog(300, 250);
        dialog.backgroundOnly = true;
        dialog.PreselectImage();
        std::wstring message, title;
        int32_t fittedWidth = 0, fittedHeight = 0;
        bool stayed = false;
        BannerDriver driver([&](HWND window, int index) {
            if (index > 0) { // the message box of a file that could not be read
                message = BannerDriver::ItemText(window, 0xFFFF);
                title = BannerDriver::Text(window);
                PostMessageW(window, WM_COMMAND, IDOK, 0);
                return;
            }
            if (!c.keep) {
                CheckRadioButton(dialog.Chooser().Handle(), kChooserKeepAspect, kChooserMatchCanvas,
                                 kChooserMatchCanvas);
                BannerDriver::Press(dialog.Chooser().Handle(), kChooserMatchCanvas);
            }
            dialog.Chooser().UseFile(c.path.c_str());
            BannerDriver::Press(window, IDOK);
            // A picture that could not be read leaves the dialog open with the chooser's balloon.
            stayed = dialog.Handle() != nullptr && IsWindow(dialog.Handle());
            if (stayed) {
                dialog.Chooser().CloseBalloon();
                BannerDriver::PostPress(window, IDCANCEL);
            }
        });
        const bool accepted = dialog.Run(nullptr);
        InstallDrawingImageScaler(scaler);
        EXPECT_EQ(c.loads, accepted);
        EXPECT_EQ(!c.loads, stayed);
        EXPECT_EQ(c.message, message);
        EXPECT_EQ(c.loads ? L"" : L"Image Loading Failed", title);
        if (c.loads) {
            PaintValue paint;
            ASSERT_TRUE(dialog.GetBannerPaint(paint, true));
            ASSERT_NE(nullptr, paint.pattern);
            fittedWidth = paint.pattern->format.width;
            fittedHeight = paint.pattern->format.height;
            paint.pattern = nullptr; // the dialog's own picture
            EXPECT_EQ(c.width, fittedWidth);
            EXPECT_EQ(250, fittedHeight);
            ASSERT_EQ(1u, g_loadedFiles.size()); // put first in the recent files
            EXPECT_EQ(c.path, g_loadedFiles[0]);
        } else {
            EXPECT_EQ(c.scaler ? 0u : 1u, g_loadedFiles.size());
        }
    }
    BannerBackgroundChooser::SetFileLoadedHook(nullptr);
    for (const std::wstring& path : {bmp, png, broken, pdf})
        DeleteFileW(path.c_str());
}
