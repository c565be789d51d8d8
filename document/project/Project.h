#pragma once
// Project: one canvas the user edits: its size, resolution and background colour, the guides drawn
// over it, the groups its elements belong to, the stack of layers (bottom first) and its undo history.
//
// Results of the file and drawing operations go into the caller's integer and are returned: 0 done,
// 1 stopped by the task context, or a layer's non-zero result passed up unchanged.
#include "document/history/UndoHistory.h"
#include "imaging/LImage.h"

#include <cstdint>

class ChunkHeader;
class ChunkReader;
class ChunkWriter;
class DrawTarget;
class ElementGroup;
class Layer;
class LTaskContext;

// Size of a project's name and path buffers (259 characters and the terminator).
constexpr uint32_t kProjectNameSize = 260;

// One guide line: an x position for a vertical guide, a y position for a horizontal one.
struct ProjectGuide {
    ProjectGuide* next = nullptr;
    uint8_t shown = 1; // both marks are set whenever a guide is made; not saved
    float position = 0;
    uint8_t marked = 1;
};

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
    LImage composite; // the render thread's latest rendering; freed by every change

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

    // The project record (the payload of chunk 2).
    int Write(int* result, LTaskContext* task, ChunkWriter& writer);
    // Reads the children of the project chunk header gives. The layers are replaced by the file's;
    // guides and groups come back in the reverse of their written order.
    int Read(int* result, LTaskContext* task, ChunkReader& reader, ChunkHeader& header);

    // Draws the visible layers onto the target, from the bottom. With a split layer, the layers
    // below it (stop flag set) or above it (flag clear) are drawn; the split layer itself never is.
    int Render(int* result, LTaskContext* task, DrawTarget* target, Layer* splitLayer, bool stopAtSplit,
               bool useCaches);
    // Renders every layer into its own bitmap at the canvas size.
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
};
