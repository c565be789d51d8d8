#include "ui/widgets/WidgetRequests.h"

#include "ui/widgets/WidgetHandleTable.h"
#include "ui/window/LWindow.h"

#include <cmath>
#include <cstring>

bool CheckRequestKind(WidgetRequest& request, uint32_t valueType, bool write)
{
    if (RequestValueType(request.code) != valueType || IsWriteRequest(request.code) != write) {
        request.status = kWidgetStatusWrongType;
        return false;
    }
    return true;
}

bool CheckRequestStruct(WidgetRequest& request, bool write, uint32_t size)
{
    if (!CheckRequestKind(request, kValueStruct, write))
        return false;
    if (request.size != size) {
        request.status = kWidgetStatusWrongSize;
        return false;
    }
    return true;
}

void CopyWidgetText(wchar_t* buffer, const wchar_t* text)
{
    if (!buffer)
        return;
    int n = 0;
    if (text)
        for (; n < kWidgetTextCapacity - 1 && text[n]; ++n)
            buffer[n] = text[n];
    buffer[n] = 0;
}

namespace {

WidgetRequest MakeRequest(uint32_t code, uintptr_t data, uint32_t size)
{
    WidgetRequest request;
    request.code = code;
    request.data = data;
    request.size = size;
    request.status = kWidgetStatusSent;
    return request;
}

} // namespace

int SendRequest(LWidget* widget, uint32_t code)
{
    return SendRequest(widget, code, static_cast<uintptr_t>(0));
}

int SendRequest(LWidget* widget, uint32_t code, bool value)
{
    return SendRequest(widget, code, static_cast<uintptr_t>(value ? 1 : 0));
}

int SendRequest(LWidget* widget, uint32_t code, int32_t value)
{
    // Integers travel in the low 32 bits.
    return SendRequest(widget, code, static_cast<uintptr_t>(static_cast<uint32_t>(value)));
}

int SendRequest(LWidget* widget, uint32_t code, uintptr_t value)
{
    if (!widget)
        return kWidgetNotHandled;
    return widget->HandleRequest(MakeRequest(code, value, 0));
}

int SendRequest(LWidget* widget, uint32_t code, const void* data, uint32_t size)
{
    if (!widget)
        return kWidgetNotHandled;
    return widget->HandleRequest(MakeRequest(code, reinterpret_cast<uintptr_t>(data), size));
}

int SendFloatRequest(LWidget* widget, uint32_t code, float value)
{
    uint32_t bits = 0;
    memcpy(&bits, &value, sizeof(bits));
    return SendRequest(widget, code, static_cast<uintptr_t>(bits));
}

int SendEvent(LWidget* widget, uint32_t code, uintptr_t data, uint32_t size)
{
    if (!widget)
        return kWidgetNotHandled;
    WidgetEvent event;
    event.code = code;
    event.data = data;
    event.size = size;
    return widget->HandleEvent(event);
}

bool ReadBool(LWidget* widget, uint32_t code)
{
    uint8_t value = 0;
    if (SendRequest(widget, code, reinterpret_cast<uintptr_t>(&value)) != kWidgetHandled)
        return false;
    return value != 0;
}

int ReadRect(LWidget* widget, uint32_t code, LRectF& rect)
{
    return SendRequest(widget, code, &rect, sizeof(LRectF));
}

int WriteRect(LWidget* widget, const LRectF& rect)
{
    return SendRequest(widget, kReqSetRect, &rect, sizeof(LRectF));
}

int SendRequestToChild(LContainerWidget* container, int32_t childId, WidgetRequest request)
{
    if (!container)
        return kWidgetNotHandled;
    LWidget* child = container->FindChild(childId);
    return child ? child->HandleRequest(request) : kWidgetNotHandled;
}

int SetChildInt(LContainerWidget* container, int32_t childId, int32_t value)
{
    return SendRequestToChild(container, childId,
                              MakeRequest(kReqSetIntProperty, static_cast<uintptr_t>(static_cast<uint32_t>(value)), 0));
}

int SetChildFloat(LContainerWidget* container, int32_t childId, float value)
{
    uint32_t bits = 0;
    memcpy(&bits, &value, sizeof(bits));
    return SendRequestToChild(container, childId, MakeRequest(kReqSetFloatProperty, bits, 0));
}

int ReadChildRect(LContainerWidget* container, int32_t childId, LRectF& rect)
{
    return SendRequestToChild(container, childId,
                              MakeRequest(kReqRect, reinterpret_cast<uintptr_t>(&rect), sizeof(LRectF)));
}

int WriteChildRect(LContainerWidget* container, int32_t childId, const LRectF& rect)
{
    return SendRequestToChild(container, childId,
                              MakeRequest(kReqSetRect, reinterpret_cast<uintptr_t>(&rect), sizeof(LRectF)));
}

int ReadChildText(LContainerWidget* container, wchar_t* buffer)
{
    return SendRequestToChild(container, kWidgetTextChildId,
                              MakeRequest(kReqAccessibleText, reinterpret_cast<uintptr_t>(buffer),
                                          kWidgetTextCapacity * sizeof(wchar_t)));
}

int SetChildSecondColour(LContainerWidget* container, int32_t childId, COLORREF colour)
{
    return SendRequestToChild(container, childId,
                              MakeRequest(kReqSetSecondColour, reinterpret_cast<uintptr_t>(&colour), 0));
}

HWND FindOwnerWindow(LWidget* widget)
{
    for (LWidget* w = widget; !IsNullOrRootWidget(w); w = w->Parent()) {
        LWindow* window = nullptr;
        if (SendRequest(w, kReqOwnerWindow, &window, sizeof(window)) == kWidgetHandled && window)
            return window->Handle();
    }
    return reinterpret_cast<HWND>(-1);
}

LCustomControl* FindHostControl(LWidget* widget)
{
    for (LWidget* w = widget; !IsNullOrRootWidget(w); w = w->Parent()) {
        LCustomControl* host = nullptr;
        if (SendRequest(w, kReqHostControl, &host, sizeof(host)) == kWidgetHandled && host)
            return host;
    }
    return nullptr;
}

void AddChildWidget(LContainerWidget* container, LWidget* widget)
{
    if (!widget || !container)
        return;
    container->AppendChild(widget);
    RegisterWidget(widget);
    widget->OnCreated();
}

WidgetEvent MakePointEvent(uint32_t code, int32_t x, int32_t y)
{
    WidgetEvent event;
    event.code = code;
    event.data = static_cast<uintptr_t>(static_cast<intptr_t>(x));
    event.size = static_cast<uint32_t>(y);
    return event;
}

bool ReadEventPoint(const WidgetEvent& event, int32_t& x, int32_t& y)
{
    switch (EventForm(event.code)) {
    case kFormPoint:
        x = static_cast<int32_t>(static_cast<intptr_t>(event.data));
        y = static_cast<int32_t>(event.size);
        return true;
    case kFormPointRecord:
        if (!event.data)
            return false;
        x = reinterpret_cast<const int32_t*>(event.data)[0];
        y = reinterpret_cast<const int32_t*>(event.data)[1];
        return true;
    default:
        return false;
    }
}

bool MoveEventPoint(WidgetEvent& event, float dx, float dy)
{
    int32_t x = 0;
    int32_t y = 0;
    if (!ReadEventPoint(event, x, y)) {
        event.status = kWidgetStatusWrongType;
        return false;
    }
    x = static_cast<int32_t>(std::floor(x + dx));
    y = static_cast<int32_t>(std::floor(y + dy));
    if (EventForm(event.code) == kFormPoint) {
        event.data = static_cast<uintptr_t>(static_cast<intptr_t>(x));
        event.size = static_cast<uint32_t>(y);
    } else {
        reinterpret_cast<int32_t*>(event.data)[0] = x;
        reinterpret_cast<int32_t*>(event.data)[1] = y;
    }
    return true;
}
