#pragma once
// The off-screen bitmap behind LMemoryDC and LBufferedGraphics: a memory DC compatible with the
// parent's, a bitmap of the parent's paint size selected into it, and the copy back to the parent.
#include "graphics/LPaintDC.h"

struct OffscreenBitmap {
    HBITMAP& bitmap;
    HGDIOBJ& replacedObject;

    // Gives the context a memory DC and the bitmap; the context takes the parent's paint record.
    void Open(LPaintDC& context, LPaintDC& parent);
    // BitBlt of rcPaint (same place in both) to the parent.
    void CopyToParent(LPaintDC& context, LPaintDC& parent);
    // Deletes the DC and the bitmap.
    void Release(LPaintDC& context);
};
