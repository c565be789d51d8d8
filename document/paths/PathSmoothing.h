#pragma once
// Thinning and curve fitting of freehand paths: the two steps that turn the anchors a drawing tool
// delivered into a stroke's smoothed path.
#include "foundation/memory/LList.h"

class EditablePath;

// Thins the anchors by amount: an anchor closer than 3 x amount to the last kept one, or closer than
// 50 x amount while the direction (the slope's angle, so half a turn counts as none) turns there by
// less than amount x 60 degrees, is removed with its pressure sample. The first anchor and the last
// two are always kept, a path of fewer than 4 anchors is left alone and thinning stops at 3.
void SimplifyPathPoints(EditablePath& path, float amount);

// Appends to out (a list of PowerSegment the caller frees) one Catmull-Rom cubic in power form per
// anchor pair from anchor 0 to anchor n - 2, the first starting with a zero tangent; none covers the
// last pair. Paths of fewer than 3 anchors give none. False, with the segments made so far in out,
// when memory runs out.
bool BuildSmoothSegments(const EditablePath& path, LList& out);
