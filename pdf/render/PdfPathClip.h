// Clipping of paths that reach far beyond the drawing surface. GDI+ (Wine's region scan conversion)
// fills and clips in time proportional to a path's extent in device pixels, so a path scaled up by
// outside data to millions of pixels would take seconds to paint; the part that can show is cut out
// first.
#pragma once

#include "foundation/geometry/LMatrix4.h"
#include "pdf/render/PdfPath.h"

// True, with out (a fresh path) holding the part of path that lies inside box (device pixels: left,
// top, right, bottom) as closed polygons in user space again, when path, mapped by ctm, reaches more
// than reach pixels beyond box. Inside box the clipped path covers the same pixels as path under
// either fill rule (curves are flattened there to a tenth of a pixel); outside it, nothing. False, out
// untouched, when path stays within reach of box or ctm cannot be inverted.
bool ClipFarPath(const PdfPath& path, const LMatrix4D& ctm, const double box[4], double reach, PdfPath& out);
