// The raster target's maker, installed into the document layer at program start.
#include "targets/raster/RasterTarget.h"
#include "targets/raster/RasterStrokeGpu.h"

#include "document/elements/RasterTargetMaker.h"

namespace {

DrawTarget* MakeRasterTarget(int32_t width, int32_t height)
{
    auto* target = new RasterTarget(width, height);
    if (target && !target->GetImage()->IsValid()) {
        delete target;
        return nullptr;
    }
    return target;
}

void SetRasterElementTile(DrawTarget* target, bool on)
{
    if (auto* raster = dynamic_cast<RasterTarget*>(target))
        raster->SetElementTile(on);
}

} // namespace

void InstallRasterTargets()
{
    RasterTargetMaker maker;
    maker.create = MakeRasterTarget;
    maker.setElementTile = SetRasterElementTile;
    InstallRasterTargetMaker(maker);
    InstallRasterBrushShapes();
}
