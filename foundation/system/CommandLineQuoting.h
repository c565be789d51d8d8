// Command lines built from file names: each argument is quoted so that blanks, quotes and
// backslashes in a name can never split it or smuggle in another argument.
#pragma once

class LString;

// Appends a blank (when the line is not empty) and the argument in double quotes, escaped by the
// rules with which the C runtime splits a command line. False when the text could not grow.
bool AppendQuotedArgument(LString& commandLine, const wchar_t* argument);
