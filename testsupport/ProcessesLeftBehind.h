// Ends the processes a test program started and left running.
//
// Under Wine every child process inherits the Unix standard error of its parent, so a tool a test left
// running (a converter given up on after its time limit, or a console host) keeps the test program's
// output pipe open after the program itself has ended, and ctest waits for that pipe until its time limit.
#pragma once

#include <cstdint>
#include <string>

// Ends every process started by this one, directly or through its children, that still runs, and waits
// a little for each to go. Wine's own service processes (in the system folder) are left alone, except
// console hosts, which belong to one console each. Prints one line per ended process on standard error.
// Returns how many processes were ended.
uint32_t EndProcessesLeftBehind();

// The end of a test program once its tests have run (their environments torn down): ends the processes
// left behind, flushes the output and ends the process at once with the tests' result. Wine's usual
// teardown (the atexit handlers, then every DLL's detach after the other threads are gone) has, now and
// then on a loaded machine, kept a test program from ending for good after all its tests had passed.
[[noreturn]] void EndTestProgram(int result);

// Moves the name in QUORVEL_TEST_END_FILE, set by the runner (scripts/wine-exec.sh), from the environment
// into the program, so that no process it starts inherits it; returns the name held before. The main
// function of the test programs calls it first.
std::wstring TakeTestProgramEndFile();

// Writes the result into the file taken by TakeTestProgramEndFile, if any: the runner then knows the
// program is done and ends it should Wine's teardown hang.
void NameTestProgramEnd(int result);
