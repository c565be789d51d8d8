// The printed page of a project on a memory device context: white, the picture at its physical size
// and centred, shrunk to the page when it is larger.
#include "shell/printing/ProjectImagePrintJob.h"

#include "testsupport/CpuScalerScope.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

void FillGrey(LImage& image, int width, int height)
{
    image.Create(0, width, height);
    if (image.IsValid())
        std::memset(image.GetPixels(), 0x40, image.GetByteSize32());
}

} // namespace

TEST(ProjectImagePrintJob, PrintsAtPhysicalSizeCentredAndShrinksToThePage)
{
    CpuScalerScope scaler;
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    ReleaseDC(nullptr, screen);
    ASSERT_NE(dc, nullptr);
    const int pageWidth = GetDeviceCaps(dc, HORZRES);
    const int pageHeight = GetDeviceCaps(dc, VERTRES);
    HBITMAP bitmap = CreateBitmap(pageWidth, pageHeight, 1, 32, nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    const int dpi = GetDeviceCaps(dc, LOGPIXELSX);

    // 144 x 72 pixels at 144 dpi: one inch by half an inch.
    LImage small;
    FillGrey(small, 144, 72);
    ProjectImagePrintJob job(small, 144);
    PrintDocument document(dc);
    job.RenderPage(document);
    const RECT placed = job.LastPlacement();
    EXPECT_EQ(placed.right - placed.left, dpi);
    EXPECT_EQ(placed.bottom - placed.top, static_cast<int>(std::lround(dpi * 0.5)));
    EXPECT_NEAR(placed.left, (pageWidth - dpi) / 2, 1);
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(dc, (placed.left + placed.right) / 2, (placed.top + placed.bottom) / 2), RGB(0x40, 0x40, 0x40));

    // Larger than the page at 72 dpi: shrunk to the page, its proportions kept, centred.
    LImage large;
    FillGrey(large, pageWidth * 3, pageHeight * 2);
    ProjectImagePrintJob big(large, 72);
    big.RenderPage(document);
    const RECT fitted = big.LastPlacement();
    EXPECT_LE(fitted.right - fitted.left, pageWidth);
    EXPECT_LE(fitted.bottom - fitted.top, pageHeight);
    EXPECT_EQ(fitted.right - fitted.left, pageWidth);
    EXPECT_NEAR(fitted.top, pageHeight - fitted.bottom, 1);

    // Without a picture nothing is drawn.
    LImage none;
    ProjectImagePrintJob empty(none, 72);
    empty.RenderPage(document);
    EXPECT_EQ(empty.LastPlacement().right, 0);

    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
}
