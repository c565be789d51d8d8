#include "foundation/threads/LNullTaskContext.h"
#include "foundation/system/SubcommandChannel.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// The task-context side of the channel belongs to the host; these tests need only its bytes.
class TestChannel : public SubcommandChannel {
public:
    using LTaskContext::Wait;
    using LTaskContext::WaitAny;
    using SubcommandChannel::SubcommandChannel;
    bool IsStopRequested() override { return false; }
    LWaitResult Sleep(DWORD) override { return LWaitDone; }
    LWaitResult Wait(HANDLE, DWORD) override { return LWaitDone; }
    LWaitResult WaitAny(LHandleSet&, DWORD) override { return LWaitDone; }
};

class NamedEntry : public SubcommandEntry {
public:
    using SubcommandEntry::SubcommandEntry;
    int Run(SubcommandChannel&) override { return kTaskDone; }
};

} // namespace

TEST(SubcommandChannel, TaggedWritesAndExactReads)
{
    HANDLE toParentRead, toParentWrite, toChildRead, toChildWrite;
    ASSERT_TRUE(CreatePipe(&toParentRead, &toParentWrite, nullptr, 4096));
    ASSERT_TRUE(CreatePipe(&toChildRead, &toChildWrite, nullptr, 4096));
    TestChannel channel(toParentWrite, toChildRead);

    const double progress = 0.5;
    ASSERT_TRUE(channel.WriteTagged(16, &progress, sizeof(progress)));
    char bytes[9] = {};
    DWORD got = 0;
    ASSERT_TRUE(ReadFile(toParentRead, bytes, 9, &got, nullptr));
    ASSERT_EQ(9u, got);
    EXPECT_EQ(16, bytes[0]);
    EXPECT_EQ(0, std::memcmp(bytes + 1, &progress, 8));

    DWORD written = 0;
    WriteFile(toChildWrite, "ab", 2, &written, nullptr);
    CloseHandle(toChildWrite); // only 2 of 3 bytes will ever come
    char in[3] = {};
    EXPECT_FALSE(channel.ReadExact(in, 3));

    CloseHandle(toParentRead);
    EXPECT_FALSE(channel.Write("x", 1)); // nobody reads any more
    CloseHandle(toParentWrite);
    CloseHandle(toChildRead);
}

TEST(SubcommandChannel, RegistryKeepsTheNewestFirst)
{
    SubcommandEntry** head = GetSubcommandRegistry();
    ASSERT_EQ(head, GetSubcommandRegistry());
    SubcommandEntry* saved = *head;
    NamedEntry dump(L"DebugSaveDumpFile");
    NamedEntry report(L"DebugCrashReport");
    dump.next = *head;
    *head = &dump;
    report.next = *head;
    *head = &report;
    EXPECT_STREQ(L"DebugCrashReport", (*head)->name);
    EXPECT_STREQ(L"DebugSaveDumpFile", (*head)->next->name);
    *head = saved;
}
