// The command bar's metrics, tab fitting, row layout and painting (plain GDI).
#include "ui/bars/LTabbedToolBar.h"

#include "foundation/settings/FeatureFlags.h"
#include "graphics/LGraphics.h"
#include "ui/window/DialogTheme.h"
#include "ui/window/LWindow.h"
#include "ui/window/ScreenGeometry.h"

#include <algorithm>
#include <cwchar>

namespace {

const COLORREF kWhite = RGB(255, 255, 255);
const COLORREF kGrey = RGB(160, 160, 160);
const COLORREF kDim = RGB(205, 205, 205);

struct TabStyle {
    COLORREF outline, highlight, top, bottom, flat;
};

void FillColour(HDC dc, const RECT& rect, COLORREF colour)
{
    SetBkColor(dc, colour);
    ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &rect, nullptr, 0, nullptr);
}

void Line(HDC dc, int x1, int y1, int x2, int y2, COLORREF colour)
{
    HPEN pen = CreatePen(PS_SOLID, 1, colour);
    HGDIOBJ old = SelectObject(dc, pen);
    MoveToEx(dc, x1, y1, nullptr);
    LineTo(dc, x2, y2);
    SelectObject(dc, old);
    DeleteObject(pen);
}

void Outline(HDC dc, const RECT& r, COLORREF colour)
{
    HPEN pen = CreatePen(PS_SOLID, 1, colour);
    HGDIOBJ old = SelectObject(dc, pen);
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    Rectangle(dc, r.left, r.top, r.right, r.bottom);
    SelectObject(dc, oldBrush);
    SelectObject(dc, old);
    DeleteObject(pen);
}

void OutlinePath(HDC dc, const POINT* points, int count, COLORREF colour)
{
    HPEN pen = CreatePen(PS_SOLID, 1, colour);
    HGDIOBJ old = SelectObject(dc, pen);
    ::Polyline(dc, points, count);
    SelectObject(dc, old);
    DeleteObject(pen);
}

// A tab's shape, open at the bottom where it meets the band line or the item row. The flat style is
// filled and outlined with four points; the older style has its top corners cut (six points), a
// gradient inside the outline and two highlight lines along its inner left and top edges. The
// current tab of the older style flares into the item row at its lower corners. The outlines end one
// pixel past the bottom because a line leaves out its end pixel.
void TabShape(HDC dc, const RECT& r, const TabStyle& style, bool modern, bool current)
{
    const int left = r.left, top = r.top, right = r.right - 1, bottom = r.bottom - 1;
    if (modern) {
        FillColour(dc, r, style.flat);
        const POINT outline[4] = {{left, bottom}, {left, top}, {right, top}, {right, bottom + 1}};
        OutlinePath(dc, outline, 4, style.outline);
        return;
    }
    const POINT outline[6] = {{left, bottom},   {left, top + 2},  {left + 2, top},
                              {right - 2, top}, {right, top + 2}, {right, bottom + 1}};
    const int saved = SaveDC(dc);
    if (HRGN clip = CreatePolygonRgn(outline, 6, ALTERNATE)) {
        ExtSelectClipRgn(dc, clip, RGN_AND);
        DeleteObject(clip);
    }
    GradientFillRect(r, dc, true, style.top, style.bottom);
    RestoreDC(dc, saved);
    OutlinePath(dc, outline, 6, style.outline);
    Line(dc, left + 1, top + 2, left + 1, bottom + 1, style.highlight);
    Line(dc, left + 2, top + 1, right - 1, top + 1, style.highlight);
    if (current) {
        SetPixel(dc, left, bottom, RGB(75, 75, 75));
        SetPixel(dc, right, bottom, RGB(75, 75, 75));
        SetPixel(dc, left - 1, bottom, RGB(92, 92, 92));
        SetPixel(dc, right + 1, bottom, RGB(92, 92, 92));
    }
}

// A downward triangle of the width (made odd) centred at cx, top at y.
void DownTriangle(HDC dc, int cx, int y, int w, COLORREF colour)
{
    if (w % 2 == 0)
        --w;
    for (int row = 0; row <= w / 2; ++row)
        Line(dc, cx - w / 2 + row, y + row, cx + w / 2 - row + 1, y + row, colour);
}

void DrawBitmap(HDC dc, HBITMAP bitmap, int x, int y, int w, int h)
{
    LResourceBitmap view;
    view.bitmap = bitmap;
    view.DrawAlphaScaled(dc, x, y, w, h);
    view.bitmap = nullptr;
}

bool ChevronArrows()
{
    static const bool chevron = GetFeatureFlag(L"Uyza");
    return chevron;
}

} // namespace

HBITMAP LTabbedToolBar::ItemPicture(ToolBarItem& item)
{
    if (!item.icon)
        return nullptr;
    if (!item.image)
        item.image = std::make_unique<LCachedBitmap>();
    if (!item.image->LoadById(item.icon < 0 ? -item.icon : item.icon) || !item.image->bitmap)
        return nullptr;
    return item.LooksUnavailable() && item.image->greyed ? item.image->greyed : item.image->bitmap;
}

void LTabbedToolBar::UpdateMetrics()
{
    if (!m_parent)
        return;
    m_tabRowHeight = m_parent->DialogUnitsToPixelsY(16);
    m_tabTopMargin = m_parent->DialogUnitsToPixelsY(1);
    m_tabHeight = m_tabRowHeight - m_tabTopMargin;
    m_minTabLabelWidth = m_parent->DialogUnitsToPixelsX(37);
    m_tabGap = m_parent->DialogUnitsToPixelsX(2);
    m_iconHeight = m_parent->DialogUnitsToPixelsY(15);
    m_itemRowHeight = m_parent->DialogUnitsToPixelsY(16) + m_iconHeight;
}

int LTabbedToolBar::TextWidth(const wchar_t* text)
{
    if (!text || !*text)
        return 0;
    HDC dc = GetDC(m_window);
    HGDIOBJ old = m_font.font ? SelectObject(dc, m_font.font) : nullptr;
    SIZE size = {};
    GetTextExtentPoint32W(dc, text, static_cast<int>(wcslen(text)), &size);
    if (old)
        SelectObject(dc, old);
    ReleaseDC(m_window, dc);
    return size.cx;
}

int LTabbedToolBar::GetTabWidth(int index)
{
    ToolBarTab& tab = m_tabs[index];
    if (index == 0)
        return CharWidthsToPixels(2.6f) + 2 * CharWidthsToPixels(1.5f) + 2 * CharWidthsToPixels(1.0f) +
               TextWidth(L"Menu") + CharWidthsToPixels(1.0f) + 1;
    return 2 * CharWidthsToPixels(0.4f) + std::max(TextWidth(tab.label) + 8, m_minTabLabelWidth) - tab.shrink;
}

int LTabbedToolBar::GetTabsWidth()
{
    int total = 0;
    for (int i = 0; i < TabCount(); ++i)
        if (m_tabs[i].IsVisible())
            total += GetTabWidth(i) + m_tabGap;
    return total;
}

int LTabbedToolBar::RightReserve() const
{
    return LinesToPixels(1.25f) + CharWidthsToPixels(1.5f) + CharWidthsToPixels(0.5f) + CharWidthsToPixels(0.5f);
}

void LTabbedToolBar::FitTabs()
{
    const int reserve = RightReserve();
    m_tabRowRight = width - reserve;
    for (ToolBarTab& tab : m_tabs)
        tab.shrink = 0;
    if (m_currentTab < TabCount() && !m_tabs[m_currentTab].IsVisible()) {
        int next = -1;
        for (int i = m_currentTab + 1; i < TabCount() && next < 0; ++i)
            if (m_tabs[i].IsVisible())
                next = i;
        for (int i = m_currentTab - 1; i > 0 && next < 0; --i)
            if (m_tabs[i].IsVisible())
                next = i;
        if (next > 0)
            m_currentTab = next;
    }
    const int room = width - reserve;
    for (ToolBarTab& tab : m_tabs)
        if ((tab.flags & kTabCollapsible) && GetTabsWidth() > room)
            tab.flags |= kTabCollapsed;
    for (int i = 0; i < TabCount(); ++i) {
        if (!(m_tabs[i].flags & kTabCollapsed))
            continue;
        m_tabs[i].flags &= ~kTabCollapsed;
        const int total = GetTabsWidth();
        m_tabs[i].flags |= kTabCollapsed;
        if (total < room)
            m_tabs[i].flags &= ~kTabCollapsed;
    }
    int excess = GetTabsWidth() - room;
    for (int i = TabCount() - 1; i > 0 && excess > 0; --i) {
        ToolBarTab& tab = m_tabs[i];
        if (!tab.IsVisible() || !tab.label[0])
            continue;
        const int spare = std::max(0, GetTabWidth(i) - TextWidth(tab.label) - 8);
        tab.shrink = std::min(excess, spare);
        excess -= tab.shrink;
    }
    int x = m_tabGap;
    for (int i = 0; i < TabCount(); ++i) {
        ToolBarTab& tab = m_tabs[i];
        if (!tab.IsVisible())
            continue;
        tab.x = x;
        tab.width = GetTabWidth(i);
        x += tab.width + m_tabGap;
    }
}

void LTabbedToolBar::LayoutRow(int tabIndex)
{
    if (tabIndex < 0 || tabIndex >= TabCount())
        return;
    std::vector<ToolBarItem>& items = m_tabs[tabIndex].items;
    const int count = static_cast<int>(items.size());
    int chevronIndex = -1;
    int marker = -1;
    for (int i = 0; i < count; ++i) {
        if (items[i].chevron) {
            items[i].hidden = true;
            chevronIndex = i;
        }
        if (marker < 0 && (items[i].kind & kItemRightAlign))
            marker = i;
    }
    int uniform = 64;
    for (const ToolBarItem& item : items)
        if (!item.IsSeparatorLike() && item.label[0] && !item.hidden)
            uniform = std::max(uniform, std::max(TextWidth(item.label), 50) + 14);

    // Separators show only where a visible button stands between them and the next one to the right.
    const auto isOrdinary = [](const ToolBarItem& item) { return !item.IsSeparatorLike() && !item.hidden; };
    bool seenOrdinary = false;
    for (int i = count - 1; i >= 0; --i) {
        ToolBarItem& item = items[i];
        if (!item.IsSeparatorLike()) {
            seenOrdinary = seenOrdinary || isOrdinary(item);
            continue;
        }
        if (item.kind & kItemSeparator)
            item.hidden = !seenOrdinary;
        seenOrdinary = false;
    }
    bool ordinaryLeft = false;
    for (ToolBarItem& item : items) {
        if (isOrdinary(item))
            ordinaryLeft = true;
        else if ((item.kind & kItemSeparator) && !item.hidden) {
            if (!ordinaryLeft)
                item.hidden = true;
            break;
        }
    }

    const int separatorWidth = m_parent ? m_parent->DialogUnitsToPixelsX(5) : 8;
    const int chevronWidth = m_parent ? m_parent->DialogUnitsToPixelsX(11) : 18;
    const auto widthOf = [&](ToolBarItem& item) {
        if (item.IsSeparatorLike())
            return separatorWidth;
        if (item.chevron)
            return chevronWidth;
        if (item.IsSplit()) {
            const int take =
                    std::min(CharWidthsToPixels(2.5f), uniform - TextWidth(item.label) - CharWidthsToPixels(2.0f));
            return uniform + SplitArrowWidth() - std::max(take, 0);
        }
        return uniform;
    };
    const int last = marker < 0 ? count - 1 : marker;
    int x = 0;
    for (int i = 0; i <= last; ++i) {
        ToolBarItem& item = items[i];
        item.y = m_tabRowHeight;
        item.height = m_itemRowHeight - 2;
        item.width = widthOf(item);
        item.x = x;
        if (!item.hidden)
            x += item.width;
    }
    const auto placeRight = [&]() {
        int right = width - 1;
        for (int i = count - 1; i > last; --i) {
            ToolBarItem& item = items[i];
            item.y = m_tabRowHeight;
            item.height = m_itemRowHeight;
            item.width = widthOf(item);
            if (item.hidden)
                continue;
            right -= item.width;
            item.x = right;
        }
        return right;
    };
    const int right = placeRight();
    if (chevronIndex > last) {
        items[chevronIndex].x = right - items[chevronIndex].width;
        int firstRight = items[chevronIndex].x;
        for (int i = last + 1; i < count; ++i) {
            if (!items[i].hidden && !items[i].chevron) {
                firstRight = items[i].x;
                break;
            }
        }
        const int markerX = marker >= 0 ? items[marker].x : x;
        if (markerX >= firstRight) {
            items[chevronIndex].hidden = false;
            placeRight();
        }
    }
    int limit = 0;
    for (int i = last + 1; i < count; ++i) {
        if (items[i].chevron || !items[i].hidden) {
            limit = items[i].x;
            break;
        }
    }
    for (int i = 0; i < count; ++i) {
        ToolBarItem& item = items[i];
        const bool fits = !item.hidden && (i > last || item.x + item.width < limit);
        item.drawn = fits;
        if (!fits) {
            if (&item == m_capturedItem)
                m_capturedItem = nullptr;
            item.tooltipShown = item.hot = item.pressed = false;
        }
    }
}

void LTabbedToolBar::Paint(LGraphics& graphics)
{
    HDC dc = graphics.dc;
    SetBkMode(dc, TRANSPARENT);
    HGDIOBJ oldFont = m_font.font ? SelectObject(dc, m_font.font) : nullptr;
    const RECT band = {0, 0, width, m_tabRowHeight};
    FillColour(dc, band, m_bandColour);
    FitTabs();
    Line(dc, 0, m_tabRowHeight - 1, width, m_tabRowHeight - 1, m_outlineColour);

    // The item row.
    RECT row = {0, m_tabRowHeight, width, m_tabRowHeight + m_itemRowHeight};
    if (m_modernColours)
        FillColour(dc, row, GetDialogBackgroundColour());
    else
        GradientFillRect(row, dc, true, RGB(75, 75, 75), RGB(48, 48, 48));
    Line(dc, 0, row.bottom - 1, width, row.bottom - 1, RGB(0, 0, 0));

    PaintTabs(dc);
    PaintRightButtons(dc);
    if (m_currentTab > 0 && m_currentTab < TabCount()) {
        LayoutRow(m_currentTab);
        std::vector<ToolBarItem>& items = CurrentRow();
        for (int i = static_cast<int>(items.size()) - 1; i >= 0; --i)
            if (items[i].drawn)
                DrawItem(dc, items[i]);
    }
    m_shareStrip->Paint(dc);
    if (oldFont)
        SelectObject(dc, oldFont);
}

void LTabbedToolBar::PaintTabs(HDC dc)
{
    const TabStyle legacy[4] = {
            {RGB(92, 92, 92), RGB(92, 92, 92), RGB(75, 75, 75), RGB(75, 75, 75), RGB(75, 75, 75)},
            {RGB(0, 137, 255), RGB(125, 190, 255), RGB(35, 131, 227), RGB(85, 170, 255), RGB(85, 170, 255)},
            {RGB(24, 99, 55), RGB(118, 159, 136), RGB(38, 122, 42), RGB(107, 202, 69), RGB(0, 0, 0)},
            {RGB(0, 137, 255), RGB(125, 190, 255), RGB(35, 131, 227), RGB(85, 170, 255), RGB(25, 121, 202)},
    };
    const COLORREF dialog = GetDialogBackgroundColour();
    const TabStyle modern[4] = {
            {kGrey, kGrey, dialog, dialog, dialog},
            {kGrey, kGrey, RGB(25, 121, 202), RGB(25, 121, 202), RGB(25, 121, 202)},
            {kGrey, kGrey, RGB(33, 115, 70), RGB(33, 115, 70), RGB(33, 115, 70)},
            {kGrey, kGrey, RGB(25, 121, 202), RGB(25, 121, 202), RGB(25, 121, 202)},
    };
    const TabStyle* styles = m_modernColours ? modern : legacy;
    const int inset = CharWidthsToPixels(0.4f);
    for (int i = 0; i < TabCount(); ++i) {
        const ToolBarTab& tab = m_tabs[i];
        if (!tab.IsVisible())
            continue;
        const TabStyle* style = nullptr;
        if (i == m_currentTab)
            style = &styles[0];
        else if (i == m_hotTab && !(tab.flags & kTabDisabled))
            style = &styles[i == 0 ? 3 : 1];
        else if (i == 0)
            style = &styles[2];
        RECT shape = {tab.x, m_tabTopMargin, tab.x + tab.width, m_tabRowHeight + (i == m_currentTab ? 2 : 0)};
        if (style)
            TabShape(dc, shape, *style, m_modernColours, i == m_currentTab);
        COLORREF text = kWhite;
        if (tab.flags & kTabDisabled)
            text = kGrey;
        else if (m_emphasisedTab >= 0 && i != m_emphasisedTab && i != m_hotTab)
            text = kDim;
        if (i == 0) {
            const COLORREF ink = i == m_hotTab ? RGB(0, 0, 0) : kWhite;
            const int glyph = CharWidthsToPixels(2.6f);
            const int gx = tab.x + CharWidthsToPixels(1.0f);
            const int cy = (m_tabTopMargin + m_tabRowHeight) / 2;
            for (int bar = -1; bar <= 1; ++bar)
                Line(dc, gx, cy + bar * 4, gx + glyph, cy + bar * 4, ink);
            RECT label = {gx + glyph + CharWidthsToPixels(1.0f), m_tabTopMargin,
                          tab.x + tab.width - CharWidthsToPixels(2.0f), m_tabRowHeight};
            SetTextColor(dc, ink);
            DrawTextW(dc, L"Menu", -1, &label, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX);
            DownTriangle(dc, tab.x + tab.width - CharWidthsToPixels(1.5f), cy - 1, CharWidthsToPixels(1.0f), ink);
            continue;
        }
        RECT label = {tab.x + inset, m_tabTopMargin, tab.x + tab.width - inset, m_tabRowHeight};
        SetTextColor(dc, text);
        DrawTextW(dc, tab.label, -1, &label, DT_SINGLELINE | DT_VCENTER | DT_CENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    }
}

void LTabbedToolBar::PaintRightButtons(HDC dc)
{
    const int size = LinesToPixels(1.25f);
    const int top = (m_tabRowHeight - size) / 2;
    const int tabsEnd = GetTabsWidth() + m_tabGap;
    // The share strip ends CW 0.5 left of the tab row's limit.
    const int stripWidth = m_shareStrip->Width(size);
    const int stripLeft = m_tabRowRight - CharWidthsToPixels(0.5f) - stripWidth;
    if (stripWidth > 0) {
        const bool fits = stripLeft >= tabsEnd;
        m_shareStrip->Show(fits && m_shareWanted);
        m_shareStrip->Place(stripLeft, top, size);
    }
    m_betaShown = false;
    if (m_beta) {
        const int w = TextWidth(L"Beta") + CharWidthsToPixels(2.0f);
        const int right = stripLeft - CharWidthsToPixels(0.5f);
        m_betaRect = {right - w, m_tabTopMargin + 2, right, m_tabTopMargin + 2 + m_tabHeight - 4};
        if (m_betaRect.left >= tabsEnd) {
            m_betaShown = true;
            if (m_hoverCode == 7)
                FillColour(dc, m_betaRect, m_modernColours ? RGB(25, 121, 202) : RGB(85, 170, 255));
            SetTextColor(dc, kWhite);
            DrawTextW(dc, L"Beta", -1, &m_betaRect, DT_SINGLELINE | DT_VCENTER | DT_CENTER | DT_NOPREFIX);
        }
    }
    m_helpX = m_tabRowRight + CharWidthsToPixels(0.5f);
    const bool helpPressed = m_pressedCode == 1 && m_pressedInside;
    const LCachedBitmap& help = m_hoverCode == 1 && m_helpHotImage.bitmap ? m_helpHotImage : m_helpImage;
    if (help.bitmap)
        DrawBitmap(dc, help.bitmap, m_helpX + (helpPressed ? 1 : 0), top, size, size);
    else {
        RECT mark = {m_helpX, top, m_helpX + size, top + size};
        SetTextColor(dc, kWhite);
        DrawTextW(dc, L"?", 1, &mark, DT_SINGLELINE | DT_VCENTER | DT_CENTER | DT_NOPREFIX);
    }
    m_helpMenuX = m_helpX + CharWidthsToPixels(0.5f) + size;
    const int menuWidth = CharWidthsToPixels(1.5f);
    const bool menuPressed = m_pressedCode == 2;
    const int shift = menuPressed ? 1 : 0;
    if (m_hoverCode == 2 || menuPressed) {
        RECT frame = {m_helpMenuX, top, m_helpMenuX + menuWidth, top + size};
        if (menuPressed)
            FillColour(dc, frame, RGB(75, 75, 75));
        Outline(dc, frame, RGB(112, 112, 112));
    }
    const int half = CharWidthsToPixels(0.4f);
    const int cx = m_helpMenuX + menuWidth / 2 + shift;
    const int h = LinesToPixels(0.2f);
    for (int r = 0; r < h; ++r) {
        const int reach = half * (h - r) / std::max(h, 1);
        Line(dc, cx - reach, top + size / 2 - h / 2 + r, cx + reach + 1, top + size / 2 - h / 2 + r, kDim);
    }
}

void LTabbedToolBar::DrawItem(HDC dc, ToolBarItem& item)
{
    if (item.hidden)
        return;
    const RECT box = {item.x, item.y, item.x + item.width, item.y + item.height};
    if (item.IsSeparatorLike()) {
        if (item.kind & kItemSeparator) {
            const int cx = item.x + item.width / 2;
            Line(dc, cx, item.y + 4, cx, item.y + item.height - 4, kGrey);
        }
        return;
    }
    const RECT inner = {box.left + 3, box.top + 3, box.right - 3, box.bottom - 3};
    const auto hotFrame = [&](const RECT& r) {
        if (m_modernColours) {
            FillColour(dc, r, RGB(92, 92, 92));
            Outline(dc, r, kGrey);
        } else {
            GradientFillRect(r, dc, true, RGB(75, 75, 75), RGB(57, 57, 57));
            Outline(dc, r, RGB(92, 92, 92));
        }
    };
    const auto pressedFrame = [&](const RECT& r) {
        if (m_modernColours) {
            FillColour(dc, r, RGB(64, 64, 64));
            Outline(dc, r, RGB(32, 32, 32));
        } else {
            GradientFillRect(r, dc, true, RGB(75, 75, 75), RGB(51, 51, 51));
            Outline(dc, r, RGB(51, 51, 51));
        }
    };
    const bool down = item.pressed || item.checked;
    if (down)
        pressedFrame(inner);
    else if (item.hot)
        hotFrame(inner);
    if (item.chevron) {
        const int cx = item.x + item.width / 2, cy = item.y + item.height / 2;
        for (int k = 0; k < 2; ++k) {
            const int x = cx - 3 + k * 4;
            Line(dc, x, cy - 3, x + 3, cy, kWhite);
            Line(dc, x + 3, cy, x - 1, cy + 4, kWhite);
        }
        item.drawn = true;
        return;
    }
    const int arrowWidth = (item.IsSplit() || item.IsDropDown()) ? SplitArrowWidth() : 0;
    const int contentWidth = item.width - arrowWidth;
    if (item.IsSplit() && item.arrowPressed) {
        RECT arrow = {inner.right - arrowWidth, inner.top, inner.right, inner.bottom};
        pressedFrame(arrow);
    }
    const int shift = down ? 1 : 0;
    HBITMAP picture = ItemPicture(item);
    const bool haveImage = picture != nullptr;
    if (!haveImage && !item.label[0])
        return;
    // A label that fits the button's whole width stays on one line (under the drop-down arrow's column,
    // which is drawn higher up): broken into two lines, its first line would cover the picture.
    RECT oneLine = {0, 0, 0, 0};
    DrawTextW(dc, item.label, -1, &oneLine, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    const bool single = oneLine.right <= contentWidth - 4 || oneLine.right <= item.width - 4;
    const int labelLeft = oneLine.right <= contentWidth - 4 ? item.x + 2 + shift : item.x + 2;
    const int labelRight =
            oneLine.right <= contentWidth - 4 ? item.x + contentWidth - 2 + shift : item.x + item.width - 2;
    const UINT labelFormat = DT_CENTER | DT_NOPREFIX | (single ? DT_SINGLELINE : DT_WORDBREAK);
    RECT labelRect = {labelLeft, item.y, labelRight, item.y + item.height};
    const int labelHeight = DrawTextW(dc, item.label, -1, &labelRect, DT_CALCRECT | labelFormat);
    const int labelBottom = item.y + item.height - (m_parent ? m_parent->CharHeightsToPixels(0.25f) : 3);
    const int labelTop = labelBottom - labelHeight;
    if (haveImage) {
        BITMAP info = {};
        GetObjectW(picture, sizeof(info), &info);
        const int ih = m_iconHeight > 0 ? m_iconHeight : 24;
        const int bh = info.bmHeight < 0 ? -info.bmHeight : info.bmHeight;
        const int iw = bh > 0 ? info.bmWidth * ih / bh : ih;
        const int ix = item.x + (contentWidth - iw) / 2 + shift;
        const int iy = item.y + 5 + std::max(0, (labelTop - item.y - 5 - ih) / 2);
        DrawBitmap(dc, picture, ix, iy, iw, ih);
        if (item.overlayIcon) {
            if (!item.overlayImage)
                item.overlayImage = std::make_unique<LCachedBitmap>();
            if (item.overlayImage->LoadById(item.overlayIcon < 0 ? -item.overlayIcon : item.overlayIcon)) {
                const int os = ih * 3 / 5;
                DrawBitmap(dc, item.overlayImage->bitmap, item.x + CharWidthsToPixels(1.0f), iy + ih - os, os, os);
            }
        }
    }
    RECT text = {labelLeft, labelTop, labelRight, labelBottom};
    SetTextColor(dc, item.LooksUnavailable() ? kGrey : kWhite);
    DrawTextW(dc, item.label, -1, &text, labelFormat);
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    if (arrowWidth) {
        // The arrow is greyed with its button, whichever way the button was made unavailable.
        const COLORREF ink = item.LooksUnavailable() ? kGrey : kDim;
        const int ax = item.x + item.width - 3 - arrowWidth / 2;
        const int ay = item.y + item.height / 2 - 2;
        int aw = CharWidthsToPixels(1.3f);
        if (aw % 2 == 0)
            --aw;
        if (ChevronArrows()) {
            Line(dc, ax - aw / 2, ay, ax, ay + aw / 2, ink);
            Line(dc, ax, ay + aw / 2, ax + aw / 2 + 1, ay - 1, ink);
        } else {
            DownTriangle(dc, ax, ay, aw, ink);
        }
        if (item.IsSplit() && item.hot)
            Line(dc, inner.right - arrowWidth, inner.top, inner.right - arrowWidth, inner.bottom, kGrey);
    }
    item.drawn = true;
}
