#include "ui/widgets/NamedValueList.h"

#include <gtest/gtest.h>

#include <cwchar>

namespace {

TEST(NamedValueList, CopyFromCopiesEntriesAndFields)
{
    NamedValueListNode source;
    source.entries = AllocateNamedValueArray(3);
    ASSERT_NE(nullptr, source.entries);
    EXPECT_EQ(3u, NamedValueArrayCount(source.entries));
    EXPECT_STREQ(L"", source.entries[2].name);
    source.count = 3;
    source.first = 11;
    source.second = -4;
    source.flag = 1;
    const wchar_t* names[] = {L"Width", L"Height", L"Depth"};
    for (int i = 0; i < 3; ++i) {
        wcscpy(source.entries[i].name, names[i]);
        source.entries[i].value = 10 * (i + 1);
    }
    NamedValueListNode copy;
    copy.next = &source;
    copy.CopyFrom(source);
    EXPECT_EQ(nullptr, copy.next);
    ASSERT_NE(nullptr, copy.entries);
    EXPECT_NE(source.entries, copy.entries);
    EXPECT_EQ(3u, copy.count);
    EXPECT_EQ(11, copy.first);
    EXPECT_EQ(-4, copy.second);
    EXPECT_EQ(1, copy.flag);
    for (int i = 0; i < 3; ++i) {
        EXPECT_STREQ(names[i], copy.entries[i].name);
        EXPECT_EQ(10 * (i + 1), copy.entries[i].value);
    }

    // A count larger than the source's block copies no more than the block holds.
    NamedValueListNode shortBlock;
    shortBlock.entries = AllocateNamedValueArray(1);
    wcscpy(shortBlock.entries[0].name, L"Only");
    shortBlock.count = 5;
    NamedValueListNode guarded;
    guarded.CopyFrom(shortBlock);
    ASSERT_NE(nullptr, guarded.entries);
    EXPECT_STREQ(L"Only", guarded.entries[0].name);
    EXPECT_STREQ(L"", guarded.entries[4].name);

    NamedValueListNode empty;
    guarded.CopyFrom(empty);
    EXPECT_EQ(nullptr, guarded.entries);
    EXPECT_EQ(0u, guarded.count);
    EXPECT_EQ(nullptr, AllocateNamedValueArray(0));
}

} // namespace
