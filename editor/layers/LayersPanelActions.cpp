// LayersPanel: what the rows, the menus, the opacity popup and the element lists report, turned into
// notifications for the editor.
#include "editor/layers/LayersPanel.h"

#include "document/bases/Element.h"
#include "document/bases/ElementGroup.h"
#include "document/project/Layer.h"
#include "editor/selection/SelectedElementSet.h"
#include "foundation/memory/LMemory.h"

#include <algorithm>
#include <cstring>
#include <cwchar>

namespace {

bool Contains(const std::vector<Element*>& list, const Element* element)
{
    return std::find(list.begin(), list.end(), element) != list.end();
}

} // namespace

// --- layers ---

void LayersPanel::SelectRow(LayerElementList* item)
{
    if (!item || item == m_current)
        return;
    if (m_current)
        m_current->SelectRows({});
    SetCurrentItem(item);
    if (m_selection) {
        m_selection->SetCurrentLayerRaw(item->GetLayer());
        m_selection->Clear(this);
        m_selection->NotifyCurrentLayerChanged(this);
    }
    SyncListToSelection(item);
    Notify(kLayerNotifyButtons, 0, 0);
}

void LayersPanel::ToggleVisible(LayerElementList* item)
{
    if (!item)
        return;
    LayerRowState& state = item->State();
    state.visible = !state.visible;
    if (m_selection)
        m_selection->Clear(this);
    item->Row().Invalidate();
    item->EnableList();
    Notify(kLayerNotifyVisibility, reinterpret_cast<WPARAM>(item->GetLayer()), state.visible ? 1 : 0);
}

void LayersPanel::ToggleLock(LayerElementList* item)
{
    if (!item)
        return;
    LayerRowState& state = item->State();
    state.locked = !state.locked;
    if (m_selection)
        m_selection->Clear(this);
    item->Row().Invalidate();
    item->EnableList();
    Notify(kLayerNotifyLock, reinterpret_cast<WPARAM>(item->GetLayer()), state.locked ? 1 : 0);
}

void LayersPanel::NameClicked(LayerElementList* item)
{
    if (item && item == m_current)
        StartRename(item);
    else
        SelectRow(item);
}

void LayersPanel::StartRename(LayerElementList* item)
{
    if (!item || m_renameItem)
        return;
    SelectRow(item);
    m_renameItem = item;
    item->StartRename();
    ApplySpacing();
    Notify(kLayerNotifyRenameStarted, 0, 0);
}

void LayersPanel::EndRename()
{
    LayerElementList* item = m_renameItem;
    if (!item)
        return;
    m_renameItem = nullptr;
    wchar_t text[260];
    item->EndRename(text);
    ApplySpacing();
    // A blank name, or the name the layer has, changes nothing.
    if (!text[0] || wcscmp(text, item->State().name) == 0)
        return;
    const size_t bytes = (wcslen(text) + 1) * sizeof(wchar_t);
    auto* name = static_cast<wchar_t*>(LMalloc(bytes));
    if (!name)
        return;
    std::memcpy(name, text, bytes);
    // The editor owns the name from here and frees it.
    if (!m_sink) {
        LFree(name);
        return;
    }
    Notify(kLayerNotifyRename, reinterpret_cast<WPARAM>(item->GetLayer()), reinterpret_cast<LPARAM>(name));
}

void LayersPanel::ToggleExpand(LayerElementList* item)
{
    if (!item)
        return;
    const bool expand = !item->IsExpanded();
    item->SetExpanded(expand);
    ApplySpacing();
    if (expand)
        Notify(kLayerNotifyFillList, reinterpret_cast<WPARAM>(item->GetLayer()), 0);
    Notify(kLayerNotifyResized, 0, 0);
}

// --- dragging a row ---

void LayersPanel::BeginRowDrag(LayerElementList* item)
{
    if (!item)
        return;
    SelectRow(item);
    m_dragging = true;
    ApplySpacing();
}

void LayersPanel::DragRow(LayerElementList* item, POINT screen)
{
    if (!m_dragging || !item || !m_window)
        return;
    POINT point = screen;
    ScreenToClient(m_window, &point);
    const int rowHeight = item->RowHeight();
    // The row moves one place at a time while the pointer is more than half a row beyond it.
    for (int guard = 0; guard < ItemCount(); ++guard) {
        const int index = IndexOf(item);
        RECT rect = {};
        GetWindowRect(item->Handle(), &rect);
        MapWindowPoints(nullptr, m_window, reinterpret_cast<POINT*>(&rect), 2);
        int target = index;
        if (point.y < rect.top - rowHeight / 2 && index > 0)
            target = index - 1;
        else if (point.y > rect.top + rowHeight + rowHeight / 2 && index + 1 < ItemCount())
            target = index + 1;
        if (target == index)
            break;
        std::swap(m_items[static_cast<size_t>(index)], m_items[static_cast<size_t>(target)]);
        Restack();
    }
}

void LayersPanel::DropRow(LayerElementList* item)
{
    if (!m_dragging)
        return;
    m_dragging = false;
    const int index = IndexOf(item);
    if (index < 0)
        return;
    Notify(kLayerNotifyMoved, reinterpret_cast<WPARAM>(item->GetLayer()), IndexFromBottom(index, ItemCount()));
}

// --- the layer menu ---

HMENU LayersPanel::BuildLayerMenu(LayerElementList* item) const
{
    HMENU menu = CreatePopupMenu();
    if (!menu || !item)
        return menu;
    const Layer* layer = item->GetLayer();
    auto add = [menu](int id, const wchar_t* text, bool enabled) {
        AppendMenuW(menu, MF_STRING | (enabled ? 0 : MF_GRAYED), static_cast<UINT_PTR>(id), text);
    };
    add(kLayerMenuRename, L"Rename Layer", m_renameItem == nullptr);
    add(kLayerMenuDelete, L"Delete Layer", ItemCount() > 1);
    add(kLayerMenuDuplicate, L"Duplicate Layer", true);
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    add(kLayerMenuVisibility, item->State().visible ? L"Hide Layer" : L"Show Layer", true);
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    add(kLayerMenuCopy, L"Copy Layer", layer && layer->elements);
    add(kLayerMenuPaste, L"Paste Layer", m_pasteAvailable);
    return menu;
}

int LayersPanel::TrackMenu(HMENU menu)
{
    POINT at = {};
    GetCursorPos(&at);
    return static_cast<int>(
            TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, at.x, at.y, 0, m_window, nullptr));
}

void LayersPanel::ShowLayerMenu(LayerElementList* item)
{
    if (!item)
        return;
    m_menuItem = item;
    HMENU menu = BuildLayerMenu(item);
    const int command = menu ? TrackMenu(menu) : 0;
    if (menu)
        DestroyMenu(menu);
    if (command)
        OnCommand(static_cast<WPARAM>(command), 0);
    m_menuItem = nullptr;
}

void LayersPanel::OnCommand(WPARAM wparam, int notificationCode)
{
    const int id = LOWORD(wparam);
    LayerElementList* item = m_menuItem;
    const WPARAM layer = item ? reinterpret_cast<WPARAM>(item->GetLayer()) : 0;
    switch (id) {
    case kEndRenameCommand:
        EndRename();
        return;
    case kRespaceCommand:
        ApplySpacing();
        return;
    case kLayerMenuRename:
        if (item)
            StartRename(item);
        return;
    case kLayerMenuDelete:
        if (item && ItemCount() > 1)
            Notify(kLayerNotifyDelete, layer, 0);
        return;
    case kLayerMenuDuplicate:
        if (item)
            Notify(kLayerNotifyDuplicate, layer, 0);
        return;
    case kLayerMenuVisibility:
        ToggleVisible(item);
        return;
    case kLayerMenuCopy:
        if (item && item->GetLayer()->elements)
            Notify(kLayerNotifyCopy, layer, 0);
        return;
    case kLayerMenuPaste:
        if (item && m_pasteAvailable)
            Notify(kLayerNotifyPaste, layer, 0);
        return;
    default:
        LChildDialog::OnCommand(wparam, notificationCode);
    }
}

// --- opacity ---

bool LayersPanel::IsPopupOpen() const
{
    return m_popup.IsOpen();
}

void LayersPanel::ToggleOpacityPopup(LayerElementList* item, POINT screen)
{
    if (m_popup.IsOpen()) {
        m_popup.Close();
        m_popupItem = nullptr;
        return;
    }
    if (!item)
        return;
    const bool justDismissed = item == m_dismissedItem && GetTickCount() - m_dismissedTick < GetDoubleClickTime();
    m_dismissedItem = nullptr;
    if (justDismissed)
        return;
    m_popupItem = item;
    m_popup.Open(m_window, screen, static_cast<int>(item->State().percent));
}

void LayersPanel::OpacityPopupDismissed()
{
    m_dismissedItem = m_popupItem;
    m_dismissedTick = GetTickCount();
    m_popupItem = nullptr;
}

void LayersPanel::OpacityTracked(int percent)
{
    if (!m_popupItem)
        return;
    m_popupItem->State().percent = static_cast<uint32_t>(std::clamp(percent, 0, 100));
    m_popupItem->Row().Invalidate();
}

void LayersPanel::OpacityChosen(int percent)
{
    LayerElementList* item = m_popupItem;
    if (!item)
        return;
    Layer* layer = item->GetLayer();
    if (layer->locked || item->State().locked) {
        // The slider and the text go back to the layer's opacity.
        ShowBalloon(item->Row().Handle(), kLockedOpacityMessage, item->Row().width / 2, item->Row().height / 2);
        const int shown = static_cast<int>(OpacityPercent(layer->opacity));
        m_popup.SetPercent(shown);
        item->State().percent = static_cast<uint32_t>(shown);
        item->Row().Invalidate();
        return;
    }
    Notify(kLayerNotifyOpacity, reinterpret_cast<WPARAM>(layer), OpacityFromPercent(percent));
}

bool LayersPanel::ShowBalloonAtCurrentRow(const wchar_t* text)
{
    if (!text || !*text || !m_current || !m_current->Row().Handle())
        return false;
    ShowBalloon(m_current->Row().Handle(), text, m_current->Row().width / 2, m_current->Row().height / 2);
    return true;
}

void LayersPanel::ShowBalloon(HWND window, const wchar_t* text, int x, int y)
{
    m_lastBalloon = text;
    if (!window)
        return;
    POINT at = {x, y};
    ClientToScreen(window, &at);
    ShowBalloonAt(window, text, at.x, at.y, nullptr);
}

// --- element lists ---

void LayersPanel::ElementChecksChanged(LayerElementList* item)
{
    if (!item || item->IsBusy())
        return;
    std::vector<Element*> flipped;
    const std::vector<Element*>& rows = item->RowElements();
    for (size_t i = 0; i < rows.size(); ++i)
        if (item->IsRowChecked(static_cast<int>(i)) != rows[i]->visible)
            flipped.push_back(rows[i]);
    if (flipped.empty())
        return;
    SelectRow(item);
    for (Element* element : flipped)
        Notify(kLayerNotifyElementVisible, reinterpret_cast<WPARAM>(element), 0);
}

void LayersPanel::ListSelectionChanged(LayerElementList* item)
{
    if (!item || item->IsBusy())
        return;
    const std::vector<int> rows = item->SelectedRows();
    if (rows.size() != 1)
        return;
    const Element* chosen = item->RowElements()[static_cast<size_t>(rows[0])];
    if (!chosen->group)
        return;
    // One member of a group chosen: the whole group is.
    std::vector<Element*> members;
    for (Element* element : item->FlatElements())
        if (element->group == chosen->group)
            members.push_back(element);
    item->SelectRows(members);
}

void LayersPanel::ListClicked(LayerElementList* item)
{
    if (!item || item->IsBusy())
        return;
    std::vector<Element*> chosen;
    bool warned = false;
    for (int row : item->SelectedRows()) {
        Element* element = item->RowElements()[static_cast<size_t>(row)];
        if (!item->IsRowChecked(row) || !element->visible) {
            if (!warned) {
                const RECT rect = item->GetListItemRect(item->ListId(), row);
                POINT at = {rect.left + DialogUnitsToPixelsX(10) / 2, rect.top + DialogUnitsToPixelsY(10)};
                ShowBalloon(item->Item(item->ListId()), kInvisibleElementMessage, at.x, at.y);
                warned = true;
            }
            continue;
        }
        chosen.push_back(element);
    }
    // Every element sharing a group with a chosen one comes with it.
    for (Element* element : item->FlatElements())
        if (element->group && !Contains(chosen, element))
            for (const Element* picked : std::vector<Element*>(chosen))
                if (picked->group == element->group) {
                    chosen.push_back(element);
                    break;
                }
    const bool sameLayer = m_selection && m_selection->CurrentLayer() == item->GetLayer();
    bool same = sameLayer && m_selection->CountSelected() == chosen.size();
    for (Element* element : chosen)
        same = same && m_selection->IsSelected(element);
    if (same) {
        item->SelectRows(chosen);
        return;
    }
    SelectRow(item);
    Notify(kLayerNotifyListSelection, 0, 0);
    item->SelectRows(chosen);
    if (m_selection) {
        m_selection->EmptySelected();
        for (Element* element : chosen)
            m_selection->AddElement(element);
        m_selection->NotifySelectionChanged(this);
    }
}

void LayersPanel::ElementMenu(LayerElementList* item, int row)
{
    if (!item)
        return;
    if (row < 0 || row >= static_cast<int>(item->RowElements().size())) {
        SelectRow(item);
        return;
    }
    Element* element = item->RowElements()[static_cast<size_t>(row)];
    if (element->visible) {
        item->SelectRows({element});
        ListClicked(item);
    }
    Notify(kLayerNotifyElementMenu, reinterpret_cast<WPARAM>(element), 0);
}

void LayersPanel::SelectSameType(LayerElementList* item)
{
    if (!item || IndexOf(item) < 0)
        return;
    const int focused = item->FocusedRow();
    if (focused < 0)
        return;
    const wchar_t* key = item->RowElements()[static_cast<size_t>(focused)]->GetTypeKey();
    SelectRow(item); // the selection lives in the current layer
    std::vector<Element*> chosen = SelectedElements();
    for (Element* element : item->FlatElements())
        if (element->visible && wcscmp(element->GetTypeKey(), key) == 0 && !Contains(chosen, element))
            chosen.push_back(element);
    item->SelectRows(chosen);
    if (!m_selection)
        return;
    for (Element* element : chosen)
        m_selection->AddElement(element);
    m_selection->NotifySelectionChanged(this);
}

INT_PTR LayersPanel::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == WM_APP_NOTIFY_BASE + kLayerNotifySameType) {
        auto* item = reinterpret_cast<LayerElementList*>(wparam);
        SelectSameType(IndexOf(item) >= 0 ? item : nullptr);
        return TRUE;
    }
    return LChildDialog::HandleMessage(message, wparam, lparam);
}

void LayersPanel::ElementLabelEdited(Element* element, const wchar_t* text)
{
    if (element && text && text[0])
        Notify(kLayerNotifyElementRenamed, reinterpret_cast<WPARAM>(element), reinterpret_cast<LPARAM>(text));
}

void LayersPanel::ClearDropMarkers()
{
    for (auto& item : m_items)
        item->SetDropMarker(false);
}

void LayersPanel::ElementDragAt(LayerElementList* source, POINT point)
{
    LayerElementList* target = ItemAtPanelY(point.y);
    for (auto& item : m_items)
        item->SetDropMarker(item.get() == target && target != source);
}

void LayersPanel::ElementDropped(LayerElementList* source, int ownIndex, POINT point)
{
    ClearDropMarkers();
    if (!source)
        return;
    // The selected elements with the members of folded groups, front-most first.
    std::vector<Element*> moved;
    for (int row : source->SelectedRows()) {
        const Element* shown = source->RowElements()[static_cast<size_t>(row)];
        for (Element* element : source->FlatElements())
            if ((element == shown || (shown->group && shown->group->merged && element->group == shown->group)) &&
                !Contains(moved, element))
                moved.push_back(element);
    }
    LayerElementList* target = ItemAtPanelY(point.y);
    if (moved.empty() || !target)
        return;
    if (target != source) {
        RECT rect = {};
        GetWindowRect(target->Handle(), &rect);
        MapWindowPoints(nullptr, m_window, reinterpret_cast<POINT*>(&rect), 2);
        const int dropRow = std::max(target->DropIndexAt(point.y - rect.top), 0);
        int index = target->FlatIndexOfRow(dropRow);
        for (Element* element : moved) {
            LayerElementMove move{element, index++};
            Notify(kLayerNotifyElementToLayer, reinterpret_cast<WPARAM>(&move),
                   reinterpret_cast<LPARAM>(target->GetLayer()));
        }
        Notify(kLayerNotifyFillList, reinterpret_cast<WPARAM>(target->GetLayer()), 0);
        Notify(kLayerNotifyFillList, reinterpret_cast<WPARAM>(source->GetLayer()), 0);
    } else {
        RECT rect = {};
        GetWindowRect(source->Handle(), &rect);
        MapWindowPoints(nullptr, m_window, reinterpret_cast<POINT*>(&rect), 2);
        const int dropRow = ownIndex >= 0 ? ownIndex : source->DropIndexAt(point.y - rect.top);
        if (dropRow >= 0) {
            // The order after the drop, front-most first; each element not yet in its place moves there, from
            // the front down, so the places already made stay put.
            std::vector<Element*> current = source->FlatElements();
            const int boundary = source->FlatIndexOfRow(dropRow);
            std::vector<Element*> wanted;
            int insertAt = 0;
            for (int i = 0; i < static_cast<int>(current.size()); ++i) {
                if (i < boundary && !Contains(moved, current[static_cast<size_t>(i)]))
                    ++insertAt;
                if (!Contains(moved, current[static_cast<size_t>(i)]))
                    wanted.push_back(current[static_cast<size_t>(i)]);
            }
            wanted.insert(wanted.begin() + insertAt, moved.begin(), moved.end());
            for (size_t i = 0; i < wanted.size(); ++i) {
                if (current[i] == wanted[i])
                    continue;
                Notify(kLayerNotifyElementMoved, reinterpret_cast<WPARAM>(wanted[i]), static_cast<LPARAM>(i));
                current.erase(std::find(current.begin(), current.end(), wanted[i]));
                current.insert(current.begin() + static_cast<long>(i), wanted[i]);
            }
        }
        Notify(kLayerNotifyFillList, reinterpret_cast<WPARAM>(source->GetLayer()), 0);
    }
    Notify(kLayerNotifyCommitMoves, 1, 0);
}
