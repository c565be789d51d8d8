#pragma once
// Element: the base of everything a layer holds (shapes, strokes, pixel art, images, text). Layers,
// the editor, the tools, the file reader and writer and the drawing targets handle every kind through
// this one interface. The base keeps what every element has: the link in its list, the handle of its
// cached rendering, visibility, its group and its name; and it decides how an element is drawn.
//
// Status results follow the drawing targets: the operation writes 0 (done), 1 (stopped by the task
// context) or another value (failed; 2 also for an operation the target does not support) into the
// caller's integer and returns it.
//
// Undo arguments: the add-undo flag asks an operation to record its change, into the undo container
// when it takes one and is given one, else into the element's own undo list (SetUndoList).
#include "document/bases/ElementTypeId.h"
#include "document/render/RenderCacheHandle.h"
#include "foundation/geometry/LGeometry.h"

#include <cstdint>
#include <new>

class ChunkHeader;
class ChunkReader;
class ChunkWriter;
class DrawTarget;
class EditablePath;
class ElementGroup;
class GlowHolder;
class GradientStyle;
class LImage;
class LOptionalValue;
class LTaskContext;
class PaintValue;
class ShadowHolder;
class Tool;
class UndoActionGroup;
class UndoList;
struct EraseStroke;
struct StyledPath;

// Size of an element's and a group's name buffer (259 characters and the terminator).
constexpr uint32_t kElementNameSize = 260;

class Element {
public:
    Element* next = nullptr;       // the next element of the list that holds this one (layer or preset)
    RenderCacheHandle cacheHandle; // the cached rendering in the raster store
    bool visible = true;           // invisible elements are skipped by the renderers
    bool layerVisible = true;      // the visibility of the layer the element lies on, as last given to it
    uint8_t layerOpacity = 255;    // the opacity of the layer the element lies on, as last given to it
    bool cacheWhenPlain = false;   // a plain element drawn from its own bitmap (high zoom)
    int32_t fileGroupId = -1;      // group id read from the file, resolved by the project reader
    ElementGroup* group = nullptr; // not owned: the project owns its groups
    wchar_t name[kElementNameSize] = {};
    bool customName = false; // the user named the element

    // Registers the render-cache handle with the raster store.
    Element();
    Element(const Element&) = delete;
    Element& operator=(const Element&) = delete;
    // Drops the render requests naming the element and releases the handle's memory entry.
    virtual ~Element();
    // Deleting an element first drops every render request naming it and waits for a background render
    // of it to end, before any destructor runs, so no render ever sees a half-destroyed element.
    static void operator delete(Element* element, std::destroying_delete_t);

    // The base ignores the list; PropertyElement keeps it.
    virtual void SetUndoList(UndoList* list);
    // A new edit tool for the element, or null (the base).
    virtual Tool* CreateEditTool();
    // Takes back what an edit tool changed; true when the element changed. The base changes nothing.
    virtual bool ApplyEditTool(Tool* tool, bool addUndo, UndoActionGroup* container);
    // Moves the element by (-dx, -dy): callers pass the offset from the new position to the old one.
    // (px, py) is read only by the image element. Recorded into the container when one is given.
    virtual void MoveBy(float dx, float dy, float px, float py, UndoActionGroup* container) = 0;
    // Scales about the canvas origin; stroke widths become (sx + sy) / 2 times the old width.
    virtual void ScaleBy(float sx, float sy, bool addUndo) = 0;
    // Relative: moves by (x, y); otherwise puts the top-left corner of the geometry at (x, y).
    virtual void SetPosition(float x, float y, bool relative, bool addUndo) = 0;
    // The box the element covers on the canvas, stroke and effects included; returns out.
    virtual LRectF& GetBounds(LRectF& out) const = 0;
    // A new element of the same kind built from a copy of the record, or null.
    virtual Element* Clone() const = 0;
    // A new path of the element's outline with its stroke width and colour, or null (the base).
    virtual EditablePath* ConvertToPath(int32_t canvasWidth, int32_t canvasHeight, float* strokeWidth,
                                        uint32_t* strokeColour) const;
    virtual void AddEraseStroke(const EraseStroke& stroke, bool addUndo, UndoActionGroup* container);
    // Adds the strokes in order, as that many AddEraseStroke calls would (the base makes them); the
    // kinds that keep a record change it once, so many strokes cost no more than copying them.
    virtual void AddEraseStrokes(const EraseStroke* const* strokes, uint32_t count, bool addUndo,
                                 UndoActionGroup* container);
    virtual bool HasEraseStrokes() const;
    // The project's background picture (a rectangle with the background flag); false in the base.
    virtual bool IsCanvasBackground() const;
    // Refits the background picture from the old canvas box (e, f, g, h) to the new one (a, b, c, d),
    // recorded into the container when one is given; the base does nothing.
    virtual void FitToCanvas(UndoActionGroup* container, float a, float b, float c, float d, float e, float f, float g,
                             float h);
    // True when the element carries a raster picture of its own (an image that is not vectorized, a
    // fill paint holding an image); false in the base.
    virtual bool HoldsRasterPicture() const;
    // True for an image element shown as traced vector shapes; false in the base.
    virtual bool IsVectorizedImage() const;
    // True for an image element whose picture has not arrived yet: its render shows nothing of it, so
    // the canvas leaves its tool's picture alone. False in the base.
    virtual bool IsImageLoading() const { return false; }
    // True for a text element whose text is empty; false in the base.
    virtual bool IsEmptyText() const;
    // A new copy of the fill paint of the element's rectangle record (the caller frees it with
    // DeletePaintValue), or null: the base and kinds without a fill.
    virtual PaintValue* CopyBackgroundFill() const;
    // Copies the backdrop the element is composed over (the image SetImage gave it) into out; false,
    // out untouched, when the element holds none. The base copies GetImage.
    virtual bool CopyBackdrop(LImage& out);
    // Gives every erase stroke this colour (COLORREF) and alpha, without undo.
    virtual void UpdateEraseStrokes(uint32_t colour, uint8_t alpha);
    // No effect and blend mode 0: drawn as a styled path. The base says false.
    virtual bool IsPlain() const;
    // True when the element is not plain or carries erase strokes.
    virtual bool NeedsRasterCache() const;
    // Kinds that can be plain fill the caller's styled path; the base does nothing.
    virtual void FillStyledPath(StyledPath* path) const;
    // Draws the cached result when the target can, else the vector form, then the erase mask, and
    // lets the target schedule a cached result. drewVector (may be null) tells which way it went.
    virtual int Draw(int* status, LTaskContext* task, DrawTarget* target, bool* drewVector);
    virtual int DrawVector(int* status, LTaskContext* task, DrawTarget* target) = 0;
    // Status 0 in the base.
    virtual int DrawEraseMask(int* status, LTaskContext* task, DrawTarget* target);
    // Writes the element's record as its chunk: WriteCommonTags first, then the kind's own values.
    virtual int Save(int* status, LTaskContext* task, ChunkWriter& writer) = 0;
    // Reads the record written by Save; header is the element's chunk. Kinds read their own tags and
    // hand every other one to ReadCommonTag (ReadElementChunk, ElementChunk.h, does both).
    virtual int Load(int* status, LTaskContext* task, ChunkReader& reader, ChunkHeader& header) = 0;
    // No kind gives it behaviour; the gradient passed by value is only released.
    virtual void SetGradient(GradientStyle gradient);
    // Copies the effects the record has into the holders and clears those it lacks; the base leaves
    // them alone.
    virtual void GetEffects(ShadowHolder& shadow, LOptionalValue& bevel, GlowHolder& glows) const;
    // The lower-case key of the kind in project files and in the element factory (ElementTypeId.h).
    virtual const wchar_t* GetTypeKey() const = 0;
    // The numeric kind used by tools and the editor; None in the base.
    virtual ElementTypeId GetTypeId() const;
    virtual const wchar_t* GetDisplayName() const = 0;
    virtual int32_t GetBlendMode() const;
    // True when stored; the base stores nothing.
    virtual bool SetBlendMode(int32_t mode, bool addUndo, UndoActionGroup* container);
    // The element's own image (not a copy).
    virtual LImage& GetImage() = 0;
    // Takes the pixels of a valid image (leaving it empty); an empty image changes nothing.
    virtual void SetImage(LImage& image) = 0;

    // The values every kind writes first into its element chunk: name, visibility and group id.
    void WriteCommonTags(ChunkWriter& writer) const;
    // A stroke paint as every kind with a stroke writes it: a gradient in its container, any other
    // paint as its colour record.
    static void WriteStrokeTag(ChunkWriter& writer, const PaintValue& stroke);
    // Reads one chunk of the element chunk when its tag is a common one: the name, visibility and
    // group id into the element, and, when stroke is not null, a stroke paint into it. True for those
    // tags, also when the value could not be read; false, with nothing read, for any other tag.
    bool ReadCommonTag(ChunkReader& reader, ChunkHeader& chunk, PaintValue* stroke);

    // Copies at most 259 characters, always terminated; null counts as empty.
    void SetName(const wchar_t* text);
    // The id of the element's group, -1 without one.
    int32_t GetGroupId() const;
    bool IsInMergedGroup() const;
    // Asks the raster store for a render over the rectangle unless the cached result is ready.
    void EnsureCached(const LRectF& rect);
    // A stale cache (location 2) becomes not ready in the swap file and is requested again over the
    // element's bounds moved to the origin; true then, false otherwise.
    bool RefreshStaleCache();
    // Requests a render over the element's bounds whatever the handle's state.
    void RequestCacheRender();
    // The element is drawn from a bitmap of its own: not plain, with erase strokes, or with the
    // cache-when-plain flag. On an element-tile target such an element draws moved by (-left, -top)
    // of its bounds.
    bool IsDrawnFromBitmap() const;
};
