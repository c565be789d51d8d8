// The program's command-line arguments (argument 0 is the program path).
#pragma once

// The process-wide argument list: the command line split once by CommandLineToArgvW, as shortened by
// RemoveFirstArgument since. count is 0 when the command line could not be split.
const wchar_t* const* GetCommandLineArguments(int& count);
// Removes argument 1: every later argument moves down one place, the old last place becomes null and
// the count drops by one. Nothing happens when there is no argument 1.
void RemoveFirstArgument();

// True when an argument after the program path equals text exactly (case-sensitive).
bool HasCommandLineArgument(const wchar_t* text);
// The argument after the first one equal to option, into a 260-character buffer; empty when the
// option is missing or is the last argument.
void GetCommandLineValue(const wchar_t* option, wchar_t* out);

// Tests replace the arguments (the texts must stay alive while installed; the list of pointers is
// copied, so RemoveFirstArgument leaves the caller's array alone); null restores the process's own
// command line as it was split at start.
void SetCommandLineArgumentsForTesting(const wchar_t* const* arguments, int count);
