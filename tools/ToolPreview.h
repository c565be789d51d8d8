// The preview the canvas shows while a shape is dragged with a drawing tool: the colours, stroke width and
// outline of the element the tool will make, from the tool settings.
#pragma once

#include "editor/canvas/DragPreview.h"

class ToolPanelHost;

// The preview of the key's element: a line, a box shape with its outline laid on a 100 x 100 box (the
// box itself for rectangles), the crop frame for "crop", or None for keys that make no shape.
DragPreview BuildToolPreview(const wchar_t* key, const ToolPanelHost& host);
