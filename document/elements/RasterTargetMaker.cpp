#include "document/elements/RasterTargetMaker.h"

namespace {

RasterTargetMaker g_maker;

} // namespace

RasterTargetMaker InstallRasterTargetMaker(const RasterTargetMaker& maker)
{
    RasterTargetMaker old = g_maker;
    g_maker = maker;
    return old;
}

const RasterTargetMaker& GetRasterTargetMaker()
{
    return g_maker;
}

DrawTarget* CreateRasterTarget(int32_t width, int32_t height)
{
    return g_maker.create ? g_maker.create(width, height) : nullptr;
}
