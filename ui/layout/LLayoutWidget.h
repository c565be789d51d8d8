// What widget layouts need of the widget that owns them: its average character width and a way
// to send a layout request to one of its child widgets by id. The widget tree implements it.
#pragma once

#include <cstdint>

// Layout requests sent to child widgets.
constexpr uint32_t kWidgetPlaceRequest = 0x12000101;   // data: const LLayoutRectF*
constexpr uint32_t kWidgetShowRequest = 0x1A000101;    // data: 1 show, 0 hide
constexpr uint32_t kWidgetIsShownRequest = 0x18000101; // answer: non-zero when shown

// A child's rectangle in the owner's coordinates.
struct LLayoutRectF {
    float left;
    float top;
    float right;
    float bottom;
};

class LLayoutWidget {
public:
    virtual ~LLayoutWidget() = default;
    // The pixel width of one average character (CharWidthsToPixels(1.0)).
    virtual int LayoutCharWidth() const = 0;
    // Sends the request to the child widget with the id; false when no child took it. The data is
    // pointer-sized; answer receives the child's reply.
    virtual bool SendChildRequest(int32_t childId, uint32_t request, uintptr_t data, intptr_t& answer) = 0;
};
