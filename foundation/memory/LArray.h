#pragma once
// LArray: the growable array template {items, count, capacity}.
//
// Every slot of the block, up to the capacity, holds a constructed element: new slots are
// value-initialised (zeroed for plain records, default-constructed for classes). Blocks of element
// types with constructors or destructors carry the element count in the 32-bit word just before the
// first element, as an array made with new[] does; plain element types have no such word.
// Growth never stops the program: when a block cannot be had the array stays as it was.
#include "foundation/memory/LMemory.h"

#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>

template <typename T>
class LArray {
public:
    T* items = nullptr;
    uint32_t count = 0;
    uint32_t capacity = 0;

    LArray() = default;
    LArray(const LArray&) = delete;
    LArray& operator=(const LArray&) = delete;
    ~LArray() { FreeBlock(items, capacity); }

    T& operator[](uint32_t index) { return items[index]; }
    const T& operator[](uint32_t index) const { return items[index]; }

    // Sets the count to n. When n exceeds the capacity, the capacity first grows to the larger of n
    // and twice the old capacity; after a failed growth the count stays and the result is false.
    bool SetCount(uint32_t n)
    {
        if (n == count)
            return true;
        if (n > capacity)
            SetCapacity(GrownCapacity(n));
        if (n > capacity)
            return false;
        count = n;
        return true;
    }

    // Makes the block hold exactly n elements, keeping the first min(count, n); n = 0 frees the
    // block; the current capacity does nothing. False, with block, count and capacity unchanged, when
    // the new block cannot be had. For records that own something without a destructor of their own,
    // destroyDropped is called on each counted record past the new end before the old block is freed.
    bool SetCapacity(uint32_t n, void (*destroyDropped)(T& record) = nullptr)
    {
        if (n == capacity)
            return true;
        T* block = nullptr;
        if (n != 0) {
            block = AllocateBlock(n);
            if (!block)
                return false;
        }
        const uint32_t kept = count < n ? count : n;
        if (kept) {
            if constexpr (kPlain)
                std::memcpy(block, items, static_cast<size_t>(kept) * sizeof(T));
            else
                for (uint32_t i = 0; i < kept; ++i)
                    block[i] = items[i];
        }
        if (destroyDropped)
            for (uint32_t i = kept; i < count; ++i)
                destroyDropped(items[i]);
        FreeBlock(items, capacity);
        items = block;
        capacity = n;
        count = kept;
        return true;
    }

    // Sets the count to n and copies n elements from source. The array grows when n exceeds the
    // capacity; false (nothing copied) when it cannot. A null source copies nothing.
    bool SetFrom(const T* source, uint32_t n)
    {
        if (!SetCount(n))
            return false;
        if (!items || !source)
            return true;
        if constexpr (kPlain)
            std::memmove(items, source, static_cast<size_t>(n) * sizeof(T));
        else
            for (uint32_t i = 0; i < n; ++i)
                items[i] = source[i];
        return true;
    }

    // Takes the other array's count and a copy of each of its elements.
    bool Assign(const LArray& other)
    {
        if (&other == this)
            return true;
        return SetFrom(other.items, other.count);
    }

    // Hands out the element at index and raises index by one. When index + 1 is not below the count,
    // the count first grows to the larger of twice the count and index + 1. Null when the array
    // cannot grow far enough (index is then left as it was).
    T* NextSlot(uint32_t& index)
    {
        if (index == 0xFFFFFFFFu)
            return nullptr;
        const uint32_t needed = index + 1;
        if (needed >= count) {
            const uint64_t twice = 2ull * count;
            SetCount(twice > needed ? Clamp32(twice) : needed);
        }
        if (index >= count)
            return nullptr;
        return &items[index++];
    }

private:
    // Element types that need neither construction nor destruction: no count word, zeroed slots.
    static constexpr bool kPlain = std::is_trivially_default_constructible_v<T> &&
                                   std::is_trivially_destructible_v<T> && std::is_trivially_copy_assignable_v<T>;
    // Room for the 32-bit count word, padded so that the elements keep their alignment.
    static constexpr size_t kHeader = kPlain ? 0 : (alignof(T) > 4 ? alignof(T) : 4);

    static uint32_t Clamp32(uint64_t value)
    {
        return value > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<uint32_t>(value);
    }

    // The larger of n and twice the capacity.
    uint32_t GrownCapacity(uint32_t n) const
    {
        const uint64_t twice = 2ull * capacity;
        return n > twice ? n : Clamp32(twice);
    }

    static T* AllocateBlock(uint32_t n)
    {
        const uint64_t bytes = static_cast<uint64_t>(n) * sizeof(T) + kHeader;
        if (bytes > 0xFFFFFFFFull)
            return nullptr;
        auto* raw = static_cast<unsigned char*>(LMalloc(static_cast<size_t>(bytes)));
        if (!raw)
            return nullptr;
        T* block = reinterpret_cast<T*>(raw + kHeader);
        if constexpr (kPlain) {
            std::memset(block, 0, static_cast<size_t>(n) * sizeof(T));
        } else {
            reinterpret_cast<uint32_t*>(block)[-1] = n;
            for (uint32_t i = 0; i < n; ++i)
                new (&block[i]) T();
        }
        return block;
    }

    static void FreeBlock(T* block, uint32_t n)
    {
        if (!block)
            return;
        if constexpr (kPlain) {
            LFree(block);
        } else {
            (void)n;
            const uint32_t constructed = reinterpret_cast<uint32_t*>(block)[-1];
            for (uint32_t i = constructed; i > 0; --i)
                block[i - 1].~T();
            LFree(reinterpret_cast<unsigned char*>(block) - kHeader);
        }
    }
};

// An LArray of pointers.
class LPointerArray : public LArray<void*> {
public:
    // Raises the count by one and stores value in the new last slot; false (nothing stored) when
    // the array cannot grow.
    bool Add(void* value)
    {
        if (count == 0xFFFFFFFFu || !SetCount(count + 1))
            return false;
        items[count - 1] = value;
        return true;
    }
};
