// The editor object: construction, the frame's slots, commands and passed files.
#include "shell/EditorWindow.h"

#include "document/bases/Tool.h"
#include "document/history/UndoAction.h"
#include "document/paths/EditablePath.h"
#include "document/project/EditedElement.h"
#include "document/project/Layer.h"
#include "document/project/Project.h"
#include "document/project/ProjectDocument.h"
#include "document/project/ProjectFile.h"
#include "document/records/PaintValue.h"
#include "editor/canvas/CanvasView.h"
#include "editor/canvasarea/CanvasAreaWindow.h"
#include "editor/canvas/CanvasToolMakers.h"
#include "editor/canvasarea/ElementOptionsPopup.h"
#include "editor/canvasarea/ZoomSteps.h"
#include "editor/galleries/PresetGalleries.h"
#include "editor/preview/PreviewDialog.h"
#include "foundation/files/AppFolders.h"
#include "foundation/settings/FeatureFlags.h"
#include "foundation/settings/LSettings.h"
#include "editor/galleries/PresetGalleries.h"
#include "newproject/StartScreenDialog.h"
#include "shell/EditorTools.h"
#include "shell/MenuSearchEntries.h"
#include "shell/ShellStubs.h"
#include "shell/commands/CommandTables.h"
#include "shell/controllers/EditorControllers.h"
#include "shell/options/OptionsSheet.h"
#include "tools/ToolCommands.h"
#include "tools/ToolPanelAccess.h"
#include "tools/ToolPanelHost.h"
#include "shell/welcome/WelcomeOverlay.h"
#include "shell/TabletOptionsInput.h"
#include "shell/settings/OptionSettings.h"
#include "tools/tablet/TabletStylusPlugin.h"
#include "ui/bars/LTabbedToolBar.h"
#include "ui/mainwindow/InfoBarControl.h"

#include <commctrl.h>
#include <shellapi.h>
#include <lmcons.h>

#include <algorithm>
#include <cwchar>
#include <new>

EditorWindow::EditorWindow()
{
    InitPhotoSharingCredentials(m_photoCredentials);
    m_controllers.push_back(std::make_unique<CommandBarController>(*this));
    m_controllers.push_back(std::make_unique<ViewController>(*this));
    m_controllers.push_back(std::make_unique<DocumentController>(*this));
    m_controllers.push_back(std::make_unique<ElementController>(*this));
    m_controllers.push_back(std::make_unique<ClipboardController>(*this));
    m_controllers.push_back(std::make_unique<ToolController>(*this));
    SetCommandTarget(this);
    SetKeyboardHandler(this);
    m_cycle.reset(new (std::nothrow) EditCycle(*this));
    m_tablet.reset(new (std::nothrow) TabletStylusPlugin());
    m_canvas.reset(new (std::nothrow) CanvasView(&m_selection));
    if (m_canvas) {
        m_canvas->SetPenInput(m_tablet.get());
        // A drag that leaves its elements out of the view needs a render split at their layer.
        m_canvas->SetSplitRenderRequest([this] { CommitEdit(); });
    }
    m_canvasArea.reset(new (std::nothrow) CanvasAreaWindow(m_canvas.get()));
    if (m_canvasArea)
        m_canvasArea->SetSelection(&m_selection);
    m_preview.reset(new (std::nothrow) PreviewDialog());
    // The canvas reports an Alt release while the full-screen view shows.
    if (m_canvas && m_preview)
        m_canvas->SetFullScreenView(&m_preview->FullScreen());
    // The document's property commands commit their edits through this window.
    SetEditCommitHook([](void* window) { static_cast<EditorWindow*>(window)->CommitEdit(); }, this);
}

EditorWindow::~EditorWindow()
{
    void* context = nullptr;
    const EditCommitHook hook = SetEditCommitHook(nullptr, nullptr, &context);
    if (context != this)
        SetEditCommitHook(hook, context);
    // The render thread stops for good before the documents it may read go.
    m_cycle.reset();
    DropPendingCreationGroup();
    if (m_canvas)
        m_canvas->SetFullScreenView(nullptr);
    m_preview.reset();
    if (m_canvasArea)
        m_canvasArea->SetPanels(nullptr);
    m_tools.reset();
    m_canvasArea.reset();
    m_canvas.reset();
    m_tablet.reset();
    while (m_documents) {
        ProjectDocument* document = m_documents;
        m_documents = document->next;
        delete document;
    }
    m_current = nullptr;
}

void EditorWindow::OnInitDialog()
{
    SetupMainMenu(GetMainMenuTable(), kMainMenuTableRows, GetShortcutTable(), kShortcutTableRows);
    RegisterFeatureSearchEntries(BuildMainMenuSearchEntries(GetMainMenuTable(), kMainMenuTableRows));
    CreateRibbon();
    m_selection.SetOwner(Handle());
    // The tool panel host is the canvas area's side bar; its panels tell this window of their changes.
    if (EditorTools* tools = Tools(); tools && m_canvasArea) {
        tools->PanelHost()->SetEditorWindow(Handle());
        tools->PanelHost()->SetSelection(&m_selection);
        m_canvasArea->SetSideBar(tools->PanelHost());
        m_canvasArea->SetPanels(&tools->AreaPanels());
    }
    // The canvas area makes the canvas inside it; without the area the canvas fills the frame alone.
    if (m_canvasArea && !m_canvasArea->Create(Handle()))
        m_canvasArea.reset();
    if (m_canvas && !m_canvas->Handle() && !m_canvas->Create(this, kCanvasViewItemId, RECT{0, 0, 1, 1}))
        m_canvas.reset();
    if (EditorTools* tools = Tools()) {
        tools->Registry().SetCanvas(m_canvas.get());
        // A path tool's path finished by a change of tool reaches this window (notification 59).
        tools->Registry().SetNotifyWindow(Handle());
    }
    // An attached pen tablet collects over the canvas: from the touch pad chosen in the options when
    // "UseAllTouchPads" is off and "LMuj" on, otherwise from every tablet.
    if (m_tablet && m_canvas && m_canvas->Handle() && m_tablet->Ink() && HasPenTablet(*m_tablet->Ink())) {
        m_tablet->PushWindow(m_canvas->Handle());
        ChooseCollectorTablets(*m_tablet->Ink(), !IsUseAllTouchPadsOn() && GetFeatureFlag(L"LMuj"));
    }
    // The insert galleries' presets, built now that the window's dialog units are known.
    if (!m_presetSource)
        m_presetSource = MakePresetSource(Handle());
    CreateObjectToolbar();
    LayoutCanvas();
    DragAcceptFiles(Handle(), TRUE);
    StartWelcomeOverlayTimer(Handle());
}

void EditorWindow::OnDestroy()
{
    if (!m_canvasArea)
        m_objectToolbar.reset();
    if (m_preview && m_preview->Handle())
        DestroyWindow(m_preview->Handle());
    if (m_canvasTip)
        DestroyWindow(m_canvasTip);
    m_canvasTip = nullptr;
    m_canvasTipShown = false;
    // The area's window goes; the floating tool window with it, deleted once this message is handled.
    if (m_canvasArea)
        m_canvasArea->ReleaseFloatingTools(std::move(m_objectToolbar), *this);
    if (m_canvas && m_canvas->Handle())
        DestroyWindow(m_canvas->Handle());
    KillTimer(Handle(), kPendingPathsTimer);
    KillTimer(Handle(), kWelcomeOverlayTimer);
    CloseWelcomeOverlay();
    wchar_t folder[MAX_PATH] = {};
    GetUserDataFolder(folder);
    if (folder[0])
        DeleteSwapFiles(folder);
}

void EditorWindow::OnAfterShow()
{
    LayoutCanvas();
    // A project opened before the first show (a file on the command line) starts with the pen.
    if (m_current)
        ChooseTool(kCmdPenTool);
    if (GetFeatureFlagByKeys(L"QUORVELSysrecentson", L"QUORVELSysrecentsoff"))
        RebuildRecentFilesMenu();
}

bool EditorWindow::OnCancel()
{
    // The frame closes once every document is closed; a document the user keeps keeps it open.
    return CloseAllDocuments();
}

void EditorWindow::OnApplicationActivated()
{}

INT_PTR EditorWindow::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam)
{
    // The search field's redraws and chosen results (its codes overlap the canvas's). Its change (133) and
    // typing (134) also reach the editor's own actions around the feature search.
    if (HandleSearchBoxNotification(message, wparam, lparam)) {
        if (message == WM_APP_NOTIFY_BASE + 133 || message == WM_APP_NOTIFY_BASE + 134)
            OnCanvasNotification(static_cast<int>(message - WM_APP_NOTIFY_BASE), wparam, lparam);
        return 1;
    }
    if (message == WM_TIMER && wparam == kStartScreenTimer) {
        OnStartScreenTimer();
        return 1;
    }
    // A tab shown for the first time gets its switched items; the command goes on to OnCommand.
    if (message == WM_COMMAND && LOWORD(wparam) >= kCmdSelectTab && LOWORD(wparam) <= kCmdEffectsTab)
        CompleteRibbonTab(LOWORD(wparam));
    if (message == WM_DROPFILES) {
        const auto drop = reinterpret_cast<HDROP>(wparam);
        OnFilesDropped(drop);
        DragFinish(drop);
        return 1;
    }
    if (message == kMsgEndFilledWidget) {
        EndFilledWidget(reinterpret_cast<Tool*>(wparam));
        return 1;
    }
    if (message == WM_TIMER && wparam == kPendingPathsTimer) {
        RetryPendingPaths();
        return 1;
    }
    if (message == WM_TIMER && wparam == kWelcomeOverlayTimer) {
        OnWelcomeOverlayTimer(Handle());
        return 1;
    }
    if (message > WM_APP_NOTIFY_BASE && message < WM_APP_NOTIFY_BASE + 200 &&
        IsCanvasNotificationCode(static_cast<int>(message - WM_APP_NOTIFY_BASE))) {
        OnCanvasNotification(static_cast<int>(message - WM_APP_NOTIFY_BASE), wparam, lparam);
        return 1;
    }
    if (message == WM_APP_NOTIFY_BASE + kCanvasNotifyFullScreenTip) {
        ShowCanvasTip(reinterpret_cast<const wchar_t*>(wparam), reinterpret_cast<const POINT*>(lparam));
        return 1;
    }
    if (message == WM_APP_NOTIFY_BASE + kCanvasNotifyFullScreenTipGone) {
        ShowCanvasTip(nullptr, nullptr);
        return 1;
    }
    const INT_PTR result = AppMainWindow::HandleMessage(message, wparam, lparam);
    if (message == WM_SIZE || message == kMsgRelayoutFrame) {
        LayoutCanvas();
        RefreshHandButton();
    }
    if (message == WM_SIZE)
        OnStartScreenFrameResized();
    return result;
}

void EditorWindow::LayoutCanvas()
{
    HWND frame = Handle();
    HWND area = m_canvasArea && m_canvasArea->Handle() ? m_canvasArea->Handle() : nullptr;
    if (!frame || (!area && (!m_canvas || !m_canvas->Handle())))
        return;
    RECT client = {};
    GetClientRect(frame, &client);
    int top = client.top;
    int bottom = client.bottom;
    // Below the command bar, above the message bar and the status bar.
    auto edgeOf = [frame](HWND child, bool wantBottom) {
        RECT rect = {};
        GetWindowRect(child, &rect);
        MapWindowPoints(nullptr, frame, reinterpret_cast<POINT*>(&rect), 2);
        return wantBottom ? rect.bottom : rect.top;
    };
    if (m_toolBar && m_toolBar->Handle() && IsWindowVisible(m_toolBar->Handle()))
        top = edgeOf(m_toolBar->Handle(), true);
    if (m_statusBar.Handle() && IsWindowVisible(m_statusBar.Handle()))
        bottom = std::min<int>(bottom, edgeOf(m_statusBar.Handle(), false));
    if (m_messageBar && m_messageBar->Handle() && IsWindowVisible(m_messageBar->Handle()))
        bottom = std::min<int>(bottom, edgeOf(m_messageBar->Handle(), false));
    if (bottom < top)
        bottom = top;
    SetWindowPos(area ? area : m_canvas->Handle(), nullptr, 0, top, client.right, bottom - top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

bool EditorWindow::AskOptions(OptionsTabletInput* tablet, const OptionsProjectFigures& figures)
{
    return ShowOptionsDialog(Handle(), tablet, &figures);
}

void EditorWindow::ShowOptions()
{
    OptionsProjectFigures figures;
    Project* project = m_current ? m_current->currentProject : nullptr;
    if (project) {
        // The sheet's figures and a later return to this project see the zoom the view shows now.
        if (m_canvas && m_canvas->Zoom() > 0.0f)
            project->zoom = m_canvas->Zoom();
        figures.resolution = static_cast<uint32_t>(project->resolution > 0 ? project->resolution : 72);
        figures.width = static_cast<uint32_t>(project->width > 0 ? project->width : 1);
        figures.height = static_cast<uint32_t>(project->height > 0 ? project->height : 1);
    }
    // The sheet lists the pen input's touch pads and switches its collector.
    std::unique_ptr<TabletOptionsInput> tablet;
    if (m_tablet)
        tablet.reset(new (std::nothrow) TabletOptionsInput(*m_tablet));
    AskOptions(tablet.get(), figures);
    // Units, grid lines and their spacing may have changed: the rulers' grid and the canvas follow.
    if (m_canvasArea)
        m_canvasArea->RefreshGrid();
    ShowProjectResolution();
    if (m_canvas && m_canvas->Handle())
        InvalidateRect(m_canvas->Handle(), nullptr, FALSE);
}

void EditorWindow::ZoomBy(float factor)
{
    if (m_canvasArea && m_canvasArea->Handle()) {
        m_canvasArea->SetZoom(factor);
    } else {
        if (!m_canvas)
            return;
        if (factor < 0.0f)
            m_canvas->ZoomToFit(false);
        else
            m_canvas->SetZoom(ClampZoomValue(factor));
    }
    if (m_canvas)
        SetZoomSlider(static_cast<int>(m_canvas->Zoom() * 100.0f + 0.5f));
}

void EditorWindow::ShowFullScreenPreview()
{
    Project* project = m_current ? m_current->currentProject : nullptr;
    if (!project || !m_cycle || !m_preview) {
        ShowFrameMessage(L"Create or open a project to view it full screen.", 0);
        return;
    }
    if (project->composite.IsValid() && !m_cycle->IsRenderRunning()) {
        if (m_preview->Image().CopyFrom(project->composite))
            m_preview->ShowFullScreen(Handle());
        return;
    }
    // The flattened image is rendered first; its follow-up opens the view.
    if (m_cycle->GetFlattenRequest())
        return;
    m_cycle->SetFlattenRequest(std::unique_ptr<FlattenRequest>(new (std::nothrow) FlattenRequest(0)));
    if (!m_cycle->GetFlattenRequest())
        return;
    ReleaseCapture();
    CommitEdit();
}

void EditorWindow::ShowCanvasTip(const wchar_t* text, const POINT* at)
{
    if (!Handle())
        return;
    TTTOOLINFOW tool = {};
    tool.cbSize = sizeof(tool);
    tool.uFlags = TTF_TRACK | TTF_ABSOLUTE;
    tool.hwnd = Handle();
    tool.uId = 1;
    if (!text || !at) {
        if (m_canvasTip && m_canvasTipShown)
            SendMessageW(m_canvasTip, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&tool));
        m_canvasTipShown = false;
        return;
    }
    if (!m_canvasTip) {
        m_canvasTip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX, CW_USEDEFAULT,
                                      CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, Handle(), nullptr,
                                      GetModuleHandleW(nullptr), nullptr);
        if (!m_canvasTip)
            return;
        tool.lpszText = const_cast<wchar_t*>(L"");
        SendMessageW(m_canvasTip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    }
    tool.lpszText = const_cast<wchar_t*>(text);
    SendMessageW(m_canvasTip, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
    SendMessageW(m_canvasTip, TTM_TRACKPOSITION, 0, MAKELPARAM(at->x, at->y));
    SendMessageW(m_canvasTip, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&tool));
    m_canvasTipShown = true;
}

void EditorWindow::OnFlattenDone(int32_t mode, LImage& image)
{
    if (mode == 0 && m_preview && m_preview->Image().CopyFrom(image))
        m_preview->ShowFullScreen(Handle());
    // The wand and fill tools sample the flattened picture with the wand panel's tolerance.
    const wchar_t* key = CurrentToolKey();
    if (mode == 1 && m_canvasArea && key && (wcscmp(key, L"wand") == 0 || wcscmp(key, L"fill") == 0)) {
        WandSettings settings;
        settings.image = &image;
        EditorTools* tools = Tools();
        ToolPanelAccess* panel = tools ? tools->PanelHost()->Access(ToolPanel::WandFill) : nullptr;
        int32_t tolerance = 0;
        if (panel && panel->ReadWandTolerance(tolerance))
            settings.tolerance = tolerance;
        m_canvasArea->StartFillWidget(settings);
    }
    // A flattened render goes to the tools, never to the canvas: a canvas that waits for the image of an
    // announced layer (a fill announces it and its own render gave way to the flattening) gets a render.
    if (m_canvas && m_canvas->IsWaitingForImage())
        CommitEdit();
}

void EditorWindow::GetDoubleViewSize(int& width, int& height) const
{
    width = height = 0;
    if (!m_canvas)
        return;
    const int margin = m_canvas->CharWidthsToPixels(5.0f);
    width = 2 * (m_canvas->width - margin);
    height = 2 * (m_canvas->height - margin);
}

ProjectDocument* EditorWindow::NewBlankProject()
{
    wchar_t name[260];
    FormatNewProjectName(name);
    int width = 0;
    int height = 0;
    GetDoubleViewSize(width, height);
    if (width < 1 || height < 1) {
        width = 1024;
        height = 768;
    }
    const uint32_t background = static_cast<uint32_t>(ReadSettingInt(L"Settings", L"DefaultBackColor", -1));
    ProjectDocument* document = AddNewProject(name, width, height, 72, background);
    if (document)
        ++m_newProjectCounter;
    return document;
}

void EditorWindow::ActivateProject(ProjectDocument* document)
{
    if (!document)
        return;
    if (m_current && m_current != document && m_current->currentProject && m_canvas) {
        Project* old = m_current->currentProject;
        old->zoom = m_canvas->Zoom();
        old->scrollX = m_canvas->ScrollX();
        old->scrollY = m_canvas->ScrollY();
    }
    m_current = document;
    if (m_canvasArea && m_canvasArea->Handle()) {
        m_canvasArea->AddProjectTab(document->currentProject ? document->currentProject->name : document->path,
                                    document);
    }
    Project* project = document->currentProject;
    if (project) {
        // The first layer marked current, else the last one.
        Layer* current = nullptr;
        for (Layer* layer = project->layers; layer; layer = layer->next) {
            current = layer;
            if (layer->current)
                break;
        }
        m_selection.SetLayers(current, project->layers);
        ShowProjectLayers();
        ShowProjectGuides();
        if (m_canvas)
            m_canvas->SetPendingZoom(project->zoom > 0.0f ? project->zoom : -1.0f);
    }
    ShowProjectName();
    std::unique_ptr<EditGuard> guard;
    BeginEdit(guard);
    guard.reset();
    CommitEdit();
    FollowCurrentToolToProject();
}

void EditorWindow::FollowCurrentToolToProject()
{
    const wchar_t* key = CurrentToolKey();
    if (!key || !m_current)
        return;
    if (wcscmp(key, L"eraser") == 0) {
        // Nothing to erase on an empty layer.
        const Layer* layer = m_selection.CurrentLayer();
        if (!layer || !layer->elements)
            ChooseTool(kCmdSelectTool); // the Select tool
        return;
    }
    if (wcscmp(key, L"pixelbrush") == 0) {
        ChooseTool(kCmdPencil); // the Pencil
        return;
    }
    RecreateCurrentTool();
}

void EditorWindow::ShowProjectName()
{
    if (!Handle())
        return;
    wchar_t caption[320] = L"Quorvel";
    if (m_current)
        _snwprintf(caption, 319, L"%ls - Quorvel", m_current->path);
    caption[319] = 0;
    SetWindowTextW(Handle(), caption);
}

ProjectDocument* EditorWindow::BeginEdit(std::unique_ptr<EditGuard>& slot)
{
    return m_cycle ? m_cycle->BeginEdit(slot) : m_current;
}

void EditorWindow::CommitEdit()
{
    if (m_cycle)
        m_cycle->CommitEdit();
}

Layer* EditorWindow::LiveLayer()
{
    return m_canvas ? m_canvas->WantedLiveLayer() : nullptr;
}

void EditorWindow::ShowRender(LImage& lower, LImage* upper, Layer* splitLayer)
{
    if (!m_canvas)
        return;
    m_canvas->SetLiveLayer(splitLayer);
    if (m_canvasArea)
        m_canvasArea->SetProjectImage(lower, upper);
    else
        m_canvas->SetCanvasImage(lower, upper);
    // A first render may have fitted the project: the status bar shows the zoom it got.
    if (m_canvas->Zoom() > 0.0f)
        SetZoomSlider(static_cast<int>(m_canvas->Zoom() * 100.0f + 0.5f));
}

void EditorWindow::RunViewAction(int32_t action)
{
    if (action == 1)
        ZoomBy(-1.0f);
}

int32_t EditorWindow::HandleArguments(int count, const wchar_t* const* arguments, wchar_t* reply)
{
    if (reply)
        reply[0] = 0;
    int32_t result = 0;
    OpenPassedFiles(count, arguments, &result);
    return result;
}

void EditorWindow::OpenPassedFiles(int count, const wchar_t* const* paths, int32_t* result)
{
    HWND frame = Handle();
    if (frame) {
        KillTimer(frame, kPendingPathsTimer);
        // A passed file is what the user came for: the welcome overlay and the start screen give way
        // to it, and neither comes back in this run.
        KillTimer(frame, kWelcomeOverlayTimer);
        CloseWelcomeOverlay();
        KillTimer(frame, kStartScreenTimer);
        if (m_startScreenShown && m_startScreen && m_startScreen->IsShown())
            m_startScreen->End(1);
    }
    if (frame && !IsWindowEnabled(frame)) {
        // A modal window is open: the paths wait for the retry timer.
        for (int i = 0; i < count; ++i)
            if (paths && paths[i])
                m_pendingPaths.emplace_back(paths[i]);
        SetTimer(frame, kPendingPathsTimer, kPendingPathsDelay, nullptr);
    } else if (count == 2 && paths && paths[0] && paths[1] && wcscmp(paths[0], L"-animate") == 0) {
        // The animation program hands back a file of the user data folder by its plain name.
        if (IsPlainFileName(paths[1])) {
            wchar_t path[MAX_PATH] = {};
            GetUserDataFolder(path);
            const size_t length = wcslen(path);
            if (path[0] && length + 1 + wcslen(paths[1]) < MAX_PATH) {
                _snwprintf(path + length, MAX_PATH - length - 1, L"\\%ls", paths[1]);
                ++m_animationHandBacks;
                OpenFile(path, false, true, false);
            }
        }
    } else {
        for (int i = 0; i < count; ++i)
            if (paths && paths[i] && IsLocalPassedPath(paths[i]))
                OpenFile(paths[i], true, false, false);
    }
    if (result)
        *result = 0;
}

void EditorWindow::RetryPendingPaths()
{
    HWND frame = Handle();
    if (frame && !IsWindowEnabled(frame))
        return; // the timer keeps running
    if (frame)
        KillTimer(frame, kPendingPathsTimer);
    std::vector<std::wstring> pending;
    pending.swap(m_pendingPaths);
    std::vector<const wchar_t*> list;
    for (const std::wstring& path : pending)
        list.push_back(path.c_str());
    if (!list.empty())
        OpenPassedFiles(static_cast<int>(list.size()), list.data(), nullptr);
}

const LShortcut* EditorWindow::RecentFilesShortcuts(int& count) const
{
    count = kShortcutTableRows;
    return GetShortcutTable();
}

bool EditorWindow::TranslateKey(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    // The caption's search field first (Ctrl+Shift+Q, its typing, presses that end it).
    if (RouteSearchBoxMessage(window, message, wparam, lparam))
        return true;
    if (!Handle())
        return false;
    // The full-screen view takes its own keys (Esc closes it).
    if (m_preview && m_preview->Handle() && window &&
        (window == m_preview->Handle() || IsChild(m_preview->Handle(), window)))
        return false;
    if (message == WM_KEYUP || message == WM_SYSKEYUP) {
        // A released key reaches the canvas's tool; its window still gets the message.
        HandleEditorKeyUp(static_cast<uint32_t>(wparam) & 0xFFFF);
        return false;
    }
    if (message != WM_KEYDOWN && message != WM_SYSKEYDOWN)
        return false;
    // Esc during a drag on the canvas takes the drag back before any tool or shortcut hears it.
    if (message == WM_KEYDOWN && (wparam & 0xFFFF) == VK_ESCAPE && m_canvas && m_canvas->CancelPointerDrag())
        return true;
    uint32_t code = static_cast<uint32_t>(wparam) & 0xFFFF;
    if (GetKeyState(VK_CONTROL) < 0)
        code |= kShortcutCtrl;
    // Bit 29 of a system key's lParam: Alt was down when the key was pressed.
    if ((lparam & (1 << 29)) || GetKeyState(VK_MENU) < 0)
        code |= kShortcutAlt;
    if (GetKeyState(VK_SHIFT) < 0)
        code |= kShortcutShift;
    // Only a text that was being edited when the key came types its character: the key T that makes a
    // new text box does not also type a "t" into it.
    const bool wasTyping = m_canvas && IsEditingText(m_canvas->GetActiveTool());
    if (!HandleEditorKey(code))
        return false;
    // A key that a text being edited took still makes its character, which the canvas types. The key
    // came to whichever window had the focus (the frame, a floating toolbar or panel, the canvas); its
    // character is made for the canvas, whose tool types it. A key without Alt that came as a system
    // key (no window had the focus) makes a plain character.
    if (wasTyping && m_canvas && m_canvas->Handle() && IsEditingText(m_canvas->GetActiveTool())) {
        const bool alt = (code & kShortcutAlt) != 0;
        const UINT keyMessage = message == WM_SYSKEYDOWN && !alt ? WM_KEYDOWN : message;
        MSG key = {m_canvas->Handle(), keyMessage, wparam, lparam, static_cast<DWORD>(GetMessageTime()), {}};
        TranslateMessage(&key);
    }
    return true;
}

void FormatNewProjectName(wchar_t* out)
{
    wcscpy(out, L"Untitled");
    wchar_t user[UNLEN + 1] = {};
    DWORD length = UNLEN + 1;
    if (!GetFeatureFlag(L"HAgb") || !GetUserNameW(user, &length) || !user[0])
        return;
    SYSTEMTIME now = {};
    GetLocalTime(&now);
    _snwprintf(out, 259, L"%.4d-%.2d-%.2d - %ls", now.wYear, now.wMonth, now.wDay, user);
    out[259] = 0;
}

bool IsLocalPassedPath(const wchar_t* path)
{
    if (!path || !path[0])
        return false;
    // "\\server\share", "\\?\..." and "\\.\device" (either slash).
    auto slash = [](wchar_t c) { return c == L'\\' || c == L'/'; };
    if (slash(path[0]) && slash(path[1]))
        return false;
    return true;
}

bool IsPlainFileName(const wchar_t* name)
{
    if (!name || !name[0])
        return false;
    return wcspbrk(name, L":*?\"<>|\\/") == nullptr;
}

int DeleteSwapFiles(const wchar_t* folder)
{
    if (!folder || !folder[0] || wcslen(folder) > MAX_PATH - 8)
        return 0;
    wchar_t pattern[MAX_PATH];
    _snwprintf(pattern, MAX_PATH - 1, L"%ls\\*.*", folder);
    pattern[MAX_PATH - 1] = 0;
    WIN32_FIND_DATAW found = {};
    HANDLE search = FindFirstFileW(pattern, &found);
    if (search == INVALID_HANDLE_VALUE)
        return 0;
    int deleted = 0;
    do {
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            continue;
        const wchar_t* dot = wcsrchr(found.cFileName, L'.');
        if (!dot || _wcsicmp(dot, L".dat") != 0)
            continue;
        wchar_t path[MAX_PATH];
        if (_snwprintf(path, MAX_PATH - 1, L"%ls\\%ls", folder, found.cFileName) < 0)
            continue;
        path[MAX_PATH - 1] = 0;
        if (DeleteFileW(path))
            ++deleted;
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return deleted;
}
