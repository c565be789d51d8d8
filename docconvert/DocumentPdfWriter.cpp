#include "docconvert/DocumentPdfWriter.h"

#include "docconvert/ConversionHelpers.h"
#include "docconvert/DocTextHelpers.h"
#include "foundation/text/StringConvert.h"
#include "foundation/threads/LTaskContext.h"
#include "graphics/LGdipPath.h"
#include "graphics/LPaint.h"
#include "imaging/LImage.h"

#include <algorithm>
#include <cmath>
#include <cwchar>

namespace {

constexpr int kLetterWidth = 612;  // 216 mm in points
constexpr int kLetterHeight = 791; // 279 mm in points, rounded
constexpr int kMaxRowContinuations = 10000;

bool IsBreakAfter(wchar_t c)
{
    return c == L' ' || c == L'"' || c == L')' || c == L',' || c == L'-' || c == L'.' || c == L'/' || c == L';';
}

uint32_t ReadHexColour(const wchar_t* text)
{
    if (text[0] == L'0' && (text[1] == L'x' || text[1] == L'X'))
        text += 2;
    uint32_t value = 0;
    for (int i = 0; i < 6 && text[i]; ++i) {
        const wchar_t c = text[i];
        const uint32_t digit = c >= L'0' && c <= L'9'   ? uint32_t(c - L'0')
                               : c >= L'a' && c <= L'f' ? uint32_t(c - L'a' + 10)
                               : c >= L'A' && c <= L'F' ? uint32_t(c - L'A' + 10)
                                                        : uint32_t(c) & 15;
        value = value << 4 | digit;
    }
    // RRGGBB text to a COLORREF (red in the low byte).
    return (value >> 16 & 0xFF) | (value & 0xFF00) | (value & 0xFF) << 16;
}

const wchar_t* NameOf(const DocToken* token)
{
    const auto* name = dynamic_cast<const NamePayload*>(token->payload);
    return name && name->name ? name->name : L"";
}

int32_t IntOf(const DocToken* token, int32_t fallback = 0)
{
    if (const auto* number = dynamic_cast<const IntPayload*>(token->payload))
        return number->value;
    if (const auto* name = dynamic_cast<const NamePayload*>(token->payload))
        return name->name ? int32_t(std::wcstol(name->name, nullptr, 10)) : fallback;
    return fallback;
}

const TextPayload* TextOf(const DocToken* token)
{
    return dynamic_cast<const TextPayload*>(token->payload);
}

} // namespace

double DocumentPdfWriter::TableLayout::CellWidth() const
{
    if (widths.empty())
        return available;
    const size_t index = size_t(std::max(1, cell) - 1);
    return widths[std::min(index, widths.size() - 1)];
}

double DocumentPdfWriter::TableLayout::CellOffset() const
{
    double offset = 0;
    for (int i = 0; i + 1 < cell && size_t(i) < widths.size(); ++i)
        offset += widths[size_t(i)];
    return offset;
}

void DocumentPdfWriter::TableLayout::Grow(double height)
{
    contentHeight += height;
    rowHeight = std::max(rowHeight, contentHeight + 2);
}

DocumentPdfWriter::DocumentPdfWriter(const wchar_t* path) : PdfWriter(path, PdfPageType(1))
{
    SetPageSize(kLetterWidth, kLetterHeight);
    m_font.Set(L"Helvetica", 12, LFontDesc::UnitPoints, 0);
}

DocumentPdfWriter::~DocumentPdfWriter()
{
    Close();
    delete m_table;
}

bool DocumentPdfWriter::Close()
{
    if (!m_closed) {
        m_closed = true;
        EndPage();
        m_closeResult = Finish();
    }
    return m_closeResult;
}

double DocumentPdfWriter::Measure(const wchar_t* text, size_t count)
{
    return count ? std::ceil(TextRunWidth(text, count)) : 0;
}

size_t DocumentPdfWriter::LongestPrefix(const wchar_t* text, size_t count, double room, double& width)
{
    width = 0;
    if (count == 0 || room <= 0)
        return 0;
    // Widen a probe until it no longer fits, then halve between the last fit and it: a line costs a
    // few measurements of its own length, not one per character.
    size_t fit = 0;
    size_t probe = std::min<size_t>(count, 32);
    for (;;) {
        const double w = Measure(text, probe);
        if (w > room)
            break;
        fit = probe;
        width = w;
        if (probe == count)
            return fit;
        probe = std::min(count, probe * 2);
    }
    size_t low = fit, high = probe; // low fits, high does not
    while (high - low > 1) {
        const size_t middle = low + (high - low) / 2;
        const double w = Measure(text, middle);
        if (w <= room) {
            low = middle;
            width = w;
        } else {
            high = middle;
        }
    }
    return low;
}

bool DocumentPdfWriter::FitText(const wchar_t* text, size_t count, double available, double& used)
{
    used = 0;
    const double w = Measure(L"i", 1);
    if (w <= 0)
        return false;
    if (available < w)
        return true;
    const size_t tried = std::min(count, size_t(available / w));
    const double triedWidth = Measure(text, tried);
    if (triedWidth < available) {
        used = triedWidth;
        return false;
    }
    double width = 0;
    size_t rest = LongestPrefix(text, tried, available, width);
    if (rest == 0) {
        rest = 1;
        width = Measure(text, 1);
    }
    for (size_t i = rest - 1; i >= 1; --i) {
        if (text[i] == L'\r' || text[i] == L' ' || text[i] == L'-') {
            used = Measure(text, i);
            return true;
        }
    }
    used = width;
    for (size_t i = 0; i < count; ++i)
        if (text[i] == L' ' || text[i] == L'\n') {
            used = 0;
            break;
        }
    return true;
}

void DocumentPdfWriter::SetFace(const wchar_t* face)
{
    wcsncpy(m_font.faceName, face, 259);
    m_font.faceName[259] = 0;
    m_fontChanged = true;
}

void DocumentPdfWriter::ApplyFontToken(const DocToken* t)
{
    switch (t->kind) {
    case DocKind::BoldOn:
    case DocKind::BoldOff:
        m_font.SetBold(t->kind == DocKind::BoldOn);
        m_fontChanged = true;
        break;
    case DocKind::ItalicOn:
    case DocKind::ItalicOff:
        m_font.SetItalic(t->kind == DocKind::ItalicOn);
        m_fontChanged = true;
        break;
    case DocKind::FontOn:
        if (const auto* pair = dynamic_cast<const NamePairPayload*>(t->payload))
            SetFace(pair->first);
        break;
    case DocKind::FontOff:
    case DocKind::FontDefault:
        SetFace(m_defaultFace.c_str());
        m_size = m_defaultSize;
        break;
    case DocKind::FontSizeOff:
        m_size = m_defaultSize;
        m_fontChanged = true;
        break;
    default:
        break;
    }
}

void DocumentPdfWriter::SelectCurrentFont()
{
    LFontDesc desc;
    desc.CopyFrom(m_font);
    desc.size = m_vertical ? float(m_size * 0.58) : float(m_size);
    desc.unit = LFontDesc::UnitPoints;
    if (m_strikeOnce)
        desc.style |= LFontDesc::StyleLineThrough;
    SetFont(desc);
    m_fontChanged = false;
}

double DocumentPdfWriter::AvailableWidth() const
{
    return m_table ? m_table->CellWidth() : PageW() - m_rightIndent - m_indent;
}

void DocumentPdfWriter::FillRectangle(uint32_t colour, double x1, double y1, double x2, double y2)
{
    LGdipPath path;
    path.AddRectangle(float(x1), float(y1), float(x2 - x1), float(y2 - y1));
    LPaint paint;
    paint.InitSolid(LColor::Opaque(colour));
    FillPath(paint, path);
}

void DocumentPdfWriter::ShowText(const wchar_t* text, size_t count, double x, double top)
{
    m_scratch.assign(text, count);
    // The writer places a line by the bottom of its line box.
    DrawText(x, top + LineHeight(), m_scratch.c_str());
}

void DocumentPdfWriter::DrawTextPiece(const wchar_t* text, size_t count, double width)
{
    if (count == 0)
        return;
    // The line counts as laid out even where it is not drawn (skipped or below the page), so that the
    // lines after it move down.
    m_textDrawn = true;
    double y = m_y;
    if (m_table && m_table->continuation > 0) {
        // The row continues from an earlier page: lines drawn there are skipped, the rest move up.
        if (y - m_table->rowTop <= m_table->drawnHeight)
            return;
        y -= m_table->drawnHeight;
    }
    if (y > BottomLimit())
        return;
    if (!m_table && m_hasShading && m_x == m_lineStart)
        FillRectangle(m_shading, m_indent, y - m_size, PageW() - m_rightIndent, y + 1);
    if (m_hasHighlight)
        FillRectangle(m_highlight, m_x, y - m_size, m_x + width, y + 1);
    double top = y - m_size;
    const double lift = std::trunc(std::round(10.0 * m_size) / 100);
    if (m_vertical == 1)
        top = y - m_size - lift;
    else if (m_vertical == 2)
        top = y - (lift + LineHeight());
    ShowText(text, count, m_x, top);
}

void DocumentPdfWriter::DrawTextWrapped(const wchar_t* text, size_t count, const DocToken* token, size_t offset)
{
    if (m_fontChanged)
        SelectCurrentFont();
    const auto usedWidth = [&] {
        if (m_table && m_alignRight)
            return 0.0;
        return m_x - (m_lineStart < m_indent ? m_indent : m_lineStart);
    };
    const double whole = Measure(text, count);
    if (whole <= AvailableWidth() - usedWidth()) {
        DrawTextPiece(text, count, whole);
        m_x += whole;
        return;
    }
    size_t at = 0;
    while (at < count) {
        if (IsTaskStopping(m_task)) {
            m_stopped = true;
            return;
        }
        const double room = AvailableWidth() - usedWidth();
        double width = 0;
        size_t piece = LongestPrefix(text + at, count - at, room, width);
        if (at + piece < count) {
            for (size_t i = piece; i >= 2; --i) {
                if (IsBreakAfter(text[at + i - 1])) {
                    if (i != piece)
                        width = Measure(text + at, i);
                    piece = i;
                    break;
                }
            }
        }
        // A line that holds nothing yet takes at least one character, so that every line moves on.
        if (piece == 0 && m_x <= m_lineStart + 0.001) {
            piece = 1;
            width = Measure(text + at, 1);
        }
        DrawTextPiece(text + at, piece, width);
        m_x += width;
        at += piece;
        if (at < count)
            LayoutNextLine(token, offset + at, false);
    }
    if (m_table)
        m_table->rowHeight = std::max(m_table->rowHeight, m_table->contentHeight + 2);
}

void DocumentPdfWriter::StartNewLine(bool keepY)
{
    if (m_lineHeight <= 0)
        m_lineHeight = m_size;
    if (!keepY && m_textDrawn) {
        m_y += m_spacing + m_lineHeight;
        if (m_table)
            m_table->Grow(m_spacing + m_lineHeight);
    }
    double start = m_indent;
    if (m_alignRight) {
        start = m_table ? m_table->CellOffset() + m_table->CellWidth() + m_indent - m_measured
                        : PageW() - m_rightIndent - m_measured;
    } else if (m_alignCentre) {
        const double room = m_table ? m_table->CellWidth() : PageW() - m_rightIndent - m_indent;
        start = m_indent + (m_table ? m_table->CellOffset() : 0) + (room - m_measured) / 2;
    } else if (m_table) {
        start = m_indent + m_table->CellOffset();
    }
    m_lineStart = std::max(start, m_indent);
    m_x = m_lineStart;
    if (!keepY && !m_table && m_y + m_size > BottomLimit()) {
        m_y = m_top;
        EndPage();
        BeginPage();
        m_fontChanged = true;
        SelectCurrentFont();
    }
    if (m_listMode && !m_table)
        m_x += m_listIndent * m_level + m_hanging;
    m_lineHeight = 0;
}

void DocumentPdfWriter::StartNewPage()
{
    EndPage();
    BeginPage();
    SelectCurrentFont();
    m_x = m_lineStart;
    m_y = m_top;
}

void DocumentPdfWriter::LayoutNextLine(const DocToken* from, size_t offset, bool keepY)
{
    // The line's content is measured first, so that a right or centred line knows its width and the
    // line knows its tallest size.
    LFontDesc savedFont;
    savedFont.CopyFrom(m_font);
    const int32_t savedSize = m_size;
    const double savedIndent = m_indent;
    bool fontTouched = false;
    m_measured = 0;
    m_lineHeight = m_size;
    const DocToken* t = from;
    bool skipped = false;
    if (t && (t->kind == DocKind::LineBreak || t->kind == DocKind::ParagraphEnd)) {
        t = t->next;
        skipped = true;
        offset = 0;
    }
    bool measuredText = false;
    bool atCellEnd = false;
    const auto measureFont = [&] {
        if (m_fontChanged) {
            SelectCurrentFont();
            fontTouched = true;
        }
    };
    for (bool first = true; t; t = t->next, first = false) {
        const double room = (m_table ? m_table->CellWidth() : PageW() - m_rightIndent - m_indent) - m_measured;
        bool full = false;
        bool stop = false;
        switch (t->kind) {
        case DocKind::Text:
        case DocKind::Tab: {
            measureFont();
            const TextPayload* payload = t->kind == DocKind::Text ? TextOf(t) : nullptr;
            const wchar_t* text = payload ? payload->Text() : L"   ";
            size_t count = payload ? payload->Length() : 3;
            if (first && payload)
                offset = std::min<size_t>(offset, count), text += offset, count -= offset;
            double used = 0;
            full = FitText(text, count, room, used);
            if (payload && used == 0 && count > 0)
                m_measured = m_measured + room;
            else if (m_measured + used <= m_measured + room)
                m_measured += used;
            measuredText = measuredText || count > 0;
            break;
        }
        case DocKind::BoldOn:
        case DocKind::BoldOff:
        case DocKind::ItalicOn:
        case DocKind::ItalicOff:
        case DocKind::FontOn:
        case DocKind::FontOff:
        case DocKind::FontDefault:
        case DocKind::FontSizeOff:
            ApplyFontToken(t);
            break;
        case DocKind::FontSizeOn: {
            m_size = std::max(1, IntOf(t, 24) / 2);
            m_fontChanged = true;
            m_lineHeight = std::max(m_lineHeight, double(m_size));
            break;
        }
        case DocKind::LeftIndent:
            m_indent = m_left + IntOf(t) * 72 / 1440;
            break;
        case DocKind::LineBreak:
        case DocKind::ParagraphEnd:
            stop = true;
            break;
        case DocKind::CellEnd:
            if (m_table) {
                stop = true;
                atCellEnd = true;
            }
            break;
        case DocKind::ListItem:
            stop = m_labelPending;
            break;
        case DocKind::ListEnd:
            stop = m_listMode;
            break;
        default:
            break;
        }
        if (full || stop)
            break;
    }
    if (!(skipped && !measuredText && atCellEnd))
        StartNewLine(keepY);
    m_font.CopyFrom(savedFont);
    m_size = savedSize;
    m_indent = savedIndent;
    if (fontTouched || m_fontChanged)
        SelectCurrentFont();
}

void DocumentPdfWriter::ApplyListLevel(int32_t value)
{
    const int32_t l = std::min(50, std::max(1, value + 1));
    if (l == m_level)
        return;
    for (int32_t level = std::max(1, m_level); level < l; ++level)
        if (m_counters[level] == 0)
            m_counters[level] = m_lists.StartAt(level - 1);
    if (m_counters[l] == 0 || l > m_level)
        m_counters[l] = m_lists.StartAt(l - 1) - 1;
    m_level = l;
}

void DocumentPdfWriter::DrawListLabel(const DocToken* token)
{
    m_labelPending = false;
    LFontDesc saved;
    saved.CopyFrom(m_font);
    m_font.SetUnderline(false);
    const int32_t level = std::max(1, m_level);
    const int32_t format = m_lists.FormatOf(level - 1);
    std::wstring label;
    if (format == kListBullet) {
        if (!m_bulletText.empty()) {
            if (!m_bulletFont.empty())
                SetFace(m_bulletFont.c_str());
            label = m_bulletText + L"  ";
        } else {
            SetFace(L"Symbol");
            label = L"\xB7  ";
        }
    } else if (format == kListNone) {
        label = L"   ";
    } else {
        label = m_lists.TextOf(level - 1);
        if (label.empty())
            label = L"%" + std::to_wstring(level) + L".  ";
        for (int32_t f = 1; f <= level; ++f) {
            const std::wstring placeholder = L"%" + std::to_wstring(f);
            const int32_t counter = m_counters[f];
            std::wstring number;
            switch (m_lists.FormatOf(f - 1)) {
            case kListUpperRoman: {
                wchar_t roman[64] = {};
                number = FormatRomanWide(roman, counter);
                break;
            }
            case kListDecimal:
                number = std::to_wstring(counter);
                break;
            case kListLowerLetter:
                number.assign(1, wchar_t(counter + 96));
                break;
            case kListUpperLetter:
                number.assign(1, wchar_t(counter + 64));
                break;
            default:
                break;
            }
            for (size_t at = label.find(placeholder); at != std::wstring::npos;
                 at = label.find(placeholder, at + number.size()))
                label.replace(at, placeholder.size(), number);
        }
    }
    m_fontChanged = true;
    SelectCurrentFont();
    LayoutNextLine(token, 0, false);
    DrawTextWrapped(label.c_str(), label.size(), nullptr, 0);
    const double width = Measure(label.c_str(), label.size());
    m_font.CopyFrom(saved);
    m_fontChanged = true;
    SelectCurrentFont();
    m_hanging = width;
}

void DocumentPdfWriter::ProcessText(const DocToken* token)
{
    const TextPayload* payload = TextOf(token);
    if (!payload || m_header || m_footer)
        return;
    const wchar_t* text = payload->Text();
    size_t count = payload->Length();
    size_t offset = 0;
    while (offset < count && (text[offset] == L'\n' || text[offset] == L'\r')) {
        if (text[offset] == L'\n' && !m_listMode)
            LayoutNextLine(token, offset + 1, false);
        ++offset;
    }
    std::wstring expanded;
    if (m_labelPending) {
        DrawListLabel(token);
    } else {
        m_hanging = 0;
        size_t tabs = offset;
        while (tabs < count && text[tabs] == L'\t')
            ++tabs;
        if (tabs > offset) {
            expanded.assign((tabs - offset) * 5, L' ');
            expanded.append(text + tabs, count - tabs);
        }
    }
    if (!expanded.empty())
        DrawTextWrapped(expanded.c_str(), expanded.size(), token, offset);
    else
        DrawTextWrapped(text + offset, count - offset, token, offset);
    if (m_listMode) {
        // A second line break before the next item ends the list's run of items.
        int breaks = 0;
        for (const DocToken* t = token->next; t && t->kind != DocKind::ListItem; t = t->next) {
            if (t->kind == DocKind::LineBreak && ++breaks == 2) {
                m_listMode = m_labelPending = false;
                break;
            }
            if (t->kind == DocKind::Text)
                break;
        }
    }
    if (m_vertical || m_strikeOnce) {
        m_vertical = 0;
        m_strikeOnce = false;
        m_fontChanged = true;
    }
}

void DocumentPdfWriter::ComputeColumnWidths(const DocToken* rowBegin)
{
    std::vector<double> given;
    bool anyGiven = false;
    for (const DocToken* t = rowBegin->next; t && t->kind != DocKind::RowEnd && t->kind != DocKind::TableEnd;
         t = t->next) {
        if (t->kind != DocKind::CellBegin)
            continue;
        double width = -1;
        if (const auto* cell = dynamic_cast<const CellWidthPayload*>(t->payload)) {
            width = cell->unit == 2 ? double(int64_t(cell->width) * 72 / 1440) : cell->width * m_table->available;
            anyGiven = true;
        }
        given.push_back(width);
    }
    if (given.empty())
        given.push_back(-1);
    if (!anyGiven && given.size() == m_table->widths.size())
        return;
    double taken = 0;
    int open = 0;
    for (double w : given) {
        if (w >= 0)
            taken += w;
        else
            ++open;
    }
    const int32_t share = open ? int32_t(std::max(0.0, m_table->available - taken)) / open : 0;
    m_table->widths.clear();
    int64_t sum = 0;
    for (double w : given) {
        m_table->widths.push_back(w >= 0 ? int32_t(w) : share);
        sum += m_table->widths.back();
    }
    const int32_t last = m_table->widths.back();
    const int64_t rest = int64_t(m_table->available) - (sum - last);
    if (rest > last)
        m_table->widths.back() = int32_t(rest);
}

void DocumentPdfWriter::BeginRow(const DocToken* rowBegin)
{
    TableLayout& table = *m_table;
    table.rowOpen = true;
    ComputeColumnWidths(rowBegin);
    table.rowHeight = m_size + 2;
    table.cell = 0;
    table.rowTop = m_y;
    if (m_rowContinues) {
        ++table.continuation;
    } else {
        table.continuation = 0;
        table.drawnHeight = 0;
    }
    if (m_y + table.rowHeight > BottomLimit()) {
        StartNewPage();
        table.rowTop = m_y;
    }
    m_textDrawn = false;
    m_x = m_lineStart = table.left;
    m_alignRight = m_alignCentre = false;
}

void DocumentPdfWriter::DrawRowBorders(double height)
{
    TableLayout& table = *m_table;
    LPaint black;
    black.InitSolid(LColor::Opaque(0));
    double x = table.left;
    for (int32_t width : table.widths) {
        LGdipPath path;
        path.AddRectangle(float(x), float(table.rowTop), float(width), float(height));
        StrokePath(black, path, 0.5f);
        x += width;
    }
    table.drawnHeight += height;
}

void DocumentPdfWriter::EndRow()
{
    TableLayout& table = *m_table;
    const double toDraw = table.rowHeight - table.drawnHeight;
    const double room = BottomLimit() - table.rowTop;
    if (toDraw <= room || table.continuation >= kMaxRowContinuations || m_stopped) {
        DrawRowBorders(std::max(0.0, toDraw));
        m_y = table.rowTop + toDraw;
        m_rowContinues = false;
        table.rowOpen = false;
    } else {
        // The part that fits is drawn here; the row's tokens are laid out again on the next page, where
        // lines already drawn are skipped.
        if (room > 0)
            DrawRowBorders(room);
        m_rowContinues = true;
        StartNewPage();
        m_jump = m_rowStart;
    }
    m_x = m_lineStart = table.left + table.CellOffset();
    m_alignRight = m_alignCentre = false;
}

void DocumentPdfWriter::DrawPicture(const PicturePayload& picture)
{
    LImage image;
    const bool decoded = DecodePictureRecord(picture, m_task, image) == 0 && image.IsValid() &&
                         image.format.width > 0 && image.format.height > 0;
    // A picture whose bytes do not decode has no size to lay out: it is left out.
    if (!decoded || picture.width <= 0 || picture.height <= 0)
        return;
    const double vertical = (PageHeight() / 72.0 - 2 * m_left / 72.0) / picture.height;
    double horizontal = (PageW() - m_x - m_right) / 72.0 / picture.width;
    double scale = std::min(1.0, std::min(horizontal, vertical));
    if (scale < 1 && m_x > m_lineStart + 0.001) {
        LayoutNextLine(nullptr, 0, false);
        horizontal = (PageW() - m_x - m_right) / 72.0 / picture.width;
        scale = std::min(1.0, std::min(horizontal, vertical));
    }
    if (scale <= 0)
        return;
    const int width = int(std::lround(scale * 72 * picture.width));
    const int height = int(std::lround(scale * 72 * picture.height));
    if (width <= 0 || height <= 0)
        return;
    if (m_y + height > BottomLimit()) {
        StartNewPage();
        if (m_table)
            m_table->rowTop = m_y;
    }
    const double top = m_y < m_top ? m_y + m_spacing - m_size : m_y + m_spacing;
    if (_wcsicmp(picture.fileType, L"jpg") == 0)
        DrawJpeg(picture.bytes, picture.byteCount, int(m_x), int(top), width, height);
    else if (image.format.format == 0)
        PdfWriter::DrawImage(image, int(m_x), int(top), width, height);
    else
        DrawImageAsJpeg(image, int(m_x), int(top), width, height, 100);
    m_x += width;
    m_y += height + 2 * m_spacing;
    m_textDrawn = true;
    if (m_table)
        m_table->Grow(height);
}

void DocumentPdfWriter::Process(const DocToken* t)
{
    switch (t->kind) {
    case DocKind::Text:
        ProcessText(t);
        break;
    case DocKind::Tab:
        if (m_labelPending)
            DrawListLabel(t);
        DrawTextWrapped(L"     ", 5, t, 0);
        break;
    case DocKind::LineBreak:
    case DocKind::ParagraphEnd:
        if (!m_listMode) {
            if (IntOf(t, 0) == 101)
                StartNewPage();
            LayoutNextLine(t, 0, false);
        }
        break;
    case DocKind::PageBreak:
        StartNewPage();
        break;
    case DocKind::BoldOn:
    case DocKind::BoldOff:
    case DocKind::ItalicOn:
    case DocKind::ItalicOff:
    case DocKind::FontOn:
    case DocKind::FontOff:
    case DocKind::FontDefault:
    case DocKind::FontSizeOff:
        ApplyFontToken(t);
        break;
    case DocKind::UnderlineOn:
    case DocKind::UnderlineOff:
        m_font.SetUnderline(t->kind == DocKind::UnderlineOn);
        m_fontChanged = true;
        break;
    case DocKind::Strike:
        m_strikeOnce = true;
        m_fontChanged = true;
        break;
    case DocKind::VerticalPosition:
        m_vertical = IntOf(t);
        m_fontChanged = true;
        break;
    case DocKind::DefaultFont:
        if (const auto* pair = dynamic_cast<const NamePairPayload*>(t->payload)) {
            m_defaultFace = pair->second;
            SetFace(m_defaultFace.c_str());
        }
        break;
    case DocKind::FontSizeOn: {
        const int32_t size = std::max(1, IntOf(t, 24) / 2);
        if (m_table && m_table->rowHeight < size) {
            const double growth = size - m_size;
            m_table->rowHeight = size + 2;
            if (growth > 0)
                m_y += growth;
        }
        m_size = size;
        m_fontChanged = true;
        break;
    }
    case DocKind::TextColorOn: {
        const wchar_t* text = NameOf(t);
        SetTextPaint(LColor::Opaque(ReadHexColour(wcscmp(text, L"auto") == 0 ? L"000000" : text)));
        break;
    }
    case DocKind::TextColorOff:
        SetTextPaint(LColor::Opaque(0));
        break;
    case DocKind::HighlightOn:
    case DocKind::RunShadingOn: {
        const wchar_t* text = NameOf(t);
        if (wcscmp(text, L"auto") == 0)
            text = L"FFFFFF";
        m_hasHighlight = text[0] != 0;
        if (m_hasHighlight)
            m_highlight = ReadHexColour(text);
        break;
    }
    case DocKind::HighlightOff:
        m_hasHighlight = false;
        break;
    case DocKind::ShadingOn: {
        const wchar_t* text = NameOf(t);
        m_hasShading = false;
        uint8_t r = 0, g = 0, b = 0;
        if (wcscmp(text, L"auto") != 0 && text[0] && ParseHexColour(text, r, g, b)) {
            m_shading = uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16;
            m_hasShading = true;
            if (m_table && m_table->cell > 0) {
                const double left = m_table->left + m_table->CellOffset();
                FillRectangle(m_shading, left, m_table->rowTop, left + m_table->CellWidth(),
                              m_table->rowTop + m_table->contentHeight);
            }
        }
        break;
    }
    case DocKind::ShadingOff:
        m_hasShading = false;
        break;
    case DocKind::AlignLeft:
    case DocKind::AlignJustify:
        if (m_alignRight || m_alignCentre) {
            m_alignRight = m_alignCentre = false;
            LayoutNextLine(t->next, 0, true);
        }
        break;
    case DocKind::AlignRight:
        if (!m_alignRight || m_alignCentre) {
            m_alignRight = true;
            m_alignCentre = false;
            LayoutNextLine(t->next, 0, true);
        }
        break;
    case DocKind::AlignCenter:
        if (!m_alignCentre || m_alignRight) {
            m_alignRight = false;
            m_alignCentre = true;
            if (m_x != m_lineStart && m_measured != 0 && m_x != m_lineStart + m_measured)
                break;
            LayoutNextLine(t->next, 0, true);
        }
        break;
    case DocKind::AlignDefault:
        if (!m_table) {
            m_x = m_lineStart = m_left;
            m_alignRight = m_alignCentre = false;
        }
        break;
    case DocKind::LeftIndent:
        if (!m_listMode)
            m_indent = m_left + IntOf(t) * 72 / 1440;
        break;
    case DocKind::SpaceAfter: {
        const int32_t points = IntOf(t);
        m_spacing = points ? points : m_defaultSpacing;
        break;
    }
    case DocKind::SpaceAfterAuto:
        m_spacing = m_defaultSpacing;
        break;
    case DocKind::DefaultLineSpacing:
        m_defaultSpacing = m_spacing == 0 ? 1 : IntOf(t);
        m_spacing = m_defaultSpacing;
        break;
    case DocKind::HeaderBegin:
    case DocKind::HeaderEnd:
        m_header = t->kind == DocKind::HeaderBegin;
        break;
    case DocKind::FooterBegin:
    case DocKind::FooterEnd:
        m_footer = t->kind == DocKind::FooterBegin;
        break;
    case DocKind::Picture:
        if (const auto* picture = dynamic_cast<const PicturePayload*>(t->payload))
            DrawPicture(*picture);
        break;
    case DocKind::TableBegin:
        delete m_table;
        m_table = new (std::nothrow) TableLayout;
        if (m_table) {
            m_table->available = PageW() - m_rightIndent - m_indent;
            m_table->left = m_left;
        }
        m_rowContinues = false;
        m_x = m_lineStart = m_left;
        m_alignRight = m_alignCentre = false;
        break;
    case DocKind::TableEnd:
        delete m_table;
        m_table = nullptr;
        m_x = m_lineStart = m_left;
        m_y += m_size + 2;
        m_alignRight = m_alignCentre = false;
        m_hasShading = false;
        break;
    case DocKind::RowBegin:
        if (m_table) {
            m_rowStart = t;
            BeginRow(t);
        }
        break;
    case DocKind::CellBegin:
        if (m_table) {
            m_hasHighlight = false;
            m_hasShading = true;
            m_shading = 0xFFFFFF;
            ++m_table->cell;
            m_table->contentHeight = m_size;
            m_x = m_lineStart = m_table->CellOffset() + m_indent + 1;
            m_alignRight = m_alignCentre = false;
            m_y = m_table->rowTop + m_size;
        }
        break;
    case DocKind::CellEnd:
        if (m_table)
            m_y = m_table->rowTop;
        break;
    case DocKind::RowEnd:
        if (m_table && m_table->rowOpen)
            EndRow();
        break;
    case DocKind::ListBegin:
        m_level = 0;
        m_listMode = m_labelPending = true;
        break;
    case DocKind::ListLevel:
        ApplyListLevel(IntOf(t));
        break;
    case DocKind::ListItem:
        if (!m_listMode)
            m_labelPending = true;
        m_listMode = true;
        m_hanging = 0;
        m_labelPending = true;
        if (m_level == 0)
            ApplyListLevel(0);
        ++m_counters[m_level];
        break;
    case DocKind::ListEnd:
        m_listMode = m_labelPending = false;
        LayoutNextLine(t, 0, false);
        m_lists.Clear();
        std::fill(std::begin(m_counters), std::end(m_counters), 0);
        m_level = 0;
        m_listIndent = 32;
        m_bulletText.clear();
        m_bulletFont.clear();
        break;
    case DocKind::ListBulletFont:
        if (const auto* pair = dynamic_cast<const NamePairPayload*>(t->payload)) {
            m_bulletFont = pair->first;
            m_bulletText = pair->second;
        }
        break;
    case DocKind::ListLevelDefinition:
        if (const auto* level = dynamic_cast<const ListLevelPayload*>(t->payload))
            m_lists.Add(level->def);
        break;
    default:
        break;
    }
}

bool DocumentPdfWriter::Write(const ConvertedDocument& document, LTaskContext* task)
{
    m_task = task;
    const DocumentMargins margins = GetEffectiveMargins(document);
    m_left = margins.left * 72 / 1440;
    m_right = margins.right * 72 / 1440;
    m_top = margins.top * 72 / 1440;
    m_bottom = margins.bottom * 72 / 1440;
    m_x = m_lineStart = m_indent = m_left;
    m_y = m_top;
    m_rightIndent = m_right;
    m_usable = PageHeight() - m_bottom - m_top;
    BeginPage();
    m_defaultFace = L"Helvetica";
    SetFace(m_defaultFace.c_str());
    SelectCurrentFont();
    if (m_usable < 1 || PageW() - m_right - m_left < 1)
        return false;
    std::fill(std::begin(m_counters), std::end(m_counters), 0);
    for (const DocToken* t = document.tokens; t && !m_stopped;) {
        if (IsTaskStopping(task))
            break;
        Process(t);
        t = m_jump ? m_jump : t->next;
        m_jump = nullptr;
    }
    return true;
}

bool WriteDocumentPdf(DocumentPdfWriter& writer, const ConvertedDocument& document, LTaskContext* task)
{
    return writer.Write(document, task);
}
