#include "docconvert/DocumentModel.h"

#include "docconvert/DocTextHelpers.h"
#include "foundation/memory/LMemory.h"
#include "foundation/settings/LSettings.h"
#include "foundation/text/TextHelpers.h"

#include <cmath>
#include <cstring>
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

void DocToken::ResetPayload(DocPayload* replacement)
{
    if (payload != replacement)
        delete payload;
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
        delete head->payload;
        delete head;
        head = next;
    }
}

DocToken* NewDocToken(int32_t kind, DocPayload* payload)
{
    DocToken* token = new (std::nothrow) DocToken;
    if (!token) {
        delete payload;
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
    DocToken* token = NewDocToken(kind, payload);
    if (!token)
        return nullptr;
    *m_tail = token;
    m_tail = &token->next;
    return token;
}

DocToken* DocTokenAppender::AppendInt(int32_t kind, int32_t value)
{
    return Append(kind, new (std::nothrow) IntPayload(value));
}

DocToken* DocTokenAppender::AppendText(const wchar_t* text, uint32_t length)
{
    TextPayload* payload = new (std::nothrow) TextPayload;
    if (payload && !payload->text.AssignBounded(text, length)) {
        delete payload;
        payload = nullptr;
    }
    return Append(DocKind::Text, payload);
}

NamePayload* MakeNamePayload(const wchar_t* text)
{
    NamePayload* payload = new (std::nothrow) NamePayload;
    if (payload)
        CopyToBufferW(payload->name, text, kDocNameChars);
    return payload;
}

NamePayload* MakeColorPayload(uint8_t r, uint8_t g, uint8_t b)
{
    wchar_t text[7];
    FormatColorHex(text, r, g, b);
    return MakeNamePayload(text);
}

NamePayload* MakeNumberPayload(int32_t n)
{
    wchar_t text[16];
    return MakeNamePayload(IntToTextW(n, text));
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

NamePairPayload* MakeNamePair(const wchar_t* first, const wchar_t* second)
{
    NamePairPayload* payload = new (std::nothrow) NamePairPayload;
    if (payload) {
        CopyToBufferW(payload->first, first, kDocNameChars);
        CopyToBufferW(payload->second, second, kDocNameChars);
    }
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
