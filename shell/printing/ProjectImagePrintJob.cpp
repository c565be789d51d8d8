#include "shell/printing/ProjectImagePrintJob.h"

#include <algorithm>
#include <cmath>

ProjectImagePrintJob::ProjectImagePrintJob(LImage& rendered, int32_t resolution)
        : m_resolution(resolution > 0 ? resolution : 72)
{
    m_image.CopyFrom(rendered);
}

void ProjectImagePrintJob::RenderPage(PrintDocument& document)
{
    HDC dc = document.Dc();
    if (!dc || !m_image.IsValid())
        return;
    const int pageWidth = GetDeviceCaps(dc, HORZRES);
    const int pageHeight = GetDeviceCaps(dc, VERTRES);
    RECT page = {0, 0, pageWidth, pageHeight};
    FillRect(dc, &page, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    // The physical size in the printer's pixels, at most the printable page.
    const double inchesWide = static_cast<double>(m_image.format.width) / m_resolution;
    const double inchesHigh = static_cast<double>(m_image.format.height) / m_resolution;
    int width = static_cast<int>(std::lround(inchesWide * GetDeviceCaps(dc, LOGPIXELSX)));
    int height = static_cast<int>(std::lround(inchesHigh * GetDeviceCaps(dc, LOGPIXELSY)));
    width = std::max(1, std::min(width, pageWidth));
    height = std::max(1, std::min(height, pageHeight));
    LImage sized;
    if (LImage::ResizeTo(m_image, sized, width, height, true, 1) != 0 || !sized.IsValid())
        return;
    const int x = static_cast<int>((pageWidth - sized.format.width) * 0.5);
    const int y = static_cast<int>((pageHeight - sized.format.height) * 0.5);
    LImage::DrawToDC(sized, dc, x, y);
    m_placement = RECT{x, y, x + static_cast<LONG>(sized.format.width), y + static_cast<LONG>(sized.format.height)};
}
