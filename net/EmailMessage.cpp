#include "net/EmailMessage.h"

#include "foundation/files/FileRetry.h"
#include "foundation/text/Base64.h"
#include "foundation/text/LByteString.h"
#include "foundation/text/StringConvert.h"
#include "foundation/threads/LTaskContext.h"
#include "foundation/web/MailText.h"
#include "net/SmtpClient.h"
#include "net/TlsConnection.h"

#include <cstdio>
#include <cstring>
#include <cwchar>
#include <cwctype>

namespace {

constexpr uint32_t kBodySendTimeoutMs = 30000;
constexpr uint32_t kAttachmentSendTimeoutMs = 20000;
constexpr uint32_t kHeaderWordBytes = 780;
// A body line longer than this is broken at its last blank within it.
constexpr uint32_t kBodyLineBytes = 700;
// Base64 goes out in sends of about 16 KB: 215 input blocks of 57 bytes make 215 full lines of 78 bytes.
constexpr uint32_t kAttachmentReadBytes = 57 * 215;
constexpr DWORD kProgressIntervalMs = 500;
constexpr const char* kBoundaryPrefix = "gc0p4Jq0M2Yt08jU534c";
constexpr const char* kMailerLine = "X-Mailer: Quorvel (https://www.qibsoftware.com)\r\n";

bool IsBlank(wchar_t c)
{
    return c == L' ' || c == L'\t';
}

bool IsLetterOrDigit(wchar_t c)
{
    return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9');
}

bool IsLocalPartCharacter(wchar_t c)
{
    return IsLetterOrDigit(c) || (c != 0 && std::wcschr(L".!#$%&'*+-/=?^_{|}~`", c) != nullptr);
}

// Copies the address at text into cursor and moves cursor.next behind its separator.
bool TakeRecipient(RecipientCursor& cursor, const wchar_t* text)
{
    cursor.address[0] = 0;
    cursor.next = nullptr;
    if (!text)
        return false;
    while (IsBlank(*text))
        ++text;
    uint32_t n = 0;
    while (*text && !IsBlank(*text) && *text != L',') {
        if (n < 259)
            cursor.address[n++] = *text;
        ++text;
    }
    cursor.address[n] = 0;
    while (*text >= 1 && *text <= 32)
        ++text;
    if (*text == L',')
        cursor.next = text + 1;
    return n > 0;
}

int SendText(LTaskContext& task, TlsConnection& connection, const char* text, uint32_t timeoutMs)
{
    return connection.SendString(task, text, timeoutMs);
}

// Sends first + field + third; a field holding a line break is refused (2).
int SendField(LTaskContext& task, TlsConnection& connection, const char* first, const char* field, const char* third)
{
    int result = 0;
    SendMailText3(&result, task, connection, first, field, third);
    return result == 0 ? kNetDone : (result == 1 ? kNetStopped : kNetFailed);
}

void CurrentMailDate(char* out, uint32_t outSize)
{
    SYSTEMTIME local = {};
    SYSTEMTIME utc = {};
    GetLocalTime(&local);
    GetSystemTime(&utc);
    FILETIME localTime = {};
    FILETIME utcTime = {};
    SystemTimeToFileTime(&local, &localTime);
    SystemTimeToFileTime(&utc, &utcTime);
    const int64_t difference =
            static_cast<int64_t>((static_cast<uint64_t>(localTime.dwHighDateTime) << 32) | localTime.dwLowDateTime) -
            static_cast<int64_t>((static_cast<uint64_t>(utcTime.dwHighDateTime) << 32) | utcTime.dwLowDateTime);
    // Rounded to whole minutes: the two clock readings lie a moment apart.
    const int64_t minuteTicks = 600000000;
    const int64_t minutes = (difference + (difference >= 0 ? minuteTicks / 2 : -minuteTicks / 2)) / minuteTicks;
    FormatMailDate(local, static_cast<int>(minutes), out, outSize);
}

// The boundary whose text the body does not hold (the last one when all occur).
void ChooseBoundary(const LByteString& body, char* boundary)
{
    for (int i = 0; i < 100; ++i) {
        std::snprintf(boundary, 40, "%s%d", kBoundaryPrefix, i);
        if (!std::strstr(body.Text(), boundary))
            return;
    }
}

// Sends the body (UTF-8) line by line: every line and every piece of a broken line ends in CR LF, and
// one that begins with "." gets a second one, so that no line of the text can end the message.
int SendBody(LTaskContext& task, TlsConnection& connection, const LByteString& body)
{
    const char* text = body.Text();
    const char* end = text + body.length;
    LByteString out;
    while (text < end) {
        const char* lineEnd = text;
        while (lineEnd < end && *lineEnd != '\r' && *lineEnd != '\n')
            ++lineEnd;
        const char* piece = text;
        do {
            const char* pieceEnd = lineEnd;
            if (static_cast<uint32_t>(lineEnd - piece) > kBodyLineBytes) {
                pieceEnd = piece + kBodyLineBytes;
                for (const char* c = piece + kBodyLineBytes; c > piece; --c)
                    if (c[-1] == ' ') {
                        pieceEnd = c;
                        break;
                    }
            }
            out.Free();
            if (*piece == '.')
                out.AppendChar('.');
            out.AppendBytes(piece, static_cast<uint32_t>(pieceEnd - piece));
            out.Append("\r\n");
            const int sent = connection.SendBytes(task, out, kBodySendTimeoutMs);
            if (sent != kNetDone)
                return sent;
            piece = pieceEnd;
        } while (piece < lineEnd);
        // CR LF, a lone CR or a lone LF each end one line.
        text = lineEnd;
        if (text < end && *text == '\r') {
            ++text;
            if (text < end && *text == '\n')
                ++text;
        } else if (text < end) {
            ++text;
        }
    }
    return kNetDone;
}

const char* AttachmentType(const wchar_t* name)
{
    const wchar_t* dot = std::wcsrchr(name, L'.');
    if (dot && _wcsicmp(dot, L".wav") == 0)
        return "audio/wav";
    if (dot && _wcsicmp(dot, L".mp3") == 0)
        return "audio/mpeg";
    return "application/octet-stream";
}

int SendAttachment(LTaskContext& task, TlsConnection& connection, const wchar_t* path, const char* boundary,
                   double start, double share)
{
    const wchar_t* slash = std::wcsrchr(path, L'\\');
    const wchar_t* name = slash ? slash + 1 : path;
    if (const wchar_t* forward = std::wcsrchr(name, L'/'))
        name = forward + 1;
    LByteString nameUtf8;
    WideToUtf8String(nameUtf8, name, static_cast<uint32_t>(std::wcslen(name)));
    char encodedName[kHeaderWordBytes];
    EncodeHeaderWord(nameUtf8.Text(), encodedName, sizeof(encodedName));
    // A name is a header value: a quote or a line break in it would end the field early.
    for (char* c = encodedName; *c; ++c)
        if (*c == '"' || *c == '\r' || *c == '\n')
            *c = '_';

    const HANDLE file = OpenFileWithRetry(path, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING, 1000);
    if (file == INVALID_HANDLE_VALUE)
        return kNetFailed;
    LARGE_INTEGER size = {};
    GetFileSizeEx(file, &size);
    LByteString head;
    head.SetFormatted("\r\n--%s\r\nContent-Type: %s; name=\"%s\"\r\nContent-Transfer-Encoding: base64\r\n"
                      "Content-Disposition: attachment; filename=\"%s\"\r\n\r\n",
                      boundary, AttachmentType(name), encodedName, encodedName);
    int result = connection.SendBytes(task, head, kAttachmentSendTimeoutMs);
    uint8_t* block = static_cast<uint8_t*>(HeapAlloc(GetProcessHeap(), 0, kAttachmentReadBytes));
    if (!block)
        result = kNetFailed;
    uint64_t position = 0;
    DWORD lastProgress = GetTickCount();
    while (result == kNetDone) {
        DWORD got = 0;
        if (!ReadFile(file, block, kAttachmentReadBytes, &got, nullptr)) {
            result = kNetFailed;
            break;
        }
        if (got == 0)
            break;
        result = SendSmtpBase64Line(task, connection, block, got);
        position += got;
        // A stop ends this file quietly; the caller's next check ends the message.
        if (result != kNetDone || task.IsStopRequested())
            break;
        if (GetTickCount() - lastProgress >= kProgressIntervalMs && size.QuadPart > 0) {
            lastProgress = GetTickCount();
            task.SetProgress(start + static_cast<double>(position) * share / static_cast<double>(size.QuadPart));
        }
    }
    if (block)
        HeapFree(GetProcessHeap(), 0, block);
    CloseHandle(file);
    return result;
}

} // namespace

EmailMessage::~EmailMessage()
{
    if (!password.empty())
        SecureZeroMemory(&password[0], password.size() * sizeof(wchar_t));
}

bool FirstRecipient(RecipientCursor& cursor, const wchar_t* recipients)
{
    return TakeRecipient(cursor, recipients);
}

bool NextRecipient(RecipientCursor& cursor)
{
    return cursor.next && TakeRecipient(cursor, cursor.next);
}

bool IsValidEmailAddress(const wchar_t* address)
{
    if (!address)
        return false;
    const size_t length = std::wcslen(address);
    const wchar_t* at = std::wcschr(address, L'@');
    if (length > 320 || !at)
        return false;
    const size_t localLength = static_cast<size_t>(at - address);
    if (localLength < 1 || localLength > 64 || address[0] == L'.' || at[-1] == L'.')
        return false;
    for (const wchar_t* c = address; c < at; ++c)
        if (!IsLocalPartCharacter(*c) || (c[0] == L'.' && c + 1 < at && c[1] == L'.'))
            return false;
    const wchar_t* domain = at + 1;
    const size_t domainLength = std::wcslen(domain);
    if (domainLength < 1 || domainLength > 255)
        return false;
    if (!IsLetterOrDigit(domain[0]) || !IsLetterOrDigit(domain[domainLength - 1]))
        return false;
    if (!std::wcschr(domain, L'.') || std::wcsstr(domain, L".."))
        return false;
    for (const wchar_t* c = domain; *c; ++c)
        if (!IsLetterOrDigit(*c) && *c != L'-' && *c != L'.')
            return false;
    return true;
}

bool IsValidRecipientList(const wchar_t* recipients)
{
    if (!recipients)
        return false;
    const wchar_t* text = recipients;
    for (;;) {
        while (IsBlank(*text))
            ++text;
        const wchar_t* start = text;
        while (*text && !IsBlank(*text) && *text != L',')
            ++text;
        const std::wstring address(start, static_cast<size_t>(text - start));
        if (!IsValidEmailAddress(address.c_str()))
            return false;
        while (IsBlank(*text))
            ++text;
        if (*text == 0)
            return true;
        if (*text != L',')
            return false;
        ++text;
    }
}

void EncodeHeaderWord(const char* utf8, char* out, uint32_t outSize)
{
    if (!out || outSize == 0)
        return;
    out[0] = 0;
    if (!utf8)
        return;
    bool wide = false;
    for (const unsigned char* c = reinterpret_cast<const unsigned char*>(utf8); *c; ++c)
        if (*c >= 128)
            wide = true;
    if (!wide) {
        std::snprintf(out, outSize, "%s", utf8);
        return;
    }
    // Every byte outside the printable ASCII letters is escaped; a cut falls between characters and
    // keeps the closing "?=".
    LByteString word;
    word.Append("=?utf-8?q?");
    static const char kHex[] = "0123456789ABCDEF";
    const unsigned char* c = reinterpret_cast<const unsigned char*>(utf8);
    while (*c) {
        uint32_t units = 1;
        while (c[units] && (c[units] & 0xC0) == 0x80)
            ++units;
        LByteString piece;
        for (uint32_t i = 0; i < units; ++i) {
            const unsigned char byte = c[i];
            if (byte < 33 || byte > 126 || byte == '?' || byte == '_' || byte == '=') {
                const char escape[4] = {'=', kHex[byte >> 4], kHex[byte & 15], 0};
                piece.Append(escape);
            } else {
                piece.AppendChar(static_cast<char>(byte));
            }
        }
        if (word.length + piece.length + 3 > outSize)
            break;
        word.Append(piece);
        c += units;
    }
    word.Append("?=");
    std::snprintf(out, outSize, "%s", word.Text());
}

void FormatMailDate(const SYSTEMTIME& local, int offsetMinutes, char* out, uint32_t outSize)
{
    static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const int offset = offsetMinutes < 0 ? -offsetMinutes : offsetMinutes;
    std::snprintf(out, outSize, "%s, %.2d %s 20%.2d %.2d:%.2d:%.2d %s%.2d%.2d", kDays[local.wDayOfWeek % 7], local.wDay,
                  kMonths[(local.wMonth + 11) % 12], local.wYear % 100, local.wHour, local.wMinute, local.wSecond,
                  offsetMinutes < 0 ? "-" : "+", offset / 60, offset % 60);
}

int WriteMimeMessage(LTaskContext& task, const EmailMessage& message, TlsConnection& connection, const char* sender)
{
    task.SetProgress(0.2);
    task.SetStatusText(L"Sending Message Text", 1);
    LByteString recipients;
    WideToUtf8String(recipients, message.recipients.c_str(), static_cast<uint32_t>(message.recipients.size()));
    // A line break in the subject would start a header of its own.
    std::wstring subject = message.subject;
    for (wchar_t& c : subject)
        if (c == L'\r' || c == L'\n')
            c = L' ';
    LByteString subjectUtf8;
    WideToUtf8String(subjectUtf8, subject.c_str(), static_cast<uint32_t>(subject.size()));
    char encodedSubject[kHeaderWordBytes];
    EncodeHeaderWord(subjectUtf8.Text(), encodedSubject, sizeof(encodedSubject));
    char date[64];
    CurrentMailDate(date, sizeof(date));

    int result = SendText(task, connection, "MIME-Version: 1.0\r\n", kAttachmentSendTimeoutMs);
    if (result == kNetDone)
        result = SendField(task, connection, "From: ", sender, "\r\n");
    if (result == kNetDone)
        result = SendField(task, connection, "To: ", recipients.Text(), "\r\n");
    if (result == kNetDone)
        result = SendField(task, connection, "Subject: ", encodedSubject, "\r\n");
    if (result == kNetDone)
        result = SendField(task, connection, "Date: ", date, "\r\n");
    if (result == kNetDone)
        result = SendText(task, connection, kMailerLine, kAttachmentSendTimeoutMs);
    if (result != kNetDone)
        return result;

    LByteString body;
    WideToUtf8String(body, message.body.c_str(), static_cast<uint32_t>(message.body.size()));
    constexpr const char* kTextType = "Content-Type: text/plain; charset=\"utf-8\"\r\n\r\n";
    if (message.attachments.empty()) {
        result = SendText(task, connection, kTextType, kAttachmentSendTimeoutMs);
        return result == kNetDone ? SendBody(task, connection, body) : result;
    }
    char boundary[40];
    ChooseBoundary(body, boundary);
    LByteString head;
    head.SetFormatted("Content-Type: multipart/mixed; boundary=%s\r\n\r\n--%s\r\n%s", boundary, boundary, kTextType);
    result = connection.SendBytes(task, head, kAttachmentSendTimeoutMs);
    if (result == kNetDone)
        result = SendBody(task, connection, body);
    if (result != kNetDone)
        return result;
    task.SetProgress(0.3);
    task.SetStatusText(L"Sending Message Attachment(s)", 1);
    const double share = 0.6 / static_cast<double>(message.attachments.size());
    double start = 0.3;
    for (const std::wstring& path : message.attachments) {
        result = SendAttachment(task, connection, path.c_str(), boundary, start, share);
        if (result != kNetDone)
            return result;
        if (task.IsStopRequested())
            return kNetStopped;
        start += share;
    }
    LByteString tail;
    tail.SetFormatted("\r\n--%s--\r\n", boundary);
    return connection.SendBytes(task, tail, kAttachmentSendTimeoutMs);
}
