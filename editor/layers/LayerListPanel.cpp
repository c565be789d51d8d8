#include "editor/layers/LayerListPanel.h"

#include "document/project/Layer.h"
#include "foundation/memory/LMemory.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kPanelId = 4031;
constexpr int kButtonPictures[4] = {2165, 2166, 2167, 2168};
constexpr const wchar_t* kButtonTips[4] = {L"New Layer", L"Delete Layer", L"Duplicate Layer", L"Merge Layer Down"};

} // namespace

LayerListPanel::LayerListPanel(HWND notify, SelectedElementSet* selection)
        : OptionPanel(kPanelId, L"Layer List", 0), m_notify(notify), m_layers(this, selection)
{}

LayerListPanel::~LayerListPanel()
{
    m_layers.SetSink(nullptr);
}

void LayerListPanel::PrepareContent()
{
    LCustomControl::RegisterWindowClass();
    for (int i = 0; i < 4; ++i) {
        const int id = kNewLayerButton + i;
        CreateChildControl(L"", id, L"LPC", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0);
        m_buttons[i].SetPicture(kButtonPictures[i]);
        m_buttons[i].AttachToDialogItem(this, id);
        AddTooltip(m_tooltips, id, kButtonTips[i]);
    }
    AddAppMessageHandler(kLayerNotifyFillPanel, OnFillRequest, reinterpret_cast<uintptr_t>(this));
    if (!m_layers.Handle())
        m_layers.Create(m_window);
    if (m_layers.Handle())
        SetWindowLongPtrW(m_layers.Handle(), GWLP_ID, kLayersPanelId);
    RefreshButtons();
    UpdateSize();
}

void LayerListPanel::DestroyContent()
{
    if (m_layers.Handle())
        DestroyWindow(m_layers.Handle());
    m_tooltips = nullptr;
}

INT_PTR LayerListPanel::OnFillRequest(LWindow*, const LMessageParams* params, LHandlerData* data)
{
    reinterpret_cast<LayerListPanel*>(data->context)->NotifyLayers(kLayerNotifyFillPanel, params->wparam, 0);
    return 1;
}

void LayerListPanel::LayoutContent(int x, int y, int width, int height)
{
    if (!m_window || IsCollapsed())
        return;
    const LayerButtonsLayout buttons =
            ComputeLayerButtons(DialogUnitsToPixelsX(100) / 100.0f, DialogUnitsToPixelsY(100) / 100.0f);
    for (int i = 0; i < 4; ++i)
        MoveItem(kNewLayerButton + i, x + buttons.left[i], y + buttons.top, buttons.side, buttons.side);
    const int top = buttons.side + 2 * buttons.top;
    if (m_layers.Handle())
        MoveWindow(m_layers.Handle(), x, y + top, width, std::max(height - top, 0), TRUE);
}

void LayerListPanel::RefreshButtons()
{
    if (!m_window)
        return;
    const int count = m_layers.LayerCount();
    EnableItem(kNewLayerButton, count >= 1);
    EnableItem(kDuplicateLayerButton, count >= 1);
    EnableItem(kDeleteLayerButton, count > 1);
    EnableItem(kMergeLayerButton, count > 1 && m_layers.CurrentItem() && !m_layers.IsCurrentBottom());
    for (LayerPictureButton& button : m_buttons)
        button.Invalidate();
}

void LayerListPanel::UpdateSize()
{
    if (!m_window || m_sizing)
        return;
    m_sizing = true;
    const float unitY = DialogUnitsToPixelsY(100) / 100.0f;
    const LayerButtonsLayout buttons = ComputeLayerButtons(DialogUnitsToPixelsX(100) / 100.0f, unitY);
    const int wanted = LayerListWantedHeight(buttons, m_layers.ContentHeightPixels(), unitY);
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof(monitor);
    int limit = wanted;
    // The panel's top offset is its place in the column (or floating window) that holds it.
    RECT rect = {};
    GetWindowRect(m_window, &rect);
    MapWindowPoints(nullptr, GetParent(m_window), reinterpret_cast<POINT*>(&rect), 2);
    if (GetMonitorInfoW(MonitorFromWindow(m_window, MONITOR_DEFAULTTONEAREST), &monitor))
        limit = LayerListHeightLimit(monitor.rcWork.bottom - monitor.rcWork.top, std::max<int>(rect.top, 0));
    const int height = std::max(std::min(wanted, limit), buttons.side + 2 * buttons.top);
    SetContentHeight(height);
    SetContentSize(DialogUnitsToPixelsX(kLayerPanelWidthUnits), height);
    if (!IsCollapsed())
        LayoutContent(0, HeaderHeight(), GetClientWidth(), height);
    m_sizing = false;
}

void LayerListPanel::OnCommand(WPARAM wparam, int notificationCode)
{
    const int id = LOWORD(wparam);
    Layer* current = m_layers.CurrentItem() ? m_layers.CurrentItem()->GetLayer() : nullptr;
    switch (id) {
    case kNewLayerButton:
        NotifyLayers(kLayerNotifyNew, 0, 0);
        break;
    case kDeleteLayerButton:
        if (!current || m_layers.LayerCount() <= 1)
            return;
        NotifyLayers(kLayerNotifyDelete, reinterpret_cast<WPARAM>(current), 0);
        break;
    case kDuplicateLayerButton:
        if (!current)
            return;
        NotifyLayers(kLayerNotifyDuplicate, reinterpret_cast<WPARAM>(current), 0);
        break;
    case kMergeLayerButton:
        if (!current || m_layers.IsCurrentBottom())
            return;
        NotifyLayers(kLayerNotifyMergeDown, 0, 0);
        break;
    case kOpacityPopupCommand:
        if (LayerElementList* item = m_layers.CurrentItem()) {
            const LayerRowZones zones = item->Row().Zones();
            POINT corner = {zones.opacityArrow.right, zones.opacityArrow.bottom};
            if (item->Row().Handle())
                ClientToScreen(item->Row().Handle(), &corner);
            m_layers.ToggleOpacityPopup(item, corner);
        }
        return;
    default:
        OptionPanel::OnCommand(wparam, notificationCode);
        return;
    }
    UpdateSize();
    NotifyLayers(kLayerNotifySize, 0, 0);
}

LRESULT LayerListPanel::NotifyLayers(int code, WPARAM wparam, LPARAM lparam)
{
    switch (code) {
    case kLayerNotifyButtons:
        RefreshButtons();
        return 0;
    case kLayerNotifyResized:
        UpdateSize();
        code = kLayerNotifySize;
        break;
    case kLayerNotifySize:
        UpdateSize();
        break;
    case kLayerNotifyOpacity:
        m_pendingOpacity = static_cast<int>(std::lround(static_cast<double>(lparam) * 100.0 / 255.0));
        break;
    default:
        break;
    }
    if (!m_notify) {
        if (code == kLayerNotifyRename)
            LFree(reinterpret_cast<void*>(lparam)); // the name nobody takes
        return 0;
    }
    const LRESULT result = SendMessageW(m_notify, WM_APP_NOTIFY_BASE + code, wparam, lparam);
    if (code == kLayerNotifyStates)
        RefreshButtons();
    return result;
}
