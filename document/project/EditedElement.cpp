#include "document/project/EditedElement.h"

#include "document/bases/Tool.h"

namespace {

EditCommitHook g_commitHook = nullptr;
void* g_commitContext = nullptr;

} // namespace

Element* FindEditedElement(const Project* project, const Tool* tool, const Layer* layer)
{
    if (!project || !tool || !layer)
        return nullptr;
    const Layer* found = project->layers;
    while (found && found != layer)
        found = found->next;
    if (!found)
        return nullptr;
    for (Element* element = layer->elements; element; element = element->next)
        if (tool->IsForElement(element))
            return element;
    return nullptr;
}

Element* FindEditedElement(const ProjectDocument* document, const Tool* tool, const Layer* layer)
{
    return document ? FindEditedElement(document->currentProject, tool, layer) : nullptr;
}

void RefreshAfterStyleChange(Project& project, Layer& layer, Element& element)
{
    element.cacheHandle.Invalidate();
    layer.cacheHandle.Invalidate();
    project.InvalidateComposite();
    project.history.RequestRecoveryCopy();
}

EditCommitHook SetEditCommitHook(EditCommitHook hook, void* context, void** previousContext)
{
    const EditCommitHook previous = g_commitHook;
    if (previousContext)
        *previousContext = g_commitContext;
    g_commitHook = hook;
    g_commitContext = context;
    return previous;
}

void CommitEditThroughHook()
{
    if (g_commitHook)
        g_commitHook(g_commitContext);
}
