// The guard-page blocks that reader tests put their crafted inputs in.
#include "testsupport/GuardedBytes.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

namespace {

DWORD ProtectionAt(const void* address)
{
    MEMORY_BASIC_INFORMATION region = {};
    if (VirtualQuery(address, &region, sizeof(region)) != sizeof(region))
        return 0;
    return region.State == MEM_COMMIT ? region.Protect : 0;
}

} // namespace

TEST(GuardedBytes, LastByteIsReadableAndTheNextPageIsNoAccess)
{
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    const size_t page = info.dwPageSize;
    for (size_t size : {size_t(0), size_t(1), size_t(7), page - 1, page, page + 1, 3 * page + 5}) {
        std::string source(size, '\0');
        for (size_t i = 0; i < size; ++i)
            source[i] = static_cast<char>(i * 7 + 1);
        GuardedBytes block(source.data(), size);
        ASSERT_TRUE(block.IsValid()) << size;
        EXPECT_EQ(size, block.size());
        EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(block.end()) % page) << "data ends at a page boundary";
        EXPECT_EQ(DWORD(PAGE_NOACCESS), ProtectionAt(block.end())) << size;
        if (size) {
            EXPECT_EQ(source, std::string(reinterpret_cast<const char*>(block.data()), size));
            volatile const uint8_t* last = block.data() + size - 1;
            EXPECT_EQ(static_cast<uint8_t>(source.back()), *last);
            EXPECT_EQ(DWORD(PAGE_READWRITE), ProtectionAt(block.data())) << size;
        }
    }

    // Released with the object: the pages are gone afterwards.
    const uint8_t* released = nullptr;
    {
        GuardedBytes block(16);
        released = block.data();
    }
    EXPECT_EQ(0u, ProtectionAt(released));
}

TEST(GuardedBytes, TextsEndInTheirTerminatorAndBuffersStartZeroed)
{
    GuardedBytes narrow(std::string("abc"));
    ASSERT_EQ(4u, narrow.size());
    EXPECT_STREQ("abc", narrow.c_str());
    EXPECT_EQ(0, narrow.data()[3]);

    GuardedBytes wide(std::wstring(L"xy"));
    ASSERT_EQ(3 * sizeof(wchar_t), wide.size());
    EXPECT_STREQ(L"xy", wide.w_str());
    EXPECT_EQ(reinterpret_cast<const uint8_t*>(wide.w_str() + 3), wide.end());

    GuardedBytes empty{std::string()};
    EXPECT_STREQ("", empty.c_str());

    GuardedBytes buffer(260 * sizeof(wchar_t));
    for (size_t i = 0; i < 260; ++i)
        ASSERT_EQ(0, buffer.wide()[i]);
    buffer.wide()[259] = L'z'; // the last unit is writable
    EXPECT_EQ(L'z', buffer.w_str()[259]);
}
