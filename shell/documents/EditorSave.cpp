// Save and Save As of the current document.
#include "shell/EditorWindow.h"

#include "document/project/Project.h"
#include "document/project/ProjectDocument.h"
#include "document/project/SaveDispatch.h"
#include "editor/canvasarea/CanvasAreaWindow.h"
#include "foundation/files/Paths.h"
#include "shell/documents/DocumentFileKinds.h"
#include "shell/recent/RecentFiles.h"
#include "ui/bars/LTabBar.h"

#include <cwchar>

bool EditorWindow::SaveProject(bool saveAs)
{
    return SaveDocument(m_current, saveAs);
}

bool EditorWindow::SaveDocument(ProjectDocument* document, bool saveAs)
{
    if (!document || !document->currentProject)
        return false;
    if (document == m_current) {
        // A drag in progress ends before the project is written; the tool gives the mouse back.
        if (GetCapture())
            ReleaseCapture();
        // Text typed a moment ago reaches its element before the project is written.
        if (m_canvasArea)
            m_canvasArea->ApplyPendingToolEdit();
        if (Layer* layer = m_selection.CurrentLayer())
            document->SetCurrentLayer(layer);
    }
    SaveRequest request;
    InitSaveRequest(document, request);
    request.owner = Handle();
    request.useRecentFiles = true;
    if (!RunSaveRequest(request, saveAs))
        return false;
    // The document takes the saved path and the file's name.
    wcsncpy(document->path, request.path, 259);
    document->path[259] = 0;
    wchar_t name[kPathChars];
    GetFileTitle(name, request.path);
    document->SetProjectName(name);
    document->MarkSaved();
    document->markedChanged = false;
    document->fromRecovery = false;
    document->fromTemplate = false;
    if (m_canvasArea) {
        LTabBar& tabs = m_canvasArea->Tabs();
        if (TabBarTab* tab = tabs.FindTab(document)) {
            tabs.SetTabTitle(tab, name);
            m_canvasArea->UpdateTabTooltip(tab, name);
        }
    }
    ShowProjectName();
    // An export the editor cannot open again stays out of the list, as it does when opened.
    if (!HasFileExtension(request.path, L".pdf") && !HasFileExtension(request.path, L".eps"))
        AddRecentFileAndRefreshMenu(*this, request.path);
    return true;
}
