#pragma once
// The element a tool edits, and the operations through which the editor moves property records
// between it and the option panels: read its record, write a record back as an undoable change, and
// write the panels' settings into every element of a selection as one undo step.
#include "document/bases/PropertyElement.h"
#include "document/history/UndoAction.h"
#include "document/project/Layer.h"
#include "document/project/Project.h"
#include "document/project/ProjectDocument.h"

#include <new>
#include <vector>

// The first element of the layer the tool is for, when the layer is one of the project's; null for
// anything else (no project, a layer no longer in the project, no element).
Element* FindEditedElement(const Project* project, const Tool* tool, const Layer* layer);
// The same in the document's current project.
Element* FindEditedElement(const ProjectDocument* document, const Tool* tool, const Layer* layer);

// After a record was written back: drops the element's and the layer's cached bitmaps, invalidates
// the project's composite and asks the history for a recovery copy.
void RefreshAfterStyleChange(Project& project, Layer& layer, Element& element);

// The name of the undo step one panel change over a selection makes.
inline constexpr const wchar_t* kMultipleSelectionStepName = L"Multiple Selection modification";

// The editor's commit of an edit in progress, installed by the editor window; the previous hook and
// its context are answered. Without one, committing does nothing.
using EditCommitHook = void (*)(void* context);
EditCommitHook SetEditCommitHook(EditCommitHook hook, void* context, void** previousContext = nullptr);
void CommitEditThroughHook();

// A copy of the record of the element the tool edits, or P's defaults when none is found (or the
// element keeps another kind of record).
template <typename P>
P GetEditedProperties(const ProjectDocument* document, const Tool* tool, const Layer* layer)
{
    if (auto* element = dynamic_cast<PropertyElement<P>*>(FindEditedElement(document, tool, layer)))
        return element->GetProperties();
    return P();
}

// Assigns the edited element's record to record; false, record untouched, when none is found.
template <typename P>
bool CopyEditedProperties(const ProjectDocument* document, const Tool* tool, const Layer* layer, P& record)
{
    auto* element = dynamic_cast<PropertyElement<P>*>(FindEditedElement(document, tool, layer));
    if (!element)
        return false;
    record = element->GetProperties();
    return true;
}

// Takes the style values of the record into the edited element as one PropertyChangeAction in the
// container (the project's history when null), then refreshes caches and asks for a recovery copy.
// False, with nothing changed or recorded, when no element is found.
template <typename P>
bool ApplyStyleToEditedElement(ProjectDocument* document, const Tool* tool, Layer* layer, const P& style,
                               UndoActionGroup* container)
{
    auto* element = dynamic_cast<PropertyElement<P>*>(FindEditedElement(document, tool, layer));
    if (!element)
        return false;
    element->ApplyStyleFrom(style, true, container);
    RefreshAfterStyleChange(*document->currentProject, *layer, *element);
    return true;
}

// One panel change over the selection: for every tool, the edited element's record with the panels'
// settings merged in (merge(record in, record out)) is written back into one "Multiple Selection
// modification" group, which the current project's history records as one step; then the edit is
// committed. Tools whose element is not found add nothing; a group that gets no change is dropped.
// True when the step was recorded.
template <typename P, typename Merge>
bool ApplyPanelChangeToSelection(ProjectDocument& document, Layer* layer, const std::vector<Tool*>& tools, Merge merge)
{
    auto* group = new (std::nothrow) UndoActionGroup(kMultipleSelectionStepName);
    if (!group)
        return false;
    for (const Tool* tool : tools) {
        if (!FindEditedElement(&document, tool, layer))
            continue;
        const P record = GetEditedProperties<P>(&document, tool, layer);
        P merged;
        merge(record, merged);
        ApplyStyleToEditedElement(&document, tool, layer, merged, group);
    }
    if (!group->head) {
        delete group;
        return false;
    }
    document.RecordAction(group);
    CommitEditThroughHook();
    return true;
}
