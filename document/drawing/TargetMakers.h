#pragma once
// The makers of the drawing targets that live in the drawing-target layer above the document code
// (raster, SVG, EPS and PDF), kept in one table. That layer installs them at start-up, each kind by its
// own installer or the whole table at once; a kind not installed makes no target (its Create call
// answers null).
#include "document/drawing/EpsTargetMaker.h"
#include "document/drawing/PdfTargetMaker.h"
#include "document/drawing/SvgTargetMaker.h"
#include "document/bases/RasterTargetMaker.h"

struct TargetMakers {
    RasterTargetMaker raster;
    SvgTargetMaker svg;
    EpsTargetMaker eps;
    PdfTargetMaker pdf;
};

// Installs the whole table and hands back the one it replaces, so tests can restore it.
TargetMakers InstallTargetMakers(const TargetMakers& makers);
const TargetMakers& GetTargetMakers();
