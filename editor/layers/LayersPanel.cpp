// LayersPanel: the items and the background row, their layout, and the refresh from the project.
#include "editor/layers/LayersPanel.h"

#include "document/bases/Element.h"
#include "document/project/Layer.h"
#include "editor/selection/SelectedElementSet.h"
#include "foundation/threads/LTaskContext.h"

#include <algorithm>
#include <new>

LayersPanel::LayersPanel(LayerPanelSink* sink, SelectedElementSet* selection)
        : LChildDialog(false, true), m_sink(sink), m_background(m_sink), m_popup(*this)
{
    SetSelection(selection);
}

LayersPanel::~LayersPanel()
{
    SetSelection(nullptr);
    m_popup.Close();
    m_items.clear();
}

void LayersPanel::SetSelection(SelectedElementSet* selection)
{
    if (m_selection && m_listening)
        m_selection->RemoveListener(this);
    m_listening = false;
    m_selection = selection;
    if (m_selection) {
        m_selection->AddListener(this);
        m_listening = true;
    }
}

LRESULT LayersPanel::Notify(int code, WPARAM wparam, LPARAM lparam)
{
    return m_sink ? m_sink->NotifyLayers(code, wparam, lparam) : 0;
}

void LayersPanel::OnInitDialog()
{
    LCustomControl::RegisterWindowClass();
    CreateChildControl(L"", kBackgroundRowId, L"LPC", WS_CHILD, 0);
    m_background.AttachToDialogItem(this, kBackgroundRowId);
    HWND tips = nullptr;
    AddTooltip(tips, kBackgroundRowId, kBackgroundRowTooltip);
    for (auto& item : m_items)
        if (!item->Handle())
            item->Create(m_window);
    UpdateContentSize();
    // The editor fills the panel once its window exists.
    if (!m_refreshing && GetParent(m_window))
        PostMessageW(GetParent(m_window), WM_APP_NOTIFY_BASE + kLayerNotifyFillPanel, 1, 0);
}

void LayersPanel::OnDestroy()
{
    m_popup.Close();
    for (auto& item : m_items)
        if (item->Handle())
            DestroyWindow(item->Handle());
    LChildDialog::OnDestroy();
}

// --- the refresh ---

void LayersPanel::ShowLayer(Layer* firstLayer, Layer* currentLayer)
{
    if (m_selection) {
        m_selection->SetLayers(currentLayer, firstLayer);
        if (Layer* layer = m_selection->CurrentLayer())
            m_selection->SetLayerElements(layer, layer->elements);
        currentLayer = m_selection->CurrentLayer();
    }
    UpdateLayers(firstLayer, currentLayer);
}

void LayersPanel::UpdateLayers(Layer* firstLayer, Layer* currentLayer)
{
    m_refreshing = true;
    std::vector<Layer*> layers;
    for (Layer* layer = firstLayer; layer; layer = layer->next)
        layers.push_back(layer);
    std::reverse(layers.begin(), layers.end()); // the top layer first

    std::vector<std::unique_ptr<LayerElementList>> ordered;
    LayerElementList* currentItem = nullptr;
    for (Layer* layer : layers) {
        std::unique_ptr<LayerElementList> item;
        for (auto& existing : m_items) {
            if (existing && existing->GetLayer() == layer) {
                item = std::move(existing);
                break;
            }
        }
        if (!item) {
            item.reset(new (std::nothrow) LayerElementList(*this, layer, m_nextId));
            if (!item)
                continue;
            ++m_nextId;
            if (m_window)
                item->Create(m_window);
        }
        item->TakeLayerValues();
        if (layer == currentLayer)
            currentItem = item.get();
        ordered.push_back(std::move(item));
    }
    // Items whose layers left the project go.
    for (auto& gone : m_items) {
        if (!gone)
            continue;
        if (gone.get() == m_current)
            m_current = nullptr;
        if (gone.get() == m_popupItem) {
            m_popup.Close();
            m_popupItem = nullptr;
        }
        if (gone.get() == m_menuItem)
            m_menuItem = nullptr;
        if (gone.get() == m_dismissedItem)
            m_dismissedItem = nullptr;
        if (gone.get() == m_renameItem)
            m_renameItem = nullptr;
        gone->SetExpanded(false);
    }
    m_items = std::move(ordered);
    if (!currentItem)
        currentItem = m_current ? m_current : (m_items.empty() ? nullptr : m_items.front().get());
    SetCurrentItem(currentItem);
    if (static_cast<int>(m_items.size()) != m_lastLayerCount) {
        m_lastLayerCount = static_cast<int>(m_items.size());
        if (m_current)
            m_current->EnableList();
    }
    for (auto& item : m_items)
        item->EnableList();
    UpdateContentSize();
    Restack();
    m_refreshing = false;
    if (m_current && m_current->IsExpanded())
        Notify(kLayerNotifyFillList, reinterpret_cast<WPARAM>(m_current->GetLayer()), 0);
    Notify(kLayerNotifyButtons, 0, 0);
    Notify(kLayerNotifySize, 0, 0);
}

void LayersPanel::Clear()
{
    m_popup.Close();
    m_popupItem = nullptr;
    m_dismissedItem = nullptr;
    m_menuItem = nullptr;
    m_renameItem = nullptr;
    m_current = nullptr;
    m_items.clear();
    m_lastLayerCount = 0;
    UpdateContentSize();
    Restack();
    Notify(kLayerNotifyButtons, 0, 0);
    Notify(kLayerNotifySize, 0, 0);
}

void LayersPanel::SetCurrentItem(LayerElementList* item)
{
    if (m_current && m_current != item)
        m_current->SetCurrent(false);
    m_current = item;
    if (m_current)
        m_current->SetCurrent(true);
}

int LayersPanel::IndexOf(const LayerElementList* item) const
{
    for (size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i].get() == item)
            return static_cast<int>(i);
    return -1;
}

LayerElementList* LayersPanel::ItemOf(const Layer* layer) const
{
    for (const auto& item : m_items)
        if (item->GetLayer() == layer)
            return item.get();
    return nullptr;
}

bool LayersPanel::IsCurrentBottom() const
{
    return m_current && !m_items.empty() && m_items.back().get() == m_current;
}

int LayersPanel::ContentHeightPixels() const
{
    if (m_items.empty())
        return 0;
    int height = m_window ? CharHeightsToPixels(kLayerRowLines) : 0;
    for (const auto& item : m_items)
        height += item->ItemHeight();
    return height;
}

void LayersPanel::UpdateContentSize()
{
    if (m_window)
        SetContentSize(DialogUnitsToPixelsX(kLayerPanelWidthUnits), ContentHeightPixels());
}

void LayersPanel::Layout(int, int, int, int)
{
    Restack();
}

void LayersPanel::Restack()
{
    if (!m_window)
        return;
    const int width = GetClientWidth();
    int y = -ScrollY();
    for (auto& item : m_items) {
        const int height = item->ItemHeight();
        if (item->Handle()) {
            MoveWindow(item->Handle(), 0, y, width, height, TRUE);
            item->Layout(0, 0, width, height);
        }
        y += height;
    }
    const int rowHeight = CharHeightsToPixels(kLayerRowLines);
    MoveItem(kBackgroundRowId, 0, y, width, rowHeight);
    ShowWindow(Item(kBackgroundRowId), m_items.empty() ? SW_HIDE : SW_SHOWNA);
}

void LayersPanel::ApplySpacing()
{
    UpdateContentSize();
    Restack();
}

void LayersPanel::SetBackground(uint32_t colour, uint8_t alpha)
{
    m_background.colour = colour;
    m_background.alpha = alpha;
    m_background.Invalidate();
}

LayerElementList* LayersPanel::ItemAtPanelY(int y) const
{
    for (const auto& item : m_items) {
        if (!item->Handle())
            continue;
        RECT rect = {};
        GetWindowRect(item->Handle(), &rect);
        MapWindowPoints(nullptr, m_window, reinterpret_cast<POINT*>(&rect), 2);
        if (y >= rect.top && y < rect.bottom)
            return item.get();
    }
    return nullptr;
}

// --- element lists ---

void LayersPanel::RefillElementLists(Layer* layer, Element* elements)
{
    LayerElementList* item = ItemOf(layer);
    if (!item)
        return;
    HWND list = item->Handle() ? item->Item(item->ListId()) : nullptr;
    if (list)
        SendMessageW(list, WM_SETREDRAW, FALSE, 0);
    item->ClearRows();
    if (item->IsExpanded())
        FillElementList(layer, elements, false, nullptr);
    if (list) {
        SendMessageW(list, WM_SETREDRAW, TRUE, 0);
        InvalidateRect(list, nullptr, TRUE);
    }
}

void LayersPanel::FillElementList(Layer* layer, Element* elements, bool expand, LTaskContext* task)
{
    LayerElementList* item = ItemOf(layer);
    if (!item)
        return;
    if (expand && !item->IsExpanded())
        item->SetExpanded(true); // the caller is filling it: no request to fill it again
    std::vector<Element*> chain;
    for (Element* element = elements; element; element = element->next)
        chain.push_back(element);
    const int count = static_cast<int>(chain.size());
    int added = 0;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        item->AddElementRow(*it);
        ++added;
        if (task) {
            task->SetStatusTextF(0, L"Added to Layer: %d of %d", added, count);
            task->SetProgress(static_cast<double>(added) / count);
            if (task->IsStopRequested())
                break;
        }
    }
    SyncListToSelection(item);
    ApplySpacing();
    Notify(kLayerNotifyResized, 0, 0);
}

void LayersPanel::UpdateElementName(Element* element)
{
    for (auto& item : m_items)
        if (item->RowOf(element) >= 0)
            item->UpdateElementName(element);
}

std::vector<Element*> LayersPanel::SelectedElements() const
{
    std::vector<Element*> selected;
    for (SelectedNode* node = m_selection ? m_selection->Selected() : nullptr; node; node = node->next)
        selected.push_back(node->element);
    return selected;
}

void LayersPanel::SyncListToSelection(LayerElementList* item)
{
    if (!item)
        return;
    if (item == m_current)
        item->SelectRows(SelectedElements());
    else
        item->SelectRows({});
}

void LayersPanel::OnSelectionChanged(SelectedNode*, bool)
{
    SyncListToSelection(m_current);
}
