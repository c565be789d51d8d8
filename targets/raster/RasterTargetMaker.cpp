// The raster target's maker, installed into the document layer at program start.
#include "targets/raster/RasterBevelEmboss.h"
#include "targets/raster/RasterTarget.h"
#include "targets/raster/RasterStrokeGpu.h"

#include "document/bases/RasterTargetMaker.h"
#include "text/elements/TextBevelPass.h"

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

// The text edit tool's bevel preview: the raster target's own bevel highlight.
int TextBevel(LTaskContext* task, LImage& silhouette, LImage& highlight, float size, uint32_t lightColour)
{
    BevelParams params;
    params.Init(&silhouette, &highlight, size, &lightColour);
    return ApplyBevelEmboss(nullptr, task, &params);
}

} // namespace

void InstallRasterTargets()
{
    RasterTargetMaker maker;
    maker.create = MakeRasterTarget;
    maker.setElementTile = SetRasterElementTile;
    InstallRasterTargetMaker(maker);
    InstallRasterBrushShapes();
    SetTextBevelPass(TextBevel);
}
