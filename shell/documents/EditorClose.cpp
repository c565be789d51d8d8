// EditorWindow: closing a document (command 2119, the tab's close button) with the save question.
#include "shell/EditorWindow.h"

#include "document/project/Project.h"
#include "document/project/ProjectDocument.h"
#include "editor/canvas/CanvasView.h"
#include "editor/canvasarea/CanvasAreaWindow.h"
#include "foundation/text/LFormat.h"
#include "shell/EditorTools.h"
#include "tools/ToolCommands.h"
#include "shell/documents/EditorPrompts.h"
#include "ui/mainwindow/InfoBarControl.h"

#include <cwchar>

bool EditorWindow::CloseDocument(ProjectDocument* document)
{
    ProjectDocument** slot = &m_documents;
    while (*slot && *slot != document)
        slot = &(*slot)->next;
    if (!document || !*slot)
        return false;
    Project* project = document->currentProject;
    const bool changed = document->markedChanged || (project && !project->IsAtSavedState());
    if (changed) {
        wchar_t text[400];
        FormatToBufferW(text, 400, L"Save changes to \"%s\" before closing?", project ? project->name : document->path);
        static const wchar_t* const kButtons[] = {L"Save", L"Don't Save", L"Cancel"};
        switch (AskEditorQuestion(Handle(), text, L"Quorvel", kButtons, 3)) {
        case 0:
            // Save, or Save As for a document never saved to a file of its own; a save that fails or is
            // cancelled keeps the document open.
            if (!SaveDocument(document, !project || !project->filePath[0] || document->fromRecovery))
                return false;
            break;
        case 1:
            // Unchanged from now on, and its recovery copy goes: the next run offers nothing back.
            document->MarkSaved();
            document->markedChanged = false;
            break;
        default:
            return false;
        }
    }
    // Whatever was chosen above, the document's changes are saved or given up: marked so, its recovery
    // copy goes with it (one written after the last save would otherwise be offered at the next start).
    document->MarkSaved();
    // The render thread lets go of the document's jobs (a running one is stopped) before it goes.
    if (m_cycle)
        m_cycle->RemoveDocumentJobs(document);
    *slot = document->next;
    document->next = nullptr;
    ProjectDocument* next = m_documents;
    if (m_canvasArea)
        m_canvasArea->RemoveProjectTab(document, document == m_current ? next : m_current);
    if (document == m_current) {
        // The tools of the closing project go; the Select tool is current afterwards.
        if (EditorTools* tools = Tools())
            tools->Registry().ClearTools();
        ChooseTool(kCmdSelectTool);
        // A tool's tip in the message bar goes with the tool; other messages (downloads) stay.
        if (InfoBarControl* bar = MessageBar();
            bar && bar->IsShown() && m_lastHint && bar->Message() && std::wcscmp(bar->Message(), m_lastHint) == 0)
            bar->Hide();
        m_lastHint = nullptr;
        m_current = nullptr;
        m_selection.SetLayers(nullptr, nullptr);
        if (next) {
            if (m_cycle && m_cycle->RenderIdleEvent())
                ResetEvent(m_cycle->RenderIdleEvent());
            ActivateProject(next);
        } else {
            // No project: the layers panel shows no layers.
            if (EditorTools* tools = Tools())
                tools->Layers().Clear();
            m_newProjectCounter = 0;
            if (m_canvas) {
                LImage none;
                m_canvas->SetCanvasImage(none, nullptr);
            }
            ShowProjectName();
        }
    }
    delete document;
    RefreshCommandStates();
    return true;
}

bool EditorWindow::CloseAllDocuments()
{
    while (m_documents)
        if (!CloseDocument(m_current ? m_current : m_documents))
            return false;
    return true;
}
