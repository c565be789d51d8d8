// Showing a selected element's settings in the option panels.
#pragma once

class Element;
class ToolPanelHost;

// The element's record goes to its kind's panel and the effect panels, for the kinds whose settings the
// panels show: lines, the box shapes, pen records, custom brushes, the painted strokes, the text kinds
// and the image kinds. Other kinds change nothing.
void ShowSelectedElementSettings(Element* element, ToolPanelHost& host);
