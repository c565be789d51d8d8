#include <gtest/gtest.h>

#include <string>

#include "foundation/LByteString.h"
#include "foundation/LString.h"
#include "foundation/LStringWriter.h"

namespace {

std::wstring Text(const LString& s)
{
    return std::wstring(s.Text(), s.length);
}

} // namespace

TEST(LStringTest, AppendGrowthFollowsTheCapacityRule)
{
    LString s;
    EXPECT_EQ(s.Append(L""), 0u); // empty append on a null block reserves 260 units
    ASSERT_NE(s.characters, nullptr);
    EXPECT_EQ(s.capacity, 260u);
    EXPECT_EQ(s.characters[0], 0);

    LString t(256);
    t.Append(std::wstring(250, L'x').c_str());
    EXPECT_EQ(t.capacity, 256u);
    EXPECT_EQ(t.Append(L"0123456789"), 260u);
    EXPECT_EQ(t.capacity, 517u); // 256 + (250 + 10 + 1)
    EXPECT_EQ(t.characters[260], 0);

    LString u;
    EXPECT_EQ(u.AppendChar(L'a'), 1u);
    EXPECT_EQ(u.capacity, 260u);
    EXPECT_EQ(Text(u), L"a");
}

TEST(LStringTest, ConstructionAndAssignmentMakeExactBlocks)
{
    LString a(L"hello");
    EXPECT_EQ(a.length, 5u);
    EXPECT_EQ(a.capacity, 6u);
    LString b(a);
    EXPECT_EQ(b.capacity, 6u);
    EXPECT_TRUE(b.Equals(a));
    LString none;
    LString c(none);
    EXPECT_EQ(c.characters, nullptr);
    b.Assign(none);
    EXPECT_EQ(b.characters, nullptr);
    EXPECT_TRUE(b.IsEmpty());
    EXPECT_TRUE(b.Equals(LString(L"")));
    LString d(0);
    EXPECT_EQ(d.characters, nullptr);
    EXPECT_EQ(d.capacity, 0u);
    LString e(10);
    EXPECT_EQ(e.capacity, 10u);
    EXPECT_TRUE(e.IsEmpty());
}

TEST(LStringTest, WriterGrowsFourFold)
{
    LString s;
    LStringWriter writer(s);
    EXPECT_EQ(s.capacity, 260u);
    for (int i = 0; i < 259; ++i)
        writer.PutChar(L'a');
    EXPECT_EQ(s.capacity, 260u);
    writer.PutChar(L'b'); // length reaches 260
    EXPECT_EQ(s.capacity, 1040u);
    EXPECT_EQ(s.length, 260u);
}

TEST(LByteStringTest, AppendAndWriter)
{
    LByteString s("ab");
    EXPECT_EQ(s.capacity, 3u);
    s.AppendBytes("\0c", 2);
    EXPECT_EQ(s.length, 4u);
    EXPECT_EQ(s.capacity, 260u); // 3 + 5 < 260
    LByteWriter writer(s);
    EXPECT_EQ(s.length, 0u);
    writer.PutCString("xyz");
    s.characters[s.length] = 0;
    EXPECT_STREQ(s.Text(), "xyz");
}
