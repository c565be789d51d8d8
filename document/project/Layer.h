#pragma once
// Layer: one level of a project's stack, a named, lockable, hideable list of elements drawn at one
// opacity. The layer owns its elements, back to front (the head is the backmost and drawn first),
// and keeps a render-cache handle of its own for the last drawing of the whole layer.
//
// Results of the drawing and file operations go into the caller's integer and are returned: 0 done,
// 1 stopped by the task context, 2 (or an element's own non-zero value) failed.
#include "document/render/RenderCacheHandle.h"
#include "foundation/geometry/LGeometry.h"
#include "imaging/LImage.h"

#include <windows.h>

#include <cstdint>
#include <vector>

class ChunkHeader;
class ChunkReader;
class ChunkWriter;
class DrawTarget;
class Element;
class ElementGroup;
class LTaskContext;
class Tool;
class UndoActionGroup;
struct EraseStroke;
class UndoList;

// Size of a layer's name buffer (259 characters and the terminator).
constexpr uint32_t kLayerNameSize = 260;

struct FitPass;

class Layer {
public:
    Layer* next = nullptr; // the layer above this one in the project
    bool locked = false;
    bool visible = true;
    bool holdsFrame = false; // set when a picture frame enters the layer
    bool current = false;    // the one layer the editor treats as current
    uint8_t opacity = 255;
    wchar_t name[kLayerNameSize] = {};
    RenderCacheHandle cacheHandle;
    Element* elements = nullptr; // backmost first
    LImage bitmap;               // a rendering at canvas size for the file and layered writers; else empty

    // Copies at most 259 characters of the name (null counts as empty); registers the handle.
    explicit Layer(const wchar_t* layerName);
    Layer(const Layer&) = delete;
    Layer& operator=(const Layer&) = delete;
    // Drops the render requests naming the layer (waiting for a render of it), deletes every element and
    // releases the handle.
    virtual ~Layer();

    // Draws the visible elements back to front onto the target (opacity groups, translations for
    // bitmap-cached elements, blended elements rasterised on targets that need it). changedBelow
    // (may be null) carries the first cache miss up to the layers above.
    virtual int Draw(int* result, LTaskContext* task, DrawTarget* target, float x, float y, float width, float height,
                     bool storeInCache, bool useElementCaches, bool refreshBackdrops, bool* changedBelow,
                     bool moreLayersFollow);
    // The layer record (the payload of chunk 3). The bitmap, when it holds pixels, is written as a PNG
    // record and then freed.
    virtual int Write(int* result, LTaskContext* task, ChunkWriter& writer);
    // Reads the children of the layer chunk header gives; elements get the undo list. The stored
    // bitmap is never read back: a layer is rebuilt from its elements.
    virtual int Read(int* result, LTaskContext* task, ChunkReader& reader, ChunkHeader& header, UndoList* undoList);

    // Links the element at the front-most end (null is ignored).
    void AppendElement(Element* element);
    // The same without the walk to the end: last is the front-most element (null for an empty layer)
    // and becomes the new one. For readers that append many elements in a row.
    void AppendElementAfterLast(Element* element, Element*& last);
    // After the predecessor; null makes the element the backmost, a predecessor not in the list the
    // front-most.
    void InsertElementAfter(Element* element, Element* predecessor);
    // Unlinks the element; predecessor (may be null) receives the element before it, null when it
    // was the backmost. Null when the element is not in the layer.
    Element* RemoveElement(Element* element, Element** predecessor);
    uint32_t CountElements() const;
    // Index from the back, -1 when the element is not in the layer.
    int32_t IndexOf(const Element* element) const;
    Element* GetLastElement() const;

    // A new layer with the source's locked, visible and opacity values, named "<name> - Copy" with the
    // flag, and clones of the source's elements in order (those that cannot be cloned are left out),
    // each with the undo list and its source's group. Null when memory runs out.
    static Layer* Duplicate(const Layer& source, UndoList* undoList, bool copyName);

    // Refused (false) for a null element or an empty name. With an undo container the change is
    // recorded first; the element's custom-name flag is raised.
    bool RenameElement(Element* element, const wchar_t* newName, UndoActionGroup* undo);
    // Flips the element's visibility. In a merged group every element of the group in this layer
    // flips with it and all keep the group; otherwise the element leaves its group. Each flipped
    // element's change is recorded when an undo container is given. False when the element is not here.
    bool ToggleElementVisibility(Element* element, UndoActionGroup* undo);
    // Invalidates the cached results of the visible blended and sketch elements in front of the given
    // one (all of them for null), then the layer's; nothing when the layer has none.
    void InvalidateBlendedAbove(const Element* element);
    // Asks again, several times for the heavier stroke kinds, for every cached render not ready.
    void RequestStrokeRenders();

    // Gives the stroke to every element whose bounds meet the stroke's, with undo, after checking that
    // about 20 bytes per covered pixel fit into half the available memory and onto the user data
    // folder's disk; a refused retry question ends the operation, and elements already erased keep
    // their strokes. True when an element took the stroke.
    bool AddEraseStroke(HWND parent, const EraseStroke& stroke, UndoActionGroup* undo);

    // Moves the element so that it stands at that position counted from the front (0 the front-most;
    // a position at or past the count makes it the backmost), with an "... Transfer and Reordering"
    // step in the undo container when one is given. False when the element is not in the layer.
    bool MoveElement(Element* element, int32_t positionFromFront, UndoActionGroup* undo);
    // Closes up the group's elements: while another element stands between two of them, the first such
    // element from the back is moved just behind the group's backmost element. True when one moved.
    bool GatherGroup(const ElementGroup* group, UndoActionGroup* undo);

    // Refits the first background rectangle from the old canvas rectangle to the new one, recorded
    // into the container when given; false when the layer has none.
    bool FitBackground(UndoActionGroup* undo, const LRectF& newCanvas, const LRectF& oldCanvas);
    // Moves every element by minus the crop rectangle's top-left corner (recorded into the container
    // when given), background rectangles left alone with skipBackground.
    void CropElements(bool skipBackground, UndoActionGroup* undo, const LRectF& crop);

    // The edit tool (the caller's) of the first background rectangle, or null when the layer has
    // none or that element makes no tool.
    Tool* CreateBackgroundTool();
    // Makes the edit tool of every visible element that has one, with its position index and the
    // layer's opacity, and inserts it into the list, which stays in ascending order of position
    // index. The tools are the caller's.
    void CreateEditTools(std::vector<Tool*>& sorted);
    // Takes out every rich-text (16) and curved-text (13) element whose text is empty, each as an
    // element deletion added to the group, which is made as "Add Text element" when it is null.
    // True when one was taken out.
    bool DeleteEmptyTextElements(UndoActionGroup*& group);
    // Copies the backdrop of the first element the tool edits; false when the layer holds no such
    // element or it has no backdrop.
    bool CopyToolElementBackdrop(const Tool* tool, LImage& output);

    // Stores the opacity and invalidates the layer's and every element's cached result.
    void SetOpacity(uint8_t value);
    // True when the element is in the layer: its cached result and the layer's are invalidated.
    bool InvalidateElement(Element* element);
    // Visible elements with a non-zero blend mode; visible sketch images.
    uint32_t CountVisibleBlended() const;
    uint32_t CountVisibleSketches() const;

    // Asks the raster store for every element's cached render that is not ready: pixel art over the
    // rectangle, every other kind over its bounds moved to the origin.
    void RequestElementRenders(const LRectF& rect);

    // Draws the layer's vector forms into a fresh transparent raster target of that size and keeps
    // the result in the bitmap: 0 when the bitmap holds pixels, 2 otherwise (no raster target maker
    // installed, a failed allocation), or the drawing's own result. The old bitmap is freed first, so
    // after a failure the layer has none.
    int RenderBitmap(int* result, LTaskContext* task, int32_t width, int32_t height);

    // Like RenderBitmap into the caller's image (freed and made again), with every element drawn
    // through its cache, which is invalidated first, on a target that is not in element-tile mode.
    int RenderImage(int* result, LTaskContext* task, int32_t width, int32_t height, LImage& output);
    // Draws the layer over the backdrop image with backdrop refresh on, so that its blended and sketch
    // elements receive what lies beneath them; with more-follow the result becomes the new backdrop.
    void RenderBackdrops(LTaskContext* task, int32_t width, int32_t height, bool moreFollow, bool* changedBelow,
                         LImage& backdrop);

    // The union of the edit tools' bounds of the layer's elements in that group (elements that make
    // no edit tool add nothing); all zero when none. The tools are deleted again.
    LRectF GetGroupToolBounds(int32_t groupId) const;
    // The two passes of fitting a design to a banner layout (LayerFit.cpp), without undo; Project.h's
    // FitBlocks and FitOthers say what each does.
    void FitBlocks(FitPass& pass);
    void FitOthers(FitPass& pass, const LRectF& oldCanvas);

private:
    void NoteElementAdded(const Element* element);
};

// One element as it is stored inside a layer (and on the clipboard): chunk 4 holding the type key
// (2006) and then the element's own record. Answers the element's save status (0 written).
int WriteElementChunk(ChunkWriter& writer, Element& element, LTaskContext* task);

// The element factory over a stored element chunk (tag 4): its children are read up to the first
// type key (2006) that names an installed kind, and a new element of that kind is made. Children
// before the key, and keys of unknown kinds, are passed over. Null when the chunk ends without a
// known key. On success, rest receives the part of the chunk after the key, which the element's Load
// reads as its own chunk.
Element* CreateElementFromChunk(ChunkReader& reader, const ChunkHeader& header, ChunkHeader& rest);

// What Layer::AddEraseStroke measures and asks. The memory question answers IDRETRY to measure
// again; the disk question answers 1 or 2 (space freed, try again) to measure again.
struct EraseSpaceChecks {
    uint64_t (*availableMemory)() = nullptr; // GetAvailableMemory
    uint64_t (*freeDisk)() = nullptr;        // free bytes on the user data folder's volume
    int (*askMemory)(HWND parent) = nullptr; // "Not enough memory" with Retry and Cancel
    int (*askDisk)(HWND parent) = nullptr;   // the low-disk prompt
};
// Tests replace the checks (null members restore the real ones); returns the previous set.
EraseSpaceChecks SetEraseSpaceChecksForTesting(const EraseSpaceChecks& checks);
