#include "ui/widgets/LContainerWidget.h"

#include "graphics/LGraphics.h"
#include "ui/widgets/WidgetRequests.h"

#include <cstring>
#include <initializer_list>
#include <new>

namespace {

int WriteHandle(WidgetRequest& request, const LWidget* widget)
{
    if (!CheckRequestStruct(request, false, sizeof(WidgetHandle)) || !request.data)
        return kWidgetWrongSize;
    const WidgetHandle handle = widget ? widget->Handle() : 0;
    memcpy(reinterpret_cast<void*>(request.data), &handle, sizeof(handle));
    return kWidgetHandled;
}

} // namespace

bool IntersectWidgetRects(const LRectF& a, const LRectF& b, LRectF& out)
{
    const LRectF cut = {a.left > b.left ? a.left : b.left, a.top > b.top ? a.top : b.top,
                        a.right < b.right ? a.right : b.right, a.bottom < b.bottom ? a.bottom : b.bottom};
    if (cut.IsEmpty())
        return false;
    out = cut;
    return true;
}

void LWidgetTimerSink::OnCallback(UINT_PTR id)
{
    m_owner->OnTimerCommand(id);
}

LContainerWidget::LContainerWidget(LContainerWidget* parent, int32_t id) : LWidget(parent, id), m_timerSink(this)
{}

LContainerWidget::LContainerWidget(LContainerWidget* parent, int32_t id, const LRectF& rect)
        : LWidget(parent, id, rect), m_timerSink(this)
{}

LContainerWidget::~LContainerWidget()
{
    // Children still linked (a tree torn down without OnDestroying) go with their container.
    for (LWidget** list : {&m_firstChild, &m_deferred}) {
        while (LWidget* child = *list) {
            *list = child->m_next;
            UnregisterWidget(child);
            delete child;
        }
    }
}

LWidget* LContainerWidget::LastChild() const
{
    LWidget* last = m_firstChild;
    while (last && last->m_next)
        last = last->m_next;
    return last;
}

LWidget* LContainerWidget::FindChild(int32_t id) const
{
    for (LWidget* child = m_firstChild; child; child = child->m_next)
        if (child->m_id == id)
            return child;
    return nullptr;
}

void LContainerWidget::AppendChild(LWidget* widget)
{
    widget->m_next = nullptr;
    if (!m_firstChild) {
        m_firstChild = widget;
        return;
    }
    LastChild()->m_next = widget;
}

void LContainerWidget::Draw(LGraphics& graphics)
{
    graphics.SetTextRenderingHint(m_textHint);
    graphics.TranslateTransform(m_rect.left, m_rect.top);
    const RECT saved = graphics.paint.rcPaint;
    const RECT area = {RoundWidgetCoordinate(saved.left - m_rect.left), RoundWidgetCoordinate(saved.top - m_rect.top),
                       RoundWidgetCoordinate(saved.right - m_rect.left),
                       RoundWidgetCoordinate(saved.bottom - m_rect.top)};
    graphics.paint.rcPaint = area;
    const LRectF areaF = {static_cast<float>(area.left), static_cast<float>(area.top), static_cast<float>(area.right),
                          static_cast<float>(area.bottom)};
    DrawChildren(graphics, areaF, nullptr);
    graphics.paint.rcPaint = saved;
    graphics.TranslateTransform(-m_rect.left, -m_rect.top);
}

void LContainerWidget::DrawChildren(LGraphics& graphics, const LRectF& area, const LRectF* clipBounds)
{
    LWidget* tooltip = m_tooltipHandle ? FindWidget(m_tooltipHandle) : nullptr;
    for (LWidget* child = m_firstChild; child; child = child->m_next) {
        if (!child->IsVisible() || child == tooltip)
            continue;
        if (!m_clipChildren) {
            child->Draw(graphics);
            continue;
        }
        LRectF cut;
        if (!IntersectWidgetRects(child->m_rect, area, cut))
            continue;
        if (clipBounds && !IntersectWidgetRects(cut, *clipBounds, cut))
            continue;
        graphics.SaveState();
        LGdipRegion region;
        region.FromRect(cut);
        graphics.IntersectClipRegion(region);
        child->Draw(graphics);
        graphics.RestoreState();
    }
    if (tooltip && !IsNullOrRootWidget(tooltip) && tooltip->IsVisible())
        tooltip->Draw(graphics);
}

bool LContainerWidget::SetCapture(WidgetHandle handle)
{
    m_captureHandle = handle;
    m_captureActive = 1;
    return !IsUnattached() && m_parent->SetCapture(m_handle);
}

bool LContainerWidget::ReleaseCapture()
{
    if (!m_captureActive)
        return false;
    m_captureHandle = 0;
    m_captureActive = 0;
    return !IsUnattached() && m_parent->ReleaseCapture();
}

bool LContainerWidget::HasCapture(WidgetHandle handle)
{
    return m_captureActive && m_captureHandle == handle;
}

int LContainerWidget::HandleRequest(WidgetRequest request)
{
    switch (request.code) {
    case kReqFirstChild:
        return WriteHandle(request, m_firstChild);
    case kReqLastChild:
        return WriteHandle(request, LastChild());
    case kReqFocusedChildRect: {
        LWidget* focused = FindWidget(m_focusHandle);
        if (!m_focusHandle || IsNullOrRootWidget(focused))
            return kWidgetNotHandled;
        LRectF rect = focused->Rect();
        if (!CheckRequestStruct(request, false, sizeof(LRectF)) || !request.data)
            return kWidgetWrongSize;
        memcpy(reinterpret_cast<void*>(request.data), &rect, sizeof(rect));
        return kWidgetHandled;
    }
    case kReqFocusedChildStruct:
    case kReqFocusedChildBool3:
    case kReqFocusedChildBool4: {
        LWidget* focused = FindWidget(m_focusHandle);
        if (!m_focusHandle || IsNullOrRootWidget(focused))
            return kWidgetNotHandled;
        return focused->HandleRequest(request);
    }
    case kReqSetRect: {
        const LRectF old = m_rect;
        const int result = LWidget::HandleRequest(request);
        if (result == kWidgetHandled && (old.Width() != m_rect.Width() || old.Height() != m_rect.Height()))
            Layout();
        return result;
    }
    case kReqSetTextHint:
        m_textHint = static_cast<uint8_t>(request.data);
        return kWidgetHandled;
    case kReqBroadcastBool:
        for (LWidget* child = m_firstChild; child; child = child->m_next)
            SendRequest(child, request.code, request.data != 0);
        return kWidgetHandled;
    default:
        return LWidget::HandleRequest(request);
    }
}

void LContainerWidget::OnDestroying()
{
    DeleteAllChildren();
    m_tooltipHandle = 0;
    Invalidate();
}

void LContainerWidget::InvalidateChildRect(const LRectF& rect)
{
    if (rect.IsEmpty() || IsUnattached())
        return;
    LRectF moved = rect;
    moved.Offset(m_rect.left, m_rect.top);
    if (m_clipChildren && !IntersectWidgetRects(moved, m_rect, moved))
        return;
    m_parent->InvalidateChildRect(moved);
}

void LContainerWidget::InvalidateChildRectUnclipped(const LRectF& rect)
{
    if (IsUnattached())
        return;
    LRectF moved = rect;
    moved.Offset(m_rect.left, m_rect.top);
    m_parent->InvalidateChildRectUnclipped(moved);
}

void LContainerWidget::ChildNotify(int32_t childId, int32_t code)
{
    if (!IsUnattached())
        m_parent->ChildNotify(childId, code);
}

void LContainerWidget::ScrollChildRect(bool horizontal, int32_t amount, const LRectF& rect)
{
    if (IsUnattached())
        return;
    LRectF moved = rect;
    moved.Offset(m_rect.left, m_rect.top);
    m_parent->ScrollChildRect(horizontal, amount, moved);
}

int32_t LContainerWidget::GetScrollOffsetX()
{
    return IsUnattached() ? 0 : m_parent->GetScrollOffsetX();
}

int32_t LContainerWidget::GetScrollOffsetY()
{
    return IsUnattached() ? 0 : m_parent->GetScrollOffsetY();
}

void LContainerWidget::SetClipChildren(bool clip)
{
    m_clipChildren = clip ? 1 : 0;
    if (!IsUnattached())
        m_parent->SetClipChildren(clip);
}

int LContainerWidget::HandleKeyEvent(WidgetEvent event)
{
    LWidget* focused = FindWidget(m_focusHandle);
    if (!m_focusHandle || IsNullOrRootWidget(focused))
        return kWidgetNotHandled;
    return DispatchToChild(focused, event);
}

void LContainerWidget::DestroyWidget(LWidget* widget)
{
    UnregisterWidget(widget);
    widget->OnDestroying();
    delete widget;
}

void LContainerWidget::DeleteAllChildren()
{
    HideTooltip();
    while (LWidget* child = m_firstChild) {
        m_firstChild = child->m_next;
        child->m_next = nullptr;
        if (m_dispatchDepth > 0) {
            child->m_next = m_deferred;
            m_deferred = child;
        } else {
            DestroyWidget(child);
        }
    }
}

void LContainerWidget::RunDeferredDeletions()
{
    LRectF covered = {0, 0, 0, 0};
    while (LWidget* widget = m_deferred) {
        m_deferred = widget->m_next;
        widget->m_next = nullptr;
        if (widget->IsVisible())
            widget->m_rect.UnionInto(covered);
        DestroyWidget(widget);
    }
    // The children's rectangles are in this container's coordinates.
    if (!covered.IsEmpty())
        InvalidateChildRect(covered);
}

int LContainerWidget::DispatchToChild(LWidget* child, WidgetEvent event)
{
    ++m_dispatchDepth;
    const int result = child->HandleEvent(event);
    if (--m_dispatchDepth == 0 && m_deferred)
        RunDeferredDeletions();
    return result;
}

// The root is its own parent (passed at once so that construction never looks the root up).
LRootWidget::LRootWidget() : LContainerWidget(static_cast<LContainerWidget*>(this), 0)
{}

LRootWidget& LRootWidget::Instance()
{
    // Made once in static storage and never destroyed, like the handle table.
    alignas(LRootWidget) static unsigned char storage[sizeof(LRootWidget)];
    static LRootWidget* widget = new (storage) LRootWidget();
    return *widget;
}
