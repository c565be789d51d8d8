// EditorWindow: work begun elsewhere that the editor finishes. A filled area from the fill and wand
// tools, the crop tool's rectangle, and files dropped on the window.
#include "shell/EditorWindow.h"

#include "document/project/Layer.h"
#include "document/project/Project.h"
#include "document/project/ProjectDocument.h"
#include "editor/canvas/CanvasView.h"
#include "editor/selection/AreaSelectionAccess.h"
#include "elements/paths/FilledPathElement.h"
#include "foundation/memory/LMemory.h"
#include "foundation/text/LStringArray.h"
#include "graphics/LGdipPath.h"
#include "shell/EditorTools.h"
#include "tools/ToolCommands.h"
#include "shell/commands/CommandStubTable.h"
#include "shell/documents/DocumentServices.h"
#include "tools/ColourPanelAccess.h"
#include "tools/widgets/FillToolWidget.h"

#include <shellapi.h>

#include <cwchar>
#include <new>
#include <string>
#include <vector>

bool EditorWindow::FillSelectedArea(const LGdipPath* outline)
{
    if (!outline || !outline->HasPoints() || !m_current || !m_current->currentProject || !m_selection.CurrentLayer())
        return false;
    if (!CheckLayerUnlocked(nullptr))
        return false;
    EditorTools* tools = Tools();
    ColourPanelAccess* colours = tools ? tools->PanelHost()->ColourPanel() : nullptr;
    const PaintValue paint = colours ? colours->GetFillPaint() : PaintValue();
    auto* element = new (std::nothrow) FilledPathElement(*outline, paint);
    if (!element)
        return false;
    std::unique_ptr<EditGuard> guard;
    ProjectDocument* document = BeginEdit(guard);
    Layer* layer = m_selection.CurrentLayer();
    if (!document || !layer) {
        delete element;
        return false;
    }
    delete document->AddElement(element, layer, false, true, nullptr);
    RefreshSelectionState();
    guard.reset();
    CommitEdit();
    // The fill and wand tools look at a fresh flattened picture of the result.
    const wchar_t* key = CurrentToolKey();
    if (m_cycle && !m_cycle->GetFlattenRequest() && (wcscmp(key, L"fill") == 0 || wcscmp(key, L"wand") == 0)) {
        m_cycle->SetFlattenRequest(std::unique_ptr<FlattenRequest>(new (std::nothrow) FlattenRequest(1)));
        ReleaseCapture();
        CommitEdit();
    }
    return true;
}

bool EditorWindow::ApplyFillOrWand(Tool* widget)
{
    if (!m_current || !widget)
        return false;
    // The fill tool's area, or the wand's (an area-selection widget's) outline.
    const LGdipPath* outline = nullptr;
    if (widget->GetKind() == kFillToolWidgetKind)
        outline = static_cast<FillToolWidget*>(widget)->Outline();
    else if (AreaSelectionAccess* area = FindAnyAreaSelection(widget))
        outline = area->SelectionOutline();
    if (!FillSelectedArea(outline))
        return false;
    // The widget is ended unless the editor keeps one pending. It may still be inside its own mouse
    // handler (the request is sent from there), so it ends once this message is done.
    if (!m_keptWidget && m_canvas && m_canvas->ToolWidget() == widget)
        PostMessageW(Handle(), kMsgEndFilledWidget, reinterpret_cast<WPARAM>(widget), 0);
    if (EditorTools* tools = Tools())
        tools->Layers().Refresh(m_selection.CurrentLayer());
    m_selection.NotifyCurrentLayerChanged(nullptr);
    return true;
}

void EditorWindow::EndFilledWidget(Tool* widget)
{
    // Only the widget that filled, while it is still the canvas's and nothing else is kept pending.
    if (widget && !m_keptWidget && m_canvas && m_canvas->ToolWidget() == widget)
        m_canvas->SetToolWidget(nullptr);
}

bool EditorWindow::CropToRectangle(float left, float top, float right, float bottom)
{
    Project* project = m_current ? m_current->currentProject : nullptr;
    if (!project || !(right > left) || !(bottom > top))
        return false;
    // The rectangle is clipped to the canvas; one that misses it crops nothing.
    if (left < 0.0f)
        left = 0.0f;
    if (top < 0.0f)
        top = 0.0f;
    if (right <= 0.0f || bottom <= 0.0f)
        return false;
    const float width = static_cast<float>(project->width);
    const float height = static_cast<float>(project->height);
    if (left >= width || top >= height)
        return false;
    if (right > width)
        right = width;
    if (bottom > height)
        bottom = height;
    if (!(right > left) || !(bottom > top))
        return false;
    std::unique_ptr<EditGuard> guard;
    ProjectDocument* document = BeginEdit(guard);
    if (!document)
        return false;
    // The canvas takes the new size from the render the commit schedules.
    document->Crop(left, top, right, bottom, true);
    RefreshSelectionState();
    ChooseTool(kCmdSelectTool);
    guard.reset();
    CommitEdit();
    return true;
}

void EditorWindow::OnFilesDropped(HDROP drop)
{
    if (!drop)
        return;
    const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    // Each name is read whole at its own length: a name cut to a buffer could open another file.
    std::vector<std::wstring> names;
    for (UINT i = 0; i < count; ++i) {
        const UINT length = DragQueryFileW(drop, i, nullptr, 0);
        if (length == 0)
            continue;
        std::wstring name(length + 1, L'\0');
        const UINT copied = DragQueryFileW(drop, i, name.data(), length + 1);
        if (copied != length)
            continue;
        name.resize(length);
        names.push_back(std::move(name));
    }
    if (m_current) {
        LStringArray paths;
        for (const std::wstring& name : names)
            paths.AddCopy(name.c_str());
        if (GetDocumentServices().insertFiles)
            GetDocumentServices().insertFiles(*this, paths);
        else if (!names.empty())
            InsertImages(names, false);
        return;
    }
    for (const std::wstring& name : names)
        OpenFile(name.c_str(), true, false, false);
}
