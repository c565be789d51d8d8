// A container whose children live on a content plane larger than the widget: it owns a vertical and a
// horizontal scroll bar and a corner square (drawn and fed events by the scroll widget itself, not in
// its child list), keeps the scroll offsets (0 or negative: content point = view point - offset),
// translates pointer coordinates and invalidations between view and content, scrolls painted pixels
// through the host when an offset changes, and reacts to the wheel.
#pragma once

#include "ui/widgets/LContainerWidget.h"
#include "ui/widgets/LScrollBarWidget.h"

constexpr uint32_t kReqVerticalOffset = 0x0C000102;
constexpr uint32_t kReqHorizontalOffset = 0x0C000103;
constexpr uint32_t kReqSetVerticalOffset = 0x0E000102;
constexpr uint32_t kReqSetHorizontalOffset = 0x0E000103;
constexpr uint32_t kReqLastBarNotification = 0x10000401;
constexpr uint32_t kReqSetChildrenFirst = 0x1A000102;
constexpr COLORREF kScrollCornerColour = 0x404040;

// The last bar notification (request 0x10000401): axis 1 vertical, 2 horizontal, 0 none.
struct ScrollNotification {
    int32_t axis;
    int32_t id;
};

class LScrollWidget : public LContainerWidget {
public:
    using LContainerWidget::LContainerWidget;

    void Draw(LGraphics& graphics) override;
    int HandleRequest(WidgetRequest request) override;
    int HandleEvent(WidgetEvent event) override;
    void OnCreated() override;
    void OnDestroying() override;
    void InvalidateChildRect(const LRectF& rect) override;
    void ChildNotify(int32_t childId, int32_t code) override;
    void ScrollChildRect(bool horizontal, int32_t amount, const LRectF& rect) override;
    int32_t GetScrollOffsetX() override;
    int32_t GetScrollOffsetY() override;
    void SetVerticalScrollEnabled(bool enabled) override { m_verticalEnabled = enabled ? 1 : 0; }
    void ShowChildTooltip(int32_t childId, const wchar_t* text) override;
    // Measures the content and updates the bars.
    void Layout() override;

    // Which bars the content needs.
    virtual void ComputeBars(bool& vertical, bool& horizontal);
    // The content extent: the union of the visible children's rectangles from an empty rectangle at
    // 0, 0, with left and top then set to 0.
    virtual void MeasureContent();

    // Shows or hides the bars for the content and places them; clamps the offsets.
    void UpdateBars();
    // The own rectangle less the shown bars (parent coordinates).
    LRectF ViewRect() const;
    // The bar thickness: 3 character widths, whole pixels.
    float BarThickness();

    int32_t OffsetX() const { return m_offsetX; }
    int32_t OffsetY() const { return m_offsetY; }
    bool IsVerticalBarShown() const { return m_verticalShown != 0; }
    bool IsHorizontalBarShown() const { return m_horizontalShown != 0; }
    const LRectF& ContentExtent() const { return m_content; }
    LScrollBarWidget* VerticalBar() const { return m_verticalBar; }
    LScrollBarWidget* HorizontalBar() const { return m_horizontalBar; }
    LFillWidget* Corner() const { return m_corner; }

protected:
    // Clamps an offset to the content for a view length; the bounds of step 3 of the bar update.
    int32_t ClampOffset(bool vertical, int32_t offset) const;
    void SetOffset(bool vertical, int32_t offset);
    // Applies the bar's pending action to its offset after it notified.
    void ApplyBarAction(bool vertical);
    // The shown bar at the point (own coordinates), or null.
    LScrollBarWidget* BarAt(int32_t x, int32_t y) const;
    int DispatchToBar(LScrollBarWidget* bar, WidgetEvent event);
    int HandleWheel(WidgetEvent event, bool vertical);
    void ScrollIntoView(const LWidget* child);

    LRectF m_content = {0, 0, 0, 0};
    uint8_t m_verticalShown = 0;
    uint8_t m_horizontalShown = 0;
    LScrollBarWidget* m_verticalBar = nullptr;
    LScrollBarWidget* m_horizontalBar = nullptr;
    LFillWidget* m_corner = nullptr;
    int32_t m_offsetX = 0;
    int32_t m_offsetY = 0;
    WidgetHandle m_verticalHandle = 0;
    WidgetHandle m_horizontalHandle = 0;
    WidgetHandle m_cornerHandle = 0;
    ScrollNotification m_lastNotification = {0, 0};
    uint8_t m_childrenFirst = 0;
    uint8_t m_verticalEnabled = 1;
};

constexpr int32_t kScrollContentChildId = 10;
constexpr uint32_t kReqRunLayout = 0x060007EA;
constexpr uint32_t kReqContentHeight = 0x1C000101;

// The scroll widget of lists: one content child (id 10) whose height follows its measured height, and
// only a vertical bar.
class LScrollContentWidget : public LScrollWidget {
public:
    using LScrollWidget::LScrollWidget;

    // Creates the content child (id 10) and returns its handle; the list widget's module supplies it.
    virtual WidgetHandle CreateContent() { return 0; }
    void OnCreated() override;
    void Layout() override;
    void ComputeBars(bool& vertical, bool& horizontal) override;
    int HandleRequest(WidgetRequest request) override;

    WidgetHandle ContentHandle() const { return m_contentHandle; }

protected:
    WidgetHandle m_contentHandle = 0;
};
