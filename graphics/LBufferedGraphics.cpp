#include "graphics/GdipFlat.h"
#include "graphics/LGraphics.h"
#include "graphics/OffscreenBitmap.h"

LBufferedGraphics::LBufferedGraphics(LPaintDC& parentContext) : parent(&parentContext)
{
    OffscreenBitmap{bitmap, replacedObject}.Open(*this, *parent);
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
    OffscreenBitmap{bitmap, replacedObject}.CopyToParent(*this, *parent);
    Release();
}

void LBufferedGraphics::Release()
{
    OffscreenBitmap{bitmap, replacedObject}.Release(*this);
}
