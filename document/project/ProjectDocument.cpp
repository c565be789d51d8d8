#include "document/project/ProjectDocument.h"

#include "document/elements/Element.h"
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
    while (Project* project = projects) {
        projects = project->next;
        delete project;
    }
    currentProject = nullptr;
}

Layer* ProjectDocument::AddProject(Project* project)
{
    if (!project)
        return nullptr;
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
    if (currentProject)
        CopyToBufferW(currentProject->name, name, kProjectNameSize);
}

void ProjectDocument::TakeLayersFrom(Project& other)
{
    if (!currentProject || &other == currentProject)
        return;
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
    currentProject->history.Undo();
    InvalidateRenders();
    if (currentProject->history.IsAtSavedState())
        DeleteRecoveryCopy();
}

void ProjectDocument::Redo()
{
    if (!currentProject)
        return;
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
    currentProject->history.Record(action, true, false);
}

void ProjectDocument::SetCurrentLayer(Layer* layer)
{
    if (!currentProject)
        return;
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
    return currentProject->RenderLayerBitmaps(result, task);
}
