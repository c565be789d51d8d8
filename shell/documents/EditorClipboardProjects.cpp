// New projects from the clipboard and for the pixel brush.
#include "shell/EditorWindow.h"

#include "document/bases/ElementTypeId.h"
#include "document/bases/Tool.h"
#include "document/project/Layer.h"
#include "document/project/Project.h"
#include "document/project/ProjectDocument.h"
#include "editor/canvas/CanvasView.h"
#include "elements/images/ImageElement.h"
#include "foundation/settings/FeatureFlags.h"
#include "foundation/settings/LSettings.h"
#include "foundation/system/Clipboard.h"
#include "imaging/LImage.h"
#include "imaging/interop/ClipboardSession.h"
#include "newproject/CanvasMemory.h"
#include "shell/EditorTools.h"
#include "tools/ToolCommands.h"
#include "tools/ToolRegistry.h"
#include "ui/dialogs/MessageDialogs.h"

#include <cwchar>
#include <new>

namespace {

constexpr const wchar_t* kElementFormat = L"QuorvelElement";

} // namespace

bool EditorWindow::AskDocumentQuestion(const wchar_t* text, const wchar_t* title, const wchar_t* yes, const wchar_t* no,
                                       const wchar_t* checkText, bool* checked)
{
    if (checkText)
        return AskYesNoWithCheckboxBool(yes, Handle(), text, title, checkText, checked, no);
    return AskYesNo(yes, Handle(), text, title, no);
}

void EditorWindow::NextNewProjectName(wchar_t* name)
{
    FormatNewProjectName(name);
    if (m_newProjectCounter != 0) {
        wchar_t numbered[300];
        _snwprintf(numbered, 299, L"%ls %lu", name, static_cast<unsigned long>(m_newProjectCounter));
        numbered[259] = 0;
        wcscpy(name, numbered);
    }
    ++m_newProjectCounter;
}

ProjectDocument* EditorWindow::NewProjectFromClipboard(ProjectDocument* document, bool withoutPrompts)
{
    if (!document)
        return nullptr;
    // A curved text's tool goes first: its element may be pasted into the new project.
    if (m_canvas && m_canvas->CurrentTool() &&
        m_canvas->CurrentTool()->GetKind() == static_cast<int32_t>(ElementTypeId::CurvedText)) {
        if (EditorTools* tools = Tools())
            tools->Registry().DeleteTool(m_canvas->CurrentTool());
    }
    bool hasBitmap = false;
    bool hasElements = false;
    {
        ClipboardSession session;
        if (session.Open(Handle())) {
            hasBitmap = ClipboardHasBitmap();
            hasElements = ClipboardHasFormat(kElementFormat);
            CloseClipboard();
        }
    }
    bool usePicture = false;
    if (hasBitmap) {
        if (withoutPrompts) {
            usePicture = true;
        } else if (GetFeatureFlag(L"KXPc")) {
            SelectTool(kCmdSelectTool);
            if (ReadSettingInt(L"Settings", L"NoPasteDlgOnNewProject", 0) == 0) {
                bool dontAsk = false;
                usePicture = AskDocumentQuestion(
                        L"You have an image copied to your clipboard, would you like to use this as your new project?",
                        L"Paste Image", L"Clipboard Image", L"Blank Project", L"Don't show this message again",
                        &dontAsk);
                if (dontAsk && !usePicture)
                    WriteSettingInt(L"Settings", L"NoPasteDlgOnNewProject", 1);
            }
        }
    }
    LImage picture;
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t background = 0;
    if (usePicture) {
        bool decoded = false;
        ClipboardSession session;
        if (session.Open(Handle())) {
            decoded = session.GetImage(picture) && picture.IsValid();
            CloseClipboard();
        }
        if (!decoded) {
            ShowDocumentMessage(Handle(), L"Invalid Image from Clipboard", L"Paste Image");
            delete document;
            return nullptr;
        }
        width = static_cast<uint32_t>(picture.format.width);
        height = static_cast<uint32_t>(picture.format.height);
        background = 0xFFFFFFFFu;
    } else {
        int w = 0, h = 0;
        GetDoubleViewSize(w, h);
        width = w > 0 ? static_cast<uint32_t>(w) : 1024u;
        height = h > 0 ? static_cast<uint32_t>(h) : 768u;
        background = static_cast<uint32_t>(ReadSettingInt(L"Settings", L"DefaultBackColor", -1));
    }
    if (!IsImageSizeAffordable(width, height))
        ShrinkSizeToMemory(height, width);
    wchar_t name[260];
    NextNewProjectName(name);
    Project* project = new (std::nothrow)
            Project(name, static_cast<int32_t>(width), static_cast<int32_t>(height), 72, background, true);
    if (!project) {
        delete document;
        return nullptr;
    }
    Layer* layer = document->AddProject(project);
    if (usePicture) {
        if (auto* element = new (std::nothrow) ImageElement(picture)) {
            element->SetPosition(0.0f, 0.0f, false, false);
            element->SetDisplaySize(static_cast<float>(width), static_cast<float>(height));
            delete project->AddElement(element, layer, false, false, nullptr);
        }
    }
    document->next = m_documents;
    m_documents = document;
    ActivateProject(document);
    if (!usePicture && hasElements && !hasBitmap) {
        bool paste = withoutPrompts;
        if (!withoutPrompts) {
            SelectTool(kCmdSelectTool);
            paste = AskDocumentQuestion(L"You have a copied element on your clipboard, would you like to use this on "
                                        L"your new project?",
                                        L"Paste Image", L"Clipboard Image", L"Blank Project", nullptr, nullptr);
        }
        if (paste)
            SendMessageW(Handle(), WM_COMMAND, kCmdPaste, 0);
    }
    return document;
}

ProjectDocument* EditorWindow::NewProjectWithPrompt()
{
    if (!m_documents)
        SelectTool(kCmdPenTool);
    wchar_t name[260];
    FormatNewProjectName(name);
    auto* document = new (std::nothrow) ProjectDocument(name);
    return NewProjectFromClipboard(document, false);
}

ProjectDocument* EditorWindow::NewPixelArtProject()
{
    wchar_t name[260];
    NextNewProjectName(name);
    int width = 0, height = 0;
    GetDoubleViewSize(width, height);
    if (width < 1 || height < 1) {
        width = 1024;
        height = 768;
    }
    auto* document = new (std::nothrow) ProjectDocument(name);
    auto* project = document ? new (std::nothrow) Project(name) : nullptr;
    if (!project) {
        delete document;
        return nullptr;
    }
    document->AddProject(project);
    project->zoom = 16.0f;
    document->next = m_documents;
    m_documents = document;
    ActivateProject(document);
    if (!m_ribbonTabs.drawing)
        CompleteRibbonTab(kCmdDrawingTab);
    ChooseTool(kCmdPixelBrush);
    return document;
}
