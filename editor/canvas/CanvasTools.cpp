// CanvasView: the tools on the canvas. Element tools are kept in one list by stacking order and owned by
// the canvas; one of them (or a tool of its own) is current; selection widgets are kept apart. Tool
// commands and released keys reach the current tool here; space pans the view and Ctrl adds to the
// selection.
#include "editor/canvas/CanvasView.h"
#include "editor/preview/FullScreenMode.h"

#include "document/bases/ElementMultiSelectTool.h"
#include "document/bases/Tool.h"
#include "document/paths/EditablePath.h"
#include "editor/canvas/CanvasCursors.h"
#include "editor/canvas/CanvasImeInput.h"
#include "editor/canvas/CanvasNotify.h"
#include "editor/selection/SelectedElementSet.h"
#include "foundation/memory/ObjectChainOps.h"
#include "imaging/ImageFileTypes.h"
#include "text/elements/TextEditTools.h"
#include "ui/dialogs/MessageDialogs.h"

#include <commctrl.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kDeletePointCommand = 1;
constexpr int32_t kRichTextToolKind = 16;
constexpr int32_t kTextToolKind = 19;
constexpr int32_t kPixelBrushToolKind = 31;
constexpr int32_t kColouriseImageToolKind = 34;

bool IsWidgetKind(int32_t kind)
{
    return kind == kSelectionWidgetKind || kind == kCanvasSelectToolKind;
}

} // namespace

void CanvasView::AttachTool(Tool* tool, bool makeCurrent)
{
    if (!tool)
        return;
    if (IsWidgetKind(tool->GetKind())) {
        SetToolWidget(tool);
        return;
    }
    // One tool per element: a new one replaces the old in the list.
    bool replaced = DetachTool(tool) == tool;
    for (Tool* listed = m_elementTools; listed && !replaced; listed = listed->next) {
        if (listed->IsSameElement(*tool)) {
            DetachTool(listed);
            delete listed;
            replaced = true;
        }
    }
    tool->next = nullptr;
    InsertObjectSorted(tool, m_elementTools, &Tool::next, &Tool::stackIndex);
    // A new element shows at once in its tool's picture, until its rendering arrives.
    if (!replaced)
        CaptureElementImage(tool);
    UpdateElementBox(tool);
    // A text tool's changes and caret blinks repaint it here; its composition point moves the
    // input method's window.
    m_textToolOwner.SetHandle(Handle());
    AdoptTextTool(tool, &m_textToolOwner);
    if (makeCurrent && tool != m_currentTool) {
        EndCurrentTool();
        SetCurrentTool(tool);
        SyncColouriseMode();
        if (m_selection)
            m_selection->SelectOnlyForTool(tool, this);
    }
    if (m_zoom > 0.0f)
        tool->SetScale(1.0f / m_zoom);
    UpdateScrollRange();
    AnnounceToolBounds(tool, 1);
}

void CanvasView::SyncColouriseMode()
{
    const bool colourise = m_currentTool && m_currentTool->GetKind() == kColouriseImageToolKind;
    if (colourise == (m_mode == CanvasMode::Colourise))
        return;
    if (colourise)
        m_previousMode = m_mode;
    m_mode = colourise ? CanvasMode::Colourise : CanvasMode::Select;
    UpdateTabletInput(false);
}

Tool* CanvasView::DetachTool(Tool* tool)
{
    if (!tool)
        return nullptr;
    for (Tool** slot = &m_elementTools; *slot; slot = &(*slot)->next) {
        if (*slot != tool)
            continue;
        *slot = tool->next;
        tool->next = nullptr;
        RemoveElementBox(tool);
        ForgetTool(tool);
        return tool;
    }
    return nullptr;
}

Tool* CanvasView::RemoveElementTool(Tool* tool)
{
    Tool* removed = DetachTool(tool);
    if (!removed)
        return nullptr;
    if (!HoldsCapture() && HasCapture())
        ReleaseCapture();
    // The floating tool window follows the tools that are left.
    if (Handle())
        NotifyParent(kCanvasNotifyToolPress, 1, 0);
    return removed;
}

void CanvasView::SetToolWidget(Tool* widget)
{
    if (widget != m_toolWidget)
        delete m_toolWidget;
    m_toolWidget = widget;
    if (!widget)
        return;
    if (m_zoom > 0.0f)
        widget->SetScale(1.0f / m_zoom);
    Redraw();
    AnnounceToolBounds(widget, 1);
}

void CanvasView::MakeToolCurrent(Tool* tool)
{
    if (!tool || IsWidgetKind(tool->GetKind()) || tool == m_currentTool)
        return;
    EndCurrentTool();
    SetCurrentTool(tool);
    if (m_selection) {
        m_selection->SelectOnlyForTool(tool, this);
        // A member of a group selects the whole group, unless the tool edits that member alone.
        if (tool->HasGroup() && !tool->IsGroupMemberEdit() && tool->GetKind() != kMultiElementToolTypeId) {
            const int32_t group = tool->GetGroupId();
            for (Tool* other = m_elementTools; other; other = other->next)
                if (other != tool && other->HasGroup() && other->GetGroupId() == group)
                    m_selection->AddFirstForTool(other, true, nullptr);
            m_selection->FlushPending(nullptr);
        }
    }
    SyncColouriseMode();
    if (Handle())
        NotifyParent(kCanvasNotifyMarkedElement, reinterpret_cast<WPARAM>(tool), 0);
    UpdateScrollRange();
    AnnounceToolBounds(tool, 1);
}

void CanvasView::EndCurrentTool()
{
    // A colourise stroke still waiting goes into the picture before its tool ends.
    CommitColouriseStroke();
    // An edit the tool still holds (a transformation of a picture, say) lands in its element first.
    if (m_currentTool && m_currentTool != m_ownTool.get() && m_currentTool->HasPendingChange())
        ApplyToolStateCommand(true);
    if (m_currentTool)
        m_currentTool->dragging = 0;
    Tool* ended = m_currentTool;
    SetCurrentTool(nullptr);
    m_pressPending = false;
    if (m_previewLaidOut) {
        // The elements left out for a preview show again from the live layer.
        m_previewLaidOut = false;
        RefreshLiveLayer(nullptr);
    }
    if (ended && ended == m_ownTool.get()) {
        // The canvas's own tools end with their use; a multiple selection gives its members back.
        if (ended->GetKind() == kMultiElementToolTypeId) {
            AddElementBoxes(ended);
            static_cast<ElementMultiSelectTool*>(ended)->HandBackMembers(m_elementTools);
        }
        m_ownTool.reset();
    }
}

void CanvasView::SetOwnTool(Tool* tool)
{
    EndCurrentTool();
    m_ownTool.reset(tool);
    if (tool)
        SetCurrentTool(tool);
}

Tool* CanvasView::TakeOwnTool()
{
    if (!m_ownTool)
        return nullptr;
    ForgetTool(m_ownTool.get());
    return m_ownTool.release();
}

void CanvasView::ForgetTool(Tool* tool)
{
    if (m_currentTool == tool)
        SetCurrentTool(nullptr);
    if (m_hoverTool == tool)
        SetHoverTool(nullptr);
    if (m_lastChangedTool == tool)
        m_lastChangedTool = nullptr;
}

void CanvasView::ClearTools()
{
    SetCurrentTool(nullptr);
    m_hoverTool = nullptr;
    m_lastChangedTool = nullptr;
    while (m_elementTools) {
        Tool* tool = m_elementTools;
        m_elementTools = tool->next;
        delete tool;
    }
    delete m_toolWidget;
    m_toolWidget = nullptr;
    m_ownTool.reset();
    m_selectionBoxes.clear();
}

void CanvasView::AnnounceToolBounds(Tool* tool, int flag)
{
    if (!tool || !Handle())
        return;
    LRectF box = tool->GetBounds();
    if (box.right - box.left < 1.0f || box.bottom - box.top < 1.0f)
        return;
    NotifyParent(kCanvasNotifyToolBounds, reinterpret_cast<WPARAM>(&box), flag);
}

bool CanvasView::OnCommand(int code)
{
    Tool* tool = m_currentTool;
    if (!tool)
        return false;
    bool redraw = false;
    bool changed = false;
    if (tool->OnCommand(code, redraw, changed)) {
        if (redraw)
            Redraw();
        if (changed && Handle())
            NotifyParent(kCanvasNotifyToolChanged, reinterpret_cast<WPARAM>(tool), 1);
        return true;
    }
    // A curved text keeps at least two points.
    if (tool->GetKind() == kCurvedTextToolKind && code == kDeletePointCommand) {
        const auto* curved = dynamic_cast<const CurvedTextEditTool*>(tool);
        if (curved && curved->path.GetPointCount() <= 2 && curved->hoveredPoint)
            ShowMessageOneButton(L"OK", Handle(), L"Curved Paths must have a minimum of two points.", L"Delete Point",
                                 TD_INFORMATION_ICON, MB_ICONINFORMATION | MB_OK);
    }
    return false;
}

bool IsEditingTextTool(const Tool* tool)
{
    if (!tool)
        return false;
    const int32_t kind = tool->GetKind();
    const bool textTool = kind == kCurvedTextToolKind || kind == kRichTextToolKind || kind == kTextToolKind;
    return textTool && tool->IsEditing();
}

bool CanvasView::MayPan() const
{
    // Not while a text or a curved text is edited: the space bar types.
    return !IsEditingTextTool(m_currentTool);
}

bool CanvasView::OnKeyPress(int key)
{
    const int plain = key & 0xFFFF;
    if (plain == VK_SPACE && MayPan() && !IsScrollFree()) {
        m_spacePan = true;
        if (Handle())
            SetCapture(Handle());
        ReleaseCanvasImageCursor();
        SetCanvasOpenHandCursor();
        if (!m_panTool && Handle())
            NotifyParent(kCanvasNotifyPan, 1, 0);
        return true;
    }
    const bool ctrl = (key & kKeyCtrl) != 0;
    const bool toolAllowsAdding = (m_mode == CanvasMode::Select && m_currentTool) || m_mode == CanvasMode::Widget ||
                                  (m_currentTool && m_currentTool->GetKind() == kPixelBrushToolKind);
    int listed = 0;
    for (Tool* tool = m_elementTools; tool; tool = tool->next)
        ++listed;
    if (plain == VK_CONTROL && ctrl && MayPan() && toolAllowsAdding && (listed > 1 || m_mode == CanvasMode::Widget)) {
        if (Handle())
            SetCapture(Handle());
        ReleaseCanvasImageCursor();
        LImage plus;
        if (LImage::LoadFromResource(plus, MAKEINTRESOURCEW(kSelectionPlusResource), kMemoryImagePng))
            SetCanvasImageCursor(plus, 0, 0);
        m_adding = true;
        Redraw();
        return true;
    }
    return false;
}

bool CanvasView::OnKeyDown(int)
{
    return m_spacePan || m_adding;
}

void CanvasView::OnKeyUp(int key)
{
    if (m_spacePan) {
        if (HasCapture())
            ReleaseCapture();
        m_spacePan = false;
        m_panDragging = false;
        if (!m_panTool && Handle())
            NotifyParent(kCanvasNotifyPan, 0, 0);
        ReleaseCanvasImageCursor();
        ApplyCanvasCursorKind();
        return;
    }
    if (m_adding) {
        m_adding = false;
        ReleaseCanvasImageCursor();
        if (m_mode == CanvasMode::Select) {
            if (HasCapture())
                ReleaseCapture();
            Redraw();
        }
        return;
    }
    // Alt let go while the full-screen view shows: the command bar's key tips follow it.
    if (m_fullScreenView && m_fullScreenView->IsActive() && (key & 0xFFFF) == VK_MENU && Handle())
        NotifyParent(kCanvasNotifyAltKey, 0, 0);
}

bool CanvasView::OnToolKeyUp(int key)
{
    if (m_spacePan || m_adding)
        return true;
    Tool* tool = m_currentTool;
    if (!tool)
        return false;
    if (tool->GetKind() == kRichTextToolKind) {
        // The prepared outline of the text as it was laid out before the key goes, and the rich text
        // starts a change of its own: a change of another tool still waiting is announced first, so
        // that forgetting it loses nothing.
        delete tool->previewObject;
        tool->previewObject = nullptr;
        if (m_lastChangedTool && m_lastChangedTool != tool && Handle())
            NotifyParent(kCanvasNotifyToolChanged, reinterpret_cast<WPARAM>(m_lastChangedTool), 1);
        m_lastChangedTool = nullptr;
    }
    bool redraw = false;
    bool changed = false;
    const bool taken = tool->OnKeyUp(key, redraw, changed);
    if (redraw)
        Redraw();
    // Quick releases that change one tool are announced once, 500 ms after the last.
    if (changed)
        DeferToolChange(tool);
    return taken;
}

void CanvasView::GetPageOrigin(int& x, int& y) const
{
    x = -PageOriginX();
    y = -PageOriginY();
}

LRectF CanvasView::GetVisiblePageRect() const
{
    if (m_zoom <= 0.0f)
        return LRectF{0, 0, 0, 0};
    // The part of the page the window shows, in canvas units from the page coordinates of the window's
    // corner. A page smaller than the window starts left of and above its corner.
    int originX = 0;
    int originY = 0;
    GetPageOrigin(originX, originY);
    const float left = static_cast<float>(originX) / m_zoom;
    const float top = static_cast<float>(originY) / m_zoom;
    const float visibleWidth = static_cast<float>(std::min(PageWidthOnScreen(), width));
    const float visibleHeight = static_cast<float>(std::min(PageHeightOnScreen(), height));
    return LRectF{left, top, left + visibleWidth / m_zoom, top + visibleHeight / m_zoom};
}
