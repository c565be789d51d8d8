#include "graphics/OffscreenBitmap.h"

void OffscreenBitmap::Open(LPaintDC& context, LPaintDC& parent)
{
    Release(context);
    context.dc = CreateCompatibleDC(parent.dc);
    context.paint = parent.paint;
    context.paint.hdc = context.dc;
    if (!context.dc)
        return;
    bitmap = CreateCompatibleBitmap(parent.dc, context.paint.rcPaint.right, context.paint.rcPaint.bottom);
    if (bitmap)
        replacedObject = SelectObject(context.dc, bitmap);
    SetBkMode(context.dc, TRANSPARENT);
}

void OffscreenBitmap::CopyToParent(LPaintDC& context, LPaintDC& parent)
{
    if (context.dc && bitmap) {
        const RECT& area = context.paint.rcPaint;
        BitBlt(parent.dc, area.left, area.top, area.right - area.left, area.bottom - area.top, context.dc, area.left,
               area.top, SRCCOPY);
    }
}

void OffscreenBitmap::Release(LPaintDC& context)
{
    if (context.dc) {
        if (replacedObject)
            SelectObject(context.dc, replacedObject);
        SelectObject(context.dc, GetStockObject(NULL_PEN));
        SelectObject(context.dc, GetStockObject(NULL_BRUSH));
        DeleteDC(context.dc);
    }
    if (bitmap)
        DeleteObject(bitmap);
    context.dc = nullptr;
    bitmap = nullptr;
    replacedObject = nullptr;
}
