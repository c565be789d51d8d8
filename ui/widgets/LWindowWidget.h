// The window widget: the top of a widget tree, bound to one real child window (a custom control of
// class "LPC" in a dialog). It turns the control's messages into widget events, widget invalidations
// into window invalidations, keeps the keyboard focus and the pointer capture for the whole tree,
// converts character units through the dialog, scrolls painted pixels for scroll widgets and raises
// accessibility events. Until a dialog attaches it, notifications, conversions and window operations
// do nothing.
#pragma once

#include "ui/controls/LCustomControl.h"
#include "ui/widgets/LContainerWidget.h"
#include "ui/window/LAccessible.h"

class LWindow;
class LWindowWidgetBase;
class LWidgetDialog;

// The custom control that hosts a window widget and forwards its input to it.
class LWidgetHostPart : public LImeCustomControl {
public:
    explicit LWidgetHostPart(LWindowWidgetBase* widget) : m_widget(widget) {}

    // Binds to the item and asks the dialog for all keys.
    void AttachToDialogItem(LWindow* owner, int id) override;
    void Paint(LGraphics& graphics) override;
    void OnMouseLeave() override;
    void OnMouseMove(int x, int y) override;
    void OnLButtonDown(int x, int y) override;
    void OnLButtonUp(int x, int y) override;
    void OnRButtonDown(int x, int y) override;
    void OnRButtonUp(int x, int y) override;
    void OnLButtonDblClk(int x, int y) override;
    void OnMouseWheel(int x, int y, int delta) override;
    void OnMouseHWheel(int x, int y, int delta) override;
    bool OnKeyPress(int key) override;
    bool OnKeyDown(int key) override;
    void OnKeyUp(int key) override;
    void OnChar(int character) override;
    void OnKillFocus() override;
    void OnSize() override;

    LWindowWidgetBase* Widget() const { return m_widget; }

private:
    int Send(uint32_t code, int x, int y);

    LWindowWidgetBase* m_widget;
};

class LWindowWidgetBase : public LContainerWidget {
public:
    // Registered at once: a window widget always has a handle.
    LWindowWidgetBase();
    ~LWindowWidgetBase() override;

    void Draw(LGraphics& graphics) override;
    void NotifyParent() override;
    void NotifyParent(int32_t code) override;
    float CharWidthsToPixels(float n) override;
    float CharHeightsToPixels(float n) override;
    LRectF GetScreenRect() override;
    bool SetCapture(WidgetHandle handle) override;
    bool ReleaseCapture() override;
    void SetFocus(WidgetHandle handle, bool set) override;
    int HandleRequest(WidgetRequest request) override;
    int HandleEvent(WidgetEvent event) override;
    void OnDestroying() override;
    void Invalidate() override;
    void InvalidateChildRect(const LRectF& rect) override;
    void InvalidateChildRectUnclipped(const LRectF& rect) override;
    void ChildNotify(int32_t childId, int32_t code) override;
    void ScrollChildRect(bool horizontal, int32_t amount, const LRectF& rect) override;
    int32_t GetScrollOffsetX() override { return 0; }
    int32_t GetScrollOffsetY() override { return 0; }
    void SetClipChildren(bool clip) override { m_clipChildren = clip ? 1 : 0; }

    // Binding to the dialog item (the dialog calls these while it initialises).
    void AttachToDialog(LWindow* owner, uint16_t controlId);
    void Detach();
    bool IsAttached() const { return m_owner != nullptr; }
    LWindow* OwningWindow() const { return m_owner; }
    uint16_t ControlId() const { return m_controlId; }
    LWidgetHostPart& HostPart() { return m_hostPart; }
    LAccessibilityBinding& Accessibility() { return m_accessibility; }
    // The host control's window (null when none).
    HWND HostWindow() const { return m_hostPart.Handle(); }

protected:
    // The owning window's command (id, code), as a control's WM_COMMAND.
    void SendOwnerCommand(int32_t id, int32_t code);

    LAccessibilityBinding m_accessibility;
    LWindow* m_owner = nullptr;
    LWidgetHostPart m_hostPart;
    uint16_t m_controlId = 0;
    LWidgetDialog* m_ownedDialog = nullptr;
};

class LWindowWidget : public LWindowWidgetBase {
public:
    // Whether the dialog may end with OK, respectively Cancel.
    virtual bool OnOK() { return true; }
    virtual bool OnCancel() { return true; }
    virtual void ShowHelp() = 0;
};
