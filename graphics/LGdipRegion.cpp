#include "graphics/GdipFlat.h"
#include "graphics/LGdipPath.h"
#include "graphics/LGraphics.h"

LGdipRegion::LGdipRegion()
{
    const GpStatus status = GdipCreateRegion(&region);
    if (status != Ok)
        lastStatus = status;
}

LGdipRegion::~LGdipRegion()
{
    if (region)
        GdipDeleteRegion(region);
}

void LGdipRegion::Replace(GpRegion* other)
{
    if (region)
        GdipDeleteRegion(region);
    region = other;
}

void LGdipRegion::FromRect(const LRectF& edges)
{
    const RectF rect(edges.left, edges.top, edges.right - edges.left, edges.bottom - edges.top);
    GpRegion* made = nullptr;
    const GpStatus status = GdipCreateRegionRect(&rect, &made);
    if (status != Ok) {
        lastStatus = status;
        return;
    }
    Replace(made);
}

void LGdipRegion::FromPath(const LGdipPath& path)
{
    GpRegion* made = nullptr;
    GpStatus status = GdipCreateRegion(&made);
    if (status == Ok && path.path)
        status = GdipCombineRegionPath(made, path.path, CombineModeIntersect);
    if (status != Ok) {
        lastStatus = status;
        if (made)
            GdipDeleteRegion(made);
        return;
    }
    Replace(made);
}
