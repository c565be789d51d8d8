#include "imaging/brush/BrushShapeService.h"

#include <objidl.h>
#include <gdiplus.h>

#include <atomic>

namespace {

std::atomic<BrushShapeBuilder> g_builder{nullptr};

BrushShapeColour BuildRoundShape(int32_t kind, float size, COLORREF colour, float& spacingBase, Gdiplus::GpPath* path)
{
    if (kind == 0 || kind == 11) {
        spacingBase = 0.5f;
        if (path)
            Gdiplus::DllExports::GdipAddPathEllipse(path, -size / 2.0f, -size / 2.0f, size, size);
    }
    return {colour, 255};
}

} // namespace

BrushShapeBuilder InstallBrushShapeBuilder(BrushShapeBuilder builder)
{
    return g_builder.exchange(builder);
}

BrushShapeColour BuildBrushShapePath(int32_t kind, float size, COLORREF colour, float& spacingBase,
                                     Gdiplus::GpPath* path)
{
    BrushShapeBuilder builder = g_builder.load();
    return builder ? builder(kind, size, colour, spacingBase, path)
                   : BuildRoundShape(kind, size, colour, spacingBase, path);
}
