#pragma once
// ProjectDocument: one open file of the editor (one tab): the projects read from or written to that
// file, newest first, and the current one, through which the editor reaches the project for undo,
// redo and rendering. Each operation acts on the current project and does nothing (or reports
// failure 2) without one.
//
// Recovery copies are serialised by each project's AutoRecoveryWorker on its own thread, which reads
// the whole document. Every change of the document, its projects, layers and elements is therefore
// made inside an edit (BeginEdit and EndEdit, or a DocumentEditScope): beginning one stops a copy in
// progress, and the copies asked for during it are made when it ends. The operations of this class
// open their own edit; whoever changes a project or a layer directly opens one around the change.
#include "imaging/LImage.h"

#include <windows.h>

#include <cstdint>
#include <vector>

struct BannerLayout;
class DrawTarget;
class Element;
class Layer;
class LTaskContext;
class Project;
class Tool;
class UndoAction;
class UndoActionGroup;
struct EraseStroke;

class ProjectDocument {
public:
    ProjectDocument* next = nullptr;   // the editor's list of open documents
    wchar_t recoveryPath[260] = {};    // the auto-recovery copy, empty until one is written
    bool fromRecovery = false;         // opened from a recovery copy: every save asks for a path
    bool markedChanged = false;        // changed even when the histories are at their saved state
    bool handOff = false;              // opened for the companion animation program; stored as 2078
    bool fromTemplate = false;         // made by the template wizard and not saved since
    Project* currentProject = nullptr; // a member of the list, not owned separately
    wchar_t path[260] = {};            // the file path, or the name of a new document
    LImage image;                      // the canvas picture while another document is current
    uint32_t savedTime = 0;            // seconds since 1970 of the last successful save
    Project* projects = nullptr;       // newest first; owned
    uint32_t editDepth = 0;            // open edits (user-interface thread only)

    // The path is copied (259 characters at most).
    explicit ProjectDocument(const wchar_t* documentPath);
    ProjectDocument(const ProjectDocument&) = delete;
    ProjectDocument& operator=(const ProjectDocument&) = delete;
    // Deletes every project. The recovery copy is deleted when it is empty (reserved, never written) or
    // when nothing in the document is unsaved; otherwise it stays to be offered at the next start.
    ~ProjectDocument();

    // User-interface thread. The first BeginEdit stops every project's recovery copy in progress
    // (waiting for it); the last EndEdit starts the copies asked for meanwhile. Edits nest.
    void BeginEdit();
    void EndEdit();
    bool IsEditing() const { return editDepth != 0; }

    // Puts the project at the head of the list, makes it current and attaches its history to this
    // document for recovery copies; returns its bottom layer.
    Layer* AddProject(Project* project);
    uint32_t CountProjects() const;
    void SetProjectName(const wchar_t* name);
    // Deletes the current project's layers and moves the other project's whole layer chain into it;
    // the other project is left without layers. The history is attached again.
    void TakeLayersFrom(Project& other);

    void Undo();
    void Redo();
    bool CanUndo() const;
    bool CanRedo() const;
    // The history's newest done action carries the saved mark; a copy being written is stopped and the
    // recovery copy deleted; the saved time becomes now.
    void MarkSaved();
    // Takes ownership of a ready-made action and records it in the current project's history.
    void RecordAction(UndoAction* action);
    // Sets the current-layer flag of that layer and clears it on all others.
    void SetCurrentLayer(Layer* layer);
    // True as soon as the elements of the current project's layers, summed bottom to top, reach 50.
    bool HasManyElements() const;

    // Project::Render on the current project when it is in the list (0 when it is not); 2 without one.
    int RenderProject(int* result, LTaskContext* task, DrawTarget* target, Layer* splitLayer, bool stopAtSplit,
                      bool useCaches);
    int RenderLayerBitmaps(int* result, LTaskContext* task);

    // The tool becomes the current project's edit tool; the previous one, when it is another tool, is
    // deleted first (so SetEditTool(nullptr) deletes the tool in place). Without a current project the
    // tool is left to the caller.
    void SetEditTool(Tool* tool);
    // Layer::CreateEditTools when the layer belongs to the current project; the tools are the caller's.
    void CreateLayerEditTools(Layer* layer, std::vector<Tool*>& sorted);

    // Edits of the current project, passed on to the project operation of the same name (Project.h
    // says what each does). Without a current project they do nothing and answer false or null, and
    // what they would have taken over (a layer, an element) stays the caller's.

    // Always recorded as one "Crop" step.
    void Crop(float left, float top, float right, float bottom, bool fitBackground);
    // colour is a COLORREF; always recorded (into the container when given).
    void SetBackgroundColor(uint32_t colour, uint8_t alpha, UndoActionGroup* undo);
    // True when there was a current project to take the layer.
    bool InsertLayer(Layer* layer, bool recordUndo, UndoActionGroup* undo, bool atBottom);
    bool ApplyEditTool(Tool* tool, Layer* layer, bool record, UndoActionGroup* undo);
    bool EraseContent(HWND parent, const EraseStroke& stroke, Layer* layer, UndoActionGroup* group);
    // Invalidates the element's and the layer's cached renders (Layer::InvalidateElement); false when
    // the layer does not belong to the current project or does not hold the element.
    bool InvalidateElementRender(Layer* layer, Element* element);
    Tool* AddElement(Element* element, Layer* layer, bool createTool, bool record, UndoActionGroup* undo);
    // Project::InsertElementBefore.
    void InsertElement(Element* element, Element* before, Layer* layer, UndoActionGroup* undo);
    Tool* ReplaceElement(Element* replacement, const Tool* tool, Layer* layer, bool makeTool, bool record,
                         UndoActionGroup* undo);
    bool DeleteElement(const Tool* tool, UndoActionGroup* undo);
    bool DeleteSelectedElement(UndoActionGroup* undo);
    // Moves the element to that position counted from the front of the first layer that holds it
    // (Layer::MoveElement) and frees the composite; false when no layer holds it.
    bool ReorderElement(Element* element, int32_t positionFromFront, UndoActionGroup* undo);
    bool SetElementVisibility(Element* element, UndoActionGroup* undo);
    bool DeleteEmptyTextElements(const Layer* layer, UndoActionGroup*& group);
    // Fits the current project, a copy of a design made on the old canvas, to the layout's canvas:
    // Project::FitBlocks, then Project::FitOthers. Nothing is recorded.
    void FitToSize(const BannerLayout& layout, float oldLeft, float oldTop, float oldRight, float oldBottom);

    // Changed since the last save: a history away from its saved state, or marked changed, opened
    // from a recovery copy or made from a template and not saved since.
    bool HoldsUnsavedWork() const;

private:
    bool HoldsProject(const Project* project) const;
    void DeleteRecoveryCopy();
    void InvalidateRenders();
};

// Opens an edit of the document for the life of the scope.
class DocumentEditScope {
public:
    explicit DocumentEditScope(ProjectDocument& document) : m_document(document) { m_document.BeginEdit(); }
    ~DocumentEditScope() { m_document.EndEdit(); }
    DocumentEditScope(const DocumentEditScope&) = delete;
    DocumentEditScope& operator=(const DocumentEditScope&) = delete;

private:
    ProjectDocument& m_document;
};
