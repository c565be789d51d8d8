// CanvasView: the refresh queue. The raster store's workers post the elements whose renders became
// ready; the canvas tells the tools of those elements to take the new renders, or the editor when no
// tool on the canvas is for one.
#include "editor/canvas/CanvasView.h"

#include "editor/canvas/CanvasImeInput.h"
#include "editor/canvas/CanvasNotify.h"

#include "document/bases/Element.h"
#include "document/bases/Tool.h"
#include "document/render/RenderQueueWorker.h"
#include "text/elements/TextEditTool.h"

#include <algorithm>

namespace {

constexpr UINT_PTR kRefreshDeferralTimer = 0x5245; // the refresh deferral of 500 ms
constexpr UINT kRefreshDeferralMs = 500;

} // namespace

void CanvasView::OnNotify(WPARAM code, void*, LPARAM value)
{
    switch (code) {
    case kRenderQueueElementReady:
        // The value names an element; it is compared with the tools' elements, never followed.
        if (std::find(m_refreshQueue.begin(), m_refreshQueue.end(), value) == m_refreshQueue.end())
            m_refreshQueue.push_back(value);
        break;
    case kRenderQueueDone:
        ProcessQueuedRefresh();
        break;
    case kRenderQueueProgress:
        if (Handle())
            NotifyParent(kCanvasNotifyProgress, static_cast<WPARAM>(value), 0);
        break;
    default:
        break;
    }
}

bool CanvasView::MustDeferRefresh() const
{
    // While a drag is collected, or a press on the canvas may still become one, the renders wait.
    const bool buttonDown = (GetKeyState(VK_LBUTTON) & 0x8000) != 0;
    return m_deferRefreshForTesting || m_dragPath || (buttonDown && IsMouseInside() && !m_currentTool);
}

Tool* CanvasView::FindToolForElement(const Element* element) const
{
    // The current tool first: a multiple selection stands for its members, which are not listed.
    if (m_currentTool && m_currentTool->IsForElement(element))
        return m_currentTool;
    for (Tool* tool = m_elementTools; tool; tool = tool->next)
        if (tool->IsForElement(element))
            return tool;
    return nullptr;
}

void CanvasView::ProcessQueuedRefresh()
{
    if (m_refreshQueue.empty())
        return;
    if (MustDeferRefresh()) {
        m_refreshDeferred = true;
        if (Handle())
            SetTimer(Handle(), kRefreshDeferralTimer, kRefreshDeferralMs, nullptr);
        return;
    }
    m_refreshDeferred = false;
    std::vector<LPARAM> queued;
    queued.swap(m_refreshQueue);
    bool refreshed = false;
    const size_t total = queued.size();
    for (size_t i = 0; i < total; ++i) {
        const auto* element = reinterpret_cast<const Element*>(queued[i]);
        Tool* tool = FindToolForElement(element);
        // An image whose picture is still on its way keeps what its tool shows. The tool's own element
        // is asked; the queued value is never followed.
        if (tool && !(tool->element && tool->element->IsImageLoading())) {
            tool->ReloadSnapshot();
            refreshed = true;
        }
        if (!Handle())
            continue;
        NotifyParent(kCanvasNotifyProgress, static_cast<WPARAM>((i + 1) * 1000 / total), 0);
        if (!tool)
            NotifyParent(kCanvasNotifyElementRendered, static_cast<WPARAM>(queued[i]), 0);
    }
    if (!refreshed)
        return;
    m_pixelGridChanged = false;
    RebuildViewImages();
    // What a stroke burst held back shows now; a change of layer still waits for its image.
    m_repaintDeferred = false;
    if (!m_suppressUntilImage)
        m_suppressPaint = false;
    EndStrokeBurst();
    UpdateScrollRange();
    if (Handle())
        NotifyParent(kCanvasNotifyRefreshed, 0, 0);
}

LRESULT CanvasView::WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == WM_TIMER && wparam == kRefreshDeferralTimer) {
        KillTimer(window, kRefreshDeferralTimer);
        if (m_refreshDeferred && !m_refreshQueue.empty())
            ProcessQueuedRefresh();
        return 0;
    }
    if (message == kMsgReleaseRetiredImages) {
        ReleaseRetiredImages();
        return 0;
    }
    if (message == kMsgZoomScrollApplied) {
        NotifyParent(kCanvasNotifyScrolled, 0, 0);
        return 0;
    }
    if (message == WM_TIMER && wparam == kToolKeyTimer) {
        // The tool changed by the last key releases is announced once.
        Clock().Stop(window, kToolKeyTimer);
        Tool* tool = m_lastChangedTool;
        m_lastChangedTool = nullptr;
        if (tool)
            NotifyParent(kCanvasNotifyToolChanged, reinterpret_cast<WPARAM>(tool), 1);
        return 0;
    }
    if (message == WM_TIMER && wparam == kStrokeBurstTimer) {
        // The pointer rested after the last stroke: the burst ends.
        EndStrokeBurst();
        return 0;
    }
    if (message == WM_TIMER && wparam == kLiveRefineTimer) {
        RefineLiveLayer();
        return 0;
    }
    if (message == WM_TIMER && wparam == kCurvedTextTimer) {
        Clock().Stop(window, kCurvedTextTimer);
        return 0;
    }
    if (message == WM_TIMER && wparam == kSelectionBrushTimer) {
        SettleSelectionBrush();
        return 0;
    }
    if (message == WM_APP_NOTIFY_BASE + kFontColourTipCode) {
        // A text tool's request for the font colour tip goes to the canvas area, which has the panels.
        NotifyParent(kFontColourTipCode, 0, 0);
        return 0;
    }
    if (bool redraw = false; TakeTextToolNotification(window, message, wparam, redraw)) {
        if (redraw)
            InvalidateToolOverlay(m_currentTool);
        return 0;
    }
    if (message == WM_IME_STARTCOMPOSITION || message == WM_IME_ENDCOMPOSITION || message == WM_IME_COMPOSITION ||
        message == WM_IME_CHAR) {
        // The current text tool takes the input method's text; what changed shows at once and reaches
        // the element once the typing rests.
        if (Tool* tool = m_currentTool; RouteImeMessageToTool(tool, window, message, wparam, lparam)) {
            InvalidateToolOverlay(tool);
            DeferToolChange(tool);
            return message == WM_IME_CHAR ? 0 : 1;
        }
    }
    if (message >= WM_MOUSEFIRST && message <= WM_MBUTTONDBLCLK && message != WM_MOUSEWHEEL) {
        // The handlers read the buttons and modifiers from this message's flags.
        const WPARAM savedFlags = m_messageFlags;
        const bool savedFromMessage = m_keysFromMessage;
        m_messageFlags = wparam;
        m_keysFromMessage = true;
        const LRESULT result = LScrollPanel::WindowProc(window, message, wparam, lparam);
        m_messageFlags = savedFlags;
        m_keysFromMessage = savedFromMessage;
        return result;
    }
    return LScrollPanel::WindowProc(window, message, wparam, lparam);
}
