#include "document/project/LayerActions.h"

#include "document/bases/Element.h"
#include "document/render/RasterStore.h"
#include "document/project/Project.h"
#include "foundation/text/TextHelpers.h"

#include <new>

LayerCreationAction::LayerCreationAction(Layer* layer, Project* project, int32_t position)
        : m_layer(layer), m_project(project), m_position(position)
{}

LayerCreationAction::~LayerCreationAction()
{
    delete m_held;
}

void LayerCreationAction::TakeOut(bool cancelRequests)
{
    if (m_held || !m_project->UnlinkLayer(m_layer))
        return;
    m_held = m_layer;
    if (cancelRequests)
        RasterStore::CancelLayerRequest(m_layer);
}

void LayerCreationAction::PutBack(int32_t position)
{
    if (!m_held)
        return;
    m_project->InsertLayerAt(m_held, position);
    m_held = nullptr;
}

void LayerCreationAction::Undo()
{
    TakeOut(true);
}

void LayerCreationAction::Redo()
{
    PutBack(m_position);
}

void LayerCreationAction::GetName(wchar_t* buffer) const
{
    CopyToBufferW(buffer, L"Layer Creation", kUndoNameSize);
}

LayerDeletionAction::LayerDeletionAction(Layer* layer, Project* project, int32_t position)
        : LayerCreationAction(layer, project, position)
{
    m_held = layer;
    RasterStore::CancelLayerRequest(layer);
}

void LayerDeletionAction::Undo()
{
    PutBack(m_position);
}

void LayerDeletionAction::Redo()
{
    TakeOut(true);
}

void LayerDeletionAction::GetName(wchar_t* buffer) const
{
    CopyToBufferW(buffer, L"Layer Deletion", kUndoNameSize);
}

LayerDuplicationAction::LayerDuplicationAction(Layer* layer, Project* project) : LayerCreationAction(layer, project, -1)
{}

void LayerDuplicationAction::Undo()
{
    TakeOut(false);
}

void LayerDuplicationAction::Redo()
{
    PutBack(-1);
}

void LayerDuplicationAction::GetName(wchar_t* buffer) const
{
    CopyToBufferW(buffer, L"Layer Duplication", kUndoNameSize);
}

MergeLayersAction::MergeLayersAction(Project* project, Layer* upper, Layer* lower)
        : m_project(project), m_upper(upper), m_lower(lower)
{
    const uint32_t count = upper->CountElements();
    if (count == 0)
        return;
    m_elements = new (std::nothrow) Element*[count];
    if (!m_elements)
        return;
    for (Element* element = upper->elements; element; element = element->next)
        m_elements[m_count++] = element;
}

MergeLayersAction::~MergeLayersAction()
{
    delete[] m_elements;
    if (m_upperHeld)
        delete m_upper;
}

void MergeLayersAction::Undo()
{
    if (!m_upperHeld || m_project->IndexOfLayer(m_lower) < 0)
        return;
    m_upper->next = m_lower->next;
    m_lower->next = m_upper;
    m_upperHeld = false;
    for (uint32_t i = 0; i < m_count; ++i) {
        if (m_lower->RemoveElement(m_elements[i], nullptr))
            m_upper->AppendElement(m_elements[i]);
    }
    m_lower->cacheHandle.Invalidate();
    m_upper->cacheHandle.Invalidate();
    m_project->InvalidateComposite();
}

void MergeLayersAction::Redo()
{
    if (!m_upperHeld && m_project->MergeLayerInto(m_upper, m_lower))
        m_upperHeld = true;
}

void MergeLayersAction::GetName(wchar_t* buffer) const
{
    CopyToBufferW(buffer, L"Merge Layers", kUndoNameSize);
}

LayerRenameAction::LayerRenameAction(const wchar_t* oldName, const wchar_t* newName, Layer* layer) : m_layer(layer)
{
    CopyToBufferW(m_oldName, oldName, kLayerNameSize);
    CopyToBufferW(m_newName, newName, kLayerNameSize);
}

void LayerRenameAction::Undo()
{
    CopyToBufferW(m_layer->name, m_oldName, kLayerNameSize);
}

void LayerRenameAction::Redo()
{
    CopyToBufferW(m_layer->name, m_newName, kLayerNameSize);
}

void LayerRenameAction::GetName(wchar_t* buffer) const
{
    CopyToBufferW(buffer, L"Layer Rename", kUndoNameSize);
}

LayerOpacityAction::LayerOpacityAction(uint8_t oldOpacity, uint8_t newOpacity, Layer* layer)
        : m_old(oldOpacity), m_new(newOpacity), m_layer(layer)
{}

void LayerOpacityAction::Undo()
{
    m_layer->SetOpacity(m_old);
}

void LayerOpacityAction::Redo()
{
    m_layer->SetOpacity(m_new);
}

void LayerOpacityAction::GetName(wchar_t* buffer) const
{
    CopyToBufferW(buffer, L"Change Layer Opacity", kUndoNameSize);
}

LayerLockAction::LayerLockAction(bool value, Layer* layer) : m_value(value), m_layer(layer)
{}

void LayerLockAction::Undo()
{
    m_layer->locked = !m_value;
}

void LayerLockAction::Redo()
{
    m_layer->locked = m_value;
}

void LayerLockAction::GetName(wchar_t* buffer) const
{
    CopyToBufferW(buffer, L"Toggle Layer lock", kUndoNameSize);
}

BackgroundColorAction::BackgroundColorAction(Project* project, uint32_t oldColour, uint8_t oldAlpha, uint32_t newColour,
                                             uint8_t newAlpha)
        : m_project(project), m_oldColour(oldColour), m_oldAlpha(oldAlpha), m_newColour(newColour), m_newAlpha(newAlpha)
{}

void BackgroundColorAction::Undo()
{
    m_project->SetBackgroundColor(m_oldColour, m_oldAlpha, false, nullptr);
}

void BackgroundColorAction::Redo()
{
    m_project->SetBackgroundColor(m_newColour, m_newAlpha, false, nullptr);
}

void BackgroundColorAction::GetName(wchar_t* buffer) const
{
    CopyToBufferW(buffer, L"Change Background Color", kUndoNameSize);
}

CropAction::CropAction(Project* project, const LRectF& newRect, const LRectF& oldRect)
        : m_project(project), m_new(newRect), m_old(oldRect)
{}

void CropAction::Undo()
{
    m_project->Crop(m_old.left, m_old.top, m_old.right, m_old.bottom, false, false);
}

void CropAction::Redo()
{
    m_project->Crop(m_new.left, m_new.top, m_new.right, m_new.bottom, false, false);
}

void CropAction::GetName(wchar_t* buffer) const
{
    CopyToBufferW(buffer, L"Crop", kUndoNameSize);
}

ResizeAction::ResizeAction(int32_t oldWidth, int32_t oldHeight, int32_t oldResolution, int32_t newWidth,
                           int32_t newHeight, int32_t newResolution, Project* project)
        : m_oldWidth(oldWidth), m_oldHeight(oldHeight), m_oldResolution(oldResolution), m_newWidth(newWidth),
          m_newHeight(newHeight), m_newResolution(newResolution), m_project(project)
{}

void ResizeAction::Undo()
{
    m_project->Resize(m_oldWidth, m_oldHeight, m_oldResolution, false);
}

void ResizeAction::Redo()
{
    m_project->Resize(m_newWidth, m_newHeight, m_newResolution, false);
}

void ResizeAction::GetName(wchar_t* buffer) const
{
    CopyToBufferW(buffer, L"Resize", kUndoNameSize);
}
