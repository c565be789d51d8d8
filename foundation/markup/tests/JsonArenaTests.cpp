// Trees read from a document keep their members and arrays in a shared arena: parts moved out of a
// tree outlive it, and read trees stay editable.
#include "foundation/markup/LJsonValue.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

// An object of count records, each with a name, a number and a small array.
std::string MakeRecords(int count)
{
    std::string doc = "{\"records\": [";
    for (int i = 0; i < count; ++i)
        doc += "{\"name\": \"r" + std::to_string(i) + "\", \"n\": " + std::to_string(i) + ", \"tags\": [\"a\", " +
               std::to_string(i * 2) + "]},";
    return doc + "], \"tail\": {\"x\": 1}}";
}

} // namespace

TEST(JsonArena, PartsMovedOutOutliveTheTree)
{
    LJsonValue moved;
    LJsonValue* taken = nullptr;
    {
        LJsonValue root;
        ASSERT_EQ(0, root.ParseUtf8(nullptr, MakeRecords(3000).c_str()));
        LJsonValue& records = root.FindMember(L"records")->value;
        ASSERT_EQ(3000u, records.elementCount);
        taken = records.TakeElement(10);
        ASSERT_NE(nullptr, taken);
        moved.MoveFrom(records);
        EXPECT_EQ(2999u, moved.elementCount);
    }
    // The tree is gone; what was moved out still reads and still grows.
    EXPECT_EQ(10, taken->FindMember(L"n")->value.payload.integer);
    EXPECT_EQ(L"r10", std::wstring(taken->FindMember(L"name")->value.text.Text()));
    LJsonValue& tags = taken->FindMember(L"tags")->value;
    ASSERT_EQ(2u, tags.elementCount);
    for (int i = 0; i < 100; ++i)
        tags.AddElement()->payload.integer = i;
    EXPECT_EQ(L"a", std::wstring(tags.elements[0].text.Text()));
    EXPECT_EQ(20, tags.elements[1].payload.integer);
    EXPECT_EQ(99, tags.elements[101].payload.integer);
    delete taken;

    ASSERT_EQ(2999u, moved.elementCount);
    EXPECT_EQ(11, moved.elements[10].FindMember(L"n")->value.payload.integer);
    EXPECT_EQ(2999, moved.elements[2998].FindMember(L"n")->value.payload.integer);
    moved.AddElement()->type = kJsonNull;
    EXPECT_EQ(3000u, moved.elementCount);
    EXPECT_EQ(kJsonNull, moved.elements[2999].type);
    EXPECT_EQ(L"r0", std::wstring(moved.elements[0].FindMember(L"name")->value.text.Text()));
}

TEST(JsonArena, ReadObjectsTakeNewMembersAndRepeatedReadsAgree)
{
    LJsonValueA object;
    ASSERT_EQ(0, object.ParseUtf8(nullptr, "{\"a\": 1, \"b\": [1, 2], \"c\": {\"d\": true}}"));
    // Past the size at which objects are searched through an index.
    for (int i = 0; i < 40; ++i)
        object.AddMember(("m" + std::to_string(i)).c_str())->value.payload.integer = i;
    EXPECT_EQ(43u, object.MemberCount());
    EXPECT_EQ(1, object.FindMember("a")->value.payload.integer);
    EXPECT_EQ(39, object.FindMember("m39")->value.payload.integer);
    EXPECT_EQ(1u, object.FindMember("c")->value.MemberCount());
    object.Clear();
    EXPECT_EQ(0u, object.MemberCount());

    // Documents read one after another (reusing the arena's memory) give the same trees.
    std::string doc = MakeRecords(20000);
    for (int round = 0; round < 3; ++round) {
        LJsonValueA value;
        ASSERT_EQ(0, value.ParseUtf8(nullptr, doc.c_str()));
        LJsonValueA& records = value.FindMember("records")->value;
        ASSERT_EQ(20000u, records.elementCount);
        EXPECT_EQ(19999, records.elements[19999].FindMember("n")->value.payload.integer);
        EXPECT_EQ(2 * 777, records.elements[777].FindMember("tags")->value.elements[1].payload.integer);
        EXPECT_EQ(1, value.FindMember("tail")->value.FindMember("x")->value.payload.integer);
    }
}

TEST(JsonArena, RecordsShareTheirNamesAndStayEditable)
{
    LJsonValue root;
    ASSERT_EQ(0, root.ParseUtf8(nullptr, MakeRecords(40).c_str()));
    LJsonValue& records = root.FindMember(L"records")->value;
    // Records read from one document point at one copy of each name.
    EXPECT_EQ(records.elements[0].FindMember(L"tags")->name, records.elements[39].FindMember(L"tags")->name);

    // A record edited after reading: members added by hand beside the read ones, past the size at which
    // an index is built, found by name; clearing one record leaves the others' names whole.
    LJsonValue& first = records.elements[0];
    for (int i = 0; i < 20; ++i)
        first.AddMember((L"x" + std::to_wstring(i)).c_str())->value.payload.integer = i;
    first.AddMember(L"name")->value.payload.integer = -1;
    EXPECT_EQ(24u, first.MemberCount());
    EXPECT_EQ(L"r0", std::wstring(first.FindMember(L"name")->value.text.Text()));
    EXPECT_EQ(19, first.FindMember(L"x19")->value.payload.integer);
    first.Clear();
    EXPECT_EQ(nullptr, first.FindMember(L"name"));
    EXPECT_EQ(L"r1", std::wstring(records.elements[1].FindMember(L"name")->value.text.Text()));
    EXPECT_EQ(0, wcscmp(L"name", records.elements[39].members->name));
}

TEST(JsonArena, NamesSpelledDifferentlyNameOneMember)
{
    // Escaped, plain and non-ASCII spellings of one name, met first in either order.
    const char* docs[] = {
            "{\"caf\\u00e9\": 1, \"a\": 2, \"caf\xC3\xA9\": 3, \"\\u0061\": 4, \"a\": 5}",
            "{\"caf\xC3\xA9\": 1, \"\\u0061\": 2, \"caf\\u00e9\": 3, \"a\": 4, \"\\u0061\": 5}",
            // A byte that is not UTF-8 sends the wide reader through the converted text.
            "{\"caf\xC3\xA9\": 1, \"a\": \"\xFF\", \"caf\\u00e9\": 3, \"\\u0061\": 4, \"a\": 5}",
    };
    for (const char* doc : docs) {
        LJsonValue wide;
        ASSERT_EQ(0, wide.ParseUtf8(nullptr, doc)) << doc;
        EXPECT_EQ(2u, wide.MemberCount()) << doc;
        EXPECT_EQ(3, wide.FindMember(L"caf\u00e9")->value.payload.integer) << doc;
        EXPECT_EQ(5, wide.FindMember(L"a")->value.payload.integer) << doc;
        LJsonValueA narrow;
        ASSERT_EQ(0, narrow.ParseUtf8(nullptr, doc)) << doc;
        EXPECT_EQ(2u, narrow.MemberCount()) << doc;
        EXPECT_EQ(3, narrow.FindMember("caf\xC3\xA9")->value.payload.integer) << doc;
        EXPECT_EQ(5, narrow.FindMember("a")->value.payload.integer) << doc;
    }
}

TEST(JsonArena, ObjectsMovedOutKeepTheirMembersAfterTheTree)
{
    LJsonValueA tail;
    {
        LJsonValueA root;
        ASSERT_EQ(0, root.ParseUtf8(nullptr, MakeRecords(100).c_str()));
        tail.MoveFrom(root.FindMember("tail")->value);
        EXPECT_EQ(nullptr, root.FindMember("tail")->value.FindMember("x"));
    }
    ASSERT_EQ(1u, tail.MemberCount());
    tail.AddMember("y")->value.payload.integer = 2;
    EXPECT_EQ(1, tail.FindMember("x")->value.payload.integer);
    EXPECT_EQ(2, tail.FindMember("y")->value.payload.integer);
    EXPECT_EQ(2u, tail.MemberCount());
}

TEST(JsonArena, PartsOfOneTreeFreedOnSeveralThreads)
{
    // Each thread frees parts that share the tree's arena; the last one to let go frees it.
    for (int round = 0; round < 20; ++round) {
        auto* root = new LJsonValue;
        ASSERT_EQ(0, root->ParseUtf8(nullptr, MakeRecords(2000).c_str()));
        LJsonValue& records = root->FindMember(L"records")->value;
        std::vector<LJsonValue*> parts;
        for (int i = 0; i < 7; ++i)
            parts.push_back(records.TakeElement(uint32_t(i * 100)));
        std::vector<std::thread> threads;
        for (LJsonValue* part : parts)
            threads.emplace_back([part] {
                EXPECT_EQ(2u, part->FindMember(L"tags")->value.elementCount);
                delete part;
            });
        threads.emplace_back([root] { delete root; });
        for (std::thread& thread : threads)
            thread.join();
    }
}
