#include "ui/controls/LTransparentStatic.h"

#include "graphics/LGraphics.h"
#include "ui/window/WindowHelpers.h"

void LTransparentStatic::SetPicture(HBITMAP bitmap)
{
    m_source.Attach(bitmap);
    m_scaledSize = {0, 0};
    if (m_window)
        InvalidateRect(m_window, nullptr, FALSE);
}

void LTransparentStatic::Paint(LGraphics& graphics)
{
    HDC dc = graphics.dc;
    if (!dc)
        return;
    if (HWND parent = m_window ? GetParent(m_window) : nullptr) {
        auto brush = reinterpret_cast<HBRUSH>(SendMessageW(parent, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                                                           reinterpret_cast<LPARAM>(m_window)));
        if (brush) {
            const RECT client = {0, 0, width, height};
            FillRect(dc, &client, brush);
        }
    }

    SIZE pictureSize;
    if (width <= 0 || height <= 0 || !GetBitmapSize(m_source.bitmap, pictureSize))
        return;
    HBITMAP picture = m_source.bitmap;
    if (pictureSize.cx != width || pictureSize.cy != height) {
        if (m_scaledSize.cx != width || m_scaledSize.cy != height || !m_scaled.bitmap) {
            if (!CopyBitmapResized(m_scaled.bitmap, m_source.bitmap, width, height))
                return;
            m_scaledSize = {width, height};
        }
        picture = m_scaled.bitmap;
    }
    if (m_transparent)
        DrawTransparentBitmap(picture, dc);
    else
        BlitBitmap(picture, dc, 0, 0);
}
