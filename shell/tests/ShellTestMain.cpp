// The shell test program's entry. Besides running the tests it is the child that the tests start:
// "-exe <command>" hosts a child command as the program does, and "-crashchild" is a program run
// that faults (ShellTestChildren.h). Like the other test programs it ends what its tests left running.
#include "setup/FeedbackServices.h"
#include "shell/startup/PreStartObjects.h"
#include "shell/tests/ShellTestChildren.h"
#include "testsupport/ProcessesLeftBehind.h"

#include <gtest/gtest.h>

namespace {

// Every frame the tests close runs the exit prompts: here they open no browser and show no window.
// Tests of the prompts install their own seams and put these back.
const UsageFeedbackSeams kQuietFeedbackSeams = {
        RealUsageFeedbackSeams().now,
        RealUsageFeedbackSeams().randomInt,
        [](const wchar_t*) {},
        [] { return -1; },
        [](bool, LString&) { return 0; },
        [](HWND) { return 0; },
};

} // namespace

int main(int argc, char** argv)
{
    TakeTestProgramEndFile();
    int exitCode = 0;
    if (shelltest::RunChildMode(exitCode))
        return exitCode;
    // A test program killed earlier in this Windows session (a crash, a timeout) leaves its run-lock
    // file; every frame made here would then stop at the abnormal-end question instead of testing.
    const wchar_t* staleLock = GetRunLockFilePath();
    if (staleLock && staleLock[0])
        DeleteFileW(staleLock);
    SetUsageFeedbackSeamsForTesting(&kQuietFeedbackSeams);
    testing::InitGoogleTest(&argc, argv);
    EndTestProgram(RUN_ALL_TESTS());
}
