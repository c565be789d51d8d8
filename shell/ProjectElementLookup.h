// Whether an element a notification names is one of the project's: pointers from other windows are
// used only then.
#pragma once

#include "document/bases/Element.h"
#include "document/project/Layer.h"
#include "document/project/Project.h"

inline bool ProjectHoldsElement(const Project* project, const Element* element)
{
    if (!project || !element)
        return false;
    for (const Layer* layer = project->layers; layer; layer = layer->next)
        for (const Element* listed = layer->elements; listed; listed = listed->next)
            if (listed == element)
                return true;
    return false;
}
