// The windowless controls of the toolkit. A widget is a plain object with a rectangle in its parent's
// coordinates, an id, an owner (its parent container) and two colours; it draws itself into the
// owner's drawing context and receives requests and input events from its parent. Widgets refer to
// each other through handles (WidgetHandleTable), never through kept pointers.
#pragma once

#include "ui/widgets/WidgetMessages.h"

#include "foundation/geometry/LGeometry.h"

#include <windows.h>

#include <cstdint>

class LContainerWidget;
class LGraphics;
class WidgetHandleTable;

class LWidget {
public:
    // parent null means the root widget (unattached).
    LWidget(LContainerWidget* parent, int32_t id);
    LWidget(LContainerWidget* parent, int32_t id, const LRectF& rect);
    virtual ~LWidget();
    LWidget(const LWidget&) = delete;
    LWidget& operator=(const LWidget&) = delete;

    // Paints the widget in its parent's coordinates.
    virtual void Draw(LGraphics& graphics) = 0;
    // The parent's ChildNotify (id, 0), respectively (id, code).
    virtual void NotifyParent();
    virtual void NotifyParent(int32_t code);
    // Average character widths and heights in pixels, answered by the host window; 0 unattached.
    virtual float CharWidthsToPixels(float n);
    virtual float CharHeightsToPixels(float n);
    // The rectangle in screen coordinates (empty unattached).
    virtual LRectF GetScreenRect();
    // Pointer capture and keyboard focus for the widget with the handle; all ask the parent.
    virtual bool SetCapture(WidgetHandle handle);
    virtual bool ReleaseCapture();
    virtual bool HasCapture(WidgetHandle handle);
    virtual void SetFocus(WidgetHandle handle, bool set);
    // 1 handled, 0 not, another small number for a record that cannot be used.
    virtual int HandleRequest(WidgetRequest request);
    virtual int HandleEvent(WidgetEvent event);
    // After registration and linking into the parent.
    virtual void OnCreated() {}
    // Just before deletion.
    virtual void OnDestroying() {}
    // A rectangle in the parent's coordinates.
    virtual void InvalidateRect(const LRectF& rect);
    virtual void Invalidate();
    virtual void InvalidateRectUnclipped(const LRectF& rect);
    virtual void InvalidateUnclipped();
    // A rectangle in the widget's own coordinates.
    virtual void InvalidateChildRect(const LRectF& rect);
    virtual void InvalidateChildRectUnclipped(const LRectF& rect);

    // The parent is the null or the root widget: nothing is forwarded upwards.
    bool IsUnattached() const;

    LWidget* Next() const { return m_next; }
    WidgetHandle Handle() const { return m_handle; }
    const LRectF& Rect() const { return m_rect; }
    int32_t Id() const { return m_id; }
    LContainerWidget* Parent() const { return m_parent; }
    bool IsHovered() const { return m_hovered != 0; }
    // The hovered flag is kept by the parent's hover tracking.
    void SetHovered(bool hovered) { m_hovered = hovered ? 1 : 0; }
    bool IsVisible() const { return m_visible != 0; }
    COLORREF BackgroundColour() const { return m_background; }
    COLORREF SecondColour() const { return m_secondColour; }

protected:
    friend class LContainerWidget;
    friend void AddChildWidget(LContainerWidget* container, LWidget* widget);
    friend void UnregisterWidget(LWidget* widget);
    friend WidgetHandle RegisterWidget(LWidget* widget);

    // Request helpers of the base handler.
    int ReadRectRequest(WidgetRequest& request, int sizeMismatchResult);
    int SetRectRequest(WidgetRequest& request);

    LWidget* m_next = nullptr;
    WidgetHandle m_handle = 0;
    WidgetHandleTable* m_table = nullptr;
    LRectF m_rect = {0, 0, 0, 0};
    int32_t m_id = 0;
    LContainerWidget* m_parent = nullptr;
    uint8_t m_hovered = 0;
    uint8_t m_visible = 1;
    COLORREF m_background = 0xFFFFFF;
    COLORREF m_secondColour = 0xFFFFFF;
};

// The table's fallback: handle 0, parent the root; draws and invalidates nothing.
class LNullWidget : public LWidget {
public:
    static LNullWidget& Instance();
    void Draw(LGraphics&) override {}
    void InvalidateRect(const LRectF&) override {}
    void Invalidate() override {}
    void InvalidateRectUnclipped(const LRectF&) override {}
    void InvalidateUnclipped() override {}
    void InvalidateChildRect(const LRectF&) override {}
    void InvalidateChildRectUnclipped(const LRectF&) override {}

private:
    LNullWidget();
};

// Whether the widget is null, the null widget or the root widget.
bool IsNullOrRootWidget(const LWidget* widget);
// The widget of a handle in the process's table (the null widget when it names none).
LWidget* FindWidget(WidgetHandle handle);
// Registers the widget in the process's table and stores its handle; 0 when the table is full.
WidgetHandle RegisterWidget(LWidget* widget);
// Takes the widget's handle out of the table and sets it to 0.
void UnregisterWidget(LWidget* widget);
