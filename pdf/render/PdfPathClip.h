// Clipping of paths that reach far beyond the drawing surface. GDI+ (Wine's region scan conversion)
// fills and clips in time proportional to a path's extent in device pixels, so a path scaled up by
// outside data to millions of pixels would take seconds to paint; the part that can show is cut out
// first.
#pragma once

#include "foundation/geometry/LMatrix4.h"
#include "pdf/render/PdfPath.h"

// What the path is cut for: a fill by either rule, or a stroke.
enum PdfFarPathUse { kPdfFarFillNonZero, kPdfFarFillEvenOdd, kPdfFarStroke };

// True, with out (a fresh path) holding the part of path that lies inside box (device pixels: left,
// top, right, bottom) in user space again, when path, mapped by ctm, reaches more than reach pixels
// beyond box. For a fill every subpath becomes a closed polygon, and the path covers the same pixels
// inside box under the rule (subpaths that come to enclose the whole box are merged as far as the
// rule allows); for a stroke closed subpaths do so too (their joins kept) and open ones
// become the pieces of their lines inside box, so a box wider than the pen's reach strokes the same
// pixels within its own edges. Curves are flattened to a tenth of a pixel inside box. False, out
// untouched, when path stays within reach of box or ctm cannot be inverted.
bool ClipFarPath(const PdfPath& path, const LMatrix4D& ctm, const double box[4], double reach, PdfFarPathUse use,
                 PdfPath& out);
