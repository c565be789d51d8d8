#pragma once
// Project: one canvas the user edits: its size, resolution and background colour, the guides drawn
// over it, the groups its elements belong to, the stack of layers (bottom first) and its undo history.
//
// Results of the file and drawing operations go into the caller's integer and are returned: 0 done,
// 1 stopped by the task context, or a layer's non-zero result passed up unchanged.
#include "document/history/UndoHistory.h"
#include "foundation/geometry/LGeometry.h"
#include "imaging/LImage.h"

#include <windows.h>

#include <cstdint>

class ChunkHeader;
class ChunkReader;
class ChunkWriter;
class DrawTarget;
class EditablePath;
class Element;
class ElementGroup;
class ElementMultiSelectTool;
class Layer;
class LTaskContext;
class PaintValue;
class Tool;
class UndoActionGroup;
struct EraseStroke;

// Size of a project's name and path buffers (259 characters and the terminator).
constexpr uint32_t kProjectNameSize = 260;

// One guide line: an x position for a vertical guide, a y position for a horizontal one.
struct ProjectGuide {
    ProjectGuide* next = nullptr;
    uint8_t shown = 1; // both marks are set whenever a guide is made; not saved
    float position = 0;
    uint8_t marked = 1;
};

struct BannerLayout;

class Project {
public:
    Project* next = nullptr;    // the next (older) project of the owning document
    bool embedSvgImages = true; // the SVG writer's last answer; not saved
    int32_t width = 1024;
    int32_t height = 768;
    int32_t resolution = 72; // pixels per inch
    float zoom = -1.0f;      // the canvas zoom while another project is current; -1 before first shown
    int32_t scrollX = 0;
    int32_t scrollY = 0;
    int32_t nextLayerNumber = 1;       // a new layer is named "Layer %d" with it
    uint32_t background = 0xFF000000u; // bytes blue, green, red, alpha: opaque black
    Layer* layers = nullptr;           // the bottom layer first
    ElementGroup* groups = nullptr;    // newest first
    UndoHistory history;
    wchar_t name[kProjectNameSize] = {};
    wchar_t filePath[kProjectNameSize] = {};
    ProjectGuide* verticalGuides = nullptr;
    ProjectGuide* horizontalGuides = nullptr;
    LImage composite;         // the render thread's latest rendering; freed by every change
    Tool* editTool = nullptr; // the editor's tool over the selected element; not owned

    // The load form: the defaults above, the name copied (259 characters at most, null as empty) and
    // one layer named "Layer". Projects read from a file or made by the SVG reader start so.
    explicit Project(const wchar_t* projectName);
    // The new form: size, resolution and background (bytes blue, green, red, alpha) from the caller;
    // one layer named "Layer" only with the flag.
    Project(const wchar_t* projectName, int32_t canvasWidth, int32_t canvasHeight, int32_t canvasResolution,
            uint32_t backgroundPixel, bool withLayer);
    Project(const Project&) = delete;
    Project& operator=(const Project&) = delete;
    // Frees the composite and the guides, destroys the history, the groups and every layer.
    ~Project();

    // Copies the path; a project without a name takes the file name without folder and extension.
    void SetFilePath(const wchar_t* path);
    // The top layer, or null.
    Layer* GetLastLayer() const;
    uint32_t CountLayers() const;
    // Appends at the top.
    void AppendLayer(Layer* layer);
    void DeleteAllLayers();
    void InvalidateComposite();

    // A guide made at the front of its list; false, with the list unchanged, when memory runs out.
    bool AddVerticalGuide(float x);
    bool AddHorizontalGuide(float y);
    // Takes ownership of the group and puts it at the head of the list.
    void AddGroup(ElementGroup* group);
    // The group of that id, or null.
    ElementGroup* FindGroup(int32_t id) const;
    // One more than the largest group id present, 1 without groups: ids stay unique after a reload
    // has reversed the list.
    int32_t GetNextGroupId() const;

    // The saved state, answered from the history's saved marks: true when nothing is recorded, else
    // whether the newest done action (or, with every action undone, the state before them all) was
    // the one saved.
    bool IsAtSavedState() const { return history.IsAtSavedState(); }
    void MarkSavedState() { history.MarkSaved(); }

    // Guide lists: first chooses the vertical guides (chunk 22), else the horizontal ones (chunk 23).
    // CopyGuides empties out, then puts a copy of each guide at its front, so the copy runs in reverse
    // order (copying twice restores it); false, with out holding what was copied, when memory runs out.
    bool CopyGuides(ProjectGuide*& out, bool first) const;
    // Empties the chosen list, then puts a copy of every guide of the chain from cursor on whose
    // "shown" mark is set at its front (reversing the chain). False when memory runs out.
    bool SetGuides(const ProjectGuide* cursor, bool first);
    // Frees a chain of guides and leaves the head null.
    static void FreeGuideList(ProjectGuide*& head);

    // Layer and canvas operations. Positions count from the bottom layer (0). "Recorded" means one
    // step in the history (UndoHistory::Record, wake on unless said otherwise); operations taking an
    // undo container add their action to it instead when one is given. Operations naming a layer
    // that is not in the project do nothing and report false or null.

    // Position of the layer from the bottom, -1 when it is not in the project.
    int32_t IndexOfLayer(const Layer* layer) const;
    // Unlinks the layer without any check of the count; false when it is not in the project.
    bool UnlinkLayer(Layer* layer);
    // atFront: the layer becomes the bottom layer (the head of the chain), else the top one. With
    // recordUndo a "Layer Creation" at 0 or count - 1 goes into the container, or is recorded (wake
    // on) without one.
    void AddLayer(Layer* layer, bool recordUndo, UndoActionGroup* undo, bool atFront);
    void InsertLayer(Layer* layer, bool recordUndo, UndoActionGroup* undo, bool atBottom)
    {
        AddLayer(layer, recordUndo, undo, atBottom);
    }
    // The layer goes in front of the layer now at that position; past the end or -1 puts it on top.
    void InsertLayerAt(Layer* layer, int32_t position);
    // Refused (null) for the last layer. With record, a "Layer Deletion" owns the layer from then on;
    // without, the caller gets it.
    Layer* RemoveLayer(Layer* layer, bool record);
    // A copy named "<name> - Copy" put on top, recorded as "Layer Duplication".
    Layer* DuplicateLayer(Layer* layer);
    // A copy with the source's name linked right above the reference layer, recorded as a creation.
    Layer* InsertLayerCopyAbove(const Layer* source, Layer* reference);
    // A copy named "<name> - Copy" that is neither inserted nor recorded.
    Layer* MakeLayerCopy(const Layer* layer);
    // Copies this project's layers that hold elements onto the target's top, bottom first; an empty
    // top layer is copied only into a target without layers.
    void CopyLayersInto(Project& target) const;
    // The upper layer's elements go in front of the lower layer's and the upper layer leaves the
    // project. Refused (null) unless upper is directly above lower. With record a "Merge Layers"
    // (wake off) keeps the emptied upper layer; without, it is deleted. Result: the lower layer.
    Layer* MergeLayers(Layer* upper, Layer* lower, bool record);
    // The merge itself, never recorded and deleting nothing; false when refused.
    bool MergeLayerInto(Layer* upper, Layer* lower);
    // Moves the layer in front of the layer now at that position (on top past the end); not undoable.
    void MoveLayer(Layer* layer, int32_t position);
    // At most 259 characters kept; "Layer Rename" with record.
    void RenameLayer(Layer* layer, const wchar_t* newName, bool record);
    // Always recorded.
    void SetLayerOpacity(Layer* layer, uint8_t opacity);
    void SetLayerLock(Layer* layer, bool locked);
    // Not undoable; the blended elements of the layers above are invalidated.
    void SetLayerVisibility(Layer* layer, bool visible);
    // Gives every plain element of the layer the cache-when-plain flag.
    void SetCacheWhenPlain(bool flag, Layer* layer);
    // Invalidates the blended and sketch elements of every other layer holding visible ones; true
    // when one was invalidated.
    bool InvalidateBlended(const Layer* exceptLayer);
    // Keeps the area (canvas coordinates) as the new canvas: the size becomes the rounded width and
    // height and every element moves by minus the top-left corner; with fitBackground the first
    // background rectangle is refitted instead. Recorded as one "Crop" step.
    void Crop(float left, float top, float right, float bottom, bool fitBackground, bool record);
    // Resize Canvas: the canvas becomes the area given in the old coordinates (it may reach past the old
    // canvas), the elements keep their place relative to it and the first background rectangle is
    // refitted. Recorded as one "Resize" step.
    void ResizeCanvas(const LRectF& area, bool record);
    // Scales every element by the ratio of the sizes; "Resize" recorded with wake off.
    void Resize(int32_t newWidth, int32_t newHeight, int32_t newResolution, bool record);
    // colour is a COLORREF (red in the low byte); erase strokes take the new colour.
    void SetBackgroundColor(uint32_t colour, uint8_t alpha, bool record, UndoActionGroup* undo);
    // The background colour as a COLORREF.
    uint32_t GetBackgroundColorRef() const;
    // Gives a copy of the stroke, in the background colour, to the layer's elements it meets. Without
    // a group one "Erase content" step is recorded; a group is recorded the first time only. False
    // when no element took the stroke; true when the layer is not in the project.
    bool EraseContent(HWND parent, const EraseStroke& stroke, Layer* layer, UndoActionGroup* group);
    bool HasVisibleElement() const;
    // The layer's elements when the layer is in the project, else null.
    Element* GetLayerElements(const Layer* layer) const;

    // Element operations; the element and group actions they record are one step each.

    // Appends the element at the front of the layer ("<name> Creation"); into the container when
    // given (recording the container first when it is not in the history yet), else recorded with
    // wake off.
    // With createTool the result is the element's new edit tool (the caller's), else null.
    Tool* AddElement(Element* element, Layer* layer, bool createTool, bool record, UndoActionGroup* undo);
    // Appends a chain of new elements (linked through next) in order, as one "Add New Elements" step.
    // Result: a multi-element tool over the tools the elements made (the caller's), null when none did.
    ElementMultiSelectTool* AddElements(Element* chain, Layer* layer);
    // Puts the element just behind the given one (at the back when that is the backmost, at the front
    // without one), recorded like AddElement.
    void InsertElementBefore(Element* element, Element* before, Layer* layer, UndoActionGroup* undo);
    // Takes the element out of the first layer that holds it, as "<name> Deletion" into the container
    // or recorded; false when no layer holds it.
    bool DeleteGivenElement(Element* element, UndoActionGroup* undo);
    // The same for the first element the tool edits, from the bottom layer up.
    bool DeleteElement(const Tool* tool, UndoActionGroup* undo);
    // The first element of the layer, back to front, that the tool edits, or null.
    static Element* FindToolElement(const Layer* layer, const Tool* tool);
    // The element the tool edits gives its place (and blend mode) to the new one. With record a
    // deletion and a creation go into the container (or one "Replace Element" step). With makeTool
    // the result is the new element's edit tool at the old tool's position, else null. Null and
    // nothing changed when the layer holds no element of the tool.
    Tool* ReplaceElement(Element* replacement, const Tool* tool, Layer* layer, bool makeTool, bool record,
                         UndoActionGroup* undo);
    // Deletes the element the project's edit tool edits, from the bottom layer up; when it is its
    // layer's only element the layer goes instead (a "Layer Deletion" into the container when given),
    // unless it is the last layer. A layer "Background Image" that loses an element is renamed
    // "Layer <n>" with the next layer number. False without an edit tool or its element.
    bool DeleteSelectedElement(UndoActionGroup* undo);
    // Hands the tool's edits back to its element; true when it changed (the composite is freed).
    bool ApplyEditTool(Tool* tool, Layer* layer, bool record, UndoActionGroup* undo);
    // Asks for the cached renders not ready of the elements the tool edits in the layer.
    bool RequestToolElementRenders(Layer* layer, const Tool* tool);
    // A new path of the outline of the tool's element (Element::ConvertToPath at the canvas size).
    EditablePath* ConvertToolElement(const Layer* layer, const Tool* tool, float* strokeWidth,
                                     uint32_t* strokeColour) const;
    // Sets the blend mode of the tool's element with the element's own undo record.
    bool SetToolElementBlendMode(Layer* layer, const Tool* tool, int32_t mode);
    // True when the tool's element has an inner or outer glow.
    bool ToolElementHasGlow(const Layer* layer, const Tool* tool) const;
    // The union of the bounds of the elements the tool edits in the layer; all zero when the layer is
    // not in the project or holds none.
    LRectF GetToolElementsBounds(const Layer* layer, const Tool* tool) const;
    // The picture of the elements the tool edits, in the first layer holding one, on white with alpha
    // 0, at their bounds' rounded size; the target is sized from the bounds, so an element larger
    // than the canvas, or off it, comes out whole. False (output empty) when nothing was drawn.
    // With backdropOnly the output is instead the backdrop of the tool's element, from the first
    // layer, bottom up, that gives one.
    bool RenderToolElements(LImage& output, const Tool* tool, bool backdropOnly = false);
    // Takes out the empty text elements of every layer into the group (made on first need); a
    // recovery copy is asked for and the composite freed when one went. True when one went from a
    // layer other than the given one.
    bool DeleteEmptyTextElements(const Layer* layer, UndoActionGroup*& group);

    // Without an edit tool, the tool of the first background rectangle, from the bottom layer up,
    // becomes the project's edit tool (the editor takes it over, as with every edit tool).
    void SelectBackground();
    // True when a visible element carries a raster picture of its own.
    bool HasEmbeddableImages() const;
    // True when a visible element is a vectorized image.
    bool HasVectorizedImage() const;
    // With an edit tool: a copy of the fill paint (free it with DeletePaintValue) of the element it
    // edits, in the first layer holding it whose element has one / that layer. Null otherwise.
    PaintValue* GetBackgroundFill() const;
    Layer* FindBackgroundLayer() const;
    // Moves the element to that position counted from the front of the target layer, adding a
    // transfer action to the container; false when the element or the target is not in the project.
    bool TransferElement(Element* element, int32_t positionFromFront, Layer* target, UndoActionGroup* undo);
    // Flips the element's visibility; blended elements above it are invalidated.
    bool SetElementVisibility(Element* element, UndoActionGroup* undo);
    // A merged group takes the name in place of its element.
    bool RenameElementOrGroup(Element* element, const wchar_t* newName, UndoActionGroup* undo);
    uint32_t CountVisibleElements(const Layer* layer) const;
    // A new group at the head of the list with one more than the largest id present (1 without
    // groups), named "Group_<id>" or "Merged Elements_<id>" without a name. Null when memory runs out.
    ElementGroup* CreateGroup(bool merged, bool keepTogether, const wchar_t* groupName, int32_t* id);
    // Makes a group of the project merged and renames it, with a "Group Renaming" in the container.
    void MarkGroupMerged(ElementGroup* group, UndoActionGroup* undo);
    // Clears the keep-together flag when set, with a "Group Renaming" in the container.
    void ReleaseKeepTogether(ElementGroup* group, UndoActionGroup* undo);

    // The project record (the payload of chunk 2).
    int Write(int* result, LTaskContext* task, ChunkWriter& writer);
    // Reads the children of the project chunk header gives. The layers are replaced by the file's;
    // guides and groups come back in the reverse of their written order.
    int Read(int* result, LTaskContext* task, ChunkReader& reader, ChunkHeader& header);

    // Fitting a copied design to a banner layout's canvas (ProjectFit.cpp); no undo is recorded.
    // Blocks of the design over all layers, elements back to front: picture blocks (a rectangle of a
    // keep-together group leads its group) and text blocks (rich and curved text, one per group).
    void CountFitItems(int32_t& textBlocks, int32_t& pictureBlocks) const;
    // First pass: keep-together groups and ungrouped text go into the layout's text and picture areas.
    // textAreaUsed becomes -1 when a text block went into the text area (else 0); penPictureCount is
    // the number of filled pen strokes for the picture area, or -1 when picture blocks took it.
    void FitBlocks(const BannerLayout& layout, int32_t& textAreaUsed, int32_t& penPictureCount);
    // Second pass over every layer but the one holding the edit tool's element: filled pen strokes go
    // into the picture area, large elements are scaled with the canvas and centred, the rest are
    // spread over anchor boxes. oldCanvas is the canvas the design was made on.
    void FitOthers(const BannerLayout& layout, int32_t textAreaUsed, int32_t penPictureCount, const LRectF& oldCanvas);

    // Draws the visible layers onto the target, from the bottom. With a split layer, the layers
    // below it (stop flag set) or above it (flag clear) are drawn; the split layer itself never is.
    int Render(int* result, LTaskContext* task, DrawTarget* target, Layer* splitLayer, bool stopAtSplit,
               bool useCaches);
    // Renders every layer into its own bitmap at the canvas size. A layer that cannot be drawn is left
    // without a bitmap and the others are still rendered; the result is then 2 (ElementDrawFailure.h
    // names the element when a target could not draw it). 1 on a stop request.
    int RenderLayerBitmaps(int* result, LTaskContext* task);
    // The flat picture of the layered writers: the canvas filled with the background colour and the
    // visible layers' bitmaps (rendered where missing) composed over it from the bottom. 2 when the
    // output image could not be made.
    int CompositeLayerBitmaps(int* result, LTaskContext* task, LImage& output);
    // One layer's picture at the canvas size, drawn through the element caches: 2 when the layer is
    // not in the project or could not be drawn, 1 on a stop request before it is reached.
    int RenderLayerImage(int* result, LTaskContext* task, Layer* layer, LImage& output);
    // Gives every visible element that is composed over what lies beneath it (a blend mode, a sketch)
    // a fresh copy of that backdrop; nothing when the top layer is empty or no such element exists.
    void RefreshBlendBackdrops(LTaskContext* task);

private:
    // Crop and ResizeCanvas: the area becomes the canvas; recorded under the step's name when one is given.
    void ChangeCanvasArea(const LRectF& area, bool fitBackground, const wchar_t* stepName);
};
