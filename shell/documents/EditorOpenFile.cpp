// EditorWindow::OpenFile and its roads: project files, SVG files and pictures become new documents.
#include "shell/EditorWindow.h"

#include "shell/documents/EditorPrompts.h"

#include "shell/documents/DocumentFileKinds.h"
#include "shell/documents/DocumentLoadProgress.h"

#include "codecs/DeclaredImageSize.h"
#include "codecs/ImageCodecs.h"
#include "document/bases/Tool.h"
#include "document/project/Layer.h"
#include "document/project/Project.h"
#include "document/project/ProjectDocument.h"
#include "editor/canvasarea/CanvasAreaWindow.h"
#include "editor/files/InsertedImagePlacement.h"
#include "editor/files/ProjectFileLoad.h"
#include "elements/images/ImageElement.h"
#include "foundation/files/AppFolders.h"
#include "foundation/files/FileTypeList.h"
#include "foundation/files/LFile.h"
#include "foundation/files/Paths.h"
#include "foundation/text/LStringArray.h"
#include "foundation/threads/LProgressRange.h"
#include "foundation/threads/TaskResult.h"
#include "imaging/ImageFileTypes.h"
#include "imaging/LImage.h"
#include "newproject/CanvasMemory.h"
#include "pdf/render/PdfPageFrameSource.h"
#include "pdf/render/PdfPictureLoad.h"
#include "shell/commands/EditorRecentMenu.h"
#include "shell/recent/RecentFiles.h"
#include "tools/ToolCommands.h"
#include "ui/dialogs/MessageDialogs.h"

#include <cwchar>
#include <new>
#include <optional>

namespace {

void ReportToEditor(void* context, HWND owner, const wchar_t* text)
{
    static_cast<EditorWindow*>(context)->ShowDocumentMessageFor(owner, text);
}

// "All files", SVG, PDF, projects, then every readable picture under "Popular Image Formats".
void BuildOpenFilter(wchar_t* filter, size_t size)
{
    wchar_t pictures[kImagePatternChars] = {};
    EditorImageFormatFilter accepted;
    BuildImageFilePattern(pictures, -1, &accepted);
    const wchar_t* parts[] = {L"All files",
                              L"*.*",
                              L"Scalable Vector Graphics (*.svg)",
                              L"*.svg",
                              L"Portable Document Format (*.pdf)",
                              L"*.pdf",
                              L"Quorvel Project File (*.qvl)",
                              L"*.qvl",
                              L"Popular Image Formats",
                              pictures[0] ? pictures : L"*.png"};
    size_t at = 0;
    for (const wchar_t* part : parts) {
        const size_t length = wcslen(part);
        if (at + length + 2 >= size)
            break;
        wmemcpy(filter + at, part, length + 1);
        at += length + 1;
    }
    filter[at] = 0;
}

} // namespace

void EditorWindow::ShowDocumentMessageFor(HWND owner, const wchar_t* text)
{
    ShowDocumentMessage(owner, text, L"Error");
}

void EditorWindow::ShowDocumentMessage(HWND owner, const wchar_t* text, const wchar_t* title)
{
    // A quiet open (recovery) reports its failures itself, in one message.
    if (m_quietOpen)
        return;
    TellEditorMessage(owner ? owner : Handle(), text, title, true);
}

bool EditorWindow::BrowseOpenPath(wchar_t* path, wchar_t* folder)
{
    wchar_t filter[2048];
    BuildOpenFilter(filter, 2048);
    // The first filter, "All files", lists everything the program opens; the default extension's own
    // entry would show project files only.
    int filterIndex = 1;
    return LFile::BrowseReadFilePath(L"qvl", Handle(), path, L"Open File", folder, filter, &filterIndex);
}

void EditorWindow::AddOpenDocument(ProjectDocument* document)
{
    document->next = m_documents;
    m_documents = document;
    ActivateProject(document);
}

bool EditorWindow::OpenFile(const wchar_t* path, bool addToRecent, bool fromRecovery, bool quiet)
{
    if (!path || !path[0])
        return false;
    struct QuietScope {
        bool& flag;
        bool before;
        ~QuietScope() { flag = before; }
    } quietScope{m_quietOpen, m_quietOpen};
    m_quietOpen = m_quietOpen || quiet;
    m_receivedPaths.emplace_back(path);
    const DWORD attributes = GetFileAttributesW(path);
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return false;
    ProjectDocument* document = nullptr;
    if (HasFileExtension(path, L".qvl")) {
        wchar_t name[260];
        GetFileTitle(name, path);
        document = new (std::nothrow) ProjectDocument(path);
        if (!document)
            return false;
        HWND owner = Handle() && !IsWindowEnabled(Handle()) ? GetParent(Handle()) : Handle();
        ProjectLoadTask task(document, path);
        task.SetErrorReporter(ReportToEditor, this);
        task.Run(owner);
        // Without a window (no display) the file is read all the same.
        const bool shown = task.Ran();
        const int result = shown ? task.Result() : LoadProjectFromFile(nullptr, document, path);
        if (result != kTaskDone || !document->currentProject) {
            if (!shown && result == kTaskFailed) {
                wchar_t text[kProjectReadFailureChars];
                FormatProjectReadFailure(text, path);
                ShowDocumentMessage(owner, text, L"Error");
            }
            delete document; // a file that fails leaves no half-read document behind
            return false;
        }
        document->fromRecovery = fromRecovery;
        // The document is known by its file's name, whatever title the project was saved with.
        document->SetProjectName(name);
        AddOpenDocument(document);
    } else if (HasFileExtension(path, L".svg")) {
        document = OpenSvgFile(path);
        if (document)
            AddOpenDocument(document);
    } else {
        // A picture joins the open documents and becomes current under its own progress window.
        document = OpenPictureFile(path);
    }
    if (!document)
        return false;
    if (addToRecent && !HasFileExtension(path, L".pdf") && !HasFileExtension(path, L".eps"))
        AddRecentFileAndRefreshMenu(*this, path);
    return true;
}

ProjectDocument* EditorWindow::OpenSvgFile(const wchar_t* path)
{
    wchar_t name[260];
    GetFileTitle(name, path);
    Project* project = new (std::nothrow) Project(name);
    if (!project)
        return nullptr;
    bool errorShown = false;
    const int result = ImportSvgWithProgress(Handle(), path, *project, &errorShown, ReportToEditor, this);
    if (result != kTaskDone) {
        delete project;
        if (result == kTaskFailed && !errorShown)
            ShowDocumentMessage(Handle(),
                                L"Unable to load the SVG file, it could be invalid or using unsupported features.",
                                L"Failed to Load Image");
        return nullptr;
    }
    ProjectDocument* document = new (std::nothrow) ProjectDocument(name);
    if (!document) {
        delete project;
        return nullptr;
    }
    document->AddProject(project);
    project->SetFilePath(path);
    wcsncpy(document->path, path, 259);
    document->path[259] = 0;
    return document;
}

namespace {

// A picture opens as a new canvas of its size: it must fit the memory rule of canvases and that of
// pictures loaded for editing.
bool IsPictureOpenable(uint32_t width, uint32_t height)
{
    wchar_t folder[MAX_PATH] = {};
    GetUserDataFolder(folder);
    return IsImageSizeAffordable(width, height) && IsImageAffordableToLoad(width, height, folder);
}

} // namespace

ProjectDocument* EditorWindow::OpenPictureFile(const wchar_t* path)
{
    wchar_t name[260];
    GetFileTitle(name, path);
    // A picture too large to edit is refused on the size its header declares, before it is decoded.
    uint32_t declaredWidth = 0, declaredHeight = 0;
    if (ReadDeclaredImageSize(path, declaredWidth, declaredHeight) &&
        !IsPictureOpenable(declaredWidth, declaredHeight)) {
        ShowDocumentMessage(Handle(), L"There is not enough available memory to load an image that large",
                            L"Not enough memory");
        return nullptr;
    }
    LImage picture;
    // An encrypted PDF asks for its password before anything loads; Cancel ends the command quietly.
    const bool pdf = HasFileExtension(path, L".pdf");
    PdfDocumentContext pdfContext;
    if (pdf && !PreparePdfPicture(Handle(), path, pdfContext))
        return nullptr;
    // The window stays from the load until the document is current; a message comes after it closed.
    std::optional<DocumentLoadProgress> progress(std::in_place, Handle(), L"Loading File");
    progress->SetProgress(0.4);
    int result = kTaskFailed;
    {
        // The loader's own 0 to 1 moves the bar from 0.4 towards 0.5, never back.
        LProgressRange loading(&*progress, 0.4, 0.1);
        if (pdf) {
            result = LoadPdfPicture(&loading, path, pdfContext, picture);
        } else {
            ImageLoadRequest request;
            request.Init(path, 3000, nullptr, &picture);
            result = LoadImageFileByType(&loading, request);
        }
    }
    if (result != kTaskDone || !picture.IsValid()) {
        progress.reset();
        // The loader's own reason stays unshown: the one message names the file.
        if (result == kTaskFailed) {
            wchar_t text[400];
            _snwprintf(text, 399, L"Failed to load image file %ls.", path);
            text[399] = 0;
            ShowDocumentMessage(Handle(), text, L"Image Loading Failed");
        }
        return nullptr;
    }
    if (!IsPictureOpenable(static_cast<uint32_t>(picture.format.width), static_cast<uint32_t>(picture.format.height))) {
        progress.reset();
        ShowDocumentMessage(Handle(), L"There is not enough available memory to load an image that large",
                            L"Not enough memory");
        return nullptr;
    }
    const int32_t width = static_cast<int32_t>(picture.format.width);
    const int32_t height = static_cast<int32_t>(picture.format.height);
    // Transparent white: bytes blue, green, red 255 and alpha 0.
    Project* project = new (std::nothrow) Project(name, width, height, 72, 0x00FFFFFFu, true);
    ImageElement* element = project ? new (std::nothrow) ImageElement(picture) : nullptr;
    ProjectDocument* document = element ? new (std::nothrow) ProjectDocument(name) : nullptr;
    if (!document) {
        delete element;
        delete project;
        return nullptr;
    }
    Layer* layer = document->AddProject(project);
    project->SetFilePath(path);
    wcsncpy(document->path, path, 259);
    document->path[259] = 0;
    element->SetPosition(0.0f, 0.0f, false, false);
    element->SetDisplaySize(static_cast<float>(width), static_cast<float>(height));
    // The picture is the project's start: no undo step.
    Tool* tool = project->AddElement(element, layer, false, false, nullptr);
    delete tool;
    progress->SetProgress(0.5);
    document->next = m_documents;
    m_documents = document;
    progress->SetProgress(0.75);
    ActivateProject(document);
    progress->SetProgress(1.0);
    return document;
}

void EditorWindow::OpenFileFromDialog()
{
    wchar_t path[MAX_PATH] = {};
    wchar_t folder[MAX_PATH] = {};
    const Project* project = m_current ? m_current->currentProject : nullptr;
    if (project && project->filePath[0]) {
        ExtractFolderPath(folder, project->filePath);
    }
    if (!folder[0])
        GetPicturesFolder(folder);
    if (!BrowseOpenPath(path, folder)) {
        if (!m_current)
            SelectTool(kCmdSelectTool);
        return;
    }
    OpenFile(path, true, false, false);
}

void EditorWindow::OpenEditorRecentFile(int command)
{
    // The submenu numbers only the entries the editor opens, in the list's order.
    LStringArray recent;
    ListRecentFiles(recent);
    int wanted = command - kFirstEditorRecentCommand;
    for (uint32_t i = 0; i < recent.GetCount(); ++i) {
        const wchar_t* path = recent.GetAt(i);
        if (!path || !IsEditorRecentFile(path))
            continue;
        if (wanted-- == 0) {
            const std::wstring copy(path); // AddRecentFile rewrites the list
            OpenFile(copy.c_str(), true, false, false);
            return;
        }
    }
}
