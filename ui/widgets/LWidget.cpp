#include "ui/widgets/LWidget.h"

#include "ui/controls/LCustomControl.h"
#include "ui/widgets/LContainerWidget.h"
#include "ui/widgets/WidgetHandleTable.h"
#include "ui/widgets/WidgetRequests.h"

#include <cstring>
#include <new>

LWidget::LWidget(LContainerWidget* parent, int32_t id) : m_id(id), m_parent(parent)
{
    if (!m_parent)
        m_parent = &LRootWidget::Instance();
}

LWidget::LWidget(LContainerWidget* parent, int32_t id, const LRectF& rect) : LWidget(parent, id)
{
    m_rect = rect;
}

LWidget::~LWidget() = default;

bool LWidget::IsUnattached() const
{
    return IsNullOrRootWidget(m_parent);
}

void LWidget::NotifyParent()
{
    NotifyParent(0);
}

void LWidget::NotifyParent(int32_t code)
{
    if (!IsUnattached())
        m_parent->ChildNotify(m_id, code);
}

float LWidget::CharWidthsToPixels(float n)
{
    return IsUnattached() ? 0.0f : m_parent->CharWidthsToPixels(n);
}

float LWidget::CharHeightsToPixels(float n)
{
    return IsUnattached() ? 0.0f : m_parent->CharHeightsToPixels(n);
}

LRectF LWidget::GetScreenRect()
{
    if (IsUnattached())
        return LRectF{0, 0, 0, 0};
    const LRectF parent = m_parent->GetScreenRect();
    LRectF rect = m_rect;
    rect.Offset(parent.left, parent.top);
    return rect;
}

bool LWidget::SetCapture(WidgetHandle handle)
{
    return !IsUnattached() && m_parent->SetCapture(handle);
}

bool LWidget::ReleaseCapture()
{
    return !IsUnattached() && m_parent->ReleaseCapture();
}

bool LWidget::HasCapture(WidgetHandle handle)
{
    return !IsUnattached() && m_parent->HasCapture(handle);
}

void LWidget::SetFocus(WidgetHandle handle, bool set)
{
    if (!IsUnattached())
        m_parent->SetFocus(handle, set);
}

int LWidget::ReadRectRequest(WidgetRequest& request, int sizeMismatchResult)
{
    if (!CheckRequestStruct(request, false, sizeof(LRectF)))
        return sizeMismatchResult;
    if (!request.data)
        return kWidgetMissingData;
    memcpy(reinterpret_cast<void*>(request.data), &m_rect, sizeof(LRectF));
    return kWidgetHandled;
}

int LWidget::SetRectRequest(WidgetRequest& request)
{
    if (!request.data)
        return kWidgetMissingTarget;
    if (!CheckRequestStruct(request, true, sizeof(LRectF)))
        return kWidgetMissingTarget;
    LRectF rect;
    memcpy(&rect, reinterpret_cast<const void*>(request.data), sizeof(LRectF));
    if (rect.Equals(m_rect))
        return kWidgetHandled;
    if (!m_rect.IsEmpty())
        Invalidate();
    m_rect = rect;
    if (!m_rect.IsEmpty())
        Invalidate();
    return kWidgetHandled;
}

int LWidget::HandleRequest(WidgetRequest request)
{
    switch (request.code) {
    case kReqPointerEntered:
        // The nearest ancestor with a host control shows the standard arrow.
        if (LCustomControl* host = FindHostControl(this)) {
            HCURSOR arrow = LoadCursorW(nullptr, IDC_ARROW);
            host->SetCursor(arrow);
            ::SetCursor(arrow);
        }
        return kWidgetHandled;
    case kReqAnnounce:
        if (IsUnattached())
            return kWidgetNotHandled;
        return m_parent->HandleRequest(request);
    case kReqRect:
        return ReadRectRequest(request, kWidgetMissingTarget);
    case kReqViewRect:
        return ReadRectRequest(request, kWidgetMissingData);
    case kReqHandle:
        if (!CheckRequestStruct(request, false, sizeof(WidgetHandle)) || !request.data)
            return kWidgetMissingTarget;
        memcpy(reinterpret_cast<void*>(request.data), &m_handle, sizeof(WidgetHandle));
        return kWidgetHandled;
    case kReqSetRect:
        return SetRectRequest(request);
    case kReqSetBackground:
        m_background = request.data ? *reinterpret_cast<const COLORREF*>(request.data) : 0xFFFFFF;
        Invalidate();
        return kWidgetHandled;
    case kReqSetSecondColour:
        m_secondColour = request.data ? *reinterpret_cast<const COLORREF*>(request.data) : 0xFFFFFF;
        return kWidgetHandled;
    case kReqVisible:
        if (!CheckRequestKind(request, kValueBool, false) || !request.data)
            return kWidgetNotHandled;
        *reinterpret_cast<uint8_t*>(request.data) = m_visible;
        return kWidgetHandled;
    case kReqHasTooltip:
        if (!CheckRequestKind(request, kValueBool, false) || !request.data)
            return kWidgetNotHandled;
        *reinterpret_cast<uint8_t*>(request.data) = 0;
        return kWidgetHandled;
    case kReqSetVisible: {
        const uint8_t visible = request.data ? 1 : 0;
        if (visible != m_visible) {
            m_visible = visible;
            Invalidate();
        }
        return kWidgetHandled;
    }
    default:
        return kWidgetNotHandled;
    }
}

int LWidget::HandleEvent(WidgetEvent)
{
    return kWidgetNotHandled;
}

void LWidget::InvalidateRect(const LRectF& rect)
{
    if (!IsUnattached())
        m_parent->InvalidateChildRect(rect);
}

void LWidget::Invalidate()
{
    if (!IsUnattached())
        m_parent->InvalidateChildRect(m_rect);
}

void LWidget::InvalidateRectUnclipped(const LRectF& rect)
{
    if (!IsUnattached())
        m_parent->InvalidateChildRectUnclipped(rect);
}

void LWidget::InvalidateUnclipped()
{
    InvalidateRectUnclipped(m_rect);
}

void LWidget::InvalidateChildRect(const LRectF& rect)
{
    if (IsUnattached())
        return;
    LRectF moved = rect;
    moved.Offset(m_rect.left, m_rect.top);
    m_parent->InvalidateChildRect(moved);
}

void LWidget::InvalidateChildRectUnclipped(const LRectF& rect)
{
    InvalidateChildRect(rect);
}

LNullWidget::LNullWidget() : LWidget(nullptr, 0)
{}

LNullWidget& LNullWidget::Instance()
{
    // Made once in static storage and never destroyed: handles may be looked up until the process ends.
    alignas(LNullWidget) static unsigned char storage[sizeof(LNullWidget)];
    static LNullWidget* widget = new (storage) LNullWidget();
    return *widget;
}

bool IsNullOrRootWidget(const LWidget* widget)
{
    return !widget || widget == &LNullWidget::Instance() || widget == &LRootWidget::Instance();
}

LWidget* FindWidget(WidgetHandle handle)
{
    return WidgetHandleTable::Instance().Find(handle);
}

WidgetHandle RegisterWidget(LWidget* widget)
{
    if (!widget)
        return 0;
    WidgetHandleTable& table = WidgetHandleTable::Instance();
    widget->m_table = &table;
    widget->m_handle = table.Add(widget);
    return widget->m_handle;
}

void UnregisterWidget(LWidget* widget)
{
    if (!widget || !widget->m_handle)
        return;
    WidgetHandleTable::Instance().Remove(widget->m_handle);
    widget->m_handle = 0;
}
