#include "foundation/text/LStringMap.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

std::vector<std::wstring> KeysInOrder(const LStringMap& map)
{
    std::vector<std::wstring> keys;
    LStringMapIterator it;
    for (bool more = it.Begin(map); more; more = it.Next())
        keys.push_back(it.GetKey());
    return keys;
}

// Checks the red-black rules and the parent links; returns the black height.
int CheckSubtree(const LStringMapNode* node, const LStringMapNode* parent)
{
    if (!node)
        return 1;
    EXPECT_EQ(node->parent, parent);
    if (node->colour == 1) {
        EXPECT_TRUE(!node->left || node->left->colour == 0);
        EXPECT_TRUE(!node->right || node->right->colour == 0);
    }
    const int left = CheckSubtree(node->left, node);
    const int right = CheckSubtree(node->right, node);
    EXPECT_EQ(left, right);
    return left + (node->colour == 0 ? 1 : 0);
}

} // namespace

TEST(StringMap, IteratesInOrdinalOrder)
{
    LStringMap map;
    EXPECT_TRUE(map.Set(L"b", L"1"));
    EXPECT_TRUE(map.Set(L"B", L"2"));
    EXPECT_TRUE(map.Set(L"a", L"3"));
    EXPECT_TRUE(map.Set(L"", L"empty key"));
    EXPECT_TRUE(map.Set(L"\x00e9", L"4")); // above every ASCII unit
    EXPECT_EQ(KeysInOrder(map), std::vector<std::wstring>({L"", L"B", L"a", L"b", L"\x00e9"}));

    LStringMapIterator it;
    ASSERT_TRUE(it.Begin(map));
    ASSERT_TRUE(it.Next());
    EXPECT_STREQ(it.GetValue(), L"2");

    LStringMap empty;
    EXPECT_FALSE(it.Begin(empty));
    EXPECT_FALSE(it.Next());
}

TEST(StringMap, SetReplacesValueAndKeepsOneNode)
{
    LStringMap map;
    map.Set(L"key", L"old");
    LStringMapNode* node = map.root;
    LString* oldValue = map.Find(L"key");
    ASSERT_NE(oldValue, nullptr);
    EXPECT_TRUE(map.Set(L"key", L"new"));
    EXPECT_EQ(map.root, node);
    EXPECT_EQ(node->left, nullptr);
    EXPECT_EQ(node->right, nullptr);
    EXPECT_NE(map.Find(L"key"), oldValue);
    EXPECT_STREQ(map.Find(L"key")->Text(), L"new");
    EXPECT_EQ(KeysInOrder(map).size(), 1u);

    EXPECT_FALSE(map.Set(nullptr, L"ignored"));
    EXPECT_EQ(KeysInOrder(map).size(), 1u);
}

TEST(StringMap, LookupsAndDefaults)
{
    LStringMap map;
    map.Set(L"name", L"value");
    map.Set(L"blank", nullptr);
    EXPECT_STREQ(map.GetText(L"name", L"default"), L"value");
    EXPECT_STREQ(map.GetText(L"blank", L"default"), L"");
    EXPECT_STREQ(map.GetText(L"missing", L"default"), L"default");
    EXPECT_STREQ(map.GetText(L"Name", L"default"), L"default"); // case-sensitive
    EXPECT_EQ(map.Find(L"missing"), nullptr);

    const std::wstring longValue(300, L'v');
    map.Set(L"long", longValue.c_str());
    wchar_t buffer[260];
    map.CopyText(L"long", buffer);
    EXPECT_EQ(std::wcslen(buffer), 259u);
    map.CopyText(L"missing", buffer);
    EXPECT_STREQ(buffer, L"");
}

TEST(StringMap, InsertKeepsRepeatedKeysInInsertionOrder)
{
    LStringMap map;
    map.Insert(L"a", L"1");
    map.Insert(L"b", L"x");
    map.Insert(L"a", L"2");
    LStringMapIterator it;
    std::vector<std::wstring> seen;
    for (bool more = it.Begin(map); more; more = it.Next())
        seen.push_back(std::wstring(it.GetKey()) + L"=" + it.GetValue());
    EXPECT_EQ(seen, std::vector<std::wstring>({L"a=1", L"a=2", L"b=x"}));
}

TEST(StringMap, StaysBalancedUnderManyInserts)
{
    LStringMap map;
    std::vector<std::wstring> expected;
    for (int i = 0; i < 500; ++i) {
        // Keys arrive in ascending and descending runs, the worst case for an unbalanced tree.
        wchar_t key[16];
        const int value = (i % 2) ? i : 1000 - i;
        swprintf(key, 16, L"k%04d", value);
        ASSERT_TRUE(map.Set(key, key));
        expected.push_back(key);
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(KeysInOrder(map), expected);
    EXPECT_EQ(map.root->colour, 0);
    const int blackHeight = CheckSubtree(map.root, nullptr);
    EXPECT_LE(blackHeight, 10);
    map.FreeTree();
    EXPECT_EQ(map.root, nullptr);
}

TEST(StringMap, InsertTextKeyedLinksCallerNodesWithEqualKeysToTheLeft)
{
    LStringMap map;
    // Values tell the nodes apart; an empty key (no block) sorts as "".
    const wchar_t* keys[] = {L"m", L"c", L"x", L"c", nullptr, L"a", L"c", L"z", L"b", L""};
    for (int i = 0; i < 10; ++i) {
        wchar_t value[4];
        swprintf(value, 4, L"%d", i);
        map.InsertTextKeyed(new LStringMapNode{LString(keys[i]), new LString(value), 0, nullptr, nullptr, nullptr});
        EXPECT_EQ(map.root->colour, 0);
        CheckSubtree(map.root, nullptr);
    }
    map.InsertTextKeyed(nullptr);

    LStringMapIterator it;
    std::vector<std::wstring> seen;
    for (bool more = it.Begin(map); more; more = it.Next())
        seen.push_back(std::wstring(it.GetKey()) + L"=" + it.GetValue());
    // A repeated key goes before the ones it equals: the latest comes first.
    EXPECT_EQ(seen, std::vector<std::wstring>(
                            {L"=9", L"=4", L"a=5", L"b=8", L"c=6", L"c=3", L"c=1", L"m=0", L"x=2", L"z=7"}));
}
