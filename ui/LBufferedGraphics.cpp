#include "ui/GdipFlat.h"
#include "ui/LGraphics.h"

LBufferedGraphics::LBufferedGraphics(LPaintDC& parentContext)
    : parent(&parentContext)
{
    Release();
    dc = CreateCompatibleDC(parent->dc);
    paint = parent->paint;
    paint.hdc = dc;
    if (!dc)
        return;
    bitmap = CreateCompatibleBitmap(parent->dc, paint.rcPaint.right, paint.rcPaint.bottom);
    if (bitmap)
        replacedObject = SelectObject(dc, bitmap);
    SetBkMode(dc, TRANSPARENT);
}

LBufferedGraphics::~LBufferedGraphics()
{
    ReleaseGdip();
    Release();
}

void LBufferedGraphics::Flush()
{
    // GDI+ output must reach the bitmap before it is copied.
    if (graphics)
        GdipFlush(graphics, FlushIntentionSync);
    if (dc && bitmap) {
        const RECT& area = paint.rcPaint;
        BitBlt(parent->dc, area.left, area.top, area.right - area.left, area.bottom - area.top, dc, area.left,
               area.top, SRCCOPY);
    }
    Release();
}

void LBufferedGraphics::Release()
{
    if (dc) {
        if (replacedObject)
            SelectObject(dc, replacedObject);
        SelectObject(dc, GetStockObject(NULL_PEN));
        SelectObject(dc, GetStockObject(NULL_BRUSH));
        DeleteDC(dc);
    }
    if (bitmap)
        DeleteObject(bitmap);
    dc = nullptr;
    bitmap = nullptr;
    replacedObject = nullptr;
}
