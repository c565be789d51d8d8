#include <gtest/gtest.h>

#include <string>

#include "foundation/text/LByteString.h"
#include "foundation/text/LString.h"
#include "foundation/text/LStringWriter.h"

namespace {

std::wstring TextString(const LString& s)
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
    EXPECT_EQ(TextString(u), L"a");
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

TEST(LStringTest, ReserveRefusesHugeRequestsAndKeepsTheString)
{
    LString s(L"keep");
    EXPECT_FALSE(s.Reserve(0x80000000u));
    EXPECT_EQ(TextString(s), L"keep");
    EXPECT_EQ(s.capacity, 5u);
    EXPECT_TRUE(s.Reserve(3)); // already large enough: nothing changes
    EXPECT_EQ(s.capacity, 5u);
    EXPECT_TRUE(s.Reserve(100));
    EXPECT_EQ(s.capacity, 100u);
    EXPECT_EQ(TextString(s), L"keep");
}

TEST(LStringTest, SubstringsAndSearches)
{
    struct MidCase {
        const wchar_t* text;
        int start, count;
        const wchar_t* expected; // null: empty with a null block
    };
    const MidCase cases[] = {
            {L"abcdef", 1, 3, L"bcd"},  {L"abcdef", 4, 10, L"ef"},   {L"abcdef", 6, 1, nullptr},
            {L"abcdef", 2, 0, nullptr}, {L"abcdef", -1, 2, nullptr}, {L"", 0, 1, nullptr},
    };
    for (const MidCase& c : cases) {
        LString source(c.text);
        LString target(L"old");
        source.Mid(target, c.start, c.count);
        if (c.expected) {
            EXPECT_EQ(TextString(target), c.expected);
            EXPECT_EQ(target.capacity, target.length + 1);
        } else {
            EXPECT_EQ(target.characters, nullptr) << c.text << " " << c.start;
            EXPECT_EQ(target.capacity, 0u);
        }
        LString direct(c.text, c.start, c.count);
        EXPECT_TRUE(direct.Equals(target));
    }

    LString s(L"key=value=x");
    LString token;
    EXPECT_EQ(token.AssignUntil(s.characters, L'='), 3);
    EXPECT_EQ(TextString(token), L"key");
    EXPECT_EQ(token.AssignUntil(L"none", L'='), 4);
    EXPECT_EQ(TextString(token), L"none");
    EXPECT_EQ(s.Find(L"value"), 4);
    EXPECT_EQ(s.Find(L"nope"), -1);
    EXPECT_EQ(s.FindChar(L'='), 3);
    EXPECT_EQ(s.ReverseFind(L'='), 9);
    EXPECT_EQ(s.ReverseFind(L'#'), -1);
    LString empty;
    EXPECT_EQ(empty.Find(L""), -1);
    EXPECT_EQ(empty.FindChar(L'a'), -1);
    EXPECT_TRUE(empty.EqualsText(L""));
    EXPECT_TRUE(s.EqualsText(L"key=value=x"));
    EXPECT_FALSE(s.EqualsText(L"key=value=X"));
    EXPECT_FALSE(s.EqualsText(L"key=value"));
}

TEST(LStringTest, ReplaceAndRemove)
{
    struct Case {
        const wchar_t* text;
        const wchar_t* find;
        const wchar_t* replacement;
        const wchar_t* expected;
    };
    const Case cases[] = {
            {L"aXa", L"a", L"aa", L"aaXaa"}, // the inserted text is not searched again
            {L"aaa", L"aa", L"b", L"ba"},
            {L"abc", L"", L"x", L"abc"},
            {L"abcabc", L"bc", L"", L"aa"},
            {L"abc", L"zz", L"y", L"abc"},
            {L"<<>>", L"<", L"&lt;", L"&lt;&lt;>>"},
    };
    for (const Case& c : cases) {
        LString s(c.text);
        s.Replace(c.find, c.replacement);
        EXPECT_EQ(TextString(s), c.expected) << c.text;
        EXPECT_EQ(s.characters[s.length], 0);
    }
    LString none;
    none.Replace(L"a", L"b");
    EXPECT_EQ(none.characters, nullptr);

    LString big;
    for (int i = 0; i < 20000; ++i)
        big.Append(L"ab");
    big.Replace(L"a", L"xyz");
    EXPECT_EQ(big.length, 80000u);
    EXPECT_EQ(big.capacity, 80001u);

    LString mixed(L"One one ONE two");
    mixed.RemoveNoCase(L"one ");
    EXPECT_EQ(TextString(mixed), L"two");
}

TEST(LStringTest, PrependAppendSelfAndMove)
{
    LString s(L"world");
    s.Prepend(L"hello ");
    EXPECT_EQ(TextString(s), L"hello world");
    EXPECT_EQ(s.capacity, 260u); // moved out, text appended (260), content appended back
    s.Prepend(L">");
    EXPECT_EQ(TextString(s), L">hello world");
    s.Append(s);
    EXPECT_EQ(TextString(s), L">hello world>hello world");
    s.Append(s.characters + 1); // text inside the string's own block
    EXPECT_EQ(TextString(s), L">hello world>hello worldhello world>hello world");

    LString target(L"old");
    s.MoveTo(target);
    EXPECT_EQ(s.characters, nullptr);
    EXPECT_EQ(s.capacity, 0u);
    EXPECT_EQ(target.length, 47u);

    LString text;
    text.SetText(L"abc");
    wchar_t* block = text.characters;
    text.SetText(L"de");
    EXPECT_EQ(text.characters, block); // keeps its block
    EXPECT_EQ(TextString(text), L"de");
    text.SetText(text.characters);
    EXPECT_EQ(TextString(text), L"de");

    LString bounded;
    EXPECT_TRUE(bounded.AssignBounded(L"abcdef", 4));
    EXPECT_EQ(TextString(bounded), L"abcd");
    EXPECT_EQ(bounded.capacity, 5u);
    EXPECT_TRUE(bounded.AssignBounded(L"xy"));
    EXPECT_EQ(TextString(bounded), L"xy");
    EXPECT_EQ(bounded.capacity, 5u); // reserved, not shrunk
}

TEST(LStringTest, TrimsAndCase)
{
    struct Case {
        void (LString::*trim)();
        const wchar_t* text;
        const wchar_t* expected;
    };
    const Case cases[] = {
            {&LString::TrimLeadingSpaces, L"  \ta ", L"\ta "},
            {&LString::TrimTrailingSpaces, L" a \t  ", L" a \t"},
            {&LString::TrimLeadingWhitespace, L" \t\r\na b", L"a b"},
            {&LString::TrimTrailingWhitespace, L"a b \t\r\n", L"a b"},
            {&LString::TrimTrailingControls, L"a \r\n\x01", L"a "},
            {&LString::TrimTrailingWhitespace, L"   ", L""},
    };
    for (const Case& c : cases) {
        LString s(c.text);
        (s.*c.trim)();
        EXPECT_EQ(TextString(s), c.expected) << c.text;
        EXPECT_EQ(s.length, wcslen(s.characters));
    }
    LString s(L"MiXeD 123 ÄÖ");
    s.MakeLower();
    EXPECT_EQ(TextString(s).substr(0, 9), L"mixed 123");
}

TEST(LStringTest, Utf8AndAnsiAssignment)
{
    LString s(L"previous text");
    wchar_t* block = s.characters;
    EXPECT_TRUE(s.AssignUtf8(""));
    EXPECT_EQ(s.length, 0u);
    EXPECT_EQ(s.characters, block); // block kept
    EXPECT_TRUE(s.AssignUtf8("gr\xC3\xBC\xC3\x9F \xF0\x9F\x98\x80"));
    EXPECT_EQ(TextString(s), L"gr\u00FC\u00DF \U0001F600");
    EXPECT_EQ(s.length, 7u);

    LByteString bytes("caf\xC3\xA9");
    LString decoded;
    EXPECT_TRUE(decoded.AssignUtf8Bytes(bytes));
    EXPECT_EQ(TextString(decoded), L"caf\u00E9");
    EXPECT_EQ(decoded.capacity, 6u); // length of the bytes + 1
    LByteString ascii("plain");
    EXPECT_TRUE(decoded.AssignAnsiBytes(ascii));
    EXPECT_EQ(TextString(decoded), L"plain");
}

TEST(LStringTest, WriterPutCharsGrowsFromFourTimesTheCapacity)
{
    struct Case {
        uint32_t startCapacity; // reserved after the writer's 260
        uint32_t put;
        uint32_t expectedCapacity;
    };
    const Case cases[] = {
            {260, 258, 260},   // need 259 < 260: fits
            {260, 259, 1040},  // need 260 >= 260: four-fold
            {260, 3000, 4160}, // 1040 doubled once
            {1000, 2000, 4000},
    };
    for (const Case& c : cases) {
        LString s;
        LStringWriter writer(s);
        s.Reserve(c.startCapacity);
        std::wstring units(c.put, L'q');
        writer.PutChars(units.data(), c.put);
        EXPECT_EQ(s.capacity, c.expectedCapacity) << c.put;
        EXPECT_EQ(s.length, c.put);
    }
    LString s(L"old content");
    LStringWriter writer(s);
    EXPECT_EQ(s.length, 0u);
    writer.PutText(L"new");
    writer.PutChar(L'!');
    s.characters[s.length] = 0;
    EXPECT_EQ(TextString(s), L"new!");
}

TEST(LByteStringTest, ByteOperations)
{
    LByteString s;
    EXPECT_TRUE(s.InitWithCapacity(16));
    EXPECT_EQ(s.capacity, 16u);
    EXPECT_EQ(s.length, 0u);
    s.Append("world");
    s.Prepend("<g style='stroke-width:1'>");
    EXPECT_STREQ(s.Text(), "<g style='stroke-width:1'>world");
    s.AppendChar('!');
    EXPECT_EQ(s.length, 32u);
    LByteString copy(s);
    EXPECT_EQ(copy.capacity, 33u);
    LByteString none;
    copy.Assign(none);
    EXPECT_EQ(copy.characters, nullptr);
    LByteString binary;
    binary.AppendBytes("a\0b", 3);
    LByteString binaryCopy;
    binaryCopy.Assign(binary);
    EXPECT_EQ(binaryCopy.length, 3u);
    EXPECT_EQ(binaryCopy.characters[2], 'b');
    LByteWriter writer(binary);
    for (int i = 0; i < 260; ++i)
        writer.PutByte('z');
    EXPECT_EQ(binary.capacity, 1040u);
    EXPECT_FALSE(binary.Reserve(0x80000000u));
}
