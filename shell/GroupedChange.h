// One change to the current project as one named undo step: the change runs in an edit with a new
// group, which is recorded when the change reports true and destroyed otherwise (an empty group is
// never recorded).
#pragma once

#include "document/history/UndoAction.h"
#include "document/project/Project.h"
#include "document/project/ProjectDocument.h"
#include "shell/EditorWindow.h"

#include <memory>
#include <new>

// change(project, group) answers whether it changed something. True when the step was recorded.
template <typename Change>
bool RecordGroupedChange(EditorWindow& editor, const wchar_t* name, Change change)
{
    auto* group = new (std::nothrow) UndoActionGroup(name);
    if (!group)
        return false;
    bool changed = false;
    {
        std::unique_ptr<EditGuard> guard;
        ProjectDocument* document = editor.BeginEdit(guard);
        Project* project = document ? document->currentProject : nullptr;
        changed = project && change(*project, group);
        if (changed)
            project->history.Record(group, true, false);
    }
    if (!changed)
        delete group;
    return changed;
}
