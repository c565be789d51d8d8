#include "ui/widgets/LScrollBarWidget.h"

#include "graphics/LGdipPath.h"
#include "graphics/LGraphics.h"
#include "ui/widgets/WidgetRequests.h"

#include <cmath>
#include <cstring>

namespace {

constexpr COLORREF kBarBackground = 0x404040;
constexpr COLORREF kBarSecondColour = 0x202020;
constexpr COLORREF kButtonHovered = 0x5C5C5C;
constexpr COLORREF kButtonHeld = 0x4B4B4B;
constexpr COLORREF kArrowNormal = 0xC8C8C8;
constexpr COLORREF kArrowHeld = 0xEBEBEB;
constexpr COLORREF kArrowDisabled = 0x5C5C5C;
constexpr COLORREF kThumbNormal = 0x646464;
constexpr COLORREF kThumbHovered = 0x7D7D7D;

LRectF BarPartUnion(const LRectF& a, const LRectF& b)
{
    return LRectF{std::fmin(a.left, b.left), std::fmin(a.top, b.top), std::fmax(a.right, b.right),
                  std::fmax(a.bottom, b.bottom)};
}

} // namespace

void LScrollBarRepeatTimer::OnCallback(UINT_PTR)
{
    m_owner->OnRepeat();
}

LScrollBarWidget::LScrollBarWidget(LContainerWidget* parent, int32_t id, bool vertical)
        : LWidget(parent, id), m_repeatTimer(this), m_vertical(vertical)
{
    m_background = kBarBackground;
    m_secondColour = kBarSecondColour;
    m_thickness = CharWidthsToPixels(3.0f);
}

LRectF LScrollBarWidget::ToBar(const LRectF& rect) const
{
    return m_vertical ? rect : LRectF{rect.top, rect.left, rect.bottom, rect.right};
}

void LScrollBarWidget::ToAxis(int32_t x, int32_t y, float& across, float& along) const
{
    across = static_cast<float>(m_vertical ? x : y);
    along = static_cast<float>(m_vertical ? y : x);
}

float LScrollBarWidget::Length() const
{
    return m_vertical ? m_rect.Height() : m_rect.Width();
}

float LScrollBarWidget::Breadth() const
{
    return m_vertical ? m_rect.Width() : m_rect.Height();
}

void LScrollBarWidget::InvalidateAxisRect(const LRectF& rect)
{
    LRectF real = ToBar(rect);
    real.Offset(m_rect.left, m_rect.top);
    InvalidateRect(real);
}

void LScrollBarWidget::UpdateGeometry()
{
    const float t = m_thickness;
    const float breadth = Breadth();
    const float length = Length();
    m_startButton = LRectF{0, 0, breadth, t};
    m_endButton = LRectF{0, length - t, breadth, length};
    m_page = length;
    if (m_page <= 0 || m_total <= 0)
        return;
    m_visibleFraction = std::fmin(m_page / m_total, 1.0f);
    const float track = m_page - 2 * t;
    const float thumbLength = std::fmax(m_visibleFraction * track, std::fmin(track, t));
    if (track > 0)
        m_visibleFraction = thumbLength / track;
    const float top = t + (track - thumbLength) * m_thumbFraction;
    m_thumb = LRectF{0, top, breadth, top + thumbLength};
    m_canGoBack = m_thumbFraction > 0 ? 1 : 0;
    m_canGoForward = m_position > -static_cast<float>(static_cast<int32_t>(m_total - m_page)) ? 1 : 0;
    Invalidate();
}

void LScrollBarWidget::SetPosition(int32_t position)
{
    m_position = static_cast<float>(position);
    const float range = m_total - m_page;
    const float whole = std::round(range);
    m_thumbFraction = whole == 0 ? 0.0f : m_position / -range;
    const uint8_t couldGoBack = m_canGoBack;
    const uint8_t couldGoForward = m_canGoForward;
    m_canGoBack = position < 0 ? 1 : 0;
    m_canGoForward = m_position > -whole ? 1 : 0;
    // The thumb moves, kept between the two buttons.
    const LRectF old = m_thumb;
    const float thumbLength = m_thumb.Height();
    const float track = m_page - 2 * m_thickness;
    float top = m_thickness + (track - thumbLength) * m_thumbFraction;
    top = std::fmin(std::fmax(top, m_startButton.bottom), m_endButton.top - thumbLength);
    m_thumb.top = top;
    m_thumb.bottom = top + thumbLength;
    LRectF area = BarPartUnion(old, m_thumb);
    if (couldGoBack != m_canGoBack)
        area = BarPartUnion(area, m_startButton);
    if (couldGoForward != m_canGoForward)
        area = BarPartUnion(area, m_endButton);
    InvalidateAxisRect(area);
}

int32_t LScrollBarWidget::PartAt(float along, float across) const
{
    if (m_startButton.ContainsPoint(across, along))
        return kBarPartStart;
    if (m_endButton.ContainsPoint(across, along))
        return kBarPartEnd;
    if (m_thumb.ContainsPoint(across, along))
        return kBarPartThumb;
    return kBarPartNone;
}

LRectF LScrollBarWidget::PartRect(int32_t part) const
{
    switch (part) {
    case kBarPartStart:
        return m_startButton;
    case kBarPartEnd:
        return m_endButton;
    case kBarPartThumb:
        return m_thumb;
    default:
        return LRectF{0, 0, 0, 0};
    }
}

void LScrollBarWidget::OnPress(int32_t x, int32_t y)
{
    float across = 0;
    float along = 0;
    ToAxis(x, y, across, along);
    LRectF pressed;
    if (m_thumb.ContainsPoint(across, along) && !m_thumb.IsEmpty()) {
        m_action = kBarDragThumb;
        m_dragX = across;
        m_dragY = along;
        m_dragThumb = m_thumb;
        SetCapture(m_handle);
        pressed = m_thumb;
    } else if (m_startButton.ContainsPoint(across, along)) {
        m_action = kBarHoldStart;
        pressed = m_startButton;
    } else if (m_endButton.ContainsPoint(across, along)) {
        m_action = kBarHoldEnd;
        pressed = m_endButton;
    } else {
        m_action = along < m_thumb.top ? kBarPageBack : kBarPageForward;
        pressed = LRectF{0, 0, Breadth(), Length()};
    }
    const int32_t action = m_action;
    NotifyParent();
    if (action == kBarHoldStart || action == kBarHoldEnd)
        m_repeatTimer.StartTimer(kBarRepeatTimerId, kBarRepeatDelayMs);
    InvalidateAxisRect(pressed);
}

void LScrollBarWidget::OnRepeat()
{
    if (m_action != kBarHoldStart && m_action != kBarHoldEnd)
        return;
    NotifyParent();
    m_repeatTimer.StartTimer(kBarRepeatTimerId, kBarRepeatIntervalMs);
}

void LScrollBarWidget::OnDrag(int32_t x, int32_t y)
{
    float across = 0;
    float along = 0;
    ToAxis(x, y, across, along);
    if (m_action == kBarDragThumb) {
        const float thumbLength = m_dragThumb.Height();
        float top = m_dragThumb.top + (along - m_dragY);
        top = std::fmin(std::fmax(top, m_startButton.bottom), m_endButton.top - thumbLength);
        const LRectF old = m_thumb;
        m_thumb = LRectF{m_dragThumb.left, top, m_dragThumb.right, top + thumbLength};
        const float travel = m_page - 2 * m_thickness - thumbLength;
        m_thumbFraction = travel > 0 ? (top - m_startButton.bottom) / travel : 0.0f;
        InvalidateAxisRect(BarPartUnion(old, m_thumb));
        NotifyParent();
    }
    const int32_t part = PartAt(along, across);
    if (part != m_hoveredPart) {
        const int32_t old = m_hoveredPart;
        m_hoveredPart = part;
        if (old != kBarPartNone)
            InvalidateAxisRect(PartRect(old));
        if (part != kBarPartNone)
            InvalidateAxisRect(PartRect(part));
    }
}

void LScrollBarWidget::EndAction()
{
    if (m_action == kBarDragThumb)
        ReleaseCapture();
    else if (m_action == kBarHoldStart || m_action == kBarHoldEnd)
        m_repeatTimer.StopTimer(kBarRepeatTimerId);
    const LRectF part = m_action == kBarHoldStart   ? m_startButton
                        : m_action == kBarHoldEnd   ? m_endButton
                        : m_action == kBarDragThumb ? m_thumb
                                                    : LRectF{0, 0, Breadth(), Length()};
    if (m_action != kBarIdle)
        InvalidateAxisRect(part);
    m_action = kBarIdle;
}

void LScrollBarWidget::PointerLeft()
{
    m_repeatTimer.StopTimer(kBarRepeatTimerId);
    const int32_t old = m_hoveredPart;
    m_hoveredPart = kBarPartNone;
    if (old != kBarPartNone)
        InvalidateAxisRect(PartRect(old));
}

int LScrollBarWidget::HandleRequest(WidgetRequest request)
{
    switch (request.code) {
    case kReqBarReset:
        m_action = kBarIdle;
        m_position = 0;
        m_thumbFraction = 0;
        return kWidgetHandled;
    case kReqBarSetPosition:
        SetPosition(static_cast<int32_t>(static_cast<uint32_t>(request.data)));
        return kWidgetHandled;
    case kReqBarState: {
        if (request.size != sizeof(ScrollBarState) || !request.data)
            return kWidgetMissingTarget;
        const ScrollBarState state = State();
        memcpy(reinterpret_cast<void*>(request.data), &state, sizeof(state));
        return kWidgetHandled;
    }
    case kReqBarSetTotal:
        if (!request.data)
            return kWidgetMissingData;
        m_total = *reinterpret_cast<const float*>(request.data);
        UpdateGeometry();
        return kWidgetHandled;
    default:
        return LWidget::HandleRequest(request);
    }
}

int LScrollBarWidget::HandleEvent(WidgetEvent event)
{
    int32_t x = 0;
    int32_t y = 0;
    switch (event.code) {
    case kEvLeftDown:
    case kEvDoubleClick:
        if (!ReadEventPoint(event, x, y))
            return kWidgetNotHandled;
        OnPress(x, y);
        return kWidgetHandled;
    case kEvLeftUp:
        EndAction();
        return kWidgetHandled;
    case kEvPointerMove:
        if (!ReadEventPoint(event, x, y))
            return kWidgetNotHandled;
        OnDrag(x, y);
        return kWidgetHandled;
    case kEvPointerEntered:
        return kWidgetHandled;
    case kEvPointerLeft:
        PointerLeft();
        return kWidgetHandled;
    default:
        return kWidgetNotHandled;
    }
}

void LScrollBarWidget::DrawButton(LGraphics& graphics, const LRectF& button, int32_t part, bool enabled,
                                  bool pointsToStart)
{
    const bool held =
            (part == kBarPartStart && m_action == kBarHoldStart) || (part == kBarPartEnd && m_action == kBarHoldEnd);
    const LRectF real = ToBar(button);
    if (enabled) {
        const COLORREF fill = m_hoveredPart == part ? kButtonHovered : held ? kButtonHeld : m_background;
        graphics.FillRectColour(fill, m_rect.left + real.left, m_rect.top + real.top, real.Width(), real.Height());
    }
    // A triangle pointing away from the track, half the bar's breadth wide and a quarter high.
    const float breadth = Breadth();
    const float half = breadth / 4;
    const float height = breadth / 4;
    const float cx = (button.left + button.right) / 2;
    const float cy = (button.top + button.bottom) / 2;
    const float tip = pointsToStart ? cy - height / 2 : cy + height / 2;
    const float base = pointsToStart ? cy + height / 2 : cy - height / 2;
    LPointF axis[3] = {{cx - half, base}, {cx + half, base}, {cx, tip}};
    LPointF points[3];
    for (int i = 0; i < 3; ++i) {
        const float px = m_vertical ? axis[i].x : axis[i].y;
        const float py = m_vertical ? axis[i].y : axis[i].x;
        points[i] = LPointF{m_rect.left + px, m_rect.top + py};
    }
    LGdipPath path;
    path.AddLines(points, 3);
    path.CloseFigure();
    graphics.FillPathColour(!enabled ? kArrowDisabled : held ? kArrowHeld : kArrowNormal, path);
}

void LScrollBarWidget::Draw(LGraphics& graphics)
{
    graphics.SetAntiAlias(false);
    graphics.FillRectColour(m_background, m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height());
    DrawButton(graphics, m_startButton, kBarPartStart, m_canGoBack != 0, true);
    DrawButton(graphics, m_endButton, kBarPartEnd, m_canGoForward != 0, false);
    if (m_canGoBack || m_canGoForward) {
        LRectF thumb = m_thumb;
        thumb.left += 2;
        thumb.right -= 2;
        const LRectF real = ToBar(thumb);
        const bool hovered = m_hoveredPart == kBarPartThumb && m_action != kBarDragThumb;
        graphics.FillRectColour(hovered ? kThumbHovered : kThumbNormal, m_rect.left + real.left, m_rect.top + real.top,
                                real.Width(), real.Height());
    }
    graphics.SetAntiAlias(true);
}

void LFillWidget::Draw(LGraphics& graphics)
{
    graphics.SetAntiAlias(false);
    graphics.FillRectColour(m_background, m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height());
    graphics.SetAntiAlias(true);
}
