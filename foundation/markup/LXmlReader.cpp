// The forgiving XML reader behind LXmlNode::Parse and LXmlNode::LoadFromFile.
//
// It is not validating: an error ends only the element in which it occurs and the parent goes on, so a
// damaged document yields as much of the tree as could be read. The first error is kept, with the line
// and column where it was found.
#include "foundation/markup/LXmlNode.h"

#include <windows.h>

#include <cstring>
#include <algorithm>
#include <cwchar>
#include <new>

#include "foundation/markup/PlainUtf8.h"
#include "foundation/markup/XmlInPlace.h"
#include "foundation/markup/XmlNodeArenas.h"
#include "foundation/memory/LBlockArena.h"
#include "foundation/memory/LMemory.h"
#include "foundation/text/LFormat.h"
#include "foundation/text/LString.h"
#include "foundation/text/TextHelpers.h"
#include "foundation/threads/LTaskContext.h"

namespace {

const wchar_t kErrorEntity[] =
        L"Strings starting with an ampersand (&) must end with a semicolon (;). Either replace the '&' with "
        L"'&amp;' or add a ';' at the end of the control string.";
const wchar_t kErrorUnterminatedAtEnd[] =
        L"(EOF) Element <%s> should be terminated with </%s>. Check you have terminated your element properly.";
const wchar_t kErrorNoClosingBracket[] = L"Tag <%s> does not have a closing '>'";
const wchar_t kErrorMisplacedOpen[] = L"Misplaced < without name. Use &lt; instead of < if appropriate.";
const wchar_t kErrorMisplacedClose[] = L"Misplaced </%s> which does not match a <%s>.";
const wchar_t kErrorWrongClose[] =
        L"Element <%s> should be terminated with </%s>, was with %s. Check you have terminated your element "
        L"properly.";
const wchar_t kErrorTooDeep[] = L"Elements are nested too deeply.";
const wchar_t kErrorMemory[] = L"Not enough memory to read the document.";

// The position moves this many characters between two stop checks.
constexpr size_t kStopCheckInterval = 512;
// The bytes kept before a new window of UTF-8: the reader looks back two at most.
constexpr size_t kKeptBehind = 16;
// Longest text of blanks that the nodes share.
constexpr size_t kMaxSharedBlank = 64;
// Longest entity name between "&" and ";".
constexpr int kMaxEntityLength = 23;

bool IsNameEnd(wchar_t c)
{
    return c == '\t' || c == '\n' || c == ' ' || c == '/' || c == '=' || c == '>';
}

// Characters that need no care inside a name or an unquoted value: all but the end, the name ends,
// CR, quotes and "&".
struct PlainTable {
    bool plain[128];
    constexpr PlainTable() : plain()
    {
        for (int c = 1; c < 128; ++c)
            plain[c] = c != '\t' && c != '\n' && c != '\r' && c != ' ' && c != '/' && c != '=' && c != '>' &&
                       c != '"' && c != '\'' && c != '&';
    }
};
constexpr PlainTable kPlain;

// In UTF-16 every unit past ASCII is plain; in UTF-8 a byte past ASCII ends a run, and the reader
// decodes its sequence one character at a time.
inline bool IsPlainNameChar(wchar_t c)
{
    return c >= 128 || kPlain.plain[c];
}
inline bool IsPlainNameChar(uint8_t c)
{
    return c < 128 && kPlain.plain[c];
}

// The UTF-16 units of one UTF-8 sequence of valid input starting at p: its length in bytes in length,
// the code point returned (never above 0x10FFFF).
inline uint32_t DecodeSequence(const uint8_t* p, uint32_t& length)
{
    uint32_t lead = p[0];
    if (lead < 0xE0) {
        length = 2;
        return ((lead & 0x1F) << 6) | (p[1] & 0x3F);
    }
    if (lead < 0xF0) {
        length = 3;
        return ((lead & 0x0F) << 12) | ((p[1] & 0x3F) << 6) | (p[2] & 0x3F);
    }
    length = 4;
    return ((lead & 0x07) << 18) | ((p[1] & 0x3F) << 12) | ((p[2] & 0x3F) << 6) | (p[3] & 0x3F);
}

// A growing buffer of units for the text being collected; it doubles, so long texts stay linear. A
// failed growth drops what would not fit, as out-of-memory appends always did.
class Scratch {
public:
    Scratch() = default;
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    ~Scratch() { LFree(m_data); }

    const wchar_t* Data() const { return m_data; }
    uint32_t Length() const { return m_length; }
    void Reset() { m_length = 0; }
    void Shorten(uint32_t by) { m_length -= by; }
    wchar_t Last(uint32_t back) const { return m_data[m_length - back]; }
    void Push(wchar_t c)
    {
        if (m_length + 1 < m_capacity || Grow(1))
            m_data[m_length++] = c;
    }
    void Append(const wchar_t* units, size_t count)
    {
        if (m_length + count < m_capacity || Grow(count)) {
            std::memcpy(m_data + m_length, units, count * sizeof(wchar_t));
            m_length += uint32_t(count);
        }
    }
    // Appends valid UTF-8 bytes as UTF-16 units (never more units than bytes); returns the units.
    size_t Append(const uint8_t* bytes, size_t count)
    {
        if (!(m_length + count < m_capacity || Grow(count)))
            return CountUtf16(bytes, count);
        wchar_t* to = m_data + m_length;
        const uint8_t* p = bytes;
        const uint8_t* const end = bytes + count;
        while (p < end) {
            // ASCII eight bytes at a time.
            while (end - p >= 8) {
                uint64_t word;
                std::memcpy(&word, p, 8);
                if (word & 0x8080808080808080ull)
                    break;
                for (int i = 0; i < 8; ++i)
                    to[i] = wchar_t((word >> (8 * i)) & 0xFF);
                to += 8;
                p += 8;
            }
            if (p == end)
                break;
            if (*p < 0x80) {
                *to++ = wchar_t(*p++);
                continue;
            }
            uint32_t length = 0;
            uint32_t code = DecodeSequence(p, length);
            p += length;
            if (code >= 0x10000) {
                code -= 0x10000;
                *to++ = wchar_t(0xD800 + (code >> 10));
                *to++ = wchar_t(0xDC00 + (code & 0x3FF));
            } else {
                *to++ = wchar_t(code);
            }
        }
        size_t units = size_t(to - (m_data + m_length));
        m_length += uint32_t(units);
        return units;
    }
    // The UTF-16 units of count bytes of valid UTF-8: every byte but continuation bytes, and one more
    // for each four-byte sequence.
    static size_t CountUtf16(const uint8_t* bytes, size_t count)
    {
        size_t units = 0;
        for (size_t i = 0; i < count; ++i)
            units += size_t((bytes[i] & 0xC0) != 0x80) + size_t(bytes[i] >= 0xF0);
        return units;
    }

private:
    bool Grow(size_t count)
    {
        uint64_t need = uint64_t(m_length) + count + 1;
        uint64_t grown = m_capacity ? uint64_t(m_capacity) * 2 : 256;
        if (grown < need)
            grown = need;
        if (grown * sizeof(wchar_t) > 0x7FFFFFFFu)
            return false;
        auto* block = static_cast<wchar_t*>(LMalloc(size_t(grown) * sizeof(wchar_t)));
        if (!block)
            return false;
        if (m_length)
            std::memcpy(block, m_data, m_length * sizeof(wchar_t));
        LFree(m_data);
        m_data = block;
        m_capacity = uint32_t(grown);
        return true;
    }

    wchar_t* m_data = nullptr;
    uint32_t m_length = 0;
    uint32_t m_capacity = 0;
};

// An attribute as read, before the element's attributes are put in name order.
struct PendingAttribute {
    wchar_t* name;
    wchar_t* value;
    uint32_t order; // reading order: of equal names the last one read wins
};

bool PendingBefore(const PendingAttribute& a, const PendingAttribute& b)
{
    int order = CompareWideStrings(a.name, b.name);
    return order < 0 || (order == 0 && a.order < b.order);
}

// The names read so far, each copied once into the arena: elements and attributes of a document use
// few distinct names, so their nodes share one copy of each. The reader never writes into a name.
class NameTable {
public:
    // maxSlots: a power of two, the most slots the table grows to; texts beyond its half are copied
    // each time.
    explicit NameTable(uint32_t maxSlots = 1u << 16) : m_maxSlots(maxSlots) {}
    NameTable(const NameTable&) = delete;
    NameTable& operator=(const NameTable&) = delete;
    ~NameTable() { LFree(m_slots); }

    // The arena's copy of the count units at name (made on first use); null when out of memory.
    wchar_t* Intern(LBlockArena& arena, const wchar_t* name, size_t count)
    {
        uint32_t hash = 2166136261u;
        for (size_t i = 0; i < count; ++i)
            hash = (hash ^ uint16_t(name[i])) * 16777619u;
        if (m_slots) {
            for (uint32_t i = hash & m_mask;; i = (i + 1) & m_mask) {
                const Slot& slot = m_slots[i];
                if (!slot.text)
                    break;
                if (slot.hash == hash && slot.length == count &&
                    std::memcmp(slot.text, name, count * sizeof(wchar_t)) == 0)
                    return slot.text;
            }
        }
        wchar_t* copy = arena.CopyText(name, count);
        if (copy && (m_count + 1) * 2 > m_mask + 1 && !Grow())
            return copy; // the table stays as it is; the name is copied each time
        if (copy && m_slots) {
            uint32_t i = hash & m_mask;
            while (m_slots[i].text)
                i = (i + 1) & m_mask;
            m_slots[i] = Slot{copy, uint32_t(count), hash};
            ++m_count;
        }
        return copy;
    }

private:
    struct Slot {
        wchar_t* text;
        uint32_t length;
        uint32_t hash;
    };
    // Doubles the table, up to kMaxSlots; false when it cannot grow.
    bool Grow()
    {
        uint32_t slots = m_slots ? (m_mask + 1) * 2 : 64;
        if (slots > m_maxSlots)
            return false;
        auto* grown = static_cast<Slot*>(LMalloc(slots * sizeof(Slot)));
        if (!grown)
            return false;
        std::memset(grown, 0, slots * sizeof(Slot));
        if (m_slots) {
            for (uint32_t k = 0; k <= m_mask; ++k) {
                if (!m_slots[k].text)
                    continue;
                uint32_t i = m_slots[k].hash & (slots - 1);
                while (grown[i].text)
                    i = (i + 1) & (slots - 1);
                grown[i] = m_slots[k];
            }
            LFree(m_slots);
        }
        m_slots = grown;
        m_mask = slots - 1;
        return true;
    }

    Slot* m_slots = nullptr;
    uint32_t m_mask = 0;
    uint32_t m_count = 0;
    uint32_t m_maxSlots;
};

// Attribute values of at most this many units share one copy per spelling ("0", "none", "2.25"):
// drawings repeat them on element after element.
constexpr size_t kSharedValueUnits = 6;

// The parser's cursor: position, line and column over the text, the caller's error buffer and an
// optional task context. The text is UTF-16 (Unit wchar_t) or valid UTF-8 (Unit uint8_t), read in
// place: the reader hands on the same UTF-16 units in both cases, a character beyond the 16-bit range
// as two surrogates one after the other, and counts columns in those units, so both give the same tree,
// positions and errors.
template <typename Unit>
class XmlTextReader {
public:
    static constexpr bool kUtf8 = sizeof(Unit) == 1;

    XmlTextReader(const Unit* source, wchar_t* error, LTaskContext* task, LBlockArena* arena)
            : m_source(source ? source : kEmpty), m_error(error), m_task(task), m_arena(arena)
    {}

    void ParseContent(LXmlNode& node, int depth);
    bool Stopped() const { return m_stopped; }
    // UTF-8 only: where the text goes on after the zero that ends each window.
    void SetFeed(XmlByteFeed* feed) { m_feed = feed; }

private:
    static constexpr Unit kEmpty[1] = {0};

    // The character at the position, advancing; CR, LF, CR LF and LF CR come out as one LF. At the end
    // it returns 0 and stays.
    wchar_t Next()
    {
        if constexpr (kUtf8) {
            if (m_pendingLow) {
                wchar_t low = m_pendingLow;
                m_pendingLow = 0;
                ++m_column;
                return low;
            }
        }
        uint32_t c = m_source[m_position];
        if (c == 0 && !(Refill() && (c = m_source[m_position]) != 0))
            return 0;
        ++m_position;
        if (c == '\r' || c == '\n') {
            uint32_t d = m_source[m_position];
            if (d == 0 && Refill())
                d = m_source[m_position];
            if ((d == '\r' || d == '\n') && d != c)
                ++m_position;
            ++m_line;
            m_column = 1;
            return '\n';
        }
        ++m_column;
        if constexpr (kUtf8) {
            if (c >= 0x80) {
                uint32_t length = 0;
                uint32_t code = DecodeSequence(m_source + m_position - 1, length);
                m_position += length - 1;
                if (code >= 0x10000) {
                    code -= 0x10000;
                    m_pendingLow = wchar_t(0xDC00 + (code & 0x3FF));
                    return wchar_t(0xD800 + (code >> 10));
                }
                return wchar_t(code);
            }
        }
        return wchar_t(c);
    }
    wchar_t Peek()
    {
        if constexpr (kUtf8) {
            if (m_pendingLow)
                return m_pendingLow;
            if (m_source[m_position] == 0)
                Refill();
            if (m_source[m_position] >= 0x80) {
                uint32_t length = 0;
                uint32_t code = DecodeSequence(m_source + m_position, length);
                return code >= 0x10000 ? wchar_t(0xD800 + ((code - 0x10000) >> 10)) : wchar_t(code);
            }
        }
        return wchar_t(m_source[m_position]);
    }
    // At the zero that ends a window of UTF-8: moves on to the next window; false at the end of the text.
    bool Refill()
    {
        if constexpr (kUtf8) {
            if (!m_feed)
                return false;
            const size_t keep = m_position < kKeptBehind ? m_position : kKeptBehind;
            const Unit* window = m_feed->Refill(m_source + m_position, keep);
            if (!window) {
                m_feed = nullptr;
                return false;
            }
            m_source = window;
            m_position = keep;
            m_lastStopCheck = keep;
            return true;
        } else {
            return false;
        }
    }
    // False between the two halves of a surrogate pair read from UTF-8, where the scans of runs of
    // plain units must not start.
    bool AtCharacter() const
    {
        if constexpr (kUtf8)
            return m_pendingLow == 0;
        else
            return true;
    }
    // Moves past blanks, tabs and line breaks.
    void SkipBlanks()
    {
        for (wchar_t c = Peek(); c == ' ' || c == '\t' || c == '\r' || c == '\n'; c = Peek())
            Next();
    }

    void ReportError(const wchar_t* message);
    void ReportErrorF(const wchar_t* format, const wchar_t* a, const wchar_t* b, const wchar_t* c = nullptr);
    int ReadEntity(wchar_t out[2]);
    wchar_t ReadNameToken(wchar_t name[260], bool instruction = false);
    wchar_t ReadAttributeValue(bool instruction);
    LXmlNode* NewNode();
    // Moves past count plain ASCII characters or UTF-16 units (no line breaks) at the position.
    void Skip(size_t count)
    {
        m_position += count;
        m_column += int(count);
    }
    // Appends the characters from the position up to end (no line breaks among them) to scratch as
    // UTF-16 and moves past them.
    void TakeRun(Scratch& scratch, const Unit* end)
    {
        const Unit* run = m_source + m_position;
        const size_t count = size_t(end - run);
        if constexpr (kUtf8) {
            size_t units = scratch.Append(run, count);
            m_position += count;
            m_column += int(units);
        } else {
            scratch.Append(run, count);
            Skip(count);
        }
    }
    bool LinkAttributes(LXmlNode& node);
    // Inside a processing instruction only "?>" ends the tag: a ">" met there is plain text unless the
    // character before it is "?".
    bool IsPlainInInstruction(wchar_t c) const { return c == '>' && m_source[m_position - 2] != '?'; }
    LXmlNode* ParseElement(const wchar_t* tagName, wchar_t ended, const LXmlNode& parent, int depth);
    void ReadSpecialContent(LXmlNode& node, wchar_t ended);
    void FlushText(LXmlNode& node, LXmlNode*& last);
    bool ReadAttributes(LXmlNode& node, wchar_t ended, bool& empty);

    const Unit* m_source;
    wchar_t* m_error;
    size_t m_position = 0;
    int m_line = 1;
    int m_column = 1;
    wchar_t m_pendingLow = 0;      // UTF-8: the second half of a surrogate pair whose first half was read
    XmlByteFeed* m_feed = nullptr; // UTF-8: the windows after the first; null when the text is whole
    LTaskContext* m_task;
    size_t m_lastStopCheck = 0;
    bool m_stopped = false; // a stop request ended the parse
    bool m_aborted = false; // nesting too deep or out of memory ended the parse
    LBlockArena* m_arena;   // where nodes, names, texts and attributes go; null when it could not be made
    // Scratch shared by all levels: text is always turned into a node before a child element is read,
    // so one buffer serves every element; attribute values are read one at a time, and the content of
    // special nodes holds no elements.
    Scratch m_text;
    Scratch m_value;
    Scratch m_content;
    NameTable m_names;
    NameTable m_blanks;                // the short texts of blanks and line breaks alone, such as indentation kept
    NameTable m_shortValues{1u << 10}; // attribute values of up to kSharedValueUnits
    // The attributes of the element being read.
    PendingAttribute* m_pending = nullptr;
    uint32_t m_pendingCount = 0;
    uint32_t m_pendingCapacity = 0;

public:
    ~XmlTextReader() { LFree(m_pending); }
};

} // namespace

template <typename Unit>
void XmlTextReader<Unit>::ReportError(const wchar_t* message)
{
    if (!m_error || m_error[0])
        return;
    FormatToBuffer(m_error, L"Ln %d, Col %d: %s", m_line, m_column, message);
}

template <typename Unit>
void XmlTextReader<Unit>::ReportErrorF(const wchar_t* format, const wchar_t* a, const wchar_t* b, const wchar_t* c)
{
    if (!m_error || m_error[0])
        return;
    wchar_t message[260];
    FormatToBuffer(message, format, a, b, c);
    ReportError(message);
}

// After "&": decodes the entity up to ";" into one or two UTF-16 units and returns their count; 0 for
// an entity that gives no text.
template <typename Unit>
int XmlTextReader<Unit>::ReadEntity(wchar_t out[2])
{
    wchar_t entity[kMaxEntityLength + 1];
    int n = 0;
    for (;;) {
        wchar_t c = Peek();
        if (c == ';') {
            Next();
            break;
        }
        if (c == 0 || c == '\t' || c == '\n' || c == '\r' || c == ' ' || n == kMaxEntityLength) {
            ReportError(kErrorEntity);
            return 0;
        }
        entity[n++] = Next();
    }
    entity[n] = 0;

    static const struct {
        const wchar_t* name;
        wchar_t unit;
    } kNamed[] = {{L"amp", '&'}, {L"lt", '<'}, {L"gt", '>'}, {L"quot", '"'}, {L"apos", '\''}};
    for (const auto& named : kNamed) {
        if (std::wcscmp(entity, named.name) == 0) {
            out[0] = named.unit;
            return 1;
        }
    }
    if (entity[0] != '#') {
        out[0] = '&'; // an unknown name gives the ampersand alone
        return 1;
    }
    uint32_t code = 0;
    if (entity[1] == 'x' || entity[1] == 'X') {
        for (const wchar_t* p = entity + 2; *p; ++p) {
            int digit = (*p >= '0' && *p <= '9')   ? *p - '0'
                        : (*p >= 'a' && *p <= 'f') ? *p - 'a' + 10
                        : (*p >= 'A' && *p <= 'F') ? *p - 'A' + 10
                                                   : -1;
            if (digit >= 0 && code <= 0x10FFFF)
                code = code * 16 + uint32_t(digit);
        }
    } else {
        for (const wchar_t* p = entity + 1; *p; ++p) {
            if (*p >= '0' && *p <= '9' && code <= 0x10FFFF)
                code = code * 10 + uint32_t(*p - '0');
        }
    }
    // A character reference beyond the 16-bit range becomes a surrogate pair; code 0 would end the text
    // and gives nothing.
    if (code == 0)
        return 0;
    if (code > 0x10FFFF) {
        out[0] = 0xFFFD;
        return 1;
    }
    if (code >= 0x10000) {
        out[0] = wchar_t(0xD800 + ((code - 0x10000) >> 10));
        out[1] = wchar_t(0xDC00 + (code & 0x3FF));
        return 2;
    }
    out[0] = wchar_t(code);
    return 1;
}

// Reads a tag or attribute name (at most 259 characters kept) up to, outside quotes, the end of the
// text, a tab, a line break, a blank, "/", "=" or ">"; returns that character. Quotes are not stored.
// "!--", "!DOCTYPE" and "![CDATA[" end the token at once (it then returns a blank). Within a processing
// instruction (or its name) a ">" not preceded by "?" belongs to the token.
template <typename Unit>
wchar_t XmlTextReader<Unit>::ReadNameToken(wchar_t name[260], bool instruction)
{
    int n = 0;
    wchar_t quote = 0;
    auto isSpecialStart = [&] {
        return (n == 3 && std::wcsncmp(name, L"!--", 3) == 0) ||
               (n == 8 && (std::wcsncmp(name, L"!DOCTYPE", 8) == 0 || std::wcsncmp(name, L"![CDATA[", 8) == 0));
    };
    for (;;) {
        // Plain characters outside quotes are taken in a run.
        if (!quote && AtCharacter()) {
            const Unit* run = m_source + m_position;
            const Unit* p = run;
            for (; IsPlainNameChar(*p); ++p) {
                if (n < 259) {
                    name[n++] = *p;
                    if ((n == 3 || n == 8) && isSpecialStart()) {
                        Skip(size_t(p + 1 - run));
                        name[n] = 0;
                        return ' ';
                    }
                }
            }
            Skip(size_t(p - run));
        }
        wchar_t c = Next();
        if (c == 0)
            break;
        if (quote) {
            if (c == quote) {
                quote = 0;
                continue;
            }
        } else if (IsNameEnd(c) && !((instruction || (n && name[0] == '?')) && IsPlainInInstruction(c))) {
            name[n] = 0;
            return c;
        } else if (c == '"' || c == '\'') {
            quote = c;
            continue;
        }
        if (c == '&') {
            wchar_t units[2];
            if (ReadEntity(units) == 0)
                continue;
            c = units[0];
        }
        if (n < 259)
            name[n++] = c;
        if (isSpecialStart()) {
            name[n] = 0;
            return ' ';
        }
    }
    name[n] = 0;
    return 0;
}

// Reads an attribute value into the value scratch as a name token, but whole entities are kept and
// reading goes on unquoted after a closing quote (name="a"b gives "ab"). Returns the character that
// ended it.
template <typename Unit>
wchar_t XmlTextReader<Unit>::ReadAttributeValue(bool instruction)
{
    wchar_t quote = 0;
    for (;;) {
        // Runs of characters that need no care are taken whole.
        if (AtCharacter()) {
            const Unit* p = m_source + m_position;
            if (quote) {
                while (*p && *p != quote && *p != '&' && *p != '\r' && *p != '\n')
                    ++p;
            } else {
                while (IsPlainNameChar(*p))
                    ++p;
            }
            if (p != m_source + m_position)
                TakeRun(m_value, p);
        }
        wchar_t c = Next();
        if (c == 0)
            return 0;
        if (quote) {
            if (c == quote) {
                quote = 0;
                continue;
            }
        } else if (IsNameEnd(c) && !(instruction && IsPlainInInstruction(c))) {
            return c;
        } else if (c == '"' || c == '\'') {
            quote = c;
            continue;
        }
        if (c == '&') {
            wchar_t units[2];
            int count = ReadEntity(units);
            m_value.Append(units, size_t(count));
            continue;
        }
        m_value.Push(c);
    }
}

template <typename Unit>
LXmlNode* XmlTextReader<Unit>::NewNode()
{
    void* block = m_arena ? m_arena->Allocate(sizeof(LXmlNode)) : nullptr;
    if (!block)
        return nullptr;
    auto* node = new (block) LXmlNode;
    node->placement = kXmlNodeInArena;
    return node;
}

// The content of "!" nodes is read raw up to "]]>" (CDATA), "-->" (comment) or, for the others, a ">"
// outside square brackets; it becomes one text child. In a document type, brackets and ">" inside
// quoted literals and inside comments of the internal subset are content.
template <typename Unit>
void XmlTextReader<Unit>::ReadSpecialContent(LXmlNode& node, wchar_t ended)
{
    bool cdata = std::wcscmp(node.name, L"![CDATA[") == 0;
    bool comment = std::wcscmp(node.name, L"!--") == 0;
    const bool doctype = std::wcscmp(node.name, L"!DOCTYPE") == 0;
    m_content.Reset();
    if (cdata || comment || ended != '>') {
        int brackets = 0;
        wchar_t quote = 0;
        bool inComment = false;
        for (;;) {
            // Only ">", brackets, quotes, "-" and line breaks need a look.
            if (AtCharacter()) {
                const Unit* p = m_source + m_position;
                while (*p && *p != '>' && *p != '[' && *p != ']' && *p != '\r' && *p != '\n' &&
                       !(doctype && (*p == '"' || *p == '\'' || *p == '-')))
                    ++p;
                if (p != m_source + m_position)
                    TakeRun(m_content, p);
            }
            wchar_t c = Next();
            if (c == 0) {
                ReportErrorF(kErrorUnterminatedAtEnd, node.name, node.name);
                break;
            }
            m_content.Push(c);
            const uint32_t n = m_content.Length();
            if (cdata || comment) {
                if (n >= 3 && c == '>' && m_content.Last(2) == (cdata ? ']' : '-') &&
                    m_content.Last(3) == m_content.Last(2)) {
                    m_content.Shorten(3);
                    break;
                }
            } else if (quote) {
                if (c == quote)
                    quote = 0;
            } else if (inComment) {
                if (c == '>' && n >= 3 && m_content.Last(2) == '-' && m_content.Last(3) == '-')
                    inComment = false;
            } else if (doctype && (c == '"' || c == '\'')) {
                quote = c;
            } else if (doctype && c == '-' && brackets > 0 && n >= 4 && m_content.Last(2) == '-' &&
                       m_content.Last(3) == '!' && m_content.Last(4) == '<') {
                inComment = true;
            } else if (c == '[') {
                ++brackets;
            } else if (c == ']' && brackets > 0) {
                --brackets;
            } else if (c == '>' && brackets == 0) {
                m_content.Shorten(1);
                break;
            }
        }
    }
    LXmlNode* child = NewNode();
    if (child) {
        child->text = m_arena->CopyText(m_content.Data(), m_content.Length());
        if (child->text) {
            child->placement |= kXmlTextInArena;
            child->keepWhitespace = node.keepWhitespace;
            node.firstChild = child;
        }
    }
}

// Gives the node the attributes read, in name order; of equal names the last one read counts. False
// when out of memory.
template <typename Unit>
bool XmlTextReader<Unit>::LinkAttributes(LXmlNode& node)
{
    uint32_t count = m_pendingCount;
    m_pendingCount = 0;
    if (!count)
        return true;
    if (count <= 16) {
        for (uint32_t i = 1; i < count; ++i) {
            PendingAttribute item = m_pending[i];
            uint32_t j = i;
            for (; j > 0 && PendingBefore(item, m_pending[j - 1]); --j)
                m_pending[j] = m_pending[j - 1];
            m_pending[j] = item;
        }
    } else {
        std::sort(m_pending, m_pending + count, PendingBefore);
    }
    // The node is new: it has no attributes yet.
    LXmlAttribute** tail = &node.attributes;
    for (uint32_t i = 0; i < count; ++i) {
        if (i + 1 < count && CompareWideStrings(m_pending[i].name, m_pending[i + 1].name) == 0)
            continue;
        auto* attribute = static_cast<LXmlAttribute*>(m_arena->Allocate(sizeof(LXmlAttribute)));
        if (!attribute)
            return false;
        attribute->next = nullptr;
        attribute->name = m_pending[i].name;
        attribute->value = m_pending[i].value;
        *tail = attribute;
        tail = &attribute->next;
    }
    return true;
}

// Reads the attributes up to ">"; false when the text ends first. A "/" marks the element empty.
template <typename Unit>
bool XmlTextReader<Unit>::ReadAttributes(LXmlNode& node, wchar_t ended, bool& empty)
{
    const bool instruction = node.name[0] == '?';
    wchar_t c = ended;
    wchar_t attributeName[260];
    m_pendingCount = 0;
    for (;;) {
        if (c == '>' || c == 0) {
            if (!LinkAttributes(node))
                m_aborted = true;
            return c == '>';
        }
        if (c == '/') {
            empty = true;
            c = Next();
            if (instruction && IsPlainInInstruction(c))
                c = ' '; // "/>" does not end an instruction
            continue;
        }
        // After a blank (or a stray "="): an attribute, or nothing for a run of blanks.
        c = ReadNameToken(attributeName, instruction);
        bool hasValue = false;
        // Blanks, tabs and line breaks may stand on either side of the "=".
        if (c == ' ' || c == '\t' || c == '\n') {
            SkipBlanks();
            if (Peek() == '=')
                c = Next();
        }
        m_value.Reset();
        if (c == '=') {
            SkipBlanks();
            c = ReadAttributeValue(instruction);
            hasValue = true;
        }
        // The last attribute of an instruction must not keep the "?" of "?>" (nor be that "?" alone).
        if (instruction && c == '>' && !hasValue) {
            size_t n = std::wcslen(attributeName);
            if (n && attributeName[n - 1] == '?')
                attributeName[n - 1] = 0;
        }
        if (!attributeName[0])
            continue;
        const size_t nameLength = std::wcslen(attributeName);
        // Only a name of nine units can match; the others skip the locale's comparison.
        if (nameLength == 9 && _wcsicmp(attributeName, L"xml:space") == 0) {
            node.keepWhitespace = 1;
            continue;
        }
        if (c == '>' && m_value.Length() && m_value.Last(1) == '?')
            m_value.Shorten(1);
        if (m_pendingCount == m_pendingCapacity) {
            uint32_t grown = m_pendingCapacity ? m_pendingCapacity * 2 : 16;
            auto* block = static_cast<PendingAttribute*>(LMalloc(size_t(grown) * sizeof(PendingAttribute)));
            if (!block) {
                m_aborted = true;
                continue;
            }
            if (m_pendingCount)
                std::memcpy(block, m_pending, m_pendingCount * sizeof(PendingAttribute));
            LFree(m_pending);
            m_pending = block;
            m_pendingCapacity = grown;
        }
        PendingAttribute& item = m_pending[m_pendingCount];
        item.name = m_names.Intern(*m_arena, attributeName, nameLength);
        item.value = m_value.Length() <= kSharedValueUnits
                             ? m_shortValues.Intern(*m_arena, m_value.Data(), m_value.Length())
                             : m_arena->CopyText(m_value.Data(), m_value.Length());
        item.order = m_pendingCount;
        if (!item.name || !item.value)
            m_aborted = true;
        else
            ++m_pendingCount;
    }
}

template <typename Unit>
LXmlNode* XmlTextReader<Unit>::ParseElement(const wchar_t* tagName, wchar_t ended, const LXmlNode& parent, int depth)
{
    if (depth > kXmlMaxDepth) {
        ReportError(kErrorTooDeep);
        m_aborted = true;
        return nullptr;
    }
    // An instruction's name followed directly by "?>" ends with that "?": it is no part of the name.
    size_t nameLength = std::wcslen(tagName);
    if (tagName[0] == '?' && ended == '>' && nameLength > 1 && tagName[nameLength - 1] == '?')
        --nameLength;
    LXmlNode* node = NewNode();
    if (node) {
        node->name = m_names.Intern(*m_arena, tagName, nameLength);
        node->placement |= kXmlNameInArena;
    }
    if (!node || !node->name) {
        ReportError(kErrorMemory);
        m_aborted = true;
        return nullptr;
    }
    node->keepWhitespace = parent.keepWhitespace;
    if (node->name[0] == '!') {
        ReadSpecialContent(*node, ended);
        return node;
    }
    bool empty = false;
    if (!ReadAttributes(*node, ended, empty)) {
        ReportErrorF(kErrorNoClosingBracket, node->name, nullptr);
        return node;
    }
    if (!empty && node->name[0] != '?' && !m_aborted)
        ParseContent(*node, depth);
    return node;
}

// Before a child element is added, and at the end, the collected text becomes a text node: trimmed
// of control characters unless whitespace is kept, dropped when empty.
template <typename Unit>
void XmlTextReader<Unit>::FlushText(LXmlNode& node, LXmlNode*& last)
{
    const wchar_t* begin = m_text.Data();
    const wchar_t* end = begin + m_text.Length();
    if (!node.keepWhitespace) {
        while (begin < end && *begin >= 1 && *begin <= 31)
            ++begin;
        while (end > begin && end[-1] >= 1 && end[-1] <= 31)
            --end;
    }
    if (end > begin) {
        LXmlNode* child = NewNode();
        if (child) {
            // Indentation repeats: texts of blanks alone share one copy, as names do.
            const size_t length = size_t(end - begin);
            bool blank = length <= kMaxSharedBlank;
            for (const wchar_t* p = begin; blank && p < end; ++p)
                blank = *p == ' ' || *p == '\t' || *p == '\n';
            child->text = blank ? m_blanks.Intern(*m_arena, begin, length) : m_arena->CopyText(begin, length);
            child->placement |= kXmlTextInArena;
            child->keepWhitespace = node.keepWhitespace;
            if (child->text) {
                if (last)
                    last->next = child;
                else
                    node.firstChild = child;
                last = child;
            }
        }
    }
    m_text.Reset();
}

template <typename Unit>
void XmlTextReader<Unit>::ParseContent(LXmlNode& node, int depth)
{
    if (!m_arena) {
        ReportError(kErrorMemory);
        m_aborted = true;
        return;
    }
    const bool isDocument = node.name == nullptr;
    LXmlNode* last = node.firstChild;
    while (last && last->next)
        last = last->next;

    m_text.Reset();
    wchar_t name[260];
    for (;;) {
        if (m_position - m_lastStopCheck >= kStopCheckInterval) {
            m_lastStopCheck = m_position;
            if (m_task && m_task->IsStopRequested()) {
                m_stopped = true;
                FlushText(node, last);
                return;
            }
        }
        // Plain text runs are taken whole (a surrogate's second half read from UTF-8 is text too).
        if (!AtCharacter()) {
            m_text.Push(Next());
            continue;
        }
        const Unit* p = m_source + m_position;
        while (*p && *p != '<' && *p != '&' && *p != '\r' && *p != '\n')
            ++p;
        if (p != m_source + m_position) {
            TakeRun(m_text, p);
            continue;
        }
        if (*p == 0 && Refill())
            continue;

        wchar_t c = Next();
        if (c == 0) {
            if (!isDocument)
                ReportErrorF(kErrorUnterminatedAtEnd, node.name, node.name);
            FlushText(node, last);
            return;
        }
        if (c == '\n') {
            m_text.Push('\n');
            continue;
        }
        if (c == '&') {
            wchar_t units[2];
            int count = ReadEntity(units);
            m_text.Append(units, size_t(count));
            continue;
        }

        // c is "<".
        if (Peek() == '/') {
            Next();
            wchar_t ended = ReadNameToken(name);
            while (ended != '>' && ended != 0)
                ended = Next();
            FlushText(node, last);
            if (!isDocument && std::wcscmp(name, node.name) == 0)
                return;
            if (isDocument)
                ReportErrorF(kErrorMisplacedClose, name, name);
            else
                ReportErrorF(kErrorWrongClose, node.name, node.name, name);
            return;
        }
        wchar_t ended = ReadNameToken(name);
        if (!name[0]) {
            ReportError(kErrorMisplacedOpen);
            FlushText(node, last);
            return;
        }
        FlushText(node, last);
        LXmlNode* child = ParseElement(name, ended, node, depth + 1);
        if (child) {
            if (last)
                last->next = child;
            else
                node.firstChild = child;
            last = child;
        }
        if (m_stopped || m_aborted)
            return;
    }
}

void LXmlNode::Parse(const wchar_t* source, wchar_t* error)
{
    Parse(source, error, nullptr);
}

bool LXmlNode::Parse(const wchar_t* source, wchar_t* error, LTaskContext* task)
{
    if (error)
        error[0] = 0;
    // Parsing again into the same node adds to what it holds, in the same arena.
    XmlTextReader<wchar_t> reader(source, error, task, XmlArenaOf(*this, true));
    reader.ParseContent(*this, 0);
    return !reader.Stopped();
}

bool LXmlNode::ParseUtf8(const char* source, wchar_t* error, LTaskContext* task)
{
    const auto* bytes = reinterpret_cast<const uint8_t*>(source ? source : "");
    const size_t count = std::strlen(reinterpret_cast<const char*>(bytes));
    if (count >= 0xFFFFFFFFu || !IsPlainUtf8(bytes, uint32_t(count))) {
        // Not valid UTF-8: its characters are taken as the general conversion gives them.
        LString wide;
        wide.AssignUtf8(reinterpret_cast<const char*>(bytes));
        return Parse(wide.Text(), error, task);
    }
    return ParseCheckedUtf8(*this, bytes, error, task, nullptr);
}

bool ParseCheckedUtf8(LXmlNode& node, const uint8_t* bytes, wchar_t* error, LTaskContext* task, XmlByteFeed* feed)
{
    if (error)
        error[0] = 0;
    XmlTextReader<uint8_t> reader(bytes, error, task, XmlArenaOf(node, true));
    reader.SetFeed(feed);
    reader.ParseContent(node, 0);
    return !reader.Stopped();
}
