// Small text helpers of the XML writers and the e-mail script builder.
#pragma once

class LString;
class LStringWriter;

// Copies the characters before the first CR or LF (or the end) into out; returns the count taken.
int ReadLineToString(const wchar_t* source, LString& out);
// The same, appending to a writer.
int AppendUntilLineBreak(const wchar_t* source, LStringWriter& writer);
// Moves the cursor past the characters above 32 and then past the characters 1 to 32 after them.
void SkipWordAndSpaces(const wchar_t*& cursor);
// Copies the text before delimiter into out and moves the cursor past the delimiter (never past the
// end of the text).
void ReadUntilChar(LString& out, const wchar_t*& cursor, wchar_t delimiter);
