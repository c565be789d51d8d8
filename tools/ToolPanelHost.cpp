// ToolPanelHost: the two columns, the panels made at start, the layout and the panels' notifications.
#include "tools/ToolPanelHost.h"

#include "editor/selection/SelectedElementSet.h"
#include "foundation/settings/FeatureFlags.h"
#include "foundation/settings/LSettings.h"
#include "tools/ColourPanelAccess.h"
#include "tools/ToolPanelAccess.h"
#include "ui/panels/OptionPanel.h"
#include "ui/panels/PanelStacking.h"

#include <new>

namespace {

// The codes the host registers on its window, in this order; every other code never reaches the editor.
constexpr int kRegisteredCodes[] = {100, 101, 109, 107, 108, 106, 114, 2,   25,  35,  36, 37,  58,  59,  73,
                                    62,  7,   67,  84,  8,   12,  9,   87,  32,  83,  46, 57,  19,  20,  21,
                                    50,  71,  72,  75,  80,  82,  11,  88,  89,  90,  95, 97,  99,  102, 129,
                                    130, 124, 125, 127, 128, 121, 137, 138, 144, 143, 49, 150, 151, 156};

constexpr int kLayoutMargin = 5;
constexpr int kColumnGapUnits = 4;

} // namespace

ToolPanelHost::ToolPanelHost(int32_t value1, int32_t value2)
        : LChildDialog(false, false), m_panelColumn(new (std::nothrow) OptionPanelHost(nullptr)),
          m_layersColumn(new (std::nothrow) OptionPanelHost(nullptr)), m_value1(value1), m_value2(value2)
{}

ToolPanelHost::~ToolPanelHost()
{
    SetSelection(nullptr);
    DestroyPanels();
}

void ToolPanelHost::SetSelection(SelectedElementSet* selection)
{
    const bool listening = m_listening;
    StopListening();
    m_selection = selection;
    if (listening || m_window)
        StartListening();
}

void ToolPanelHost::StartListening()
{
    if (m_selection && !m_listening) {
        m_selection->AddListener(this);
        m_listening = true;
    }
}

void ToolPanelHost::StopListening()
{
    if (m_selection && m_listening)
        m_selection->RemoveListener(this);
    m_listening = false;
}

HWND ToolPanelHost::EditorWindow() const
{
    if (m_editor)
        return m_editor;
    return m_window ? GetParent(m_window) : nullptr;
}

void ToolPanelHost::OnInitDialog()
{
    CreateAllPanels();
}

void ToolPanelHost::CreateAllPanels()
{
    if (m_panelColumn)
        m_panelColumn->Create(m_window);
    if (m_layersColumn)
        m_layersColumn->Create(m_window);
    if (!GetFeatureFlag(L"Mpif")) {
        for (OptionPanelHost* column : {m_panelColumn.get(), m_layersColumn.get()})
            if (column)
                column->Dock().SetNoHighlight(true);
    }
    int32_t count = 0;
    const ToolPanelRow* rows = ToolPanelRows(count);
    for (int32_t i = 0; i < count; ++i)
        if (!rows[i].lazy)
            CreatePanel(rows[i]);
    // A column without any panel is not shown (its dock would offer "Restore" for nothing).
    for (OptionPanelHost* column : {m_panelColumn.get(), m_layersColumn.get()})
        if (column && column->Handle() && !column->PanelAt(0))
            ShowWindow(column->Handle(), SW_HIDE);
    for (int code : kRegisteredCodes)
        AddAppMessageHandler(code, OnRegisteredNotification, reinterpret_cast<uintptr_t>(this));
    StartListening();
}

bool ToolPanelHost::CreatePanel(const ToolPanelRow& row)
{
    const int32_t slot = static_cast<int32_t>(row.slot);
    if (m_panels[slot])
        return true;
    OptionPanelHost* column = row.layersColumn ? m_layersColumn.get() : m_panelColumn.get();
    const ToolPanelMaker maker = GetToolPanelMaker();
    OptionPanel* panel = maker && column ? maker(row, *this) : nullptr;
    if (!panel)
        return false;
    panel->SetCollapsible(true);
    panel->SetDeletable(row.closable);
    const bool collapsed =
            row.panelId == kInformationPanelId && !ReadSettingBool(L"Settings", L"EnableInfoPanel", false);
    panel->SetCollapsed(collapsed);
    if (row.slot == ToolPanel::Crop)
        if (auto* crop = dynamic_cast<ToolPanelAccess*>(panel))
            crop->SetPreviewWidth(CropPreviewWidth());
    if (!column->AddPanel(panel)) {
        delete panel;
        return false;
    }
    if (!row.visibleAtStart)
        panel->Show(false);
    column->Dock().Relayout();
    m_panels[slot] = panel;
    if (row.slot == ToolPanel::Colour)
        m_colour = dynamic_cast<ColourPanelAccess*>(panel);
    return true;
}

void ToolPanelHost::OnDestroy()
{
    StopListening();
    DestroyPanels();
}

void ToolPanelHost::DestroyPanels()
{
    // The panels go to their docks, which delete them with their windows; the host keeps no reference.
    for (OptionPanel*& panel : m_panels)
        panel = nullptr;
    m_colour = nullptr;
    m_currentPosition = -1;
    for (OptionPanelHost* column : {m_panelColumn.get(), m_layersColumn.get()}) {
        if (!column)
            continue;
        column->DestroyPanels();
        if (column->Handle())
            DestroyWindow(column->Handle());
    }
}

void ToolPanelHost::Layout(int x, int y, int width, int height)
{
    if (!m_window)
        return;
    const int top = y + kLayoutMargin;
    const int available = height - top;
    const int layers = static_cast<int>(available * 0.4);
    const int gap = DialogUnitsToPixelsY(kColumnGapUnits);
    if (m_panelColumn && m_panelColumn->Handle()) {
        MoveWindow(m_panelColumn->Handle(), x + kLayoutMargin, top, width - 2 * kLayoutMargin, available + gap - layers,
                   TRUE);
        m_panelColumn->ApplyScroll();
    }
    if (m_layersColumn && m_layersColumn->Handle()) {
        MoveWindow(m_layersColumn->Handle(), x + kLayoutMargin, top + available - layers + 2 * gap,
                   width - 2 * kLayoutMargin, layers, TRUE);
        m_layersColumn->ApplyScroll();
    }
}

OptionPanel* ToolPanelHost::GetPanel(ToolPanel panel) const
{
    const int32_t index = static_cast<int32_t>(panel);
    return index >= 0 && index < kToolPanelCount ? m_panels[index] : nullptr;
}

OptionPanel* ToolPanelHost::GetPanelById(int32_t panelId) const
{
    const ToolPanelRow* row = FindToolPanelRow(panelId);
    return row ? GetPanel(row->slot) : nullptr;
}

ToolPanelAccess* ToolPanelHost::Access(ToolPanel slot) const
{
    // A panel without the interface answers as one without any of its parts.
    static ToolPanelAccess s_plainPanel;
    OptionPanel* panel = GetPanel(slot);
    if (!panel)
        return nullptr;
    auto* access = dynamic_cast<ToolPanelAccess*>(panel);
    return access ? access : &s_plainPanel;
}

void ToolPanelHost::ApplyColumnScroll()
{
    if (m_panelColumn && m_panelColumn->Handle())
        m_panelColumn->Dock().ApplyScroll();
}

OptionPanel* ToolPanelHost::CurrentPanel() const
{
    return m_panelColumn ? m_panelColumn->PanelAt(m_currentPosition) : nullptr;
}

void ToolPanelHost::SetLastChanged(int32_t panelId, int32_t value)
{
    m_lastPanel = panelId;
    m_lastValue = value;
}

void ToolPanelHost::Notify(int code, WPARAM wparam, LPARAM lparam)
{
    if (m_window && GetParent(m_window))
        NotifyParent(code, wparam, lparam);
}

INT_PTR ToolPanelHost::OnRegisteredNotification(LWindow*, const LMessageParams* params, LHandlerData* data)
{
    auto* host = reinterpret_cast<ToolPanelHost*>(data->context);
    host->OnPanelNotify(static_cast<int>(data->key), params->wparam, params->lparam);
    return 1;
}

void ToolPanelHost::OnPanelNotify(int code, WPARAM wparam, LPARAM lparam)
{
    const auto panelId = static_cast<int32_t>(wparam);
    switch (code) {
    case kNotifyPanelApplied:
        m_lastPanel = m_panelColumn && m_panelColumn->IndexOfPanel(panelId) >= 0 ? panelId : -1;
        m_lastValue = static_cast<int32_t>(lparam);
        Notify(code, wparam, lparam);
        return;
    case kNotifyPanelCollapse: {
        const bool expanded = lparam != 1;
        if (m_panelColumn && m_panelColumn->IndexOfPanel(panelId) >= 0) {
            m_panelColumn->Dock().SetPanelExpanded(panelId, expanded);
            m_panelColumn->Dock().ApplyScroll();
            if (panelId == kInformationPanelId)
                WriteSettingString(L"Settings", L"EnableInfoPanel", expanded ? L"1" : L"0");
        } else if (m_layersColumn) {
            m_layersColumn->Dock().SetPanelExpanded(panelId, expanded);
            m_layersColumn->Dock().ApplyScroll();
        }
        ApplyScroll();
        return;
    }
    case kNotifyPanelClose:
        ClosePanel(panelId);
        return;
    case kNotifyPanelsChanged:
        // A panel changed its height: both columns lay their panels out again before the editor hears it.
        for (OptionPanelHost* column : {m_panelColumn.get(), m_layersColumn.get()})
            if (column && column->Handle())
                column->Dock().Relayout();
        Notify(code, wparam, lparam);
        return;
    case 105:
    case 107:
    case 108:
        return;
    default:
        Notify(code, wparam, lparam);
        return;
    }
}

void ToolPanelHost::ClosePanel(int32_t panelId)
{
    switch (panelId) {
    case kDropShadowPanelId:
        HideDropShadowPanel();
        break;
    case kBevelEmbossPanelId:
        HideBevelEmbossPanel();
        break;
    case kInnerGlowPanelId:
        HideInnerGlowPanel();
        break;
    case kOuterGlowPanelId:
        HideOuterGlowPanel();
        break;
    case kCentreGuidePanelId:
        HideCenterGuidePanel();
        Notify(kNotifyCentreGuideClosed, 0, 0);
        break;
    case kSketchPanelId:
        HideSketchPanel();
        break;
    case kRotatePanelId:
        HideRotatePanel();
        Notify(kNotifyRotateClosed, 0, 0);
        return;
    default:
        break;
    }
    Notify(kNotifyPanelApplied, 0, 0);
}

void ToolPanelHost::OnSelectionChanged(SelectedNode*, bool)
{
    Notify(kNotifySelectionUpdate, 0, 0);
    UpdatePanelForSelection(false);
}

bool ToolPanelHost::ShowSlot(ToolPanel slot, bool show)
{
    OptionPanel* panel = GetPanel(slot);
    if (!panel || !m_panelColumn)
        return false;
    const int position = m_panelColumn->IndexOfPanel(panel->PanelId());
    if (position < 0)
        return false;
    m_panelColumn->ShowPanelAt(position, show);
    return true;
}

void ToolPanelHost::ScrollIntoView(ToolPanel slot)
{
    OptionPanel* target = GetPanel(slot);
    if (!target || !m_panelColumn)
        return;
    OptionPanelDock& dock = m_panelColumn->Dock();
    int top = 0;
    for (OptionPanel* panel = dock.FirstPanel(); panel && panel != target; panel = panel->NextPanel())
        if (panel->IsPanelVisible() && !panel->IsFloating())
            top += panel->GetHeight();
    if (top < dock.ScrollY() || top + target->GetHeight() > dock.ScrollY() + dock.GetClientHeight())
        dock.ScrollTo(dock.ScrollX(), top);
}

void ToolPanelHost::RevealCurrentPanel(bool repaint)
{
    if (OptionPanel* panel = CurrentPanel()) {
        const ToolPanelRow* row = FindToolPanelRow(panel->PanelId());
        if (row)
            ScrollIntoView(row->slot);
    }
    if (repaint && m_panelColumn && m_panelColumn->Handle())
        RedrawWindow(m_panelColumn->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
}
