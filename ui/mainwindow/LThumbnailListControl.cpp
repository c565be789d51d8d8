// The thumbnail control: item list, column layout, painting and the click selection.
#include "ui/mainwindow/LThumbnailList.h"

#include "foundation/text/TextHelpers.h"
#include "graphics/LFont.h"
#include "graphics/LGraphics.h"
#include "graphics/LSolidBrush.h"
#include "ui/window/LWindow.h"

#include <algorithm>
#include <cmath>
#include <new>

LThumbnailListControl::~LThumbnailListControl()
{
    while (ThumbnailItem* item = m_first) {
        m_first = item->next;
        delete item;
    }
    m_last = m_selected = nullptr;
}

bool LThumbnailListControl::AddItem(LImage& picture, int value, const wchar_t* caption)
{
    auto* item = new (std::nothrow) ThumbnailItem;
    if (!item)
        return false;
    item->value = value;
    CopyToBufferW(item->caption, caption, 260);
    item->picture.TakeFrom(picture);
    if (m_last)
        m_last->next = item;
    else
        m_first = item;
    m_last = item;
    return true;
}

int LThumbnailListControl::Count() const
{
    int count = 0;
    for (const ThumbnailItem* item = m_first; item; item = item->next)
        ++count;
    return count;
}

ThumbnailItem* LThumbnailListControl::ItemAt(int n) const
{
    if (n < 0)
        return nullptr;
    ThumbnailItem* item = m_first;
    for (; item && n > 0; --n)
        item = item->next;
    return item;
}

int LThumbnailListControl::IndexOf(const ThumbnailItem* wanted) const
{
    if (!wanted)
        return -1;
    int index = 0;
    for (const ThumbnailItem* item = m_first; item; item = item->next, ++index)
        if (item == wanted)
            return index;
    return -1;
}

void LThumbnailListControl::Select(ThumbnailItem* item)
{
    m_selected = item;
    Invalidate();
}

ThumbnailItem* LThumbnailListControl::ItemAtPoint(int x, int y) const
{
    const float fx = static_cast<float>(x), fy = static_cast<float>(y);
    for (ThumbnailItem* item = m_first; item; item = item->next)
        if (fx >= item->left && fx < item->right && fy >= item->top && fy < item->bottom)
            return item;
    return nullptr;
}

int LThumbnailListControl::Layout(int width)
{
    int columns = 5;
    int itemWidth = width / 5;
    if (itemWidth < m_minimumItemWidth) {
        columns = std::max(1, width / m_minimumItemWidth);
        itemWidth = width / columns;
    }
    m_columns = columns;
    const int captionHeight = LinesToPixels(2.0f);
    int rowY = 0;
    int column = 0;
    int rowHeight = 0;
    for (ThumbnailItem* item = m_first; item; item = item->next) {
        const int columnX = column * itemWidth;
        item->left = static_cast<float>(columnX + m_margin);
        item->top = static_cast<float>(rowY + m_margin);
        item->right = static_cast<float>(columnX + itemWidth - m_margin);
        const int32_t pictureWidth = item->picture.format.width;
        const float pictureHeight = pictureWidth > 0 ? (item->right - item->left) *
                                                               static_cast<float>(item->picture.format.height) /
                                                               static_cast<float>(pictureWidth)
                                                     : 0.0f;
        item->bottom = item->top + pictureHeight;
        int height = 2 * m_margin + static_cast<int>(pictureHeight);
        if (item->caption[0])
            height += captionHeight;
        rowHeight = std::max(rowHeight, height);
        UpdateScaledPicture(*item);
        if (++column == columns || !item->next) {
            rowY += rowHeight;
            rowHeight = 0;
            column = 0;
        }
    }
    m_contentHeight = rowY;
    return m_contentHeight;
}

void LThumbnailListControl::UpdateScaledPicture(ThumbnailItem& item)
{
    const int width = static_cast<int>(item.right - item.left);
    const int height = static_cast<int>(item.bottom - item.top);
    if (item.scaled.IsValid() && item.scaled.format.width == width && item.scaled.format.height == height)
        return;
    item.scaled.Free();
    if (width > 0 && height > 0 && item.picture.IsValid())
        LImage::ResizeTo(item.picture, item.scaled, width, height, false, 0);
}

void LThumbnailListControl::Paint(LGraphics& graphics)
{
    int width = 0, height = 0;
    graphics.GetSize(width, height);
    graphics.LPaintDC::FillRect(0xFFFFFF, 0, 0, width, height);
    LFont captionFont;
    if (m_owner)
        m_owner->CreateScaledFont(captionFont, 1.3f, L"Arial");
    HGDIOBJ oldFont = captionFont.Handle() ? SelectObject(graphics.dc, captionFont.Handle()) : nullptr;
    SetTextColor(graphics.dc, 0);
    SetBkMode(graphics.dc, TRANSPARENT);
    const int lineHeight = LinesToPixels(1.0f);
    for (ThumbnailItem* item = m_first; item; item = item->next) {
        const int left = static_cast<int>(item->left), top = static_cast<int>(item->top);
        const int right = static_cast<int>(item->right), bottom = static_cast<int>(item->bottom);
        if (item->scaled.IsValid())
            graphics.DrawImageAtPoint(item->scaled, left, top, LGraphics::QualityBilinear);
        if (item->caption[0]) {
            RECT band = {left, bottom + m_margin, right, bottom + m_margin + 2 * lineHeight};
            DrawTextW(graphics.dc, item->caption, -1, &band, DT_CENTER | DT_WORDBREAK | DT_NOPREFIX);
        }
    }
    if (oldFont)
        SelectObject(graphics.dc, oldFont);
    if (ThumbnailItem* item = m_selected) {
        // A translucent blue frame half a character wide inside the picture's rectangle.
        LSolidBrush blue;
        blue.FromColor(0xFF0000, 128);
        const float band = static_cast<float>(CharWidthsToPixels(0.5f));
        const float w = item->right - item->left, h = item->bottom - item->top;
        if (band * 2 >= w || band * 2 >= h) {
            graphics.FillRect(item->left, item->top, w, h, blue);
        } else {
            graphics.FillRect(item->left, item->top, w, band, blue);
            graphics.FillRect(item->left, item->bottom - band, w, band, blue);
            graphics.FillRect(item->left, item->top + band, band, h - 2 * band, blue);
            graphics.FillRect(item->right - band, item->top + band, band, h - 2 * band, blue);
        }
    }
}

void LThumbnailListControl::OnLButtonDown(int x, int y)
{
    ThumbnailItem* hit = ItemAtPoint(x, y);
    const bool changed = hit != m_selected;
    m_selected = hit;
    Invalidate();
    if (changed && m_window) {
        HWND parent = GetParent(m_window);
        SendMessageW(parent, WM_COMMAND, MAKEWPARAM(m_selectionCommand, 0), reinterpret_cast<LPARAM>(m_window));
    }
}
