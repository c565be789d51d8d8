// CurvedTextEditTool: the text and its formats. Positions count code units over the runs in order;
// typing into a run of another format splits it, and formatting a selection splits the runs at its
// ends so that only the selected part changes.
#include "text/elements/CurvedTextEditTool.h"

#include "foundation/system/Clipboard.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <new>
#include <string>

namespace {

// The part of the run's text from start, count units (to the end for -1).
std::wstring PartOf(const TextRun& run, size_t start, size_t count = std::wstring::npos)
{
    const std::wstring text = run.text.Text();
    return start >= text.size() ? std::wstring() : text.substr(start, count);
}

// A copy of the run's format holding the text; null when memory runs out.
TextRun* RunWithText(const TextRun& format, const std::wstring& text)
{
    auto* run = new (std::nothrow) TextRun(format);
    if (!run)
        return nullptr;
    run->text.Assign(text.c_str());
    return run;
}

bool SameCurvedFormat(const TextRun& a, const TextRun& b)
{
    return a.bold == b.bold && a.italic == b.italic && a.underline == b.underline &&
           wcscmp(a.faceName, b.faceName) == 0 && a.fontSize == b.fontSize && a.colour == b.colour &&
           a.outlineWidth == b.outlineWidth && a.paint.colour == b.paint.colour && a.paint.alpha == b.paint.alpha &&
           !a.paint.pattern && !b.paint.pattern && !a.paint.gradient && !b.paint.gradient;
}

// Takes the changed fields of the format into the run.
void TakeFields(TextRun& run, const TextRun& format, uint32_t changed)
{
    if (changed & kCurvedFace)
        run.SetFace(format.faceName);
    if (changed & kCurvedSize)
        run.fontSize = format.fontSize;
    if (changed & kCurvedBold)
        run.bold = format.bold;
    if (changed & kCurvedUnderline)
        run.underline = format.underline;
    if (changed & kCurvedItalic)
        run.italic = format.italic;
    if (changed & kCurvedColour)
        run.colour = format.colour;
    if (changed & kCurvedPaint)
        run.paint.Assign(format.paint);
    if (changed & kCurvedOutline)
        run.outlineWidth = format.outlineWidth;
}

// The run holding the position (the first whose range contains it, its end included) and its start.
TextRun* RunAt(TextRun* runs, uint32_t position, uint32_t& runStart)
{
    uint32_t start = 0;
    for (TextRun* run = runs; run; run = run->next) {
        const uint32_t end = start + static_cast<uint32_t>(wcslen(run->text.Text()));
        if (position <= end) {
            runStart = start;
            return run;
        }
        start = end;
    }
    return nullptr;
}

} // namespace

uint32_t CurvedTextEditTool::TextLength() const
{
    uint32_t length = 0;
    for (const TextRun* run = runs; run; run = run->next)
        length += static_cast<uint32_t>(wcslen(run->text.Text()));
    return length;
}

void CurvedTextEditTool::ClampSelection()
{
    const int32_t count = static_cast<int32_t>(TextLength());
    caret = std::clamp(caret, 0, count);
    if (anchor != -1)
        anchor = std::clamp(anchor, 0, count);
}

void CurvedTextEditTool::InsertText(const wchar_t* text)
{
    if (!text || !text[0])
        return;
    if (HasSelection())
        DeleteSelection();
    const std::wstring typed = text;
    uint32_t runStart = 0;
    TextRun* holder = RunAt(runs, static_cast<uint32_t>(std::max(caret, 0)), runStart);
    if (!holder) {
        if (TextRun* run = RunWithText(font, typed))
            AppendTextRun(runs, run);
    } else if (SameCurvedFormat(*holder, font)) {
        std::wstring whole = holder->text.Text();
        whole.insert(static_cast<size_t>(caret) - runStart, typed);
        holder->text.Assign(whole.c_str());
    } else {
        // Split at the caret: the part before keeps its run, the typed text takes the tool's format,
        // the part after is a copy of the run that was split.
        const size_t at = static_cast<size_t>(caret) - runStart;
        const std::wstring after = PartOf(*holder, at);
        TextRun* typedRun = RunWithText(font, typed);
        if (!typedRun)
            return;
        TextRun* afterRun = after.empty() ? nullptr : RunWithText(*holder, after);
        typedRun->next = afterRun ? afterRun : holder->next;
        if (afterRun)
            afterRun->next = holder->next;
        holder->text.Assign(PartOf(*holder, 0, at).c_str());
        holder->next = typedRun;
        if (holder->text.IsEmpty()) {
            // An empty part is dropped.
            TextRun** link = &runs;
            while (*link != holder)
                link = &(*link)->next;
            *link = holder->next;
            holder->next = nullptr;
            FreeTextRunList(holder);
        }
    }
    caret += static_cast<int32_t>(typed.size());
    anchor = -1;
    Relayout();
    caret = std::min(caret, static_cast<int32_t>(TextLength()));
    LoadFormatAtCaret();
}

void CurvedTextEditTool::DeleteSelection()
{
    if (!HasSelection())
        return;
    const uint32_t from = static_cast<uint32_t>(std::min(caret, anchor));
    const uint32_t to = static_cast<uint32_t>(std::max(caret, anchor));
    uint32_t start = 0;
    TextRun** link = &runs;
    while (*link) {
        TextRun* run = *link;
        const uint32_t length = static_cast<uint32_t>(wcslen(run->text.Text()));
        const uint32_t end = start + length;
        const uint32_t cutFrom = std::max(from, start);
        const uint32_t cutTo = std::min(to, end);
        if (cutFrom < cutTo) {
            std::wstring text = run->text.Text();
            text.erase(cutFrom - start, cutTo - cutFrom);
            run->text.Assign(text.c_str());
        }
        start = end;
        if (run->text.IsEmpty()) {
            *link = run->next;
            run->next = nullptr;
            FreeTextRunList(run);
            continue;
        }
        link = &run->next;
    }
    caret = static_cast<int32_t>(from);
    anchor = -1;
    allSelected = 0;
    Relayout();
}

void CurvedTextEditTool::DeleteChar(bool backward)
{
    if (HasSelection()) {
        DeleteSelection();
        return;
    }
    const int32_t position = backward ? caret - 1 : caret;
    if (position < 0 || position >= static_cast<int32_t>(TextLength()))
        return;
    anchor = position;
    caret = position + 1;
    DeleteSelection();
}

void CurvedTextEditTool::ApplyFormatToSelection(uint32_t changed)
{
    if (!HasSelection() || !changed)
        return;
    const uint32_t from = static_cast<uint32_t>(std::min(caret, anchor));
    const uint32_t to = static_cast<uint32_t>(std::max(caret, anchor));
    TextRun* rebuilt = nullptr;
    uint32_t start = 0;
    for (const TextRun* run = runs; run; run = run->next) {
        const std::wstring text = run->text.Text();
        const uint32_t end = start + static_cast<uint32_t>(text.size());
        const uint32_t a = std::clamp(from, start, end) - start;
        const uint32_t b = std::clamp(to, start, end) - start;
        const std::wstring pieces[3] = {text.substr(0, a), text.substr(a, b - a), text.substr(b)};
        for (int i = 0; i < 3; ++i) {
            if (pieces[i].empty())
                continue;
            TextRun* piece = RunWithText(*run, pieces[i]);
            if (!piece)
                continue;
            if (i == 1)
                TakeFields(*piece, font, changed);
            AppendTextRun(rebuilt, piece);
        }
        start = end;
    }
    FreeTextRunList(runs);
    runs = rebuilt;
    Relayout();
}

void CurvedTextEditTool::LoadFormatAtCaret()
{
    uint32_t runStart = 0;
    const TextRun* run = RunAt(runs, static_cast<uint32_t>(std::max(caret, 0)), runStart);
    if (!run)
        return;
    font.bold = run->bold;
    font.italic = run->italic;
    font.underline = run->underline;
    font.SetFace(run->faceName);
    font.fontSize = run->fontSize;
    font.colour = run->colour;
    font.paint.Assign(run->paint);
}

void CurvedTextEditTool::GetRunAtCaret(TextRun& out) const
{
    uint32_t runStart = 0;
    const TextRun* run = RunAt(runs, static_cast<uint32_t>(std::max(caret, 0)), runStart);
    out = run ? *run : TextRun();
}

bool CurvedTextEditTool::CopySelectionText(HWND owner)
{
    std::wstring selected;
    if (HasSelection()) {
        std::wstring all;
        for (const TextRun* run = runs; run; run = run->next)
            all += run->text.Text();
        const size_t from = static_cast<size_t>(std::min(caret, anchor));
        const size_t to = static_cast<size_t>(std::max(caret, anchor));
        if (from < all.size())
            selected = all.substr(from, to - from);
    }
    if (!OpenClipboard(owner))
        return false;
    EmptyClipboard();
    const bool placed = SetClipboardText(selected.c_str());
    CloseClipboard();
    return placed;
}

int32_t CurvedTextEditTool::CaretFromPoint(float x, float y) const
{
    constexpr float kReach = 80.0f;
    constexpr float kOffset = 40.0f;
    const uint32_t count = GlyphCount();
    int32_t nearestStart = -1;
    float nearestStartDistance = 0.0f;
    int32_t nearestOffset = -1;
    float nearestOffsetDistance = 0.0f;
    auto consider = [&](int32_t index, LPointF s, float angle) {
        const LPointF offset{s.x - kOffset * std::cos(angle), s.y - kOffset * std::sin(angle)};
        const float toStart = std::hypot(x - s.x, y - s.y);
        const float toOffset = std::hypot(x - offset.x, y - offset.y);
        if (toStart > kReach || toOffset > kReach)
            return;
        if (nearestStart < 0 || toStart < nearestStartDistance) {
            nearestStart = index;
            nearestStartDistance = toStart;
        }
        if (nearestOffset < 0 || toOffset < nearestOffsetDistance) {
            nearestOffset = index;
            nearestOffsetDistance = toOffset;
        }
    };
    int32_t index = 0;
    const BaselinePath* last = nullptr;
    for (const BaselinePath* glyph = glyphs; glyph; glyph = glyph->next, ++index) {
        consider(index, glyph->startPoint, glyph->startNormal);
        last = glyph;
    }
    if (last)
        consider(static_cast<int32_t>(count), last->endPoint, last->endNormal);
    if (nearestStart < 0)
        return -1;
    return nearestOffsetDistance > nearestStartDistance ? nearestStart : nearestOffset;
}

float CurvedTextEditTool::CaretHeight() const
{
    const uint32_t from = static_cast<uint32_t>(HasSelection() ? std::min(caret, anchor) : caret);
    const uint32_t to = static_cast<uint32_t>(HasSelection() ? std::max(caret, anchor) : caret);
    float height = 0.0f;
    uint32_t start = 0;
    for (const TextRun* run = runs; run; run = run->next) {
        const uint32_t end = start + static_cast<uint32_t>(wcslen(run->text.Text()));
        if (end >= from && start <= to)
            height = std::max(height, static_cast<float>(RoundFontSize(run->fontSize)));
        start = end;
    }
    if (height <= 0.0f)
        height = static_cast<float>(RoundFontSize(font.fontSize));
    if (height <= 0.0f && !runs)
        height = 40.0f;
    return height;
}

float CurvedTextEditTool::WidestCharacter() const
{
    float widest = 0.0f;
    for (const TextRun* run = runs; run; run = run->next)
        widest = std::max(widest, run->fontSize);
    return std::max(widest, 100.0f);
}
