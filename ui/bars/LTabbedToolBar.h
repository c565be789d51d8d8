// The main window's tabbed command bar: a row of tabs and, under them, the command buttons of the
// selected tab. Buttons send WM_COMMAND to the parent window; the editor pushes back their states
// (enabled, checked, hidden, label, icon). The leftmost tab, "Menu", opens the window's classic menu
// as a popup; the window's own menu bar is removed once the bar exists.
#pragma once

#include "ui/bars/ShareButtonStrip.h"
#include "ui/controls/LCustomControl.h"
#include "graphics/LFont.h"
#include "graphics/LResourceBitmap.h"
#include "ui/window/LMenu.h"
#include "ui/window/LWindow.h"

#include <windows.h>

#include <cstdint>
#include <memory>
#include <vector>

class LWindow;
class LTabbedToolBar;
class LCustomizeToolbarDialog;

// Declaration flags of ToolBarItemDecl.
constexpr uint8_t kDeclSeparator = 1;
constexpr uint8_t kDeclToggle = 2;
constexpr uint8_t kDeclRadio = 4; // together with kDeclToggle
constexpr uint8_t kDeclSplit = 8;
constexpr uint8_t kDeclDropDown = 128;

// Kind flags of ToolBarItem.
constexpr uint32_t kItemButton = 1;
constexpr uint32_t kItemToggle = 2;
constexpr uint32_t kItemRadio = 4;
constexpr uint32_t kItemSplit = 8;
constexpr uint32_t kItemDropDown = 16;
constexpr uint32_t kItemSeparator = 32;
constexpr uint32_t kItemRightAlign = 64;

// The command id that declares the right-align marker.
constexpr int kRightAlignCommand = 2;
// The command the bar posts to itself to remove the window's menu bar.
constexpr int kRemoveFrameMenuCommand = 123;
constexpr int kToolBarControlId = 2000;
// The custom row's "Customize" button.
constexpr int kCustomizeCommand = 95;
constexpr int kCustomizeIcon = 353;
// The command the beta notice sends to the parent.
constexpr int kBetaNoticeCommand = 9011;

// Flags of ToolBarTab.
constexpr uint8_t kTabCollapsed = 1;
constexpr uint8_t kTabHidden = 2;
constexpr uint8_t kTabDisabled = 8;
constexpr uint8_t kTabCollapsible = 16;
constexpr uint8_t kTabPressed = 32;

// The compact declaration of an item (a static table and the editor's insertions).
struct ToolBarItemDecl {
    uint16_t command;
    int16_t icon; // resource number by absolute value; 0 none
    const wchar_t* label;
    const wchar_t* tooltip;
    uint8_t flags;
    uint8_t reserved; // always 0
};

struct ToolBarTabDecl {
    int command;
    const wchar_t* label; // null ends the table
    const ToolBarItemDecl* items;
    int count;
};

// One button of a row.
struct ToolBarItem {
    int command = 0;
    int alternateCommand = 0;
    int16_t icon = 0;
    int16_t overlayIcon = 0;
    wchar_t label[260] = {};
    wchar_t tooltip[260] = {};
    int x = 0, width = 0, y = 0, height = 0;
    std::unique_ptr<LCachedBitmap> image;        // loaded on first draw
    std::unique_ptr<LCachedBitmap> overlayImage; // likewise
    uint32_t kind = kItemButton;
    bool hot = false;
    bool pressed = false;
    bool arrowPressed = false;
    bool tooltipShown = false;
    bool enabled = true;
    bool drawn = false;
    bool hidden = false;
    bool chevron = false;
    bool clicked = false;
    bool checked = false;
    bool disabled = false;
    int shortcutKey = 0;
    wchar_t shortcutText[260] = {};

    bool IsSeparatorLike() const { return (kind & (kItemSeparator | kItemRightAlign)) != 0; }
    // Drawn, shown, not a separator and enabled.
    bool AnswersMouse() const { return drawn && !hidden && !IsSeparatorLike() && enabled; }
    bool LooksUnavailable() const { return !enabled || disabled; }
    bool IsToggle() const { return (kind & kItemToggle) != 0; }
    bool IsRadio() const { return (kind & kItemRadio) != 0; }
    bool IsSplit() const { return (kind & kItemSplit) != 0; }
    bool IsDropDown() const { return (kind & kItemDropDown) != 0; }
};

// An item may go on the custom row: it has a label and a tooltip, is shown and is no separator.
bool IsCustomizable(const ToolBarItem& item);

struct ToolBarTab {
    int command = 0;
    wchar_t label[260] = {};
    wchar_t tooltip[260] = {};
    std::vector<ToolBarItem> items;
    int x = 0, width = 0;
    int shrink = 0;
    uint8_t flags = 0;

    bool IsVisible() const { return (flags & (kTabCollapsed | kTabHidden)) == 0; }
};

// A feature-search entry made from a button.
struct ToolBarSearchEntry {
    int command;
    const wchar_t* label;
    const wchar_t* tooltip;
    wchar_t category[260];
    int value;
};

// What the bar asks of the application shell.
class ToolBarServices {
public:
    virtual ~ToolBarServices() = default;
    virtual bool IsNewBetaRelease() { return false; }
    virtual void AddFeatureSearchEntries(void*, const ToolBarSearchEntry*, int) {}
};

// Popup menus of the bar, at a point of the parent's client area. A test replaces them.
class ToolBarPopups {
public:
    virtual ~ToolBarPopups() = default;
    // Shows the menu left-aligned (or right-aligned) at the point; the chosen command goes to the parent.
    virtual void Track(LWindow* parent, HMENU menu, int x, int y, bool rightAligned);
};

class LTabbedToolBar : public LGdipCustomControl {
public:
    LTabbedToolBar();
    ~LTabbedToolBar() override;

    // The declared tabs (ends with a null label); the editor completes the "Home" row before Create.
    static ToolBarTabDecl* DeclaredTabs();
    static ToolBarItemDecl* HomeItems(int& count);

    void SetServices(ToolBarServices* services) { m_services = services; }
    void SetPopups(ToolBarPopups* popups) { m_popups = popups; }
    void SetShareStrip(std::unique_ptr<ShareButtonStrip> strip) { m_shareStrip = std::move(strip); }

    bool Create(void* editor, LWindow* parent, const ToolBarTabDecl* tabs = nullptr);
    int BuildTabs(const ToolBarTabDecl* tabs);
    static void ConvertDecl(const ToolBarItemDecl& decl, ToolBarItem& item);

    // Commands and states.
    void SelectTab(int index);
    void ShowTab(int index);
    void ShowFullMenu();
    bool FindItemById(int& tab, int command, int& item) const;
    ToolBarItem* FindItemPreferVisible(int command);
    void InsertItem(int row, const ToolBarItemDecl& decl, int anchor, bool after, int shortcut);
    void SetItemShortcut(ToolBarItem& item, int key);
    void SetShortcutKeys(const LShortcut* table, int count);
    void SetAlternateCommand(int command, int alternate);
    void HideCommand(int command);
    void SetCommandDisabled(int command, bool disabled);
    bool IsCommandEnabled(int command) const;
    void SetCommandChecked(int command, bool checked);
    bool IsCommandChecked(int command) const;
    void SetCommandLabel(int command, const wchar_t* text);
    void SetCommandIcon(int command, int icon);
    void SetPenTooltip(const wchar_t* text);
    void ShowCommandBalloon(int command, const wchar_t* text, const wchar_t* title);
    bool GetItemAnchor(int command, int& x, int& y, int& width, int& height);
    bool HandleKeyMessage(UINT message, WPARAM key);
    void SetAltGesture(bool active);
    void AddSearchEntries(void* index);
    HMENU GetMenu();
    void PlaceInWindow(int& y, int width);

    // The custom row (tab 0). Customize runs the Customize Toolbar dialog over the parent and, when
    // it ends with OK, stores the chosen commands as "Items" of "TabbedToolBar" ("2057,2063,")
    // and rebuilds the row; true when it ended with OK.
    bool Customize(HWND parent);
    // Rebuilds the custom row: "Customize", the right-align marker and the chevron, with the stored
    // commands (-1 a separator) inserted before the marker.
    void ApplyCustomItems();
    // Copies of the items that may be chosen (every row but the custom one, each command once) and
    // of the custom row's current choice.
    void CollectCustomizeItems(std::vector<ToolBarItem>& candidates, std::vector<ToolBarItem>& current) const;

    // Layout.
    void UpdateMetrics();
    int GetTabWidth(int index);
    int GetTabsWidth();
    // Fits the tabs into the room left of the right-hand reserve and gives them their x.
    void FitTabs();
    // Places the items of the current row and marks those that fit as drawn.
    void LayoutRow(int tabIndex);
    int HitTestTab(int x, int y, bool released) const;
    // The point lies in the visible, enabled tab's rectangle grown by the margin (edges included).
    bool IsInTab(int index, int x, int y, int margin) const;
    // The item of the current row under the point, or -1; onArrow tells the arrow part of a split button.
    int HitTestItem(int x, int y, bool* onArrow) const;
    void ShowOverflowMenu();

    // Accessors for the editor and for tests.
    int CurrentTab() const { return m_currentTab; }
    int TabCount() const { return static_cast<int>(m_tabs.size()); }
    ToolBarTab& Tab(int index) { return m_tabs[index]; }
    int AltMenuState() const { return m_altMenuState; }
    bool AltReleased() const { return m_altReleased; }
    int TabRowHeight() const { return m_tabRowHeight; }
    int ItemRowHeight() const { return m_itemRowHeight; }
    int IconHeight() const { return m_iconHeight; }
    int TabHeight() const { return m_tabHeight; }
    int TabGap() const { return m_tabGap; }
    int HotTab() const { return m_hotTab; }
    int PressedTab() const { return m_pressedTab; }
    HWND TooltipWindow() const { return m_tooltip; }
    const wchar_t* TooltipText() const { return m_tooltipText; }
    LWindow* Parent() const { return m_parent; }
    int EmphasisedTab() const { return m_emphasisedTab; }
    int HelpButtonX() const { return m_helpX; }
    int HelpMenuButtonX() const { return m_helpMenuX; }
    bool IsBetaNoticeShown() const { return m_betaShown; }
    RECT BetaNoticeRect() const { return m_betaRect; }
    COLORREF BandColour() const { return m_bandColour; }
    COLORREF OutlineColour() const { return m_outlineColour; }

    // Mouse and painting.
    void Paint(LGraphics& graphics) override;
    void OnMouseEnter() override;
    void OnMouseLeave() override;
    void OnMouseMove(int x, int y) override;
    void OnLButtonDown(int x, int y) override;
    void OnLButtonDblClk(int x, int y) override { OnLButtonDown(x, y); }
    void OnLButtonUp(int x, int y) override;
    void OnRButtonUp(int x, int y) override;
    void OnSize() override { Invalidate(); }
    void OnCommand(WPARAM wparam, int code) override;

protected:
    // Seams for tests: text widths in the bar's font, the tick count and the Alt key's state.
    virtual int TextWidth(const wchar_t* text);
    virtual DWORD TickCount() const { return GetTickCount(); }
    virtual bool IsAltDown() const;
    virtual bool IsFirstRunEmphasis() const;
    // Runs the dialog modally; true when it ended with OK.
    virtual bool RunCustomizeDialog(LCustomizeToolbarDialog& dialog, HWND parent);
    // The flat colours of Windows 8 and later, or the gradients and rounded tabs of older systems.
    void UseModernColours(bool modern);

private:
    friend INT_PTR ToolBarExitMenuLoop(LWindow*, const struct LMessageParams*, struct LHandlerData*);

    void RemoveFrameMenu();
    void FindHelpMenu();
    void InvalidateItem(const ToolBarItem& item);
    void InvalidateTab(int index);
    void SetTooltip(const wchar_t* text);
    // Hides the bar's tooltip, which would otherwise cover the menu, and runs the popup.
    void TrackPopup(HMENU menu, int x, int y, bool rightAligned);
    int SplitArrowWidth() const { return CharWidthsToPixels(1.875f); }
    int RightReserve() const;
    int HitTestRightButtons(int x, int y) const;
    void PressItem(int x, int y);
    void CaptureItem(int x, int y);
    void PaintTabs(HDC dc);
    void PaintRightButtons(HDC dc);
    void DrawItem(HDC dc, ToolBarItem& item);
    // The item's picture (loaded on first use), its greyed copy while it looks unavailable; null
    // when it has none.
    static HBITMAP ItemPicture(ToolBarItem& item);
    std::vector<ToolBarItem>& CurrentRow() { return m_tabs[m_currentTab].items; }

    int m_altMenuState = 0;
    void* m_editor = nullptr;
    LWindow* m_parent = nullptr;
    HMENU m_frameMenu = nullptr;
    HWND m_tooltip = nullptr;
    wchar_t m_tooltipText[260] = {};
    std::vector<ToolBarTab> m_tabs;
    int m_controlId = kToolBarControlId;
    COLORREF m_bandColour;
    COLORREF m_outlineColour;
    bool m_modernColours;
    LFont m_font;
    int m_currentTab = 1;
    int m_customRow = 0;
    int m_hotTab = -1;
    int m_tabRowHeight = 25;
    int m_tabTopMargin = 2;
    int m_tabHeight = 23;
    int m_minTabLabelWidth = 55;
    int m_tabGap = 0;
    int m_itemRowHeight = 50;
    int m_iconHeight = 0;
    int m_pressedTab = -1;
    bool m_suppressRelease = false;
    bool m_beta = false;
    RECT m_betaRect = {};
    bool m_betaShown = false;
    int m_helpX = 0, m_helpMenuX = 0;
    LCachedBitmap m_helpImage, m_helpHotImage;
    int m_hoverCode = 0, m_pressedCode = 0;
    bool m_pressedInside = false;
    int m_tabRowRight = 0;
    LMenu* m_popup = nullptr;
    HMENU m_helpMenu = nullptr;
    ToolBarItem* m_capturedItem = nullptr;
    std::unique_ptr<ShareButtonStrip> m_shareStrip;
    bool m_shareWanted = true;
    bool m_altReleased = true;
    int m_emphasisedTab = -1;
    ToolBarServices* m_services = nullptr;
    ToolBarPopups* m_popups = nullptr;
};

// Offers the thread's key messages to the bar before they are dispatched (the main window's hook).
class ToolBarKeyHook : public LMessageHook {
public:
    explicit ToolBarKeyHook(LTabbedToolBar& bar) : m_bar(bar) {}
    bool ConsumeMessage(MSG& message) override;

private:
    LTabbedToolBar& m_bar;
};

// The editor's handle on the bar: every operation does nothing (0, false, null) without a bar.
class LToolbarCommandTarget {
public:
    virtual ~LToolbarCommandTarget();
    virtual void Customize();

    void SetBar(LTabbedToolBar* bar);
    LTabbedToolBar* Bar() const { return m_bar; }

    void AddSearchEntries(void* index);
    void InsertItem(int row, const ToolBarItemDecl& decl, int anchor, bool after, int shortcut);
    int GetCurrentTab() const;
    void HideCommand(int command);
    void EnableCommand(int command, bool enabled);
    void SetCommandDisabled(int command, bool disabled);
    bool IsCommandEnabled(int command) const;
    void SetCommandLabel(int command, const wchar_t* text);
    void SetPenTooltip(const wchar_t* text);
    void SetCommandChecked(int command, bool checked);
    bool IsCommandChecked(int command) const;
    void SetCommandIcon(int command, int icon);
    void ShowTab(int index);
    HMENU GetMenu();
    void ShowCommandBalloon(int command, const wchar_t* text, const wchar_t* title);
    bool GetItemAnchor(int command, int& x, int& y, int& width, int& height);
    void SetAltGesture(bool active);

private:
    LTabbedToolBar* m_bar = nullptr; // owned
};
