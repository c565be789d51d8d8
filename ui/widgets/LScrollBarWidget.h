// Scroll-bar widgets: a track with a start and an end arrow button and a thumb. The bar shows a scroll
// position (0 or negative) within a total length; pressing a part starts an action (drag the thumb,
// hold an arrow, page) and notifies the parent, which applies it to its offset. A held arrow repeats
// after 500 ms and then every 40 ms.
#pragma once

#include "ui/widgets/LWidget.h"
#include "ui/window/LCallbackBase.h"

class LScrollBarWidget;

// The bar's state record (request 0x10000103, 20 bytes).
struct ScrollBarState {
    int32_t action;
    float total;
    float page;
    float position;
    float thumbFraction;
};

// Actions of a bar.
enum ScrollBarAction : int32_t {
    kBarIdle = 0,
    kBarDragThumb = 1,
    kBarHoldStart = 2,
    kBarHoldEnd = 4,
    kBarPageBack = 6,
    kBarPageForward = 8,
};

// Parts of a bar under the pointer.
enum ScrollBarPart : int32_t {
    kBarPartThumb = 0,
    kBarPartStart = 1,
    kBarPartEnd = 2,
    kBarPartNone = 3,
};

constexpr uint32_t kReqBarReset = 0x06000102;
constexpr uint32_t kReqBarSetPosition = 0x0E000101;
constexpr uint32_t kReqBarState = 0x10000103;
constexpr uint32_t kReqBarSetTotal = 0x1E000101;
constexpr UINT kBarRepeatDelayMs = 500;
constexpr UINT kBarRepeatIntervalMs = 40;
constexpr UINT_PTR kBarRepeatTimerId = 1000;

class LScrollBarRepeatTimer : public LCallbackBase {
public:
    explicit LScrollBarRepeatTimer(LScrollBarWidget* owner) : m_owner(owner) {}
    void OnCallback(UINT_PTR id) override;

private:
    LScrollBarWidget* m_owner;
};

class LScrollBarWidget : public LWidget {
public:
    LScrollBarWidget(LContainerWidget* parent, int32_t id, bool vertical);

    void Draw(LGraphics& graphics) override;
    int HandleRequest(WidgetRequest request) override;
    int HandleEvent(WidgetEvent event) override;
    // A bar lies over its scroll widget's view, outside the scrolled content: its area is invalidated
    // without the content offsets.
    void InvalidateRect(const LRectF& rect) override { InvalidateRectUnclipped(rect); }
    void Invalidate() override { InvalidateUnclipped(); }

    // Operations a bar adds.
    virtual void OnPress(int32_t x, int32_t y);
    virtual void OnDrag(int32_t x, int32_t y);
    virtual void UpdateGeometry();
    virtual void SetPosition(int32_t position);

    // The repeat timer fired.
    void OnRepeat();

    bool IsVertical() const { return m_vertical; }
    ScrollBarState State() const { return {m_action, m_total, m_page, m_position, m_thumbFraction}; }
    int32_t HoveredPart() const { return m_hoveredPart; }
    bool CanGoBack() const { return m_canGoBack != 0; }
    bool CanGoForward() const { return m_canGoForward != 0; }
    float Thickness() const { return m_thickness; }
    // Part rectangles in the bar's own coordinates (left and top at 0).
    LRectF StartButton() const { return ToBar(m_startButton); }
    LRectF EndButton() const { return ToBar(m_endButton); }
    LRectF Thumb() const { return ToBar(m_thumb); }
    LScrollBarRepeatTimer& RepeatTimer() { return m_repeatTimer; }

protected:
    // Geometry is kept along the y axis; a horizontal bar swaps the axes on the way in and out.
    LRectF ToBar(const LRectF& rect) const;
    void ToAxis(int32_t x, int32_t y, float& across, float& along) const;
    float Length() const;
    float Breadth() const;
    int32_t PartAt(float along, float across) const;
    LRectF PartRect(int32_t part) const;
    // Invalidates a part given in axis coordinates.
    void InvalidateAxisRect(const LRectF& rect);
    void EndAction();
    void PointerLeft();
    void DrawButton(LGraphics& graphics, const LRectF& button, int32_t part, bool enabled, bool pointsToStart);

    float m_total = 0;
    float m_visibleFraction = 1.0f;
    float m_thickness = 0;
    float m_position = 0;
    float m_page = 0;
    float m_thumbFraction = 0;
    uint8_t m_canGoBack = 0;
    uint8_t m_canGoForward = 1;
    int32_t m_hoveredPart = kBarPartNone;
    LRectF m_startButton = {0, 0, 0, 0};
    LRectF m_endButton = {0, 0, 0, 0};
    LRectF m_thumb = {0, 0, 0, 0};
    LRectF m_dragThumb = {0, 0, 0, 0};
    float m_dragX = 0;
    float m_dragY = 0;
    int32_t m_action = kBarIdle;
    LScrollBarRepeatTimer m_repeatTimer;
    bool m_vertical;
};

// The vertical bar (start button at the top).
class LPrimaryScrollBarWidget : public LScrollBarWidget {
public:
    LPrimaryScrollBarWidget(LContainerWidget* parent, int32_t id) : LScrollBarWidget(parent, id, true) {}
};

// The horizontal bar (start button at the left).
class LSecondaryScrollBarWidget : public LScrollBarWidget {
public:
    LSecondaryScrollBarWidget(LContainerWidget* parent, int32_t id) : LScrollBarWidget(parent, id, false) {}
};

// A widget that fills its rectangle with its background colour.
class LFillWidget : public LWidget {
public:
    using LWidget::LWidget;
    void Draw(LGraphics& graphics) override;
    void InvalidateRect(const LRectF& rect) override { InvalidateRectUnclipped(rect); }
    void Invalidate() override { InvalidateUnclipped(); }
};
