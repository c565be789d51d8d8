// The tools the canvas makes during a drag but that belong to the drawing tools above it: the crop tool
// a crop drag leaves, the element-select widget a press on empty space starts (the marquee) and the
// multiple-selection tool a marquee over several elements makes; and the tool objects the tool registry
// makes again by key once the canvas lost its tools (a project switch, an undo). The tools install their
// makers at start-up; without a maker nothing is made (a crop release then reports no crop tool).
#pragma once

#include "foundation/geometry/LGeometry.h"

class CanvasView;
class LImage;
class Tool;

// What the wand and fill widgets are made with: the picture they sample (the flattened project, not
// owned: the widget keeps a copy) and the tolerance in percent.
struct WandSettings {
    LImage* image = nullptr;
    int tolerance = 5;
};

struct CanvasToolMakers {
    // A crop tool on the box (canvas units, left, top, right, bottom).
    Tool* (*cropTool)(const LRectF& box) = nullptr;
    // The marquee's element-select widget tool (kind 22) pressed at the point (canvas units).
    Tool* (*elementSelectWidget)(LPointF at) = nullptr;
    // The area-selection widget of "rectselect", "lasso" or "ellipseselect" on the canvas; null when it
    // could not be made.
    Tool* (*areaSelection)(const wchar_t* key, CanvasView& canvas) = nullptr;
    // The Bezier ("beziertool") or poly-line ("polyline") tool over the box (the canvas window's client
    // area, canvas window pixels).
    Tool* (*pathTool)(const wchar_t* key, const LRectF& box) = nullptr;
    // The magic wand ("wand") or fill ("fill") widget with the wand's settings; the fill widget takes
    // the selection of the area selection given (null without one).
    Tool* (*wandWidget)(const wchar_t* key, CanvasView& canvas, const WandSettings& settings,
                        Tool* areaSelection) = nullptr;
    // The canvas's own area selection (kind 33) that the selection brush's strokes become.
    Tool* (*canvasSelectTool)(CanvasView& canvas) = nullptr;
};

// Installs the makers and answers the previous table (tests restore it).
CanvasToolMakers SetCanvasToolMakers(const CanvasToolMakers& makers);
const CanvasToolMakers& GetCanvasToolMakers();
