// Ends the processes a test program started and left running.
//
// Under Wine every child process inherits the Unix standard error of its parent, so a tool a test left
// running (a converter given up on after its time limit, or a console host) keeps the test program's
// output pipe open after the program itself has ended, and ctest waits for that pipe until its time limit.
#pragma once

#include <cstdint>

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
