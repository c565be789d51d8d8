// The canvas-size commands: Resize Canvas, Resize Image and the aspect ratios.
#include "shell/EditorWindow.h"

#include "document/project/Project.h"
#include "document/project/ProjectDocument.h"
#include "editor/canvas/CanvasView.h"
#include "editor/edit/FlattenRequest.h"
#include "editor/files/CanvasSizeChanges.h"
#include "newproject/ResizeByDialog.h"
#include "newproject/ResizeDialog.h"
#include "shell/EditorTools.h"
#include "tools/ToolRegistry.h"

#include <cwchar>
#include <memory>
#include <new>

namespace {

bool IsKey(const wchar_t* key, const wchar_t* name)
{
    return key && wcscmp(key, name) == 0;
}

} // namespace

bool EditorWindow::AskCanvasSize(int32_t& width, int32_t& height, int& anchor)
{
    ResizeByDialog dialog(*m_current->currentProject);
    if (!dialog.Run(Handle()))
        return false;
    width = static_cast<int32_t>(dialog.width);
    height = static_cast<int32_t>(dialog.height);
    anchor = dialog.anchor;
    return true;
}

bool EditorWindow::AskImageSize(int32_t& width, int32_t& height, int32_t& resolution)
{
    ResizeDialog dialog(*m_current->currentProject);
    if (!dialog.Run(Handle()))
        return false;
    width = static_cast<int32_t>(dialog.width);
    height = static_cast<int32_t>(dialog.height);
    resolution = static_cast<int32_t>(dialog.resolution);
    return true;
}

void EditorWindow::ResizeCanvasCommand()
{
    Project* project = m_current ? m_current->currentProject : nullptr;
    if (!project)
        return;
    int32_t width = 0, height = 0;
    int anchor = 0;
    if (!AskCanvasSize(width, height, anchor) || width < 1 || height < 1)
        return;
    ChangeCanvas(project, [&](Project& target) {
        target.ResizeCanvas(CanvasRectForAnchor(anchor, target.width, target.height, width, height), true);
    });
}

void EditorWindow::ResizeImageCommand()
{
    Project* project = m_current ? m_current->currentProject : nullptr;
    if (!project)
        return;
    int32_t width = 0, height = 0, resolution = 0;
    if (!AskImageSize(width, height, resolution) || width < 1 || height < 1)
        return;
    ChangeCanvas(project, [&](Project& target) {
        target.Resize(width, height, resolution > 0 ? resolution : target.resolution, true);
    });
    // The rulers and the panels' size fields measure at the new resolution.
    ShowProjectResolution();
}

void EditorWindow::ChangeAspectRatio(int index)
{
    Project* project = m_current ? m_current->currentProject : nullptr;
    if (!project || (m_cycle && m_cycle->IsRenderRunning()))
        return;
    int32_t width = 0, height = 0;
    if (!SizeForAspectRatio(index, project->width, project->height, width, height))
        return;
    ChangeCanvas(project, [&](Project& target) {
        target.ResizeCanvas(LRectF{0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)}, true);
    });
}

void EditorWindow::ChangeCanvas(Project* project, const std::function<void(Project&)>& change)
{
    if (m_canvas)
        m_canvas->SetToolWidget(nullptr);
    {
        std::unique_ptr<EditGuard> guard;
        ProjectDocument* document = BeginEdit(guard);
        if (!document || document->currentProject != project)
            return;
        DocumentEditScope edit(*document);
        change(*project);
    }
    RefreshSelectionState();
    CommitEdit();
    RecreateCurrentTool();
}

void EditorWindow::RecreateCurrentTool()
{
    const wchar_t* key = CurrentToolKey();
    if (IsKey(key, L"wand") || IsKey(key, L"fill")) {
        // Their sampling image is the flattened project at the new size.
        if (m_cycle && !m_cycle->GetFlattenRequest())
            m_cycle->SetFlattenRequest(std::unique_ptr<FlattenRequest>(new (std::nothrow) FlattenRequest(1)));
        CommitEdit();
        return;
    }
    // The key stays chosen; its tool object comes back (an open path is not finished on the way).
    if (EditorTools* tools = Tools())
        tools->Registry().RecreateTool(nullptr);
}
