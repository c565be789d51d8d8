// CanvasView: the input beside the drags: the double click, the right-button release with the context
// menus, leaving the window, the keys the tool registry passes on, the hint areas of floating windows,
// the pen-tablet switch and the selection listener.
#include "editor/canvas/CanvasView.h"

#include "document/bases/Tool.h"
#include "document/paths/EditablePath.h"
#include "editor/canvas/CanvasCursors.h"
#include "editor/canvas/CanvasNotify.h"
#include "editor/canvas/ContextMenuShow.h"
#include "editor/canvas/TextToolKinds.h"
#include "editor/selection/SelectedElementSet.h"
#include "foundation/settings/FeatureFlags.h"
#include "foundation/settings/LSettings.h"
#include "imaging/ImageFileTypes.h"

#include <algorithm>
#include <new>

namespace {

constexpr int32_t kPixelBrushKind = 31;

bool IsPenMode(CanvasMode mode)
{
    return mode == CanvasMode::Freehand || mode == CanvasMode::SelectionBrush || mode == CanvasMode::CurvedText ||
           mode == CanvasMode::Erase || mode == CanvasMode::Colourise;
}

} // namespace

void CanvasView::OnLButtonDblClk(int x, int y)
{
    if (m_mode == CanvasMode::Text && !m_currentTool && GetFeatureFlag(L"UGrk")) {
        // A double click in Text mode puts a text element at the point: a path of two anchors there.
        auto* path = new (std::nothrow) EditablePath(static_cast<uint32_t>(std::max(PageWidthOnScreen(), 0)),
                                                     static_cast<uint32_t>(std::max(PageHeightOnScreen(), 0)));
        if (!path)
            return;
        const LPointF at = {static_cast<float>(ClientToPageX(x)), static_cast<float>(ClientToPageY(y))};
        path->AddPoint(PathPoint::NewAt(at), false, false);
        path->AddPoint(PathPoint::NewAt(at), false, false);
        if (!m_handOffs.Add(path, FreeHandedPath)) {
            delete path;
            return;
        }
        NotifyParent(kCanvasNotifyDragFinished, reinterpret_cast<WPARAM>(path), 0);
        m_handOffs.FreeIfUntaken(path);
        return;
    }
    Tool* tool = m_currentTool;
    if (!tool)
        return;
    bool redraw = false;
    bool changed = false;
    tool->OnDoubleClick(ClientToCanvasX(x), ClientToCanvasY(y), redraw, changed);
    ReportToolResult(tool, redraw, changed);
}

void CanvasView::OnRButtonUp(int x, int y)
{
    if (ReadPointerKeys().leftButton)
        return;
    const float cx = ClientToCanvasX(x);
    const float cy = ClientToCanvasY(y);
    // Right-click selects the hovered element unless the current tool lies under the pointer.
    if (m_hoverTool && m_hoverTool != m_currentTool && (!m_currentTool || !m_currentTool->HitTest(cx, cy)))
        MakeToolCurrent(m_hoverTool);
    if (Tool* tool = GetActiveTool()) {
        void* menu = nullptr;
        tool->OnRightButtonDown(cx, cy, &menu);
        if (menu) {
            HMENU popup = static_cast<HMENU>(menu);
            const int chosen = ShowContextMenu(Handle(), popup, true);
            DestroyMenu(popup);
            if (chosen) {
                bool redraw = false;
                bool changed = false;
                tool->OnCommand(chosen, redraw, changed);
                ReportToolResult(tool, redraw, changed);
            }
            return;
        }
    }
    NotifyParent(kCanvasNotifyElementMenu, 0, 0);
}

void CanvasView::OnMouseLeave()
{
    if (m_mode != CanvasMode::PickColour || GetFeatureFlag(L"Fdtj"))
        SetCanvasArrowCursor();
    // A drag in progress keeps the capture it needs to finish.
    if (HasCapture() && !ReadPointerKeys().leftButton)
        ReleaseCapture();
    CommitColouriseStroke();
    EndStrokeBurst();
    // The text cursor and the "Click to Add Text" preview that follows it go with the pointer.
    if (m_textCursorShown) {
        m_textCursorShown = false;
        Redraw();
    }
    if (m_fullScreenHovered) {
        m_fullScreenHovered = false;
        NotifyParent(kCanvasNotifyFullScreenTipGone, 0, 0);
    }
}

bool CanvasView::OnToolKeyPress(int key)
{
    Tool* tool = m_currentTool;
    const bool typing = tool && (tool->GetKind() == kRichTextKind || tool->GetKind() == kCurvedTextKind) && !MayPan();
    if (typing) {
        bool redraw = false;
        bool changed = false;
        const bool taken = tool->OnKeyDown(key, redraw, changed);
        ReportToolResult(tool, redraw, changed);
        return taken;
    }
    const bool pixelBrush = tool && tool->GetKind() == kPixelBrushKind;
    const bool selecting = (m_mode == CanvasMode::Select && tool) || m_mode == CanvasMode::Widget || pixelBrush;
    if (!selecting)
        return false;
    const bool alt = (key & 0xFFFF) == VK_MENU || (key & kKeyAlt) != 0;
    if (alt && ReadPointerKeys().leftButton) {
        NotifyParent(kCanvasNotifyAltKey, 1, 0);
        return pixelBrush;
    }
    Tool* selection = tool ? tool : (m_mode == CanvasMode::Widget ? m_toolWidget : nullptr);
    if (alt && selection && !selection->dragging) {
        // Alt over a selection: the next press takes away from it.
        ReleaseCanvasImageCursor();
        LImage minus;
        if (LImage::LoadFromResource(minus, MAKEINTRESOURCEW(kSelectionMinusResource), kMemoryImagePng))
            SetCanvasImageCursor(minus, 0, 0);
        m_adding = true;
        Redraw();
        return true;
    }
    return pixelBrush;
}

bool CanvasView::OnToolKey(int key)
{
    Tool* tool = m_currentTool;
    if (!tool)
        return false;
    bool redraw = false;
    bool changed = false;
    if (!tool->OnKeyDown(key, redraw, changed))
        return false;
    if (redraw)
        Redraw();
    if (changed && Handle()) {
        NotifyParent(kCanvasNotifyToolChanged, reinterpret_cast<WPARAM>(tool), 1);
        AnnounceToolBounds(tool, 0);
    }
    return true;
}

bool CanvasView::HitTestHintAreas(int x, int y) const
{
    POINT point = {x, y};
    if (Handle())
        ClientToScreen(Handle(), &point);
    for (const HintArea& area : m_hintAreas)
        if (PtInRect(&area.screen, point))
            return true;
    return false;
}

bool CanvasView::LeaveToHintArea(int x, int y)
{
    if (m_mode == CanvasMode::PickColour && !GetFeatureFlag(L"Fdtj"))
        return false;
    if (!HitTestHintAreas(x, y))
        return false;
    if (HasCapture())
        ReleaseCapture();
    return true;
}

void CanvasView::UpdateTabletInput(bool refreshOnly)
{
    if (!m_pens)
        return;
    if (!(refreshOnly && m_pens->RealTimeEnabled())) {
        const bool attached = m_pens->TabletAttached();
        const bool touchPads = ReadSettingBool(L"Tablet", L"UseTouchPads", GetFeatureFlag(L"KEXa") && attached);
        m_pens->EnableRealTime(attached && touchPads && IsPenMode(m_mode));
    }
    if (m_pens->RealTimeEnabled())
        m_pens->SetInputRectangle(RECT{0, 0, width, height});
}
