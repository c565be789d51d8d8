#include "graphics/LResourceBitmap.h"

#include "foundation/memory/ComRelease.h"

#include <ole2.h>
#include <olectl.h>

#include <cstring>

LOlePicture::~LOlePicture()
{
    Release();
}

void LOlePicture::Release()
{
    ReleaseCom(picture);
    bitmap = nullptr;
}

bool LOlePicture::LoadFromResource(const wchar_t* name)
{
    // COM for this call only, when nobody had it running on this thread.
    const HRESULT com = CoInitialize(nullptr);
    Release();
    HMODULE module = GetModuleHandleW(nullptr);
    HRSRC found = FindResourceW(module, name, MAKEINTRESOURCEW(800));
    const DWORD size = found ? SizeofResource(module, found) : 0;
    HGLOBAL resource = found ? LoadResource(module, found) : nullptr;
    const void* bytes = resource ? LockResource(resource) : nullptr;
    if (bytes && size > 0) {
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
        void* copy = block ? GlobalLock(block) : nullptr;
        if (copy) {
            std::memcpy(copy, bytes, size);
            GlobalUnlock(block);
            IStream* stream = nullptr;
            if (SUCCEEDED(CreateStreamOnHGlobal(block, FALSE, &stream))) {
                IPicture* loaded = nullptr;
                if (SUCCEEDED(OleLoadPicture(stream, static_cast<LONG>(size), FALSE, IID_IPicture,
                                             reinterpret_cast<void**>(&loaded))) &&
                    loaded) {
                    picture = loaded;
                    OLE_HANDLE handle = 0;
                    if (SUCCEEDED(picture->get_Handle(&handle)))
                        bitmap = reinterpret_cast<HBITMAP>(static_cast<UINT_PTR>(handle));
                }
                stream->Release();
            }
        }
        if (block)
            GlobalFree(block);
    }
    if (com == S_OK)
        CoUninitialize();
    return bitmap != nullptr;
}
