#pragma once
// The raster drawing target lives in the drawing-target layer above the document code. That layer
// installs its maker here at start-up (as the image scalers are installed); until then no raster
// target can be made and the callers report that they could not draw.
#include <cstdint>

class DrawTarget;

struct RasterTargetMaker {
    // A new raster target over a new image of width by height pixels, in element-tile mode, or null.
    DrawTarget* (*create)(int32_t width, int32_t height) = nullptr;
    // Sets or clears a raster target's element-tile mode (what DrawTarget::IsElementTile answers).
    void (*setElementTile)(DrawTarget* target, bool on) = nullptr;
};

// Installs the maker into the makers' table (document/drawing/TargetMakers.h) and hands back the one
// it replaces, so tests can restore it.
RasterTargetMaker InstallRasterTargetMaker(const RasterTargetMaker& maker);
const RasterTargetMaker& GetRasterTargetMaker();
// A new raster target through the installed maker; null without one or when it fails.
DrawTarget* CreateRasterTarget(int32_t width, int32_t height);
