// Pointer and keyboard events of a container: capture, hit testing with a tolerance, hover tracking.
#include "ui/widgets/LContainerWidget.h"

#include "ui/widgets/WidgetRequests.h"

#include <cmath>

LWidget* LContainerWidget::ChildAt(float x, float y)
{
    LWidget* hit = nullptr;
    for (LWidget* child = m_firstChild; child; child = child->m_next)
        if (child->IsVisible() && child->m_rect.ContainsPoint(x, y))
            hit = child;
    if (hit)
        return hit;
    // A point in a gap goes to the nearest child within half a character width.
    const float tolerance = CharWidthsToPixels(0.5f);
    float best = tolerance * tolerance;
    for (LWidget* child = m_firstChild; child; child = child->m_next) {
        if (!child->IsVisible())
            continue;
        const LRectF& r = child->m_rect;
        const float dx = std::fmax(std::fmax(r.left - x, x - r.right), 0.0f);
        const float dy = std::fmax(std::fmax(r.top - y, y - r.bottom), 0.0f);
        const float distance = dx * dx + dy * dy;
        if (distance <= best) {
            best = distance;
            hit = child;
        }
    }
    return hit;
}

int LContainerWidget::HandleEvent(WidgetEvent event)
{
    const uint32_t category = EventCategory(event.code);
    if (category == kEventPointer) {
        if (m_captureActive && m_captureHandle != m_handle) {
            LWidget* holder = FindWidget(m_captureHandle);
            if (IsNullOrRootWidget(holder) || holder->m_parent != this)
                return kWidgetMissingTarget;
            if (!MoveEventPoint(event, -holder->m_rect.left, -holder->m_rect.top))
                return kWidgetNotHandled;
            return DispatchToChild(holder, event);
        }
        if (event.code == kEvPointerMove)
            return TrackHover(event);
        int32_t x = 0;
        int32_t y = 0;
        if (!ReadEventPoint(event, x, y))
            return kWidgetNotHandled;
        LWidget* child = ChildAt(static_cast<float>(x), static_cast<float>(y));
        if (!child)
            return kWidgetNotHandled;
        if (!MoveEventPoint(event, -child->m_rect.left, -child->m_rect.top))
            return kWidgetNotHandled;
        return DispatchToChild(child, event);
    }
    if (event.code == kEvPointerLeft)
        return PointerLeft();
    if (category == kEventKeyboard)
        return HandleKeyEvent(event);
    return kWidgetNotHandled;
}

int LContainerWidget::TrackHover(WidgetEvent event)
{
    int32_t x = 0;
    int32_t y = 0;
    if (!ReadEventPoint(event, x, y))
        return kWidgetNotHandled;
    const float fx = static_cast<float>(x);
    const float fy = static_cast<float>(y);
    // Held for the whole step so that no child this step still uses is deleted in between.
    ++m_dispatchDepth;
    LWidget* hovered = nullptr;
    bool somethingLeft = false;
    for (LWidget* child = m_firstChild; child; child = child->m_next) {
        if (child->IsVisible() && child->m_rect.ContainsPoint(fx, fy)) {
            hovered = child;
            continue;
        }
        if (!child->m_hovered)
            continue;
        child->m_hovered = 0;
        child->HandleEvent(MakePointEvent(kEvPointerLeft, 0, 0));
        somethingLeft = true;
        if (child->m_id == m_tooltipOwnerId)
            HideTooltip();
    }
    int result = kWidgetNotHandled;
    if (hovered) {
        WidgetEvent relative = event;
        MoveEventPoint(relative, -hovered->m_rect.left, -hovered->m_rect.top);
        if (!hovered->m_hovered) {
            hovered->m_hovered = 1;
            SendRequest(hovered, kReqPointerEntered);
            if (ReadBool(hovered, kReqHasTooltip)) {
                wchar_t text[kWidgetTextCapacity] = {};
                SendRequest(hovered, kReqTooltipText, text, sizeof(text));
                text[kWidgetTextCapacity - 1] = 0;
                ShowTooltipText(text);
                m_tooltipOwnerId = hovered->m_id;
            }
            WidgetEvent entered = relative;
            entered.code = kEvPointerEntered;
            hovered->HandleEvent(entered);
            BOOL screenReader = FALSE;
            if (SystemParametersInfoW(SPI_GETSCREENREADER, 0, &screenReader, 0) && screenReader) {
                wchar_t text[kWidgetTextCapacity] = {};
                SendRequest(hovered, kReqAccessibleText, text, sizeof(text));
                text[kWidgetTextCapacity - 1] = 0;
                SendRequest(this, kReqAnnounce, reinterpret_cast<uintptr_t>(text));
            }
        }
        result = hovered->HandleEvent(relative);
    }
    if (somethingLeft && !hovered)
        SendRequest(this, kReqPointerEntered);
    m_lastPointerX = x;
    m_lastPointerY = y;
    if (--m_dispatchDepth == 0 && m_deferred)
        RunDeferredDeletions();
    return result;
}

int LContainerWidget::PointerLeft()
{
    ++m_dispatchDepth;
    for (LWidget* child = m_firstChild; child; child = child->m_next) {
        if (!child->m_hovered)
            continue;
        child->m_hovered = 0;
        child->HandleEvent(MakePointEvent(kEvPointerLeft, 0, 0));
    }
    HideTooltip();
    if (--m_dispatchDepth == 0 && m_deferred)
        RunDeferredDeletions();
    return kWidgetHandled;
}
