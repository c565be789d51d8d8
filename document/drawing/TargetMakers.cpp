#include "document/drawing/TargetMakers.h"

namespace {

TargetMakers g_makers;

// Puts the maker into its row and hands back the row's old maker.
template <typename Maker>
Maker Replace(Maker& row, const Maker& maker)
{
    const Maker old = row;
    row = maker;
    return old;
}

} // namespace

TargetMakers InstallTargetMakers(const TargetMakers& makers)
{
    return Replace(g_makers, makers);
}

const TargetMakers& GetTargetMakers()
{
    return g_makers;
}

RasterTargetMaker InstallRasterTargetMaker(const RasterTargetMaker& maker)
{
    return Replace(g_makers.raster, maker);
}

const RasterTargetMaker& GetRasterTargetMaker()
{
    return g_makers.raster;
}

SvgTargetMaker InstallSvgTargetMaker(const SvgTargetMaker& maker)
{
    return Replace(g_makers.svg, maker);
}

EpsTargetMaker InstallEpsTargetMaker(const EpsTargetMaker& maker)
{
    return Replace(g_makers.eps, maker);
}

PdfTargetMaker InstallPdfTargetMaker(const PdfTargetMaker& maker)
{
    return Replace(g_makers.pdf, maker);
}

DrawTarget* CreateRasterTarget(int32_t width, int32_t height)
{
    return g_makers.raster.create ? g_makers.raster.create(width, height) : nullptr;
}

DrawTarget* CreateSvgTarget(int32_t width, int32_t height, bool embedImages, bool tracedImagesAsBitmaps)
{
    return g_makers.svg.create ? g_makers.svg.create(width, height, embedImages, tracedImagesAsBitmaps) : nullptr;
}

DrawTarget* CreateEpsTarget(int32_t width, int32_t height)
{
    return g_makers.eps.create ? g_makers.eps.create(width, height) : nullptr;
}

DrawTarget* CreatePdfTarget(int32_t width, int32_t height, int32_t dpi, const wchar_t* folder)
{
    return g_makers.pdf.create ? g_makers.pdf.create(width, height, dpi, folder) : nullptr;
}
