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
    void Clear()
    {
        if (m_hold || members || elements)
            DropContents(nullptr);
        elements = nullptr;
        elementCount = elementCapacity = 0;
        members = nullptr;
        m_hold = 0;
        text = Text();
        type = kJsonObject;
        numberKind = kJsonNotANumber;
        payload.integer = 0;
    }

    // The first member with exactly this name, or null.
    Member* FindMember(const Char* name);
    // The same for a name of length units, which may hold NUL characters.
    Member* FindMember(const Char* name, uint32_t length);
    // Appends a new member (an empty object) whose name is cut to 259 characters; null when out of
    // memory.
    Member* AddMember(const Char* name);
    // The same for a name of length units, which may hold NUL characters.
    Member* AddMember(const Char* name, uint32_t length);
    uint32_t MemberCount() const { return State() ? State()->count : 0; }

    // Appends a new empty element (an empty object); null when out of memory.
    LJsonValueT* AddElement();
    // Removes the element at index (later ones move down) and returns it as a new heap value, or null
    // when index >= count.
    LJsonValueT* TakeElement(uint32_t index);

    // For the reader: appends a new member (an empty object) made in the arena, which points at name,
    // a zero-terminated copy of at most 259 units already in the arena (members of the same name share
    // it). Null when out of memory. The value keeps a reference on the arena.
    // Defined in LJsonValueReading.h, with the other calls the reader makes for every value.
    inline Member* AddMemberIn(LJsonArena& arena, Char* name, uint32_t length);
    // For the reader: appends room for count elements, in a block made in the arena when the value
    // holds no elements yet, and returns it as raw memory that the caller fills at once with values
    // moved bytewise from elsewhere (their sources then left as raw memory, not to be destroyed). Null
    // when out of memory, the value then untouched.
    LJsonValueT* AppendElementsIn(LJsonArena& arena, uint32_t count);
    // For the reader: room for a text of up to units units and its terminator, made in the arena, which
    // the value holds from then on; the reader writes the text and sets text.length. Null when out of
    // memory or when the value holds another arena, the value then untouched.
    inline Char* ReserveTextIn(LJsonArena& arena, uint32_t units);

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
    // What only a value with members needs, kept aside so that the many values without members stay
    // small: made in the arena by the reader, on the heap otherwise.
    struct ObjectState {
        LJsonArena* arena = nullptr; // the value's arena, held while the state exists
        Member* last = nullptr;
        Member** index = nullptr; // open addressing, indexSize slots, built for large objects
        uint32_t count = 0;
        uint32_t indexSize : 31 = 0;
        uint32_t inArena : 1 = 0;
    };
    // m_hold: the held arena or the object state (kHoldsState), with kElementsInArena when the element
    // block lies in the arena. Both pointers are aligned to at least 4 bytes.
    static constexpr uintptr_t kHoldsState = 1;
    static constexpr uintptr_t kElementsInArena = 2;
    static constexpr uintptr_t kHoldFlags = 3;

    ObjectState* State() const
    {
        return (m_hold & kHoldsState) ? reinterpret_cast<ObjectState*>(m_hold & ~kHoldFlags) : nullptr;
    }
    LJsonArena* HeldArena() const
    {
        return (m_hold & kHoldsState) ? State()->arena : reinterpret_cast<LJsonArena*>(m_hold & ~kHoldFlags);
    }
    // The object state, made when missing (in the arena when one is given); null when out of memory.
    inline ObjectState* MakeState(LJsonArena* arena);
    ObjectState* MakeNewState(LJsonArena* arena);
    // Frees everything the value holds without resetting its fields; the value is raw memory after.
    // Returns how many references on outer the value and its parts gave up without releasing them,
    // so that a container drops its parts' references in one step; references on other arenas are
    // released here.
    uint32_t DropContents(LJsonArena* outer);
    static uint32_t DropValue(LJsonValueT& value, LJsonArena* outer);
    void IndexMember(Member* member);
    bool BuildIndex(uint32_t size);
    inline void AppendMember(Member* member);
    // Grows the index for one more member, or drops it when out of memory.
    void GrowIndex();
    // Takes a reference on the arena unless this value holds one already; false when it holds one on
    // another arena.
    inline bool HoldArena(LJsonArena& arena);

    uintptr_t m_hold = 0;
};

// A named member. A member made alone carries its name (at most 259 characters, zero-terminated)
// right behind it in the same block, at its own length; members read into a tree point at one copy
// per distinct name in the tree's arena, since records repeat their names.
template <typename Char>
struct LJsonMemberT {
    LJsonValueT<Char> value;
    LJsonMemberT* next = nullptr;
    Char* name = nullptr;
    uint32_t nameLength = 0; // in units; a name read from "\u0000" escapes holds NUL characters
    uint32_t inArena = 0;    // made in the tree's arena: its block and name are never freed one by one

    // A member with a copy of the length units of name cut to 259, or null when out of memory.
    static LJsonMemberT* Create(const Char* name, uint32_t length);
    // A member made in the arena that points at name (length units, at most 259, zero-terminated, in
    // the same arena), or null when out of memory.
    static inline LJsonMemberT* CreateIn(LJsonArena& arena, Char* name, uint32_t length);
    // Destroys the member (its value included) and frees its block.
    static void Destroy(LJsonMemberT* member);
};

using LJsonValue = LJsonValueT<wchar_t>;
using LJsonValueA = LJsonValueT<char>;
using LJsonMember = LJsonMemberT<wchar_t>;
using LJsonMemberA = LJsonMemberT<char>;

extern template class LJsonValueT<wchar_t>;
extern template class LJsonValueT<char>;
