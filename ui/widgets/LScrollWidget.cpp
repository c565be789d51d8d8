#include "ui/widgets/LScrollWidget.h"

#include "graphics/LGraphics.h"
#include "ui/widgets/WidgetRequests.h"

#include <cmath>
#include <cstring>
#include <initializer_list>
#include <new>

float LScrollWidget::BarThickness()
{
    return std::floor(CharWidthsToPixels(3.0f));
}

LRectF LScrollWidget::ViewRect() const
{
    LRectF view = m_rect;
    const float t = const_cast<LScrollWidget*>(this)->BarThickness();
    if (m_horizontalShown)
        view.bottom -= t;
    if (m_verticalShown)
        view.right -= t;
    return view;
}

void LScrollWidget::OnCreated()
{
    m_verticalBar = new (std::nothrow) LPrimaryScrollBarWidget(this, m_id + 1);
    m_horizontalBar = new (std::nothrow) LSecondaryScrollBarWidget(this, m_id + 2);
    m_corner = new (std::nothrow) LFillWidget(this, m_id + 3);
    if (m_verticalBar)
        m_verticalHandle = RegisterWidget(m_verticalBar);
    if (m_horizontalBar)
        m_horizontalHandle = RegisterWidget(m_horizontalBar);
    if (m_corner) {
        m_cornerHandle = RegisterWidget(m_corner);
        const COLORREF corner = kScrollCornerColour;
        SendRequest(m_corner, kReqSetBackground, &corner, sizeof(corner));
    }
    // Hidden until the content needs them.
    SendRequest(m_verticalBar, kReqSetVisible, false);
    SendRequest(m_horizontalBar, kReqSetVisible, false);
    SendRequest(m_corner, kReqSetVisible, false);
}

void LScrollWidget::OnDestroying()
{
    for (LWidget** part : {reinterpret_cast<LWidget**>(&m_verticalBar), reinterpret_cast<LWidget**>(&m_horizontalBar),
                           reinterpret_cast<LWidget**>(&m_corner)}) {
        if (!*part)
            continue;
        UnregisterWidget(*part);
        delete *part;
        *part = nullptr;
    }
    m_verticalHandle = m_horizontalHandle = m_cornerHandle = 0;
    m_verticalShown = m_horizontalShown = 0;
    LContainerWidget::OnDestroying();
}

void LScrollWidget::MeasureContent()
{
    LRectF extent = {0, 0, 0, 0};
    for (LWidget* child = m_firstChild; child; child = child->Next())
        if (child->IsVisible())
            child->Rect().UnionInto(extent);
    extent.left = 0;
    extent.top = 0;
    m_content = extent;
}

void LScrollWidget::ComputeBars(bool& vertical, bool& horizontal)
{
    const float t = BarThickness();
    float viewWidth = m_rect.Width();
    float viewHeight = m_rect.Height();
    horizontal = m_content.Width() > viewWidth;
    if (horizontal)
        viewHeight -= t;
    vertical = m_content.Height() > viewHeight;
    if (vertical && !horizontal)
        horizontal = m_content.Width() > viewWidth - t;
}

int32_t LScrollWidget::ClampOffset(bool vertical, int32_t offset) const
{
    const float t = const_cast<LScrollWidget*>(this)->BarThickness();
    float view;
    float start;
    float end;
    if (vertical) {
        view = m_rect.Height() - (m_horizontalShown ? t : 0);
        start = m_content.top;
        end = m_content.bottom;
    } else {
        view = m_rect.Width() - (m_verticalShown ? t : 0);
        start = m_content.left;
        end = m_content.right;
    }
    const float lowest = -std::fmax(end - view, start);
    const float highest = -start;
    float value = static_cast<float>(offset);
    value = std::fmin(std::fmax(value, lowest), highest);
    return static_cast<int32_t>(value);
}

void LScrollWidget::UpdateBars()
{
    if (!m_verticalBar || !m_horizontalBar || !m_corner)
        return;
    MeasureContent();
    bool vertical = false;
    bool horizontal = false;
    ComputeBars(vertical, horizontal);
    const bool wasVertical = m_verticalShown != 0;
    const bool wasHorizontal = m_horizontalShown != 0;
    SendRequest(m_verticalBar, kReqSetVisible, vertical);
    SendRequest(m_horizontalBar, kReqSetVisible, horizontal);
    SendRequest(m_corner, kReqSetVisible, vertical && horizontal);
    m_verticalShown = vertical ? 1 : 0;
    m_horizontalShown = horizontal ? 1 : 0;

    const float t = BarThickness();
    const float width = m_rect.Width();
    const float height = m_rect.Height();
    WriteRect(m_verticalBar, LRectF{width - t, 0, width, height - (horizontal ? t : 0)});
    float total = m_content.Height();
    SendRequest(m_verticalBar, kReqBarSetTotal, &total, sizeof(total));
    const int32_t y = ClampOffset(true, m_offsetY);
    if (y != m_offsetY) {
        m_offsetY = y;
        Invalidate();
    }
    if (vertical)
        SendRequest(m_verticalBar, kReqBarSetPosition, m_offsetY);

    WriteRect(m_horizontalBar, LRectF{0, height - t, width - (vertical ? t : 0), height});
    total = m_content.Width();
    SendRequest(m_horizontalBar, kReqBarSetTotal, &total, sizeof(total));
    const int32_t x = ClampOffset(false, m_offsetX);
    if (x != m_offsetX) {
        m_offsetX = x;
        Invalidate();
    }
    if (horizontal)
        SendRequest(m_horizontalBar, kReqBarSetPosition, m_offsetX);

    WriteRect(m_corner, LRectF{width - t, height - t, width, height});

    // A bar that went away takes its offset back to 0.
    if (wasVertical && !vertical) {
        SendRequest(m_verticalBar, kReqBarReset);
        ApplyBarAction(true);
    }
    if (wasHorizontal && !horizontal) {
        SendRequest(m_horizontalBar, kReqBarReset);
        ApplyBarAction(false);
    }
}

void LScrollWidget::Layout()
{
    UpdateBars();
}

void LScrollWidget::SetOffset(bool vertical, int32_t offset)
{
    int32_t& stored = vertical ? m_offsetY : m_offsetX;
    const int32_t value = ClampOffset(vertical, offset);
    const int32_t old = stored;
    stored = value;
    SendRequest(vertical ? m_verticalBar : m_horizontalBar, kReqBarSetPosition, value);
    if (value == old)
        return;
    // The painted pixels move; only the uncovered strip is repainted.
    LRectF view = ViewRect();
    view.MoveTo(0, 0);
    LContainerWidget::ScrollChildRect(!vertical, value - old, view);
}

void LScrollWidget::ApplyBarAction(bool vertical)
{
    LScrollBarWidget* bar = vertical ? m_verticalBar : m_horizontalBar;
    if (!bar)
        return;
    ScrollBarState state = {};
    if (SendRequest(bar, kReqBarState, &state, sizeof(state)) != kWidgetHandled)
        return;
    const float offset = static_cast<float>(vertical ? m_offsetY : m_offsetX);
    const float b = std::fmin(-(state.total - state.page), 0.0f);
    float d = 0;
    switch (state.action) {
    case kBarIdle:
    case kBarDragThumb:
        d = b * state.thumbFraction - offset;
        break;
    case kBarHoldStart:
        d = static_cast<float>(m_scrollStep);
        break;
    case kBarHoldEnd:
        d = -static_cast<float>(m_scrollStep);
        break;
    case kBarPageBack:
        d = state.page;
        break;
    case kBarPageForward:
        d = -state.page;
        break;
    default:
        break;
    }
    const float value = std::fmin(std::fmax(offset + d, b), 0.0f);
    SendRequest(this, vertical ? kReqSetVerticalOffset : kReqSetHorizontalOffset, static_cast<int32_t>(value));
}

void LScrollWidget::ChildNotify(int32_t childId, int32_t code)
{
    m_lastNotification = {0, childId};
    if (m_verticalBar && childId == m_verticalBar->Id()) {
        ApplyBarAction(true);
        m_lastNotification.axis = 1;
        LContainerWidget::ChildNotify(m_id, 1);
        return;
    }
    if (m_horizontalBar && childId == m_horizontalBar->Id()) {
        ApplyBarAction(false);
        m_lastNotification.axis = 2;
        LContainerWidget::ChildNotify(m_id, 2);
        return;
    }
    LContainerWidget::ChildNotify(childId, code);
}

int LScrollWidget::HandleRequest(WidgetRequest request)
{
    switch (request.code) {
    case kReqVerticalOffset:
    case kReqHorizontalOffset: {
        if (!CheckRequestKind(request, kValueInteger, false) || !request.data)
            return kWidgetMissingData;
        const int32_t value = request.code == kReqVerticalOffset ? m_offsetY : m_offsetX;
        memcpy(reinterpret_cast<void*>(request.data), &value, sizeof(value));
        return kWidgetHandled;
    }
    case kReqSetVerticalOffset:
        if (m_verticalEnabled)
            SetOffset(true, static_cast<int32_t>(static_cast<uint32_t>(request.data)));
        return kWidgetHandled;
    case kReqSetHorizontalOffset:
        SetOffset(false, static_cast<int32_t>(static_cast<uint32_t>(request.data)));
        return kWidgetHandled;
    case kReqViewRect: {
        if (!CheckRequestStruct(request, false, sizeof(LRectF)) || !request.data)
            return kWidgetMissingData;
        const LRectF view = ViewRect();
        memcpy(reinterpret_cast<void*>(request.data), &view, sizeof(view));
        return kWidgetHandled;
    }
    case kReqLastBarNotification:
        if (request.size != sizeof(ScrollNotification) || !request.data)
            return kWidgetMissingData;
        memcpy(reinterpret_cast<void*>(request.data), &m_lastNotification, sizeof(m_lastNotification));
        return kWidgetHandled;
    case kReqSetChildrenFirst:
        m_childrenFirst = request.data ? 1 : 0;
        return kWidgetHandled;
    default:
        return LContainerWidget::HandleRequest(request);
    }
}

LScrollBarWidget* LScrollWidget::BarAt(int32_t x, int32_t y) const
{
    const float fx = static_cast<float>(x);
    const float fy = static_cast<float>(y);
    if (m_verticalShown && m_verticalBar && m_verticalBar->Rect().ContainsPoint(fx, fy))
        return m_verticalBar;
    if (m_horizontalShown && m_horizontalBar && m_horizontalBar->Rect().ContainsPoint(fx, fy))
        return m_horizontalBar;
    return nullptr;
}

int LScrollWidget::DispatchToBar(LScrollBarWidget* bar, WidgetEvent event)
{
    if (EventForm(event.code) == kFormPoint || EventForm(event.code) == kFormPointRecord)
        if (!MoveEventPoint(event, -bar->Rect().left, -bar->Rect().top))
            return kWidgetNotHandled;
    return DispatchToChild(bar, event);
}

int LScrollWidget::HandleWheel(WidgetEvent event, bool vertical)
{
    if (m_childrenFirst) {
        WidgetEvent content = event;
        if (MoveEventPoint(content, static_cast<float>(-m_offsetX), static_cast<float>(-m_offsetY)) &&
            LContainerWidget::HandleEvent(content) == kWidgetHandled)
            return kWidgetHandled;
    }
    const uint32_t form = EventForm(event.code);
    if (event.size != sizeof(WidgetWheelRecord) || (form != 0x0C00 && form != kFormPointRecord) || !event.data)
        return kWidgetMissingTarget;
    const int32_t delta = reinterpret_cast<const WidgetWheelRecord*>(event.data)->delta;
    const int32_t offset = vertical ? m_offsetY : m_offsetX;
    SendRequest(this, vertical ? kReqSetVerticalOffset : kReqSetHorizontalOffset, offset + delta);
    return kWidgetHandled;
}

int LScrollWidget::HandleEvent(WidgetEvent event)
{
    const float dx = static_cast<float>(-m_offsetX);
    const float dy = static_cast<float>(-m_offsetY);
    if (EventCategory(event.code) == kEventPointer) {
        int32_t x = 0;
        int32_t y = 0;
        const bool hasPoint = ReadEventPoint(event, x, y);
        if (m_captureActive && m_captureHandle != m_handle) {
            LWidget* holder = FindWidget(m_captureHandle);
            if (holder == m_verticalBar || holder == m_horizontalBar)
                return DispatchToBar(static_cast<LScrollBarWidget*>(holder), event);
            if (!MoveEventPoint(event, dx, dy))
                return kWidgetNotHandled;
            return LContainerWidget::HandleEvent(event);
        }
        switch (event.code) {
        case kEvLeftDown:
        case kEvLeftUp:
        case kEvDoubleClick:
        case kEvRightUp:
        case kEvRightDown:
            if (LScrollBarWidget* bar = hasPoint ? BarAt(x, y) : nullptr)
                return DispatchToBar(bar, event);
            break;
        case kEvPointerMove:
        case kEvPointerEntered: {
            LScrollBarWidget* bar = hasPoint ? BarAt(x, y) : nullptr;
            if (bar && !bar->IsHovered()) {
                // The pointer went from the content onto a bar.
                for (LWidget* child = m_firstChild; child; child = child->Next()) {
                    if (!child->IsHovered())
                        continue;
                    child->SetHovered(false);
                    DispatchToChild(child, MakePointEvent(kEvPointerLeft, 0, 0));
                }
            }
            if (!(m_captureActive && m_captureHandle == m_handle)) {
                for (LScrollBarWidget* shown :
                     {m_verticalShown ? m_verticalBar : nullptr, m_horizontalShown ? m_horizontalBar : nullptr}) {
                    if (!shown)
                        continue;
                    if (shown == bar && !shown->IsHovered()) {
                        shown->SetHovered(true);
                        SendRequest(shown, kReqPointerEntered);
                        WidgetEvent entered = event;
                        entered.code = kEvPointerEntered;
                        DispatchToBar(shown, entered);
                    } else if (shown != bar && shown->IsHovered()) {
                        shown->SetHovered(false);
                        DispatchToChild(shown, MakePointEvent(kEvPointerLeft, 0, 0));
                    }
                }
                if (bar)
                    return DispatchToBar(bar, event);
            }
            break;
        }
        case kEvWheel:
            return HandleWheel(event, true);
        case kEvHorizontalWheel:
            return HandleWheel(event, false);
        default:
            break;
        }
        if (!MoveEventPoint(event, dx, dy))
            return kWidgetNotHandled;
        return LContainerWidget::HandleEvent(event);
    }
    if (event.code == kEvPointerLeft) {
        for (LScrollBarWidget* shown :
             {m_verticalShown ? m_verticalBar : nullptr, m_horizontalShown ? m_horizontalBar : nullptr})
            if (shown) {
                shown->SetHovered(false);
                DispatchToChild(shown, event);
            }
    }
    return LContainerWidget::HandleEvent(event);
}

void LScrollWidget::InvalidateChildRect(const LRectF& rect)
{
    if (IsUnattached() || rect.IsEmpty())
        return;
    LRectF moved = rect;
    moved.Offset(m_rect.left + static_cast<float>(m_offsetX), m_rect.top + static_cast<float>(m_offsetY));
    if (m_clipChildren && !IntersectWidgetRects(moved, m_rect, moved))
        return;
    m_parent->InvalidateChildRect(moved);
}

void LScrollWidget::ScrollChildRect(bool horizontal, int32_t amount, const LRectF& rect)
{
    HideTooltip();
    LRectF moved = rect;
    moved.Offset(m_rect.left + static_cast<float>(m_offsetX), m_rect.top + static_cast<float>(m_offsetY));
    LRectF cut;
    if (!IsUnattached() && IntersectWidgetRects(moved, ViewRect(), cut)) {
        m_parent->ScrollChildRect(horizontal, amount, cut);
        return;
    }
    LContainerWidget::ScrollChildRect(horizontal, amount, rect);
}

int32_t LScrollWidget::GetScrollOffsetX()
{
    return LContainerWidget::GetScrollOffsetX() + m_offsetX;
}

int32_t LScrollWidget::GetScrollOffsetY()
{
    return LContainerWidget::GetScrollOffsetY() + m_offsetY;
}

void LScrollWidget::ScrollIntoView(const LWidget* child)
{
    LRectF r = child->Rect();
    r.Offset(m_rect.left + static_cast<float>(m_offsetX), m_rect.top + static_cast<float>(m_offsetY));
    const LRectF view = ViewRect();
    if (r.IsInside(view))
        return;
    if (m_horizontalShown) {
        float step = 0;
        if (view.right < r.left)
            step = -(r.right - view.right);
        else if (view.left > r.right)
            step = -(r.left - view.left);
        if (step != 0)
            SetOffset(false, m_offsetX + static_cast<int32_t>(step));
    }
    if (m_verticalShown) {
        float step = 0;
        if (view.bottom < r.top)
            step = -(r.bottom - view.bottom);
        else if (view.top > r.bottom)
            step = -(r.top - view.top);
        if (step != 0)
            SetOffset(true, m_offsetY + static_cast<int32_t>(step));
    }
}

void LScrollWidget::ShowChildTooltip(int32_t childId, const wchar_t* text)
{
    if (const LWidget* child = FindChild(childId))
        ScrollIntoView(child);
    LContainerWidget::ShowChildTooltip(childId, text);
}

void LScrollWidget::Draw(LGraphics& graphics)
{
    if (!m_verticalBar || !m_horizontalBar || !m_corner)
        return;
    const float ox = static_cast<float>(m_offsetX);
    const float oy = static_cast<float>(m_offsetY);
    graphics.SetTextRenderingHint(m_textHint);
    graphics.TranslateTransform(m_rect.left + ox, m_rect.top + oy);
    const RECT saved = graphics.paint.rcPaint;
    const RECT area = {RoundWidgetCoordinate(saved.left - m_rect.left - ox),
                       RoundWidgetCoordinate(saved.top - m_rect.top - oy),
                       RoundWidgetCoordinate(saved.right - m_rect.left - ox),
                       RoundWidgetCoordinate(saved.bottom - m_rect.top - oy)};
    graphics.paint.rcPaint = area;
    const LRectF areaF = {static_cast<float>(area.left), static_cast<float>(area.top), static_cast<float>(area.right),
                          static_cast<float>(area.bottom)};
    const LRectF bounds = {-ox, -oy, m_rect.Width() - ox, m_rect.Height() - oy};
    DrawChildren(graphics, areaF, &bounds);
    graphics.TranslateTransform(-ox, -oy);
    if (m_verticalShown)
        m_verticalBar->Draw(graphics);
    if (m_horizontalShown)
        m_horizontalBar->Draw(graphics);
    if (m_verticalShown && m_horizontalShown)
        m_corner->Draw(graphics);
    graphics.paint.rcPaint = saved;
    graphics.TranslateTransform(-m_rect.left, -m_rect.top);
}

// --- the list's scroll widget ---

void LScrollContentWidget::OnCreated()
{
    m_contentHandle = CreateContent();
    LScrollWidget::OnCreated();
}

void LScrollContentWidget::Layout()
{
    LWidget* content = FindChild(kScrollContentChildId);
    if (content) {
        float height = 0;
        SendRequest(content, kReqContentHeight, reinterpret_cast<uintptr_t>(&height));
        // The full width: a shown vertical bar lies over the list's right edge.
        WriteRect(content, LRectF{0, 0, m_rect.Width(), height});
    }
    UpdateBars();
}

void LScrollContentWidget::ComputeBars(bool& vertical, bool& horizontal)
{
    horizontal = false;
    vertical = m_content.Height() > m_rect.Height();
}

int LScrollContentWidget::HandleRequest(WidgetRequest request)
{
    switch (request.code) {
    case kReqRunLayout:
        Layout();
        return kWidgetHandled;
    case kReqSetIntProperty:
    case kReqSetFloatProperty:
        return SendRequestToChild(this, kScrollContentChildId, request);
    default:
        return LScrollWidget::HandleRequest(request);
    }
}
