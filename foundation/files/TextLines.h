// Reading text files line by line, one byte at a time (for small files only).
//
// A CR or LF ends a line; a following byte that is the other break character (CR LF, LF CR) belongs
// to the same break, anything else (even the same break character again) starts the next line. The
// break is never stored. Every reader answers true when a break ended the line (also for an empty
// line) and, at the end of the file, true only when some bytes were read.
#pragma once

class LByteString;
class LFile;
class LString;

// The line's bytes into out, without limit.
bool ReadTextLineA(LFile& file, LByteString& out);
// At most 1,039 bytes of the line into a 1,040-byte buffer (the rest of the line is read and dropped).
bool ReadTextLineRawA(LFile& file, char* buffer);
// ReadTextLineA decoded from UTF-8; an empty string when nothing was read.
bool ReadTextLine(LFile& file, LString& out);
// ReadTextLineRawA decoded from UTF-8 into a 260-character buffer.
bool ReadTextLineToBuffer(LFile& file, wchar_t* buffer);

constexpr int kRawLineBytes = 1040;
