#include "foundation/text/LString.h"
#include "foundation/text/LStringArray.h"

#include <gtest/gtest.h>
#include <string>

TEST(StringArray, StartsWithRoomFor255AndNullTerminatedItems)
{
    LStringArray array;
    EXPECT_EQ(array.capacity, 255u);
    EXPECT_EQ(array.count, 0u);
    EXPECT_EQ(array.items[0], nullptr);

    wchar_t source[] = L"first";
    const wchar_t* copy = array.AddCopy(source);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, source);
    source[0] = L'X';
    EXPECT_STREQ(array.GetAt(0), L"first");
    EXPECT_STREQ(array.AddCopy(nullptr), L"");
    EXPECT_STREQ(array.AddCopy(LString(L"third")), L"third");
    EXPECT_EQ(array.items[3], nullptr);
    EXPECT_EQ(array.GetAt(3), nullptr);
}

TEST(StringArray, GrowsEightFold)
{
    LStringArray array;
    for (int i = 0; i < 256; ++i)
        ASSERT_NE(array.AddCopy(std::to_wstring(i).c_str()), nullptr);
    EXPECT_EQ(array.capacity, 8u * 255 + 7);
    EXPECT_EQ(array.count, 256u);
    EXPECT_STREQ(array.GetAt(0), L"0");
    EXPECT_STREQ(array.GetAt(255), L"255");
    EXPECT_EQ(array.items[256], nullptr);
}

TEST(StringArray, SetRemoveIndexAndDeleteAll)
{
    LStringArray array;
    for (const wchar_t* text : {L"a", L"B", L"c", L"B"})
        array.AddCopy(text);
    EXPECT_EQ(array.IndexOf(L"B"), 1);
    EXPECT_EQ(array.IndexOf(L"b"), -1);
    EXPECT_TRUE(array.SetAt(0, L"z"));
    EXPECT_FALSE(array.SetAt(4, L"past the end"));
    EXPECT_EQ(array.count, 4u);

    array.RemoveAt(1);
    EXPECT_EQ(array.count, 3u);
    EXPECT_STREQ(array.GetAt(1), L"c");
    EXPECT_EQ(array.IndexOf(L"B"), 2);
    array.RemoveAt(2); // the last one
    EXPECT_EQ(array.items[2], nullptr);
    array.RemoveAt(7); // past the end: nothing
    EXPECT_EQ(array.count, 2u);

    wchar_t** block = array.items;
    array.DeleteAll();
    EXPECT_EQ(array.count, 0u);
    EXPECT_EQ(array.items, block);
    EXPECT_EQ(array.items[0], nullptr);
    EXPECT_STREQ(array.AddCopy(L"again"), L"again");
}

TEST(StringArray, NarrowTwin)
{
    LStringArrayA array;
    EXPECT_EQ(array.capacity, 255u);
    EXPECT_STREQ(array.AddCopyA("bytes"), "bytes");
    EXPECT_EQ(array.IndexOf("bytes"), 0);
    EXPECT_EQ(array.items[1], nullptr);
}
