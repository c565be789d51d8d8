#pragma once
// A panel change written into the freehand stroke a stroke edit tool edits: the record with the
// panels' settings taken over becomes one undoable change, and the tool follows what changed (a new
// smoothing rebuilds the path it shows; the painted kinds' stroke width moves where it picks the
// stroke).
#include "document/project/EditedElement.h"
#include "elements/freehand/PaintedStrokeProperties.h"
#include "elements/freehand/PenProperties.h"
#include "elements/freehand/StrokeEditTool.h"

#include <type_traits>

inline float FreehandStrokeWidth(const PenProperties& record)
{
    return record.width;
}
template <typename P>
float FreehandStrokeWidth(const P& record)
{
    return record.size;
}

// Brush, pencil, spray, marker, crayon and pen records. merge(record in, record out) takes the panels'
// settings over. False when there is no current project or no element found: nothing changes.
template <typename P, typename Merge>
bool ApplyPanelsToFreehandStroke(ProjectDocument* document, StrokeEditTool* tool, Layer* layer, Merge merge,
                                 UndoActionGroup* container)
{
    if (!document || !document->currentProject || !tool)
        return false;
    const P before = GetEditedProperties<P>(document, tool, layer);
    P merged;
    merge(before, merged);
    if (!ApplyStyleToEditedElement(document, tool, layer, merged, container))
        return false;
    CommitEditThroughHook();
    if (before.smoothing != merged.smoothing) {
        const P after = GetEditedProperties<P>(document, tool, layer);
        const float width = FreehandStrokeWidth(after);
        if (after.smoothed)
            tool->LoadPath(*after.smoothed, width);
        const LRectF bounds = after.GetPathBounds(width);
        tool->SetBox(bounds.left, bounds.top, bounds.right, bounds.bottom, true);
    }
    constexpr bool kPicksByWidth = std::is_same_v<P, PencilProperties> || std::is_same_v<P, CrayonProperties> ||
                                   std::is_base_of_v<MarkerProperties, P>;
    if constexpr (kPicksByWidth) {
        const P after = GetEditedProperties<P>(document, tool, layer);
        tool->SetStrokeHalfWidth(after.GetEffectMargin() + FreehandStrokeWidth(after) / 2.0f);
        tool->changed = 1;
    }
    return true;
}
