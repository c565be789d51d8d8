// EditorWindow::InsertImages: pictures, projects and SVG files placed as image elements on the current
// layer, one undo step each.
#include "shell/EditorWindow.h"

#include "shell/documents/DocumentFileKinds.h"

#include "codecs/ImageCodecs.h"
#include "document/project/Layer.h"
#include "document/project/Project.h"
#include "document/project/ProjectDocument.h"
#include "document/project/SaveDispatch.h"
#include "editor/canvas/CanvasView.h"
#include "editor/files/InsertedImagePlacement.h"
#include "editor/files/ProjectFileLoad.h"
#include "elements/images/ImageElement.h"
#include "foundation/files/AppFolders.h"
#include "foundation/files/FileTypeList.h"
#include "foundation/files/LFile.h"
#include "foundation/files/Paths.h"
#include "foundation/memory/LMemory.h"
#include "foundation/text/LStringArray.h"
#include "foundation/threads/LProgressRange.h"
#include "foundation/threads/TaskResult.h"
#include "pdf/render/PdfPageFrameSource.h"
#include "pdf/render/PdfPictureLoad.h"
#include "imaging/ImageFileTypes.h"
#include "imaging/LImage.h"
#include "shell/EditorTools.h"
#include "shell/recent/RecentFiles.h"
#include "tools/ToolCommands.h"
#include "tools/ToolRegistry.h"
#include "shell/documents/DocumentLoadProgress.h"

#include <algorithm>
#include <cwchar>
#include <memory>
#include <new>

namespace {

// A project file rendered whole, over its background, at its canvas size.
int RenderProjectFile(LTaskContext* task, const wchar_t* path, LImage& picture)
{
    ProjectDocument document(path);
    const int result = LoadProjectFromFile(task, &document, path);
    if (result != kTaskDone)
        return result;
    if (!document.currentProject)
        return kTaskFailed;
    SaveRequest request;
    InitSaveRequest(&document, request);
    request.quiet = 1;
    if (!RenderProjectToImage(request, task, picture) || !picture.IsValid()) {
        task->ReportError(L"Failed getting the project image");
        return kTaskFailed;
    }
    return kTaskDone;
}

} // namespace

bool EditorWindow::BrowseInsertPaths(std::vector<std::wstring>& paths, wchar_t* folder)
{
    wchar_t* filter = nullptr;
    FileTypeList types;
    EditorImageFormatFilter accepted;
    BuildOpenImageFilter(types, &filter, &accepted);
    LStringArray chosen;
    const bool ok = LFile::BrowseInsertImagePaths(filter, Handle(), chosen, folder);
    LFree(filter);
    for (uint32_t i = 0; ok && i < chosen.GetCount(); ++i)
        if (const wchar_t* path = chosen.GetAt(i))
            paths.emplace_back(path);
    return ok && !paths.empty();
}

LRectF EditorWindow::VisibleCanvasArea() const
{
    const Project* project = m_current ? m_current->currentProject : nullptr;
    const float width = project ? static_cast<float>(project->width) : 0.0f;
    const float height = project ? static_cast<float>(project->height) : 0.0f;
    LRectF area{0.0f, 0.0f, width, height};
    if (!m_canvas || !m_canvas->Handle() || m_canvas->Zoom() <= 0.0f)
        return area;
    RECT client = {};
    GetClientRect(m_canvas->Handle(), &client);
    area.left = std::max(0.0f, m_canvas->ClientToCanvasX(client.left));
    area.top = std::max(0.0f, m_canvas->ClientToCanvasY(client.top));
    area.right = std::min(width, m_canvas->ClientToCanvasX(client.right));
    area.bottom = std::min(height, m_canvas->ClientToCanvasY(client.bottom));
    if (area.right <= area.left || area.bottom <= area.top)
        return LRectF{0.0f, 0.0f, width, height};
    return area;
}

int EditorWindow::LoadInsertedPicture(LTaskContext* task, const wchar_t* path, LImage& picture)
{
    int result = kTaskFailed;
    if (HasFileExtension(path, L".qvl")) {
        result = RenderProjectFile(task, path, picture);
    } else if (HasFileExtension(path, L".pdf")) {
        // The password prompt's Cancel ends the command like a cancelled load.
        PdfDocumentContext context;
        result = PreparePdfPicture(Handle(), path, context) ? LoadPdfPicture(task, path, context, picture)
                                                            : kTaskStopped;
    } else {
        ImageLoadRequest request;
        request.Init(path, 3000, nullptr, &picture);
        result = LoadImageFileByType(task, request);
    }
    if (result == kTaskDone && !picture.IsValid())
        result = kTaskFailed;
    return result;
}

void EditorWindow::InsertImages(const std::vector<std::wstring>& given, bool selectTool)
{
    Project* project = m_current ? m_current->currentProject : nullptr;
    Layer* layer = m_selection.CurrentLayer();
    if (!project || !CheckLayerUnlocked(layer))
        return;
    if (selectTool)
        SelectTool(kCmdSelectTool);
    std::vector<std::wstring> paths = given;
    if (paths.empty()) {
        wchar_t folder[MAX_PATH] = {};
        GetRecentPictureFolder(folder);
        if (!BrowseInsertPaths(paths, folder))
            return;
    }
    const uint32_t count = static_cast<uint32_t>(paths.size());
    wchar_t folder[MAX_PATH] = {};
    GetUserDataFolder(folder);
    // Each failed file says so in one message of the loop's own; the loaders' reasons stay unshown.
    DocumentLoadProgress progress(Handle(), count == 1 ? L"Insert Image" : L"Insert Images");
    LRectF previous{0, 0, 0, 0};
    bool added = false;
    for (uint32_t i = 0; i < count; ++i) {
        if (progress.IsStopRequested())
            break;
        const wchar_t* path = paths[i].c_str();
        const DWORD attributes = GetFileAttributesW(path);
        if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
            ShowDocumentMessage(progress.Handle(), L"File not found", L"Insert Image Failed");
            continue;
        }
        if (count == 1)
            progress.SetStatusText(L"Loading File", 0);
        else
            progress.SetStatusTextF(0, L"Loading image files. %u of %u", i + 1, count);
        wchar_t fileName[kPathChars];
        ExtractFileName(fileName, path);
        progress.SetStatusTextF(1, L"Loading %s", fileName);
        LImage picture;
        LProgressRange range(&progress, static_cast<double>(i) / count, 1.0 / count);
        const int result = LoadInsertedPicture(&range, path, picture);
        if (result == kTaskStopped)
            break; // the user's cancel ends the whole command; what went in stays
        if (result != kTaskDone) {
            wchar_t text[400];
            _snwprintf(text, 399, L"Failed to load image file %ls.", path);
            text[399] = 0;
            ShowDocumentMessage(progress.Handle(), text, L"Insert Image Failed");
            continue;
        }
        const uint32_t width = static_cast<uint32_t>(picture.format.width);
        const uint32_t height = static_cast<uint32_t>(picture.format.height);
        if (!IsImageAffordableToLoad(width, height, folder)) {
            ShowDocumentMessage(progress.Handle(), L"There is not enough available memory to load an image that large",
                                L"Not enough memory");
            break;
        }
        ImageElement* element = new (std::nothrow) ImageElement(picture);
        if (!element)
            break;
        const LRectF place =
                PlaceInsertedImage(m_placement, static_cast<float>(project->width), static_cast<float>(project->height),
                                   static_cast<float>(width), static_cast<float>(height), VisibleCanvasArea(),
                                   count == 1 ? nullptr : &previous, count == 1);
        previous = place;
        element->SetPosition(place.left, place.top, false, false);
        element->SetDisplaySize(place.Width(), place.Height());
        std::unique_ptr<EditGuard> guard;
        ProjectDocument* document = BeginEdit(guard);
        if (!document || document->currentProject != project || project->IndexOfLayer(layer) < 0) {
            delete element;
            break;
        }
        Tool* tool = nullptr;
        {
            // One "%s Creation" step per picture.
            DocumentEditScope edit(*document);
            tool = project->AddElement(element, layer, true, true, nullptr);
        }
        guard.reset();
        // The layers panel lists the picture, and the canvas hit-tests it, before it is selected.
        if (EditorTools* tools = Tools())
            tools->Layers().Refresh(layer);
        SelectCreatedElement(tool);
        added = true;
        AddRecentFileAndRefreshMenu(*this, path);
    }
    if (added) {
        RefreshSelectionState();
        CommitEdit();
    }
}
