// EditorWindow's project creation: the start screen, "Create New Image" and the exact shape size.
#include "shell/documents/EditorNewProject.h"

#include "document/project/Project.h"
#include "document/project/ProjectDocument.h"
#include "foundation/text/LFormat.h"
#include "imaging/ImageFileTypes.h"
#include "newproject/CreateShapeDialog.h"
#include "newproject/NewImageDialog.h"
#include "newproject/StartScreenDialog.h"
#include "shell/EditorWindow.h"
#include "shell/welcome/WelcomeOverlay.h"

#include <cwchar>
#include <new>

namespace {

constexpr int kSelectToolAfterCancel = kCmdSelectTool;
constexpr int kStartHeaderPicture = 2192;
constexpr int kStartHeaderClassicPicture = 2191;

struct EditorStartButton {
    int command;
    const wchar_t* caption;
    int icon;
};
constexpr EditorStartButton kStartButtons[] = {
        {kCmdNewBlankProject, L"New Project", 2199},
        {kCmdStartOpenProject, L"Open Project", 2200},
        {kCmdStartAdvancedProject, L"Advanced Project", 2197},
        {kCmdStartTemplateWizard, L"Template Wizard", 2202},
        {kCmdTutorial, L"Tutorial", 2201},
        {kCmdHelpButton, L"Help", 2198},
};

struct ExactShapeName {
    const wchar_t* key;
    const wchar_t* name;
};
constexpr ExactShapeName kShapeNames[] = {
        {L"rectangle", L"Rectangle"}, {L"rounded rectangle", L"Rounded Rectangle"},
        {L"ellipse", L"Ellipse"},     {L"circle", L"Circle"},
        {L"polygon", L"Polygon"},     {L"triangle", L"Triangle"},
        {L"star", L"Star"},           {L"bubble", L"Speech Bubble"},
};

// The editor as the start screen's owner.
class EditorStartScreenOwner : public StartScreenOwner {
public:
    explicit EditorStartScreenOwner(EditorWindow& editor) : m_editor(editor) {}
    HWND StartScreenParent() override { return m_editor.Handle(); }
    bool RecoverUnsavedProjects(HWND parent) override { return m_editor.RecoverUnsavedProjects(parent); }

private:
    EditorWindow& m_editor;
};

} // namespace

bool AskExactShapeSize(const wchar_t* toolKey, bool circle, int resolution, float& width, float& height)
{
    const wchar_t* name = toolKey ? toolKey : L"shape";
    for (const ExactShapeName& shape : kShapeNames)
        if (toolKey && wcscmp(shape.key, toolKey) == 0)
            name = shape.name;
    CreateShapeDialog dialog(width, height, name, resolution > 0 ? static_cast<unsigned>(resolution) : 72u);
    dialog.keepProportions = circle;
    HWND owner = GetActiveWindow();
    if (!dialog.Run(owner))
        return false;
    width = dialog.width;
    height = dialog.height;
    return true;
}

ProjectDocument* EditorWindow::AddNewProject(const wchar_t* name, int width, int height, int resolution,
                                             uint32_t background)
{
    auto* document = new (std::nothrow) ProjectDocument(name);
    if (!document)
        return nullptr;
    auto* project = new (std::nothrow) Project(name, width, height, resolution, background, true);
    if (!project) {
        delete document;
        return nullptr;
    }
    document->AddProject(project);
    document->next = m_documents;
    m_documents = document;
    ActivateProject(document);
    return document;
}

void EditorWindow::NextNewProjectName(const wchar_t* typed, wchar_t* out)
{
    wcsncpy(out, typed ? typed : L"", 259);
    out[259] = 0;
    if (out[0])
        return;
    FormatNewProjectName(out);
    if (m_newProjectCounter != 0) {
        wchar_t numbered[260];
        FormatToBufferW(numbered, 260, L"%s %lu", out, static_cast<unsigned long>(m_newProjectCounter));
        wcscpy(out, numbered);
    }
    ++m_newProjectCounter;
}

void EditorWindow::RunNewImageDialog()
{
    NewImageDialog dialog;
    dialog.formatProjectName = FormatNewProjectName;
    if (!dialog.Run(Handle())) {
        if (!m_documents)
            SelectTool(kSelectToolAfterCancel);
        return;
    }
    wchar_t name[260];
    NextNewProjectName(dialog.name, name);
    AddNewProject(name, static_cast<int>(dialog.width), static_cast<int>(dialog.height),
                  static_cast<int>(dialog.resolution), dialog.BackgroundArgb());
}

void EditorWindow::ShowStartScreen()
{
    if (!Handle())
        return;
    if (!m_startScreen) {
        m_startScreen.reset(new (std::nothrow) StartScreenDialog());
        if (!m_startScreen)
            return;
        for (const EditorStartButton& button : kStartButtons) {
            LImage icon;
            LImage::LoadFromResource(icon, MAKEINTRESOURCEW(button.icon), kMemoryImagePng);
            m_startScreen->Header().AddEntry(button.command, button.caption, &icon);
        }
    }
    if (m_startScreen->IsShown())
        return;
    EditorStartScreenOwner owner(*this);
    // While the screen shows, the editor behind it takes no command; the screen's choice is posted and
    // arrives once it has closed.
    m_startScreenShown = true;
    do {
        m_startScreenReopen = false;
        int width = 0;
        int height = 0;
        StartScreenSizeForWindow(Handle(), width, height);
        LImage header;
        LImage::LoadFromResource(header,
                                 MAKEINTRESOURCEW(m_startScreen->Header().IsNewStyle() ? kStartHeaderPicture
                                                                                       : kStartHeaderClassicPicture),
                                 kMemoryImagePng);
        ::ShowStartScreen(&owner, width, height, &header, *m_startScreen);
    } while (m_startScreenReopen && IsWindow(Handle()));
    m_startScreenShown = false;
    // The editor kept its states while the screen showed: closed without a choice, it shows them for
    // what is open now (nothing, on a first start).
    UpdateControls();
}

void EditorWindow::OnStartScreenTimer()
{
    HWND frame = Handle();
    KillTimer(frame, kStartScreenTimer);
    // The screen waits for the frame to be the active window, and for the first runs' welcome overlay
    // to have been shown and closed.
    if (GetActiveWindow() != frame || !IsWindowEnabled(frame) || IsIconic(frame) || IsWelcomeOverlayPending()) {
        SetTimer(frame, kStartScreenTimer, kStartScreenDelay, nullptr);
        return;
    }
    ShowStartScreen();
}

void EditorWindow::OnStartScreenFrameResized()
{
    if (m_startScreen && m_startScreen->IsShown()) {
        m_startScreenReopen = true;
        m_startScreen->End(1);
    }
}
