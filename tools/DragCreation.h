// Element creation from a drag: the canvas hands the editor the drag as a path (page pixels, two
// anchors for boxes and lines) and the creator turns it into a new element of the current tool's kind
// on the current layer, as one undo step, and selects it. Box shapes snap their edges to pixel
// centres; a click (no drag) makes a box of the last shape's size, or a third of the visible canvas.
#pragma once

#include "foundation/geometry/LGeometry.h"

#include <memory>

struct DragShapeKind;
class EditGuard;
class EditablePath;
class PaintValue;
class PenProperties;
class StrokeCreationHost;
class StrokeElementCreator;
class Element;
class Layer;
class ProjectDocument;
class Tool;
class ToolPanelHost;
class UndoActionGroup;

// What creation needs of the editor.
class DragCreationHost {
public:
    virtual ~DragCreationHost() = default;
    virtual ProjectDocument* CurrentDocument() = 0;
    virtual ProjectDocument* BeginEdit(std::unique_ptr<EditGuard>& slot) = 0;
    virtual Layer* CurrentLayer() = 0;
    // False, after saying so, when the current layer is locked.
    virtual bool CheckLayerUnlocked() = 0;
    virtual void RefreshSelectionState() = 0;
    // A new layer "Layer %d" on top, its creation step in the group; it becomes current.
    virtual Layer* AddLayerForCreation(UndoActionGroup* group) = 0;
    // The layers panel shows the layer's elements again.
    virtual void RefreshLayer(Layer* layer) = 0;
    // The element's edit tool becomes current (the host owns it from then on).
    virtual void SelectElement(Tool* tool, bool addToSelection) = 0;
    virtual float CanvasZoom() = 0;
    // The visible part of the canvas, canvas units.
    virtual void GetVisibleSize(float& width, float& height) = 0;
    virtual ToolPanelHost* PanelHost() = 0;
    virtual const wchar_t* ToolKey() = 0;
    // The canvas area's mirror mode: 0 off, 1 top to bottom (a horizontal axis), 2 left to right.
    virtual int MirrorMode() = 0;
    // The mirrored path the canvas collected during the drag (taken over), null without a mirror axis.
    virtual EditablePath* TakeMirroredPath() = 0;
};

// A box drag that did not move: no width and no height at the zoom (1 at zoom 8 or more), each at most
// one screen pixel.
void IsClickWithoutDrag(const LRectF& box, float zoom, bool& noWidth, bool& noHeight);
// Whether a shape with this stroke (paint, width) and fill (null: none) shows: its stroke has a colour
// and a width, or it has a fill with a colour. A shape that would not show makes the panel host warn
// (when given): with a width above 0 about the opacity, else about the empty shape.
bool CheckShapeVisible(const PaintValue& stroke, float strokeWidth, const PaintValue* fill, ToolPanelHost* host);
// The star's outline in the box: the five corners of a five-sided polygon turned half a turn, with the
// crossings of its diagonals between them, closed (11 anchors).
EditablePath* BuildStarOutline(const LRectF& box, uint32_t width, uint32_t height);
// The speech bubble's outline in the box with its tail at the position (0 to 3; any other: no tail).
EditablePath* BuildBubbleOutline(const LRectF& box, int32_t tailPosition, uint32_t width, uint32_t height);
// Whether the paint shows anything: a pattern, a gradient or a colour that is not transparent.
bool PaintHasColour(const PaintValue& paint);
// The outline (owned from here) becomes the pen record's path exactly as it is: input path and drawn
// path, no smoothing. False (record unchanged) without an outline.
bool PenRecordWithOutline(PenProperties& record, EditablePath* outline);
// The curved text's drag: false without anchors; a single anchor, or a drag less than 5 wide and less
// than 5 high, gets an anchor at the first plus (20, 20).
bool FixCurvedTextPath(EditablePath& path);
// An edge moved to the nearest pixel centre: RoundFloat(x + 0.5) - 0.5.
float SnapToPixelCentre(float x);

// Asks the exact size of a shape drawn with the feature "wb7l" on: the tool key, whether the shape is a
// circle (its sides stay equal), the project's resolution and the drawn size in, the accepted size in
// pixels out; false cancels the shape. Installed by the shell; without it shapes keep the drawn size.
using ShapeSizeQuery = bool (*)(const wchar_t* toolKey, bool circle, int resolution, float& width, float& height);
// Installs the query and answers the previous one.
ShapeSizeQuery SetShapeSizeQuery(ShapeSizeQuery query);

class DragElementCreator {
public:
    explicit DragElementCreator(DragCreationHost& host) : m_host(host) {}

    // The creators of the strokes, text, eraser and knife, and their host (both null until set: such
    // keys then make nothing).
    void SetStrokeCreator(StrokeElementCreator* strokes, StrokeCreationHost* host)
    {
        m_strokes = strokes;
        m_strokeHost = host;
    }

    // Creates the element of the current tool key from the drag. path and mirroredPath are the caller's
    // (a creator may take one over and clear it). True when the document must be committed now.
    bool CreateElementFromDrag(EditablePath*& path, EditablePath*& mirroredPath);

    // The size of the last box shape created, 0 x 0 at first.
    float lastShapeWidth = 0.0f;
    float lastShapeHeight = 0.0f;

private:
    // The drawn shapes (line, rectangles, ellipses, polygon, triangle, star, bubble), one row a kind:
    // the drag gives the box, the kind its record and element; true when an element was added.
    bool CreateShapeFromDrag(EditablePath* path, UndoActionGroup* group, const DragShapeKind& shape);
    // The box of a box-shape drag (steps 1 to 6 of the box shapes); false when nothing is to be made.
    bool GetDragBox(const EditablePath* path, bool rectangle, bool circle, bool snap, LRectF& box, LPointF& start,
                    LPointF& end);
    // Adds the element to the current layer, selects it (not while mirroring) and remembers a box
    // shape's size.
    bool AddCreatedElement(Element* element, UndoActionGroup* group, bool rememberSize);
    // The ending of a stroke: true (commit now) when a visible layer lies above the current one, else
    // the commit is deferred to the end of the stroke burst.
    bool EndStroke();

    DragCreationHost& m_host;
    StrokeElementCreator* m_strokes = nullptr;
    StrokeCreationHost* m_strokeHost = nullptr;
};
