#include "document/drawing/SvgTargetMaker.h"

namespace {

SvgTargetMaker g_svgMaker;

} // namespace

SvgTargetMaker InstallSvgTargetMaker(const SvgTargetMaker& maker)
{
    SvgTargetMaker old = g_svgMaker;
    g_svgMaker = maker;
    return old;
}

DrawTarget* CreateSvgTarget(int32_t width, int32_t height, bool embedImages, bool tracedImagesAsBitmaps)
{
    return g_svgMaker.create ? g_svgMaker.create(width, height, embedImages, tracedImagesAsBitmaps) : nullptr;
}
