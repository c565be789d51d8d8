// The program's command-line arguments (argument 0 is the program path).
#pragma once

// True when an argument after the program path equals text exactly (case-sensitive).
bool HasCommandLineArgument(const wchar_t* text);
// The argument after the first one equal to option, into a 260-character buffer; empty when the
// option is missing or is the last argument.
void GetCommandLineValue(const wchar_t* option, wchar_t* out);

// Tests replace the arguments (the array must stay alive while installed); null restores the
// process's own command line.
void SetCommandLineArgumentsForTesting(const wchar_t* const* arguments, int count);
