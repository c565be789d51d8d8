// CanvasAreaWindow: the notification rows the area acts on alone (the crop panel's set-up, size and
// pending flag, the current tool cleared, a text tool's change shown and its caret stopped or started
// again, a triangle drag's direction, a tool's pending state applied, the freehand smoothing and the
// tools' settings read again, a rotation given to the current tool, the panels laid out again, the
// centre guide moved between the rulers, floating windows kept out of the canvas's hit testing, the font
// colour tip), and the centre guide's operations.
#include "editor/canvasarea/CanvasAreaWindow.h"

#include "document/bases/Tool.h"
#include "editor/canvas/CanvasNotify.h"
#include "editor/canvas/CanvasView.h"
#include "editor/canvas/TextToolKinds.h"
#include "editor/canvasarea/CanvasAreaPanels.h"
#include "foundation/settings/FeatureFlags.h"
#include "text/elements/TextEditTools.h"
#include "text/richtext/RichTextEditor.h"
#include "ui/controls/CaretBlinkTimer.h"

#include <cwchar>
#include <new>

namespace {

constexpr int kNotifyClearTool = 25;
constexpr int kNotifyTextChanged = 65;
constexpr int kNotifyTriangleDirection = 68;
constexpr int kNotifyStopCaret = 83;
constexpr int kNotifyApplyToolState = 84;
constexpr int kNotifyTextPanelFocus = 130;
constexpr int kNotifyCentreGuideClosed = 94;
constexpr int kNotifyToggleCentreGuide = 95;
constexpr int kNotifyRecentreGuide = 124;
constexpr int kNotifyCropPendingDone = 135;
constexpr int kNotifySmoothing = 82;        // wParam the smoothing percent
constexpr int kNotifyToolSettingsRead = 99; // wParam 1: with a repaint
constexpr int kNotifyToolRotation = 102;    // wParam the rotation in whole degrees (signed)
constexpr int kNotifyRelayPanels = 109;     // wParam 1: every open panel is shown again
constexpr int kNotifyTextFieldFocus = 150;  // a text panel's field took or left the typing
constexpr int kNotifyTextFieldLeft = 151;
constexpr int kNotifyFontColourTip = 154;
constexpr int32_t kLastBuiltInStrokeKind = 9;
constexpr UINT kCaretBlinkInterval = 500;
constexpr const wchar_t* kFontColourTip = L"Click here to change the font color";
constexpr int kApplyBoxCommand = 14; // a path-editing tool's element takes its box

// A text tool's caret stops blinking (a text panel's field took the typing).
void StopTextCaret(Tool* tool)
{
    if (auto* text = dynamic_cast<TextEditTool*>(tool)) {
        if (text->editor)
            StopCaretBlinkTimer(text->editor);
    } else if (auto* curved = dynamic_cast<CurvedTextEditTool*>(tool)) {
        curved->StopCaretBlink();
    }
}

} // namespace

bool CanvasAreaWindow::RouteOwnRow(int code, WPARAM wparam, LPARAM lparam)
{
    switch (code) {
    case kCanvasNotifyCropMade:
        if (m_panels)
            // A crop rectangle the canvas now holds (a drag, or an area selection) enables the panel's
            // controls; none resets them.
            m_panels->PrepareCropPanel(wparam == 1 && m_canvas && m_canvas->CurrentTool());
        return true;
    case kNotifyClearTool:
        ClearCanvasTool(wparam == 1);
        return true;
    case kCanvasNotifyCropSize:
        if (m_panels)
            m_panels->ShowCropSize(static_cast<int>(wparam), static_cast<int>(lparam));
        return true;
    case kNotifyTextChanged: {
        // A text tool's caret or text changed: shown while the program's window is the active one.
        const Tool* tool = m_canvas ? m_canvas->CurrentTool() : nullptr;
        const int32_t kind = tool ? tool->GetKind() : -1;
        HWND root = m_window ? GetAncestor(m_window, GA_ROOT) : nullptr;
        if ((kind == kRichTextKind || kind == kCurvedTextKind) && root && GetActiveWindow() == root)
            m_canvas->Redraw();
        return true;
    }
    case kNotifyTriangleDirection:
        if (m_panels)
            m_panels->SetTriangleDirection(static_cast<int>(wparam));
        return true;
    case kNotifyStopCaret:
    case kNotifyTextPanelFocus:
        if (!m_canvas)
            return true;
        StopTextCaret(m_canvas->CurrentTool());
        // The text shows its editing state without the blink.
        if (code == kNotifyTextPanelFocus)
            m_canvas->Redraw();
        return true;
    case kNotifyApplyToolState:
        if (m_canvas)
            m_canvas->ApplyToolStateCommand(wparam != 0);
        return true;
    case kRulerNotifyCentreGuideRemoved:
        CentreGuideRemoved(wparam == 1);
        return true;
    case kNotifyCentreGuideClosed:
        // The panel was closed: the guide goes (each ruler reports its own removal), or the rest of it.
        if (WhichCentreGuide() != 0)
            HideCentreGuide();
        else
            CentreGuideRemoved(wparam == 1);
        return true;
    case kNotifyToggleCentreGuide:
        ToggleCentreGuide();
        return true;
    case kNotifyRecentreGuide:
        RecentreCentreGuide();
        return true;
    case kNotifyCropPendingDone:
        if (m_panels)
            m_panels->ClearCropPending();
        return true;
    case kNotifySmoothing:
        if (m_canvas)
            m_canvas->SetStrokeSmoothing(static_cast<float>(wparam) * 0.01f);
        return true;
    case kNotifyToolSettingsRead:
        if (m_canvas)
            m_canvas->ReadToolState(wparam == 1);
        return true;
    case kNotifyToolRotation:
        GiveToolRotation(static_cast<float>(static_cast<intptr_t>(wparam)), true);
        return true;
    case kCanvasNotifyRotateClosed:
        // The editor hears of the closed panel before the tool's pending change is applied.
        if (HWND parent = m_window ? GetParent(m_window) : nullptr)
            SendMessageW(parent, WM_APP_NOTIFY_BASE + code, wparam, lparam);
        GiveToolRotation(0.0f, false);
        return true;
    case kNotifyRelayPanels:
        RelayPanels(wparam == 1);
        return true;
    case kNotifyTextFieldFocus:
    case kNotifyTextFieldLeft:
        RefreshTextEditing();
        return true;
    case kNotifyFontColourTip:
        ShowFontColourTip();
        return true;
    default:
        return false;
    }
}

void CanvasAreaWindow::PanelSettingApplied()
{
    if (!m_canvas || m_canvas->GetActiveTool())
        return;
    // The faded "Click to Add Text" follows the text settings.
    if (m_panels && std::wcscmp(m_panels->ToolKey(), L"text") == 0 && GetFeatureFlag(L"Yx5c"))
        PreviewClickToAddText();
    // The strokes drawn so far are taken in before the setting changes the next (152 reaches the editor).
    if (m_canvas->IsStrokeBurstOpen())
        m_canvas->EndStrokeBurst();
}

void CanvasAreaWindow::AddFloatingHintArea(const RECT* screen, HWND window)
{
    // A rectangle in a message is read only from this thread's own sender.
    if (!m_canvas || !window || !IsWindow(window) || (screen && InSendMessageEx(nullptr) != ISMEX_NOSEND))
        return;
    RECT area = {};
    if (screen)
        area = *screen;
    else if (!GetWindowRect(window, &area))
        return;
    m_canvas->AddHintArea(window, area);
}

void CanvasAreaWindow::RefreshTextEditing()
{
    Tool* tool = m_canvas ? m_canvas->CurrentTool() : nullptr;
    if (!tool || !tool->IsEditing())
        return;
    // The caret blinks again from its shown state, and the text shows its caret and selection.
    if (auto* text = dynamic_cast<TextEditTool*>(tool)) {
        if (text->editor) {
            text->editor->blinkOff = 0;
            StartCaretBlinkTimer(text->editor, kCaretBlinkInterval);
        }
    } else if (auto* curved = dynamic_cast<CurvedTextEditTool*>(tool)) {
        curved->StartCaretBlink(m_canvas->Handle());
    }
    m_canvas->Redraw();
}

void CanvasAreaWindow::ShowFontColourTip()
{
    HWND button = m_panels ? m_panels->TextColourButton() : nullptr;
    RECT rect = {};
    if (!button || !IsWindowVisible(button) || !GetWindowRect(button, &rect))
        return;
    ShowBalloonAt(button, kFontColourTip, (rect.left + rect.right) / 2, rect.bottom, nullptr);
}

void CanvasAreaWindow::ClearCanvasTool(bool handOver)
{
    if (!m_canvas)
        return;
    const bool hadTool = m_canvas->CurrentTool() != nullptr;
    const LRectF bounds = m_canvas->ClearTool();
    HWND parent = m_window ? GetParent(m_window) : nullptr;
    if (!handOver || !hadTool || !parent)
        return;
    // The editor owns the record once it takes it from the canvas's ledger; an untaken one is freed.
    auto* record = new (std::nothrow) LRectF(bounds);
    if (!record || !m_canvas->HandOffs().Add(record, [](void* block) { delete static_cast<LRectF*>(block); })) {
        delete record;
        return;
    }
    SendMessageW(parent, WM_APP_NOTIFY_BASE + kNotifyClearTool, reinterpret_cast<WPARAM>(record), 0);
    m_canvas->HandOffs().FreeIfUntaken(record);
}

void CanvasAreaWindow::TakeStrokeKind(WPARAM kind)
{
    if (m_canvas && kind <= static_cast<WPARAM>(kLastBuiltInStrokeKind))
        m_canvas->SetBrushShape(static_cast<int32_t>(kind), nullptr);
}

void CanvasAreaWindow::GiveToolRotation(float degrees, bool rotate)
{
    Tool* tool = m_canvas ? m_canvas->CurrentTool() : nullptr;
    if (!tool)
        return;
    if (tool->HasPendingChange())
        m_canvas->ApplyToolStateCommand(true);
    if (!rotate)
        return;
    // A curved text's record keeps the rotation it has; its tool holds the turn still to be applied.
    float value = degrees;
    if (const auto* curved = dynamic_cast<const CurvedTextEditTool*>(tool))
        value = degrees - curved->displayedRotation;
    tool->SetRotation(value);
    if (tool->editsPath) {
        m_canvas->OnCommand(kApplyBoxCommand);
        return;
    }
    tool->changed = 1;
    if (HWND parent = m_window ? GetParent(m_window) : nullptr)
        SendMessageW(parent, WM_APP_NOTIFY_BASE + kCanvasNotifyToolChanged, reinterpret_cast<WPARAM>(tool), 1);
    m_canvas->Redraw();
}

void CanvasAreaWindow::RelayPanels(bool showOpen)
{
    if (m_relayingPanels)
        return;
    m_relayingPanels = true;
    if (m_panels)
        m_panels->RelayPanels(showOpen);
    // The column narrows to the "Restore" button when no docked panel shows, and widens again.
    HWND column = m_sideBar && m_sideBar->Handle() ? m_sideBar->Handle() : m_panelHost.Handle();
    RECT shown = {};
    if (m_window && column && GetWindowRect(column, &shown) && shown.right - shown.left != ColumnWidth()) {
        RECT client = {};
        GetClientRect(m_window, &client);
        Layout(0, 0, client.right, client.bottom);
    }
    m_relayingPanels = false;
}

void CanvasAreaWindow::CentreGuideRemoved(bool updatePanel)
{
    if (updatePanel)
        UpdateCentreGuidePanel();
    if (m_horizontalRuler.Handle())
        m_horizontalRuler.Invalidate();
    if (m_verticalRuler.Handle())
        m_verticalRuler.Invalidate();
    if (m_canvas) {
        m_canvas->ReadMirrorAxes();
        m_canvas->UpdateScrollRange();
        m_canvas->Redraw();
    }
    // The editor hears of it once the canvas knows its mirror axis.
    if (HWND parent = m_window ? GetParent(m_window) : nullptr)
        SendMessageW(parent, WM_APP_NOTIFY_BASE + kRulerNotifyCentreGuideRemoved, 0, 0);
}

void CanvasAreaWindow::CentreGuideMoved()
{
    UpdateCentreGuidePanel();
    if (m_canvas) {
        m_canvas->ReadMirrorAxes();
        m_canvas->UpdateScrollRange();
        m_canvas->Redraw();
    }
}

void CanvasAreaWindow::UpdateCentreGuidePanel()
{
    if (m_panels)
        m_panels->UpdateCentreGuidePanel(WhichCentreGuide(), IsCentreGuideCentred());
}

void CanvasAreaWindow::ShowCentreGuide(bool onVerticalRuler)
{
    RulerWindow& shown = onVerticalRuler ? m_verticalRuler : m_horizontalRuler;
    RulerWindow& other = onVerticalRuler ? m_horizontalRuler : m_verticalRuler;
    if (other.IsCenterGuideShown())
        other.HideCenterGuide();
    if (!shown.IsCenterGuideShown())
        shown.ShowCenterGuide();
    CentreGuideMoved();
}

void CanvasAreaWindow::HideCentreGuide()
{
    // Each ruler reports its removal (92), which the routing finishes.
    m_horizontalRuler.HideCenterGuide();
    m_verticalRuler.HideCenterGuide();
}

void CanvasAreaWindow::ToggleCentreGuide()
{
    const int which = WhichCentreGuide();
    if (which != 0)
        ShowCentreGuide(which == 2);
}

void CanvasAreaWindow::RecentreCentreGuide()
{
    if (WhichCentreGuide() == 0)
        return;
    m_horizontalRuler.RecenterCenterGuide();
    m_verticalRuler.RecenterCenterGuide();
    CentreGuideMoved();
}

int CanvasAreaWindow::WhichCentreGuide() const
{
    if (m_verticalRuler.IsCenterGuideShown())
        return 1;
    return m_horizontalRuler.IsCenterGuideShown() ? 2 : 0;
}

bool CanvasAreaWindow::IsCentreGuideCentred() const
{
    const int which = WhichCentreGuide();
    if (which == 0)
        return false;
    return (which == 1 ? m_verticalRuler : m_horizontalRuler).IsCenterGuideCentred();
}
