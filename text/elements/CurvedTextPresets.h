#pragma once
// The preset baselines of curved text: an arch, an oval, a triangle and a rectangle over a box. The
// preset commands build them, and the curved-text edit tool recognises a baseline that is still one.
#include "foundation/geometry/LGeometry.h"

#include <cstdint>

class EditablePath;

enum CurvedTextPreset : int32_t {
    kCurvedPresetNone = 0,
    kCurvedPresetArch = 1,
    kCurvedPresetOval = 2,
    kCurvedPresetTriangle = 3,
    kCurvedPresetRectangle = 4,
};

// Replaces the path's anchors by the preset's over the box; any other type leaves the path empty.
void BuildCurvedTextPreset(int32_t type, const LRectF& box, EditablePath& path);
// The preset the path still is: every anchor and control point where the preset over the path's
// flattened bounds puts it; kCurvedPresetNone for any other path.
int32_t DetectCurvedTextPreset(const EditablePath& path);
