#include "targets/pdf/PdfWriter.h"

#include "foundation/fonts/TrueTypeFont.h"
#include "foundation/text/LFontDesc.h"
#include "targets/pdf/PdfFontTables.h"

#include <cmath>
#include <cwchar>

namespace {

// The first line of a text and where the rest starts (after the break; CR LF counts as one).
const wchar_t* NextTextLine(const wchar_t* text, size_t& lineLength)
{
    size_t n = 0;
    while (text[n] && text[n] != L'\r' && text[n] != L'\n')
        ++n;
    lineLength = n;
    if (!text[n])
        return text + n;
    if (text[n] == L'\r' && text[n + 1] == L'\n')
        return text + n + 2;
    return text + n + 1;
}

} // namespace

double PdfWriter::TextWidth(const wchar_t* text)
{
    if (!text || !text[0])
        return 0;
    double widest = 0;
    const wchar_t* rest = text;
    while (*rest) {
        size_t length = 0;
        const wchar_t* next = NextTextLine(rest, length);
        const double width = TextRunWidth(rest, length);
        if (width > widest)
            widest = width;
        rest = next;
    }
    return widest;
}

size_t PdfWriter::FitTextLine(const wchar_t* text, LString& line, double maxWidth)
{
    line.Assign(L"");
    if (!text || !text[0])
        return 0;
    const size_t length = wcslen(text);
    const double full = TextWidth(text);
    size_t cut = length;
    if (maxWidth < full) {
        // The longest prefix that fits, by halving.
        long lo = 0;
        long hi = static_cast<long>(length);
        long k = hi / 2;
        while (hi >= lo) {
            double width;
            if (k < 1) {
                width = 0;
            } else if (static_cast<size_t>(k) == length) {
                width = full;
            } else {
                LString prefix(text, 0, static_cast<int>(k));
                width = TextWidth(prefix.Text());
            }
            if (maxWidth >= width)
                lo = k + 1;
            else
                hi = k - 1;
            k = (lo + hi) / 2;
        }
        if (k < 1)
            return 0;
        cut = static_cast<size_t>(k);
    }
    // A line break inside the cut ends the line, which keeps the break.
    for (size_t i = 0; i < cut; ++i) {
        if (text[i] == L'\r' || text[i] == L'\n') {
            const size_t consumed = (text[i] == L'\r' && text[i + 1] == L'\n') ? i + 2 : i + 1;
            line.AssignMid(text, 0, static_cast<int>(consumed));
            return consumed;
        }
    }
    // Otherwise a cut inside a word moves back to just after the nearest blank before it.
    if (cut < length && text[cut - 1] != L' ') {
        size_t blank = cut;
        while (blank > 0 && text[blank - 1] != L' ')
            --blank;
        if (blank > 0)
            cut = blank;
    }
    line.AssignMid(text, 0, static_cast<int>(cut));
    return cut;
}

int PdfWriter::MeasureTextWidth(const wchar_t* text)
{
    if (!text || !text[0])
        return 0;
    // Characters the face lacks are measured in the fallback face by TextRunWidth.
    return static_cast<int>(std::ceil(TextWidth(text)));
}

float PdfWriter::MeasureWrappedHeight(const wchar_t* text, float width)
{
    if (!text || !text[0])
        return 0;
    int lines = 0;
    const wchar_t* rest = text;
    LString line;
    while (*rest) {
        const size_t consumed = FitTextLine(rest, line, width);
        if (consumed == 0)
            break;
        ++lines;
        rest += consumed;
    }
    if (lines == 0)
        return 0;
    const double h = LineHeight();
    const double g = LineGap();
    return static_cast<float>(lines * (h + g) - g);
}

int PdfWriter::MeasureWrappedHeight(const wchar_t* text, int width)
{
    return static_cast<int>(std::ceil(MeasureWrappedHeight(text, static_cast<float>(width))));
}

void PdfWriter::DrawTextLines(const wchar_t* text, int x, int y)
{
    if (!IsGood() || !text || !text[0])
        return;
    FlushContent();
    const double h = LineHeight();
    const double g = LineGap();
    double bottom = y + h;
    const wchar_t* rest = text;
    while (*rest) {
        size_t length = 0;
        const wchar_t* next = NextTextLine(rest, length);
        LString line(rest, 0, static_cast<int>(length));
        if (length)
            DrawText(x, bottom, line.Text());
        bottom += h + g;
        rest = next;
    }
}

void PdfWriter::DrawTextBox(const wchar_t* text, float x, float y, float width, float height,
                            PdfTextAlignment alignment)
{
    if (!text || !text[0])
        return;
    const double g = LineGap();
    struct Line {
        size_t start;
        size_t length;
    };
    LArray<Line> lines;
    const size_t total = wcslen(text);
    size_t position = 0;
    LString fitted;
    while (position < total) {
        const size_t consumed = FitTextLine(text + position, fitted, width);
        if (consumed == 0 || !lines.SetCount(lines.count + 1))
            break;
        lines[lines.count - 1] = Line{position, consumed};
        position += consumed;
    }
    // Each line without its break and trailing blanks, and after the first without leading blanks.
    auto lineText = [&](uint32_t index, LString& out) {
        size_t start = lines[index].start;
        size_t end = start + lines[index].length;
        while (end > start && (text[end - 1] == L'\r' || text[end - 1] == L'\n'))
            --end;
        while (end > start && text[end - 1] == L' ')
            --end;
        if (index > 0)
            while (start < end && text[start] == L' ')
                ++start;
        out.AssignMid(text, static_cast<int>(start), static_cast<int>(end - start));
    };
    LString line;
    double totalHeight = 0;
    if (alignment.vertical != 0) {
        for (uint32_t i = 0; i < lines.count; ++i) {
            lineText(i, line);
            totalHeight += MeasureWrappedHeight(line.Text(), width) + g;
        }
        if (totalHeight > g)
            totalHeight -= g;
    }
    double cursor = y;
    if (alignment.vertical == 1)
        cursor = y + (height - totalHeight) / 2;
    else if (alignment.vertical == 2)
        cursor = y + (height - totalHeight);
    for (uint32_t i = 0; i < lines.count; ++i) {
        lineText(i, line);
        const double lh = MeasureWrappedHeight(line.Text(), width);
        cursor += lh;
        if (height == 0 || (y < cursor && y + height >= cursor - lh)) {
            const double w = TextWidth(line.Text());
            double left = x;
            if (alignment.horizontal == 1)
                left = x + (width - w) / 2;
            else if (alignment.horizontal == 2)
                left = x + (width - w);
            if (!line.IsEmpty())
                DrawText(left, cursor, line.Text());
        }
        cursor += g;
    }
}
