// StyledText: tables, runs and the cursors over them.
#include "text/styled/StyledText.h"

#include "foundation/memory/LMemory.h"

#include <cstring>

namespace {

constexpr uint32_t kNameBufferUnits = kMaxFontNameUnits + 1;

wchar_t* NewNameBuffer(const wchar_t* name)
{
    auto* buffer = static_cast<wchar_t*>(LMalloc(kNameBufferUnits * sizeof(wchar_t)));
    if (!buffer)
        return nullptr;
    uint32_t n = 0;
    if (name)
        while (n < kMaxFontNameUnits && name[n] != 0) {
            buffer[n] = name[n];
            ++n;
        }
    buffer[n] = 0;
    return buffer;
}

AttributeRun* NewRun(uint32_t position, uint32_t kind, int32_t value)
{
    auto* run = static_cast<AttributeRun*>(LMalloc(sizeof(AttributeRun)));
    if (!run)
        return nullptr;
    run->next = nullptr;
    run->kind = kind;
    run->position = position;
    run->value = value;
    return run;
}

AttributeRun* NextOf(const AttributeRun* run)
{
    return static_cast<AttributeRun*>(run->next);
}

} // namespace

int32_t CharFormat::Get(uint32_t kind) const
{
    switch (kind) {
    case kAttributeFont:
        return font;
    case kAttributeSize:
        return size;
    case kAttributeColour:
        return colour;
    case kAttributeBold:
        return bold;
    case kAttributeItalic:
        return italic;
    case kAttributeUnderline:
        return underline;
    default:
        return 0;
    }
}

void CharFormat::Set(uint32_t kind, int32_t value)
{
    switch (kind) {
    case kAttributeFont:
        font = value;
        break;
    case kAttributeSize:
        size = value;
        break;
    case kAttributeColour:
        colour = value;
        break;
    case kAttributeBold:
        bold = value;
        break;
    case kAttributeItalic:
        italic = value;
        break;
    case kAttributeUnderline:
        underline = value;
        break;
    default:
        break;
    }
}

void StyledText::Clear()
{
    for (uint32_t i = 0; i < fontNames.count; ++i)
        LFree(fontNames[i]);
    fontNames.SetCapacity(0);
    colors.SetCapacity(0);
    LListNode* run = runs;
    while (run) {
        LListNode* next = run->next;
        LFree(run);
        run = next;
    }
    runs = nullptr;
    text.Free();
}

const wchar_t* StyledText::GetFontName(uint32_t index) const
{
    if (index >= fontNames.count || !fontNames[index])
        return L"";
    return fontNames[index];
}

LColor StyledText::GetColor(uint32_t index) const
{
    if (index >= colors.count)
        return LColor{0, 255};
    return colors[index];
}

uint32_t StyledText::InternFontName(const wchar_t* name)
{
    if (!name)
        name = L"";
    for (uint32_t i = 0; i < fontNames.count; ++i)
        if (fontNames[i] && std::wcsncmp(fontNames[i], name, kNameBufferUnits) == 0)
            return i;
    const uint32_t index = fontNames.count;
    return SetFontName(index, name) ? index : 0;
}

uint32_t StyledText::InternColor(LColor color)
{
    for (uint32_t i = 0; i < colors.count; ++i)
        if (colors[i].Equals(color))
            return i;
    const uint32_t index = colors.count;
    return SetColor(index, color) ? index : 0;
}

wchar_t* StyledText::SetFontName(uint32_t index, const wchar_t* name)
{
    if (index >= kMaxStyleTableEntries)
        return nullptr;
    wchar_t* buffer = NewNameBuffer(name);
    if (!buffer)
        return nullptr;
    if (index >= fontNames.count && !fontNames.SetCount(index + 1)) {
        LFree(buffer);
        return nullptr;
    }
    LFree(fontNames[index]);
    fontNames[index] = buffer;
    return buffer;
}

bool StyledText::SetColor(uint32_t index, LColor color)
{
    if (index >= kMaxStyleTableEntries)
        return false;
    const uint32_t old = colors.count;
    if (index >= old) {
        if (!colors.SetCount(index + 1))
            return false;
        for (uint32_t i = old; i < index; ++i)
            colors[i] = LColor{0, 255};
    }
    colors[index] = color;
    return true;
}

bool StyledText::AppendRun(uint32_t kind, int32_t value, AttributeRun** tail)
{
    AttributeRun* run = NewRun(text.length, kind, value);
    if (!run)
        return false;
    if (!runs) {
        runs = run;
    } else {
        AttributeRun* last = tail && *tail ? *tail : runs;
        while (last->next)
            last = NextOf(last);
        last->next = run;
    }
    if (tail)
        *tail = run;
    return true;
}

bool StyledText::InsertRun(uint32_t position, uint32_t kind, int32_t value, AttributeRun** hint)
{
    AttributeRun* run = NewRun(position, kind, value);
    if (!run)
        return false;
    if (!runs || runs->position > position) {
        run->next = runs;
        runs = run;
    } else {
        AttributeRun* before = hint && *hint && (*hint)->position <= position ? *hint : runs;
        while (before->next && NextOf(before)->position <= position)
            before = NextOf(before);
        run->next = before->next;
        before->next = run;
    }
    if (hint)
        *hint = run;
    return true;
}

bool StyledText::RemoveRunsOfKind(uint32_t kind, uint32_t start, uint32_t end)
{
    bool noneAtEnd = true;
    LListNode** link = reinterpret_cast<LListNode**>(&runs);
    while (*link) {
        auto* run = static_cast<AttributeRun*>(*link);
        if (run->kind != kind) {
            if (run->position > end)
                break;
            link = &run->next;
            continue;
        }
        if (run->position >= start && run->position < end) {
            *link = run->next;
            LFree(run);
            continue;
        }
        if (run->position == end)
            noneAtEnd = false;
        link = &run->next;
    }
    return noneAtEnd;
}

void StyledText::ClearRunsInRange(uint32_t start, uint32_t end)
{
    // Kinds are remembered in 13 slots; the store itself holds only kinds 0 to 5.
    constexpr uint32_t kSlots = 13;
    bool remembered[kSlots] = {};
    int32_t values[kSlots] = {};
    LListNode** link = reinterpret_cast<LListNode**>(&runs);
    while (*link) {
        auto* run = static_cast<AttributeRun*>(*link);
        if (run->position > end)
            break;
        if (run->position >= start && run->position < end) {
            if (run->kind < kSlots) {
                remembered[run->kind] = true;
                values[run->kind] = run->value;
            }
            *link = run->next;
            LFree(run);
            continue;
        }
        if (run->position == end && run->kind < kSlots)
            remembered[run->kind] = false;
        link = &run->next;
    }
    if (end == kTextEnd || end >= text.length)
        return;
    for (uint32_t kind = 0; kind < kSlots; ++kind)
        if (remembered[kind])
            InsertRun(end, kind, values[kind]);
}

CharFormat StyledText::FormatAt(uint32_t position) const
{
    CharFormat format{};
    for (const AttributeRun* run = runs; run && run->position <= position; run = NextOf(run))
        format.Set(run->kind, run->value);
    return format;
}

void FormatCursor::Begin(const StyledText& text)
{
    source = &text;
    next = text.runs;
    start = 0;
    valid = next != nullptr;
    const AttributeRun* run = next;
    while (run && run->position == 0)
        run = NextOf(run);
    end = run && run->position < text.text.length ? run->position : text.text.length;
}

void FormatCursor::Apply(CharFormat& format)
{
    while (next && (next->position <= start || next->position < end)) {
        format.Set(next->kind, next->value);
        next = NextOf(next);
    }
}

void FormatCursor::NextRange()
{
    const uint32_t length = source->text.length;
    while (next && next->position < end)
        next = NextOf(next);
    if (!next || next->position >= length) {
        valid = false;
        start = end = length;
        return;
    }
    start = next->position;
    const AttributeRun* run = next;
    while (run && run->position == start)
        run = NextOf(run);
    end = run && run->position < length ? run->position : length;
}

void StyledTextReader::Begin(const StyledText& source)
{
    run = source.runs;
    text = source.GetText();
    position = 0;
    end = source.text.length;
    LoadChar();
}

const AttributeRun* StyledTextReader::NextRunAt()
{
    if (!run || run->position > position)
        return nullptr;
    const AttributeRun* found = run;
    run = NextOf(run);
    return found;
}

void StyledTextReader::LoadChar()
{
    character = position < end ? text[position] : 0;
    isAscii = character < 128;
}
