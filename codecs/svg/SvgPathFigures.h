#pragma once
// The segment list of an SVG path item turned into GDI+ figures for drawing.
class LGdipPath;
class SvgPathItem;

// Resets path and adds the item's segments: a move starts a figure; lines, cubic and quadratic curves
// run from the current point (relative kinds add the current point to their coordinates); an arc is
// skipped when both radii and the rotation are 0 and it ends at the current point, drawn as a line
// when a radius is 0, else added as an arc of its centre form; a close ends the figure and returns to
// its start, where a following segment begins the next figure. Segments with too few values are skipped.
void BuildPathFromSegments(const SvgPathItem& item, LGdipPath& path);
