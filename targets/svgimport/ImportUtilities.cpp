#include "targets/svgimport/ImportUtilities.h"

#include "foundation/memory/LMemory.h"

#include <cstring>

namespace {

// The count word sits at the start of a header one pointer wide, so the slots stay aligned.
constexpr size_t kCountHeader = sizeof(void*);
constexpr uint32_t kMaxCountedPointers = 1u << 30;

} // namespace

LListNode* ListNodeAt(const LList& list, uint32_t index)
{
    LListNode* node = list.head;
    for (uint32_t step = 0; node && step < index; ++step)
        node = node->next;
    return node;
}

void StripBlanks(const wchar_t* source, wchar_t* destination)
{
    if (!destination)
        return;
    wchar_t* out = destination;
    for (const wchar_t* walk = source; walk && *walk; ++walk) {
        if (*walk > L' ')
            *out++ = *walk;
    }
    *out = 0;
}

StringListNode::StringListNode(const wchar_t* value)
{
    text.Assign(value ? value : L"");
}

void** AllocCountedPointerArray(uint32_t count, void*** out)
{
    void** slots = nullptr;
    if (count < kMaxCountedPointers) {
        const uint64_t bytes = kCountHeader + static_cast<uint64_t>(count) * sizeof(void*);
        if (bytes <= SIZE_MAX) {
            if (auto* block = static_cast<uint8_t*>(LMalloc(static_cast<size_t>(bytes)))) {
                std::memset(block, 0, static_cast<size_t>(bytes));
                std::memcpy(block, &count, sizeof(count));
                slots = reinterpret_cast<void**>(block + kCountHeader);
            }
        }
    }
    if (out)
        *out = slots;
    return slots;
}

uint32_t CountedPointerArrayCount(void* const* slots)
{
    if (!slots)
        return 0;
    uint32_t count = 0;
    std::memcpy(&count, reinterpret_cast<const uint8_t*>(slots) - kCountHeader, sizeof(count));
    return count;
}

void FreeCountedPointerArray(void** slots)
{
    if (slots)
        LFree(reinterpret_cast<uint8_t*>(slots) - kCountHeader);
}
