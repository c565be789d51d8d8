#include "foundation/system/ChildProcessPipes.h"
#include "foundation/system/CommandLineQuoting.h"
#include "foundation/threads/LNullTaskContext.h"
#include "foundation/system/ProcessRunner.h"
#include "foundation/system/RunUnelevated.h"

#include <gtest/gtest.h>

#include "testsupport/ProcessesLeftBehind.h"
#include "testsupport/StoppedTaskContext.h"

#include <shellapi.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// This test program doubles as the child process: started with the variable QUORVEL_TEST_CHILD set
// and a filter that selects only ProcessChild.Act, it does what the variable says and exits.
const wchar_t kChildVariable[] = L"QUORVEL_TEST_CHILD";

std::wstring ChildCommand(const wchar_t* mode)
{
    SetEnvironmentVariableW(kChildVariable, mode);
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    return std::wstring(L"\"") + self + L"\" --gtest_filter=ProcessChild.Act";
}

struct ChildVariableReset {
    ~ChildVariableReset() { SetEnvironmentVariableW(kChildVariable, nullptr); }
};

std::string ReadAll(HANDLE pipe)
{
    std::string text;
    char piece[512];
    DWORD got = 0;
    while (ReadFile(pipe, piece, sizeof(piece), &got, nullptr) && got > 0)
        text.append(piece, got);
    return text;
}

} // namespace

TEST(ProcessChild, Act)
{
    wchar_t mode[256];
    if (!GetEnvironmentVariableW(kChildVariable, mode, 256))
        return; // an ordinary test run
    SetEnvironmentVariableW(kChildVariable, nullptr);
    fflush(stdout);
    unsigned value = 0;
    wchar_t text[200];
    if (swscanf(mode, L"exit:%u", &value) == 1) {
        ExitProcess(value);
    } else if (swscanf(mode, L"sleep:%u", &value) == 1) {
        Sleep(value);
    } else if (swscanf(mode, L"echo:%199ls", text) == 1) {
        printf("<%ls>\n", text);
    } else if (wcscmp(mode, L"cat") == 0) {
        std::string input = ReadAll(GetStdHandle(STD_INPUT_HANDLE));
        printf("got:%s.\n", input.c_str());
    }
    fflush(stdout);
    ExitProcess(0);
}

TEST(ProcessRunner, ExitCodesWaitsAndFailures)
{
    ChildVariableReset reset;
    LNullTaskContext task;
    ProcessRequest request;
    request.commandLine.Assign(ChildCommand(L"exit:7").c_str());
    request.showWindow = SW_HIDE;
    ASSERT_EQ(kTaskDone, RunProcessAndWait(task, request));
    EXPECT_EQ(7u, request.exitCode);

    uint32_t code = 99;
    EXPECT_EQ(LWaitDone, RunHiddenAndGetExitCode(task, ChildCommand(L"exit:3").c_str(), code));
    EXPECT_EQ(3u, code);
    code = 99;
    EXPECT_EQ(LWaitTimedOut, RunHiddenAndGetExitCode(task, ChildCommand(L"sleep:6000").c_str(), code));
    EXPECT_EQ(99u, code); // the tool keeps running and its code is not known
    EXPECT_EQ(LWaitDone, RunHiddenAndWait(task, ChildCommand(L"exit:0").c_str()));
    code = 99;
    EXPECT_EQ(LWaitDone, RunHiddenAndWait(task, ChildCommand(L"exit:5").c_str(), code));
    EXPECT_EQ(5u, code);

    ProcessRequest missing;
    missing.commandLine.Assign(L"C:\\no such folder\\no such program.exe");
    EXPECT_EQ(kTaskFailed, RunProcessAndWait(task, missing));
    EXPECT_EQ(LWaitTimedOut, RunHiddenAndWait(task, L"C:\\no such folder\\no such program.exe"));

    // A stop ends the wait early: the exit code is the still-active value.
    StoppedContext stopped;
    ProcessRequest cut;
    cut.commandLine.Assign(ChildCommand(L"sleep:1500").c_str());
    cut.showWindow = SW_HIDE;
    ASSERT_EQ(kTaskDone, RunProcessAndWait(stopped, cut));
    EXPECT_EQ(259u, cut.exitCode);
    EXPECT_EQ(LWaitStopped, RunHiddenAndWait(stopped, ChildCommand(L"sleep:1500").c_str()));
}

// What the test programs do at their end: a child still running (here in a console of its own, as the
// converters run) is ended, so it cannot hold the program's output open.
TEST(ProcessesLeftBehind, AChildStillRunningIsEnded)
{
    ChildVariableReset reset;
    std::wstring command = ChildCommand(L"sleep:600000");
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_HIDE;
    PROCESS_INFORMATION info = {};
    ASSERT_TRUE(CreateProcessW(nullptr, &command[0], nullptr, nullptr, FALSE, CREATE_NEW_CONSOLE, nullptr, nullptr,
                               &startup, &info));
    CloseHandle(info.hThread);
    EXPECT_EQ(static_cast<DWORD>(WAIT_TIMEOUT), WaitForSingleObject(info.hProcess, 0));
    EXPECT_GE(EndProcessesLeftBehind(), 1u);
    EXPECT_EQ(static_cast<DWORD>(WAIT_OBJECT_0), WaitForSingleObject(info.hProcess, 0));
    CloseHandle(info.hProcess);
    EXPECT_EQ(0u, EndProcessesLeftBehind());
}

// The runner learns a test program's result from the file QUORVEL_TEST_END_FILE names (and can end a
// program whose teardown hangs). The name leaves the environment, so that no child names its own end there.
TEST(ProcessesLeftBehind, TheEndIsNamedInTheRunnersFile)
{
    wchar_t folder[MAX_PATH] = {};
    ASSERT_GT(GetTempPathW(MAX_PATH, folder), 0u);
    const std::wstring path = std::wstring(folder) + L"quorvel-test-end-check.txt";
    DeleteFileW(path.c_str());
    SetEnvironmentVariableW(L"QUORVEL_TEST_END_FILE", path.c_str());
    const std::wstring runners = TakeTestProgramEndFile();
    EXPECT_EQ(0u, GetEnvironmentVariableW(L"QUORVEL_TEST_END_FILE", nullptr, 0));

    NameTestProgramEnd(3);
    char text[16] = {};
    if (FILE* file = _wfopen(path.c_str(), L"rb")) {
        fread(text, 1, sizeof(text) - 1, file);
        fclose(file);
    }
    EXPECT_STREQ("3\n", text);
    DeleteFileW(path.c_str());

    // Without a name nothing is written; then the runner's own name is put back.
    TakeTestProgramEndFile();
    NameTestProgramEnd(3);
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(path.c_str()));
    SetEnvironmentVariableW(L"QUORVEL_TEST_END_FILE", runners.empty() ? nullptr : runners.c_str());
    TakeTestProgramEndFile();
}

// Taking the name must leave the C runtime's copy of the environment in step with the process's: removed
// behind the runtime's back, the variable stayed in getenv's answers until the runtime rebuilt its copy,
// and a value a test had from getenv before then (its output folder) pointed at other text.
TEST(ProcessesLeftBehind, TakingTheEndFileKeepsTheRuntimeEnvironment)
{
    const std::wstring runners = TakeTestProgramEndFile();
    ASSERT_EQ(0, _wputenv(L"QUORVEL_TEST_END_FILE=Z:\\runner\\end"));

    TakeTestProgramEndFile();
    EXPECT_EQ(nullptr, std::getenv("QUORVEL_TEST_END_FILE"));
    EXPECT_EQ(nullptr, _wgetenv(L"QUORVEL_TEST_END_FILE"));
    EXPECT_EQ(0u, GetEnvironmentVariableW(L"QUORVEL_TEST_END_FILE", nullptr, 0));
    const char* held = std::getenv("TEMP");
    ASSERT_NE(nullptr, held);
    const std::string value = held;
    EXPECT_EQ(nullptr, _wgetenv(L"QUORVEL_END_CHECK_OTHER"));
    EXPECT_EQ(nullptr, std::getenv("QUORVEL_END_CHECK_OTHER"));
    EXPECT_EQ(value, held);

    SetEnvironmentVariableW(L"QUORVEL_TEST_END_FILE", runners.empty() ? nullptr : runners.c_str());
    TakeTestProgramEndFile();
}

TEST(ChildProcessPipes, OutputAndInputTravelThroughThePipes)
{
    ChildVariableReset reset;
    ChildProcessPipes pipes;
    ASSERT_TRUE(StartProcessWithOutputPipe(pipes, ChildCommand(L"echo:hello-pipe").c_str()));
    EXPECT_EQ(INVALID_HANDLE_VALUE, pipes.input);
    EXPECT_NE(std::string::npos, ReadAll(pipes.output).find("<hello-pipe>"));
    EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(pipes.process, 20000));
    pipes.Close();
    EXPECT_EQ(INVALID_HANDLE_VALUE, pipes.process);

    ChildProcessPipes both;
    ASSERT_TRUE(StartProcessWithPipes(both, ChildCommand(L"cat").c_str(), 4096));
    DWORD written = 0;
    ASSERT_TRUE(WriteFile(both.input, "abc", 3, &written, nullptr));
    CloseHandle(both.input); // the child sees the end of its input
    both.input = INVALID_HANDLE_VALUE;
    EXPECT_NE(std::string::npos, ReadAll(both.output).find("got:abc."));
    both.Close();

    ChildProcessPipes failed;
    EXPECT_FALSE(StartProcessWithPipes(failed, L"C:\\no such folder\\no such program.exe", 4096));
    EXPECT_EQ(INVALID_HANDLE_VALUE, failed.input);
    EXPECT_EQ(INVALID_HANDLE_VALUE, failed.output);
}

TEST(CommandLineQuoting, EveryArgumentComesBackWhole)
{
    const wchar_t* arguments[] = {
            L"C:\\Program Files\\Quorvel\\quorvel.exe",
            L"plain",
            L"",
            L"say \"hi\"",
            L"C:\\folder with blank\\",
            L"a\\\\\"b",
            L"name\" -installer \"x",
    };
    LString line;
    for (const wchar_t* argument : arguments)
        ASSERT_TRUE(AppendQuotedArgument(line, argument));
    int count = 0;
    wchar_t** split = CommandLineToArgvW(line.Text(), &count);
    ASSERT_NE(nullptr, split);
    ASSERT_EQ(7, count) << line.Text();
    for (int i = 1; i < count; ++i)
        EXPECT_STREQ(arguments[i], split[i]) << line.Text();
    LocalFree(split);
    LString single;
    ASSERT_TRUE(AppendQuotedArgument(single, L"a b"));
    EXPECT_STREQ(L"\"a b\"", single.Text());
}

TEST(RunUnelevated, StartsAnExistingProgramOnly)
{
    ChildVariableReset reset;
    EXPECT_FALSE(RunUnelevated(L"C:\\no such folder\\no such program.exe", nullptr, SW_HIDE));
    SetEnvironmentVariableW(L"QUORVEL_TEST_CHILD", L"exit:0");
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    EXPECT_TRUE(RunUnelevated(self, L"--gtest_filter=ProcessChild.Act", SW_HIDE));
}
