// LayerElementList: the item of the layers panel that shows one layer: its LayerRow, the rename box and,
// while expanded, the list of the layer's elements (front-most first) with a check box for each
// element's visibility. The item keeps a copy of the layer's values for the row; like the rest of the
// panel it changes nothing itself and hands every action to the layers panel.
#pragma once

#include "editor/layers/LayerRow.h"
#include "ui/dialogs/LChildDialog.h"
#include "ui/window/ListViewHandlers.h"

#include <cstdint>
#include <vector>

class Element;
class Layer;
class LayersPanel;

// Items of an item (n is its base id).
constexpr int kLayerRenameBoxId = 2000;
constexpr int kElementListOffset = 100;
// Commands of an item: edit the focused element's label; flip the focused element's check box.
constexpr int kEditFocusedLabelCommand = 2018;
constexpr int kToggleFocusedCheckCommand = 2019;

class LayerElementList : public LChildDialog,
                         public LayerRowOwner,
                         public LListDragHandler,
                         public LListLabelEditHandler {
public:
    LayerElementList(LayersPanel& panel, Layer* layer, int baseId);
    ~LayerElementList() override;

    void OnInitDialog() override;
    void OnDestroy() override;
    void OnCommand(WPARAM wparam, int notificationCode) override;
    void Layout(int x, int y, int width, int height) override;
    INT_PTR HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override;

    Layer* GetLayer() const { return m_layer; }
    int BaseId() const { return m_baseId; }
    int ListId() const { return m_baseId + kElementListOffset; }
    LayerRowState& State() { return m_state; }
    LayerRow& Row() { return m_row; }
    bool IsExpanded() const { return m_state.expanded; }
    bool IsRenaming() const { return m_renaming; }
    // The item's height: the row, and the list while expanded (one extra pixel while renaming).
    int ItemHeight() const;
    int RowHeight() const;
    int ListHeight() const;

    // Copies the layer's values into the row and repaints it.
    void TakeLayerValues();
    void SetCurrent(bool current);
    void SetDropMarker(bool shown);
    // Shows or hides the list; its rows are kept.
    void SetExpanded(bool expanded);
    // The list is usable only while its layer is visible and unlocked.
    void EnableList();

    // --- the rows of the list ---
    void ClearRows();
    // Appends the element's row (or its merged group's, once) at the end of the list.
    void AddElementRow(Element* element);
    // The elements of the list's rows, top first; the rows of all elements (the flat list), top first.
    const std::vector<Element*>& RowElements() const { return m_rows; }
    const std::vector<Element*>& FlatElements() const { return m_flat; }
    int RowOf(const Element* element) const;
    // Selects exactly the rows whose elements are selected (busy while it does).
    void SelectRows(const std::vector<Element*>& selected);
    std::vector<int> SelectedRows() const;
    bool IsRowChecked(int row) const;
    void SetRowChecked(int row, bool checked);
    void UpdateElementName(Element* element);
    bool IsBusy() const { return m_busy; }
    // The flat-list position of the element at a row boundary of the visible list.
    int FlatIndexOfRow(int row) const;
    // The row of the focused element: the focused selected row, else the first selected row (-1: none).
    int FocusedRow() const;

    // --- the rename box ---
    void StartRename();
    // Ends a rename; the trimmed text when it is not empty (else an empty text).
    void EndRename(wchar_t* text);

    // The drop index at a y in the item's client coordinates (-1 over the row), shown by the insertion
    // mark.
    int DropIndexAt(int y) const;
    int DropIndex() const { return m_dropIndex; }
    void SetDropIndex(int index) { m_dropIndex = index; }

    // --- LayerRowOwner ---
    void RowSelect() override;
    void RowToggleVisible() override;
    void RowToggleLock() override;
    void RowNameClicked() override;
    void RowToggleExpand() override;
    void RowOpenOpacity(POINT screen) override;
    void RowDragStarted() override;
    void RowDragged(POINT screen) override;
    void RowDropped() override;
    void RowMenu() override;
    bool IsOpacityPopupOpen() const override;

    // --- the list's drag and label edit ---
    void DragStarted(int itemId) override;
    void DragMoved(int itemId, int x, int y) override;
    void Dropped(int itemId, int targetIndex) override;
    void DragEnded(int itemId, int x, int y) override;
    bool MayEditLabel(int itemId) override;
    void LabelEdited(int itemId, const wchar_t* text) override;

private:
    void OnListNotify(const NMHDR& header);
    void OnDragTimer();

    LayersPanel& m_panel;
    Layer* m_layer;
    int m_baseId;
    LayerRowState m_state;
    LayerRow m_row;
    HWND m_tooltips = nullptr;
    bool m_renaming = false;
    bool m_busy = false;
    bool m_labelEdits = false;
    int m_editedRow = -1;
    int m_dropIndex = -1;
    int m_scrollDelta = 0;
    int m_dropTargetRow = -1;
    std::vector<Element*> m_rows;
    std::vector<Element*> m_flat;
};
