// What the editor and the canvas ask of an area selection (the selection widget of the rectangle,
// ellipse, lasso and wand selections, and the canvas's own selection tool): the bounds of its outline,
// whether it is inverted, growing or shrinking it by whole pixels, adding a painted image to it and
// handing it to another. The widget implements it beside its Tool part; the editor finds it on the canvas's
// active tool.
#pragma once

#include "foundation/geometry/LGeometry.h"

#include <cstdint>

class LGdipPath;
class LImage;
class Tool;

class AreaSelectionAccess {
public:
    virtual ~AreaSelectionAccess() = default;
    // The outline's bounds in canvas pixels; false (bounds untouched) while the outline has no points.
    virtual bool GetSelectionBounds(LRectF& bounds) const = 0;
    virtual bool IsSelectionInverted() const = 0;
    // True when the point (canvas pixels) lies in the selected area. The base answers from the
    // outline's bounds (outside them for an inverted selection); a widget whose outline is not its box
    // answers from the outline.
    virtual bool SelectionContains(float x, float y) const;
    // The outline grows by the pixels (each records its own undo step); 0 or less does nothing.
    virtual void ExpandSelection(int32_t pixels) = 0;
    virtual void ContractSelection(int32_t pixels) = 0;
    // Adds what the image paints (canvas-view pixels, straight alpha: every pixel with alpha above 0)
    // to the selection, as one recorded change; the selection brush's strokes arrive this way.
    virtual void SetFromImage(LImage& image) = 0;
    // The target takes this selection (its outline and canvas size) when it takes over from this one.
    virtual void CopySelectionTo(AreaSelectionAccess& target) const = 0;
    // The outline of the selected area in canvas pixels (held by the widget, not a copy): the area
    // that the path covers by its own fill mode, so an inverted selection's outline also holds the
    // canvas around it. Null while no outline is held; the wand's fill takes it.
    virtual const LGdipPath* SelectionOutline() const { return nullptr; }
};

// The tool's area selection when it is the selection widget (kind 23, named "selectionwidget"), else null.
AreaSelectionAccess* FindAreaSelection(Tool* tool);
// The tool's area selection of any area kind (the widget, kind 23, or the canvas's selection tool, 33).
AreaSelectionAccess* FindAnyAreaSelection(Tool* tool);
// The tool is an area selection whose outline has points.
bool HasSelectedArea(Tool* tool);
// The tool is an area selection whose outline has points and holds the point (canvas pixels).
bool SelectedAreaContains(Tool* tool, float x, float y);
