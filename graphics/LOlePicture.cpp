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
    Release();
    HMODULE module = GetModuleHandleW(nullptr);
    HRSRC found = FindResourceW(module, name, MAKEINTRESOURCEW(800));
    const DWORD size = found ? SizeofResource(module, found) : 0;
    HGLOBAL resource = found ? LoadResource(module, found) : nullptr;
    const void* bytes = resource ? LockResource(resource) : nullptr;
    return bytes && size > 0 && LoadFromMemory(bytes, size);
}

bool LOlePicture::LoadFromMemory(const void* bytes, uint32_t size)
{
    // COM for this call only, when nobody had it running on this thread.
    const HRESULT com = CoInitialize(nullptr);
    Release();
    HGLOBAL block = size > 0 ? GlobalAlloc(GMEM_MOVEABLE, size) : nullptr;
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
    if (com == S_OK)
        CoUninitialize();
    return bitmap != nullptr;
}

bool LOlePicture::LoadFromFile(const wchar_t* path)
{
    Release();
    HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    LARGE_INTEGER size = {};
    bool loaded = false;
    // A picture file larger than 64 MB is not a splash picture.
    if (GetFileSizeEx(file, &size) && size.QuadPart > 0 && size.QuadPart <= (64 << 20)) {
        void* bytes = HeapAlloc(GetProcessHeap(), 0, static_cast<SIZE_T>(size.QuadPart));
        DWORD got = 0;
        if (bytes && ReadFile(file, bytes, static_cast<DWORD>(size.QuadPart), &got, nullptr) &&
            got == static_cast<DWORD>(size.QuadPart))
            loaded = LoadFromMemory(bytes, got);
        if (bytes)
            HeapFree(GetProcessHeap(), 0, bytes);
    }
    CloseHandle(file);
    return loaded;
}
