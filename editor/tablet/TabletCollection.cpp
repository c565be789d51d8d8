#include "editor/tablet/TabletCollection.h"

#include <objbase.h>

namespace {

// The Tablet PC InkTablets class and its collection interface (IInkTablets).
const CLSID kInkTabletsClass = {0x6E4FCB12, 0x510A, 0x4D40, {0x93, 0x04, 0x1D, 0xA1, 0x0A, 0xE9, 0x14, 0x7C}};
const IID kInkTabletsInterface = {0x112086D9, 0x7779, 0x4535, {0xA6, 0x99, 0x86, 0x2B, 0x43, 0xAC, 0x18, 0x63}};

} // namespace

void CreateTabletCollection(IUnknown** out)
{
    if (!out)
        return;
    *out = nullptr;
    void* collection = nullptr;
    if (SUCCEEDED(CoCreateInstance(kInkTabletsClass, nullptr, CLSCTX_INPROC_SERVER, kInkTabletsInterface, &collection)))
        *out = static_cast<IUnknown*>(collection);
}
