// The main function of the test programs: runs the tests, then ends the processes they left running,
// so that none of them holds the program's output open after it has ended.
#include "testsupport/ProcessesLeftBehind.h"

#include <gmock/gmock.h>

int main(int argc, char** argv)
{
    testing::InitGoogleMock(&argc, argv);
    const int result = RUN_ALL_TESTS();
    EndProcessesLeftBehind();
    return result;
}
