#include "shell/diagnostics/ChildCommandHost.h"
#include "shell/tests/ShellTestChildren.h"
#include "testsupport/RecordingTaskContext.h"
#include "testsupport/TempFilePath.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr uint32_t kBlockSize = 16;

// The test program's own child commands: each reads a block of 16 bytes first.
int RunEcho(SubcommandChannel& channel)
{
    uint8_t block[kBlockSize];
    if (!ReadChildCommandInput(channel, block, kBlockSize))
        return kTaskFailed;
    std::wstring longText(70000, L'x');
    channel.SetStatusText(longText.c_str(), 0);
    ReportChildError(channel, L"level one", 1);
    ReportChildError(channel, L"level five", 5);
    for (uint8_t& byte : block)
        byte = static_cast<uint8_t>(byte + 1);
    FinishChildCommand(channel, kTaskDone, block, kBlockSize);
    return kTaskDone;
}

int RunProgress(SubcommandChannel& channel)
{
    uint8_t block[kBlockSize];
    if (!ReadChildCommandInput(channel, block, kBlockSize))
        return kTaskFailed;
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < 1000) {
        channel.SetProgress((GetTickCount() - start) / 1000.0 * 0.99);
        Sleep(10);
    }
    channel.SetProgress(1.0);
    FinishChildCommand(channel, kTaskDone, block, kBlockSize);
    return kTaskDone;
}

int RunPolling(SubcommandChannel& channel)
{
    uint8_t block[kBlockSize];
    if (!ReadChildCommandInput(channel, block, kBlockSize))
        return kTaskFailed;
    const DWORD start = GetTickCount();
    while (!channel.IsStopRequested() && GetTickCount() - start < 20000)
        Sleep(20);
    // What the parent sent to stop the command.
    Sleep(200);
    DWORD pending = 0;
    PeekNamedPipe(channel.readHandle, nullptr, 0, nullptr, &pending, nullptr);
    uint8_t first = 0;
    DWORD got = 0;
    if (pending)
        ReadFile(channel.readHandle, &first, 1, &got, nullptr);
    wchar_t line[64];
    swprintf(line, 64, L"%lu bytes, first %u", static_cast<unsigned long>(pending), first);
    shelltest::RecordChildLine(L"stop", line);
    FinishChildCommand(channel, kTaskStopped, nullptr, 0);
    return kTaskStopped;
}

int RunDeaf(SubcommandChannel& channel)
{
    uint8_t block[kBlockSize];
    ReadChildCommandInput(channel, block, kBlockSize);
    Sleep(60000);
    FinishChildCommand(channel, kTaskDone, block, kBlockSize);
    return kTaskDone;
}

int RunDieMidMessage(SubcommandChannel& channel)
{
    uint8_t block[kBlockSize];
    ReadChildCommandInput(channel, block, kBlockSize);
    const uint8_t head[3] = {kChildStatus, 100, 0};
    channel.Write(head, 3);
    channel.Write(L"abc", 6);
    ExitProcess(3);
}

RegisteredChildCommand g_echo(L"TestEcho", RunEcho);
RegisteredChildCommand g_progress(L"TestProgress", RunProgress);
RegisteredChildCommand g_polling(L"TestPolling", RunPolling);
RegisteredChildCommand g_deaf(L"TestDeaf", RunDeaf);
RegisteredChildCommand g_dieMidMessage(L"TestDieMidMessage", RunDieMidMessage);

// Asks to stop once the given time has passed since it was made.
class StopAfter : public RecordingTaskContext {
public:
    explicit StopAfter(DWORD milliseconds) : m_start(GetTickCount()), m_after(milliseconds) {}
    bool IsStopRequested() override { return GetTickCount() - m_start >= m_after; }
    LWaitResult Sleep(DWORD milliseconds) override
    {
        if (IsStopRequested())
            return LWaitStopped;
        ::Sleep(milliseconds);
        return LWaitDone;
    }

private:
    DWORD m_start;
    DWORD m_after;
};

class ChildCommandTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetEnvironmentVariableW(shelltest::kChildRecordFile, record.c_str());
        for (uint32_t i = 0; i < kBlockSize; ++i)
            block[i] = static_cast<uint8_t>(i);
    }
    void TearDown() override { SetEnvironmentVariableW(shelltest::kChildRecordFile, nullptr); }

    int Run(LTaskContext& task, const wchar_t* command, ChildProcessHost* host = nullptr)
    {
        ChildProcessHost own;
        return RunChildCommandOn(host ? *host : own, task, block, kBlockSize, command,
                                 shelltest::TestProgramPath().c_str());
    }

    TempFilePath record;
    uint8_t block[kBlockSize] = {};
};

} // namespace

TEST_F(ChildCommandTest, ChildCommandRoundTrip)
{
    // The result block comes back; the status text is cut to 65,535 units; level 5 is not sent.
    RecordingTaskContext echo;
    ASSERT_EQ(kTaskDone, Run(echo, L"TestEcho"));
    for (uint32_t i = 0; i < kBlockSize; ++i)
        EXPECT_EQ(i + 1, block[i]);
    ASSERT_EQ(1u, echo.statuses.size());
    EXPECT_EQ(65535u, echo.statuses[0].size());
    ASSERT_EQ(1u, echo.errors.size());
    EXPECT_EQ(L"level one", echo.errors[0]);

    // Progress every 10 ms for a second: at most one message per 250 ms, and the final 1.0.
    RecordingTaskContext progress;
    ASSERT_EQ(kTaskDone, Run(progress, L"TestProgress"));
    ASSERT_GE(progress.progress.size(), 2u);
    EXPECT_LE(progress.progress.size(), 6u);
    EXPECT_EQ(1.0, progress.progress.back());
    for (size_t i = 0; i + 1 < progress.progress.size(); ++i)
        EXPECT_LT(progress.progress[i], 1.0);

    // Cancelled, a child that polls gets one byte 255 and ends by itself.
    StopAfter stopPolling(1500);
    ChildProcessHost polling;
    EXPECT_EQ(kTaskStopped, Run(stopPolling, L"TestPolling", &polling));
    EXPECT_FALSE(polling.WasTerminated());
    EXPECT_LT(polling.StopChecks(), 26);
    EXPECT_NE(std::wstring::npos, shelltest::ReadChildRecord(record.c_str()).find(L"stop 1 bytes, first 255"));

    // A child that never looks is ended after 26 checks, 200 ms apart.
    StopAfter stopDeaf(500);
    ChildProcessHost deaf;
    const DWORD start = GetTickCount();
    EXPECT_EQ(kTaskStopped, Run(stopDeaf, L"TestDeaf", &deaf));
    EXPECT_TRUE(deaf.WasTerminated());
    EXPECT_EQ(26, deaf.StopChecks());
    EXPECT_GE(GetTickCount() - start, 5000u);

    // An unknown command, and a child dying in the middle of a message, fail.
    RecordingTaskContext unknown;
    EXPECT_EQ(kTaskFailed, Run(unknown, L"NoSuchCommand"));
    RecordingTaskContext dying;
    EXPECT_EQ(kTaskFailed, Run(dying, L"TestDieMidMessage"));
    EXPECT_TRUE(dying.statuses.empty());
}

TEST_F(ChildCommandTest, ProgramThatCannotStartFails)
{
    RecordingTaskContext task;
    ChildProcessHost host;
    EXPECT_EQ(kTaskFailed, RunChildCommandOn(host, task, block, kBlockSize, L"TestEcho", L"C:\\no\\such\\program.exe"));
}
