#include "shell/dialogs/SmallOperations.h"

#include "foundation/text/TextHelpers.h"
#include "graphics/GdipFlat.h"
#include "graphics/ImageBitmaps.h"
#include "imaging/LImage.h"
#include "ui/fonts/FontNameList.h"

#include <windows.h>

#include <cstring>

int CompareFontEntries(const FontNameNode* a, const FontNameNode* b)
{
    // A sort needs equal names to compare equal; "before" for both orders breaks it.
    return CompareWideStrings(a->name, b->name);
}

std::wstring ConvertToWideText(const char* text, unsigned codePage)
{
    if (!text || !text[0])
        return std::wstring();
    const int length = MultiByteToWideChar(codePage, 0, text, -1, nullptr, 0);
    if (length <= 1)
        return std::wstring();
    std::wstring out(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(codePage, 0, text, -1, out.data(), length);
    out.resize(static_cast<size_t>(length - 1));
    return out;
}

int ReplaceBitmapFromImage(int& result, Gdiplus::GpBitmap*& slot, LTaskContext*, const LImage& image, bool)
{
    result = 2;
    GpBitmap* view = WrapImagePixels(image);
    if (!view)
        return result;
    // The view borrows the image's pixels; the clone owns a copy of them.
    GpBitmap* copy = nullptr;
    const GpStatus status = GdipCloneBitmapAreaI(0, 0, image.format.width, image.format.height,
                                                 GdipPixelFormatOf(image.format.format), view, &copy);
    GdipDisposeImage(view);
    if (status != Ok || !copy)
        return result;
    if (slot)
        GdipDisposeImage(slot);
    slot = copy;
    result = 0;
    return result;
}
