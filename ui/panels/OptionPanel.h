// The base of the collapsible panels stacked in the editor's side area: a child dialog with a header
// bar (title, collapse, delete, dock and undock buttons), a content area the concrete panel lays out,
// and a floating window of its own. Under Wine the content is not made while the panel's window is
// being initialised but by the host that adds the panel, once the window exists (EnsureContent).
#pragma once

#include "foundation/text/LString.h"
#include "ui/dialogs/LChildDialog.h"
#include <cstdint>
#include "ui/panels/OptionPanelContainer.h"
#include "ui/panels/OptionPanelParts.h"

// Item ids of the panel's own parts.
constexpr int kPanelSeparatorTop = 200;
constexpr int kPanelSeparatorBottom = 201;
// The smallest floating window.
constexpr int kPanelMinimumSize = 56;

class OptionPanel : public LChildDialog {
public:
    // headerStyle bit 0: a bold title.
    OptionPanel(int panelId, const wchar_t* title, int headerStyle);
    ~OptionPanel() override;

    void OnInitDialog() override;
    void OnDestroy() override;
    void Layout(int x, int y, int width, int height) override;

    virtual void Activate() {}
    virtual void SetCollapsible(bool collapsible);
    virtual void SetCollapsed(bool collapsed);
    virtual void SetHighlighted(bool highlighted);
    // Makes the panel's controls.
    virtual void PrepareContent() = 0;
    // Places the controls in the content area.
    virtual void LayoutContent(int x, int y, int width, int height) = 0;
    virtual void DestroyContent() {}

    // Makes the content once, when it was not made at initialisation (under Wine); hosts call it
    // after the panel's window exists.
    void EnsureContent();
    bool HasContent() const { return m_contentPrepared; }

    void SetTitle(const wchar_t* text);
    const wchar_t* Title() const { return m_title.Text(); }
    // Shows or hides the panel, and its floating window with it while it floats.
    void Show(bool show);
    // The floating window's minimum: the width when above 55, the height + 56 when that is above 55.
    void SetContentSize(int width, int height);
    // The header height when collapsed, else header and content.
    int GetHeight() const;
    // Shows or hides every child but the header.
    void ShowContent(bool show);
    // Enables or disables every child but the header.
    void EnableContent(bool enable);

    // Handles a header notification (the panel's sink forwards it here).
    void OnHeaderNotification(int code, uintptr_t wparam, intptr_t lparam);

    // Floating: the panel moves into its container window at the screen rectangle, owned by host.
    bool Float(HWND host, int x, int y, int width, int height);
    // Leaves the floating window; the caller creates the panel again in its dock.
    void EndFloating();

    int PanelId() const { return m_panelId; }
    bool IsCollapsed() const { return m_collapsed; }
    bool IsCollapsible() const { return m_collapsible; }
    bool IsDeletable() const { return m_deletable; }
    void SetDeletable(bool deletable) { m_deletable = deletable; }
    bool IsDockable() const { return m_dockable; }
    void SetDockable(bool dockable) { m_dockable = dockable; }
    bool IsHighlighted() const { return m_highlighted; }
    bool IsFloating() const { return m_floating; }
    bool IsPanelVisible() const { return m_visible; }
    int HeaderHeight() const { return m_headerHeight; }
    void SetHeaderHeight(int pixels) { m_headerHeight = pixels; }
    int ContentHeight() const { return m_contentHeight; }
    void SetContentHeight(int pixels) { m_contentHeight = pixels; }
    int CurrentHeight() const { return m_currentHeight; }
    POINT FloatingPosition() const { return m_floatingPosition; }
    OptionPanel* NextPanel() const { return m_nextPanel; }
    void SetNextPanel(OptionPanel* next) { m_nextPanel = next; }
    OptionPanelHeader& Header() { return m_header; }
    OptionPanelContainer& Container() { return m_container; }
    const wchar_t* TooltipText(OptionPanelHeader::Button button) const;
    // The header's tooltip takes the text of the button under the mouse.
    void UpdateHeaderTooltip(OptionPanelHeader::Button button);

private:
    class Sink {
    public:
        explicit Sink(OptionPanel* panel) : m_panel(panel) {}
        void Notify(int code, uintptr_t wparam, intptr_t lparam)
        {
            m_panel->OnHeaderNotification(code, wparam, lparam);
        }

    private:
        OptionPanel* m_panel;
    };
    static INT_PTR OnLibraryNotification(LWindow* window, const LMessageParams* params, LHandlerData* data);
    int FloatingClientHeight() const;

    Sink m_sink;
    OptionPanel* m_nextPanel = nullptr;
    bool m_visible = true;
    bool m_collapsed = true;
    bool m_collapsible = true;
    wchar_t m_collapseTip[260] = L"Collapse/Expand";
    HWND m_collapseTooltip = nullptr;
    bool m_deletable = true;
    wchar_t m_deleteTip[260] = L"Delete";
    HWND m_deleteTooltip = nullptr;
    bool m_dockable = false;
    wchar_t m_dockTip[260] = L"Dock";
    wchar_t m_undockTip[260] = L"Undock";
    LString m_title;
    int m_headerStyle;
    OptionPanelSeparator m_separators[2];
    OptionPanelHeader m_header;
    int m_headerHeight = 0;
    int m_panelId;
    int m_contentHeight = 0;
    OptionPanelContainer m_container;
    int m_currentHeight = 0;
    int m_savedHeight = 0;
    bool m_floating = false;
    bool m_highlighted = false;
    bool m_contentPrepared = false;
    bool m_handlersRegistered = false;
    POINT m_floatingPosition = {};
};
