// Child processes whose standard output (and input) the program drives through anonymous pipes.
#pragma once

#include <windows.h>

#include <cstdint>

struct ChildProcessPipes {
    HANDLE process = INVALID_HANDLE_VALUE;
    HANDLE input = INVALID_HANDLE_VALUE;  // the parent's write end of the child's standard input
    HANDLE output = INVALID_HANDLE_VALUE; // the parent's read end of the child's standard output

    // Closes whatever is still open.
    void Close();
};

// The child's standard output goes into a pipe of 65,536 bytes whose read end the parent keeps; its
// standard input and error are the program's own. Hidden, in a console of its own; the command line
// is cut to 8,191 characters.
bool StartProcessWithOutputPipe(ChildProcessPipes& pipes, const wchar_t* commandLine);
// The same with the standard input from a pipe of inputPipeSize bytes (the parent keeps the write
// end) and the standard output into a pipe of 32,768 bytes; the command line is cut to 4,095.
bool StartProcessWithPipes(ChildProcessPipes& pipes, const wchar_t* commandLine, uint32_t inputPipeSize);
