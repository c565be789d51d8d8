#include "foundation/memory/SortCompare.h"

#include "foundation/memory/LList.h"

#include <cstdint>
#include <cstring>

int CompareInt(const void* a, const void* b)
{
    const int32_t first = *static_cast<const int32_t*>(a);
    const int32_t second = *static_cast<const int32_t*>(b);
    return first == second ? 0 : (first > second ? 1 : -1);
}

int CompareIntDescending(const void* a, const void* b)
{
    return CompareInt(b, a);
}

int CompareTextNodes(const void* a, const void* b)
{
    const LListNode* first = *static_cast<const LListNode* const*>(a);
    const LListNode* second = *static_cast<const LListNode* const*>(b);
    // strcmp compares as unsigned char, which is the byte order wanted here.
    const int order = std::strcmp(reinterpret_cast<const char*>(first + 1), reinterpret_cast<const char*>(second + 1));
    return order == 0 ? 0 : (order > 0 ? 1 : -1);
}
