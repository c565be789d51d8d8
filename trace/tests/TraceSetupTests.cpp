// The set-up dialog's processing: the threshold midpoint, black and white with transparency kept, and
// the detail scale a busy picture gets.
#include "foundation/threads/LNullTaskContext.h"
#include "imaging/LImage.h"
#include "testsupport/DenoiserModelComponent.h"
#include "testsupport/DibCanvas.h"
#include "testsupport/StoppedTaskContext.h"
#include "trace/TraceSetupDialog.h"
#include "trace/tests/TraceTestPictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

using trace_tests::FillRect;
using trace_tests::MakePicture;

namespace {

uint32_t Grey(uint32_t v)
{
    return 0xFF000000u | (v << 16) | (v << 8) | v;
}

uint32_t Pixel(LImage& image, int x, int y)
{
    return reinterpret_cast<const uint32_t*>(image.GetPixels() + size_t(y) * image.rowStride0)[x];
}

} // namespace

TEST(TraceSetup, ThresholdIsTheMidpointOfTheCountedLumas)
{
    LNullTaskContext task;
    // Lumas 10 to 100 in any order give 55; transparent pixels are not counted.
    std::vector<uint32_t> lumas;
    for (uint32_t v = 10; v <= 100; ++v)
        lumas.push_back(v);
    std::reverse(lumas.begin() + 20, lumas.end());
    LImage picture;
    ASSERT_TRUE(MakePicture(picture, static_cast<int>(lumas.size()), 2, 0x00FFFFFFu));
    for (size_t i = 0; i < lumas.size(); ++i)
        FillRect(picture, static_cast<int>(i), 0, 1, 1, Grey(lumas[i]));
    uint8_t threshold = 0;
    int result = -1;
    ASSERT_EQ(FindLumaMidpoint(picture, &result, task, threshold), 0);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(threshold, 55);

    // One luma gives itself; pure red has luma 76; nothing counted gives 127.
    const struct {
        uint32_t colour;
        uint8_t threshold;
    } rows[] = {{Grey(200), 200}, {0xFFFF0000u, 75}, {0x00000000u, 127}, {0x00FFFFFFu, 127}};
    for (const auto& row : rows) {
        LImage plain;
        ASSERT_TRUE(MakePicture(plain, 5, 5, row.colour));
        ASSERT_EQ(FindLumaMidpoint(plain, nullptr, task, threshold), 0);
        EXPECT_EQ(threshold, row.threshold) << std::hex << row.colour;
    }
    LImage empty;
    EXPECT_EQ(FindLumaMidpoint(empty, &result, task, threshold), 2);
    EXPECT_EQ(result, 2);
}

TEST(TraceSetup, BlackAndWhiteKeepsTransparency)
{
    LImage picture;
    ASSERT_TRUE(MakePicture(picture, 4, 1, 0x00123456u));
    FillRect(picture, 1, 0, 1, 1, Grey(80));
    FillRect(picture, 2, 0, 1, 1, Grey(81));
    FillRect(picture, 3, 0, 1, 1, 0x80FFFFFFu);
    LImage out;
    LNullTaskContext task;
    ASSERT_EQ(ThresholdImage(picture, out, task, 80), 0);
    const auto* pixels = reinterpret_cast<const uint32_t*>(out.GetPixels());
    EXPECT_EQ(pixels[0], 0x00123456u);
    EXPECT_EQ(pixels[1], 0xFF000000u);
    EXPECT_EQ(pixels[2], 0xFFFFFFFFu);
    EXPECT_EQ(pixels[3], 0xFFFFFFFFu);
}

TEST(TraceSetup, ABusyPictureScalesTheDetailDown)
{
    // 200 black squares on white trace into 200 regions: the detail is scaled by 50 / 200.
    LImage picture;
    ASSERT_TRUE(MakePicture(picture, 400, 200, 0xFFFFFFFFu));
    for (int row = 0; row < 10; ++row) {
        for (int column = 0; column < 20; ++column)
            FillRect(picture, column * 20 + 5, row * 20 + 5, 6, 6, 0xFF000000u);
    }
    DenoiserModelComponent model;
    ASSERT_TRUE(model.SaveZeroModel());
    TraceSetupDialog dialog(picture);
    LNullTaskContext task;
    ASSERT_EQ(dialog.Analyse(task), 0);
    EXPECT_FLOAT_EQ(dialog.detailScale, 0.25f);
    ASSERT_TRUE(dialog.processedImage.IsValid());
    // The square's middle stays dark after the blur of detail 25.
    EXPECT_EQ(Pixel(dialog.preview.image, 8, 8), 0xFF000000u);
    EXPECT_EQ(Pixel(dialog.preview.image, 15, 15), 0xFFFFFFFFu);

    // A stop during the analysis ends it with 1.
    TraceSetupDialog stopped(picture);
    StoppedContext stop;
    EXPECT_EQ(stopped.Analyse(stop), 1);
}

TEST(TraceSetup, TransparentPixelsStayTransparentInThePreview)
{
    // Few regions keep detail 100, which does not blur.
    LImage picture;
    ASSERT_TRUE(MakePicture(picture, 50, 50, 0x00000000u));
    FillRect(picture, 10, 10, 20, 20, 0xFFFF0000u);
    FillRect(picture, 30, 10, 10, 20, 0xFFFFFFFFu);
    DenoiserModelComponent model;
    ASSERT_TRUE(model.SaveZeroModel());
    TraceSetupDialog dialog(picture);
    LNullTaskContext task;
    ASSERT_EQ(dialog.Analyse(task), 0);
    EXPECT_FLOAT_EQ(dialog.detailScale, 1.0f);
    // Lumas 76 and 255 give 165: red turns black, white stays white.
    EXPECT_EQ(dialog.threshold, 165);
    EXPECT_EQ(Pixel(dialog.preview.image, 2, 2), 0x00000000u);
    EXPECT_EQ(Pixel(dialog.preview.image, 15, 15), 0xFF000000u);
    EXPECT_EQ(Pixel(dialog.preview.image, 35, 15), 0xFFFFFFFFu);
    EXPECT_EQ(&dialog.ChosenImage(), &dialog.preview.image);
}

namespace {

// The dialog as Auto Trace shows it; once its analysis has run, the preview window's pixels are read
// off the screen as painted, and the dialog ends.
class PreviewCapturingDialog : public TraceSetupDialog {
public:
    using TraceSetupDialog::TraceSetupDialog;
    std::unique_ptr<DibCanvas> shown;

    void OnAfterShow() override
    {
        TraceSetupDialog::OnAfterShow();
        HWND window = preview.Handle();
        RECT client = {};
        if (window && GetClientRect(window, &client) && client.right > 0 && client.bottom > 0) {
            UpdateWindow(window);
            shown = std::make_unique<DibCanvas>(client.right, client.bottom, 0xFF00FF);
            HDC dc = GetDC(window);
            BitBlt(shown->dc, 0, 0, client.right, client.bottom, dc, 0, 0, SRCCOPY);
            ReleaseDC(window, dc);
        }
        End(2);
    }
};

} // namespace

TEST(TraceSetup, ThePreviewShowsTheBlackAndWhitePicture)
{
    // A red disc on white: the analysis turns it black on white, centred in the preview over the
    // dialog's face colour.
    LImage picture;
    ASSERT_TRUE(MakePicture(picture, 80, 80, 0xFFFFFFFFu));
    trace_tests::FillDisc(picture, 40, 40, 25, 0xFFFF0000u);
    DenoiserModelComponent model;
    ASSERT_TRUE(model.SaveZeroModel());
    PreviewCapturingDialog dialog(picture);
    EXPECT_FALSE(dialog.Run(nullptr));
    ASSERT_NE(dialog.shown, nullptr);
    const DibCanvas& shown = *dialog.shown;
    ASSERT_GT(shown.width, 100);
    ASSERT_GT(shown.height, 100);
    const int cx = shown.width / 2, cy = shown.height / 2;
    EXPECT_EQ(shown.Pixel(cx, cy), 0x000000u);           // the disc
    EXPECT_EQ(shown.Pixel(cx - 36, cy - 36), 0xFFFFFFu); // the white around it
    EXPECT_EQ(shown.Pixel(cx + 36, cy + 36), 0xFFFFFFu);
    EXPECT_EQ(shown.Pixel(2, 2), GetSysColor(COLOR_BTNFACE) & 0xFFFFFFu); // beside the picture
}
