#include "targets/svgimport/ImportUtilities.h"

#include "foundation/memory/LMemory.h"

#include <gtest/gtest.h>

#include <cwchar>

TEST(ImportUtilities, ListNodeAtCountsFromTheFirstNode)
{
    LListNode nodes[3] = {};
    LList list;
    EXPECT_EQ(ListNodeAt(list, 0), nullptr);
    for (LListNode& node : nodes)
        list.Append(&node);
    EXPECT_EQ(ListNodeAt(list, 0), &nodes[0]);
    EXPECT_EQ(ListNodeAt(list, 2), &nodes[2]);
    EXPECT_EQ(ListNodeAt(list, 3), nullptr);
    list.head = list.tail = nullptr; // the nodes are not the list's to free
}

TEST(ImportUtilities, StripBlanksKeepsOnlyCharactersAboveSpace)
{
    struct Case {
        const wchar_t* source;
        const wchar_t* expected;
    } cases[] = {
            {L"", L""},
            {L"  \t\r\n", L""},
            {L"1 2,\t3\r\n4", L"12,34"},
            {L"M 10 20 L\x0001 5", L"M1020L5"},
    };
    for (const Case& c : cases) {
        wchar_t out[32] = {L'x', L'x'};
        StripBlanks(c.source, out);
        EXPECT_STREQ(out, c.expected) << c.source;
    }
    wchar_t inPlace[] = L" a b ";
    StripBlanks(inPlace, inPlace);
    EXPECT_STREQ(inPlace, L"ab");
}

TEST(ImportUtilities, StringListNodeCopiesItsText)
{
    wchar_t source[] = L"layer";
    StringListNode node(source);
    source[0] = L'L';
    EXPECT_EQ(node.next, nullptr);
    EXPECT_STREQ(node.text.Text(), L"layer");
    EXPECT_STREQ(StringListNode(nullptr).text.Text(), L"");
}

TEST(ImportUtilities, CountedPointerArrayKnowsItsLengthAndStartsNull)
{
    void** out = reinterpret_cast<void**>(&out);
    void** slots = AllocCountedPointerArray(5, &out);
    ASSERT_NE(slots, nullptr);
    EXPECT_EQ(out, slots);
    EXPECT_EQ(CountedPointerArrayCount(slots), 5u);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(slots) % alignof(void*), 0u);
    for (uint32_t i = 0; i < 5; ++i)
        EXPECT_EQ(slots[i], nullptr);
    FreeCountedPointerArray(slots);

    EXPECT_EQ(AllocCountedPointerArray(1u << 30, &out), nullptr);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(CountedPointerArrayCount(nullptr), 0u);
}
