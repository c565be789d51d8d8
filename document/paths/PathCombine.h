// Combining two closed paths into new outlines: their union, the first without the second, and their
// overlap. The paths are walked from crossing to crossing, going over to the other path at each.
#pragma once

class EditablePath;

enum PathOperation : int { PathCombineUnion = 0, PathCombineSubtract = 1, PathCombineIntersect = 2 };

// Puts the resulting closed outlines (linked through next, owned by the caller, with the first path's
// reference size) at the front of results. A path inside the other gives the outer, the inner, or the
// outer with the inner as a second figure; paths touching from outside unite as two figures. False
// when there is no result: no anchors, no crossings, a trace that cannot be followed or closed, or a
// crossing search past its limits. Outlines already put into results stay there; the caller discards
// the list when the answer is false. The inputs are not changed.
bool CombinePaths(const EditablePath& a, const EditablePath& b, EditablePath*& results, int operation);
