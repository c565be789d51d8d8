// Coinciding edges of two paths are moved a little apart before the paths are combined or cut, so
// that the crossing search meets crossings rather than overlapping pieces.
#pragma once

class EditablePath;

// Moves the second path's segments that coincide with a segment of the first by 0.001: partly
// overlapping vertical lines in x, lines on one slope in x and y, equal curves in x and y. Mode 1
// moves them away from the first path's inside (subtract and knife), any other mode into it.
void NudgeSharedEdges(const EditablePath& first, EditablePath& second, int mode);
