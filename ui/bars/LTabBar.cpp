#include "ui/bars/LTabBar.h"

#include "foundation/geometry/LNumeric.h"
#include "foundation/system/SystemInfo.h"
#include "foundation/text/TextHelpers.h"
#include "graphics/LGdipPath.h"
#include "graphics/LGraphics.h"
#include "graphics/LSolidBrush.h"
#include "ui/skin/LThemeApi.h"
#include "ui/window/DialogTheme.h"
#include "ui/window/LWindow.h"

#include <commctrl.h>

#include <cmath>
#include <cwchar>

namespace {

constexpr wchar_t kTitleFace[] = L"MS Shell Dlg 2";
constexpr float kDefaultTitleLines = 1.3f;
constexpr float kBadgeLines = 0.8f;
// The part of a tab that must show for the glide after scrolling to stop at it: half the fixed width
// in fixed mode, else this many pixels.
constexpr int kGlideMarginPixels = 64;

bool InRect(const RECT& rect, int x, int y)
{
    return x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
}

int TextWidth(HDC dc, HFONT font, const wchar_t* text)
{
    if (!dc || !text || !text[0])
        return 0;
    HGDIOBJ old = SelectObject(dc, font ? static_cast<HGDIOBJ>(font) : GetStockObject(DEFAULT_GUI_FONT));
    SIZE size = {};
    GetTextExtentPoint32W(dc, text, static_cast<int>(wcslen(text)), &size);
    SelectObject(dc, old);
    return size.cx;
}

LRectF EdgesOf(const RECT& rect)
{
    return LRectF{static_cast<float>(rect.left), static_cast<float>(rect.top), static_cast<float>(rect.right),
                  static_cast<float>(rect.bottom)};
}

// Visual styles: the theme class "WINDOW" opens. Wine's themes draw differently, so never there.
bool VisualStylesActive(HWND window)
{
    if (IsRunningOnWine())
        return false;
    LThemeApi& api = ProcessThemeApi();
    if (!api.OpenThemeData || !api.CloseThemeData)
        return false;
    HTHEME theme = api.OpenThemeData(window, L"WINDOW");
    if (!theme)
        return false;
    api.CloseThemeData(theme);
    return true;
}

} // namespace

TabBarTab::TabBarTab(LTabBar* owner, const wchar_t* text) : strip(owner)
{
    CopyToBufferW(title, text, 260);
}

void TabBarTimer::OnTimer(UINT_PTR)
{
    strip->OnTimerStep(kind);
}

LTabBar::LTabBar() = default;

LTabBar::~LTabBar()
{
    m_repeatTimer.Stop();
    m_glideTimer.Stop();
    // The owner object may be gone already: only window handles are used here.
    RemoveTool();
    while (m_tabs) {
        TabBarTab* next = m_tabs->next;
        delete m_tabs;
        m_tabs = next;
    }
}

void LTabBar::AttachToDialogItem(LWindow* owner, int id)
{
    LBufferedContentControl::AttachToDialogItem(owner, id);
    if (!m_window)
        return;
    m_id = id;
    m_ownerWindow = owner->Handle();
    m_repeatTimer.window = m_window;
    m_glideTimer.window = m_window;
    m_themed = VisualStylesActive(m_window) ? 1 : 0;
    m_fontScale = 0.0f;
    LayoutTabs();
}

// Configuration.

void LTabBar::SetCloseButtons(bool on)
{
    m_closeButtons = on ? 1 : 0;
    LayoutTabs();
}

void LTabBar::SetNewTabButton(bool on)
{
    m_newTabOn = on ? 1 : 0;
    LayoutTabs();
}

void LTabBar::SetFixedTabWidth(bool on, int fixedWidth)
{
    m_fixedWidthMode = on ? 1 : 0;
    m_fixedWidth = fixedWidth > 0 ? fixedWidth : 0;
    LayoutTabs();
}

void LTabBar::SetTitleFontLines(float lines)
{
    m_titleLines = lines > 0.0f ? lines : 0.0f;
    LayoutTabs();
}

// Metrics.

int LTabBar::Metric(double factor, bool atLeastOne) const
{
    double value = height * factor;
    if (atLeastOne && value < 1.0)
        value = 1.0;
    return static_cast<int>(RoundDouble(value));
}

int LTabBar::GetTabHeight() const
{
    return Metric(0.78, true);
}

int LTabBar::GetUnselectedTabTop() const
{
    return Metric(0.15, true);
}

int LTabBar::GetSelectedTabTop() const
{
    return Metric(0.05, true);
}

int LTabBar::GetTabMargin() const
{
    return Metric(0.1, true);
}

int LTabBar::GetMetric10() const
{
    return Metric(0.1, false);
}

int LTabBar::GetMetric90() const
{
    return Metric(0.9, false);
}

int LTabBar::GetMetric120() const
{
    return Metric(1.2, false);
}

int LTabBar::GetMetric3() const
{
    return Metric(0.03, true);
}

int LTabBar::GetCloseButtonSize() const
{
    const double value = (GetTabHeight() - 2 * GetTabMargin()) * 0.7;
    return static_cast<int>(RoundDouble(value < 1.0 ? 1.0 : value));
}

int LTabBar::GetCloseButtonGap() const
{
    const double value = (GetTabHeight() - 2 * GetTabMargin()) * 0.2;
    return static_cast<int>(RoundDouble(value < 1.0 ? 1.0 : value));
}

int LTabBar::GetNewTabButtonSize() const
{
    return m_closeButtons ? Metric(0.7, false) : 0;
}

// Colours.

bool LTabBar::IsSkinned() const
{
    return m_owner && m_owner->IsSkinned();
}

bool LTabBar::IsEnabled() const
{
    return !m_window || IsWindowEnabled(m_window);
}

COLORREF LTabBar::GetButtonFillColour() const
{
    if (IsSkinned())
        return IsEnabled() ? 0x4B4B4B : 0x5C5C5C;
    return GetSysColor(IsEnabled() ? COLOR_BTNFACE : COLOR_GRAYTEXT);
}

COLORREF LTabBar::GetButtonOutlineColour() const
{
    if (IsSkinned())
        return IsEnabled() ? 0xCDCDCD : 0x5C5C5C;
    return IsEnabled() ? 0xBEBEBE : GetSysColor(COLOR_GRAYTEXT);
}

COLORREF LTabBar::GetTabColour() const
{
    if (IsSkinned())
        return IsEnabled() ? 0x303030 : 0x4B4B4B;
    return GetSysColor(IsEnabled() ? COLOR_BTNFACE : COLOR_GRAYTEXT);
}

COLORREF LTabBar::GetSelectedTabBottomColour() const
{
    if (IsSkinned())
        return IsEnabled() ? 0x2A7A26 : 0x5C5C5C;
    return IsEnabled() ? 0xFFFFFF : 0xD2D2D2;
}

COLORREF LTabBar::GetSelectedTabTopColour() const
{
    if (IsSkinned())
        return IsEnabled() ? 0x2A7A26 : 0x4B4B4B;
    return IsEnabled() ? GetSysColor(COLOR_BTNFACE) : 0xFBEEE3;
}

COLORREF LTabBar::GetTextColour() const
{
    if (IsSkinned())
        return IsEnabled() ? 0xCDCDCD : 0xA0A0A0;
    return IsEnabled() ? 0x000000 : 0x808080;
}

COLORREF LTabBar::BackgroundColour() const
{
    return IsSkinned() ? GetDialogBackgroundColour() : GetSysColor(COLOR_BTNFACE);
}

// Tabs.

bool LTabBar::Contains(const TabBarTab* tab) const
{
    for (const TabBarTab* each = m_tabs; each; each = each->next) {
        if (each == tab)
            return true;
    }
    return false;
}

int LTabBar::TabCount() const
{
    int count = 0;
    for (const TabBarTab* each = m_tabs; each; each = each->next)
        ++count;
    return count;
}

bool LTabBar::HasCloseButtonArea(const TabBarTab* tab) const
{
    return m_closeButtons && tab->hasCloseButton;
}

TabBarTab* LTabBar::AddTab(const wchar_t* title, void* page)
{
    auto* tab = new TabBarTab(this, title);
    tab->page = page;
    TabBarTab** link = &m_tabs;
    while (*link)
        link = &(*link)->next;
    *link = tab;
    LayoutTabs();
    return tab;
}

void LTabBar::ForgetTab(TabBarTab* tab)
{
    TabBarTab** repainted[] = {&m_hot, &m_pressed, &m_hotClose, &m_pressedClose};
    for (TabBarTab** reference : repainted) {
        if (*reference == tab) {
            *reference = nullptr;
            Invalidate();
        }
    }
    // The owner may still hold these for a command it is handling; they must not outlive the tab.
    TabBarTab** others[] = {&m_selected, &m_closed, &m_contextTab};
    for (TabBarTab** reference : others) {
        if (*reference == tab)
            *reference = nullptr;
    }
}

void LTabBar::RemoveTab(TabBarTab* tab)
{
    if (!tab || !Contains(tab))
        return;
    ForgetTab(tab);
    TabBarTab** link = &m_tabs;
    while (*link != tab)
        link = &(*link)->next;
    *link = tab->next;
    delete tab;
    LayoutTabs();
}

void LTabBar::SelectTab(TabBarTab* tab)
{
    if (tab == m_selected || (tab && !Contains(tab)))
        return;
    m_selected = tab;
    LayoutTabs();
    if (tab)
        ScrollIntoView(tab);
}

bool LTabBar::SetTabTitle(TabBarTab* tab, const wchar_t* text)
{
    if (!tab || !text)
        return false;
    wchar_t cut[260];
    CopyToBufferW(cut, text, 260);
    if (wcscmp(cut, tab->title) == 0)
        return false;
    CopyToBufferW(tab->title, cut, 260);
    LayoutTabs();
    return true;
}

void LTabBar::SetTabTooltip(TabBarTab* tab, const wchar_t* text)
{
    if (!tab)
        return;
    wchar_t cut[260];
    CopyToBufferW(cut, text, 260);
    if (wcscmp(cut, tab->tooltip) == 0)
        return;
    CopyToBufferW(tab->tooltip, cut, 260);
    Invalidate();
}

bool LTabBar::SetTabBadge(TabBarTab* tab, const wchar_t* text)
{
    if (!tab)
        return false;
    wchar_t cut[260];
    CopyToBufferW(cut, text, 260);
    if (wcscmp(cut, tab->badge) == 0)
        return false;
    CopyToBufferW(tab->badge, cut, 260);
    LayoutTabs();
    return true;
}

TabBarTab* LTabBar::FindTab(const void* page) const
{
    for (TabBarTab* each = m_tabs; each; each = each->next) {
        if (each->page == page)
            return each;
    }
    return nullptr;
}

// Layout.

int LTabBar::MeasureTitle(const TabBarTab* tab)
{
    if (!tab)
        return 0;
    UpdateFonts();
    HDC dc = CreateCompatibleDC(nullptr);
    const int width = TextWidth(dc, m_titleFont.font, tab->title);
    if (dc)
        DeleteDC(dc);
    return width;
}

void LTabBar::UpdateFonts()
{
    // The title font is the dialog font scaled so that its size in text lines matches, measured
    // against 10 vertical dialog units of the owner.
    const float lines = m_titleLines > 0.0f ? m_titleLines : kDefaultTitleLines;
    const int tenUnits = m_owner ? m_owner->DialogUnitsToPixelsY(10) : 16;
    if (tenUnits <= 0)
        return;
    const float scale = static_cast<float>(LinesToPixels(lines)) / static_cast<float>(tenUnits);
    if (scale == m_fontScale && m_titleFont.font)
        return;
    HWND fontWindow = m_owner ? m_owner->Handle() : m_window;
    m_titleFont.CreateScaled(fontWindow, scale, kTitleFace, 0, 0, 0, 0);
    const float badgeScale = static_cast<float>(LinesToPixels(kBadgeLines)) / static_cast<float>(tenUnits);
    m_badgeFont.CreateScaled(fontWindow, badgeScale, kTitleFace, 0, 0, 0, 0);
    m_fontScale = scale;
}

int LTabBar::VisibleLimit() const
{
    if (m_newTabOn)
        return width - GetNewTabButtonSize() - 2 * CharWidthsToPixels(1.0f);
    return width - height / 2;
}

void LTabBar::ClampOffset()
{
    if (m_offset < -m_largestScroll)
        m_offset = -m_largestScroll;
    if (m_offset > 0)
        m_offset = 0;
}

void LTabBar::LayoutTabs()
{
    if (width <= 0 || height <= 0)
        return;
    UpdateFonts();
    const int half = height / 2;
    const int side = CharWidthsToPixels(1.0f);
    const int margin = GetTabMargin();
    const int tabHeight = GetTabHeight();
    const int top = GetUnselectedTabTop();
    const int selectedTop = GetSelectedTabTop();
    const int closePart = GetCloseButtonGap() + GetCloseButtonSize();
    const int badgeHeight = LinesToPixels(kBadgeLines);

    // Every tab laid out from x = 0 first; the scroll position is applied once the total is known.
    HDC dc = CreateCompatibleDC(nullptr);
    int x = 0;
    for (TabBarTab* tab = m_tabs; tab; tab = tab->next) {
        const bool selected = tab == m_selected;
        const int tabTop = selected ? selectedTop : top;
        const int tabBottom = tabTop + tabHeight;
        int titleTop = tabTop + margin;
        if (selected)
            titleTop += (top - selectedTop) / 2;
        const int titleWidth = TextWidth(dc, m_titleFont.font, tab->title);
        const int badgeWidth = tab->badge[0] ? TextWidth(dc, m_badgeFont.font, tab->badge) : 0;
        const int badgePart = tab->badge[0] ? badgeWidth + margin : 0;
        const int tabClosePart = HasCloseButtonArea(tab) ? closePart : 0;
        int titlePart;
        int titleRight;
        if (m_fixedWidthMode) {
            tab->width = m_fixedWidth;
            titlePart = m_fixedWidth - 2 * side - badgePart - tabClosePart;
            if (titlePart < 0)
                titlePart = 0;
            titleRight = x + side + titlePart;
        } else {
            tab->width = side + titleWidth + badgePart + tabClosePart + side;
            titlePart = titleWidth;
            titleRight = x + side + titleWidth + side / 2;
        }
        const int innerBottom = tabBottom - margin;
        tab->tabRect = RECT{x, tabTop, x + tab->width, tabBottom};
        tab->titleRect = RECT{x + side, titleTop, titleRight, innerBottom};
        if (tab->badge[0]) {
            const int badgeLeft = x + side + titlePart + margin;
            const int badgeTop = titleTop + (innerBottom - titleTop - badgeHeight) / 2;
            tab->badgeRect = RECT{badgeLeft, badgeTop, badgeLeft + badgeWidth, badgeTop + badgeHeight};
        } else {
            tab->badgeRect = RECT{};
        }
        if (tabClosePart) {
            const int closeRight = x + tab->width - side;
            tab->closeRect = RECT{closeRight - tabClosePart, titleTop, closeRight, innerBottom};
        } else {
            tab->closeRect = RECT{};
        }
        x += tab->width;
    }
    if (dc)
        DeleteDC(dc);

    m_totalWidth = x;
    const int limit = VisibleLimit();
    m_overflow = limit - half < m_totalWidth ? 1 : 0;
    const int largest = m_totalWidth + half - limit;
    m_largestScroll = largest > 0 ? largest : 0;
    ClampOffset();

    int start = half + m_offset;
    if (start > half)
        start = half;
    for (TabBarTab* tab = m_tabs; tab; tab = tab->next) {
        OffsetRect(&tab->tabRect, start, 0);
        OffsetRect(&tab->titleRect, start, 0);
        if (tab->badge[0])
            OffsetRect(&tab->badgeRect, start, 0);
        if (HasCloseButtonArea(tab))
            OffsetRect(&tab->closeRect, start, 0);
    }

    if (m_newTabOn) {
        const int size = GetNewTabButtonSize();
        const int left = m_overflow ? width - size - side : m_totalWidth + side + half;
        const int buttonTop = (height - GetMetric10() - size) / 2;
        m_newTabRect = RECT{left, buttonTop, left + size, buttonTop + size};
    } else {
        m_newTabRect = RECT{};
    }

    Invalidate();
    m_selectedVisible = m_selected && m_selected->tabRect.left >= half && m_selected->tabRect.right <= limit ? 1 : 0;
}

RECT LTabBar::LeftScrollRect() const
{
    return RECT{0, 0, GetMetric90(), height - GetMetric10()};
}

RECT LTabBar::RightScrollRect() const
{
    const int right = m_newTabOn ? VisibleLimit() : width;
    return RECT{right - GetMetric90(), 0, right, height - GetMetric10()};
}

void LTabBar::ScrollBy(int delta)
{
    m_offset += delta;
    LayoutTabs();
}

void LTabBar::ScrollIntoView(TabBarTab* tab)
{
    if (!tab || width <= 0 || height <= 0)
        return;
    const int limit = VisibleLimit();
    const int half = height / 2;
    int left = tab->tabRect.left;
    if (tab->tabRect.right > limit) {
        const int difference = tab->tabRect.right - limit;
        m_offset -= difference;
        left -= difference;
    }
    if (left < half)
        m_offset += half - left;
    LayoutTabs();
}

void LTabBar::GlideTo(TabBarTab* tab)
{
    if (!tab)
        return;
    m_glideStart = m_offset;
    int target = m_offset;
    if (tab->tabRect.right > width / 2)
        target += VisibleLimit() - tab->tabRect.right;
    else
        target += height / 2 - tab->tabRect.left;
    if (target < -m_largestScroll)
        target = -m_largestScroll;
    if (target > 0)
        target = 0;
    m_glideTarget = target;
    m_glideSteps = kGlideSteps;
    m_glideStep = 1;
    m_glideTimer.Restart();
}

void LTabBar::GlideToBoundary(bool left)
{
    const int half = height / 2;
    const int limit = VisibleLimit();
    const int shown = m_fixedWidthMode ? m_fixedWidth / 2 : kGlideMarginPixels;
    auto visiblePart = [&](const TabBarTab* tab) {
        const int from = tab->tabRect.left > half ? tab->tabRect.left : half;
        const int to = tab->tabRect.right < limit ? tab->tabRect.right : limit;
        return to - from;
    };
    TabBarTab* target = nullptr;
    if (left) {
        // The tab before the first one that shows enough, or that one when it is the first.
        TabBarTab* previous = nullptr;
        for (TabBarTab* tab = m_tabs; tab; tab = tab->next) {
            if (visiblePart(tab) >= shown) {
                target = previous ? previous : tab;
                break;
            }
            previous = tab;
        }
    } else {
        // The tab after the last one that shows enough, or that one when it is the last.
        TabBarTab* lastShown = nullptr;
        for (TabBarTab* tab = m_tabs; tab; tab = tab->next) {
            if (visiblePart(tab) >= shown)
                lastShown = tab;
        }
        if (lastShown)
            target = lastShown->next ? lastShown->next : lastShown;
    }
    GlideTo(target);
}

void LTabBar::StopScrolling()
{
    m_glideTimer.Stop();
    m_glideStep = 0;
}

void LTabBar::OnTimerStep(int kind)
{
    if (kind == TabBarTimer::Repeat) {
        if (m_leftPressed || m_rightPressed) {
            ScrollBy(m_leftPressed ? kScrollStep : -kScrollStep);
            m_repeatTimer.Restart();
            return;
        }
        if (m_leftRepeating || m_rightRepeating) {
            const bool left = m_leftRepeating != 0;
            m_leftRepeating = m_rightRepeating = 0;
            GlideToBoundary(left);
        }
        return;
    }
    if (kind != TabBarTimer::Glide || !IsGliding())
        return;
    const double progress = static_cast<double>(m_glideStep) / m_glideSteps - 1.0;
    const double e = progress * progress * progress + 1.0;
    m_offset = static_cast<int>(RoundDouble(m_glideStart * (1.0 - e) + m_glideTarget * e));
    const int step = m_glideStep++;
    LayoutTabs();
    if (step < m_glideSteps)
        m_glideTimer.Restart();
}

// Input.

TabBarTab* LTabBar::TabAt(int x, int y) const
{
    if (m_newTabOn && x >= VisibleLimit())
        return nullptr;
    for (TabBarTab* tab = m_tabs; tab; tab = tab->next) {
        if (InRect(tab->tabRect, x, y))
            return tab;
    }
    return nullptr;
}

TabBarTab* LTabBar::CloseAt(int x, int y) const
{
    if (!m_closeButtons || (m_newTabOn && x >= VisibleLimit()))
        return nullptr;
    for (TabBarTab* tab = m_tabs; tab; tab = tab->next) {
        if (HasCloseButtonArea(tab) && InRect(tab->closeRect, x, y))
            return tab;
    }
    return nullptr;
}

bool LTabBar::IsOverNewTab(int x, int y) const
{
    return m_newTabOn && InRect(m_newTabRect, x, y);
}

int LTabBar::ScrollButtonAt(int x, int y) const
{
    if (IsLeftScrollShown() && InRect(LeftScrollRect(), x, y))
        return 1;
    if (IsRightScrollShown() && InRect(RightScrollRect(), x, y))
        return 2;
    return 0;
}

void LTabBar::SetCloseTooltip(const wchar_t* text)
{
    CopyToBufferW(m_closeTooltip, text ? text : L"", 260);
}

void LTabBar::SetNewTabTooltip(const wchar_t* text)
{
    CopyToBufferW(m_newTabTooltip, text ? text : L"", 260);
}

void LTabBar::SendCommand(uint16_t id)
{
    if (id && m_owner)
        m_owner->OnCommand(id, 0);
}

void LTabBar::RemoveTool()
{
    if (m_toolAdded && m_tooltip && IsWindow(m_tooltip)) {
        TOOLINFOW tool = {};
        tool.cbSize = sizeof(tool);
        tool.hwnd = m_ownerWindow;
        tool.uId = reinterpret_cast<UINT_PTR>(m_window);
        SendMessageW(m_tooltip, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    }
    m_toolAdded = 0;
}

void LTabBar::UpdateTooltip(const wchar_t* text)
{
    if (wcscmp(text, m_tooltipText) == 0)
        return;
    CopyToBufferW(m_tooltipText, text, 260);
    if (!m_owner || !m_id || !m_window)
        return;
    // One tool for the whole strip: it is replaced whenever the part under the mouse changes.
    RemoveTool();
    if (m_tooltipText[0])
        m_toolAdded = m_owner->AddTooltip(m_tooltip, m_id, m_tooltipText) ? 1 : 0;
}

void LTabBar::OnMouseMove(int x, int y)
{
    bool changed = false;
    auto follow = [&changed](auto& state, auto value) {
        if (state != value) {
            state = value;
            changed = true;
        }
    };
    const int scroll = ScrollButtonAt(x, y);
    follow(m_leftHot, static_cast<uint8_t>(scroll == 1));
    follow(m_rightHot, static_cast<uint8_t>(scroll == 2));
    const bool overNewTab = !scroll && IsOverNewTab(x, y);
    follow(m_newTabHot, static_cast<uint8_t>(overNewTab));
    TabBarTab* hotClose = !scroll && !overNewTab ? CloseAt(x, y) : nullptr;
    follow(m_hotClose, hotClose);
    TabBarTab* hot = !scroll && !overNewTab && !m_pressedClose ? TabAt(x, y) : nullptr;
    follow(m_hot, hot);
    if (changed)
        Invalidate();

    wchar_t text[260];
    text[0] = 0;
    if (overNewTab) {
        CopyToBufferW(text, m_newTabTooltip, 260);
    } else if (hotClose) {
        const LShortcut entry = {static_cast<uint32_t>(m_closeShortcut), static_cast<uint16_t>(m_id)};
        const bool named = hotClose == m_selected && m_closeShortcut != 0;
        const wchar_t* shown = TextWithShortcut(m_closeTooltip, L" (", L")", &entry, named ? 1 : 0, m_id, text);
        if (shown != text)
            CopyToBufferW(text, shown, 260);
    } else if (hot) {
        CopyToBufferW(text, hot->tooltip, 260);
    }
    UpdateTooltip(text);
}

void LTabBar::OnMouseLeave()
{
    const bool changed = m_leftHot || m_rightHot || m_newTabHot || m_hotClose || m_hot;
    m_leftHot = m_rightHot = m_newTabHot = 0;
    m_hotClose = nullptr;
    m_hot = nullptr;
    UpdateTooltip(L"");
    if (changed)
        Invalidate();
}

void LTabBar::OnLButtonDown(int x, int y)
{
    const int scroll = ScrollButtonAt(x, y);
    if (scroll) {
        StopScrolling();
        if (scroll == 1)
            m_leftPressed = m_leftRepeating = 1;
        else
            m_rightPressed = m_rightRepeating = 1;
        SetCapture(m_window);
        ScrollBy(scroll == 1 ? kScrollStep : -kScrollStep);
        m_repeatTimer.Restart();
        return;
    }
    if (IsOverNewTab(x, y)) {
        m_newTabPressed = 1;
        SetCapture(m_window);
        Invalidate();
        return;
    }
    if (TabBarTab* close = CloseAt(x, y)) {
        m_pressedClose = close;
        SetCapture(m_window);
        Invalidate();
        return;
    }
    TabBarTab* tab = TabAt(x, y);
    if (!tab)
        return;
    if (tab == m_selected) {
        ScrollIntoView(tab);
    } else {
        SendCommand(m_commands.beforeSelect);
        // The owner may have changed the tabs while handling the command.
        if (!Contains(tab))
            return;
        SelectTab(tab);
        SendCommand(m_commands.afterSelect);
    }
    m_pressed = TabAt(x, y);
    SetCapture(m_window);
    Invalidate();
}

void LTabBar::OnLButtonUp(int x, int y)
{
    TabBarTab* closeTab = m_pressedClose && CloseAt(x, y) == m_pressedClose ? m_pressedClose : nullptr;
    const bool newTab = m_newTabPressed && IsOverNewTab(x, y);
    m_leftPressed = m_rightPressed = 0;
    m_pressedClose = nullptr;
    m_pressed = nullptr;
    m_newTabPressed = 0;
    Invalidate();
    // Released after the states are read: losing the capture ends every press.
    if (HasCapture())
        ReleaseCapture();
    // The states are settled first: the owner may remove tabs while it handles the command.
    if (closeTab) {
        m_closed = closeTab;
        SendCommand(m_commands.close);
    }
    if (newTab && m_owner) {
        const bool ctrl = GetKeyState(VK_CONTROL) < 0;
        m_owner->OnCommand(ctrl ? m_commands.newTabCtrl : m_commands.newTab, 0);
    }
}

void LTabBar::OnLButtonDblClk(int x, int y)
{
    const int scroll = ScrollButtonAt(x, y);
    if (!scroll)
        return;
    StopScrolling();
    ScrollBy(scroll == 1 ? kScrollStep : -kScrollStep);
}

void LTabBar::OnMButtonDown(int x, int y)
{
    if (!m_middleClickCloses)
        return;
    TabBarTab* tab = TabAt(x, y);
    if (!tab)
        return;
    m_pressedClose = tab;
    SetCapture(m_window);
    Invalidate();
}

void LTabBar::OnMButtonUp(int x, int y)
{
    if (!m_middleClickCloses || !m_pressedClose)
        return;
    TabBarTab* pressed = m_pressedClose;
    m_pressedClose = nullptr;
    Invalidate();
    if (HasCapture())
        ReleaseCapture();
    if (TabAt(x, y) == pressed) {
        m_closed = pressed;
        SendCommand(m_commands.close);
    }
}

void LTabBar::OnRButtonDown(int x, int y)
{
    TabBarTab* tab = TabAt(x, y);
    if (!tab || !m_commands.context)
        return;
    m_contextTab = tab;
    SendCommand(m_commands.context);
}

void LTabBar::OnKillFocus()
{
    if (m_pressed) {
        m_pressed = nullptr;
        Invalidate();
    }
}

LRESULT LTabBar::WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == WM_CAPTURECHANGED && reinterpret_cast<HWND>(lparam) != window) {
        // No release will arrive: repeat scrolling and presses end without a command.
        if (m_leftPressed || m_rightPressed || m_pressed || m_pressedClose || m_newTabPressed) {
            m_leftPressed = m_rightPressed = 0;
            m_pressed = nullptr;
            m_pressedClose = nullptr;
            m_newTabPressed = 0;
            Invalidate();
        }
    }
    return LBufferedContentControl::WindowProc(window, message, wparam, lparam);
}

void LTabBar::OnSize()
{
    LayoutTabs();
    if (m_selected)
        ScrollIntoView(m_selected);
}

// Painting.

namespace {

constexpr COLORREF kDarkOutline = RGB(125, 125, 125);
constexpr COLORREF kLightOutline = RGB(128, 128, 128);

void FillVerticalGradient(LGraphics& graphics, const LGdipPath& shape, COLORREF top, COLORREF bottom, float from,
                          float to)
{
    if (top == bottom) {
        graphics.FillPathColour(top, shape);
        return;
    }
    LSolidBrush brush;
    // Mirrored beyond the ends, so that the edge rows keep their own colour.
    brush.FromLinearGradient(LPointF{0.0f, from}, LPointF{0.0f, to}, LColor{top, 255}, LColor{bottom, 255}, 1);
    graphics.FillPath(shape, brush);
}

} // namespace

void LTabBar::DrawTab(LGraphics& graphics, const TabBarTab* tab)
{
    const bool dark = IsSkinned();
    const bool enabled = IsEnabled();
    const bool selected = tab == m_selected;
    const RECT& rect = tab->tabRect;
    const float left = static_cast<float>(rect.left);
    const float right = static_cast<float>(rect.right - 1);
    const float top = static_cast<float>(rect.top);
    // The selected tab's sides run on into the bottom band.
    const float bottom = static_cast<float>(selected ? height : rect.bottom);
    const float cut = m_themed ? 2.0f : 0.0f;
    const LPointF outline[] = {{left, bottom},     {left, top + cut},  {left + cut, top},
                               {right - cut, top}, {right, top + cut}, {right, bottom}};
    LGdipPath shape;
    shape.AddLines(outline, 6);

    COLORREF topColour = GetTabColour();
    COLORREF bottomColour = topColour;
    if (!m_themed) {
        if (tab == m_pressed) {
            topColour = dark ? RGB(75, 75, 75) : RGB(227, 238, 251);
            bottomColour = dark ? RGB(64, 64, 64) : RGB(210, 231, 255);
        } else if (selected) {
            topColour = GetSelectedTabTopColour();
            bottomColour = GetSelectedTabBottomColour();
        } else if (tab == m_hot) {
            topColour = dark ? RGB(64, 64, 64) : GetSysColor(COLOR_BTNFACE);
            bottomColour = dark ? RGB(64, 64, 64) : RGB(163, 201, 248);
        }
    }
    graphics.SetAntiAlias(false);
    FillVerticalGradient(graphics, shape, topColour, bottomColour, top, bottom);
    graphics.StrokePathColour(dark ? kDarkOutline : kLightOutline, shape, 1.0f);
    if (m_themed && (selected || tab == m_hot)) {
        graphics.DrawLineColour(RGB(230, 140, 44), left + 2.0f, top, right - 2.0f, top, 1.0f);
        graphics.DrawLineColour(RGB(254, 199, 60), left + 2.0f, top + 1.0f, right - 2.0f, top + 1.0f, 1.0f);
        graphics.DrawLineColour(RGB(254, 199, 60), left + 1.0f, top + 2.0f, right - 1.0f, top + 2.0f, 1.0f);
    }

    COLORREF textColour = GetTextColour();
    if (selected || tab == m_hot || tab == m_pressed) {
        if (!dark)
            textColour = 0x000000;
        else
            textColour = selected && !enabled ? RGB(205, 205, 205) : RGB(255, 255, 255);
    }
    // Typographic layout adds no padding, so the text fits the width the layout measured.
    LTextFormat format;
    format.wrap = 0;
    format.verticalAlignment = LTextFormat::Centre;
    format.trimming = LTextFormat::TrimEllipsisCharacter;
    graphics.SetClearTypeText(true);
    graphics.SetFontFromHandle(m_titleFont);
    LSolidBrush textBrush;
    textBrush.FromRgb(textColour);
    graphics.DrawStringTypographic(EdgesOf(tab->titleRect), tab->title, format, textBrush);
    if (tab->badge[0]) {
        // Centred on the badge's line; the short text is not cut.
        format.trimming = LTextFormat::TrimNone;
        format.clip = 0;
        graphics.SetFontFromHandle(m_badgeFont);
        LSolidBrush badgeBrush;
        badgeBrush.FromRgb(GetTextColour());
        graphics.DrawStringTypographic(EdgesOf(tab->badgeRect), tab->badge, format, badgeBrush);
    }
    if (HasCloseButtonArea(tab))
        DrawClose(graphics, tab);
}

void LTabBar::DrawClose(LGraphics& graphics, const TabBarTab* tab)
{
    const bool dark = IsSkinned();
    COLORREF colour = dark ? RGB(160, 160, 160) : RGB(150, 150, 150);
    if (!IsEnabled())
        colour = dark ? RGB(100, 100, 100) : RGB(190, 190, 190);
    else if (tab == m_pressedClose)
        colour = dark ? RGB(205, 205, 205) : RGB(255, 128, 0);
    else if (tab == m_hotClose)
        colour = dark ? RGB(255, 255, 255) : RGB(240, 50, 50);
    const RECT& rect = tab->closeRect;
    const float cx = (rect.left + rect.right) / 2.0f;
    const float cy = (rect.top + rect.bottom) / 2.0f;
    const float reach = GetCloseButtonSize() / 3.0f;
    graphics.SetAntiAlias(true);
    graphics.DrawLineColour(colour, cx - reach, cy - reach, cx + reach, cy + reach, 2.0f);
    graphics.DrawLineColour(colour, cx - reach, cy + reach, cx + reach, cy - reach, 2.0f);
    graphics.SetAntiAlias(false);
}

void LTabBar::DrawNewTabButton(LGraphics& graphics)
{
    const RECT& rect = m_newTabRect;
    const int band = height - GetMetric10();
    if (m_overflow) {
        // The button's area covers the tabs scrolled beneath it.
        const int from = rect.left - CharWidthsToPixels(1.0f);
        graphics.FillRectColourI(BackgroundColour(), from, 0, width - from, band);
        graphics.DrawLineColour(kLightOutline, static_cast<float>(from), static_cast<float>(band),
                                static_cast<float>(width), static_cast<float>(band), 1.0f);
    }
    const int size = rect.right - rect.left;
    if (m_newTabPressed)
        graphics.FillRectColourI(RGB(116, 116, 116), rect.left, rect.top, size, size);
    else if (m_newTabHot)
        graphics.FillRectColourI(RGB(96, 96, 96), rect.left, rect.top, size, size);
    const float length = static_cast<float>(size) * 0.7f;
    const float cx = (rect.left + rect.right) / 2.0f;
    const float cy = (rect.top + rect.bottom) / 2.0f;
    LSolidBrush plus;
    plus.FromRgb(RGB(205, 205, 205));
    graphics.FillRect(cx - length / 2.0f, cy - 1.0f, length, 2.0f, plus);
    graphics.FillRect(cx - 1.0f, cy - length / 2.0f, 2.0f, length, plus);
}

void LTabBar::DrawScrollButton(LGraphics& graphics, bool left)
{
    const bool dark = IsSkinned();
    const bool enabled = IsEnabled();
    const bool hot = left ? m_leftHot != 0 : m_rightHot != 0;
    const RECT area = left ? LeftScrollRect() : RightScrollRect();
    const float x0 = static_cast<float>(area.left);
    const float x1 = static_cast<float>(area.right - 1);
    const float top = static_cast<float>(GetMetric3());
    const float bottom = static_cast<float>(area.bottom);
    // Rounded on the side that faces the tabs.
    const float radius = static_cast<float>(GetMetric90()) / 4.0f;
    LGdipPath shape;
    if (left) {
        shape.AddLine(x0, top, x1 - radius, top);
        shape.AddArc(x1 - 2.0f * radius, top, 2.0f * radius, 2.0f * radius, 270.0f, 90.0f);
        shape.AddLine(x1, top + radius, x1, bottom);
        shape.AddLine(x1, bottom, x0, bottom);
    } else {
        shape.AddLine(x1, top, x0 + radius, top);
        shape.AddArc(x0, top, 2.0f * radius, 2.0f * radius, 270.0f, -90.0f);
        shape.AddLine(x0, top + radius, x0, bottom);
        shape.AddLine(x0, bottom, x1, bottom);
    }
    shape.CloseFigure();

    COLORREF lower = GetButtonFillColour();
    if (hot)
        lower = dark ? RGB(100, 100, 100) : RGB(163, 201, 248);
    else if (dark)
        lower = enabled ? GetDialogBackgroundColour() : RGB(92, 92, 92);
    graphics.SetAntiAlias(true);
    FillVerticalGradient(graphics, shape, BackgroundColour(), lower, top, bottom);
    graphics.StrokePathColour(dark ? kDarkOutline : kLightOutline, shape, 1.0f);

    COLORREF arrow = GetButtonOutlineColour();
    if (hot)
        arrow = dark ? RGB(255, 255, 255) : GetSysColor(COLOR_HIGHLIGHT);
    const float arrowHeight = height * 0.45f;
    const float arrowWidth = arrowHeight / 2.0f;
    const float cx = (x0 + x1) / 2.0f;
    const float cy = (top + bottom) / 2.0f;
    const float tip = left ? cx - arrowWidth / 2.0f : cx + arrowWidth / 2.0f;
    const float base = left ? cx + arrowWidth / 2.0f : cx - arrowWidth / 2.0f;
    const LPointF triangle[] = {{tip, cy}, {base, cy - arrowHeight / 2.0f}, {base, cy + arrowHeight / 2.0f}};
    graphics.FillTriangleColour(arrow, triangle);
    graphics.SetAntiAlias(false);
}

void LTabBar::DrawContent(LGraphics& graphics)
{
    if (width <= 0 || height <= 0)
        return;
    const COLORREF background = BackgroundColour();
    graphics.Clear(background);
    for (const TabBarTab* tab = m_tabs; tab; tab = tab->next) {
        if (tab != m_selected)
            DrawTab(graphics, tab);
    }
    const int band = GetMetric10();
    graphics.FillRectColourI(background, 0, height - band, width, band);
    if (m_selected)
        DrawTab(graphics, m_selected);
    if (m_newTabOn)
        DrawNewTabButton(graphics);
    if (IsLeftScrollShown())
        DrawScrollButton(graphics, true);
    if (IsRightScrollShown())
        DrawScrollButton(graphics, false);
}
