// The LJsonValueT members that the reader calls for every value and member it makes, defined here so
// that the reader's file and LJsonValue.cpp compile them inline: a document of many small values would
// otherwise pay several calls for each.
#pragma once

#include <new>

#include "foundation/markup/LJsonArena.h"
#include "foundation/markup/LJsonValue.h"

template <typename Char>
inline LJsonMemberT<Char>* LJsonMemberT<Char>::CreateIn(LJsonArena& arena, Char* name, uint32_t length)
{
    void* block = arena.Allocate(sizeof(LJsonMemberT));
    if (!block)
        return nullptr;
    auto* member = new (block) LJsonMemberT;
    member->name = name;
    member->nameLength = length;
    member->inArena = 1;
    return member;
}

template <typename Char>
inline bool LJsonValueT<Char>::HoldArena(LJsonArena& arena)
{
    if (LJsonArena* held = HeldArena())
        return held == &arena;
    arena.AddReaderRef();
    if (ObjectState* state = State())
        state->arena = &arena;
    else
        m_hold = reinterpret_cast<uintptr_t>(&arena) | (m_hold & kElementsInArena);
    return true;
}

template <typename Char>
inline typename LJsonValueT<Char>::ObjectState* LJsonValueT<Char>::MakeState(LJsonArena* arena)
{
    ObjectState* state = State();
    return state ? state : MakeNewState(arena);
}

template <typename Char>
inline void LJsonValueT<Char>::AppendMember(Member* member)
{
    ObjectState* state = State(); // made by the caller
    if (state->index && (state->count + 1) * 2 > state->indexSize)
        GrowIndex();
    if (state->last)
        state->last->next = member;
    else
        members = member;
    state->last = member;
    ++state->count;
    if (state->index)
        IndexMember(member);
}

template <typename Char>
inline typename LJsonValueT<Char>::Member* LJsonValueT<Char>::AddMemberIn(LJsonArena& arena, Char* name,
                                                                          uint32_t length)
{
    if (!HoldArena(arena))
        return AddMember(name, length);
    if (!MakeState(&arena))
        return nullptr;
    Member* member = Member::CreateIn(arena, name, length);
    if (member)
        AppendMember(member);
    return member;
}

template <typename Char>
inline Char* LJsonValueT<Char>::ReserveTextIn(LJsonArena& arena, uint32_t units)
{
    LJsonArena* held = HeldArena();
    if (units >= 0x7FFFFFFFu / sizeof(Char) || (held && held != &arena))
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
