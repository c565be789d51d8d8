// LGraphics: drawing LImage pixels and cached bitmaps.
#include "graphics/FillAndCentreImage.h"
#include "graphics/GdipFlat.h"
#include "graphics/ImageBitmaps.h"
#include "graphics/LGraphics.h"
#include "graphics/LResourceBitmap.h"
#include "graphics/MagnifiedImageDraw.h"

#include "imaging/LImage.h"

void LGraphics::DrawImage(const LImage& image, float x, float y, float width, float height, float opacity, int quality)
{
    if (!graphics)
        return;
    // GDI+ is handed no more of the image than the clip can show (MagnifiedImageDraw.h).
    if (quality == QualityNearest && DrawMagnifiedNearest(*this, image, x, y, width, height, opacity))
        return;
    const int32_t imageWidth = image.format.width;
    const int32_t imageHeight = image.format.height;
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    if (!VisibleSourcePart(*this, imageWidth, imageHeight, x, y, width, height, left, top, right, bottom))
        return;
    GpBitmap* view = WrapImagePart(image, left, top, right - left, bottom - top);
    if (!view)
        return;
    const float unitX = imageWidth > 0 ? width / static_cast<float>(imageWidth) : 0.0f;
    const float unitY = imageHeight > 0 ? height / static_cast<float>(imageHeight) : 0.0f;
    DrawGdipImage(quality, view, x + unitX * static_cast<float>(left), y + unitY * static_cast<float>(top),
                  unitX * static_cast<float>(right - left), unitY * static_cast<float>(bottom - top), opacity);
    GdipDisposeImage(view);
}

void LGraphics::DrawImageAt(const LImage& image, float x, float y, int quality)
{
    DrawImage(image, x, y, static_cast<float>(static_cast<uint32_t>(image.format.width)),
              static_cast<float>(static_cast<uint32_t>(image.format.height)), 1.0f, quality);
}

void LGraphics::DrawImageAtPoint(const LImage& image, int x, int y, int quality)
{
    DrawImageAt(image, static_cast<float>(x), static_cast<float>(y), quality);
}

void LGraphics::DrawImageStretched(const LImage& image, int x, int y, int width, int height, int quality)
{
    DrawImage(image, static_cast<float>(x), static_cast<float>(y), static_cast<float>(width),
              static_cast<float>(height), 1.0f, quality);
}

void LGraphics::DrawCachedBitmap(const LCachedBitmap& holder, int x, int y)
{
    if (graphics && holder.cachedBitmap)
        Note(GdipDrawCachedBitmap(graphics, holder.cachedBitmap, x, y));
}

bool LCachedBitmap::Make(const LImage& image, LGraphics& context, LCachedBitmap& holder)
{
    if (!context.graphics)
        return false;
    GpBitmap* view = WrapImagePixels(image);
    if (!view)
        return false;
    GpCachedBitmap* made = nullptr;
    const GpStatus status = GdipCreateCachedBitmap(view, context.graphics, &made);
    GdipDisposeImage(view);
    holder.DropCachedBitmap();
    if (status != Ok) {
        holder.lastStatus = status;
        if (made)
            GdipDeleteCachedBitmap(made);
        return false;
    }
    holder.cachedBitmap = made;
    return true;
}

void FillAndCentreImage(LGraphics& graphics, int width, int height, const LImage* image)
{
    graphics.FillRectColourI(RGB(75, 75, 75), 0, 0, width, height);
    if (!image || !image->IsValid())
        return;
    const int x = width / 2 - image->format.width / 2;
    const int y = height / 2 - image->format.height / 2;
    if (x >= 0 && y >= 0)
        graphics.DrawImageAtPoint(*image, x, y, 0);
}
