#pragma once
// The Bezier pieces of a GDI+ path turned into lines here rather than by GdipFlattenPath: Wine's
// flattening splits a curve until its midpoint lies within the flatness of the chord, and when two
// points a float step apart far from the origin (a small ellipse at (1640, 870)) leave the test's
// rounding above a threshold that shrinks with the chord, it splits for ever and overflows the stack.
// Here each curve is cut into as many equal steps as its control polygon's bend needs, so the work
// is bounded for any input (not-a-number and infinite coordinates included).
#include "graphics/GdipForward.h"
#include "graphics/LPathPoints.h"

// Lines within flatness of the curves, 1 to kMaxFlatteningSteps per curve.
constexpr int kMaxFlatteningSteps = 1024;

// The path's points with every Bezier piece replaced by lines ending on its points: starts, lines and
// close marks kept. False (out left empty) when the path cannot be read or the memory had.
bool FlattenGdipPath(Gdiplus::GpPath* path, float flatness, LPathPoints& out);

// Replaces the path's points by their flattened form (as GdipFlattenPath without a matrix does);
// false, with the path unchanged, when that fails.
bool FlattenGdipPathInPlace(Gdiplus::GpPath* path, float flatness);
