// CanvasAreaWindow: the operations the editor calls on the canvas, its tools, the layers and the option
// panels. What the panels do is asked of the installed CanvasAreaPanels; without it those parts do nothing.
#include "editor/canvasarea/CanvasAreaWindow.h"

#include "document/bases/Element.h"
#include "document/bases/ElementMultiSelectTool.h"
#include "document/bases/Tool.h"
#include "document/paths/EditablePath.h"
#include "document/project/Layer.h"
#include "editor/canvas/CanvasCursors.h"
#include "editor/canvas/CanvasView.h"
#include "editor/canvasarea/CanvasAreaPanels.h"
#include "editor/canvasarea/FillWidgetStart.h"
#include "editor/layers/LayersPanel.h"
#include "editor/selection/SelectedElementSet.h"
#include "foundation/settings/LSettings.h"
#include "text/elements/CurvedTextEditTool.h"
#include "text/elements/TextEditTool.h"
#include "text/elements/RichTextProperties.h"
#include "text/richtext/RichTextEditor.h"
#include "ui/controls/CaretBlinkTimer.h"

#include <cwchar>

namespace {

constexpr int32_t kImageToolKind = 11;
constexpr int32_t kRichTextToolKind = 16;
constexpr int32_t kTextToolKind = 19;
constexpr int kNotifyRefillLayer = 46;
constexpr int kNotifyPanelsRelaid = 109;
constexpr int kCropPanelCrop = 3002;
constexpr int kCropPanelButtons[] = {1020, 1021};
// The pen panel's pen types, by the value of SendPanelCommand.
constexpr int kPenTypeCommands[] = {4003, 4005, 4004};

bool KeyIs(const wchar_t* key, const wchar_t* name)
{
    return key && wcscmp(key, name) == 0;
}

} // namespace

void CanvasAreaWindow::SetProjectImage(LImage& image, LImage* upper)
{
    if (!m_canvas)
        return;
    m_canvas->SetCanvasImage(image, upper);
    UpdateRulerOrigins();
}

void CanvasAreaWindow::RefillCurrentLayer()
{
    Layer* layer = m_selection ? m_selection->CurrentLayer() : nullptr;
    HWND parent = m_window ? GetParent(m_window) : nullptr;
    if (layer && parent)
        SendMessageW(parent, WM_APP_NOTIFY_BASE + kNotifyRefillLayer, reinterpret_cast<WPARAM>(layer), 0);
}

void CanvasAreaWindow::ElementNameChanged(Element* element)
{
    LayersPanel* layers = m_panels ? m_panels->LayerList() : nullptr;
    if (layers && element)
        layers->UpdateElementName(element);
}

void CanvasAreaWindow::ShowPanelForTool(Tool* tool)
{
    if (!m_panels)
        return;
    m_panels->ShowPanelForTool(tool);
    if (tool)
        m_panels->ShowInformation(tool->GetBounds(), tool->element != nullptr);
    else
        m_panels->ShowInformation(LRectF{0, 0, 0, 0}, false);
}

bool CanvasAreaWindow::ShowInfoPanel(bool on)
{
    WriteSettingString(L"Settings", L"EnableInfoPanel", on ? L"1" : L"0");
    return m_panels && m_panels->ExpandInformation(on);
}

bool CanvasAreaWindow::StartFillWidget(const WandSettings& settings)
{
    if (!m_canvas || !m_panels || !StartFillWidgetOn(*m_canvas, m_panels->ToolKey(), settings))
        return false;
    m_canvas->SetDrawingMode(CanvasMode::Widget);
    return true;
}

EditablePath* CanvasAreaWindow::TakeFinishedPath()
{
    return m_canvas ? m_canvas->TakeMirroredPath() : nullptr;
}

void CanvasAreaWindow::CropCommand()
{
    if (!m_panels || !KeyIs(m_panels->ToolKey(), L"crop"))
        return;
    if (HWND crop = m_panels->PanelWindow(CanvasAreaPanel::Crop))
        SendMessageW(crop, WM_COMMAND, MAKEWPARAM(kCropPanelCrop, 0), 0);
}

void CanvasAreaWindow::ApplyPendingToolEdit()
{
    Tool* tool = m_canvas ? m_canvas->CurrentTool() : nullptr;
    if (!tool || !m_canvas->Handle())
        return;
    const int32_t kind = tool->GetKind();
    const bool typing = (kind == kRichTextToolKind || kind == kTextToolKind) && tool->IsEditing();
    if (!typing && kind != kImageToolKind)
        return;
    // The change the canvas holds back until the typing rests is announced now (notification 7), and the
    // editor writes it into the element before the project is saved.
    SendMessageW(m_canvas->Handle(), WM_TIMER, kToolKeyTimer, 0);
}

void CanvasAreaWindow::SetToolPanelForType(int32_t type)
{
    if (m_panels)
        m_panels->SetPanelElementType(type);
    // The pointer over the canvas shows the cursor of the canvas's current kind again.
    POINT pointer = {};
    if (m_canvas && m_canvas->Handle() && !IsBrushMode(m_canvas->DrawingMode()) && GetCursorPos(&pointer) &&
        WindowFromPoint(pointer) == m_canvas->Handle())
        ApplyCanvasCursorKind();
}

void CanvasAreaWindow::EnableCropButtons(bool on)
{
    HWND crop = m_panels ? m_panels->PanelWindow(CanvasAreaPanel::Crop) : nullptr;
    if (!crop)
        return;
    for (int item : kCropPanelButtons)
        if (HWND button = GetDlgItem(crop, item))
            EnableWindow(button, on ? TRUE : FALSE);
}

void CanvasAreaWindow::RotateCommand(bool on)
{
    Tool* tool = m_canvas ? m_canvas->CurrentTool() : nullptr;
    if (!m_panels || (on && (!tool || !tool->element)))
        return;
    m_panels->ShowRotation(on ? tool : nullptr, on);
}

void CanvasAreaWindow::PixelBrushCommand(int command)
{
    if (!m_panels || !m_panels->IsPanelShown(CanvasAreaPanel::PixelBrush))
        return;
    if (HWND panel = m_panels->PanelWindow(CanvasAreaPanel::PixelBrush))
        SendMessageW(panel, WM_COMMAND, static_cast<WPARAM>(command), 0);
}

int CanvasAreaWindow::CountToolsOfType(int32_t type) const
{
    if (!m_canvas)
        return 0;
    int count = 0;
    for (const Tool* tool = m_canvas->ElementTools(); tool; tool = tool->next)
        if (tool->GetKind() == type && tool->element && (!m_selection || m_selection->IsSelected(tool->element)))
            ++count;
    return count;
}

bool CanvasAreaWindow::ReadToolPaint(ToolPaintKind kind, PaintValue& out) const
{
    Tool* tool = m_canvas ? m_canvas->GetActiveTool() : nullptr;
    return m_panels && tool && m_panels->ReadToolPaint(tool, kind, out);
}

bool CanvasAreaWindow::GetToolStrokePaint(PaintValue& out) const
{
    return ReadToolPaint(ToolPaintKind::Stroke, out);
}

bool CanvasAreaWindow::GetToolFillPaint(PaintValue& out) const
{
    return ReadToolPaint(ToolPaintKind::Fill, out);
}

bool CanvasAreaWindow::GetToolShadowPaint(PaintValue& out) const
{
    return ReadToolPaint(ToolPaintKind::Shadow, out);
}

bool CanvasAreaWindow::GetToolGlowPaint(PaintValue& out) const
{
    return ReadToolPaint(ToolPaintKind::Glow, out);
}

void CanvasAreaWindow::SetColourPanelPaint(const PaintValue& paint, bool apply)
{
    if (m_panels)
        m_panels->SetColourPaint(paint, apply);
}

void CanvasAreaWindow::ShowEffectPanels(Element* element)
{
    if (m_panels && element)
        m_panels->ShowEffectPanels(element);
}

bool CanvasAreaWindow::SelectElementTool(Element* element)
{
    if (!m_canvas || !element)
        return false;
    for (Tool* tool = m_canvas->ElementTools(); tool; tool = tool->next) {
        if (tool->IsForElement(element)) {
            m_canvas->MakeToolCurrent(tool);
            return true;
        }
    }
    return false;
}

void CanvasAreaWindow::ShowElementInfo(Element* element)
{
    if (!m_panels || !element)
        return;
    LRectF box = {0, 0, 0, 0};
    m_panels->ShowInformation(element->GetBounds(box), true);
}

void CanvasAreaWindow::SetCurrentLayer(Layer* layer)
{
    if (!m_selection || !layer)
        return;
    m_selection->SetCurrentLayerRaw(layer);
    m_selection->Clear(nullptr);
    m_selection->NotifyCurrentLayerChanged(nullptr);
}

bool CanvasAreaWindow::AddElementTool(Tool* tool)
{
    if (!m_canvas || !tool)
        return false;
    for (const Tool* listed = m_canvas->ElementTools(); listed; listed = listed->next)
        if (listed == tool || listed->IsSameElement(*tool))
            return false;
    if (m_canvas->Zoom() > 0.0f)
        tool->SetScale(1.0f / m_canvas->Zoom());
    // Attached as a new tool: it shows its element's picture until the element's rendering arrives.
    m_canvas->AttachTool(tool, false);
    return true;
}

bool CanvasAreaWindow::IsShapeDrawingMode() const
{
    if (!m_canvas || (m_panels && m_panels->IsBusy()))
        return false;
    switch (m_canvas->DrawingMode()) {
    case CanvasMode::Line:
    case CanvasMode::Box:
    case CanvasMode::Circle:
    case CanvasMode::Freehand:
    case CanvasMode::PixelBrush:
    case CanvasMode::Erase:
    case CanvasMode::ClickPath:
        break;
    default:
        return false;
    }
    const Tool* tool = m_canvas->CurrentTool();
    if (tool && tool->GetKind() != kBezierToolKind && tool->GetKind() != kPolylineToolKind)
        return false;
    return !(m_panels && KeyIs(m_panels->ToolKey(), L"pathtext"));
}

void CanvasAreaWindow::SelectGroupMember(int index)
{
    Tool* current = m_canvas ? m_canvas->CurrentTool() : nullptr;
    if (!current || current->GetKind() != kMultiElementToolTypeId || index < 0)
        return;
    auto* group = static_cast<ElementMultiSelectTool*>(current);
    Tool* member = group->FirstMember();
    for (int i = 0; member && i < index; ++i)
        member = member->next;
    if (!member)
        return;
    // The member edits alone; ending the multiple selection hands every member back to the canvas's list.
    member->groupMemberEdit = 1;
    m_canvas->MakeToolCurrent(member);
    m_canvas->UpdateScrollRange();
}

bool CanvasAreaWindow::IsCropToolCurrent() const
{
    const Tool* tool = m_canvas ? m_canvas->CurrentTool() : nullptr;
    return tool && tool->GetKind() == kImageToolKind && !(m_panels && m_panels->IsBusy());
}

void CanvasAreaWindow::CropToolCommand()
{
    if (m_panels)
        m_panels->RunCropCommand();
    Tool* tool = m_canvas ? m_canvas->CurrentTool() : nullptr;
    HWND parent = m_window ? GetParent(m_window) : nullptr;
    if (tool && tool->GetKind() == kImageToolKind && parent)
        SendMessageW(parent, WM_APP_NOTIFY_BASE + kCanvasNotifyApplyToolSettings, reinterpret_cast<WPARAM>(tool), 0);
}

void CanvasAreaWindow::StopTextTimers()
{
    if (!m_canvas)
        return;
    auto stop = [](Tool* tool) {
        if (!tool || tool->IsEditing())
            return;
        if (auto* text = dynamic_cast<TextEditTool*>(tool)) {
            if (text->editor)
                StopCaretBlinkTimer(text->editor);
        } else if (auto* curved = dynamic_cast<CurvedTextEditTool*>(tool)) {
            curved->StopCaretBlink();
        }
    };
    bool currentListed = false;
    for (Tool* tool = m_canvas->ElementTools(); tool; tool = tool->next) {
        currentListed = currentListed || tool == m_canvas->CurrentTool();
        stop(tool);
    }
    if (!currentListed)
        stop(m_canvas->CurrentTool());
}

void CanvasAreaWindow::SetTextPanelHeight(int height)
{
    if (!m_panels)
        return;
    if (height <= 0 && m_canvas)
        height = m_canvas->PageHeightOnScreen();
    m_panels->SetTextPanelHeight(height);
}

void CanvasAreaWindow::PreviewClickToAddText()
{
    if (!m_canvas || !m_panels)
        return;
    RichTextProperties settings;
    if (m_panels->BuildTextSettings(settings))
        m_canvas->PreviewClickToAddText(settings, m_panels->StrokePaint());
}

void CanvasAreaWindow::SendPanelCommand(int value)
{
    if (!m_panels || value < 0 || value > 2)
        return;
    if (HWND pen = m_panels->PanelWindow(CanvasAreaPanel::Pen))
        SendMessageW(pen, WM_COMMAND, MAKEWPARAM(kPenTypeCommands[value], 0), 0);
}

void CanvasAreaWindow::SetLayerElements(Layer* layer, Element* elements, bool fillList, LTaskContext* task, bool quiet)
{
    if (!layer)
        return;
    if (m_selection)
        m_selection->SetLayerElements(layer, elements);
    LayersPanel* layers = m_panels ? m_panels->LayerList() : nullptr;
    if (layers && fillList)
        layers->FillElementList(layer, elements, false, task);
    HWND parent = m_window ? GetParent(m_window) : nullptr;
    if (!quiet && parent)
        SendMessageW(parent, WM_APP_NOTIFY_BASE + kNotifyPanelsRelaid, 0, 0);
}

void CanvasAreaWindow::SetCanvasFlag(bool value)
{
    if (m_canvas && m_canvas->SetCanvasFlag(value))
        m_canvas->UpdateScrollRange();
}
