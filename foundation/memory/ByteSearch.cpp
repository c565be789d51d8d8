#include "foundation/memory/ByteSearch.h"

#include <cstring>

namespace {

struct SkipTable {
    size_t skip[256];

    explicit SkipTable(const unsigned char* pattern, size_t m)
    {
        for (size_t& s : skip)
            s = m;
        // A later position of the same byte wins.
        for (size_t k = 0; k < m; ++k)
            skip[pattern[k]] = m - 1 - k;
    }
};

// Shared scan. `wordStart` asks for a byte of 32 or less before the match.
const char* Search(const char* patternText, const char* textBytes, size_t n, bool wordStart)
{
    const unsigned char* pattern = (const unsigned char*)patternText;
    const unsigned char* text = (const unsigned char*)textBytes;
    size_t m = std::strlen(patternText);
    if (m > n)
        return nullptr;
    SkipTable table(pattern, m);
    size_t j = m - 1;
    while (j < n) {
        size_t i = j;
        size_t k = m - 1;
        bool matched = false;
        while (text[i] == pattern[k]) {
            if (k == 0) {
                matched = true;
                break;
            }
            --i;
            --k;
        }
        if (matched) {
            if (!wordStart || i == 0 || text[i - 1] <= 32)
                return textBytes + i;
            // Not at a word start: move on as after a mismatch, at the byte before the match.
            --i;
        }
        size_t next = i + table.skip[text[i]];
        j = next > j ? next : j + 1;
    }
    return nullptr;
}

} // namespace

const char* FindBytesBM(const char* pattern, const char* text, intptr_t textLength)
{
    if (!pattern || pattern[0] == 0)
        return text;
    if (!text)
        return nullptr;
    size_t n = textLength < 0 ? std::strlen(text) : (size_t)textLength;
    if (n == 0)
        return nullptr;
    return Search(pattern, text, n, false);
}

const char* FindWordBM(const char* pattern, const char* text, intptr_t textLength)
{
    if (!pattern || pattern[0] == 0)
        return text;
    if (!text || textLength <= 0)
        return nullptr;
    return Search(pattern, text, (size_t)textLength, true);
}
