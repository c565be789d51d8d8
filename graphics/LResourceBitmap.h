#pragma once
// Bitmap holders: LResourceBitmap owns one GDI bitmap loaded from the program's resources or a file;
// LAlphaBitmap premultiplies what it loads for AlphaBlend; LCachedBitmap keeps the first bitmap it
// gets, a greyed copy of it for disabled looks, and a GDI+ cached bitmap for fast repeated drawing.
#include "graphics/GdipForward.h"

#include <windows.h>

#include <cstdint>

class LGraphics;
class LImage;

class LResourceBitmap {
public:
    HBITMAP bitmap = nullptr; // owned

    LResourceBitmap() = default;
    // Loads the bitmap resource of that id as a DIB section.
    explicit LResourceBitmap(int id);
    LResourceBitmap(const LResourceBitmap&) = delete;
    LResourceBitmap& operator=(const LResourceBitmap&) = delete;
    virtual ~LResourceBitmap();

    // The BITMAP resource of that id (as an integer resource name) through LoadResourceImage.
    virtual bool LoadById(int id);
    // The BITMAP resource of that name from the program's module as a DIB section.
    virtual bool LoadResourceImage(const wchar_t* name);
    // A bitmap file as a DIB section.
    virtual bool LoadFile(const wchar_t* path);

    bool LoadFromResourceId(int id) { return LoadById(id); }
    bool LoadFromResourceName(const wchar_t* name) { return LoadResourceImage(name); }
    bool LoadFromFile(const wchar_t* path) { return LoadFile(path); }

    void Free();
    // A bottom-up DIB section copy of an image of formats 0 to 6 (5 and 6 with red and blue put in
    // DIB order). False, with no bitmap held, for an invalid image or another format.
    bool SetImage(const LImage& image);
    // Takes ownership of a bitmap, deleting the held one.
    void Attach(HBITMAP other);

    // 32-bit bitmaps: colour channels multiplied by alpha / 255. 8-bit bitmaps: a 32-bit copy whose
    // light grey (192, 192, 192) entries are transparent and all others opaque. Other depths unchanged.
    void Premultiply();
    // The icon's colour (or monochrome) image as a 32-bit bitmap; the icon's own bitmaps are deleted.
    bool SetFromIcon(HICON icon);

    // AlphaBlend of the whole bitmap at its own size (per-pixel alpha).
    void DrawAlpha(HDC dc, int x, int y) const;
    // AlphaBlend scaled into the rectangle; per-pixel alpha only for 32-bit bitmaps.
    void DrawAlphaScaled(HDC dc, int x, int y, int width, int height) const;
};

class LAlphaBitmap : public LResourceBitmap {
public:
    LAlphaBitmap() = default;
    explicit LAlphaBitmap(int id);
    // The BITMAP resource as a DIB section, premultiplied.
    bool LoadResourceImage(const wchar_t* name) override;
};

class LCachedBitmap : public LAlphaBitmap {
public:
    HBITMAP greyed = nullptr;                        // owned
    Gdiplus::GpCachedBitmap* cachedBitmap = nullptr; // owned
    int lastStatus = 0;

    LCachedBitmap() = default;
    ~LCachedBitmap() override;

    // Once a bitmap is held these do nothing and answer true; otherwise the premultiplied load (the
    // PNG raw-data resource of the name when one exists, else the bitmap resource) and, when it
    // worked, the greyed copy.
    bool LoadById(int id) override;
    bool LoadResourceImage(const wchar_t* name) override;

    // A 32-bit copy of a 24- or 32-bit bitmap: alpha halved, colour replaced by its grey.
    void MakeGreyedCopy();
    void DropCachedBitmap();

    // A GDI+ cached bitmap of the image's pixels for the context's graphics, replacing the holder's
    // previous one. False when the image cannot be wrapped or the cached bitmap cannot be made.
    static bool Make(const LImage& image, LGraphics& context, LCachedBitmap& holder);
};

// Deletes an owned object through its virtual destructor and clears the pointer.
template <typename T>
void ResetOwnedObject(T*& object)
{
    delete object;
    object = nullptr;
}

// A picture held as an OLE picture object; its bitmap lives as long as the picture.
class LOlePicture {
public:
    HBITMAP bitmap = nullptr; // the picture's, not deleted separately
    struct IPicture* picture = nullptr;

    LOlePicture() = default;
    LOlePicture(const LOlePicture&) = delete;
    LOlePicture& operator=(const LOlePicture&) = delete;
    ~LOlePicture();

    // The program's resource of that name and type 800 (the JPEG pictures), through OleLoadPicture.
    bool LoadFromResource(const wchar_t* name);
    // A JPEG, GIF or BMP picture in memory or in a file (at most 64 MB).
    bool LoadFromMemory(const void* bytes, uint32_t size);
    bool LoadFromFile(const wchar_t* path);

private:
    void Release();
};
