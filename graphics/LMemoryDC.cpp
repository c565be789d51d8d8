#include "graphics/LMemoryDC.h"

#include "graphics/OffscreenBitmap.h"

LMemoryDC::LMemoryDC(LPaintDC& parentContext) : parent(&parentContext)
{
    OffscreenBitmap{bitmap, replacedObject}.Open(*this, *parent);
}

LMemoryDC::~LMemoryDC()
{
    Release();
}

void LMemoryDC::Flush()
{
    OffscreenBitmap{bitmap, replacedObject}.CopyToParent(*this, *parent);
    Release();
}

void LMemoryDC::Release()
{
    OffscreenBitmap{bitmap, replacedObject}.Release(*this);
}
