#include "docconvert/DocumentModel.h"

#include "docconvert/DocTextHelpers.h"
#include "foundation/memory/LMemory.h"
#include "foundation/settings/LSettings.h"
#include "foundation/text/TextHelpers.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <new>

const wchar_t kDocumentSettingsSection[] = L"SaveDocumentSettingsText";

void ListLevelDef::Init(const wchar_t* levelText, int32_t levelNumber, int32_t startNumber, int32_t numberFormat)
{
    CopyToBufferW(text, levelText, kDocNameChars);
    level = levelNumber;
    start = startNumber;
    format = numberFormat;
}

void ListLevelDef::CopyFrom(const ListLevelDef& other)
{
    std::memcpy(text, other.text, sizeof(text));
    text[kDocNameChars - 1] = 0;
    start = other.start;
    level = other.level;
    format = other.format;
}

void ListDefinitionStore::Clear()
{
    while (m_head) {
        ListLevelDef* next = m_head->link;
        delete m_head;
        m_head = next;
    }
    LFree(m_index);
    m_index = nullptr;
    m_slots = 0;
}

bool ListDefinitionStore::Add(const ListLevelDef& def)
{
    ListLevelDef* copy = new (std::nothrow) ListLevelDef;
    if (!copy)
        return false;
    copy->CopyFrom(def);
    // The oldest definition of a level answers, so a new record only fills a slot that is still empty;
    // the index grows to the highest level present.
    if (copy->level >= m_slots) {
        const int32_t slots = copy->level + 1;
        auto** index = static_cast<ListLevelDef**>(LMalloc(sizeof(ListLevelDef*) * size_t(slots)));
        if (!index) {
            delete copy;
            return false;
        }
        for (int32_t i = 0; i < slots; ++i)
            index[i] = i < m_slots ? m_index[i] : nullptr;
        LFree(m_index);
        m_index = index;
        m_slots = slots;
    }
    copy->link = m_head;
    m_head = copy;
    if (copy->level >= 0 && !m_index[copy->level])
        m_index[copy->level] = copy;
    return true;
}

const ListLevelDef* ListDefinitionStore::At(int32_t level) const
{
    return level >= 0 && level < m_slots ? m_index[level] : nullptr;
}

int32_t ListDefinitionStore::StartAt(int32_t level) const
{
    const ListLevelDef* def = At(level);
    return def ? def->start : 0;
}

int32_t ListDefinitionStore::FormatOf(int32_t level) const
{
    const ListLevelDef* def = At(level);
    return def ? def->format : kListBullet;
}

const wchar_t* ListDefinitionStore::TextOf(int32_t level) const
{
    const ListLevelDef* def = At(level);
    return def ? def->text : L"";
}

PicturePayload::~PicturePayload()
{
    LFree(bytes);
}

void PicturePayload::Init()
{
    x = y = width = height = 0;
    alignment = 0;
    wrap = 1;
    fileType[0] = 0;
    LFree(bytes);
    bytes = nullptr;
    byteCount = 0;
}

bool PicturePayload::SetBytes(const void* data, uint32_t count)
{
    uint8_t* copy = nullptr;
    if (count) {
        copy = static_cast<uint8_t*>(LMalloc(count));
        if (!copy)
            return false;
        std::memcpy(copy, data, count);
    }
    LFree(bytes);
    bytes = copy;
    byteCount = count;
    return true;
}

bool PicturePayload::CopyBytes(LBuffer& out) const
{
    if (!out.Allocate(byteCount))
        return byteCount == 0;
    if (byteCount)
        std::memcpy(out.data, bytes, byteCount);
    return true;
}

namespace {

// A payload on the heap, or in the arena when one is given.
template <typename T>
T* NewPayload(DocArena* arena)
{
    if (!arena)
        return new (std::nothrow) T;
    T* payload = arena->New<T>();
    if (payload)
        payload->inArena = true;
    return payload;
}

} // namespace

void DestroyPayload(DocPayload* payload)
{
    if (!payload)
        return;
    if (payload->inArena)
        payload->~DocPayload();
    else
        delete payload;
}

TextPayload::~TextPayload()
{
    std::free(m_owned);
}

void TextPayload::Borrow(const wchar_t* text, uint32_t length)
{
    std::free(m_owned);
    m_owned = nullptr;
    m_text = text;
    m_length = length;
}

bool TextPayload::AssignBounded(const wchar_t* text, uint32_t maxUnits)
{
    const uint32_t length = uint32_t(wcsnlen(text, maxUnits));
    auto* copy = static_cast<wchar_t*>(std::malloc((size_t(length) + 1) * sizeof(wchar_t)));
    if (!copy)
        return false;
    std::memcpy(copy, text, size_t(length) * sizeof(wchar_t));
    copy[length] = 0;
    std::free(m_owned);
    m_owned = copy;
    m_text = copy;
    m_length = length;
    return true;
}

DocArena::~DocArena()
{
    while (m_blocks) {
        Block* next = m_blocks->next;
        VirtualFree(m_blocks, 0, MEM_RELEASE);
        m_blocks = next;
    }
}

void* DocArena::Allocate(size_t size)
{
    constexpr size_t kAlign = alignof(std::max_align_t);
    constexpr size_t kHeader = (sizeof(Block) + kAlign - 1) & ~(kAlign - 1);
    size = (size + kAlign - 1) & ~(kAlign - 1);
    if (size > size_t(m_end - m_cursor)) {
        // Blocks straight from the system, doubling from 64 KiB to 8 MiB: the heap would decommit and
        // commit again every freed block of this size, and each of those is a costly system call.
        const size_t standard = size_t(65536) << (m_blockCount < 7 ? m_blockCount : 7);
        // A request larger than a quarter block gets a block of its own, so the current one is kept.
        const bool own = size > standard / 4;
        const size_t bytes = kHeader + (own ? size : standard);
        auto* block = static_cast<Block*>(VirtualAlloc(nullptr, bytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
        if (!block)
            return nullptr;
        char* start = reinterpret_cast<char*>(block) + kHeader;
        if (own) {
            // Behind the current block in the list, so that the current one stays the head.
            if (m_blocks) {
                block->next = m_blocks->next;
                m_blocks->next = block;
            } else {
                block->next = nullptr;
                m_blocks = block;
            }
            return start;
        }
        ++m_blockCount;
        block->next = m_blocks;
        m_blocks = block;
        m_cursor = start;
        m_end = reinterpret_cast<char*>(block) + bytes;
    }
    void* result = m_cursor;
    m_cursor += size;
    return result;
}

void DocToken::ResetPayload(DocPayload* replacement)
{
    if (payload != replacement)
        DestroyPayload(payload);
    payload = replacement;
}

ConvertedDocument::~ConvertedDocument()
{
    FreeTokenList(tokens);
}

void FreeTokenList(DocToken*& head)
{
    while (head) {
        DocToken* next = head->next;
        DestroyPayload(head->payload);
        if (!head->inArena)
            delete head;
        head = next;
    }
}

DocToken* NewDocToken(int32_t kind, DocPayload* payload)
{
    DocToken* token = new (std::nothrow) DocToken;
    if (!token) {
        DestroyPayload(payload);
        return nullptr;
    }
    token->kind = kind;
    token->payload = payload;
    return token;
}

void InsertTokenBefore(DocToken*& head, DocToken* before, DocToken* token)
{
    if (!token)
        return;
    if (!head) {
        head = token;
        return;
    }
    DocToken** link = &head->next;
    if (before != head) {
        for (DocToken** at = &head->next; *at; at = &(*at)->next) {
            if (*at == before) {
                link = at;
                break;
            }
        }
    }
    token->next = *link;
    *link = token;
}

DocTokenAppender::DocTokenAppender(ConvertedDocument& document) : m_document(document), m_tail(&document.tokens)
{
    MoveToEnd();
}

void DocTokenAppender::MoveToEnd()
{
    while (*m_tail)
        m_tail = &(*m_tail)->next;
}

DocToken* DocTokenAppender::Append(int32_t kind, DocPayload* payload)
{
    DocToken* token = m_document.arena.New<DocToken>();
    if (!token) {
        DestroyPayload(payload);
        return nullptr;
    }
    token->inArena = true;
    token->kind = kind;
    token->payload = payload;
    *m_tail = token;
    m_tail = &token->next;
    return token;
}

DocToken* DocTokenAppender::AppendInt(int32_t kind, int32_t value)
{
    IntPayload* payload = NewPayload<IntPayload>(&m_document.arena);
    if (payload)
        payload->value = value;
    return Append(kind, payload);
}

DocToken* DocTokenAppender::AppendText(const wchar_t* text, uint32_t length)
{
    // The payload and its units in one arena allocation.
    length = uint32_t(wcsnlen(text, length));
    constexpr size_t kUnitsAt = (sizeof(TextPayload) + sizeof(wchar_t) - 1) & ~(sizeof(wchar_t) - 1);
    void* block = m_document.arena.Allocate(kUnitsAt + (size_t(length) + 1) * sizeof(wchar_t));
    TextPayload* payload = nullptr;
    if (block) {
        payload = new (block) TextPayload();
        payload->inArena = true;
        auto* units = reinterpret_cast<wchar_t*>(static_cast<char*>(block) + kUnitsAt);
        std::memcpy(units, text, size_t(length) * sizeof(wchar_t));
        units[length] = 0;
        payload->Borrow(units, length);
    }
    return Append(DocKind::Text, payload);
}

namespace {

// Copies the texts (each cut to kDocNameChars - 1 units) one behind the other into the arena, or into a
// heap block handed to owned; null when the room cannot be had.
wchar_t* CopyNames(DocArena* arena, wchar_t*& owned, const wchar_t* const* texts, uint32_t* lengths, int count)
{
    size_t units = 0;
    for (int i = 0; i < count; ++i) {
        lengths[i] = texts[i] ? uint32_t(wcsnlen(texts[i], kDocNameChars - 1)) : 0;
        units += lengths[i] + 1;
    }
    auto* block = static_cast<wchar_t*>(arena ? arena->Allocate(units * sizeof(wchar_t))
                                              : std::malloc(units * sizeof(wchar_t)));
    if (!block)
        return nullptr;
    if (!arena)
        owned = block;
    wchar_t* at = block;
    for (int i = 0; i < count; ++i) {
        if (lengths[i])
            std::memcpy(at, texts[i], lengths[i] * sizeof(wchar_t));
        at[lengths[i]] = 0;
        at += lengths[i] + 1;
    }
    return block;
}

} // namespace

NamePayload::~NamePayload()
{
    std::free(owned);
}

NamePairPayload::~NamePairPayload()
{
    std::free(owned);
}

NamePayload* MakeNamePayload(const wchar_t* text, DocArena* arena)
{
    NamePayload* payload = NewPayload<NamePayload>(arena);
    if (!payload)
        return nullptr;
    uint32_t length = 0;
    const wchar_t* name = CopyNames(arena, payload->owned, &text, &length, 1);
    if (!name) {
        DestroyPayload(payload);
        return nullptr;
    }
    payload->name = name;
    return payload;
}

NamePayload* MakeColorPayload(uint8_t r, uint8_t g, uint8_t b, DocArena* arena)
{
    wchar_t text[7];
    FormatColorHex(text, r, g, b);
    return MakeNamePayload(text, arena);
}

NamePayload* MakeNumberPayload(int32_t n, DocArena* arena)
{
    wchar_t text[16];
    return MakeNamePayload(IntToTextW(n, text), arena);
}

ListLevelPayload* MakeListLevelPayload(const ListLevelDef& def)
{
    ListLevelPayload* payload = new (std::nothrow) ListLevelPayload;
    if (payload)
        payload->def.CopyFrom(def);
    return payload;
}

TabStopsPayload* MakeTabStopsPayload(LBuffer& kinds, LBuffer& stops)
{
    TabStopsPayload* payload = new (std::nothrow) TabStopsPayload;
    if (!payload)
        return nullptr;
    payload->kinds.data = kinds.data;
    payload->kinds.size = kinds.size;
    payload->stops.data = stops.data;
    payload->stops.size = stops.size;
    kinds.data = nullptr;
    kinds.size = 0;
    stops.data = nullptr;
    stops.size = 0;
    return payload;
}

NamePairPayload* MakeNamePair(const wchar_t* first, const wchar_t* second, DocArena* arena)
{
    NamePairPayload* payload = NewPayload<NamePairPayload>(arena);
    if (!payload)
        return nullptr;
    const wchar_t* texts[2] = {first, second};
    uint32_t lengths[2] = {};
    const wchar_t* names = CopyNames(arena, payload->owned, texts, lengths, 2);
    if (!names) {
        DestroyPayload(payload);
        return nullptr;
    }
    payload->first = names;
    payload->second = names + lengths[0] + 1;
    return payload;
}

namespace {

inline void MarkSet(uint8_t& flags)
{
    flags |= (flags & kOptionalSet) ? kOptionalChanged : (kOptionalSet | kOptionalChanged);
}

// An unset source over a set target: not set but changed.
template <typename Cell>
void MarkReset(Cell& target)
{
    if (target.flags & kOptionalSet)
        target.flags = kOptionalChanged;
}

} // namespace

void SetOptionalText(OptionalText& cell, const wchar_t* value)
{
    if ((cell.flags & kOptionalSet) && CompareWideStrings(cell.value, value ? value : L"") == 0)
        return;
    CopyToBufferW(cell.value, value, kDocNameChars);
    MarkSet(cell.flags);
}

void SetOptionalFloat(OptionalFloat& cell, float value)
{
    if ((cell.flags & kOptionalSet) && cell.value == value)
        return;
    cell.value = value;
    MarkSet(cell.flags);
}

void SetOptionalByte(OptionalByte& cell, uint8_t value)
{
    if ((cell.flags & kOptionalSet) && cell.value == value)
        return;
    cell.value = value;
    MarkSet(cell.flags);
}

void SetOptionalInt(OptionalInt& cell, int32_t value)
{
    if ((cell.flags & kOptionalSet) && cell.value == value)
        return;
    cell.value = value;
    MarkSet(cell.flags);
}

void SetOptionalColor(OptionalColor& cell, uint32_t value, uint8_t alpha)
{
    if ((cell.flags & kOptionalSet) && cell.value == value)
        return;
    cell.value = value;
    cell.alpha = alpha;
    MarkSet(cell.flags);
}

void SetOptionalLength(OptionalLength& cell, int32_t unit, float value)
{
    if ((cell.flags & kOptionalSet) && cell.unit == unit && cell.value == value)
        return;
    cell.unit = unit;
    cell.value = value;
    MarkSet(cell.flags);
}

void RestoreOptionalText(OptionalText& target, const OptionalText& source)
{
    if (source.flags & kOptionalSet)
        SetOptionalText(target, source.value);
    else
        MarkReset(target);
}

void RestoreOptionalFloat(OptionalFloat& target, const OptionalFloat& source)
{
    if (source.flags & kOptionalSet)
        SetOptionalFloat(target, source.value);
    else
        MarkReset(target);
}

void RestoreOptionalByte(OptionalByte& target, const OptionalByte& source)
{
    if (source.flags & kOptionalSet)
        SetOptionalByte(target, source.value);
    else
        MarkReset(target);
}

void RestoreOptionalInt(OptionalInt& target, const OptionalInt& source)
{
    if (source.flags & kOptionalSet)
        SetOptionalInt(target, source.value);
    else
        MarkReset(target);
}

void RestoreOptionalColor(OptionalColor& target, const OptionalColor& source)
{
    if (source.flags & kOptionalSet)
        SetOptionalColor(target, source.value, source.alpha);
    else
        MarkReset(target);
}

void RestoreOptionalLength(OptionalLength& target, const OptionalLength& source)
{
    if (source.flags & kOptionalSet)
        SetOptionalLength(target, source.unit, source.value);
    else
        MarkReset(target);
}

void CharStyle::Overlay(CharStyle& target, const CharStyle& source)
{
    if (source.primaryFace.flags & kOptionalSet)
        SetOptionalText(target.primaryFace, source.primaryFace.value);
    if (source.secondaryFace.flags & kOptionalSet)
        SetOptionalText(target.secondaryFace, source.secondaryFace.value);
    if (source.size.flags & kOptionalSet)
        SetOptionalFloat(target.size, source.size.value);
    if (source.bold.flags & kOptionalSet)
        SetOptionalByte(target.bold, source.bold.value);
    if (source.italic.flags & kOptionalSet)
        SetOptionalByte(target.italic, source.italic.value);
    if (source.underline.flags & kOptionalSet)
        SetOptionalByte(target.underline, source.underline.value);
    if (source.strike.flags & kOptionalSet)
        SetOptionalByte(target.strike, source.strike.value);
    if (source.verticalPosition.flags & kOptionalSet)
        SetOptionalInt(target.verticalPosition, source.verticalPosition.value);
    if (source.color.flags & kOptionalSet)
        SetOptionalColor(target.color, source.color.value, source.color.alpha);
    if (source.background.flags & kOptionalSet)
        SetOptionalColor(target.background, source.background.value, source.background.alpha);
}

void CharStyle::Restore(const CharStyle& source, CharStyle& target)
{
    RestoreOptionalText(target.primaryFace, source.primaryFace);
    RestoreOptionalText(target.secondaryFace, source.secondaryFace);
    RestoreOptionalFloat(target.size, source.size);
    RestoreOptionalByte(target.bold, source.bold);
    RestoreOptionalByte(target.italic, source.italic);
    RestoreOptionalByte(target.underline, source.underline);
    RestoreOptionalByte(target.strike, source.strike);
    RestoreOptionalInt(target.verticalPosition, source.verticalPosition);
    RestoreOptionalColor(target.color, source.color);
    RestoreOptionalColor(target.background, source.background);
}

void BlockStyle::Overlay(BlockStyle& target, const BlockStyle& source)
{
    if (source.alignment.flags & kOptionalSet)
        SetOptionalInt(target.alignment, source.alignment.value);
    if (source.lineHeight.flags & kOptionalSet)
        SetOptionalLength(target.lineHeight, source.lineHeight.unit, source.lineHeight.value);
    if (source.spacingBefore.flags & kOptionalSet)
        SetOptionalFloat(target.spacingBefore, source.spacingBefore.value);
    if (source.spacingAfter.flags & kOptionalSet)
        SetOptionalFloat(target.spacingAfter, source.spacingAfter.value);
    if (source.background.flags & kOptionalSet)
        SetOptionalColor(target.background, source.background.value, source.background.alpha);
    CharStyle::Overlay(target.character, source.character);
}

void BlockStyle::Restore(const BlockStyle& source, BlockStyle& target)
{
    RestoreOptionalInt(target.alignment, source.alignment);
    RestoreOptionalLength(target.lineHeight, source.lineHeight);
    RestoreOptionalFloat(target.spacingBefore, source.spacingBefore);
    RestoreOptionalFloat(target.spacingAfter, source.spacingAfter);
    RestoreOptionalColor(target.background, source.background);
    CharStyle::Restore(source.character, target.character);
}

int32_t DocumentSettings::ToTwips(int32_t value) const
{
    if (!metric)
        return int32_t(int64_t(value) * 1440);
    // Centimetres to twips, halves away from zero (1 cm is 567).
    return int32_t(std::round(double(value) * 10.0 / 25.4 * 1440.0));
}

DocumentSettings ReadDocumentSettings()
{
    DocumentSettings settings;
    const wchar_t* section = kDocumentSettingsSection;
    settings.overwriteMargin = ReadSettingBool(section, L"OverwriteMargin", false);
    settings.leftMargin = ReadSettingInt(section, L"LeftMargin", 1);
    settings.rightMargin = ReadSettingInt(section, L"RightMargin", 1);
    settings.topMargin = ReadSettingInt(section, L"TopMargin", 1);
    settings.bottomMargin = ReadSettingInt(section, L"BottomMargin", 1);
    settings.metric = ReadSettingBool(section, L"Metric", false);
    settings.rtfWordPadCompatibility = ReadSettingBool(section, L"RTFWordPadCompatibility", false);
    return settings;
}

DocumentMargins GetEffectiveMargins(const ConvertedDocument& document)
{
    const DocumentSettings settings = ReadDocumentSettings();
    if (settings.overwriteMargin)
        return {settings.LeftMarginTwips(), settings.RightMarginTwips(), settings.TopMarginTwips(),
                settings.BottomMarginTwips()};
    auto pick = [](int32_t value) { return value < 0 ? 1440 : value; };
    return {pick(document.marginLeft), pick(document.marginRight), pick(document.marginTop),
            pick(document.marginBottom)};
}
