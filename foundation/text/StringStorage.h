// Block management shared by LString and LByteString (same layout, different unit width). Internal to
// the string implementation files.
#pragma once

#include <cstdint>
#include <cstring>

#include "foundation/memory/LMemory.h"
#include "foundation/text/ShortCopy.h"

namespace string_storage {

// Blocks of 2^31 units or more are refused at once.
constexpr uint64_t kMaxUnits = 0x80000000ull;

template <typename Char>
Char* AllocateUnits(uint64_t units)
{
    if (units == 0 || units >= kMaxUnits)
        return nullptr;
    return static_cast<Char*>(LMalloc(static_cast<size_t>(units * sizeof(Char))));
}

// Makes the capacity at least n: a new block of exactly n units holding the content. False and
// unchanged when the block cannot be had.
template <typename Char, typename String>
bool Reserve(String& s, uint32_t n)
{
    if (s.capacity >= n)
        return true;
    Char* block = AllocateUnits<Char>(n);
    if (!block)
        return false;
    if (s.characters && s.length)
        std::memcpy(block, s.characters, static_cast<size_t>(s.length) * sizeof(Char));
    block[s.length] = 0;
    LFree(s.characters);
    s.characters = block;
    s.capacity = n;
    return true;
}

// Growth before appending count units: when the block is too small, the new capacity is the old one
// plus the whole need, at least 260.
template <typename Char, typename String>
bool GrowFor(String& s, uint32_t count)
{
    uint64_t need = static_cast<uint64_t>(s.length) + count + 1;
    if (s.capacity >= need)
        return true;
    uint64_t grown = s.capacity + need;
    if (grown < 260)
        grown = 260;
    // Near the size limit, settle for exactly what is needed rather than fail.
    if (grown >= kMaxUnits)
        grown = need;
    if (grown >= kMaxUnits)
        return false;
    return Reserve<Char>(s, static_cast<uint32_t>(grown));
}

// Appends count units; units may lie inside the string's own block.
template <typename Char, typename String>
uint32_t Append(String& s, const Char* units, uint32_t count)
{
    const Char* oldBlock = s.characters;
    bool inside = units && oldBlock && units >= oldBlock && units < oldBlock + s.capacity;
    size_t offset = inside ? static_cast<size_t>(units - oldBlock) : 0;
    if (!GrowFor<Char>(s, count))
        return s.length;
    if (inside)
        units = s.characters + offset;
    if (count)
        std::memmove(s.characters + s.length, units, static_cast<size_t>(count) * sizeof(Char));
    s.length += count;
    s.characters[s.length] = 0;
    return s.length;
}

// Replaces the content by count units in a new block of exactly count + 1 units.
template <typename Char, typename String>
bool AssignExact(String& s, const Char* units, uint32_t count)
{
    Char* block = AllocateUnits<Char>(static_cast<uint64_t>(count) + 1);
    if (!block)
        return false;
    if (count)
        std::memcpy(block, units, static_cast<size_t>(count) * sizeof(Char));
    block[count] = 0;
    LFree(s.characters);
    s.characters = block;
    s.length = count;
    s.capacity = count + 1;
    return true;
}

template <typename String>
void Free(String& s)
{
    LFree(s.characters);
    s.characters = nullptr;
    s.length = 0;
    s.capacity = 0;
}

template <typename String>
void MoveTo(String& from, String& to)
{
    if (&from == &to)
        return;
    LFree(to.characters);
    to.characters = from.characters;
    to.length = from.length;
    to.capacity = from.capacity;
    from.characters = nullptr;
    from.length = 0;
    from.capacity = 0;
}

// Puts count units in front of the content; on failure the string is unchanged.
template <typename Char, typename String>
void Prepend(String& s, const Char* units, uint32_t count)
{
    if (count == 0)
        return;
    if (s.characters && units >= s.characters && units < s.characters + s.capacity) {
        // The text lies inside this string: prepend a copy of it.
        Char* copy = AllocateUnits<Char>(count);
        if (!copy)
            return;
        std::memcpy(copy, units, static_cast<size_t>(count) * sizeof(Char));
        Prepend<Char>(s, copy, count);
        LFree(copy);
        return;
    }
    uint64_t total = static_cast<uint64_t>(s.length) + count;
    if (s.characters && s.capacity > total) {
        std::memmove(s.characters + count, s.characters, static_cast<size_t>(s.length + 1) * sizeof(Char));
        std::memmove(s.characters, units, static_cast<size_t>(count) * sizeof(Char));
        s.length = static_cast<uint32_t>(total);
        return;
    }
    // The capacity that moving the content out, appending the text and appending the content back gives.
    uint64_t capacity = count + 1 < 260 ? 260 : count + 1;
    if (capacity < total + 1)
        capacity += total + 1;
    if (capacity >= kMaxUnits)
        capacity = total + 1;
    Char* block = AllocateUnits<Char>(capacity);
    if (!block)
        return;
    std::memcpy(block, units, static_cast<size_t>(count) * sizeof(Char));
    if (s.length)
        std::memcpy(block + count, s.characters, static_cast<size_t>(s.length) * sizeof(Char));
    block[total] = 0;
    LFree(s.characters);
    s.characters = block;
    s.length = static_cast<uint32_t>(total);
    s.capacity = static_cast<uint32_t>(capacity);
}

// Four-fold growth of the writers when count more units must fit (count 1 from PutChar is handled by
// the callers). False when the string cannot grow.
template <typename Char, typename String>
bool WriterGrowFor(String& s, uint32_t count)
{
    uint64_t need = static_cast<uint64_t>(s.length) + count + 1;
    if (need < s.capacity)
        return true;
    if (s.capacity > 0x20000000u)
        return false;
    uint64_t grown = s.capacity ? 4ull * s.capacity : need;
    while (grown < need)
        grown *= 2;
    if (grown >= kMaxUnits)
        return false;
    return Reserve<Char>(s, static_cast<uint32_t>(grown));
}

template <typename Char, typename String>
void WriterPut(String& s, Char unit)
{
    if (s.length >= s.capacity)
        return; // no block: the unit is dropped
    s.characters[s.length++] = unit;
    if (s.length == s.capacity) {
        if (s.capacity > 0x20000000u || !Reserve<Char>(s, s.capacity * 4))
            --s.length;
    }
}

template <typename Char, typename String>
void WriterPutUnits(String& s, const Char* units, uint32_t count)
{
    const Char* oldBlock = s.characters;
    bool inside = units && oldBlock && units >= oldBlock && units < oldBlock + s.capacity;
    size_t offset = inside ? static_cast<size_t>(units - oldBlock) : 0;
    if (!WriterGrowFor<Char>(s, count))
        return;
    if (inside)
        units = s.characters + offset;
    if (count)
        std::memmove(s.characters + s.length, units, static_cast<size_t>(count) * sizeof(Char));
    s.length += count;
}

// WriterPutUnits with its common case inline: the units fit without growth and are copied in place.
template <typename Char, typename String>
inline void WriterAppend(String& s, const Char* units, uint32_t count)
{
    if (static_cast<uint64_t>(s.length) + count + 1 < s.capacity) {
        shortcopy::MoveBytes(s.characters + s.length, units, static_cast<size_t>(count) * sizeof(Char));
        s.length += count;
        return;
    }
    WriterPutUnits<Char>(s, units, count);
}

} // namespace string_storage
