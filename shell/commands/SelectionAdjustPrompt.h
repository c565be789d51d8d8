// The Expand Selection and Contract (Shrink) Selection prompts: what the editor asks before an area
// selection grows or shrinks by whole pixels.
#pragma once

#include "foundation/geometry/LGeometry.h"

#include <cstdint>

constexpr const wchar_t* kExpandOutsideCanvasText =
        L"Expanding selection is only limited inside the canvas. Please check that current selection is "
        L"inside the canvas.";

struct SelectionAdjustPrompt {
    // Expanding a selection that touches or crosses the canvas edge: the message replaces the dialog.
    bool outsideCanvas = false;
    const wchar_t* title = nullptr;
    const wchar_t* prompt = nullptr;
    int32_t maximum = 0;
};

// The prompt for growing (expand) or shrinking the selection with the bounds (canvas pixels) on a canvas
// of the size. Expanding is limited by the room left to the nearest canvas edge, shrinking by half the
// selection's smaller side less 2. shortPrompts ("W4dh") asks "... by: "; shrinkWording ("Rtei") says
// "Shrink" where the plain wording says "Contract".
SelectionAdjustPrompt MakeSelectionAdjustPrompt(bool expand, const LRectF& bounds, float canvasWidth,
                                                float canvasHeight, bool shortPrompts, bool shrinkWording);
