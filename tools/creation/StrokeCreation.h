// Element creation for everything a drag makes that is not a box shape: the freehand strokes (pencil,
// brush, spray, marker, crayon, pen, custom brush), the erase stroke, the pixel-brush element, the text
// box, curved text (drawn or preset) and the elements the Bezier and poly-line tools finish. While an
// area selection is active a new stroke carries an erase stroke of the selection's outline, so it shows
// only inside the selection.
#pragma once

#include "tools/DragCreation.h"

#include <cstdint>

class Element;
class LGdipPath;
struct PixelCell;

// The selection of the active area-selection widget, as the creators read it.
class SelectionMaskSource {
public:
    virtual ~SelectionMaskSource() = default;
    // The selected area traced into closed outline figures at the size (linked through next, the
    // caller's); null when nothing is selected.
    virtual EditablePath* TraceMaskFigures(uint32_t width, uint32_t height) = 0;
    // The outline of the selected area, null without one.
    virtual const LGdipPath* MaskOutline() = 0;
};

// What the stroke creators need of the editor besides what a drag's creation needs.
class StrokeCreationHost : public DragCreationHost {
public:
    // The canvas's brush size and its second stroke value (reset to 0 when the brush changes).
    virtual float BrushSize() = 0;
    virtual float SecondStrokeValue() = 0;
    // The canvas's stroke colour and opacity.
    virtual PaintValue CanvasStrokePaint() = 0;
    // The mask of the active tool when it is an area-selection widget (kinds 23 and 33), else null.
    virtual SelectionMaskSource* ActiveSelectionMask() = 0;
    // The eraser panel's size and value (0 and 0 without the panel).
    virtual void GetEraserSettings(float& size, float& value) = 0;
    // The layer's element tools are made again after an erase (pixel-brush and colourise tools refreshed).
    virtual void RebuildLayerTools(Layer* layer) = 0;
    // The stroke's commit waits for the end of the stroke burst.
    virtual void DeferCommit() = 0;
    // Whether the canvas holds a burst of freehand strokes open.
    virtual bool IsStrokeBurstOpen() = 0;
    // Pixel brush: the layer's pixel-brush element (null without one), the tool of that element made
    // current, and the active pixel-brush tool's pending cells emptied with the panel chosen again.
    virtual Element* FindPixelArtElement(Layer* layer) = 0;
    virtual void SelectExistingPixelArt(Element* element) = 0;
    // The canvas's visible area in canvas units.
    virtual LRectF VisibleArea() = 0;
    // A message box (title, text).
    virtual void ShowMessageBox(const wchar_t* title, const wchar_t* text) = 0;
    // The canvas area shows the tool's option panel.
    virtual void ShowToolPanel(Tool* tool) = 0;
    // Ends the current tool widget (Bezier, poly line) and, when asked, makes the Select tool current.
    virtual void EndToolWidget(bool selectTool) = 0;
    // The knife cuts the selected shapes along the path (page pixels at the project's size).
    virtual void CutWithKnife(EditablePath& path) = 0;
    // A new text box starts with no typing pending from the text edited before.
    virtual void ClearPendingText() = 0;
};

// How a stroke creator's element ends the drag.
enum class StrokeEnding {
    Failed, // nothing was added
    Stroke, // added; the commit may wait for the end of the stroke burst
    Shape,  // added; committed now (a pen stroke with a fill)
};

class StrokeElementCreator {
public:
    explicit StrokeElementCreator(StrokeCreationHost& host) : m_host(host) {}

    // Pencil, brush, spray, marker and crayon: the kind's record from the defaults and the effect
    // panels, the canvas's brush size, second value, colour and seed (the marker keeps its seed). The
    // element takes the path over (path is cleared).
    StrokeEnding CreateFreehandStroke(const wchar_t* key, EditablePath*& path, UndoActionGroup* group);
    // The pen: the pen settings with the canvas's size, stroke paint and the fill paint; Shape when the
    // stroke has a fill.
    StrokeEnding CreatePenStroke(EditablePath*& path, UndoActionGroup* group);
    StrokeEnding CreateCustomBrushStroke(EditablePath*& path, UndoActionGroup* group);
    // The eraser: true when something was erased.
    bool CreateEraseStroke(EditablePath& path, UndoActionGroup* group);
    // A pixel-brush element from the cells (copied); value 0 keeps the record's default.
    bool CreatePixelArtElement(const PixelCell* cells, int32_t value);
    // The text box over the drag's two anchors, or a third of the visible canvas around a click.
    void CreateTextBox(const EditablePath& path, UndoActionGroup* group);
    // Curved text along the path (simplified and smoothed first with smooth).
    void CreateCurvedText(const EditablePath& path, bool smooth, UndoActionGroup* group);
    // Preset baselines 1 arch, 2 oval, 3 triangle, 4 rectangle over the middle of the visible canvas, or
    // over a selected curved text's baseline (tool given).
    void ApplyPresetCurvedText(Tool* tool, int32_t type, UndoActionGroup* group);
    // The element the Bezier or poly-line tool finished: kind one of "pencil", "pen", "polyline",
    // "brush", "marker", "crayon", "spray". The record takes the path over (path is cleared).
    bool CreateElementFromBezierPath(EditablePath*& path, const wchar_t* kind, bool finish, UndoActionGroup* group);
    // The first figure of a traced outline through CreateElementFromBezierPath, finished.
    void ContinueBezierPath(const LGdipPath& outline, const wchar_t* kind, UndoActionGroup* group);
    // With an active area selection, gives the element an erase stroke of the selection's outline.
    void ApplySelectionMask(Element& element);

private:
    // Steps 4 to 6 of the strokes: the current layer, the selection mask, the element added.
    bool AddStroke(Element* element, UndoActionGroup* group, bool createTool, Tool** toolOut = nullptr);

    StrokeCreationHost& m_host;
};

// The preset curved-text baseline of the type over the box; empty for an unknown type.
void BuildPresetBaseline(EditablePath& path, int32_t type, const LRectF& box);
