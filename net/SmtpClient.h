// Sending an e-mail itself: through the SMTP server of the e-mail settings (STARTTLS or implicit TLS on
// port 465, AUTH LOGIN) or directly to each recipient domain's mail exchanger. Runs in the share
// command's progress task and reports every refusal by a server through the task's error report.
#pragma once

#include "net/EmailMessage.h"

#include <cstdint>

class LTaskContext;
class TlsConnection;

// One SMTP session per call (one per recipient for direct delivery): 0 sent, 1 stopped, 2 failed.
// A user name signs in only over TLS: the server's STARTTLS is used whenever a user name is set, and a
// server that offers no TLS is refused before the password would travel.
int SendEmailSmtp(LTaskContext& task, const EmailMessage& message);

// Reads one reply (its continuation lines too): code is the number of its last line, text (when given,
// 260 bytes) what follows the reply's first ":" without carriage returns. Reads of at most 512 bytes,
// 60,000 ms each.
int ReadSmtpReply(LTaskContext& task, TlsConnection& connection, int& code, char* text);
// The same for the answer to EHLO (40,000 ms per read); startTls tells whether "STARTTLS" occurs in it.
int ReadEhloReply(LTaskContext& task, TlsConnection& connection, bool& startTls, int& code);
// Base64 of the bytes in lines of at most 76 characters, each followed by CR LF.
int SendSmtpBase64Line(LTaskContext& task, TlsConnection& connection, const void* bytes, uint32_t count);
