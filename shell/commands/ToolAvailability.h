// What the availability rules ask of the current tool: its kind (Tool::GetKind: the element type id of
// the element it edits, or a widget kind) and its path. The effects its element may take are the canvas
// area's to say (CanUseEffect).
#pragma once

#include "editor/effects/EffectExchange.h"

#include <cstdint>

class Tool;

// The shape kinds: rectangle, ellipse, circle, polygon, triangle and the filled path.
inline bool IsShapeToolKind(int32_t kind)
{
    return (kind >= 2 && kind <= 6) || kind == 17;
}

// The freehand strokes: brush, crayon, marker, pencil, spray and custom brush.
inline bool IsFreehandToolKind(int32_t kind)
{
    return kind == 9 || kind == 10 || kind == 12 || kind == 14 || kind == 18 || kind == 30;
}

// A pen stroke's edit tool whose path ends on its first anchor.
bool IsClosedPenTool(const Tool* tool);

// Flip can mirror the tool's element: a stroke's path (which the tool flips itself) or an image (kind
// 11), while no drag is in progress.
bool CanFlipTool(const Tool* tool);
