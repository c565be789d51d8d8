#include "document/project/ProjectDocument.h"

#include "document/bases/Element.h"
#include "document/bases/Tool.h"
#include "document/history/AutoRecoveryWorker.h"
#include "document/project/Layer.h"
#include "document/project/Project.h"
#include "foundation/files/FileQueries.h"
#include "foundation/text/TextHelpers.h"
#include "foundation/threads/TaskResult.h"

#include <ctime>

namespace {

constexpr uint32_t kManyElements = 50;

} // namespace

ProjectDocument::ProjectDocument(const wchar_t* documentPath)
{
    CopyToBufferW(path, documentPath, 260);
}

ProjectDocument::~ProjectDocument()
{
    // A copy in progress reads every project: all of them stop before the first one goes.
    for (Project* project = projects; project; project = project->next) {
        if (AutoRecoveryWorker* worker = project->history.GetWorker())
            worker->Cancel();
    }
    // A copy that was only reserved, or that holds nothing a save does not, would be left behind for
    // every document; one with unsaved work stays for the next start to offer back.
    if (recoveryPath[0] && PathExists(recoveryPath) && !IsFolder(recoveryPath) &&
        (GetFileSizeOfPath(recoveryPath) == 0 || !HoldsUnsavedWork()))
        DeleteFilePath(recoveryPath);
    while (Project* project = projects) {
        projects = project->next;
        delete project;
    }
    currentProject = nullptr;
}

void ProjectDocument::BeginEdit()
{
    if (editDepth++ != 0)
        return;
    for (Project* project = projects; project; project = project->next) {
        if (AutoRecoveryWorker* worker = project->history.GetWorker())
            worker->Pause();
    }
}

void ProjectDocument::EndEdit()
{
    if (editDepth == 0 || --editDepth != 0)
        return;
    for (Project* project = projects; project; project = project->next) {
        if (AutoRecoveryWorker* worker = project->history.GetWorker())
            worker->Resume();
    }
}

Layer* ProjectDocument::AddProject(Project* project)
{
    if (!project)
        return nullptr;
    DocumentEditScope edit(*this);
    currentProject = project;
    project->next = projects;
    projects = project;
    project->history.AttachAutoRecovery(this);
    return project->layers;
}

uint32_t ProjectDocument::CountProjects() const
{
    uint32_t count = 0;
    for (const Project* project = projects; project; project = project->next)
        ++count;
    return count;
}

bool ProjectDocument::HoldsUnsavedWork() const
{
    if (markedChanged || fromRecovery || fromTemplate)
        return true;
    for (const Project* project = projects; project; project = project->next) {
        if (!project->history.IsAtSavedState())
            return true;
    }
    return false;
}

bool ProjectDocument::HoldsProject(const Project* project) const
{
    for (const Project* item = projects; item; item = item->next) {
        if (item == project)
            return true;
    }
    return false;
}

void ProjectDocument::SetProjectName(const wchar_t* name)
{
    DocumentEditScope edit(*this);
    if (currentProject)
        CopyToBufferW(currentProject->name, name, kProjectNameSize);
}

void ProjectDocument::TakeLayersFrom(Project& other)
{
    if (!currentProject || &other == currentProject)
        return;
    DocumentEditScope edit(*this);
    currentProject->DeleteAllLayers();
    currentProject->layers = other.layers;
    other.layers = nullptr;
    currentProject->InvalidateComposite();
    currentProject->history.AttachAutoRecovery(this);
}

void ProjectDocument::DeleteRecoveryCopy()
{
    // A copy still being written would bring the file back after it was deleted.
    for (Project* project = projects; project; project = project->next) {
        if (AutoRecoveryWorker* worker = project->history.GetWorker())
            worker->Cancel();
    }
    if (recoveryPath[0] && PathExists(recoveryPath) && !IsFolder(recoveryPath))
        DeleteFilePath(recoveryPath);
}

void ProjectDocument::InvalidateRenders()
{
    for (Layer* layer = currentProject->layers; layer; layer = layer->next) {
        layer->cacheHandle.Invalidate();
        for (Element* element = layer->elements; element; element = element->next)
            element->cacheHandle.Invalidate();
    }
    currentProject->InvalidateComposite();
}

void ProjectDocument::Undo()
{
    if (!currentProject)
        return;
    DocumentEditScope edit(*this);
    currentProject->history.Undo();
    InvalidateRenders();
    if (currentProject->history.IsAtSavedState())
        DeleteRecoveryCopy();
}

void ProjectDocument::Redo()
{
    if (!currentProject)
        return;
    DocumentEditScope edit(*this);
    currentProject->history.Redo();
    InvalidateRenders();
    if (currentProject->history.IsAtSavedState())
        DeleteRecoveryCopy();
}

bool ProjectDocument::CanUndo() const
{
    return currentProject && currentProject->history.undoneCount < currentProject->history.GetCount();
}

bool ProjectDocument::CanRedo() const
{
    return currentProject && currentProject->history.undoneCount != 0;
}

void ProjectDocument::MarkSaved()
{
    if (!currentProject)
        return;
    currentProject->history.MarkSaved();
    DeleteRecoveryCopy();
    savedTime = static_cast<uint32_t>(std::time(nullptr));
}

void ProjectDocument::RecordAction(UndoAction* action)
{
    if (!action)
        return;
    if (!currentProject) {
        delete action;
        return;
    }
    DocumentEditScope edit(*this);
    currentProject->history.Record(action, true, false);
}

void ProjectDocument::SetCurrentLayer(Layer* layer)
{
    if (!currentProject)
        return;
    DocumentEditScope edit(*this);
    for (Layer* item = currentProject->layers; item; item = item->next)
        item->current = item == layer;
}

bool ProjectDocument::HasManyElements() const
{
    if (!currentProject)
        return false;
    uint32_t count = 0;
    for (const Layer* layer = currentProject->layers; layer; layer = layer->next) {
        count += layer->CountElements();
        if (count >= kManyElements)
            return true;
    }
    return false;
}

int ProjectDocument::RenderProject(int* result, LTaskContext* task, DrawTarget* target, Layer* splitLayer,
                                   bool stopAtSplit, bool useCaches)
{
    if (!currentProject)
        return *result = kTaskFailed;
    if (!HoldsProject(currentProject))
        return *result = kTaskDone;
    return currentProject->Render(result, task, target, splitLayer, stopAtSplit, useCaches);
}

int ProjectDocument::RenderLayerBitmaps(int* result, LTaskContext* task)
{
    if (!currentProject)
        return *result = kTaskFailed;
    DocumentEditScope edit(*this); // the layer bitmaps change
    return currentProject->RenderLayerBitmaps(result, task);
}

void ProjectDocument::SetEditTool(Tool* tool)
{
    if (!currentProject)
        return;
    DocumentEditScope edit(*this);
    if (currentProject->editTool != tool)
        delete currentProject->editTool;
    currentProject->editTool = tool;
}

void ProjectDocument::CreateLayerEditTools(Layer* layer, std::vector<Tool*>& sorted)
{
    if (currentProject && layer && currentProject->IndexOfLayer(layer) >= 0)
        layer->CreateEditTools(sorted);
}

void ProjectDocument::Crop(float left, float top, float right, float bottom, bool fitBackground)
{
    DocumentEditScope edit(*this);
    if (currentProject)
        currentProject->Crop(left, top, right, bottom, fitBackground, true);
}

void ProjectDocument::SetBackgroundColor(uint32_t colour, uint8_t alpha, UndoActionGroup* undo)
{
    DocumentEditScope edit(*this);
    if (currentProject)
        currentProject->SetBackgroundColor(colour, alpha, true, undo);
}

bool ProjectDocument::InsertLayer(Layer* layer, bool recordUndo, UndoActionGroup* undo, bool atBottom)
{
    if (!currentProject)
        return false;
    DocumentEditScope edit(*this);
    currentProject->InsertLayer(layer, recordUndo, undo, atBottom);
    return true;
}

bool ProjectDocument::ApplyEditTool(Tool* tool, Layer* layer, bool record, UndoActionGroup* undo)
{
    DocumentEditScope edit(*this);
    return currentProject && currentProject->ApplyEditTool(tool, layer, record, undo);
}

bool ProjectDocument::EraseContent(HWND parent, const EraseStroke& stroke, Layer* layer, UndoActionGroup* group)
{
    DocumentEditScope edit(*this);
    return currentProject && currentProject->EraseContent(parent, stroke, layer, group);
}

bool ProjectDocument::InvalidateElementRender(Layer* layer, Element* element)
{
    if (!currentProject || !layer || currentProject->IndexOfLayer(layer) < 0)
        return false;
    DocumentEditScope edit(*this);
    return layer->InvalidateElement(element);
}

Tool* ProjectDocument::AddElement(Element* element, Layer* layer, bool createTool, bool record, UndoActionGroup* undo)
{
    DocumentEditScope edit(*this);
    return currentProject ? currentProject->AddElement(element, layer, createTool, record, undo) : nullptr;
}

void ProjectDocument::InsertElement(Element* element, Element* before, Layer* layer, UndoActionGroup* undo)
{
    DocumentEditScope edit(*this);
    if (currentProject)
        currentProject->InsertElementBefore(element, before, layer, undo);
}

Tool* ProjectDocument::ReplaceElement(Element* replacement, const Tool* tool, Layer* layer, bool makeTool, bool record,
                                      UndoActionGroup* undo)
{
    if (!currentProject)
        return nullptr;
    DocumentEditScope edit(*this);
    return currentProject->ReplaceElement(replacement, tool, layer, makeTool, record, undo);
}

bool ProjectDocument::DeleteElement(const Tool* tool, UndoActionGroup* undo)
{
    DocumentEditScope edit(*this);
    return currentProject && currentProject->DeleteElement(tool, undo);
}

bool ProjectDocument::DeleteSelectedElement(UndoActionGroup* undo)
{
    DocumentEditScope edit(*this);
    return currentProject && currentProject->DeleteSelectedElement(undo);
}

bool ProjectDocument::ReorderElement(Element* element, int32_t positionFromFront, UndoActionGroup* undo)
{
    if (!currentProject || !element)
        return false;
    DocumentEditScope edit(*this);
    for (Layer* layer = currentProject->layers; layer; layer = layer->next) {
        if (layer->IndexOf(element) < 0)
            continue;
        const bool moved = layer->MoveElement(element, positionFromFront, undo);
        currentProject->InvalidateComposite();
        return moved;
    }
    return false;
}

bool ProjectDocument::SetElementVisibility(Element* element, UndoActionGroup* undo)
{
    DocumentEditScope edit(*this);
    return currentProject && currentProject->SetElementVisibility(element, undo);
}

bool ProjectDocument::DeleteEmptyTextElements(const Layer* layer, UndoActionGroup*& group)
{
    DocumentEditScope edit(*this);
    return currentProject && currentProject->DeleteEmptyTextElements(layer, group);
}
