// The e-mail the editor sends when a picture is shared by mail: recipients, reply address, subject,
// text and attached files, with the mail-server settings of the moment. Also the address rules and the
// MIME text the SMTP client writes after "DATA".
#pragma once

#include "net/Sockets.h"

#include <cstdint>
#include <string>
#include <vector>

class LTaskContext;
class TlsConnection;

struct EmailMessage {
    EmailMessage() = default;
    // The password does not outlive the record in memory.
    ~EmailMessage();
    EmailMessage(const EmailMessage& other) = default;
    EmailMessage& operator=(const EmailMessage& other) = default;

    // Addresses separated by commas (spaces and tabs around them allowed).
    std::wstring recipients;
    // The reply-to address; may be empty.
    std::wstring from;
    std::wstring subject;
    std::wstring body;
    std::vector<std::wstring> attachments;
    // The SMTP server, optionally "host:port"; empty for direct delivery.
    std::wstring mailHost;
    // Empty when the server needs no sign-in.
    std::wstring userName;
    std::wstring password;
    // When the mail host cannot be reached, deliver to the recipients' mail exchangers.
    bool allowDirect = true;
    // Use STARTTLS when the server offers it.
    bool useTls = false;
};

// Iterates over the addresses of a recipients text. An address runs up to the next space, tab or
// comma; another one follows only when a comma comes after the blanks behind it.
struct RecipientCursor {
    const wchar_t* next = nullptr;
    wchar_t address[260] = {};
};
// The first address into cursor.address (at most 259 characters kept); false for an empty list.
bool FirstRecipient(RecipientCursor& cursor, const wchar_t* recipients);
bool NextRecipient(RecipientCursor& cursor);

bool IsValidEmailAddress(const wchar_t* address);
// True when every comma-separated address is valid and nothing else follows.
bool IsValidRecipientList(const wchar_t* recipients);

// RFC 2047 "Q" word of a UTF-8 text holding a byte of 128 or more, else the text itself; cut to
// outSize bytes (terminator included).
void EncodeHeaderWord(const char* utf8, char* out, uint32_t outSize);

// The "Date:" value for a local time and its offset from UTC in minutes (east positive).
void FormatMailDate(const SYSTEMTIME& local, int offsetMinutes, char* out, uint32_t outSize);

// Sends the MIME text of the message over the connection (headers, body, base64 attachments). An
// attachment that cannot be read fails the send (2); nothing is sent after it.
int WriteMimeMessage(LTaskContext& task, const EmailMessage& message, TlsConnection& connection, const char* sender);
