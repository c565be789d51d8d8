// Line sending and the domain of an address for the e-mail sender.
#pragma once

#include "foundation/web/NetConnection.h"

// Result of SendMailText3 when the inserted field holds a line break (the mail header it would forge
// is refused, nothing is sent).
constexpr int kMailTextRefused = ERROR_INVALID_PARAMETER;

// Sends the text's bytes (no terminator) with a time-out of 20 seconds; the result code goes through
// result, which is returned.
int* SendMailText(int* result, LTaskContext& task, NetConnection& connection, const char* text);
// Sends first, second and third as one text, never cut (so a closing CR LF always goes out). second is
// the field taken from the user: when it holds CR or LF nothing is sent and the result is
// kMailTextRefused.
int* SendMailText3(int* result, LTaskContext& task, NetConnection& connection, const char* first, const char* second,
                   const char* third);
// The part after the last at sign into out (260 characters, at most 259 kept); false, out untouched,
// without an at sign, and false when that part is empty.
bool GetMailDomain(const wchar_t* address, wchar_t* out);
