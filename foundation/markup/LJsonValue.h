// LJsonValue: a typed JSON value tree with a lenient reader that reports the first error with its line
// and column. LJsonValueA is its twin for UTF-8 text, read without converting.
//
// A value is null, a number (integer or real), a string, a boolean, an array of elements or an object
// of named members; a new value is an empty object. Members keep their reading order and are found by
// exact, case-sensitive name; large objects keep a hash index so that look-ups stay fast.
#pragma once

#include <cstdint>

#include "foundation/text/LByteString.h"
#include "foundation/text/LString.h"

class LJsonArena;
class LTaskContext;

enum LJsonType : int32_t {
    kJsonNull = 1,
    kJsonNumber = 2,
    kJsonString = 3,
    kJsonBoolean = 4,
    kJsonArray = 5,
    kJsonObject = 6,
};

enum LJsonNumberKind : int32_t {
    kJsonNotANumber = 0,
    kJsonReal = 1,
    kJsonInteger = 2,
};

// Deepest nesting of arrays and objects the reader accepts; deeper input is an error.
constexpr int kJsonMaxDepth = 256;

// A string value's text, unquoted and unescaped, zero-terminated and length units long (it may hold
// NUL characters from "\u0000" escapes). Its units lie in the block arena of the tree that was read,
// which the value holds a reference on, so that a document of many strings asks the heap for none of
// them; a value that is not a string has no units (Text() is then "").
template <typename Char>
struct LJsonTextT {
    Char* characters = nullptr;
    uint32_t length = 0;

    const Char* Text() const { return characters ? characters : kEmpty; }
    bool IsEmpty() const { return length == 0; }

private:
    static constexpr Char kEmpty[1] = {0};
};

template <typename Char>
struct LJsonMemberT;

template <typename Char>
class LJsonValueT {
public:
    using Text = LJsonTextT<Char>;
    using Member = LJsonMemberT<Char>;

    int32_t type = kJsonObject;
    int32_t numberKind = kJsonNotANumber;
    union {
        double real;
        int64_t integer;
        uint8_t boolean;
    } payload = {0.0};
    Text text;                       // a string value's text
    Member* members = nullptr;       // first member, in reading order
    LJsonValueT* elements = nullptr; // block of elementCapacity values, elementCount in use
    uint32_t elementCount = 0;
    uint32_t elementCapacity = 0;

    LJsonValueT() = default;
    ~LJsonValueT();
    LJsonValueT(const LJsonValueT&) = delete;
    LJsonValueT& operator=(const LJsonValueT&) = delete;

    // Frees members, elements and text; the value becomes an empty object.
    void Clear();

    // The first member with exactly this name, or null.
    Member* FindMember(const Char* name);
    // The same for a name of length units, which may hold NUL characters.
    Member* FindMember(const Char* name, uint32_t length);
    // Appends a new member (an empty object) whose name is cut to 259 characters; null when out of
    // memory.
    Member* AddMember(const Char* name);
    // The same for a name of length units, which may hold NUL characters.
    Member* AddMember(const Char* name, uint32_t length);
    uint32_t MemberCount() const { return m_memberCount; }

    // Appends a new empty element (an empty object); null when out of memory.
    LJsonValueT* AddElement();
    // Removes the element at index (later ones move down) and returns it as a new heap value, or null
    // when index >= count.
    LJsonValueT* TakeElement(uint32_t index);

    // For the reader: appends a new member (an empty object) made in the arena, whose name is cut to
    // 259 characters; null when out of memory. The value keeps a reference on the arena.
    Member* AddMemberIn(LJsonArena& arena, const Char* name, uint32_t length);
    // For the reader: appends count values moved bytewise from values (which are left as raw memory,
    // not to be destroyed), in a block made in the arena when the value holds no elements yet. False
    // when out of memory, values then untouched.
    bool AdoptElements(LJsonArena& arena, LJsonValueT* values, uint32_t count);
    // For the reader: room for a text of up to units units and its terminator, made in the arena, which
    // the value holds from then on; the reader writes the text and sets text.length. Null when out of
    // memory or when the value holds another arena, the value then untouched.
    Char* ReserveTextIn(LJsonArena& arena, uint32_t units);

    // Takes over the other value's type, number, text, members and elements, leaving it an empty
    // object. What this value held before is freed.
    void MoveFrom(LJsonValueT& other);

    // Reads a whole UTF-8 document into this value. Returns 0 when done, 1 when the task context asked
    // to stop (only with askForStop: it is asked before every item), 2 on failure: the first error is
    // passed to the task context's ReportError as "Error near(line:column): message". The task
    // context may be null. On 1 or 2 the value is left an empty object.
    int ParseUtf8(LTaskContext* task, const char* utf8, bool askForStop = true);

private:
    friend struct LJsonMemberT<Char>;
    void IndexMember(Member* member);
    bool BuildIndex(uint32_t size);
    void AppendMember(Member* member);
    // Takes a reference on the arena unless this value holds one already; false when it holds one on
    // another arena.
    bool HoldArena(LJsonArena& arena);

    // The two counts side by side: a large document holds many values, and padding adds up.
    Member* m_lastMember = nullptr;
    Member** m_memberIndex = nullptr; // open addressing, m_indexSize slots, built for large objects
    LJsonArena* m_arena = nullptr;    // held while members or the element block may lie in it
    uint32_t m_memberCount = 0;
    uint32_t m_indexSize : 31 = 0;
    uint32_t m_elementsInArena : 1 = 0;
};

// A named member. The name (at most 259 characters, zero-terminated) is stored right behind the member
// in the same block, at its own length: a fixed 260-character buffer per member would multiply the
// memory that large documents need.
template <typename Char>
struct LJsonMemberT {
    LJsonValueT<Char> value;
    LJsonMemberT* next = nullptr;
    Char* name = nullptr;
    uint32_t nameLength = 0; // in units; a name read from "\u0000" escapes holds NUL characters
    uint32_t inArena = 0;    // made in the tree's arena: destroyed in place, its block never freed

    // A member with a copy of the length units of name cut to 259, or null when out of memory.
    static LJsonMemberT* Create(const Char* name, uint32_t length);
    // The same, made in the arena.
    static LJsonMemberT* CreateIn(LJsonArena& arena, const Char* name, uint32_t length);
    // Destroys the member (its value included) and frees its block.
    static void Destroy(LJsonMemberT* member);
};

using LJsonValue = LJsonValueT<wchar_t>;
using LJsonValueA = LJsonValueT<char>;
using LJsonMember = LJsonMemberT<wchar_t>;
using LJsonMemberA = LJsonMemberT<char>;

extern template class LJsonValueT<wchar_t>;
extern template class LJsonValueT<char>;
