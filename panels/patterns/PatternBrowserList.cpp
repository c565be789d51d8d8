#include "panels/patterns/PatternBrowserList.h"

#include "document/records/PatternLibrary.h"
#include "foundation/streams/Md5.h"
#include "graphics/LGraphics.h"
#include "graphics/LSolidBrush.h"
#include "graphics/LTextureBrush.h"
#include "imaging/PixelFormat.h"

#include <algorithm>
#include <cmath>
#include <new>

void PatternBrowserList::Configure(uint32_t flags, int cellWidth, int cellHeight, int command)
{
    m_flags = flags;
    m_presetWidth = std::max(1, cellWidth);
    m_presetHeight = std::max(1, cellHeight);
    m_command = command;
}

void PatternBrowserList::Measure(int clientWidth, int clientHeight, uint32_t count)
{
    if (clientWidth < 1 || clientHeight < 1 || count == 0) {
        m_rows = 0;
        return;
    }
    if (m_flags & kFixedCellSize) {
        m_cellWidth = m_presetWidth;
        m_columns = std::max(1, clientWidth / m_cellWidth);
    } else {
        m_columns = std::max(1, static_cast<int>(std::lround(static_cast<double>(clientWidth) / m_presetWidth)));
        m_cellWidth = std::max(1, clientWidth / m_columns);
        m_columns = std::max(1, static_cast<int>(std::lround(static_cast<double>(clientWidth) / m_cellWidth)));
    }
    m_cellHeight = (m_flags & kSquareCells) ? m_cellWidth : m_presetHeight;
    m_rows = static_cast<int>((count + static_cast<uint32_t>(m_columns) - 1) / static_cast<uint32_t>(m_columns));
}

int PatternBrowserList::IndexAt(int x, int y) const
{
    if (m_cellWidth <= 0 || m_cellHeight <= 0 || x < 0 || y < 0)
        return -1;
    const int column = (m_scrollX + x) / m_cellWidth;
    const int row = (m_scrollY + y) / m_cellHeight;
    // Beside the last column lies no cell of the next row.
    if (column >= m_columns)
        return -1;
    const int index = row * m_columns + column;
    return index < static_cast<int>(GetPatternLibrary().GetCount()) ? index : -1;
}

void PatternBrowserList::DrawContent(LGraphics& graphics, int& contentHeight, int& contentWidth, bool measureOnly)
{
    PatternLibrary& library = GetPatternLibrary();
    int clientWidth = width, clientHeight = height;
    if (m_window) {
        RECT client = {};
        GetClientRect(m_window, &client);
        clientWidth = client.right;
        clientHeight = client.bottom;
    }
    if (clientWidth < 1 || clientHeight < 1) {
        contentWidth = contentHeight = 10000;
        return;
    }
    Measure(clientWidth, clientHeight, library.GetCount());
    contentWidth = m_rows > 0 ? m_columns * m_cellWidth : 0;
    contentHeight = m_rows * m_cellHeight;
    if (measureOnly)
        return;
    graphics.FillRectColourI(0xFFFFFF, 0, 0, clientWidth, clientHeight);
    int index = 0;
    const int selected = library.GetSelectedIndex();
    for (PatternEntry* entry = library.GetFirst(); entry; entry = entry->next, ++index) {
        const int x = (index % m_columns) * m_cellWidth - m_scrollX;
        const int y = (index / m_columns) * m_cellHeight - m_scrollY;
        if (y + m_cellHeight < 0 || y > clientHeight)
            continue;
        LImage* image = library.GetEntryImage(*entry);
        if (image && image->IsValid()) {
            if (m_flags & kTileCells) {
                LTextureBrush brush(*image);
                graphics.FillRectI(x, y, m_cellWidth, m_cellHeight, brush);
            } else {
                const double scale = std::min({1.0, static_cast<double>(m_cellWidth) / image->format.width,
                                               static_cast<double>(m_cellHeight) / image->format.height});
                const int w = static_cast<int>(image->format.width * scale);
                const int h = static_cast<int>(image->format.height * scale);
                graphics.DrawImageStretched(*image, x + (m_cellWidth - w) / 2, y + (m_cellHeight - h) / 2, w, h, 0);
            }
        }
        if (index == selected) {
            LSolidBrush cover;
            cover.FromColor(0xFF0000, 0x40);
            graphics.FillRectI(x, y, m_cellWidth, m_cellHeight, cover);
            const float frame = static_cast<float>(std::max(1, CharWidthsToPixels(0.667f)));
            graphics.DrawRectColour(0xFF0000, x + frame / 2, y + frame / 2, m_cellWidth - frame, m_cellHeight - frame,
                                    frame);
        }
    }
}

void PatternBrowserList::NotifyOwner()
{
    HWND parent = m_window ? GetParent(m_window) : nullptr;
    if (parent && m_command)
        SendMessageW(parent, WM_COMMAND, static_cast<WPARAM>(m_command), reinterpret_cast<LPARAM>(m_window));
}

void PatternBrowserList::OnLButtonDown(int x, int y)
{
    PatternLibrary& library = GetPatternLibrary();
    const int index = IndexAt(x, y);
    if (index >= 0 && index != library.GetSelectedIndex()) {
        library.SetSelectedIndex(index);
        NotifyOwner();
    }
    Invalidate();
}

void PatternBrowserList::Select(int index)
{
    PatternLibrary& library = GetPatternLibrary();
    if (index < 0 || index >= static_cast<int>(library.GetCount()))
        return;
    library.SetSelectedIndex(index);
    UpdateScrollBars();
    if (m_columns > 0 && m_cellHeight > 0 && m_window) {
        const int top = (index / m_columns) * m_cellHeight;
        if (top < m_scrollY || top + m_cellHeight > m_scrollY + m_pageHeight)
            ScrollToY(top);
    }
    Invalidate();
}

bool PatternBrowserList::AddUserImage(LImage& image)
{
    if (!image.IsValid())
        return false;
    auto* entry = new (std::nothrow) PatternEntry();
    if (!entry)
        return false;
    entry->image.Create(kPixelFormatBGRA32, image.format.width, image.format.height);
    if (!entry->image.IsValid()) {
        delete entry;
        return false;
    }
    LImage::CopyRect(image, entry->image, 0, 0, 0, 0, image.format.width, image.format.height);
    Md5Hex(entry->key, entry->image.GetPixels(), static_cast<size_t>(entry->image.GetByteSize()));
    GetPatternLibrary().Add(entry, true);
    UpdateScrollBars();
    ScrollToY(0);
    Select(GetPatternLibrary().GetSelectedIndex());
    NotifyOwner();
    return true;
}
