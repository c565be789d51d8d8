#include "document/bases/ElementFactory.h"

#include "foundation/text/TextHelpers.h"

namespace {

struct ElementKindRow {
    const wchar_t* typeKey;
    ElementMaker maker;
};

// Room for every kind of the program, with some to spare.
constexpr uint32_t kMaxElementKinds = 48;

ElementKindRow g_rows[kMaxElementKinds];
uint32_t g_rowCount = 0;

int32_t FindRow(const wchar_t* typeKey)
{
    if (!typeKey)
        return -1;
    for (uint32_t i = 0; i < g_rowCount; ++i) {
        if (CompareWideStrings(g_rows[i].typeKey, typeKey) == 0)
            return static_cast<int32_t>(i);
    }
    return -1;
}

} // namespace

ElementMaker InstallElementKind(const wchar_t* typeKey, ElementMaker maker)
{
    if (!typeKey)
        return nullptr;
    const int32_t row = FindRow(typeKey);
    if (row >= 0) {
        ElementMaker old = g_rows[row].maker;
        if (maker) {
            g_rows[row].maker = maker;
        } else {
            for (uint32_t i = static_cast<uint32_t>(row) + 1; i < g_rowCount; ++i)
                g_rows[i - 1] = g_rows[i];
            --g_rowCount;
        }
        return old;
    }
    if (maker && g_rowCount < kMaxElementKinds)
        g_rows[g_rowCount++] = ElementKindRow{typeKey, maker};
    return nullptr;
}

ElementMaker FindElementMaker(const wchar_t* typeKey)
{
    const int32_t row = FindRow(typeKey);
    return row >= 0 ? g_rows[row].maker : nullptr;
}

Element* CreateElementFromTypeKey(const wchar_t* typeKey)
{
    ElementMaker maker = FindElementMaker(typeKey);
    return maker ? maker() : nullptr;
}

uint32_t GetElementKindCount()
{
    return g_rowCount;
}
