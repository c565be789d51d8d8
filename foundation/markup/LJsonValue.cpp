#include "foundation/markup/LJsonValue.h"

#include <cstring>
#include <new>
#include <type_traits>

#include "foundation/markup/LJsonArena.h"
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
LJsonMemberT<Char>* LJsonMemberT<Char>::CreateIn(LJsonArena& arena, const Char* name, uint32_t length)
{
    uint32_t n = StoredNameLength(name, length);
    void* block = arena.Allocate(sizeof(LJsonMemberT) + (n + 1) * sizeof(Char));
    if (!block)
        return nullptr;
    LJsonMemberT* member = ConstructMember(block, name, n);
    member->inArena = 1;
    return member;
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
void LJsonValueT<Char>::Clear()
{
    for (uint32_t i = 0; i < elementCount; ++i)
        elements[i].~LJsonValueT();
    if (!m_elementsInArena)
        LFree(elements);
    elements = nullptr;
    elementCount = elementCapacity = 0;
    m_elementsInArena = 0;

    Member* member = members;
    while (member) {
        Member* next = member->next;
        Member::Destroy(member);
        member = next;
    }
    members = m_lastMember = nullptr;
    m_memberCount = 0;
    LFree(m_memberIndex);
    m_memberIndex = nullptr;
    m_indexSize = 0;

    if (m_arena) {
        m_arena->Release();
        m_arena = nullptr;
    }

    text = Text();
    type = kJsonObject;
    numberKind = kJsonNotANumber;
    payload.integer = 0;
}

template <typename Char>
bool LJsonValueT<Char>::BuildIndex(uint32_t size)
{
    Member** index = static_cast<Member**>(LMalloc(size_t(size) * sizeof(Member*)));
    if (!index)
        return false;
    std::memset(index, 0, size_t(size) * sizeof(Member*));
    LFree(m_memberIndex);
    m_memberIndex = index;
    m_indexSize = size;
    // Reinserted in list order, so that the first of several equal names is met first when probing.
    for (Member* member = members; member; member = member->next)
        IndexMember(member);
    return true;
}

template <typename Char>
void LJsonValueT<Char>::IndexMember(Member* member)
{
    uint32_t mask = m_indexSize - 1;
    uint32_t slot = HashName(member->name, member->nameLength) & mask;
    while (m_memberIndex[slot])
        slot = (slot + 1) & mask;
    m_memberIndex[slot] = member;
}

template <typename Char>
typename LJsonValueT<Char>::Member* LJsonValueT<Char>::FindMember(const Char* name)
{
    return name ? FindMember(name, NameLength(name)) : nullptr;
}

template <typename Char>
typename LJsonValueT<Char>::Member* LJsonValueT<Char>::FindMember(const Char* name, uint32_t length)
{
    if (!name || length > kMaxNameLength)
        return nullptr; // names are stored cut to 259 characters; a longer one cannot match exactly
    if (!m_memberIndex && m_memberCount > kLinearSearchLimit)
        BuildIndex(64); // on failure the list search below still answers
    if (m_memberIndex) {
        uint32_t mask = m_indexSize - 1;
        for (uint32_t slot = HashName(name, length) & mask; m_memberIndex[slot]; slot = (slot + 1) & mask) {
            if (SameName(*m_memberIndex[slot], name, length))
                return m_memberIndex[slot];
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
    Member* member = Member::Create(name, length);
    if (member)
        AppendMember(member);
    return member;
}

template <typename Char>
typename LJsonValueT<Char>::Member* LJsonValueT<Char>::AddMemberIn(LJsonArena& arena, const Char* name, uint32_t length)
{
    if (!HoldArena(arena))
        return AddMember(name, length);
    Member* member = Member::CreateIn(arena, name, length);
    if (member)
        AppendMember(member);
    return member;
}

template <typename Char>
bool LJsonValueT<Char>::HoldArena(LJsonArena& arena)
{
    if (m_arena)
        return m_arena == &arena;
    arena.AddRef();
    m_arena = &arena;
    return true;
}

template <typename Char>
void LJsonValueT<Char>::AppendMember(Member* member)
{
    if (m_memberIndex && (m_memberCount + 1) * 2 > m_indexSize) {
        if (!BuildIndex(m_indexSize * 2)) {
            // Without room for a larger index, fall back to searching the list.
            LFree(m_memberIndex);
            m_memberIndex = nullptr;
            m_indexSize = 0;
        }
    }
    if (m_lastMember)
        m_lastMember->next = member;
    else
        members = member;
    m_lastMember = member;
    ++m_memberCount;
    if (m_memberIndex)
        IndexMember(member);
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
        if (!m_elementsInArena)
            LFree(elements);
        elements = block;
        elementCapacity = uint32_t(grown);
        m_elementsInArena = 0;
    }
    return new (&elements[elementCount++]) LJsonValueT;
}

template <typename Char>
bool LJsonValueT<Char>::AdoptElements(LJsonArena& arena, LJsonValueT* values, uint32_t count)
{
    if (!count)
        return true;
    uint64_t total = uint64_t(elementCount) + count;
    if (total * sizeof(LJsonValueT) > 0x7FFFFFFFu)
        return false;
    LJsonValueT* block;
    bool inArena = elementCount == 0 && HoldArena(arena);
    if (inArena)
        block = static_cast<LJsonValueT*>(arena.Allocate(size_t(total) * sizeof(LJsonValueT)));
    else
        block = static_cast<LJsonValueT*>(LMalloc(size_t(total) * sizeof(LJsonValueT)));
    if (!block)
        return false;
    if (elementCount)
        std::memcpy(static_cast<void*>(block), elements, size_t(elementCount) * sizeof(LJsonValueT));
    std::memcpy(static_cast<void*>(block + elementCount), values, size_t(count) * sizeof(LJsonValueT));
    if (!m_elementsInArena)
        LFree(elements);
    elements = block;
    elementCount = elementCapacity = uint32_t(total);
    m_elementsInArena = inArena ? 1 : 0;
    return true;
}

template <typename Char>
Char* LJsonValueT<Char>::ReserveTextIn(LJsonArena& arena, uint32_t units)
{
    if (units >= 0x7FFFFFFFu / sizeof(Char) || (m_arena && m_arena != &arena))
        return nullptr;
    auto* block = static_cast<Char*>(arena.Allocate((size_t(units) + 1) * sizeof(Char)));
    if (!block)
        return nullptr;
    HoldArena(arena);
    block[0] = 0;
    text.characters = block;
    text.length = 0;
    return block;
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
    other.text = Text();
    members = other.members;
    m_lastMember = other.m_lastMember;
    m_memberCount = other.m_memberCount;
    m_memberIndex = other.m_memberIndex;
    m_indexSize = other.m_indexSize;
    m_arena = other.m_arena;
    elements = other.elements;
    elementCount = other.elementCount;
    elementCapacity = other.elementCapacity;
    m_elementsInArena = other.m_elementsInArena;

    other.members = other.m_lastMember = nullptr;
    other.m_memberCount = 0;
    other.m_memberIndex = nullptr;
    other.m_indexSize = 0;
    other.m_arena = nullptr;
    other.m_elementsInArena = 0;
    other.elements = nullptr;
    other.elementCount = other.elementCapacity = 0;
    other.Clear();
}

template class LJsonValueT<wchar_t>;
template class LJsonValueT<char>;
template struct LJsonMemberT<wchar_t>;
template struct LJsonMemberT<char>;
