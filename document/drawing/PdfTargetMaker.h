#pragma once
// The PDF export target lives in the drawing-target layer above the document code; that layer installs its
// maker here at start-up (as the SVG target's). Until then the PDF save cannot make a target and fails
// with its message.
#include <cstdint>

class DrawTarget;

struct PdfTargetMaker {
    // A new one-page PDF target of the canvas size at its resolution, its temporary file in the folder
    // (null: the temp folder), or null.
    DrawTarget* (*create)(int32_t width, int32_t height, int32_t dpi, const wchar_t* folder) = nullptr;
};

// Installs the maker into the makers' table (TargetMakers.h) and hands back the one it replaces, so tests
// can restore it.
PdfTargetMaker InstallPdfTargetMaker(const PdfTargetMaker& maker);
// A new PDF target through the installed maker; null without one or when it fails.
DrawTarget* CreatePdfTarget(int32_t width, int32_t height, int32_t dpi, const wchar_t* folder);
