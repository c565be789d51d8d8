// The share strip's buttons, mouse, painting and menu, and the share commands.
#include "shell/share/ShareBar.h"

#include "shell/diagnostics/WebPages.h"
#include "ui/bars/LTabbedToolBar.h"
#include "ui/controls/LCustomControl.h"

namespace {

ShareBar* g_currentShareBar = nullptr;

// Buttons from right to left: command, tooltip, normal and hot picture.
struct ShareButtonRow {
    int command;
    const wchar_t* text;
    int normal;
    int hot;
};
const ShareButtonRow kButtons[] = {
        {kCmdShareLinkedIn, L"Share Quorvel on LinkedIn", 403, 411},
        {kCmdShareTwitter, L"Share Quorvel on Twitter", 402, 410},
        {kCmdShareFacebook, L"Share Quorvel on Facebook", 400, 408},
        {kCmdLikeMakerFacebook, L"Like Qib Software on Facebook", 401, 409},
};

// The "Share Options" menu: a command 0 is a separator.
struct ShareMenuRow {
    int command;
    const wchar_t* text;
};
const ShareMenuRow kMenu[] = {
        {kCmdLikeMakerFacebook, L"Like Qib Software on Facebook"},
        {0, nullptr},
        {kCmdShareFacebook, L"Share Quorvel on Facebook"},
        {kCmdShareTwitter, L"Share Quorvel on Twitter"},
        {kCmdShareLinkedIn, L"Share Quorvel on LinkedIn"},
        {0, nullptr},
        {kCmdHideShareIcons, L"Hide share icons"},
        {kCmdShowShareIcons, L"Show share icons"},
};

// The looks kept per button in its flags.
enum ShareLook { kLookHovered = 0, kLookPressed = 1, kLookShownHot = 2, kLookEnabled = 3 };

void OpenShareAddress(void (*build)(wchar_t*, int))
{
    wchar_t address[1024];
    build(address, 1024);
    OpenWebAddress(address);
}

} // namespace

ShareBar* CurrentShareBar()
{
    return g_currentShareBar;
}

bool HandleShareCommand(int id)
{
    if (ShareBar* bar = CurrentShareBar())
        return bar->HandleCommand(id);
    if (id == kCmdHideShareIcons || id == kCmdShowShareIcons)
        return false;
    ShareBar pagesOnly;
    return pagesOnly.HandleCommand(id);
}

ShareBar::ShareBar()
{
    m_menu = CreatePopupMenu();
    g_currentShareBar = this;
}

ShareBar::~ShareBar()
{
    if (m_menu && !m_menuAttached)
        DestroyMenu(m_menu);
    if (g_currentShareBar == this)
        g_currentShareBar = nullptr;
}

void ShareBar::AddButtons(LCustomControl* owner, HMENU menu)
{
    SetOwner(owner);
    for (const ShareButtonRow& row : kButtons)
        AddButton(row.command, row.text, row.normal, row.hot);
    if (!menu)
        return;
    m_itemsMenu = menu;
    for (const ShareMenuRow& row : kMenu) {
        if (row.command)
            AppendMenuW(menu, MF_STRING, row.command, row.text);
        else
            AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    }
    EnableMenuItem(menu, kCmdShowShareIcons, MF_BYCOMMAND | MF_GRAYED);
}

void ShareBar::AttachOptionsMenu(HMENU parent)
{
    if (!parent || !m_menu || m_menuAttached)
        return;
    if (AppendMenuW(parent, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(m_menu), L"Share Options"))
        m_menuAttached = true;
}

void ShareBar::Initialise(LTabbedToolBar* bar)
{
    if (!m_buttons)
        AddButtons(bar, m_menu);
}

int ShareBar::Width(int) const
{
    return m_iconsWanted ? m_totalWidth : 0;
}

void ShareBar::Place(int left, int top, int)
{
    SetPosition(left + m_totalWidth, top);
}

ShareButton* ShareBar::ButtonAt(int index) const
{
    ShareButton* button = m_buttons;
    for (int i = 0; button && i < index; ++i)
        button = button->next;
    return index >= 0 ? button : nullptr;
}

void ShareBar::Redraw()
{
    if (m_owner)
        m_owner->Invalidate();
}

void ShareBar::EnableButton(int command, bool enabled)
{
    for (ShareButton* button = m_buttons; button; button = button->next)
        if (button->command == command)
            button->flags[kLookEnabled] = enabled ? 1 : 0;
}

void ShareBar::OnMouseMove(int x, int y)
{
    const int hit = HitTest(x, y);
    if (m_pressed >= 0) {
        // The pressed button looks pressed only while the pointer is over it.
        if (ShareButton* pressed = ButtonAt(m_pressed)) {
            const uint8_t look = hit == m_pressed ? 1 : 0;
            if (pressed->flags[kLookPressed] != look) {
                pressed->flags[kLookPressed] = look;
                Redraw();
            }
        }
        return;
    }
    m_hovered = hit;
    int index = 0;
    for (ShareButton* button = m_buttons; button; button = button->next, ++index) {
        button->flags[kLookHovered] = index == hit ? 1 : 0;
        button->flags[kLookShownHot] = button->flags[kLookHovered];
    }
    if (m_hovered != m_previousHovered) {
        m_previousHovered = m_hovered;
        Redraw();
    }
}

void ShareBar::OnMouseDown(int x, int y)
{
    const int hit = HitTest(x, y);
    ShareButton* button = ButtonAt(hit);
    m_pressed = button && button->flags[kLookEnabled] ? hit : -1;
    if (ShareButton* pressed = ButtonAt(m_pressed))
        pressed->flags[kLookPressed] = 1;
    m_hovered = -1;
}

int ShareBar::OnMouseUp(int x, int y)
{
    int command = -1;
    if (m_pressed >= 0 && HitTest(x, y) == m_pressed)
        if (const ShareButton* pressed = ButtonAt(m_pressed))
            command = pressed->command;
    m_pressed = -1;
    ClearHot();
    return command;
}

bool ShareBar::Press(int x, int y)
{
    if (HitTest(x, y) < 0)
        return false;
    OnMouseDown(x, y);
    Redraw();
    return m_pressed >= 0;
}

int ShareBar::Release(int x, int y)
{
    const int command = OnMouseUp(x, y);
    return command > 0 ? command : 0;
}

const wchar_t* ShareBar::HotEntry(int x, int y, bool& changed)
{
    const int before = m_hovered;
    OnMouseMove(x, y);
    changed = before != m_hovered;
    const ShareButton* button = ButtonAt(m_pressed >= 0 ? m_pressed : m_hovered);
    return button && HitTest(x, y) >= 0 ? button->text : nullptr;
}

void ShareBar::ClearHot()
{
    for (ShareButton* button = m_buttons; button; button = button->next)
        button->flags[kLookHovered] = button->flags[kLookPressed] = button->flags[kLookShownHot] = 0;
    if (m_hovered >= 0 || m_previousHovered >= 0)
        Redraw();
    m_hovered = m_previousHovered = -1;
}

void ShareBar::Paint(HDC dc)
{
    if (!IsShown())
        return;
    const int line = ButtonLine();
    for (const ShareButton* button = m_buttons; button; button = button->next) {
        const int x = m_right + button->offset;
        const LCachedBitmap& normal = button->pictures[0];
        if (!button->flags[kLookEnabled]) {
            if (normal.greyed) {
                LResourceBitmap view;
                view.bitmap = normal.greyed;
                view.DrawAlphaScaled(dc, x, m_top, line, line);
                view.bitmap = nullptr;
            } else {
                normal.DrawAlphaScaled(dc, x, m_top, line, line);
            }
        } else if (button->flags[kLookPressed]) {
            normal.DrawAlphaScaled(dc, x + 1, m_top, line, line);
        } else if (button->flags[kLookHovered] && button->pictures[1].bitmap) {
            button->pictures[1].DrawAlphaScaled(dc, x, m_top, line, line);
        } else {
            normal.DrawAlphaScaled(dc, x, m_top, line, line);
        }
    }
}

void ShareBar::OpenMenu(HWND owner, int x, int y)
{
    if (!m_menu || !owner)
        return;
    TrackPopupMenu(m_menu, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON, x, y, 0, owner, nullptr);
}

bool ShareBar::HandleCommand(int id)
{
    switch (id) {
    case kCmdHideShareIcons:
    case kCmdShowShareIcons: {
        m_iconsWanted = id == kCmdShowShareIcons;
        if (m_itemsMenu) {
            EnableMenuItem(m_itemsMenu, kCmdHideShareIcons, MF_BYCOMMAND | (m_iconsWanted ? MF_ENABLED : MF_GRAYED));
            EnableMenuItem(m_itemsMenu, kCmdShowShareIcons, MF_BYCOMMAND | (m_iconsWanted ? MF_GRAYED : MF_ENABLED));
        }
        ClearHot();
        m_pressed = -1;
        Redraw();
        return true;
    }
    case kCmdShareFacebook:
        OpenShareAddress(BuildFacebookShareAddress);
        return true;
    case kCmdShareTwitter:
        OpenShareAddress(BuildTwitterShareAddress);
        return true;
    case kCmdShareLinkedIn:
        OpenShareAddress(BuildLinkedInShareAddress);
        return true;
    case kCmdLikeMakerFacebook:
        OpenWebAddress(MakerFacebookPage());
        return true;
    default:
        return false;
    }
}
