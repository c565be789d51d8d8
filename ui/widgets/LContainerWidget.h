// A widget that holds child widgets: hit testing, hover tracking, the tooltip child, pointer capture,
// keyboard focus and tab order, invalidation and clipped drawing. Children are kept in a singly linked
// list in drawing order (later children lie on top). Removing children while an event is dispatched
// into the container is deferred until the dispatch returns, so no widget is deleted while its own
// handler runs.
#pragma once

#include "ui/widgets/LWidget.h"
#include "ui/window/LCallbackBase.h"

class LContainerWidget;

// The container's timer sink: command 1000 shows the tooltip, 1001 hides it.
class LWidgetTimerSink : public LCallbackBase {
public:
    explicit LWidgetTimerSink(LContainerWidget* owner) : m_owner(owner) {}
    void OnCallback(UINT_PTR id) override;

private:
    LContainerWidget* m_owner;
};

constexpr UINT_PTR kTooltipShowCommand = 1000;
constexpr UINT_PTR kTooltipHideCommand = 1001;
constexpr UINT kTooltipDelayMs = 500;
// The pixels one arrow click of a scroll bar moves.
constexpr int32_t kDefaultScrollStep = 20;

class LContainerWidget : public LWidget {
public:
    LContainerWidget(LContainerWidget* parent, int32_t id);
    LContainerWidget(LContainerWidget* parent, int32_t id, const LRectF& rect);
    ~LContainerWidget() override;

    void Draw(LGraphics& graphics) override;
    bool SetCapture(WidgetHandle handle) override;
    bool ReleaseCapture() override;
    bool HasCapture(WidgetHandle handle) override;
    int HandleRequest(WidgetRequest request) override;
    int HandleEvent(WidgetEvent event) override;
    void OnDestroying() override;
    void InvalidateChildRect(const LRectF& rect) override;
    void InvalidateChildRectUnclipped(const LRectF& rect) override;

    // Operations a container adds.
    // A child's notification; passed up unchanged (the host window makes it a command).
    virtual void ChildNotify(int32_t childId, int32_t code);
    // Asks the host to move already painted pixels of the rectangle (own coordinates) by amount.
    virtual void ScrollChildRect(bool horizontal, int32_t amount, const LRectF& rect);
    // The total scroll offset of all ancestors.
    virtual int32_t GetScrollOffsetX();
    virtual int32_t GetScrollOffsetY();
    virtual void SetVerticalScrollEnabled(bool) {}
    // Shows the text as the child's tooltip, placed as if the pointer stood at the child's centre.
    virtual void ShowChildTooltip(int32_t childId, const wchar_t* text);
    // Arranges the children after a size change.
    virtual void Layout() {}
    // Hands a key event to the focused child; 0 when no child has the focus.
    virtual int HandleKeyEvent(WidgetEvent event);
    // Stores the clip flag and passes it up to every ancestor.
    virtual void SetClipChildren(bool clip);

    // The child at the point (own coordinates): the last visible child containing it, else the nearest
    // within half a character width (a later child wins a tie); null when none.
    LWidget* ChildAt(float x, float y);
    // Removes every child: deleted at once, or after the running dispatch into the container ends.
    void DeleteAllChildren();
    // Hands the event to the child with the dispatch depth raised around it.
    int DispatchToChild(LWidget* child, WidgetEvent event);
    // Moves the focus to the next (previous) widget in tab order; Tab wraps, arrows do not and pass
    // over widgets that are not arrow-key stops. 1 when the focus moved.
    int MoveFocusByKeyboard(bool forward, bool arrows);

    // Tooltips through the tooltip child (none while its handle is 0).
    void SetTooltipChild(WidgetHandle handle) { m_tooltipHandle = handle; }
    WidgetHandle TooltipChild() const { return m_tooltipHandle; }
    void ShowTooltipText(const wchar_t* text);
    void HideTooltip();
    void PlaceTooltip();
    // Timer commands of the sink.
    void OnTimerCommand(UINT_PTR command);

    LWidget* FirstChild() const { return m_firstChild; }
    LWidget* LastChild() const;
    LWidget* FindChild(int32_t id) const;
    WidgetHandle FocusHandle() const { return m_focusHandle; }
    WidgetHandle CaptureHandle() const { return m_captureHandle; }
    bool IsCaptureActive() const { return m_captureActive != 0; }
    bool HasFocusCue() const { return m_focusCue != 0; }
    bool ClipsChildren() const { return m_clipChildren != 0; }
    int32_t ScrollStep() const { return m_scrollStep; }
    int32_t DispatchDepth() const { return m_dispatchDepth; }
    int32_t TooltipOwnerId() const { return m_tooltipOwnerId; }
    LWidgetTimerSink& TimerSink() { return m_timerSink; }

protected:
    friend void AddChildWidget(LContainerWidget* container, LWidget* widget);

    void AppendChild(LWidget* widget);
    // Hover tracking of a pointer move.
    int TrackHover(WidgetEvent event);
    int PointerLeft();
    // Unregisters, runs OnDestroying and deletes one widget.
    static void DestroyWidget(LWidget* widget);
    void RunDeferredDeletions();
    // Draws the children into the context whose transform is already moved to the container's origin;
    // area is the repaint area in the container's coordinates.
    void DrawChildren(LGraphics& graphics, const LRectF& area, const LRectF* clipBounds);

    LWidgetTimerSink m_timerSink;
    LWidget* m_firstChild = nullptr;
    LWidget* m_deferred = nullptr;
    int32_t m_dispatchDepth = 0;
    WidgetHandle m_captureHandle = 0;
    uint8_t m_captureActive = 0;
    WidgetHandle m_focusHandle = 0;
    uint8_t m_focusCue = 0;
    int32_t m_scrollStep = kDefaultScrollStep;
    uint8_t m_clipChildren = 1;
    int32_t m_tooltipOwnerId = -1;
    WidgetHandle m_tooltipHandle = 0;
    int32_t m_lastPointerX = 0;
    int32_t m_lastPointerY = 0;
    uint8_t m_textHint = 1;
};

// The parent of every unattached widget; its parent is itself. It forwards nothing, invalidates nothing
// and drops child notifications.
class LRootWidget : public LContainerWidget {
public:
    static LRootWidget& Instance();
    void NotifyParent() override {}
    void NotifyParent(int32_t) override {}
    float CharWidthsToPixels(float) override { return 0; }
    float CharHeightsToPixels(float) override { return 0; }
    LRectF GetScreenRect() override { return LRectF{0, 0, 0, 0}; }
    bool SetCapture(WidgetHandle) override { return false; }
    bool ReleaseCapture() override { return false; }
    bool HasCapture(WidgetHandle) override { return false; }
    void SetFocus(WidgetHandle, bool) override {}
    void InvalidateRect(const LRectF&) override {}
    void Invalidate() override {}
    void InvalidateRectUnclipped(const LRectF&) override {}
    void InvalidateUnclipped() override {}
    void InvalidateChildRect(const LRectF&) override {}
    void InvalidateChildRectUnclipped(const LRectF&) override {}
    void ChildNotify(int32_t, int32_t) override {}
    void ScrollChildRect(bool, int32_t, const LRectF&) override {}
    int32_t GetScrollOffsetX() override { return 0; }
    int32_t GetScrollOffsetY() override { return 0; }
    void ShowChildTooltip(int32_t, const wchar_t*) override {}
    void SetClipChildren(bool clip) override { m_clipChildren = clip ? 1 : 0; }

private:
    LRootWidget();
};

// The intersection of two rectangles in out; false (out untouched) when they do not overlap.
bool IntersectWidgetRects(const LRectF& a, const LRectF& b, LRectF& out);
