#pragma once
// The EPS export target lives in the drawing-target layer above the document code. That layer
// installs its maker here at start-up (as the raster target's); until then the EPS save cannot make
// a target and fails with its message.
#include <cstdint>

class DrawTarget;

struct EpsTargetMaker {
    // A new, empty EPS document target of the canvas size, or null.
    DrawTarget* (*create)(int32_t width, int32_t height) = nullptr;
};

// Installs the maker into the makers' table (TargetMakers.h) and hands back the one it replaces, so tests
// can restore it.
EpsTargetMaker InstallEpsTargetMaker(const EpsTargetMaker& maker);
// A new EPS target through the installed maker; null without one or when it fails.
DrawTarget* CreateEpsTarget(int32_t width, int32_t height);
