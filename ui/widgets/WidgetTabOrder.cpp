// Tab order over a widget tree and moving the focus by keyboard.
#include "ui/widgets/WidgetRequests.h"

namespace {

LWidget* ChildByRequest(LWidget* widget, uint32_t code)
{
    WidgetHandle handle = 0;
    if (SendRequest(widget, code, &handle, sizeof(handle)) != kWidgetHandled || !handle)
        return nullptr;
    LWidget* child = FindWidget(handle);
    return IsNullOrRootWidget(child) ? nullptr : child;
}

LWidget* PreviousSibling(LWidget* widget)
{
    LContainerWidget* parent = widget->Parent();
    if (IsNullOrRootWidget(parent))
        return nullptr;
    LWidget* previous = nullptr;
    for (LWidget* child = parent->FirstChild(); child && child != widget; child = child->Next())
        previous = child;
    return previous;
}

} // namespace

LWidget* FirstFocusableAt(LWidget* widget)
{
    if (IsNullOrRootWidget(widget))
        return nullptr;
    if (ReadBool(widget, kReqCanFocus))
        return widget;
    if (!widget->IsVisible())
        return nullptr;
    for (LWidget* child = ChildByRequest(widget, kReqFirstChild); child; child = child->Next())
        if (LWidget* found = FirstFocusableAt(child))
            return found;
    return nullptr;
}

LWidget* LastFocusableAt(LWidget* widget)
{
    if (IsNullOrRootWidget(widget))
        return nullptr;
    if (ReadBool(widget, kReqCanFocus))
        return widget;
    if (!widget->IsVisible())
        return nullptr;
    for (LWidget* child = ChildByRequest(widget, kReqLastChild); child; child = PreviousSibling(child))
        if (LWidget* found = LastFocusableAt(child))
            return found;
    return nullptr;
}

LWidget* NextInTabOrder(LWidget* focused, LContainerWidget* top, bool wrap)
{
    for (LWidget* a = focused; !IsNullOrRootWidget(a) && a != top; a = a->Parent())
        for (LWidget* sibling = a->Next(); sibling; sibling = sibling->Next())
            if (LWidget* found = FirstFocusableAt(sibling))
                return found;
    if (!wrap && !IsNullOrRootWidget(focused))
        return nullptr;
    for (LWidget* child = top->FirstChild(); child; child = child->Next())
        if (LWidget* found = FirstFocusableAt(child))
            return found;
    return nullptr;
}

LWidget* PreviousInTabOrder(LWidget* focused, LContainerWidget* top, bool wrap)
{
    for (LWidget* a = focused; !IsNullOrRootWidget(a) && a != top; a = a->Parent())
        for (LWidget* sibling = PreviousSibling(a); sibling; sibling = PreviousSibling(sibling))
            if (LWidget* found = LastFocusableAt(sibling))
                return found;
    if (!wrap && !IsNullOrRootWidget(focused))
        return nullptr;
    for (LWidget* child = top->LastChild(); child; child = PreviousSibling(child))
        if (LWidget* found = LastFocusableAt(child))
            return found;
    return nullptr;
}

int LContainerWidget::MoveFocusByKeyboard(bool forward, bool arrows)
{
    LWidget* focused = m_focusHandle ? FindWidget(m_focusHandle) : nullptr;
    if (IsNullOrRootWidget(focused))
        focused = nullptr;
    LWidget* from = focused;
    LWidget* found = nullptr;
    // Tab wraps at the end; arrows stop there and pass over widgets that are not arrow-key stops.
    while (LWidget* candidate =
                   forward ? NextInTabOrder(from, this, !arrows) : PreviousInTabOrder(from, this, !arrows)) {
        if (arrows && !ReadBool(candidate, kReqArrowStop)) {
            if (candidate == from)
                break;
            from = candidate;
            continue;
        }
        found = candidate;
        break;
    }
    if (found) {
        if (ReadBool(found, kReqShowsFocusCue))
            m_focusCue = 1;
        SetFocus(found->Handle(), true);
        SendRequest(found, kReqFocusByKeyboard);
        return kWidgetHandled;
    }
    if (!m_focusCue && focused && ReadBool(focused, kReqShowsFocusCue)) {
        m_focusCue = 1;
        focused->Invalidate();
    }
    return kWidgetNotHandled;
}
