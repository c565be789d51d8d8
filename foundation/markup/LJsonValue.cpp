#include "foundation/markup/LJsonValue.h"

#include <cstring>
#include <new>
#include <type_traits>

#include "foundation/markup/LJsonArena.h"
#include "foundation/markup/LJsonValueReading.h"
#include "foundation/memory/LMemory.h"

namespace {

// Objects up to this many members are searched along the list (names of different lengths are passed
// over at once); larger ones get a hash index, of 64 slots at first.
constexpr uint32_t kLinearSearchLimit = 16;

// Names are kept at most this many units long.
constexpr uint32_t kMaxNameLength = 259;

template <typename Char>
uint32_t HashName(const Char* name, uint32_t length)
{
    uint32_t hash = 2166136261u;
    for (uint32_t i = 0; i < length; ++i)
        hash = (hash ^ uint32_t(static_cast<std::make_unsigned_t<Char>>(name[i]))) * 16777619u;
    return hash;
}

template <typename Char>
bool SameName(const LJsonMemberT<Char>& member, const Char* name, uint32_t length)
{
    return member.nameLength == length && std::memcmp(member.name, name, length * sizeof(Char)) == 0;
}

template <typename Char>
uint32_t NameLength(const Char* name)
{
    uint32_t n = 0;
    while (name[n])
        ++n;
    return n;
}

// A member in block (sized by MemberBlockSize) with a copy of the first n units of name.
template <typename Char>
LJsonMemberT<Char>* ConstructMember(void* block, const Char* name, uint32_t n)
{
    auto* member = new (block) LJsonMemberT<Char>;
    member->name = reinterpret_cast<Char*>(member + 1);
    if (n)
        std::memcpy(member->name, name, n * sizeof(Char));
    member->name[n] = 0;
    member->nameLength = n;
    return member;
}

template <typename Char>
uint32_t StoredNameLength(const Char* name, uint32_t length)
{
    return name ? (length < kMaxNameLength ? length : kMaxNameLength) : 0;
}

} // namespace

template <typename Char>
LJsonMemberT<Char>* LJsonMemberT<Char>::Create(const Char* name, uint32_t length)
{
    uint32_t n = StoredNameLength(name, length);
    void* block = LMalloc(sizeof(LJsonMemberT) + (n + 1) * sizeof(Char));
    return block ? ConstructMember(block, name, n) : nullptr;
}

template <typename Char>
void LJsonMemberT<Char>::Destroy(LJsonMemberT* member)
{
    bool inArena = member->inArena != 0;
    member->~LJsonMemberT();
    if (!inArena)
        LFree(member);
}

template <typename Char>
LJsonValueT<Char>::~LJsonValueT()
{
    Clear();
}

template <typename Char>
uint32_t LJsonValueT<Char>::DropValue(LJsonValueT& value, LJsonArena* outer)
{
    // Most values of a read tree are leaves: a number, or a string whose text lies in the arena.
    if (value.members || value.elements || (value.m_hold & kHoldsState))
        return value.DropContents(outer);
    auto* arena = reinterpret_cast<LJsonArena*>(value.m_hold & ~kHoldFlags);
    if (!arena)
        return 0;
    if (arena == outer)
        return 1;
    arena->Release(1);
    return 0;
}

template <typename Char>
uint32_t LJsonValueT<Char>::DropContents(LJsonArena* outer)
{
    LJsonArena* arena = HeldArena();
    // References on this value's arena that its parts give up; the value's own one keeps the arena
    // alive until they are all dropped below.
    uint32_t dropped = 0;
    if (elements) {
        for (uint32_t i = 0; i < elementCount; ++i)
            dropped += DropValue(elements[i], arena);
        if (!(m_hold & kElementsInArena))
            LFree(elements);
    }
    for (Member* member = members; member;) {
        Member* next = member->next;
        dropped += DropValue(member->value, arena);
        if (!member->inArena)
            LFree(member); // its name lies in the same block
        member = next;
    }
    if (ObjectState* state = State()) {
        LFree(state->index);
        if (!state->inArena)
            LFree(state);
    }
    if (!arena)
        return 0;
    ++dropped;
    if (arena == outer)
        return dropped;
    arena->Release(dropped);
    return 0;
}

template <typename Char>
typename LJsonValueT<Char>::ObjectState* LJsonValueT<Char>::MakeNewState(LJsonArena* arena)
{
    void* block = arena ? arena->Allocate(sizeof(ObjectState)) : LMalloc(sizeof(ObjectState));
    if (!block)
        return nullptr;
    auto* state = new (block) ObjectState;
    state->arena = HeldArena();
    state->inArena = arena ? 1 : 0;
    m_hold = reinterpret_cast<uintptr_t>(state) | (m_hold & kElementsInArena) | kHoldsState;
    return state;
}

template <typename Char>
void LJsonValueT<Char>::GrowIndex()
{
    ObjectState* state = State();
    if (!BuildIndex(state->indexSize * 2)) {
        // Without room for a larger index, fall back to searching the list.
        LFree(state->index);
        state->index = nullptr;
        state->indexSize = 0;
    }
}

template <typename Char>
bool LJsonValueT<Char>::BuildIndex(uint32_t size)
{
    ObjectState* state = State();
    Member** index = static_cast<Member**>(LMalloc(size_t(size) * sizeof(Member*)));
    if (!index)
        return false;
    std::memset(index, 0, size_t(size) * sizeof(Member*));
    LFree(state->index);
    state->index = index;
    state->indexSize = size;
    // Reinserted in list order, so that the first of several equal names is met first when probing.
    for (Member* member = members; member; member = member->next)
        IndexMember(member);
    return true;
}

template <typename Char>
void LJsonValueT<Char>::IndexMember(Member* member)
{
    ObjectState* state = State();
    uint32_t mask = state->indexSize - 1;
    uint32_t slot = HashName(member->name, member->nameLength) & mask;
    while (state->index[slot])
        slot = (slot + 1) & mask;
    state->index[slot] = member;
}

template <typename Char>
typename LJsonValueT<Char>::Member* LJsonValueT<Char>::FindMember(const Char* name)
{
    return name ? FindMember(name, NameLength(name)) : nullptr;
}

template <typename Char>
typename LJsonValueT<Char>::Member* LJsonValueT<Char>::FindMember(const Char* name, uint32_t length)
{
    ObjectState* state = State();
    if (!name || length > kMaxNameLength || !state)
        return nullptr; // names are stored cut to 259 characters; a longer one cannot match exactly
    if (!state->index && state->count > kLinearSearchLimit)
        BuildIndex(64); // on failure the list search below still answers
    if (state->index) {
        uint32_t mask = state->indexSize - 1;
        for (uint32_t slot = HashName(name, length) & mask; state->index[slot]; slot = (slot + 1) & mask) {
            if (SameName(*state->index[slot], name, length))
                return state->index[slot];
        }
        return nullptr;
    }
    for (Member* member = members; member; member = member->next) {
        if (SameName(*member, name, length))
            return member;
    }
    return nullptr;
}

template <typename Char>
typename LJsonValueT<Char>::Member* LJsonValueT<Char>::AddMember(const Char* name)
{
    return AddMember(name, name ? NameLength(name) : 0);
}

template <typename Char>
typename LJsonValueT<Char>::Member* LJsonValueT<Char>::AddMember(const Char* name, uint32_t length)
{
    // Made on the heap, state included: after reading, parts of one tree may be edited by several
    // threads, and the arena serves one at a time.
    if (!MakeState(nullptr))
        return nullptr;
    Member* member = Member::Create(name, length);
    if (member)
        AppendMember(member);
    return member;
}

template <typename Char>
LJsonValueT<Char>* LJsonValueT<Char>::AddElement()
{
    if (elementCount == elementCapacity) {
        // Doubling keeps long arrays linear to build.
        uint64_t grown = elementCapacity ? uint64_t(elementCapacity) * 2 : 4;
        if (grown * sizeof(LJsonValueT) > 0x7FFFFFFFu)
            return nullptr;
        auto* block = static_cast<LJsonValueT*>(LMalloc(size_t(grown) * sizeof(LJsonValueT)));
        if (!block)
            return nullptr;
        // Values own only heap blocks, never pointers into themselves, so they move bytewise.
        if (elementCount)
            std::memcpy(static_cast<void*>(block), elements, size_t(elementCount) * sizeof(LJsonValueT));
        if (!(m_hold & kElementsInArena))
            LFree(elements);
        elements = block;
        elementCapacity = uint32_t(grown);
        m_hold &= ~kElementsInArena;
    }
    return new (&elements[elementCount++]) LJsonValueT;
}

template <typename Char>
LJsonValueT<Char>* LJsonValueT<Char>::AppendElementsIn(LJsonArena& arena, uint32_t count)
{
    uint64_t total = uint64_t(elementCount) + count;
    if (total * sizeof(LJsonValueT) > 0x7FFFFFFFu)
        return nullptr;
    LJsonValueT* block;
    bool inArena = elementCount == 0 && HoldArena(arena);
    if (inArena)
        block = static_cast<LJsonValueT*>(arena.Allocate(size_t(total) * sizeof(LJsonValueT)));
    else
        block = static_cast<LJsonValueT*>(LMalloc(size_t(total) * sizeof(LJsonValueT)));
    if (!block)
        return nullptr;
    if (elementCount)
        std::memcpy(static_cast<void*>(block), elements, size_t(elementCount) * sizeof(LJsonValueT));
    if (!(m_hold & kElementsInArena))
        LFree(elements);
    LJsonValueT* room = block + elementCount;
    elements = block;
    elementCount = elementCapacity = uint32_t(total);
    m_hold = inArena ? (m_hold | kElementsInArena) : (m_hold & ~kElementsInArena);
    return room;
}

template <typename Char>
LJsonValueT<Char>* LJsonValueT<Char>::TakeElement(uint32_t index)
{
    if (index >= elementCount)
        return nullptr;
    LJsonValueT* taken = new (std::nothrow) LJsonValueT;
    if (!taken)
        return nullptr;
    taken->MoveFrom(elements[index]);
    elements[index].~LJsonValueT();
    if (index + 1 < elementCount)
        std::memmove(static_cast<void*>(&elements[index]), &elements[index + 1],
                     size_t(elementCount - index - 1) * sizeof(LJsonValueT));
    --elementCount;
    return taken;
}

template <typename Char>
void LJsonValueT<Char>::MoveFrom(LJsonValueT& other)
{
    if (&other == this)
        return;
    Clear();
    type = other.type;
    numberKind = other.numberKind;
    payload = other.payload;
    text = other.text;
    members = other.members;
    elements = other.elements;
    elementCount = other.elementCount;
    elementCapacity = other.elementCapacity;
    m_hold = other.m_hold; // the arena reference and the object state move along

    other.text = Text();
    other.members = nullptr;
    other.elements = nullptr;
    other.elementCount = other.elementCapacity = 0;
    other.m_hold = 0;
    other.Clear();
}

// Values of a read tree are many: one cache line each in the 64-bit build.
static_assert(sizeof(void*) != 8 || sizeof(LJsonValueT<wchar_t>) == 64, "a value should stay 64 bytes");

template class LJsonValueT<wchar_t>;
template class LJsonValueT<char>;
template struct LJsonMemberT<wchar_t>;
template struct LJsonMemberT<char>;
