#pragma once
// The edited element's record for the kinds that share another kind's record layout: rounded
// rectangles keep the rectangle's record, spray strokes the marker's.
#include "document/project/EditedElement.h"
#include "elements/RectangleProperties.h"
#include "elements/freehand/PaintedStrokeProperties.h"

// A copy of the record of the rectangle or rounded rectangle the tool edits, as a rounded-rectangle
// record; the defaults when none is found.
RoundedRectangleProperties GetRoundedRectangleProperties(const ProjectDocument* document, const Tool* tool,
                                                         const Layer* layer);

// Assigns the marker part of the edited marker or spray stroke's record to record; false, record
// untouched, when neither is found. Chosen over the general template for marker records.
bool CopyEditedProperties(const ProjectDocument* document, const Tool* tool, const Layer* layer,
                          MarkerProperties& record);
