// The tools the canvas makes during a drag but that belong to the drawing tools above it: the crop tool
// a crop drag leaves, the element-select widget a press on empty space starts (the marquee) and the
// multiple-selection tool a marquee over several elements makes. The tools install their makers at
// start-up; without a maker the canvas makes nothing (a crop release then reports no crop tool).
#pragma once

#include "foundation/geometry/LGeometry.h"

class Tool;

struct CanvasToolMakers {
    // A crop tool on the box (canvas units, left, top, right, bottom).
    Tool* (*cropTool)(const LRectF& box) = nullptr;
    // The marquee's element-select widget tool (kind 22) pressed at the point (canvas units).
    Tool* (*elementSelectWidget)(LPointF at) = nullptr;
};

// Installs the makers and answers the previous table (tests restore it).
CanvasToolMakers SetCanvasToolMakers(const CanvasToolMakers& makers);
const CanvasToolMakers& GetCanvasToolMakers();
