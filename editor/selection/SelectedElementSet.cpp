#include "editor/selection/SelectedElementSet.h"

#include "document/bases/Element.h"
#include "document/bases/ElementGroup.h"
#include "document/bases/Tool.h"
#include "document/project/Layer.h"
#include "editor/selection/DocumentListener.h"
#include "foundation/memory/LMemory.h"

namespace {

// Nodes come from LMalloc; a node that cannot be allocated is left out (the fault is recorded there).
bool Push(SelectedNode*& head, Element* element)
{
    auto* node = static_cast<SelectedNode*>(LMalloc(sizeof(SelectedNode)));
    if (!node)
        return false;
    node->next = head;
    node->element = element;
    head = node;
    return true;
}

template <typename Node>
void FreeAll(Node*& head)
{
    while (head) {
        Node* next = head->next;
        LFree(head);
        head = next;
    }
}

bool Contains(const SelectedNode* list, const Element* element)
{
    for (; list; list = list->next)
        if (list->element == element)
            return true;
    return false;
}

uint32_t Count(const SelectedNode* list)
{
    uint32_t count = 0;
    for (; list; list = list->next)
        ++count;
    return count;
}

bool IsInJoinedGroup(const Element* element)
{
    return element->group && (element->group->merged || element->group->keepTogether);
}

} // namespace

SelectedElementSet::SelectedElementSet(HWND owner) : m_owner(owner)
{}

SelectedElementSet::~SelectedElementSet()
{
    FreeAll(m_layers);
    FreeAll(m_selectable);
    FreeAll(m_selected);
    FreeAll(m_lastNotified);
    FreeAll(m_listeners);
    m_currentLayer = nullptr;
}

void SelectedElementSet::AddListener(DocumentListener* listener)
{
    auto* node = static_cast<ListenerNode*>(LMalloc(sizeof(ListenerNode)));
    if (!node)
        return;
    node->next = m_listeners;
    node->listener = listener;
    m_listeners = node;
}

void SelectedElementSet::RemoveListener(DocumentListener* listener)
{
    for (ListenerNode** link = &m_listeners; *link; link = &(*link)->next) {
        if ((*link)->listener == listener) {
            ListenerNode* node = *link;
            *link = node->next;
            LFree(node);
            return;
        }
    }
}

bool SelectedElementSet::CurrentLayerVisible() const
{
    return m_currentLayer && m_currentLayer->visible;
}

bool SelectedElementSet::IsSelected(const Element* element) const
{
    return Contains(m_selected, element);
}

uint32_t SelectedElementSet::CountSelected() const
{
    return Count(m_selected);
}

void SelectedElementSet::EmptySelected()
{
    FreeAll(m_selected);
}

void SelectedElementSet::SetLayers(Layer* explicitLayer, Layer* firstLayer)
{
    Layer* const old = m_currentLayer;
    auto inChain = [firstLayer](const Layer* layer) {
        for (const Layer* item = firstLayer; item; item = item->next)
            if (item == layer)
                return layer != nullptr;
        return false;
    };
    Layer* chosen = nullptr;
    if (explicitLayer) {
        chosen = explicitLayer;
    } else if (inChain(old)) {
        chosen = old;
    } else {
        // The layers list was built by pushing at the head, so the entry before the old current
        // layer is the layer that followed it in the previous chain.
        Layer* follower = nullptr;
        for (LayerNode* node = m_layers; node; node = node->next) {
            if (node->layer == old)
                break;
            follower = node->layer;
        }
        if (old && follower && inChain(follower))
            chosen = follower;
        else
            chosen = firstLayer;
    }
    FreeAll(m_layers);
    for (Layer* layer = firstLayer; layer; layer = layer->next) {
        auto* node = static_cast<LayerNode*>(LMalloc(sizeof(LayerNode)));
        if (!node)
            continue;
        node->next = m_layers;
        node->layer = layer;
        m_layers = node;
    }
    m_currentLayer = chosen;
    if (chosen != old)
        NotifyCurrentLayerChanged(nullptr);
}

void SelectedElementSet::SetLayerElements(Layer* layer, Element* firstElement)
{
    if (layer != m_currentLayer)
        return;
    FreeAll(m_selectable);
    SelectedNode* keep = nullptr;
    for (Element* element = firstElement; element; element = element->next) {
        if (!element->visible)
            continue;
        // Move the element's node from selected into the keep list.
        for (SelectedNode** link = &m_selected; *link; link = &(*link)->next) {
            if ((*link)->element == element) {
                SelectedNode* node = *link;
                *link = node->next;
                node->next = keep;
                keep = node;
                break;
            }
        }
        Push(m_selectable, element);
    }
    FreeAll(m_selected);
    m_selected = keep;
    NotifySelectionChanged(nullptr);
}

void SelectedElementSet::SelectOnlyForTool(const Tool* tool, DocumentListener* sender)
{
    if (!CurrentLayerVisible() || !tool)
        return;
    FreeAll(m_selected);
    for (SelectedNode* node = m_selectable; node; node = node->next) {
        if (tool->IsForElement(node->element)) {
            Push(m_selected, node->element);
            break;
        }
    }
    NotifySelectionChanged(sender);
}

void SelectedElementSet::AddFirstForTool(const Tool* tool, bool defer, DocumentListener* sender)
{
    if (!CurrentLayerVisible() || !tool)
        return;
    for (SelectedNode* node = m_selectable; node; node = node->next) {
        if (tool->IsForElement(node->element)) {
            Push(m_selected, node->element);
            break;
        }
    }
    if (defer)
        m_changePending = true;
    else
        NotifySelectionChanged(sender);
}

void SelectedElementSet::AddElement(Element* element)
{
    if (!CurrentLayerVisible() || !element || IsSelected(element))
        return;
    if (Push(m_selected, element))
        m_changePending = true;
}

void SelectedElementSet::RemoveFirstForTool(const Tool* tool, DocumentListener* sender)
{
    if (!tool)
        return;
    for (SelectedNode** link = &m_selected; *link; link = &(*link)->next) {
        if (tool->IsForElement((*link)->element)) {
            SelectedNode* node = *link;
            *link = node->next;
            LFree(node);
            NotifySelectionChanged(sender);
            return;
        }
    }
}

void SelectedElementSet::SelectAllOfType(int32_t typeId, DocumentListener* sender)
{
    if (!CurrentLayerVisible())
        return;
    FreeAll(m_selected);
    for (SelectedNode* node = m_selectable; node; node = node->next) {
        Element* element = node->element;
        if (element->visible && !IsInJoinedGroup(element) && static_cast<int32_t>(element->GetTypeId()) == typeId)
            Push(m_selected, element);
    }
    NotifySelectionChanged(sender);
}

void SelectedElementSet::Clear(DocumentListener* sender)
{
    FreeAll(m_selected);
    NotifySelectionChanged(sender);
}

void SelectedElementSet::FlushPending(DocumentListener* sender)
{
    if (!m_changePending)
        return;
    m_changePending = false;
    NotifySelectionChanged(sender);
}

bool SelectedElementSet::DiffersFrom(const SelectedNode* list) const
{
    for (const SelectedNode* node = m_selected; node; node = node->next)
        if (!Contains(list, node->element))
            return true;
    return Count(m_selected) != Count(list);
}

void SelectedElementSet::NotifySelectionChanged(DocumentListener* sender)
{
    bool changed = false;
    for (const SelectedNode* node = m_lastNotified; node && !changed; node = node->next)
        changed = !Contains(m_selected, node->element);
    if (!changed)
        changed = Count(m_lastNotified) != Count(m_selected);
    if (changed) {
        FreeAll(m_lastNotified);
        for (const SelectedNode* node = m_selected; node; node = node->next)
            Push(m_lastNotified, node->element);
    }
    for (ListenerNode* node = m_listeners; node; node = node->next)
        if (node->listener != sender)
            node->listener->OnSelectionChanged(m_selected, changed);
    if (m_owner)
        SendMessageW(m_owner, WM_APP + 200 + kNotifySelectionChanged, 0, 0);
}

void SelectedElementSet::NotifyCurrentLayerChanged(DocumentListener* sender)
{
    if (m_owner)
        SendMessageW(m_owner, WM_APP + 200 + kNotifyCurrentLayerChanged, reinterpret_cast<WPARAM>(m_currentLayer), 0);
    for (ListenerNode* node = m_listeners; node; node = node->next)
        if (node->listener != sender)
            node->listener->OnCurrentLayerChanged();
}
