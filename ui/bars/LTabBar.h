// The strip of document tabs above the canvas: one tab per open project with a title, a tooltip, an
// optional badge text and a close button, and a "new tab" button after the last tab. Tabs that do not
// fit scroll with two scroll buttons and an animated glide. Every length is a fraction of the control's
// height. What the user does reaches the owner window as OnCommand calls with the command ids the
// owner configured; the owner then reads the tab concerned from the strip.
#pragma once

#include "ui/controls/LCustomControl.h"
#include "graphics/LFont.h"
#include "ui/window/LTimer.h"

#include <windows.h>

#include <cstdint>

class LTabBar;

// One tab; the strip owns them as a singly linked list in display order.
struct TabBarTab {
    TabBarTab* next = nullptr;
    wchar_t title[260] = {};
    wchar_t tooltip[260] = {}; // empty for none
    wchar_t badge[260] = {};   // small second text right of the title; empty for none
    void* page = nullptr;      // the owner's object for the tab; only compared
    LTabBar* strip = nullptr;
    uint8_t hasCloseButton = 1;
    // Set by the layout, in client coordinates of the strip.
    RECT tabRect = {};
    RECT titleRect = {};
    RECT badgeRect = {};
    RECT closeRect = {};
    int width = 0;

    // Title cut to 259 characters; the other texts empty, the rectangles zero.
    TabBarTab(LTabBar* owner, const wchar_t* text);
};

// The one-shot 10-millisecond timers of the strip, each calling it back with its kind.
class TabBarTimer : public LTimer {
public:
    enum Kind : int { Repeat = 1, Glide = 2 };

    TabBarTimer(LTabBar* owner, int timerKind) : strip(owner), kind(timerKind) {}
    // Kills a pending tick and arms a new one 10 ms from now.
    bool Restart() { return RestartWithCallback(10); }
    void OnTimer(UINT_PTR timerId) override;

    LTabBar* strip;
    int kind;
};

// Command ids sent to the owner; 0 sends nothing (the two new-tab commands are sent also when 0).
struct TabBarCommands {
    uint16_t beforeSelect = 0;
    uint16_t afterSelect = 0;
    uint16_t close = 0;
    uint16_t context = 0;
    uint16_t newTab = 0;
    uint16_t newTabCtrl = 0;
};

class LTabBar : public LBufferedContentControl {
public:
    static constexpr int kGlideSteps = 50;
    static constexpr int kScrollStep = 10;

    LTabBar();
    ~LTabBar() override;

    // Binds the strip to the owner's "LPC" item and lays it out.
    void AttachToDialogItem(LWindow* owner, int id) override;

    // Configuration.
    void SetCommands(const TabBarCommands& commands) { m_commands = commands; }
    void SetCloseButtons(bool on);
    void SetNewTabButton(bool on);
    void SetMiddleClickCloses(bool on) { m_middleClickCloses = on ? 1 : 0; }
    // Every tab gets the width in fixed mode; otherwise each is as wide as its texts.
    void SetFixedTabWidth(bool on, int fixedWidth);
    // A shortcut code (virtual key and modifier bits) named in the selected tab's close tooltip; 0 none.
    void SetCloseShortcut(int key) { m_closeShortcut = key; }
    // The tooltips of the close buttons and of the new-tab button (259 characters at most).
    void SetCloseTooltip(const wchar_t* text);
    void SetNewTabTooltip(const wchar_t* text);
    // The title font size in text lines; 0 means 1.3.
    void SetTitleFontLines(float lines);

    // Tabs.
    TabBarTab* AddTab(const wchar_t* title, void* page);
    void RemoveTab(TabBarTab* tab);
    void SelectTab(TabBarTab* tab);
    // Copies the text (259 characters at most) when it differs; answers whether it changed.
    bool SetTabTitle(TabBarTab* tab, const wchar_t* text);
    void SetTabTooltip(TabBarTab* tab, const wchar_t* text);
    bool SetTabBadge(TabBarTab* tab, const wchar_t* text);
    // The first tab whose page is the pointer, or null.
    TabBarTab* FindTab(const void* page) const;
    // The width of the tab's title in the title font, in pixels (0 for an empty title).
    int MeasureTitle(const TabBarTab* tab);

    TabBarTab* FirstTab() const { return m_tabs; }
    int TabCount() const;
    TabBarTab* SelectedTab() const { return m_selected; }
    TabBarTab* HotTab() const { return m_hot; }
    TabBarTab* PressedTab() const { return m_pressed; }
    TabBarTab* HotCloseTab() const { return m_hotClose; }
    TabBarTab* PressedCloseTab() const { return m_pressedClose; }
    // The tab whose close button was released last, and the tab right-clicked last.
    TabBarTab* ClosedTab() const { return m_closed; }
    TabBarTab* ContextTab() const { return m_contextTab; }
    bool IsSelectedTabVisible() const { return m_selectedVisible != 0; }
    bool IsNewTabHot() const { return m_newTabHot != 0; }
    bool IsNewTabPressed() const { return m_newTabPressed != 0; }
    const RECT& NewTabRect() const { return m_newTabRect; }

    // Layout and scrolling.
    void LayoutTabs();
    void ScrollIntoView(TabBarTab* tab);
    void GlideTo(TabBarTab* tab);
    int ScrollOffset() const { return m_offset; }
    int LargestScroll() const { return m_largestScroll; }
    int TotalTabWidth() const { return m_totalWidth; }
    bool TabsOverflow() const { return m_overflow != 0; }
    // Where tabs stop being visible on the right.
    int VisibleLimit() const;
    bool IsLeftScrollShown() const { return m_overflow && m_offset < 0; }
    bool IsRightScrollShown() const { return m_overflow && m_offset > -m_largestScroll; }
    RECT LeftScrollRect() const;
    RECT RightScrollRect() const;
    bool IsLeftScrollPressed() const { return m_leftPressed != 0; }
    bool IsRightScrollPressed() const { return m_rightPressed != 0; }
    bool IsGliding() const { return m_glideStep >= 1 && m_glideStep <= m_glideSteps; }
    int GlideTarget() const { return m_glideTarget; }
    // One tick of a timer: repeat scrolling (kind 1) or a glide step (kind 2).
    void OnTimerStep(int kind);

    // Metrics from the control's height b, rounded halves away from zero after the minimum of 1.
    int GetTabHeight() const;        // max(0.78 b, 1)
    int GetUnselectedTabTop() const; // max(0.15 b, 1)
    int GetSelectedTabTop() const;   // max(0.05 b, 1)
    int GetTabMargin() const;        // max(0.1 b, 1)
    int GetMetric10() const;         // 0.1 b: the bottom band
    int GetMetric90() const;         // 0.9 b: scroll button width
    int GetMetric120() const;        // 1.2 b
    int GetMetric3() const;          // max(0.03 b, 1): top of the scroll button shapes
    int GetCloseButtonSize() const;  // max(0.7 (tab height - 2 margin), 1)
    int GetCloseButtonGap() const;   // max(0.2 (tab height - 2 margin), 1)
    int GetNewTabButtonSize() const; // 0.7 b with close buttons on, else 0

    // Colours (COLORREF) by the dark skin and the control's enabled state; system colours read at
    // each call.
    bool IsSkinned() const;
    COLORREF GetButtonFillColour() const;
    COLORREF GetButtonOutlineColour() const;
    COLORREF GetTabColour() const;
    COLORREF GetSelectedTabBottomColour() const;
    COLORREF GetSelectedTabTopColour() const;
    COLORREF GetTextColour() const;

    // Painting and input.
    void DrawContent(LGraphics& graphics) override;
    void OnMouseMove(int x, int y) override;
    void OnMouseLeave() override;
    void OnLButtonDown(int x, int y) override;
    void OnLButtonUp(int x, int y) override;
    void OnLButtonDblClk(int x, int y) override;
    void OnMButtonDown(int x, int y) override;
    void OnMButtonUp(int x, int y) override;
    void OnRButtonDown(int x, int y) override;
    void OnKillFocus() override;
    void OnSize() override;
    // Ends the pressed states when another window takes the mouse capture.
    LRESULT WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) override;

    // The text the strip's tooltip shows now; empty when it has none.
    const wchar_t* TooltipText() const { return m_tooltipText; }
    HWND TooltipWindow() const { return m_tooltip; }

protected:
    // Visual styles are active: never under Wine. Tests set it to see the themed look.
    uint8_t m_themed = 0;

private:
    int Metric(double factor, bool atLeastOne) const;
    bool IsEnabled() const;
    bool HasCloseButtonArea(const TabBarTab* tab) const;
    bool Contains(const TabBarTab* tab) const;
    void UpdateFonts();
    void ClampOffset();
    void ScrollBy(int delta);
    void GlideToBoundary(bool left);
    void StopScrolling();
    void SendCommand(uint16_t id);
    void ForgetTab(TabBarTab* tab);

    TabBarTab* TabAt(int x, int y) const;
    TabBarTab* CloseAt(int x, int y) const;
    bool IsOverNewTab(int x, int y) const;
    // 1 left, 2 right, 0 none.
    int ScrollButtonAt(int x, int y) const;
    // Shows the text as the strip's tooltip; an empty text removes the tool.
    void UpdateTooltip(const wchar_t* text);
    void RemoveTool();

    void DrawTab(LGraphics& graphics, const TabBarTab* tab);
    void DrawClose(LGraphics& graphics, const TabBarTab* tab);
    void DrawNewTabButton(LGraphics& graphics);
    void DrawScrollButton(LGraphics& graphics, bool left);
    COLORREF BackgroundColour() const;

    int m_id = 0;
    TabBarTab* m_tabs = nullptr;
    TabBarTab* m_selected = nullptr;
    TabBarTab* m_hot = nullptr;
    TabBarTab* m_pressed = nullptr;
    TabBarTab* m_closed = nullptr;
    TabBarTab* m_contextTab = nullptr;
    TabBarTab* m_hotClose = nullptr;
    TabBarTab* m_pressedClose = nullptr;
    uint8_t m_selectedVisible = 0;
    uint8_t m_closeButtons = 0;
    uint8_t m_middleClickCloses = 0;
    wchar_t m_closeTooltip[260] = L"Close this tab";
    wchar_t m_newTabTooltip[260] = L"Open a new tab";

    uint8_t m_leftHot = 0, m_rightHot = 0;
    uint8_t m_leftPressed = 0, m_rightPressed = 0;
    uint8_t m_leftRepeating = 0, m_rightRepeating = 0;
    int m_offset = 0; // 0 or negative
    float m_titleLines = 0.0f;
    int m_glideStart = 0;
    int m_glideTarget = 0;
    int m_glideSteps = 0;
    int m_glideStep = 0;
    TabBarTimer m_repeatTimer{this, TabBarTimer::Repeat};
    TabBarTimer m_glideTimer{this, TabBarTimer::Glide};

    RECT m_newTabRect = {};
    uint8_t m_newTabOn = 0, m_newTabHot = 0, m_newTabPressed = 0;
    uint8_t m_fixedWidthMode = 0;
    int m_fixedWidth = 0;
    TabBarCommands m_commands;
    int m_closeShortcut = 0;

    // Results of the last layout.
    int m_totalWidth = 0;
    int m_largestScroll = 0;
    uint8_t m_overflow = 0;

    LFont m_titleFont;
    LFont m_badgeFont;
    float m_fontScale = 0.0f; // the title font's scale when it was made

    HWND m_tooltip = nullptr; // the owner's tooltip control for the strip, made at first use
    HWND m_ownerWindow = nullptr;
    uint8_t m_toolAdded = 0;
    wchar_t m_tooltipText[260] = {};
};
