#include "graphics/LGdiObject.h"

LGdiObject::~LGdiObject()
{
    if (handle)
        DeleteObject(handle);
}

void LGdiObject::Reset(HGDIOBJ newHandle)
{
    if (handle && handle != newHandle)
        DeleteObject(handle);
    handle = newHandle;
}
