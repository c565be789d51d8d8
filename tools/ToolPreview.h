// The preview element of the current shape tool: the element the tool will make, built from the tool
// settings, which the canvas shows while a box or line is dragged.
#pragma once

class Element;
class ToolPanelHost;

// The element of the key ("line", "rectangle", "rounded rectangle", "ellipse", "circle", "polygon",
// "triangle", "star", "bubble") laid on a box of 100 x 100 units (a line from corner to corner), with
// the stroke, width, fill, corner radius and dash of the tool settings; null for every other key (the
// pen's preview is the canvas's stroke paint). A triangle takes the right-angle corner (0 to 3) when
// one is given. The caller owns it.
Element* BuildToolPreviewElement(const wchar_t* key, const ToolPanelHost& host, int triangleCorner = -1);
