// DragPreview: what the canvas paints of a drag in progress over the shown project, apart from the
// render: a line, a shape laid into the dragged box, the crop frame, or a picture stretched over the
// box. The drag code of the modes and tools fills one and hands it to CanvasView::SetDragPreview on
// every move; the canvas repaints only the part of the window the old and the new preview cover.
#pragma once

#include "foundation/geometry/LGeometry.h"
#include "graphics/LColor.h"

#include <vector>

class Element;
class LImage;

struct DragPreview {
    enum Kind : int {
        None = 0,
        Line = 1,      // from the start anchor to the moving one, with the stroke
        Shape = 2,     // the outline laid into the box of the two anchors: fill, then stroke
        CropFrame = 3, // the box as a two-tone frame (a solid and a dashed line)
        Picture = 4,   // the picture stretched over the box at the opacity
    };
    int kind = None;
    // The drag's start and moving anchors, canvas units.
    LPointF from = {0, 0};
    LPointF to = {0, 0};
    LColor stroke = {0, 255};
    LColor fill = {0xFFFFFF, 0}; // alpha 0: no fill
    float strokeWidth = 1.0f;    // canvas units: drawn at the zoom
    int dashStyle = 0;           // LPenStyle's dash styles
    float cornerRadius = 0.0f;   // canvas units; a positive radius draws a rounded rectangle
    // A closed outline on a box of 100 x 100 units, laid into the dragged box; empty: the box itself.
    std::vector<LPointF> outline;
    const LImage* picture = nullptr; // not owned; must live while the preview is shown
    float opacity = 1.0f;
};

// The preview of a drag that makes an element like this one: its stroke colour, width and dash, its fill
// colour, its corner radius and its outline laid on a 100 x 100 box (a line element gives a Line).
DragPreview DragPreviewOfElement(const Element& element);
