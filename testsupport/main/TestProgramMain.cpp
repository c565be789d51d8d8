// The main function of the test programs: runs the tests, then ends the processes they left running, so
// that none of them holds the program's output open, and ends the program (EndTestProgram).
#include "testsupport/ProcessesLeftBehind.h"

#include <gmock/gmock.h>

int main(int argc, char** argv)
{
    TakeTestProgramEndFile();
    testing::InitGoogleMock(&argc, argv);
    EndTestProgram(RUN_ALL_TESTS());
}
