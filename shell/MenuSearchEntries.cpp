#include "shell/MenuSearchEntries.h"

#include "foundation/text/TextHelpers.h"

#include <cwchar>
#include <new>

namespace {

constexpr int kMaxDepth = 16;

// Appends an entry for the row at the list's end; false when memory runs out.
bool AppendEntry(FeatureSearchEntry**& tail, const LMenuTableEntry& row, const wchar_t* location)
{
    auto* entry = new (std::nothrow) FeatureSearchEntry();
    if (!entry)
        return false;
    wchar_t name[260];
    StripMenuAmpersands(row.text, name);
    const int32_t command = row.id < 0 ? -static_cast<int32_t>(row.id) : row.id;
    entry->Init(command, name, L"", location, -1);
    *tail = entry;
    tail = &entry->next;
    return true;
}

void AppendTitle(wchar_t* location, const wchar_t* title)
{
    wchar_t plain[260];
    StripMenuAmpersands(title, plain);
    const size_t used = wcslen(location);
    if (used < 259)
        _snwprintf(location + used, 259 - used, L" - %ls", plain);
    location[259] = 0;
}

} // namespace

FeatureSearchEntry* BuildMainMenuSearchEntries(const LMenuTableEntry* table, int count)
{
    FeatureSearchEntry* head = nullptr;
    FeatureSearchEntry** tail = &head;
    wchar_t location[260] = L"Menu";
    int depth = 0;
    for (int i = 0; table && i < count; ++i) {
        const LMenuTableEntry& row = table[i];
        if (row.id == -1) {
            if (row.text) {
                if (depth++ == 0) {
                    wcscpy(location, L"Menu");
                    AppendTitle(location, row.text);
                }
            } else if (depth > 0) {
                --depth;
            }
            continue;
        }
        if (row.id == 0 || !row.text)
            continue;
        if (!AppendEntry(tail, row, location))
            break;
    }
    return head;
}

FeatureSearchEntry* BuildMenuPartSearchEntries(const LMenuTableEntry* table, int first, int count)
{
    FeatureSearchEntry* head = nullptr;
    FeatureSearchEntry** tail = &head;
    const wchar_t* stack[kMaxDepth] = {};
    int depth = 0;
    for (int i = first; table && i < first + count; ++i) {
        const LMenuTableEntry& row = table[i];
        if (row.id == -1) {
            if (row.text) {
                if (depth < kMaxDepth)
                    stack[depth] = row.text;
                ++depth;
            } else if (depth > 0) {
                --depth;
            }
            continue;
        }
        if (row.id == 0 || !row.text)
            continue;
        wchar_t location[260] = L"Menu";
        for (int k = 0; k < depth && k < kMaxDepth; ++k)
            AppendTitle(location, stack[k]);
        if (!AppendEntry(tail, row, location))
            break;
    }
    return head;
}

void FreeSearchEntries(FeatureSearchEntry*& head)
{
    while (head) {
        FeatureSearchEntry* next = head->next;
        delete head;
        head = next;
    }
}
