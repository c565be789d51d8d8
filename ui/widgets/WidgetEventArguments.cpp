#include "ui/widgets/WidgetEventArguments.h"

namespace {

bool ReadPoint(WidgetEvent& event, int32_t& x, int32_t& y)
{
    if (ReadEventPoint(event, x, y))
        return true;
    event.status = kWidgetStatusWrongType;
    x = y = 0;
    return false;
}

} // namespace

int32_t WidgetEventGetX(WidgetEvent& event)
{
    int32_t x, y;
    ReadPoint(event, x, y);
    return x;
}

int32_t WidgetEventGetY(WidgetEvent& event)
{
    int32_t x, y;
    ReadPoint(event, x, y);
    return y;
}

void WidgetEventOffsetX(WidgetEvent& event, int32_t d)
{
    MoveEventPoint(event, static_cast<float>(d), 0.0f);
}

void WidgetEventOffsetY(WidgetEvent& event, int32_t d)
{
    MoveEventPoint(event, 0.0f, static_cast<float>(d));
}

uintptr_t WidgetEventGetValue(WidgetEvent& event)
{
    if (EventForm(event.code) != kFormKey) {
        event.status = kWidgetStatusWrongType;
        return 0;
    }
    return event.data;
}
