// SelectedElementSet: which elements of the open project are selected, with the project's layers, the
// current layer and the selectable (visible) elements of that layer. Every selection change goes
// through it; it announces the selection and the current layer to its listeners and to its owner
// window (notifications 77 and 46, sent). The lists are singly linked nodes from LMalloc that the set
// owns; the layers, elements and listeners they point to are never owned.
//
// A tool is used as a predicate through Tool::IsForElement. A sender is the listener that caused a
// change; it is not called back (the owner window still hears of it).
#pragma once

#include <windows.h>

#include <cstdint>

class DocumentListener;
class Element;
class Layer;
class Tool;

// A node of the element lists.
struct SelectedNode {
    SelectedNode* next;
    Element* element;
};

// Notifications to the owner window (WM_APP + 200 + code).
constexpr int kNotifySelectionChanged = 77;
constexpr int kNotifyCurrentLayerChanged = 46;

class SelectedElementSet {
public:
    // owner: the window that receives the notifications (may be null).
    explicit SelectedElementSet(HWND owner = nullptr);
    ~SelectedElementSet();
    SelectedElementSet(const SelectedElementSet&) = delete;
    SelectedElementSet& operator=(const SelectedElementSet&) = delete;

    void SetOwner(HWND owner) { m_owner = owner; }
    void AddListener(DocumentListener* listener);
    void RemoveListener(DocumentListener* listener);

    // Rebuilds the layers from the chain and chooses the current layer: the explicit one, else the
    // current one when it is still in the chain, else the layer that followed it before, else the
    // first layer. A changed current layer is announced.
    void SetLayers(Layer* explicitLayer, Layer* firstLayer);
    // For the current layer only: its visible elements become the selectable ones and selected keeps
    // only those of them; announced.
    void SetLayerElements(Layer* layer, Element* firstElement);
    void SelectOnlyForTool(const Tool* tool, DocumentListener* sender);
    void AddFirstForTool(const Tool* tool, bool defer, DocumentListener* sender);
    void AddElement(Element* element);
    void RemoveFirstForTool(const Tool* tool, DocumentListener* sender);
    void SelectAllOfType(int32_t typeId, DocumentListener* sender);
    void Clear(DocumentListener* sender);
    void FlushPending(DocumentListener* sender);
    // True when an element of selected is missing from the list or the counts differ.
    bool DiffersFrom(const SelectedNode* list) const;
    void NotifySelectionChanged(DocumentListener* sender);
    void NotifyCurrentLayerChanged(DocumentListener* sender);

    Layer* CurrentLayer() const { return m_currentLayer; }
    // Makes the layer current without an announcement (callers announce).
    void SetCurrentLayerRaw(Layer* layer) { m_currentLayer = layer; }
    SelectedNode* Selected() const { return m_selected; }
    SelectedNode* Selectable() const { return m_selectable; }
    bool IsSelected(const Element* element) const;
    uint32_t CountSelected() const;
    bool IsChangePending() const { return m_changePending; }
    // Empties selected without an announcement.
    void EmptySelected();

private:
    bool CurrentLayerVisible() const;

    HWND m_owner;
    bool m_changePending = false;
    struct LayerNode {
        LayerNode* next;
        Layer* layer;
    };
    struct ListenerNode {
        ListenerNode* next;
        DocumentListener* listener;
    };
    LayerNode* m_layers = nullptr;
    SelectedNode* m_selectable = nullptr;
    SelectedNode* m_selected = nullptr;
    SelectedNode* m_lastNotified = nullptr;
    ListenerNode* m_listeners = nullptr;
    Layer* m_currentLayer = nullptr;
};
