#pragma once
// Tool: the base of every object that takes pointer and keyboard input on the canvas: the edit tool a
// selected element makes for itself, the tools the registry makes by key (Bezier, poly line, crop,
// multiple selection) and the selection widgets. A tool holds a box (centre, size and rotation in
// canvas units, y growing downwards), the element it edits (or none), the element's render cache and a
// snapshot of its rendering used while it is dragged, the snap matches of the last move and the
// switches subclasses set. The base implements the box, the arrow-key nudge, the end of a transform
// drag, the identity queries and the capability tests by kind; the element's geometry is the
// subclasses'.
//
// Every input operation reports through two outputs: needsRedraw (the canvas repaints) and changed (the
// element must take the tool's new state). The result tells whether the tool took the event.
#include "foundation/geometry/LGeometry.h"
#include "foundation/geometry/LMatrix4.h"
#include "foundation/memory/LList.h"
#include "imaging/LImage.h"

#include <cstdint>
#include <vector>

class EditablePath;
class Element;
class ElementGroup;
class LGdipPath;
class LGraphics;
class LPenStyle;
struct RenderCacheHandle;

// Kinds of tools that are bound to no element.
constexpr int32_t kCurvedTextToolKind = 13;
constexpr int32_t kMultiElementToolTypeId = 20;
constexpr int32_t kBezierToolKind = 21;
constexpr int32_t kElementSelectWidgetKind = 22;
constexpr int32_t kSelectionWidgetKind = 23;
constexpr int32_t kFillToolWidgetKind = 24;
constexpr int32_t kPolylineToolKind = 25;
constexpr int32_t kCropToolKind = 26;
constexpr int32_t kCanvasSelectToolKind = 33;
// The stack index of tools that draw over every element tool.
constexpr int32_t kTopmostStackIndex = 2147483647;
// The rotation handle's picture (PNG, RCDATA).
constexpr int kRotationHandleResource = 2204;

// Hit codes of a tool's transform box, and the kind of a transform drag.
enum TransformHandle : int32_t {
    HandleNone = 0,
    HandleTopLeft = 1,
    HandleTopRight = 2,
    HandleBottomRight = 3,
    HandleBottomLeft = 4,
    HandleLeft = 5,
    HandleTop = 6,
    HandleRight = 7,
    HandleBottom = 8,
    HandleMove = 9,
    HandleRotate = 10,
    HandleTextArea = 14,
};
// Corner and edge handles resize.
inline bool IsResizeHandle(int32_t handle)
{
    return handle >= HandleTopLeft && handle <= HandleBottom;
}

// One ruler guide as the canvas hands it to a transform drag: horizontal guides give a position on
// the y axis, vertical guides on the x axis.
struct GuideNode {
    GuideNode* next = nullptr;
    uint8_t kind = 0;
    float position = 0;
};

// The canvas's selection box record, also a snap candidate.
struct SelectionBox {
    SelectionBox* next = nullptr;
    LRectF box = {0, 0, 0, 0};
    Element* element = nullptr;
    uint8_t ownElement = 0;
    uint8_t usable = 0;

    SelectionBox() = default;
    SelectionBox(const LRectF& bounds, Element* boxElement, bool own);
    // Clears the box, then copies every field but the link.
    void CopyFrom(const SelectionBox& other);
};

class Tool {
public:
    Tool* next = nullptr; // the canvas's list of selected element tools
    uint8_t constructionFlag1 = 0;
    uint8_t constructionFlag2 = 0;
    uint8_t previewAllowed = 1;
    uint8_t previewOn = 1;
    uint8_t changed = 0;
    uint8_t snapToElements = 0; // the snapping switches of the current drag (Tool::LoadSnapSettings)
    uint8_t snapToGuides = 0;
    uint8_t snapRotation = 0;
    uint8_t keepPreviewCopies = 0;
    int32_t subclassValue = -1;
    float centreX = 0, centreY = 0;
    float width = -1, height = -1;
    int32_t snapDistances[3] = {0, 0, 0}; // to other elements, to guides (canvas units), rotation (degrees)
    ElementGroup* group = nullptr;
    LRectF boundsAtStart = {0, 0, 0, 0};
    LRectF previewBounds = {0, 0, 0, 0};
    float aspectAtStart = 1.0f;
    float minHeight = 0, minWidth = 0;
    float rotation = 0;
    uint8_t keepAspect = 0;
    uint8_t frameFlag = 0;
    float rotationAtStart = 0;
    float rotationSet = 0;
    float previewMargin = 0;
    float cornerX[4] = {0, 0, 0, 0}; // top-left, top-right, bottom-right, bottom-left
    float cornerY[4] = {0, 0, 0, 0};
    uint8_t dragging = 0;
    uint8_t previewInherited = 0;
    uint8_t subclassByte = 1;
    int32_t handle = 0;
    int32_t groupHandle = 0;
    float grabX = 0, grabY = 0;
    uint32_t strokeWidth = 1;
    RenderCacheHandle* renderCache = nullptr;
    LImage rotationImage;
    LMatrix4 previewTransform;
    float moveDx = 0, moveDy = 0;
    LPointF endPoints[2] = {{0, 0}, {0, 0}};
    float scale = -1.0f; // one screen pixel in canvas units; -1 until the canvas sets it
    float miterExtension = 0;
    uint8_t moveBand = 0;
    uint8_t editsPath = 0;
    uint8_t cornersOnly = 0;
    uint8_t keepAspectDefault = 0;
    uint8_t wideBand = 1;
    uint8_t noRotationImage = 0;
    uint8_t elementVisible = 1;
    uint8_t noHitMargin = 0;
    uint8_t vectorPreviewMark = 1;
    uint8_t livePreviewRequest = 0;
    uint8_t groupMemberEdit = 0;
    uint8_t noVectorPreview = 0;
    // Set by a tool that wants the editor to run a command (commandId) when its change is applied: the
    // editor clears it and sends the command instead of recording an edit.
    uint8_t pendingCommand = 0;
    int32_t pendingCommandId = 0;
    Element* element = nullptr;
    const wchar_t* name = L"fixme";
    const wchar_t* displayName = L"fixme";
    int32_t kind = -1;
    int32_t stackIndex = -1; // the element's place in its layer (set by the layer)
    uint8_t opacity = 255;   // the snapshot's opacity while it is dragged
    LImage snapshot;
    struct Owned {
        virtual ~Owned() = default;
    };
    Owned* overlay = nullptr; // the zoomed cached bitmap of the raster drag preview
    uint8_t fastPreviewAllowed = 1;
    Owned* previewObject = nullptr; // the prepared outline of the vector drag preview
    LList snapMatches;              // copies of SelectionBox records

    // A tool without element: the key (kept, not copied) names it; "fixme" when it is null or empty.
    explicit Tool(const wchar_t* key = nullptr, uint8_t flag1 = 0, uint8_t flag2 = 0);
    // A tool bound to an element: its type key, display name, type id and visibility.
    Tool(Element* toolElement, uint8_t flag1, uint8_t flag2, bool hasMoveBand, bool aspect, uint32_t width,
         bool withoutRotationImage);
    Tool(const Tool&) = delete;
    Tool& operator=(const Tool&) = delete;
    virtual ~Tool();

    // --- the 45 operations, in slot order after the destructor ---
    virtual void SetBounds(const LRectF& box, bool keepAsStart);
    virtual LRectF GetBounds() const;
    virtual LRectF GetBoundsAndScale(float& sx, float& sy) const;
    virtual float GetMargin() const { return 0.0f; }
    virtual float GetRotation() const { return rotation; }
    virtual void SetRotation(float degrees);
    virtual void SetScale(float s);
    virtual void AttachRenderCache(RenderCacheHandle* cache, bool allowPreview, bool showPreview);
    virtual bool ReloadSnapshot();
    virtual void ReleaseOverlay();
    virtual void TakeStateFrom(Tool& older);
    virtual bool IsSameElement(const Tool& other) const { return other.element == element; }
    virtual const wchar_t* GetName() const { return name; }
    virtual int32_t GetKind() const { return kind; }
    virtual bool IsForElement(const Element* candidate) const { return candidate == element; }
    virtual bool HasGroup() const { return group != nullptr; }
    virtual bool IsGrouped() const;
    virtual const wchar_t* GetDisplayName() const { return displayName; }
    virtual bool CanDragOnSelect() const { return true; }
    virtual bool HitTest(float x, float y) const;
    virtual bool UsesStrokeColour() const;
    virtual bool UsesFillColour() const;
    virtual bool SupportsDropShadow() const;
    virtual bool SupportsBevelEmboss() const;
    virtual bool SupportsGlow() const;
    virtual bool IsCuttableShape() const;
    virtual bool IntersectsPath(const EditablePath& path) const;
    virtual void PaintFrame(LGraphics&) {}
    virtual void DrawOutline(LGraphics&, bool) {}
    virtual bool HasPendingChange() const { return false; }
    virtual void DiscardPendingChange() {}
    virtual bool OnMouseDown(float x, float y, bool& needsRedraw, bool& changedOut);
    virtual bool OnMouseUp(float x, float y, bool& needsRedraw, bool& changedOut);
    // The guide lists are GuideNode chains (null for none); the boxes are the snap candidates of a move.
    // During a transform drag the base changes only the tool's box and asks for a repaint; the change
    // is reported once, by the release.
    virtual bool OnMouseMove(float x, float y, bool& needsRedraw, bool& changedOut, const void* horizontalGuides,
                             const void* verticalGuides, const SelectionBox* boxes);
    virtual void OnRightButtonDown(float, float, void** menu)
    {
        if (menu)
            *menu = nullptr;
    }
    virtual bool OnDoubleClick(float, float, bool& needsRedraw, bool& changedOut);
    virtual bool OnChar(int) { return false; }
    virtual bool OnKeyDown(int virtualKey, bool& needsRedraw, bool& changedOut);
    virtual bool OnKeyUp(int virtualKey, bool& needsRedraw, bool& changedOut);
    virtual void UpdateCorners();
    virtual LRectF GetRotatedBounds(const LRectF& box, float degrees) const;
    virtual bool OnCommand(int commandId, bool& needsRedraw, bool& changedOut);
    virtual void SetDefaultCursor();
    virtual void GetStrokeOvershoot(const LRectF&, float, float*, float*) const {}
    // The scale factors at which the tool shows its element over the element's own box: 1 and 1
    // (the text tool carries its own).
    virtual void GetScaleFactors(float& sx, float& sy) const
    {
        sx = 1;
        sy = 1;
    }
    // The multiple-selection tool's resize of a rich-text member: from BeginScaling to EndScaling the
    // member's text stretches with its box instead of flowing anew. Nothing in the base.
    virtual void BeginScaling() {}
    virtual void EndScaling() {}
    // Whether a handle of the tool lies at the canvas point; the tool may remember which. None in the
    // base.
    virtual bool HitTestHandle(float, float) { return false; }
    // Paints what the tool shows over the canvas (selection outlines, hover marks); nothing in the base.
    virtual void DrawOverlay(LGraphics&) {}
    // Paints the element as the tool holds it while it is edited; with highlight, the hovered part is
    // marked. Nothing in the base.
    virtual void DrawContent(LGraphics&, bool) {}
    // The tool's own command (1 undo, 2 redo in tools with an undo list of their own). Both outputs
    // are true when the tool carried a step out; the base carries none out.
    virtual bool HandleCommand(int, bool& needsRedraw, bool& changedOut)
    {
        needsRedraw = false;
        changedOut = false;
        return false;
    }

    // The tool is in the middle of editing its element: a text tool types into its text, a path tool
    // places or edits points. While a text tool edits, keys type instead of panning. False in the base.
    virtual bool IsEditing() const { return false; }

    // Takes over the geometry of a tool just made for the same element from the element as it is now
    // (after an undo or a redo, say): the box, its rotation and the stroke width, and in the kinds that
    // hold more of their element (a path, a text, a picture, painted cells) that too, so that what the
    // tool shows and writes back follows the element while this tool stays the one the canvas, the
    // panels and the editor hold. False, with nothing taken, for another element or none, for a fresh
    // tool of another kind, and while the tool is in the middle of a gesture its geometry belongs to.
    // The base takes the box (TakeBoxFrom) unless the tool is editing (IsEditing): a tool that types
    // or places points and does not say how to follow keeps its own. The caller deletes the fresh tool
    // afterwards, so what it holds may be taken from it rather than copied (a picture).
    virtual bool FollowElementTool(Tool& fresh);

    // --- non-virtual operations ---
    // The box, rotation, stroke width and visibility of a fresh tool for the same element; false, with
    // nothing taken, for another element or none.
    bool TakeBoxFrom(const Tool& fresh);
    LRectF GetBoundsWithMargin() const;
    // The box or the rotation differs from those at the start of the drag (after one, of the last change).
    bool BoxChangedSinceStart() const;
    // The unrotated box by its edges; remember makes it the box at the start of the interaction.
    void SetBox(float left, float top, float right, float bottom, bool remember)
    {
        SetBounds(LRectF{left, top, right, bottom}, remember);
    }
    void GetBox(LRectF& out) const { out = GetBounds(); }
    // Strokes the path one pixel wide in white, then in grey (128, 128, 128) dashed 4 on 4 over it.
    static void DrawSelectionOutline(LGraphics& graphics, const LGdipPath& path);
    // The box grown by everything the frame paints (bands, stroke, rotation handle, 6 screen pixels).
    LRectF GetHandleFrame(float zoom) const;
    void FreezePreviewBounds();
    int32_t GetGroupId() const;
    void FinishMemberDrag();
    bool HasEditableBounds() const;
    bool IsGroupMemberEdit() const { return HasGroup() && groupMemberEdit; }
    bool SupportsRotatePanel() const;
    SelectionBox MakeSelectionBox(bool own) const;
    // A point in canvas units mapped into the unrotated frame of the box (rotated back about the centre).
    LPointF ToUnrotatedFrame(float x, float y) const;

    // --- transform handles and snapping (ToolTransform.cpp) ---
    // The snapping switches and distances of section "Options", read at the start of every drag.
    void LoadSnapSettings();
    // The handle under the canvas point.
    int32_t HitTestTransformHandle(float x, float y) const;
    // Hit test, then the cursor of the handle (the resize cursors turn with the box).
    void UpdateTransformCursor(float x, float y);
    // True when the two points lie more than the screen pixels apart on either axis.
    bool MovedBeyond(float x0, float y0, float x1, float y1, float pixels) const;
    // The point in the box, or (unless noHitMargin) in the box grown by 8 screen pixels.
    bool ContainsPointWithMargin(const LRectF& box, float x, float y) const;
    // One screen pixel in canvas units (1 until the canvas sets the scale).
    float PixelSize() const { return scale > 0.0f ? scale : 1.0f; }

    // --- frame painting (ToolFrame.cpp); graphics in canvas units ---
    // The frame of the shape and ellipse tools: the miter extension of the sharpest corner, then the
    // box with handles (a frame element's box without them; the snap frame during a snapping move).
    void PaintTransformFrame(LGraphics& graphics, uint32_t sharpCornerCount, float cornerAngle);
    void DrawTransformBox(LGraphics& graphics, bool cornerHandles, bool withRotationImage, bool band, const LRectF& box,
                          bool bandStrong, bool bandWide, bool centreMark);
    // The box of a move with element snapping: alignment lines to the boxes snapped to, blue handles.
    void DrawMoveSnapFrame(LGraphics& graphics);
    // For a dragged point: the alignment lines to the matched boxes within 0.1 units of it.
    void DrawSnapLinesForPoint(LGraphics& graphics, LPointF point);
    // The I-shaped bracket along an alignment at the position over the other box.
    void DrawSnapMarker(LGraphics& graphics, float position, bool vertical, const LRectF& other) const;
    void DrawHandle(int shape, LGraphics& graphics, int angle, float x, float y) const;
    bool HitTestHandleKind(int shape, int angle, float x, float y, float px, float py) const;
    void DrawElementOutline(LGraphics& graphics, const LGdipPath& path, float width, bool highlight) const;
    void DrawScaledLine(LGraphics& graphics, float x1, float y1, float x2, float y2, uint32_t colour,
                        float pixels) const;
    void StrokeScaledPath(uint32_t colour, LGraphics& graphics, const LGdipPath& path, float pixels,
                          const LPenStyle* style) const;

    // --- drag preview (ToolPreview.cpp); page origin in window pixels ---
    // In place of the element's cached image while the box is dragged: drawn live, as vectors through
    // the interim transform, or as the snapshot through it.
    void PaintTransformPreview(LGraphics& graphics, float x, float y, float zoom);
    void PaintPreview(LGraphics& graphics, float x, float y, float zoom);
    void PaintPreviewForced(LGraphics& graphics, float x, float y, float zoom, bool keepFlag);
    void PaintOverlayScaled(LGraphics& graphics, float x, float y, float zoom);
    void PaintElementScaled(LGraphics& graphics, float x, float y, float zoom);
    void PaintVectorPreview(LGraphics& graphics, float x, float y, float zoom);
    void PaintLinePreview(LGraphics& graphics, float x, float y, float zoom);
    void PaintRasterPreview(LGraphics& graphics, float x, float y, float zoom);
    // Whether the canvas shows this tool's preview in place of its element's image: a drag is in
    // progress, or it ended and the element has not taken the change yet, and the tool has a preview
    // (HasTransformPreview).
    bool ShowsTransformPreview() const { return element && (dragging || changed) && HasTransformPreview(); }
    // False for a tool whose element asks the canvas to paint no transform preview of it: the element
    // stays drawn where it is until it takes the change. True in the base.
    virtual bool HasTransformPreview() const { return true; }

protected:
    void LoadRotationImage();
    void ClearSnapMatches();
    bool DragResize(float x, float y, const GuideNode* horizontal, const GuideNode* vertical);
    bool DragMove(float x, float y, const GuideNode* horizontal, const GuideNode* vertical, const SelectionBox* boxes);
    void DragRotate(float x, float y);

    friend bool SnapRectToElements(Tool& tool, LRectF& box, const SelectionBox* boxes);
    friend bool SnapPointToElements(const SelectionBox* boxes, Tool& tool, LPointF& point);
};

// The outline of an area selection: the path stroked 2 units wide in white, then in grey (128, 128, 128)
// dashed 4 on 4 (pen widths) from the dash offset, which the selection widgets advance to animate it.
void DrawMarchingAntsPath(LGraphics& graphics, const LGdipPath& path, float dashOffset);
// Rotates the point about the centre by the degrees (clockwise on screen); nothing for 0.
LPointF RotatePointAbout(LPointF point, LPointF centre, float degrees);
// The bounding box of the box turned about its centre.
LRectF GetRotatedBounds(const LRectF& box, float degrees);
// Snapping: each changes its box or point in place and answers whether it snapped. The element
// snaps record the boxes matched in the tool's snapMatches.
bool SnapRectToElements(Tool& tool, LRectF& box, const SelectionBox* boxes);
bool SnapPointToElements(const SelectionBox* boxes, Tool& tool, LPointF& point);
bool SnapRectToGuides(const Tool& tool, LRectF& box, const GuideNode* horizontal, float distance,
                      const GuideNode* vertical);
bool SnapPointToGuides(LPointF& point, float distance, const GuideNode* horizontal, const GuideNode* vertical);
// Rounds to the nearest half and then up to a whole number when it is not one (the rule of snap
// offsets and handle margins).
float RoundToHalfThenUp(float value);
// The painter of a styled outline that the vector drag preview uses (the raster target's), installed by
// the canvas; the previous one is answered. Without one the vector preview draws nothing.
struct StyledPath;
void (*SetToolStyledPathPainter(void (*painter)(LGraphics&, const StyledPath&)))(LGraphics&, const StyledPath&);
// The keys as the tools read them: each -1 the keyboard's (the default), 0 up, 1 down.
void SetToolKeyStateForTesting(int shift, int ctrlOrAlt);
bool IsToolShiftDown();
bool IsToolCtrlOrAltDown();

// The canvas installs what Tool::SetDefaultCursor shows (the cursor of the current cursor kind); the
// previous hook is answered. Without one the base shows nothing.
void (*SetToolDefaultCursorHook(void (*hook)()))();

// The cursors a tool shows on the canvas while it takes pointer input.
enum class ToolCursor : int32_t { Cross, Hand, OpenHand, Grab, SizeNwse, SizeNesw, SizeWe, SizeNs, Move };
// The canvas installs what shows a tool cursor; the previous hook is answered. Without one, tools show
// nothing.
void (*SetToolCursorHook(void (*hook)(ToolCursor)))(ToolCursor);
// Shows the cursor through the installed hook.
void ShowToolCursor(ToolCursor cursor);

// Left, horizontal centre, right, top, vertical centre, bottom: the values snapping compares.
void GetAlignmentValues(float left, float top, float right, float bottom, float out[6]);
