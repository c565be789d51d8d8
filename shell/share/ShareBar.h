// The share strip at the right of the command bar's tab row and its "Share Options" menu: recommending
// the program on the social networks, liking the maker's page, hiding and showing the strip. Each
// command opens a page in the browser; nothing else leaves the program.
#pragma once

#include "shell/commands/CommandIds.h"
#include "ui/bars/ShareButtonStrip.h"

#include <windows.h>

class LCustomControl;

class ShareBar : public ShareButtonStrip {
public:
    ShareBar();
    ~ShareBar() override;

    // Creates the four buttons (images from the control's resources) and appends the share items to
    // the menu, with "Show share icons" greyed.
    void AddButtons(LCustomControl* owner, HMENU menu);
    // Hangs the "Share Options" popup into the menu (which then owns it).
    void AttachOptionsMenu(HMENU parent);
    HMENU OptionsMenu() const { return m_menu; }
    // True for the share commands, which it carries out.
    bool HandleCommand(int id);
    // Whether the user wants the icons shown ("Hide share icons" clears it).
    bool IconsWanted() const { return m_iconsWanted; }

    // The strip's mouse: the command of a completed click, or -1.
    void OnMouseMove(int x, int y);
    void OnMouseDown(int x, int y);
    int OnMouseUp(int x, int y);
    int HoveredIndex() const { return m_hovered; }
    int PressedIndex() const { return m_pressed; }
    // Enables or disables a button by command.
    void EnableButton(int command, bool enabled);

    // The command bar's calls.
    void Initialise(LTabbedToolBar* bar) override;
    int Width(int size) const override;
    bool IsShown() const override { return m_visible && m_iconsWanted; }
    void Show(bool shown) override { m_visible = shown; }
    void Place(int left, int top, int size) override;
    int Left() const override { return m_right - m_totalWidth; }
    void Paint(HDC dc) override;
    bool Press(int x, int y) override;
    int Release(int x, int y) override;
    const wchar_t* HotEntry(int x, int y, bool& changed) override;
    bool Contains(int x, int y) const override { return HitTest(x, y) >= 0; }
    void ClearHot() override;
    void OpenMenu(HWND owner, int x, int y) override;

private:
    ShareButton* ButtonAt(int index) const;
    void Redraw();

    HMENU m_menu = nullptr;      // the "Share Options" popup the bar made
    HMENU m_itemsMenu = nullptr; // the menu holding the share items (the popup when the bar filled it)
    bool m_menuAttached = false;
    bool m_iconsWanted = true;
    bool m_visible = false;
    int m_hovered = -1;
    int m_pressed = -1;
    int m_previousHovered = -1;
};

// The frame's share bar (the one made last and not yet destroyed), or null.
ShareBar* CurrentShareBar();
// The share commands of the frame: the share bar's, or without one the pages alone. True when taken.
bool HandleShareCommand(int id);

// The share pages, built from the configuration below: the program's share application id, its web
// page and the networks' addresses.
void BuildFacebookShareAddress(wchar_t* out, int capacity);
void BuildTwitterShareAddress(wchar_t* out, int capacity);
void BuildLinkedInShareAddress(wchar_t* out, int capacity);
