#include "panels/brushes/StampPreviewSurface.h"

#include "graphics/LGraphics.h"
#include "imaging/ImageFileTypes.h"
#include "ui/window/LWindow.h"

namespace {

void FillBand(HDC dc, int left, int top, int right, int bottom, COLORREF colour)
{
    HBRUSH brush = CreateSolidBrush(colour);
    if (!brush)
        return;
    const RECT band = {left, top, right, bottom};
    FillRect(dc, &band, brush);
    DeleteObject(brush);
}

} // namespace

void StampPreviewSurface::SetExpanded(bool expanded)
{
    if (m_expanded == expanded)
        return;
    m_expanded = expanded;
    Invalidate();
}

const LImage& StampPreviewSurface::Arrow()
{
    LImage& arrow = m_arrows[m_expanded ? 1 : 0];
    if (!arrow.IsValid()) {
        const int resource = m_expanded ? kSectionOpenArrowResource : kSectionClosedArrowResource;
        LImage::LoadFromResource(arrow, MAKEINTRESOURCEW(resource), kMemoryImagePng);
    }
    return arrow;
}

void StampPreviewSurface::Paint(LGraphics& graphics)
{
    HDC dc = graphics.dc;
    if (!dc || width <= 0 || height <= 0)
        return;
    FillBand(dc, 0, 0, width, height, RGB(75, 75, 75));
    // Dark lines at the top and two pixels from the bottom, each with a lighter line below it.
    FillBand(dc, 0, 0, width, 1, RGB(32, 32, 32));
    FillBand(dc, 0, 1, width, 2, RGB(92, 92, 92));
    if (height >= 3) {
        FillBand(dc, 0, height - 2, width, height - 1, RGB(32, 32, 32));
        FillBand(dc, 0, height - 1, width, height, RGB(92, 92, 92));
    }
    const int side = 15;
    const int arrowLeft = 4;
    const int arrowTop = (height - side) / 2;
    const LImage& arrow = Arrow();
    if (arrow.IsValid())
        graphics.DrawImage(arrow, static_cast<float>(arrowLeft), static_cast<float>(arrowTop), side, side, 1.0f,
                           LGraphics::QualityBilinear);
    if (!m_font.font)
        m_font.Create(-13, false, false, false, L"Segoe UI");
    LFont clear;
    clear.CreateClearTypeCopy(m_font);
    HGDIOBJ previous = SelectObject(dc, clear.font ? clear.font : m_font.font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(255, 255, 255));
    RECT text = {arrowLeft + side + 6, 0, width - 4, height};
    DrawTextW(dc, m_title, -1, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    SelectObject(dc, previous);
}

void StampPreviewSurface::OnLButtonDown(int, int)
{
    SetExpanded(!m_expanded);
    if (m_owner && m_owner->Handle() && m_window)
        SendMessageW(m_owner->Handle(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(m_window), BN_CLICKED),
                     reinterpret_cast<LPARAM>(m_window));
}
