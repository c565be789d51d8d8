// RichTextDocument: replacing text, inserting and copying styled text, with runs kept in step.
#include "text/richtext/RichTextDocument.h"

#include "foundation/memory/LMemory.h"

#include <cwchar>

namespace {

constexpr uint32_t kHangulFirst = 0xAC00;
constexpr uint32_t kHangulLast = 0xD7A3;

struct HangulPair {
    uint8_t initial;
    uint8_t final;
};
struct HangulSplit {
    uint8_t initial;
    uint8_t final;
    uint8_t amount;
};

// A final consonant that is the same consonant as the next syllable's initial.
const HangulPair kSameConsonant[] = {{0, 1},   {1, 2},   {2, 4},   {3, 7},   {5, 8},   {6, 16},  {7, 17},  {9, 19},
                                     {10, 20}, {11, 21}, {12, 22}, {14, 23}, {15, 24}, {16, 25}, {17, 26}, {18, 27}};
// A compound final consonant whose last part became the next syllable's initial: subtract the amount.
const HangulSplit kCompoundSplit[] = {{9, 3, 2},  {12, 5, 1},  {18, 6, 2},  {0, 9, 1},   {6, 10, 2}, {7, 11, 3},
                                      {9, 12, 4}, {16, 13, 5}, {17, 14, 6}, {18, 15, 7}, {9, 18, 1}};

bool IsSyllable(wchar_t c)
{
    return c >= kHangulFirst && c <= kHangulLast;
}

} // namespace

void RichTextDocument::CorrectHangul(uint32_t insertedAt)
{
    // Only the syllable right before the insertion point is compared and rewritten.
    if (insertedAt == 0 || insertedAt >= text.Length())
        return;
    wchar_t& before = text.text.characters[insertedAt - 1];
    const wchar_t inserted = text.text.characters[insertedAt];
    if (!IsSyllable(before) || !IsSyllable(inserted))
        return;
    const uint32_t initial = (inserted - kHangulFirst) / 588;
    const uint32_t final = (before - kHangulFirst) % 28;
    for (const HangulPair& pair : kSameConsonant)
        if (pair.initial == initial && pair.final == final)
            return;
    for (const HangulSplit& split : kCompoundSplit)
        if (split.initial == initial && split.final == final) {
            before = static_cast<wchar_t>(before - split.amount);
            return;
        }
}

void RichTextDocument::ReplaceRange(uint32_t start, uint32_t count, const wchar_t* newText)
{
    const uint32_t length = text.Length();
    if (start > length)
        start = length;
    if (count > length - start)
        count = length - start;
    const uint32_t n = newText ? static_cast<uint32_t>(std::wcslen(newText)) : 0;

    if (count > 0) {
        dirty = true;
        // A range from 0 keeps the runs at position 0.
        text.ClearRunsInRange(start + (start == 0 ? 1 : 0), start + count);
    }
    if (n != count) {
        const uint32_t from = start > 1 ? start : 1;
        for (LListNode* node = text.runs; node; node = node->next) {
            auto* run = static_cast<AttributeRun*>(node);
            if (run->position < from)
                continue;
            if (start == 0 && count > 0 && run->position == 1)
                run->position = run->position > count ? run->position - count : 0;
            else if (n > count)
                run->position += n - count;
            else
                run->position = run->position > count - n ? run->position - (count - n) : 0;
        }
    }

    LString spliced;
    if (spliced.Reserve(length - count + n + 1)) {
        spliced.AppendUnits(text.GetText(), start);
        if (n)
            spliced.AppendUnits(newText, n);
        spliced.AppendUnits(text.GetText() + start + count, length - start - count);
        const bool hadText = length > 0;
        spliced.MoveTo(text.text);
        if (n && hadText)
            CorrectHangul(start);
    }
    ShiftAdjustments(start, count, n);
    dirty = true;
}

void RichTextDocument::InsertStyledText(uint32_t start, uint32_t count, const StyledText& source)
{
    const uint32_t length = text.Length();
    if (start > length)
        start = length;
    if (count > length - start)
        count = length - start;
    const CharFormat after = FormatAt(start + count);
    const uint32_t sourceLength = source.Length();
    ReplaceRange(start, count, source.GetText());
    AttributeRun* hint = nullptr; // the source's runs come in rising positions
    for (const LListNode* node = source.runs; node; node = node->next) {
        const auto* run = static_cast<const AttributeRun*>(node);
        if (run->position >= sourceLength)
            continue;
        int32_t value = run->value;
        if (run->kind == kAttributeFont)
            value = static_cast<int32_t>(
                    text.InternFontName(value >= 0 ? source.GetFontName(static_cast<uint32_t>(value)) : L""));
        else if (run->kind == kAttributeColour)
            value = static_cast<int32_t>(
                    text.InternColor(value >= 0 ? source.GetColor(static_cast<uint32_t>(value)) : LColor{0, 255}));
        text.InsertRun(start + run->position, run->kind, value, &hint);
    }
    if (start + sourceLength < text.Length())
        InsertFormatRuns(start + sourceLength, after);
    dirty = true;
}

StyledText* RichTextDocument::CopyRange(uint32_t start, uint32_t end)
{
    const uint32_t length = text.Length();
    if (end > length)
        end = length;
    if (start > end)
        start = end;
    auto* copy = new StyledText();
    if (!copy)
        return nullptr;
    copy->text.AssignMid(text.GetText(), static_cast<int>(start), static_cast<int>(end - start));
    TextCharFormat format;
    GetCharFormatAt(start, format);
    copy->InternFontName(format.face);
    copy->InternColor(format.colour);
    copy->InsertRun(0, kAttributeFont, 0);
    copy->InsertRun(0, kAttributeSize, format.size);
    copy->InsertRun(0, kAttributeColour, 0);
    copy->InsertRun(0, kAttributeBold, format.bold);
    copy->InsertRun(0, kAttributeItalic, format.italic);
    copy->InsertRun(0, kAttributeUnderline, format.underline);
    AttributeRun* hint = nullptr;
    for (const LListNode* node = text.runs; node; node = node->next) {
        const auto* run = static_cast<const AttributeRun*>(node);
        if (run->position <= start || run->position > end)
            continue;
        int32_t value = run->value;
        if (run->kind == kAttributeFont)
            value = static_cast<int32_t>(
                    copy->InternFontName(value >= 0 ? text.GetFontName(static_cast<uint32_t>(value)) : L""));
        else if (run->kind == kAttributeColour)
            value = static_cast<int32_t>(
                    copy->InternColor(value >= 0 ? text.GetColor(static_cast<uint32_t>(value)) : LColor{0, 255}));
        copy->InsertRun(run->position - start, run->kind, value, &hint);
    }
    return copy;
}
