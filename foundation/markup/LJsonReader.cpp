// The lenient JSON reader behind LJsonValue::ParseUtf8 and LJsonValueA::ParseUtf8.
//
// The reader needs no commas or colons in exact places: inside any container it reads items until the
// closing bracket or the end of the text. A quoted string followed by ":" (or any quoted string inside
// an object) names the member that the next item fills; a repeated name reuses its member.
#include "foundation/markup/LJsonValue.h"

#include <cfloat>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "foundation/markup/LJsonArena.h"
#include "foundation/markup/LJsonValueReading.h"
#include "foundation/markup/PlainUtf8.h"
#include "foundation/memory/LMemory.h"
#include "foundation/threads/LTaskContext.h"
#include "foundation/text/Utf8Codec.h"

namespace {

// The heap string a long member name is decoded into before it is cut.
template <typename Char>
struct LJsonTextOf;
template <>
struct LJsonTextOf<wchar_t> {
    using Type = LString;
};
template <>
struct LJsonTextOf<char> {
    using Type = LByteString;
};

const wchar_t kErrorNotDelimited[] = L"String isn't delimited by double quote.";
const wchar_t kErrorHexDigit[] = L"Character isn't in range [0; F]";
const wchar_t kErrorValue[] = L"Failed to parse value.";
const wchar_t kErrorRoot[] = L"Must be exactly one root value.";
const wchar_t kErrorDepth[] = L"Arrays and objects are nested too deeply.";
const wchar_t kErrorMemory[] = L"Not enough memory to read the document.";

// Reads a real number from a token of the given length; false when it does not begin with one. The
// token is copied into a buffer of its own first: the C runtime's converters may scan the whole rest of
// the text, which would make reading a document quadratic. Short tokens use the stack; a longer literal
// (many digits, or many zeros after the point) is copied whole so that every digit counts.
// The common short decimal ("-12.375", "4e-3") read exactly without the runtime: a mantissa of at
// most 2^53 scaled by an exact power of ten up to 10^22 gives the correctly rounded double with one
// multiplication or division, as the runtime's converter does. False when the whole token is not such
// a number; the converter then reads it. Kept to processors that round doubles to double precision.
template <typename Char>
bool ParseShortReal(const Char* token, size_t length, double& value)
{
#if defined(FLT_EVAL_METHOD) && FLT_EVAL_METHOD == 0
    static const double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                     1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    const Char* p = token;
    const Char* end = token + length;
    bool negative = p < end && *p == '-';
    p += negative ? 1 : 0;
    uint64_t mantissa = 0;
    int digits = 0, scale = 0;
    const Char* first = p;
    for (; p < end && unsigned(*p - '0') <= 9; ++p, ++digits)
        mantissa = mantissa * 10 + unsigned(*p - '0');
    bool any = p != first;
    if (p < end && *p == '.') {
        const Char* fraction = ++p;
        for (; p < end && unsigned(*p - '0') <= 9; ++p, ++digits, --scale)
            mantissa = mantissa * 10 + unsigned(*p - '0');
        any = any || p != fraction;
    }
    if (!any || digits > 19)
        return false;
    if (p < end && (*p == 'e' || *p == 'E')) {
        ++p;
        bool negativeExponent = p < end && *p == '-';
        if (p < end && (*p == '-' || *p == '+'))
            ++p;
        const Char* exponentStart = p;
        int exponent = 0;
        for (; p < end && unsigned(*p - '0') <= 9 && exponent < 1000; ++p)
            exponent = exponent * 10 + int(*p - '0');
        if (p == exponentStart)
            return false;
        scale += negativeExponent ? -exponent : exponent;
    }
    if (p != end || mantissa > (uint64_t(1) << 53) || scale < -22 || scale > 22)
        return false;
    double result = double(mantissa);
    result = scale < 0 ? result / kPowers[-scale] : result * kPowers[scale];
    value = negative ? -result : result;
    return true;
#else
    (void)token;
    (void)length;
    (void)value;
    return false;
#endif
}

template <typename Char>
bool ParseReal(const Char* token, size_t length, double& value)
{
    if (ParseShortReal(token, length, value))
        return true;
    char small[128];
    LByteString large;
    char* buffer = small;
    if (length >= sizeof(small)) {
        if (length >= 0x7FFFFFFFu || !large.Reserve(uint32_t(length) + 1))
            return false;
        buffer = large.characters;
    }
    for (size_t i = 0; i < length; ++i) {
        uint32_t c = uint32_t(std::make_unsigned_t<Char>(token[i]));
        buffer[i] = c < 128 && c != 0 ? char(c) : '?';
    }
    buffer[length] = 0;
    char* end = nullptr;
    value = std::strtod(buffer, &end);
    return end != buffer;
}

#if defined(__SSE2__)
// The bytes of the aligned 16-byte block at block that are a quote, a backslash or zero (with
// stopsAtQuotes), or zero only, as a bit mask. An aligned block never reaches into the next page, so
// the scans below never fault past the terminator.
inline unsigned StopMask(const char* block, bool stopsAtQuotes)
{
    __m128i v = _mm_load_si128(reinterpret_cast<const __m128i*>(block));
    __m128i hits = _mm_cmpeq_epi8(v, _mm_setzero_si128());
    if (stopsAtQuotes)
        hits = _mm_or_si128(
                hits, _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('"')), _mm_cmpeq_epi8(v, _mm_set1_epi8('\\'))));
    return unsigned(_mm_movemask_epi8(hits));
}

inline const char* FindStop(const char* p, bool stopsAtQuotes)
{
    uintptr_t offset = reinterpret_cast<uintptr_t>(p) & 15;
    const char* block = p - offset;
    unsigned mask = StopMask(block, stopsAtQuotes) >> offset;
    if (mask)
        return p + __builtin_ctz(mask);
    for (;;) {
        block += 16;
        mask = StopMask(block, stopsAtQuotes);
        if (mask)
            return block + __builtin_ctz(mask);
    }
}
#endif

// The first quote, backslash or terminator at or after p.
inline const char* FindQuoteBackslashOrEnd(const char* p)
{
#if defined(__SSE2__)
    return FindStop(p, true);
#else
    while (*p && *p != '"' && *p != '\\')
        ++p;
    return p;
#endif
}

// The length of a zero-terminated text (the runtime's strlen goes byte by byte under some runtimes).
inline size_t TextLength(const char* text)
{
#if defined(__SSE2__)
    return size_t(FindStop(text, false) - text);
#else
    return std::strlen(text);
#endif
}

// The characters that end a number or a word: the terminator, separators and blanks.
constexpr bool IsTokenEndByte(uint32_t c)
{
    return c == 0 || c == ',' || c == ']' || c == '}' || c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

struct TokenEndTable {
    bool ends[128] = {};
    constexpr TokenEndTable()
    {
        for (uint32_t c = 0; c < 128; ++c)
            ends[c] = IsTokenEndByte(c);
    }
};
constexpr TokenEndTable kTokenEnds;

inline bool IsTokenEnd(uint32_t c)
{
    return c < 128 && kTokenEnds.ends[c];
}

inline int HexValue(uint32_t c)
{
    if (c >= '0' && c <= '9')
        return int(c - '0');
    if (c >= 'a' && c <= 'f')
        return int(c - 'a' + 10);
    if (c >= 'A' && c <= 'F')
        return int(c - 'A' + 10);
    return -1;
}

// Appends one code point (never a surrogate) to the decoded text of a string.
inline void PutCodePoint(wchar_t*& out, uint32_t cp)
{
    if (cp >= 0x10000) {
        *out++ = wchar_t(0xD800 + ((cp - 0x10000) >> 10));
        *out++ = wchar_t(0xDC00 + (cp & 0x3FF));
    } else {
        *out++ = wchar_t(cp);
    }
}
inline void PutCodePoint(char*& out, uint32_t cp)
{
    uint8_t bytes[4];
    int n = utf8::EncodeCodePoint(cp, bytes);
    for (int i = 0; i < n; ++i)
        *out++ = char(bytes[i]);
}

template <typename Char, typename Source = Char>
class JsonReader {
public:
    using Value = LJsonValueT<Char>;
    using Unsigned = std::make_unsigned_t<Source>;
    // The wide reader may read plain UTF-8 directly: it then decodes strings as it goes, and counts
    // positions in UTF-16 units, as over the decoded text.
    static constexpr bool kWideFromUtf8 = sizeof(Source) == 1 && sizeof(Char) == 2;

    JsonReader(const Source* text, LTaskContext* task, bool askForStop)
            : m_start(text), m_position(text), m_task(task), m_askForStop(askForStop && task)
    {}
    ~JsonReader();
    JsonReader(const JsonReader&) = delete;
    JsonReader& operator=(const JsonReader&) = delete;

    int Read(Value& result);

private:
    bool ReadContainer(Value& container, int depth);
    bool ReadContainerValue(Value& value, Char bracket, int depth);
    bool ReadScalar(Value& value);
    bool FindStringEnd(const Source*& end);
    bool DecodeString(const Source* begin, const Source* end, Char* out, uint32_t& length);
    bool DecodeInto(Value& value, const Source* end);
    bool DecodeName(Char name[260], uint32_t& nameLength, const Source* end);

    uint32_t At(const Source* p) const { return uint32_t(Unsigned(*p)); }
    void SkipBlanks()
    {
        while (At(m_position) >= 1 && At(m_position) <= 32)
            ++m_position;
    }
    bool Fail(const wchar_t* message)
    {
        if (!m_failed) {
            m_failed = true;
            m_error = message;
        }
        return false;
    }
    void ReportError();
    LJsonArena* Arena();
    // A new empty value on top of the element stack, which stays in place until popped. Null when out
    // of memory.
    Value* PushElement();
    // Hands the elements pushed since base to the container.
    bool AdoptFrom(Value& container, uint32_t base);
    // The one copy in the arena of the name, made when first met; null when out of memory.
    Char* ShareName(const Char* name, uint32_t length);
    bool GrowNames();
    // The shared copy of the name between the position's opening quote and end when that name was met
    // before and reads as it is written (no escapes, and for the wide reader of UTF-8 only ASCII);
    // null otherwise, the name then to be decoded.
    Char* FindWrittenName(const Source* end);
    // The member of the container with the name (a shared copy), made when missing.
    typename Value::Member* MemberNamed(Value& container, Char* name, uint32_t length);

    // Elements of the open arrays, kept here until their container closes and takes them in one block:
    // growing each array by doubling would leave most of the copies behind in the arena. The stack is
    // made of fixed chunks, so that it grows without moving what it holds.
    static constexpr uint32_t kChunkValues = 1024;
    Value& StackAt(uint32_t index) { return m_chunks[index / kChunkValues][index % kChunkValues]; }
    Value** m_chunks = nullptr;
    uint32_t m_chunkCount = 0;
    uint32_t m_chunkSlots = 0; // room in m_chunks
    uint32_t m_stackCount = 0;
    LJsonArena* m_arena = nullptr; // the reader's own reference

    // The names copied into the arena so far, by hash (open addressing, a power of two of slots):
    // every member the reader makes points at one of them.
    struct NameSlot {
        Char* name;
        uint32_t length;
        uint32_t hash;
    };
    NameSlot* m_names = nullptr;
    uint32_t m_nameSlots = 0;
    uint32_t m_nameCount = 0;

    const Source* m_start;
    const Source* m_position;
    LTaskContext* m_task;
    bool m_askForStop;
    bool m_failed = false;
    bool m_stopped = false;
    bool m_escaped = false;           // the string FindStringEnd last passed over holds a backslash
    const wchar_t* m_error = nullptr; // null: the failure has no message
};

template <typename Char, typename Source>
JsonReader<Char, Source>::~JsonReader()
{
    // Left only after a failure: values no container took over.
    for (uint32_t i = 0; i < m_stackCount; ++i)
        StackAt(i).~Value();
    for (uint32_t i = 0; i < m_chunkCount; ++i)
        LJsonArena::GiveBlock(m_chunks[i]);
    LFree(m_chunks);
    LFree(m_names);
    if (m_arena)
        m_arena->ReleaseWithStock();
}

template <typename Char, typename Source>
LJsonArena* JsonReader<Char, Source>::Arena()
{
    if (!m_arena)
        m_arena = LJsonArena::Create();
    return m_arena;
}

template <typename Char, typename Source>
typename JsonReader<Char, Source>::Value* JsonReader<Char, Source>::PushElement()
{
    uint32_t chunk = m_stackCount / kChunkValues;
    if (chunk == m_chunkCount) {
        if (m_chunkCount == m_chunkSlots) {
            uint32_t slots = m_chunkSlots ? m_chunkSlots * 2 : 16;
            if (uint64_t(slots) * kChunkValues * sizeof(Value) > 0x7FFFFFFFu)
                return nullptr;
            auto* chunks = static_cast<Value**>(LMalloc(slots * sizeof(Value*)));
            if (!chunks)
                return nullptr;
            if (m_chunkCount)
                std::memcpy(chunks, m_chunks, m_chunkCount * sizeof(Value*));
            LFree(m_chunks);
            m_chunks = chunks;
            m_chunkSlots = slots;
        }
        size_t granted = 0;
        auto* block = static_cast<Value*>(LJsonArena::TakeBlock(kChunkValues * sizeof(Value), granted));
        if (!block)
            return nullptr;
        m_chunks[m_chunkCount++] = block;
    }
    return new (&m_chunks[chunk][m_stackCount++ % kChunkValues]) Value;
}

template <typename Char, typename Source>
bool JsonReader<Char, Source>::AdoptFrom(Value& container, uint32_t base)
{
    uint32_t count = m_stackCount - base;
    if (!count)
        return true;
    LJsonArena* arena = Arena();
    Value* block = arena ? container.AppendElementsIn(*arena, count) : nullptr;
    if (!block)
        return Fail(kErrorMemory);
    // Values own only heap or arena blocks, never pointers into themselves, so they move bytewise.
    for (uint32_t i = base; i < m_stackCount;) {
        uint32_t run = kChunkValues - i % kChunkValues;
        run = run < m_stackCount - i ? run : m_stackCount - i;
        std::memcpy(static_cast<void*>(block), &StackAt(i), run * sizeof(Value));
        block += run;
        i += run;
    }
    m_stackCount = base;
    return true;
}

template <typename Char, typename Source>
bool JsonReader<Char, Source>::GrowNames()
{
    uint32_t slots = m_nameSlots ? m_nameSlots * 2 : 256;
    if (uint64_t(slots) * sizeof(NameSlot) > 0x7FFFFFFFu)
        return false;
    auto* names = static_cast<NameSlot*>(LMalloc(size_t(slots) * sizeof(NameSlot)));
    if (!names)
        return false;
    std::memset(static_cast<void*>(names), 0, size_t(slots) * sizeof(NameSlot));
    for (uint32_t i = 0; i < m_nameSlots; ++i) {
        if (!m_names[i].name)
            continue;
        uint32_t slot = m_names[i].hash & (slots - 1);
        while (names[slot].name)
            slot = (slot + 1) & (slots - 1);
        names[slot] = m_names[i];
    }
    LFree(m_names);
    m_names = names;
    m_nameSlots = slots;
    return true;
}

template <typename Char, typename Source>
Char* JsonReader<Char, Source>::FindWrittenName(const Source* end)
{
    const Source* raw = m_position + 1;
    if (m_escaped || !m_nameSlots || end - raw > 259)
        return nullptr;
    uint32_t length = uint32_t(end - raw);
    uint32_t hash = 2166136261u;
    uint32_t high = 0;
    for (uint32_t i = 0; i < length; ++i) {
        high |= At(raw + i);
        hash = (hash ^ At(raw + i)) * 16777619u;
    }
    if (kWideFromUtf8 && high >= 0x80)
        return nullptr;
    uint32_t mask = m_nameSlots - 1;
    for (uint32_t slot = hash & mask; m_names[slot].name; slot = (slot + 1) & mask) {
        const NameSlot& known = m_names[slot];
        if (known.hash != hash || known.length != length)
            continue;
        uint32_t i = 0;
        while (i < length && uint32_t(std::make_unsigned_t<Char>(known.name[i])) == At(raw + i))
            ++i;
        if (i == length)
            return known.name;
    }
    return nullptr;
}

template <typename Char, typename Source>
Char* JsonReader<Char, Source>::ShareName(const Char* name, uint32_t length)
{
    if (m_nameCount * 2 >= m_nameSlots && !GrowNames())
        return nullptr;
    uint32_t hash = 2166136261u;
    for (uint32_t i = 0; i < length; ++i)
        hash = (hash ^ uint32_t(std::make_unsigned_t<Char>(name[i]))) * 16777619u;
    uint32_t mask = m_nameSlots - 1;
    uint32_t slot = hash & mask;
    for (; m_names[slot].name; slot = (slot + 1) & mask) {
        const NameSlot& known = m_names[slot];
        if (known.hash != hash || known.length != length)
            continue;
        uint32_t i = 0;
        while (i < length && known.name[i] == name[i])
            ++i;
        if (i == length)
            return known.name;
    }
    LJsonArena* arena = Arena();
    auto* copy = arena ? static_cast<Char*>(arena->Allocate((size_t(length) + 1) * sizeof(Char))) : nullptr;
    if (!copy)
        return nullptr;
    std::memcpy(copy, name, length * sizeof(Char));
    copy[length] = 0;
    m_names[slot] = NameSlot{copy, length, hash};
    ++m_nameCount;
    return copy;
}

template <typename Char, typename Source>
typename JsonReader<Char, Source>::Value::Member* JsonReader<Char, Source>::MemberNamed(Value& container, Char* name,
                                                                                        uint32_t length)
{
    // Every member of a container the reader fills was made here (the container was emptied first),
    // so one of the same name shares the same copy; large objects are searched through their index.
    if (container.MemberCount() > 16) {
        if (auto* member = container.FindMember(name, length))
            return member;
    } else {
        for (auto* member = container.members; member; member = member->next) {
            if (member->name == name)
                return member;
        }
    }
    LJsonArena* arena = Arena();
    return arena ? container.AddMemberIn(*arena, name, length) : nullptr;
}

template <typename Char, typename Source>
int JsonReader<Char, Source>::Read(Value& result)
{
    result.Clear();
    // The result itself serves as the implicit outer container.
    bool ok = ReadContainer(result, 0);
    if (ok && result.MemberCount() + result.elementCount != 1)
        ok = Fail(kErrorRoot);
    if (!ok) {
        result.Clear();
        if (m_stopped)
            return 1;
        ReportError();
        return 2;
    }
    if (result.elementCount != 1) {
        // A bare "name": value at the top level is no document.
        result.Clear();
        return 2;
    }
    Value* root = result.TakeElement(0);
    if (!root) {
        result.Clear();
        Fail(kErrorMemory);
        ReportError();
        return 2;
    }
    result.MoveFrom(*root);
    delete root;
    return 0;
}

template <typename Char, typename Source>
void JsonReader<Char, Source>::ReportError()
{
    if (!m_error || !m_task)
        return;
    int line = 1, column = 0;
    for (const Source* p = m_start; p < m_position; ++p) {
        if (*p == '\r' || *p == '\n') {
            if (*p == '\r' && p + 1 < m_position && p[1] == '\n')
                ++p;
            ++line;
            column = 0;
        } else if constexpr (kWideFromUtf8) {
            uint32_t b = At(p);
            column += (b & 0xC0) == 0x80 ? 0 : b >= 0xF0 ? 2 : 1;
        } else {
            ++column;
        }
    }
    m_task->ReportErrorF(L"Error near(%d:%d): %s", line, column, m_error);
}

template <typename Char, typename Source>
bool JsonReader<Char, Source>::ReadContainer(Value& container, int depth)
{
    Char name[260];
    uint32_t nameLength = 0;
    Char* sharedName = nullptr; // the pending name's shared copy when it was found before decoding
    bool namePending = false;
    const uint32_t base = m_stackCount;
    for (;;) {
        if (m_askForStop && m_task->IsStopRequested()) {
            m_stopped = true;
            return false;
        }
        SkipBlanks();
        uint32_t c = At(m_position);
        if (c == 0)
            return AdoptFrom(container, base);
        if (c == '}' || c == ']') {
            ++m_position;
            if (*m_position == ',')
                ++m_position;
            return AdoptFrom(container, base);
        }

        if (namePending) {
            namePending = false;
            Char* shared = sharedName ? sharedName : ShareName(name, nameLength);
            auto* member = shared ? MemberNamed(container, shared, nameLength) : nullptr;
            if (!member)
                return Fail(kErrorMemory);
            if (c == '{' || c == '[') {
                if (!ReadContainerValue(member->value, Char(c), depth))
                    return false;
            } else if (!ReadScalar(member->value)) {
                return false;
            }
        } else if (c == '{' || c == '[') {
            // Read in place: the nested container's own elements go above it on the stack.
            Value* element = PushElement();
            if (!element)
                return Fail(kErrorMemory);
            if (!ReadContainerValue(*element, Char(c), depth))
                return false;
        } else if (c == '"') {
            const Source* end;
            if (!FindStringEnd(end))
                return false;
            const Source* after = end + 1;
            while (At(after) >= 1 && At(after) <= 32)
                ++after;
            if (*after == ':' || container.type == kJsonObject) {
                sharedName = FindWrittenName(end);
                if (sharedName)
                    nameLength = uint32_t(end - m_position - 1);
                else if (!DecodeName(name, nameLength, end))
                    return false;
                namePending = true;
                m_position = *after == ':' ? after + 1 : end + 1;
                continue;
            }
            Value* element = PushElement();
            if (!element)
                return Fail(kErrorMemory);
            element->type = kJsonString;
            if (!DecodeInto(*element, end))
                return false;
        } else {
            Value* element = PushElement();
            if (!element)
                return Fail(kErrorMemory);
            if (!ReadScalar(*element))
                return false;
        }

        // One comma after a value, also when blanks stand before it.
        SkipBlanks();
        if (*m_position == ',')
            ++m_position;
    }
}

template <typename Char, typename Source>
bool JsonReader<Char, Source>::ReadContainerValue(Value& value, Char bracket, int depth)
{
    if (depth >= kJsonMaxDepth)
        return Fail(kErrorDepth);
    value.Clear();
    value.type = bracket == '{' ? kJsonObject : kJsonArray;
    ++m_position;
    return ReadContainer(value, depth + 1);
}

template <typename Char, typename Source>
bool JsonReader<Char, Source>::ReadScalar(Value& value)
{
    value.Clear();
    if (*m_position == '"') {
        const Source* end;
        if (!FindStringEnd(end))
            return false;
        value.type = kJsonString;
        return DecodeInto(value, end);
    }

    const Source* token = m_position;
    const Source* end = token;
    while (!IsTokenEnd(At(end)))
        ++end;
    if (end == token)
        return Fail(nullptr);
    const uint32_t first = At(token);

    auto startsWith = [&](const char* word) {
        const Source* p = token;
        for (; *word; ++word, ++p) {
            if (p == end || *p != Source(*word))
                return false;
        }
        return true;
    };
    if ((first == 't' && startsWith("true")) || (first == 'f' && startsWith("false"))) {
        value.type = kJsonBoolean;
        value.payload.boolean = first == 't' ? 1 : 0;
        m_position = end;
        return true;
    }
    if (first == 'n' && startsWith("null")) {
        value.type = kJsonNull;
        m_position = end;
        return true;
    }

    // An optional "-" and only digits: a 64-bit integer (one too large for 64 bits is read as a real).
    const Source* digits = token + (first == '-' ? 1 : 0);
    bool integer = digits < end;
    uint64_t magnitude = 0;
    uint64_t limit = first == '-' ? uint64_t(INT64_MAX) + 1 : uint64_t(INT64_MAX);
    for (const Source* p = digits; integer && p < end; ++p) {
        uint32_t d = At(p) - '0';
        // Below 18 digits the magnitude stays under 10^18: only longer ones can overflow.
        if (d > 9 || (p - digits >= 18 && magnitude > (limit - d) / 10))
            integer = false;
        else
            magnitude = magnitude * 10 + d;
    }
    value.type = kJsonNumber;
    if (integer) {
        value.numberKind = kJsonInteger;
        value.payload.integer = *token == '-' ? int64_t(0 - magnitude) : int64_t(magnitude);
        m_position = end;
        return true;
    }
    double real = 0;
    if (!ParseReal(token, size_t(end - token), real)) {
        value.type = kJsonObject;
        return Fail(kErrorValue);
    }
    value.numberKind = kJsonReal;
    value.payload.real = real;
    m_position = end;
    return true;
}

// Finds the closing quote of the string at the position: a backslash hides the next character,
// a backslash-u the next five. Never runs past the end of the text.
template <typename Char, typename Source>
bool JsonReader<Char, Source>::FindStringEnd(const Source*& end)
{
    const Source* p = m_position + 1;
    m_escaped = false;
    for (;;) {
        if constexpr (sizeof(Source) == 1)
            p = FindQuoteBackslashOrEnd(p);
        Source c = *p;
        if (c == 0)
            return Fail(kErrorNotDelimited);
        if (c == '"')
            break;
        if (c == '\\') {
            m_escaped = true;
            ++p;
            int hidden = *p == 'u' ? 5 : 1;
            if constexpr (kWideFromUtf8) {
                // Units of the decoded text: whole sequences, a four-byte one being two units.
                for (int i = 0; i < hidden && *p;) {
                    uint32_t b = At(p);
                    int bytes = b < 0x80 ? 1 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2;
                    i += bytes == 4 ? 2 : 1;
                    p += bytes;
                }
            } else {
                for (int i = 0; i < hidden && *p; ++i)
                    ++p;
            }
            continue;
        }
        ++p;
    }
    end = p;
    return true;
}

// Decodes the escapes of the string between the position's opening quote and end into out, which holds
// at least end - position units (the decoded text is never longer than the raw one). On success the
// position moves past the closing quote.
template <typename Char, typename Source>
bool JsonReader<Char, Source>::DecodeString(const Source* begin, const Source* end, Char* out, uint32_t& length)
{
    Char* const first = out;
    // Four hex digits; readHexAhead only looks, readHex reports their absence as an error.
    auto readHexAhead = [&](const Source*& p, uint32_t& unit) {
        unit = 0;
        for (int i = 0; i < 4; ++i) {
            int v = p < end ? HexValue(At(p)) : -1;
            if (v < 0)
                return false;
            unit = unit * 16 + uint32_t(v);
            ++p;
        }
        return true;
    };
    auto readHex = [&](const Source*& p, uint32_t& unit) { return readHexAhead(p, unit) || Fail(kErrorHexDigit); };
    for (const Source* p = begin; p < end;) {
        if (*p != '\\') {
            // Copy a plain run at once.
            const Source* run = p;
            if (!m_escaped)
                p = end;
            while (p < end && *p != '\\')
                ++p;
            if constexpr (kWideFromUtf8) {
#if defined(__SSE2__)
                // Runs of ASCII are widened sixteen bytes at a time, then eight.
                while (p - run >= 16) {
                    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(run));
                    if (_mm_movemask_epi8(v))
                        break;
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi8(v, _mm_setzero_si128()));
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 8), _mm_unpackhi_epi8(v, _mm_setzero_si128()));
                    out += 16;
                    run += 16;
                }
#endif
                // Runs of ASCII are widened eight bytes at a time.
                while (p - run >= 8) {
                    uint64_t word;
                    std::memcpy(&word, run, 8);
                    if (word & 0x8080808080808080ull)
                        break;
                    for (int i = 0; i < 8; ++i)
                        out[i] = Char(uint8_t(run[i]));
                    out += 8;
                    run += 8;
                }
                // The text was found to be plain UTF-8 before reading: every sequence is whole.
                while (run < p) {
                    uint32_t b = At(run);
                    if (b < 0x80) {
                        *out++ = Char(b);
                        ++run;
                    } else if (b < 0xE0) {
                        *out++ = Char(((b & 0x1F) << 6) | (At(run + 1) & 0x3F));
                        run += 2;
                    } else if (b < 0xF0) {
                        *out++ = Char(((b & 0x0F) << 12) | ((At(run + 1) & 0x3F) << 6) | (At(run + 2) & 0x3F));
                        run += 3;
                    } else {
                        PutCodePoint(out, ((b & 0x07) << 18) | ((At(run + 1) & 0x3F) << 12) |
                                                  ((At(run + 2) & 0x3F) << 6) | (At(run + 3) & 0x3F));
                        run += 4;
                    }
                }
            } else {
                for (; p - run >= 8; run += 8, out += 8) {
                    uint64_t word;
                    std::memcpy(&word, run, 8);
                    std::memcpy(out, &word, 8);
                }
                for (; run < p; ++run)
                    *out++ = *run;
            }
            continue;
        }
        ++p;
        if (p >= end)
            break;
        uint32_t c = At(p++);
        switch (c) {
        case '"':
        case '\\':
        case '/':
            *out++ = Char(c);
            break;
        case 'b':
            *out++ = Char(8);
            break;
        case 'f':
            *out++ = Char(12);
            break;
        case 'n':
            *out++ = Char(10);
            break;
        case 'r':
            *out++ = Char(13);
            break;
        case 't':
            *out++ = Char(9);
            break;
        case 'u': {
            uint32_t unit;
            if (!readHex(p, unit))
                return false;
            // A high surrogate combines with a low one escaped right after it; any other surrogate
            // stands alone and becomes U+FFFD, so that the text stays valid UTF-8 or UTF-16.
            if (utf8::IsHighSurrogate(unit)) {
                const Source* low = p + 2;
                uint32_t lowUnit = 0;
                if (end - p >= 6 && p[0] == '\\' && p[1] == 'u' && readHexAhead(low, lowUnit) &&
                    utf8::IsLowSurrogate(lowUnit)) {
                    unit = utf8::CombineSurrogates(unit, lowUnit);
                    p = low;
                } else {
                    unit = utf8::kReplacement;
                }
            } else if (utf8::IsLowSurrogate(unit)) {
                unit = utf8::kReplacement;
            }
            PutCodePoint(out, unit);
            break;
        }
        default:
            // An unknown escape is dropped with its backslash, and with the whole character it hides:
            // the rest of a UTF-8 sequence, or the low half of a surrogate pair.
            if constexpr (sizeof(Source) == 1) {
                if (c >= 0xC0) {
                    while (p < end && (At(p) & 0xC0) == 0x80)
                        ++p;
                }
            } else if (utf8::IsHighSurrogate(c) && p < end && utf8::IsLowSurrogate(At(p))) {
                ++p;
            }
            break;
        }
    }
    length = uint32_t(out - first);
    *out = 0;
    m_position = end + 1;
    return true;
}

template <typename Char, typename Source>
bool JsonReader<Char, Source>::DecodeInto(Value& value, const Source* end)
{
    const Source* begin = m_position + 1;
    uint64_t raw = uint64_t(end - begin);
    LJsonArena* arena = raw < 0x7FFFFFFFu ? Arena() : nullptr;
    Char* out = arena ? value.ReserveTextIn(*arena, uint32_t(raw)) : nullptr;
    if (!out)
        return Fail(kErrorMemory);
    uint32_t length = 0;
    if (!DecodeString(begin, end, out, length))
        return false;
    value.text.length = length;
    return true;
}

template <typename Char, typename Source>
bool JsonReader<Char, Source>::DecodeName(Char name[260], uint32_t& nameLength, const Source* end)
{
    const Source* begin = m_position + 1;
    if (end - begin < 260)
        return DecodeString(begin, end, name, nameLength);
    // A long name: decode it whole, keep 259 units.
    typename LJsonTextOf<Char>::Type whole;
    uint64_t raw = uint64_t(end - begin);
    if (raw >= 0x7FFFFFFFu || !whole.Reserve(uint32_t(raw) + 1))
        return Fail(kErrorMemory);
    uint32_t length = 0;
    if (!DecodeString(begin, end, whole.characters, length))
        return false;
    uint32_t n = length < 259 ? length : 259;
    for (uint32_t i = 0; i < n; ++i)
        name[i] = whole.characters[i];
    name[n] = 0;
    nameLength = n;
    return true;
}

} // namespace

template <typename Char>
int LJsonValueT<Char>::ParseUtf8(LTaskContext* task, const char* utf8, bool askForStop)
{
    if constexpr (sizeof(Char) == 2) {
        // Plain UTF-8 is read as it is, its strings decoded as they are met; anything else is first
        // converted whole by the platform's converter, whose result on plain UTF-8 would be the same.
        size_t length = utf8 ? TextLength(utf8) : 0;
        if (length < 0x7FFFFFFFu && IsPlainUtf8(reinterpret_cast<const uint8_t*>(utf8), uint32_t(length))) {
            JsonReader<wchar_t, char> reader(utf8 ? utf8 : "", task, askForStop);
            return reader.Read(*this);
        }
        LString wide;
        if (!wide.AssignUtf8(utf8)) {
            Clear();
            if (task)
                task->ReportErrorF(L"Error near(%d:%d): %s", 1, 0, kErrorMemory);
            return 2;
        }
        JsonReader<wchar_t> reader(wide.Text(), task, askForStop);
        return reader.Read(*this);
    } else {
        // The UTF-8 reader never asks for a stop.
        JsonReader<char> reader(utf8 ? utf8 : "", task, false);
        return reader.Read(*this);
    }
}

template int LJsonValueT<wchar_t>::ParseUtf8(LTaskContext*, const char*, bool);
template int LJsonValueT<char>::ParseUtf8(LTaskContext*, const char*, bool);
