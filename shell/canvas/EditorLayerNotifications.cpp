// EditorWindow: the layers panel's notifications: layer operations (new, delete, duplicate, merge,
// move, rename, visibility, lock, opacity, copy and paste), the background colour, and elements moved
// in the element lists. Layers and elements named by a notification are used only when it was sent by
// this thread and the current project holds them; each change runs in an edit and is one undo step
// where the layer operations record one (moves of layers and visibility are not undoable).
#include "shell/EditorWindow.h"

#include "document/bases/Element.h"
#include "document/history/UndoAction.h"
#include "document/project/Layer.h"
#include "document/project/Project.h"
#include "document/project/ProjectDocument.h"
#include "editor/layers/LayerPanelNotify.h"
#include "foundation/memory/LMemory.h"
#include "shell/EditorTools.h"
#include "shell/ProjectElementLookup.h"

#include <cwchar>
#include <memory>
#include <new>

namespace {

bool SentHere()
{
    return InSendMessageEx(nullptr) == ISMEX_NOSEND;
}

// The layer in the project, else null.
Layer* HeldLayer(Project* project, WPARAM wparam)
{
    auto* layer = reinterpret_cast<Layer*>(wparam);
    return project && layer && project->IndexOfLayer(layer) >= 0 ? layer : nullptr;
}

// The layer in the project that holds the element, else null.
Layer* LayerOfElement(Project* project, const Element* element)
{
    for (Layer* layer = project ? project->layers : nullptr; layer; layer = layer->next)
        if (element && layer->IndexOf(element) >= 0)
            return layer;
    return nullptr;
}

} // namespace

EditorWindow::LayerNoteResult EditorWindow::OnLayerNotification(int code, WPARAM wparam, LPARAM lparam)
{
    Project* project = m_current ? m_current->currentProject : nullptr;
    EditorTools* tools = Tools();
    switch (code) {
    case kLayerNotifyMoved: {
        Layer* layer = SentHere() ? HeldLayer(project, wparam) : nullptr;
        if (!layer || !CheckLayerUnlocked(nullptr))
            break;
        {
            std::unique_ptr<EditGuard> guard;
            BeginEdit(guard);
            project->MoveLayer(layer, static_cast<int32_t>(lparam));
        }
        ShowLayerPanelRows();
        CommitEdit();
        break;
    }
    case kLayerNotifyVisibility: {
        Layer* layer = SentHere() ? HeldLayer(project, wparam) : nullptr;
        if (!layer)
            break;
        {
            std::unique_ptr<EditGuard> guard;
            BeginEdit(guard);
            project->SetLayerVisibility(layer, lparam != 0);
            // The layer's elements keep the layer's visibility as their own copy.
            for (Element* element = layer->elements; element; element = element->next)
                element->layerVisible = layer->visible;
        }
        if (layer == m_selection.CurrentLayer())
            RefreshSelectionState();
        ShowLayerPanelRows();
        CommitEdit();
        break;
    }
    case kLayerNotifyCommitMoves:
        RefreshSelectionState();
        if (!wparam)
            break;
        CommitEdit();
        // With the pixel brush's value, the layer gets its pixel-art element when it has none.
        if (lparam != 0 && CurrentToolKey() && wcscmp(CurrentToolKey(), L"pixelbrush") == 0)
            CreatePixelArtElement(nullptr, static_cast<int32_t>(lparam));
        break;
    case kLayerNotifyNew:
        if (!project)
            break;
        {
            std::unique_ptr<EditGuard> guard;
            BeginEdit(guard);
            AddLayer(nullptr);
        }
        CommitEdit();
        break;
    case kLayerNotifyDelete: {
        Layer* layer = SentHere() ? HeldLayer(project, wparam) : nullptr;
        if (!layer || !CheckLayerUnlocked(nullptr))
            break;
        {
            std::unique_ptr<EditGuard> guard;
            BeginEdit(guard);
            if (!project->RemoveLayer(layer, true))
                break;
        }
        // The layer that followed the deleted one becomes current.
        ShowLayerPanelRows(nullptr);
        RefreshSelectionState();
        CommitEdit();
        break;
    }
    case kLayerNotifyDuplicate: {
        Layer* layer = SentHere() ? HeldLayer(project, wparam) : nullptr;
        if (!layer)
            break;
        Layer* copy = nullptr;
        {
            std::unique_ptr<EditGuard> guard;
            BeginEdit(guard);
            copy = project->DuplicateLayer(layer);
        }
        if (copy)
            m_current->SetCurrentLayer(copy);
        ShowLayerPanelRows(copy);
        RefreshSelectionState();
        CommitEdit();
        break;
    }
    case kLayerNotifyRename: {
        // The name is the sender's gift: freed on every path.
        std::unique_ptr<wchar_t, void (*)(wchar_t*)> name(reinterpret_cast<wchar_t*>(lparam),
                                                          [](wchar_t* text) { LFree(text); });
        Layer* layer = SentHere() ? HeldLayer(project, wparam) : nullptr;
        if (!layer || !name || !name.get()[0])
            break;
        {
            std::unique_ptr<EditGuard> guard;
            BeginEdit(guard);
            project->RenameLayer(layer, name.get(), true);
        }
        ShowLayerPanelRows();
        break;
    }
    case kLayerNotifyFillList: {
        auto* layer = reinterpret_cast<Layer*>(wparam);
        if (m_pendingReorderGroup && project) {
            std::unique_ptr<EditGuard> guard;
            BeginEdit(guard);
            project->history.Record(m_pendingReorderGroup.release(), true, false);
        }
        m_pendingReorderGroup.reset();
        if (!HeldLayer(project, wparam))
            return LayerNoteResult::Quiet;
        if (layer == m_selection.CurrentLayer()) {
            m_current->SetCurrentLayer(layer);
            m_selection.SetLayerElements(layer, layer->elements);
        }
        if (tools)
            tools->Layers().Refresh(layer);
        return LayerNoteResult::Quiet;
    }
    case kLayerNotifyMergeDown:
        MergeCurrentLayerDown();
        break;
    case kLayerNotifyBackground: {
        if (!project)
            break;
        const auto value = static_cast<uint32_t>(wparam);
        {
            std::unique_ptr<EditGuard> guard;
            BeginEdit(guard);
            project->SetBackgroundColor(value & 0xFFFFFFu, static_cast<uint8_t>(value >> 24), true, nullptr);
        }
        if (tools)
            tools->Layers().SetBackground(value & 0xFFFFFFu, static_cast<uint8_t>(value >> 24));
        CommitEdit();
        break;
    }
    case kLayerNotifyOpacity: {
        Layer* layer = SentHere() ? HeldLayer(project, wparam) : nullptr;
        if (!layer || !CheckLayerUnlocked(layer))
            return LayerNoteResult::Quiet;
        {
            std::unique_ptr<EditGuard> guard;
            BeginEdit(guard);
            project->SetLayerOpacity(layer, static_cast<uint8_t>(lparam));
        }
        RefreshSelectionState();
        ShowLayerPanelRows();
        CommitEdit();
        break;
    }
    case kLayerNotifyElementMoved: {
        auto* element = reinterpret_cast<Element*>(wparam);
        Layer* layer = SentHere() ? LayerOfElement(project, element) : nullptr;
        if (!layer || !CheckLayerUnlocked(nullptr))
            return LayerNoteResult::Quiet;
        if (!m_pendingReorderGroup)
            m_pendingReorderGroup.reset(new (std::nothrow) UndoActionGroup(L"Element Reordering"));
        std::unique_ptr<EditGuard> guard;
        BeginEdit(guard);
        layer->MoveElement(element, static_cast<int32_t>(lparam), m_pendingReorderGroup.get());
        // The blended elements of the other layers lie over a changed picture now.
        project->InvalidateBlended(m_selection.CurrentLayer());
        return LayerNoteResult::Quiet;
    }
    case kLayerNotifyElementToLayer: {
        const auto* move = reinterpret_cast<const LayerElementMove*>(wparam);
        Layer* target = SentHere() && move ? HeldLayer(project, static_cast<WPARAM>(lparam)) : nullptr;
        if (!target || !LayerOfElement(project, move->element) || !CheckLayerUnlocked(nullptr))
            return LayerNoteResult::Quiet;
        if (!m_pendingReorderGroup)
            m_pendingReorderGroup.reset(new (std::nothrow) UndoActionGroup(L"Element Reordering"));
        std::unique_ptr<EditGuard> guard;
        BeginEdit(guard);
        project->TransferElement(move->element, move->index, target, m_pendingReorderGroup.get());
        return LayerNoteResult::Quiet;
    }
    case kLayerNotifyLock: {
        Layer* layer = SentHere() ? HeldLayer(project, wparam) : nullptr;
        if (!layer)
            break;
        {
            std::unique_ptr<EditGuard> guard;
            BeginEdit(guard);
            project->SetLayerLock(layer, lparam != 0);
        }
        if (layer == m_selection.CurrentLayer())
            RefreshSelectionState();
        ShowLayerPanelRows();
        break;
    }
    case kLayerNotifyFillPanel:
        ShowProjectLayers();
        break;
    case kLayerNotifyCanvasSize:
        if (project)
            ResizeCanvasCommand();
        break;
    case kLayerNotifyBackgroundImage:
        if (project)
            ChangeBackground(true);
        break;
    case kLayerNotifyCopy: {
        Layer* layer = SentHere() ? HeldLayer(project, wparam) : nullptr;
        if (!layer)
            break;
        CopyLayer(layer);
        if (tools)
            tools->Layers().SetPasteAvailable(m_keptLayer != nullptr);
        break;
    }
    case kLayerNotifyPaste: {
        Layer* layer = SentHere() ? HeldLayer(project, wparam) : nullptr;
        if (layer)
            PasteLayer(layer);
        break;
    }
    default:
        return LayerNoteResult::NotMine;
    }
    return LayerNoteResult::Refresh;
}

void EditorWindow::ShowLayerPanelRows()
{
    ShowLayerPanelRows(m_selection.CurrentLayer());
}

void EditorWindow::ShowLayerPanelRows(Layer* current)
{
    Project* project = m_current ? m_current->currentProject : nullptr;
    EditorTools* tools = Tools();
    if (!project || !tools)
        return;
    tools->Layers().ShowLayer(project->layers, current);
    if (Layer* layer = m_selection.CurrentLayer())
        m_current->SetCurrentLayer(layer);
}

void EditorWindow::MergeCurrentLayerDown()
{
    Project* project = m_current ? m_current->currentProject : nullptr;
    Layer* upper = m_selection.CurrentLayer();
    Layer* lower = nullptr;
    for (Layer* layer = project ? project->layers : nullptr; layer; layer = layer->next)
        if (layer->next == upper)
            lower = layer;
    if (!upper || !lower)
        return;
    if (!upper->visible || !lower->visible) {
        if (!AskDocumentQuestion(L"One of the layers is not visible, and both layers must be before merging them. Do "
                                 L"you want to make all layers visible and proceed?",
                                 L"Hidden Layer", L"Make layers visible", L"Do not proceed", nullptr, nullptr))
            return;
        std::unique_ptr<EditGuard> guard;
        BeginEdit(guard);
        for (Layer* layer = project->layers; layer; layer = layer->next)
            if (!layer->visible)
                project->SetLayerVisibility(layer, true);
    }
    Layer* merged = nullptr;
    {
        std::unique_ptr<EditGuard> guard;
        BeginEdit(guard);
        merged = project->MergeLayers(upper, lower, true);
    }
    if (!merged)
        return;
    m_current->SetCurrentLayer(merged);
    ShowLayerPanelRows(merged);
    RefreshSelectionState();
    CommitEdit();
}
