// EditorWindow: the commands of the clipboard, closing, sharing and tracing, and the automatic
// tracing of an image element into path elements (the Trace command).
#include "shell/EditorWindow.h"

#include "document/bases/Element.h"
#include "document/bases/Tool.h"
#include "document/history/UndoAction.h"
#include "document/project/DocumentPrompts.h"
#include "document/project/Layer.h"
#include "document/project/Project.h"
#include "document/project/ProjectDocument.h"
#include "editor/canvas/CanvasView.h"
#include "editor/clipboard/ClipboardStreams.h"
#include "elements/images/ImageElement.h"
#include "foundation/threads/LNullTaskContext.h"
#include "foundation/threads/LProgressRange.h"
#include "shell/EditorTools.h"
#include "shell/commands/CommandStubTable.h"
#include "shell/documents/DocumentServices.h"

#include <cmath>
#include <new>

namespace {

constexpr int32_t kImageToolKind = 11;

} // namespace

bool EditorWindow::RunDocumentCommand(int id)
{
    switch (id) {
    case kCmdClose:
        if (m_current)
            CloseDocument(m_current);
        return true;
    case kCmdUploadToFlickr:
        ShareToPhotoService();
        return true;
    case kCmdSaveToDropbox:
        UploadToDropbox();
        return true;
    case kCmdSaveToGoogleDrive:
        UploadToGoogleDrive();
        return true;
    case kCmdSendByEmail:
        EmailProject();
        return true;
    case kCmdTrace:
        AutoTrace();
        return true;
    default:
        return false;
    }
}

void EditorWindow::AutoTrace()
{
    Project* project = m_current ? m_current->currentProject : nullptr;
    Tool* tool = m_canvas ? m_canvas->GetActiveTool() : nullptr;
    if (!project || !tool || tool->GetKind() != kImageToolKind)
        return;
    ImageElement* image = nullptr;
    for (Layer* layer = project->layers; layer && !image; layer = layer->next)
        image = dynamic_cast<ImageElement*>(Project::FindToolElement(layer, tool));
    if (!image)
        return;
    const DocumentServices& services = GetDocumentServices();
    if (!services.traceImage) {
        ShowHint(kCommandNotBuiltText);
        return;
    }
    // The picture as shown: at the displayed size, turned by the element's angle.
    const ImageProperties record = image->GetProperties();
    LImage source;
    image->CopyPicture(source);
    const int width = static_cast<int>(std::lround(record.width));
    const int height = static_cast<int>(std::lround(record.height));
    if (!source.IsValid() || width < 1 || height < 1)
        return;
    LImage shown;
    if (source.format.width == width && source.format.height == height)
        shown.CopyFrom(source);
    else
        LImage::ResizeTo(source, shown, width, height, false, 0);
    if (shown.IsValid() && record.rotation != 0.0f) {
        LImage turned;
        if (LImage::RotateSilently(shown, record.rotation / 360.0, turned) == 0)
            shown.TakeFrom(turned);
    }
    if (!shown.IsValid())
        return;
    LTaskContext* window = BeginDocumentProgress(Handle(), L"Auto Trace Image");
    LNullTaskContext silent;
    LTaskContext* progress = window ? window : &silent;
    Element* chain = nullptr;
    LProgressRange tracing(progress, 0.0, 0.6);
    progress->SetStatusTextF(0, L"Identifying Edges");
    const int traced = services.traceImage(Handle(), shown, &tracing, &chain);
    if (traced != 0 || !chain || progress->IsStopRequested()) {
        DeleteElementChain(chain);
        EndDocumentProgress(window);
        return;
    }
    // The new paths go on a new layer, all of it one undo step.
    auto* group = new (std::nothrow) UndoActionGroup(L"Image Tracing Elements Creation");
    if (!group) {
        DeleteElementChain(chain);
        EndDocumentProgress(window);
        return;
    }
    progress->SetStatusTextF(0, L"Adding Elements to Project");
    int count = 0;
    for (Element* element = chain; element; element = element->next)
        ++count;
    Layer* layer = nullptr;
    {
        std::unique_ptr<EditGuard> guard;
        BeginEdit(guard);
        layer = AddLayer(group);
    }
    int index = 0;
    while (chain && layer) {
        if (progress->IsStopRequested())
            break;
        Element* element = chain;
        chain = element->next;
        element->next = nullptr;
        std::unique_ptr<EditGuard> guard;
        ProjectDocument* document = BeginEdit(guard);
        if (!document) {
            delete element;
            continue;
        }
        delete document->AddElement(element, layer, false, true, group);
        ++index;
        progress->SetStatusTextF(0, L"%d of %d", index, count);
        progress->SetProgress(0.6 + 0.3 * index / count);
    }
    if (chain || !layer) {
        // Stopped: what was added goes back out with the group.
        DeleteElementChain(chain);
        std::unique_ptr<EditGuard> guard;
        BeginEdit(guard);
        if (project->history.IndexOf(group) != project->history.GetCount()) {
            project->history.Undo();
        } else {
            group->Undo();
            delete group;
        }
        EndDocumentProgress(window);
        RefreshSelectionState();
        CommitEdit();
        return;
    }
    progress->SetStatusTextF(0, L"Rendering Project");
    {
        std::unique_ptr<EditGuard> guard;
        BeginEdit(guard);
        // AddElement recorded the group with its first child; an empty group is recorded here.
        if (project->history.IndexOf(group) == project->history.GetCount())
            project->history.Record(group, true, false);
        if (EditorTools* tools = Tools())
            tools->Layers().ShowLayer(project->layers, layer);
        RefreshSelectionState();
    }
    progress->SetProgress(1.0);
    EndDocumentProgress(window);
    CommitEdit();
}
