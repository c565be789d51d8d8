// The insert commands that add a layer of their own: a watermark, a picture frame and the colorize
// brush's layer; and clip art placed like an inserted picture.
#include "shell/EditorWindow.h"

#include "shell/documents/DocumentFileKinds.h"

#include "codecs/ImageCodecs.h"
#include "document/bases/ElementMultiSelectTool.h"
#include "document/bases/Element.h"
#include "document/bases/ElementMultiSelectTool.h"
#include "document/bases/Tool.h"
#include "document/history/UndoAction.h"
#include "document/project/Layer.h"
#include "document/project/Project.h"
#include "document/project/ProjectDocument.h"
#include "elements/images/ImageKinds.h"
#include "foundation/files/AppFolders.h"
#include "foundation/threads/TaskResult.h"
#include "imaging/LImage.h"
#include "pdf/render/PdfPageFrameSource.h"
#include "pdf/render/PdfPictureLoad.h"
#include "shell/documents/DocumentLoadProgress.h"
#include "editor/canvas/CanvasView.h"
#include "shell/EditorTools.h"
#include "shell/recent/RecentFiles.h"
#include "tools/ToolCommands.h"
#include "tools/ToolRegistry.h"
#include "ui/filedialogs/ImageFileBrowse.h"

#include <cwchar>
#include <memory>
#include <new>

namespace {

ClipArtChooser g_clipArtChooser = nullptr;

} // namespace

ClipArtChooser SetClipArtChooser(ClipArtChooser chooser)
{
    const ClipArtChooser old = g_clipArtChooser;
    g_clipArtChooser = chooser;
    return old;
}

bool EditorWindow::BrowseWatermarkPath(wchar_t* path, wchar_t* folder)
{
    return BrowseImageFileToOpen(Handle(), L"jpg", L"Insert Image", folder, path);
}

void EditorWindow::SelectCreatedElement(Tool* tool)
{
    EditorTools* tools = Tools();
    if (tools && tool)
        tools->Registry().SelectElement(tool, false);
    else
        delete tool;
}

bool EditorWindow::AddElementOnNewLayer(Element* element, const wchar_t* groupName)
{
    ProjectDocument* document = m_current;
    Project* project = document ? document->currentProject : nullptr;
    UndoActionGroup* group = element ? new (std::nothrow) UndoActionGroup(groupName) : nullptr;
    if (!project || !group) {
        delete group;
        delete element;
        return false;
    }
    Tool* tool = nullptr;
    {
        std::unique_ptr<EditGuard> guard;
        BeginEdit(guard);
        DocumentEditScope edit(*document);
        Layer* layer = AddLayer(group);
        if (!layer) {
            // Nothing changes: the group and the element go.
            delete group;
            delete element;
            return false;
        }
        // The element's creation records the group with the layer's creation in it.
        tool = project->AddElement(element, layer, true, true, group);
    }
    if (EditorTools* tools = Tools())
        tools->Layers().Refresh(m_selection.CurrentLayer());
    SelectCreatedElement(tool);
    RefreshSelectionState();
    CommitEdit();
    return true;
}

void EditorWindow::InsertWatermark(const wchar_t* givenPath)
{
    Project* project = m_current ? m_current->currentProject : nullptr;
    if (!project)
        return;
    wchar_t path[MAX_PATH] = {};
    const bool chosen = !givenPath || !givenPath[0];
    if (chosen) {
        wchar_t folder[MAX_PATH] = {};
        GetRecentPictureFolder(folder);
        if (!BrowseWatermarkPath(path, folder))
            return;
    } else {
        wcsncpy(path, givenPath, MAX_PATH - 1);
    }
    LImage picture;
    if (HasFileExtension(path, L".pdf")) {
        PdfDocumentContext context;
        if (!PreparePdfPicture(Handle(), path, context))
            return;
        int result = kTaskFailed;
        {
            DocumentLoadProgress progress(Handle(), L"Loading PDF file");
            result = LoadPdfPicture(&progress, path, context, picture);
        }
        if (result == kTaskStopped)
            return;
        if (result != kTaskDone) {
            wchar_t text[400];
            _snwprintf(text, 399, L"Failed to load image file %ls.", path);
            text[399] = 0;
            ShowDocumentMessage(Handle(), text, L"Image Loading Failed");
            return;
        }
    } else if (LImage::LoadFile(path, picture) == 0 || !picture.IsValid()) {
        ShowDocumentMessage(Handle(), L"Selected image could not be loaded.", L"Image Loading Failed");
        return;
    }
    auto* watermark = new (std::nothrow) WatermarkElement(picture, project->width, project->height);
    if (AddElementOnNewLayer(watermark, L"Watermark") && chosen)
        AddRecentFileAndRefreshMenu(*this, path);
}

void EditorWindow::InsertFrame()
{
    Project* project = m_current ? m_current->currentProject : nullptr;
    if (!project)
        return;
    FrameElement* frame = MakeCanvasFrame(project->width, project->height);
    if (!frame)
        return;
    AddElementOnNewLayer(frame, L"Insert Frame");
}

void EditorWindow::StartColorizeBrush()
{
    Project* project = m_current ? m_current->currentProject : nullptr;
    if (!project || (m_cycle && m_cycle->IsRenderRunning()))
        return;
    if (m_canvas && m_canvas->CurrentTool() && m_canvas->CurrentTool()->GetKind() == 34)
        return;
    ChooseTool(kCmdColorize);
    LImage picture;
    picture.Create(0, project->width, project->height);
    // Transparent white: the colour the brush paints over shows nothing until painted.
    if (!picture.IsValid() || picture.Fill(0x00FFFFFFu) != kTaskDone)
        return;
    auto* element = new (std::nothrow) EffectsImageElement(picture);
    // The layer and its element are the colorize step, named for what the user did.
    AddElementOnNewLayer(element, L"Colorize");
}

void EditorWindow::InsertClipArt()
{
    Project* project = m_current ? m_current->currentProject : nullptr;
    Layer* layer = m_selection.CurrentLayer();
    if (!project || !CheckLayerUnlocked(layer))
        return;
    wchar_t path[MAX_PATH] = {};
    if (!g_clipArtChooser) {
        ShowHint(L"The clip-art library is not available in this build yet.");
        return;
    }
    if (!g_clipArtChooser(Handle(), path) || !path[0])
        return;
    SelectTool(kCmdSelectTool);
    if (HasFileExtension(path, L".svg")) {
        Project* loaded = new (std::nothrow) Project(L"clipart");
        if (!loaded)
            return;
        if (ImportSvgWithProgress(Handle(), path, *loaded, nullptr) == kTaskDone) {
            std::unique_ptr<EditGuard> guard;
            BeginEdit(guard);
            DocumentEditScope edit(*m_current);
            // The loaded layers' elements join the current layer as one step.
            Element* chain = nullptr;
            Element** tail = &chain;
            for (Layer* source = loaded->layers; source; source = source->next) {
                *tail = source->elements;
                source->elements = nullptr;
                // The loaded project's groups go with it.
                while (*tail) {
                    (*tail)->group = nullptr;
                    tail = &(*tail)->next;
                }
            }
            if (chain)
                delete project->AddElements(chain, layer);
        }
        delete loaded;
        RefreshSelectionState();
        CommitEdit();
        return;
    }
    LImage picture;
    if (LImage::LoadFile(path, picture) == 0 || !picture.IsValid())
        return;
    auto* element = new (std::nothrow) ImageElement(picture);
    if (!element)
        return;
    const LRectF place =
            PlaceInsertedImage(m_placement, static_cast<float>(project->width), static_cast<float>(project->height),
                               static_cast<float>(picture.format.width), static_cast<float>(picture.format.height),
                               VisibleCanvasArea(), nullptr, true);
    element->SetPosition(place.left, place.top, false, false);
    element->SetDisplaySize(place.Width(), place.Height());
    Tool* tool = nullptr;
    {
        std::unique_ptr<EditGuard> guard;
        BeginEdit(guard);
        DocumentEditScope edit(*m_current);
        tool = project->AddElement(element, layer, true, true, nullptr);
    }
    SelectCreatedElement(tool);
    RefreshSelectionState();
    CommitEdit();
}
