#pragma once
// The SVG export target lives in the drawing-target layer above the document code. That layer
// installs its maker here at start-up (as the raster target's); until then the SVG save cannot make
// a target and fails with its message.
#include <cstdint>

class DrawTarget;

struct SvgTargetMaker {
    // A new, empty SVG document target of the canvas size with the save's two choices (images embedded
    // in the file, traced images saved as images), or null.
    DrawTarget* (*create)(int32_t width, int32_t height, bool embedImages, bool tracedImagesAsBitmaps) = nullptr;
};

// Installs the maker into the makers' table (TargetMakers.h) and hands back the one it replaces, so tests
// can restore it.
SvgTargetMaker InstallSvgTargetMaker(const SvgTargetMaker& maker);
// A new SVG target through the installed maker; null without one or when it fails.
DrawTarget* CreateSvgTarget(int32_t width, int32_t height, bool embedImages, bool tracedImagesAsBitmaps);
