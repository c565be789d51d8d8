// LayersPanel: the scrolling list of the "Layer List" panel: one LayerElementList item per layer, the
// topmost layer first, and below them the background row. It mirrors the project the editor hands it,
// turns clicks, drags, menus and the opacity popup into notifications for the editor (through the
// sink), and follows the canvas selection in the current layer's element list.
#pragma once

#include "editor/layers/LayerElementList.h"
#include "editor/layers/LayerOpacityPopup.h"
#include "editor/layers/LayerPanelNotify.h"
#include "editor/selection/DocumentListener.h"
#include "ui/dialogs/LChildDialog.h"
#include "ui/panels/LayerBackgroundRow.h"

#include <cstdint>
#include <memory>
#include <vector>

class Element;
class Layer;
class LTaskContext;
class SelectedElementSet;

// Items and commands of the panel.
constexpr int kBackgroundRowId = 2007;
constexpr int kFirstItemId = 3000;
enum LayerMenuCommand : int {
    kLayerMenuRename = 3007,
    kLayerMenuDelete = 3008,
    kLayerMenuDuplicate = 3009,
    kLayerMenuVisibility = 3010,
    kLayerMenuCopy = 3011,
    kLayerMenuPaste = 3012,
};
enum BackgroundMenuCommand : int {
    kBackgroundColourCommand = 2001,
    kBackgroundTransparent = 2002,
    kBackgroundBlack = 2003,
    kBackgroundWhite = 2004,
    kBackgroundImageCommand = 2005,
    kBackgroundCanvasSize = 2006,
};
constexpr int kEndRenameCommand = 2001;
constexpr int kRespaceCommand = 2005;

constexpr const wchar_t* kLockedOpacityMessage = L"Layer is locked. Unlock it to proceed modification.";
constexpr const wchar_t* kInvisibleElementMessage = L"Element is invisible, make it visible to select it.";

// The colour picker the background row opens: true with the chosen colour and alpha on OK.
using BackgroundColourPicker = bool (*)(HWND owner, uint32_t& colour, uint8_t& alpha);
BackgroundColourPicker SetBackgroundColourPicker(BackgroundColourPicker picker);

// The background row: the project's background swatch and its menu.
class LayerBackgroundControl : public LayerBackgroundRow {
public:
    explicit LayerBackgroundControl(LayerPanelSink*& sink) : m_sink(sink) {}
    void Paint(LGraphics& graphics) override;
    void OnMouseEnter() override { Invalidate(); }
    void OnMouseLeave() override { Invalidate(); }
    void OnLButtonUp(int x, int y) override;
    void OnRButtonDown(int x, int y) override;
    void OnCommand(WPARAM wparam, int notificationCode) override;
    void OnSize() override { Layout(width); }
    // The menu at the pointer; its command comes back through OnCommand.
    HMENU BuildMenu() const;
    void ShowMenu();
    void PickColour();

    uint8_t alpha = 255;

private:
    void PaintRow(LGraphics& graphics);
    void SendColour(uint32_t colour, uint8_t alphaByte);
    LayerPanelSink*& m_sink;
};

class LayersPanel : public LChildDialog, public DocumentListener {
public:
    LayersPanel(LayerPanelSink* sink, SelectedElementSet* selection);
    ~LayersPanel() override;

    void OnInitDialog() override;
    void OnDestroy() override;
    void OnCommand(WPARAM wparam, int notificationCode) override;
    void Layout(int x, int y, int width, int height) override;
    INT_PTR HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override;

    void SetSink(LayerPanelSink* sink) { m_sink = sink; }
    void SetSelection(SelectedElementSet* selection);
    SelectedElementSet* Selection() const { return m_selection; }
    // Sends one notification to the editor; 0 without a sink.
    LRESULT Notify(int code, WPARAM wparam, LPARAM lparam);

    // --- what the editor calls ---
    // The selection takes the layers (first: the bottom one) and the current layer, then the rows follow.
    void ShowLayer(Layer* firstLayer, Layer* currentLayer);
    // Brings the items in line with the layers (first: the bottom one).
    void UpdateLayers(Layer* firstLayer, Layer* currentLayer);
    // Destroys every item.
    void Clear();
    // The layer's element list is emptied and filled again with the chain (backmost first).
    void RefillElementLists(Layer* layer, Element* elements);
    // Expands the layer's item when asked, then adds the elements, front-most first; with a task the
    // status "Added to Layer: %d of %d" and the progress follow each element, and a stop request ends
    // the fill early. Afterwards the list follows the canvas selection.
    void FillElementList(Layer* layer, Element* elements, bool expand, LTaskContext* task);
    void UpdateElementName(Element* element);
    // The background row's colour (COLORREF) and alpha.
    void SetBackground(uint32_t colour, uint8_t alpha);
    void SetPasteAvailable(bool available) { m_pasteAvailable = available; }

    // --- the items ---
    int ItemCount() const { return static_cast<int>(m_items.size()); }
    LayerElementList* ItemAt(int index) const { return m_items[static_cast<size_t>(index)].get(); }
    LayerElementList* ItemOf(const Layer* layer) const;
    LayerElementList* CurrentItem() const { return m_current; }
    int IndexOf(const LayerElementList* item) const;
    LayerBackgroundControl& BackgroundRow() { return m_background; }
    // The height of the items and the background row.
    int ContentHeightPixels() const;
    int LayerCount() const { return ItemCount(); }
    bool IsCurrentBottom() const;
    // The text of the last balloon the panel showed (null when none).
    const wchar_t* LastBalloon() const { return m_lastBalloon; }
    // A balloon with the text at the middle of the current layer's row; false when no row is shown.
    bool ShowBalloonAtCurrentRow(const wchar_t* text);
    LayerOpacityPopup& OpacityPopup() { return m_popup; }

    // --- what the items report ---
    void SelectRow(LayerElementList* item);
    void ToggleVisible(LayerElementList* item);
    void ToggleLock(LayerElementList* item);
    void NameClicked(LayerElementList* item);
    void StartRename(LayerElementList* item);
    void EndRename();
    void ToggleExpand(LayerElementList* item);
    void BeginRowDrag(LayerElementList* item);
    void DragRow(LayerElementList* item, POINT screen);
    void DropRow(LayerElementList* item);
    bool IsDraggingRow() const { return m_dragging; }
    // The layer context menu of an item (built, then tracked at the pointer).
    HMENU BuildLayerMenu(LayerElementList* item) const;
    void ShowLayerMenu(LayerElementList* item);
    // The opacity popup (closed when it is open for that item).
    void ToggleOpacityPopup(LayerElementList* item, POINT screen);
    void OpacityTracked(int percent);
    void OpacityChosen(int percent);
    // The popup closed itself (Esc, or a click elsewhere). A click on the same arrow that took its
    // activation away must not open it again at once.
    void OpacityPopupDismissed();
    bool IsPopupOpen() const;

    // Element list actions of an item.
    void ElementChecksChanged(LayerElementList* item);
    void ListSelectionChanged(LayerElementList* item);
    void ListClicked(LayerElementList* item);
    void ElementMenu(LayerElementList* item, int row);
    // Every element of the item's list whose type key is the focused element's joins the selection.
    void SelectSameType(LayerElementList* item);
    void ElementLabelEdited(Element* element, const wchar_t* text);
    // An element drag over the panel: the pointer in the panel's client coordinates.
    void ElementDragAt(LayerElementList* source, POINT point);
    void ElementDropped(LayerElementList* source, int ownIndex, POINT point);

    // --- DocumentListener ---
    void OnSelectionChanged(SelectedNode* selected, bool changed) override;
    void OnCurrentLayerChanged() override {}

protected:
    // Tracks a popup menu at the pointer; the command chosen (0 for none). A seam for tests.
    virtual int TrackMenu(HMENU menu);
    // A balloon beside the window at the point (client coordinates of the window).
    virtual void ShowBalloon(HWND window, const wchar_t* text, int x, int y);

private:
    void Restack();
    void ApplySpacing();
    void UpdateContentSize();
    void SetCurrentItem(LayerElementList* item);
    void DestroyItem(size_t index);
    LayerElementList* ItemAtPanelY(int y) const;
    void ClearDropMarkers();
    void SyncListToSelection(LayerElementList* item);
    std::vector<Element*> SelectedElements() const;

    LayerPanelSink* m_sink;
    SelectedElementSet* m_selection = nullptr;
    bool m_listening = false;
    std::vector<std::unique_ptr<LayerElementList>> m_items; // top layer first
    int m_nextId = kFirstItemId;
    LayerElementList* m_current = nullptr;
    LayerElementList* m_menuItem = nullptr;
    LayerElementList* m_popupItem = nullptr;
    LayerElementList* m_dismissedItem = nullptr;
    DWORD m_dismissedTick = 0;
    LayerElementList* m_renameItem = nullptr;
    bool m_pasteAvailable = false;
    bool m_dragging = false;
    bool m_refreshing = false;
    int m_lastLayerCount = 0;
    LayerBackgroundControl m_background;
    LayerOpacityPopup m_popup;
    const wchar_t* m_lastBalloon = nullptr;
};
