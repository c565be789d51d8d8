// The argument accessors of widget events: a point in the record's data and size (form 0x0400) or in
// a pair the data points to (form 0x1C00), a single value in the data (form 0x1800). An accessor that
// does not match the form writes status 3 and answers 0.
#pragma once

#include "ui/widgets/WidgetRequests.h"

int32_t WidgetEventGetX(WidgetEvent& event);
int32_t WidgetEventGetY(WidgetEvent& event);
void WidgetEventOffsetX(WidgetEvent& event, int32_t d);
void WidgetEventOffsetY(WidgetEvent& event, int32_t d);
uintptr_t WidgetEventGetValue(WidgetEvent& event);
