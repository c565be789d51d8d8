#include "foundation/system/InstancePipe.h"
#include "foundation/threads/LNullTaskContext.h"
#include "foundation/system/PipeServerThread.h"
#include "foundation/system/SystemInfo.h"

#include <gtest/gtest.h>

#include "testsupport/StoppedTaskContext.h"

#include <cstdio>
#include <string>

namespace {

std::wstring UniquePipeName(const wchar_t* what)
{
    wchar_t name[MAX_PATH];
    _snwprintf(name, MAX_PATH, L"QuorvelTest-%ls-%lu-%lu", what, GetCurrentProcessId(), GetTickCount());
    return name;
}

bool WaitForValue(const InstallWaitPipeServer& server, uint32_t value)
{
    for (int i = 0; i < 500; ++i) {
        if (server.LastValue() == value)
            return true;
        Sleep(10);
    }
    return false;
}

} // namespace

TEST(InstancePipe, ServerTakesOneValueFromEachClient)
{
    const std::wstring name = UniquePipeName(L"server");
    InstallWaitPipeServer server(name.c_str());
    ASSERT_TRUE(server.CreateFirstInstance());
    if (!IsRunningOnWine()) {
        // The name is owned: a second server cannot take it over (Wine does not enforce this).
        InstallWaitPipeServer squatter(name.c_str());
        EXPECT_FALSE(squatter.CreateFirstInstance());
    }
    ASSERT_TRUE(server.Start(0));

    LNullTaskContext task;
    for (uint32_t value : {0x12345678u, 42u}) {
        PipeConnection client;
        ASSERT_TRUE(ConnectPipe(name.c_str(), client.pipe));
        EXPECT_EQ(LWaitDone, WritePipeUInt32(task, client, value));
        EXPECT_TRUE(WaitForValue(server, value)) << value;
    }

    // The value may come in pieces.
    PipeConnection split;
    ASSERT_TRUE(ConnectPipe(name.c_str(), split.pipe));
    const uint8_t bytes[4] = {0xEF, 0xBE, 0xAD, 0xDE};
    OVERLAPPED overlapped = {};
    overlapped.hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    for (int half = 0; half < 2; ++half) {
        DWORD written = 0;
        if (!WriteFile(split.pipe, bytes + 2 * half, 2, &written, &overlapped)) {
            ASSERT_EQ(static_cast<DWORD>(ERROR_IO_PENDING), GetLastError());
        }
        ASSERT_TRUE(GetOverlappedResult(split.pipe, &overlapped, &written, TRUE));
        Sleep(50);
    }
    CloseHandle(overlapped.hEvent);
    EXPECT_TRUE(WaitForValue(server, 0xDEADBEEFu));

    // A client that connects and sends nothing is ended with the server.
    PipeConnection silent;
    ASSERT_TRUE(ConnectPipe(name.c_str(), silent.pipe));
    Sleep(50);
    server.Stop();
    EXPECT_FALSE(server.IsRunning());
}

TEST(InstancePipe, StoppedAndFailedTransfers)
{
    const std::wstring name = UniquePipeName(L"plain");
    PipeConnection serverSide;
    serverSide.pipe = CreatePipeInstance(name.c_str(), true);
    ASSERT_NE(INVALID_HANDLE_VALUE, serverSide.pipe);
    PipeConnection client;
    ASSERT_TRUE(ConnectPipe(name.c_str(), client.pipe));
    DWORD ignored = 0;
    ConnectNamedPipe(serverSide.pipe, &serverSide.overlapped);
    GetOverlappedResult(serverSide.pipe, &serverSide.overlapped, &ignored, FALSE);

    // Nothing was written: the stop cancels the pending read.
    StoppedContext stopped;
    uint32_t value = 5;
    EXPECT_EQ(LWaitStopped, ReadPipeUInt32(stopped, serverSide, value));
    EXPECT_EQ(5u, value);

    LNullTaskContext task;
    ASSERT_EQ(LWaitDone, WritePipeUInt32(task, client, 77));
    ASSERT_EQ(LWaitDone, ReadPipeUInt32(task, serverSide, value));
    EXPECT_EQ(77u, value);

    // The other side went away.
    ClosePipe(client.pipe);
    EXPECT_EQ(INVALID_HANDLE_VALUE, client.pipe);
    EXPECT_EQ(LWaitTimedOut, ReadPipeUInt32(task, serverSide, value));
    HANDLE none = INVALID_HANDLE_VALUE;
    EXPECT_FALSE(ConnectPipe(UniquePipeName(L"nobody").c_str(), none));
}
