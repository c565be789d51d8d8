#pragma once
// The edit tool of rectangles and lines until they have their own: bound to the element, it holds the
// element's bounds and shows them on the canvas as a one-pixel frame, black inside white, so that a new
// or selected shape shows selected on any ground.
#include "document/bases/Tool.h"

class ElementFrameTool : public Tool {
public:
    // The tool takes the element's bounds as its box.
    explicit ElementFrameTool(Element* toolElement);

    void PaintFrame(LGraphics& graphics) override;
};
