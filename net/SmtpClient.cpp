#include "net/SmtpClient.h"

#include "foundation/text/Base64.h"
#include "foundation/text/LByteString.h"
#include "foundation/text/StringConvert.h"
#include "foundation/text/TextHelpers.h"
#include "foundation/threads/LTaskContext.h"
#include "foundation/web/MailText.h"
#include "net/NetEnvironment.h"
#include "net/TlsConnection.h"

#include <wininet.h>

#include <cstdlib>
#include <cstring>
#include <cwchar>

namespace {

constexpr uint32_t kCommandTimeoutMs = 20000;
constexpr uint32_t kReplyTimeoutMs = 60000;
constexpr uint32_t kEhloReplyTimeoutMs = 40000;
constexpr uint32_t kReplyReadBytes = 512;
// A reply longer than this is no SMTP reply: the session ends instead of reading for ever.
constexpr uint32_t kMaxReplyBytes = 65536;
constexpr DWORD kDirectRetryWaitMs = 5000;
constexpr const wchar_t* kEncryptionRequired =
        L"Encryption required for requested Email server. Please check your Email Settings.";
constexpr const wchar_t* kNoSecureConnection = L"Could not create secure connection to server.";
constexpr const wchar_t* kInvalidRecipient = L"Invalid email address to send to: %s";

int ReadReply(LTaskContext& task, TlsConnection& connection, uint32_t timeoutMs, int& code, LByteString& reply)
{
    code = 0;
    reply.Free();
    char line[259];
    uint32_t lineLength = 0;
    char piece[kReplyReadBytes];
    for (;;) {
        uint32_t got = 0;
        const int read = connection.Receive(task, piece, sizeof(piece), got, timeoutMs);
        if (read != kNetDone)
            return read;
        if (got == 0)
            return kNetFailed;
        for (uint32_t i = 0; i < got; ++i) {
            const char c = piece[i];
            if (reply.length < kMaxReplyBytes)
                reply.AppendChar(c);
            else
                return kNetFailed;
            if (c != '\n') {
                if (lineLength < sizeof(line) - 1)
                    line[lineLength++] = c;
                continue;
            }
            line[lineLength] = 0;
            // A line without "-" in its fourth place is the last one.
            if (lineLength < 4 || line[3] != '-') {
                code = std::atoi(line);
                return kNetDone;
            }
            lineLength = 0;
        }
    }
}

// What follows the reply's first ":" without carriage returns, into 260 bytes.
void ReplyText(const LByteString& reply, char* text)
{
    text[0] = 0;
    const char* colon = std::strchr(reply.Text(), ':');
    if (!colon)
        return;
    uint32_t n = 0;
    for (const char* c = colon + 1; *c && n < 259; ++c)
        if (*c != '\r')
            text[n++] = *c;
    // The last line's own line feed is no part of the text.
    while (n > 0 && text[n - 1] == '\n')
        --n;
    text[n] = 0;
}

int Command(LTaskContext& task, TlsConnection& connection, const char* text)
{
    return connection.SendString(task, text, kCommandTimeoutMs);
}

// Sends first + field + third as one command; a field with a line break is refused (2).
int CommandWithField(LTaskContext& task, TlsConnection& connection, const char* first, const char* field,
                     const char* third)
{
    int result = 0;
    SendMailText3(&result, task, connection, first, field, third);
    return result == kNetDone || result == kNetStopped ? result : kNetFailed;
}

// The sending of one message over a connected server, from the greeting to QUIT.
class SmtpSession {
public:
    SmtpSession(LTaskContext& task, const EmailMessage& message, TlsConnection& connection)
            : m_task(task), m_message(message), m_connection(connection)
    {}

    int Run(bool configuredServer, bool implicitTls);

private:
    int Greet(bool readOffer, bool& offered, int& code);
    int SignIn(bool& failed);
    // Reports the message through the task; the session's result is then 2.
    template <typename... Arguments>
    int Fail(const wchar_t* format, Arguments... arguments)
    {
        m_task.ReportErrorF(format, arguments...);
        return kNetFailed;
    }

    LTaskContext& m_task;
    const EmailMessage& m_message;
    TlsConnection& m_connection;
    LByteString m_reply;
};

int SmtpSession::Greet(bool readOffer, bool& offered, int& code)
{
    wchar_t local[260];
    GetLocalHostName(local);
    LUtf8Text name(local);
    // The user name's sign-in and TLS both need the server's extensions, which only EHLO lists.
    const bool extended = !m_message.userName.empty() || readOffer;
    int result = CommandWithField(m_task, m_connection, extended ? "EHLO " : "HELO ", name.text, "\r\n");
    if (result != kNetDone)
        return result;
    offered = false;
    if (readOffer)
        return ReadEhloReply(m_task, m_connection, offered, code);
    return ReadSmtpReply(m_task, m_connection, code, nullptr);
}

int SmtpSession::SignIn(bool& failed)
{
    failed = false;
    // The password never travels in the clear.
    if (!m_connection.IsSecured()) {
        failed = true;
        return Fail(kEncryptionRequired);
    }
    int code = 0;
    int result = Command(m_task, m_connection, "AUTH LOGIN\r\n");
    if (result == kNetDone)
        result = ReadSmtpReply(m_task, m_connection, code, nullptr);
    if (result == kNetDone && code == 503) {
        // The server wants EHLO before AUTH.
        bool offered = false;
        result = Greet(true, offered, code);
        if (result == kNetDone && code == 250) {
            result = Command(m_task, m_connection, "AUTH LOGIN\r\n");
            if (result == kNetDone)
                result = ReadSmtpReply(m_task, m_connection, code, nullptr);
        }
    }
    if (result != kNetDone)
        return result;
    if (code == 530) {
        failed = true;
        return Fail(kEncryptionRequired);
    }
    if (code != 334)
        return kNetDone;
    LByteString user;
    WideToUtf8String(user, m_message.userName.c_str(), static_cast<uint32_t>(m_message.userName.size()));
    result = SendSmtpBase64Line(m_task, m_connection, user.Text(), user.length);
    if (result == kNetDone)
        result = ReadSmtpReply(m_task, m_connection, code, nullptr);
    if (result != kNetDone || code != 334)
        return result;
    LByteString password;
    WideToUtf8String(password, m_message.password.c_str(), static_cast<uint32_t>(m_message.password.size()));
    result = SendSmtpBase64Line(m_task, m_connection, password.Text(), password.length);
    if (password.length)
        SecureZeroMemory(password.characters, password.length);
    if (result == kNetDone)
        result = ReadSmtpReply(m_task, m_connection, code, nullptr);
    if (result != kNetDone)
        return result;
    if (code != 235) {
        failed = true;
        return Fail(L"Email authentication username or password not accepted (%d): %s", code,
                    m_message.recipients.c_str());
    }
    return kNetDone;
}

int SmtpSession::Run(bool configuredServer, bool implicitTls)
{
    m_task.SetProgress(0.1);
    m_task.SetStatusText(L"Connected to server", 1);
    if (implicitTls && !m_connection.StartTls())
        return Fail(kNoSecureConnection);
    int code = 0;
    int result = ReadSmtpReply(m_task, m_connection, code, nullptr);
    if (result != kNetDone)
        return result;
    if (code != 220)
        return Fail(L"Mail server not responding: %s (%d)", m_message.recipients.c_str(), code);

    // A user name wants TLS whatever the setting says: its password goes only over a secured line.
    const bool wantTls = m_message.useTls || !m_message.userName.empty();
    bool offered = false;
    result = Greet(implicitTls || wantTls, offered, code);
    if (result != kNetDone)
        return result;
    if (code == 504)
        return Fail(L"Mail host server error (HELO not accepted, error code 504) for destination email %s - usually "
                    L"this means the email address is not valid.",
                    m_message.recipients.c_str());
    if (code != 250)
        return Fail(L"Mail host server error (HELO not accepted): %d emailto: %s", code, m_message.recipients.c_str());

    if (!implicitTls && offered && wantTls) {
        result = Command(m_task, m_connection, "STARTTLS\r\n");
        if (result == kNetDone)
            result = ReadSmtpReply(m_task, m_connection, code, nullptr);
        if (result != kNetDone)
            return result;
        if (code == 220) {
            if (!m_connection.StartTls())
                return Fail(kNoSecureConnection);
            result = Greet(true, offered, code);
            if (result != kNetDone)
                return result;
        }
    }

    if (configuredServer && !m_message.userName.empty()) {
        bool failed = false;
        result = SignIn(failed);
        if (result != kNetDone || failed)
            return result == kNetDone ? kNetFailed : result;
    }

    // The sender: the reply address, else a name at the server or at the recipient's domain.
    LByteString sender;
    if (!m_message.from.empty()) {
        WideToUtf8String(sender, m_message.from.c_str(), static_cast<uint32_t>(m_message.from.size()));
    } else {
        wchar_t domain[260] = {};
        if (configuredServer)
            ParseHostPortW(m_message.mailHost.c_str(), 0, domain);
        else if (!GetMailDomain(m_message.recipients.c_str(), domain))
            return Fail(kInvalidRecipient, m_message.recipients.c_str());
        LUtf8Text domainUtf8(domain);
        sender.SetFormatted("Quorvel@%s", domainUtf8.text);
    }
    char text[260];
    result = CommandWithField(m_task, m_connection, "MAIL FROM:<", sender.Text(), ">\r\n");
    if (result == kNetDone)
        result = ReadReply(m_task, m_connection, kReplyTimeoutMs, code, m_reply);
    if (result != kNetDone)
        return result;
    if (code != 250) {
        ReplyText(m_reply, text);
        LWideText senderWide(sender.Text());
        LWideText textWide(text);
        return Fail(
                L"Mail host server error (MAIL FROM not accepted). Please check your Email Settings. %s - (%d - %s)",
                senderWide.text, code, textWide.text);
    }

    int accepted = 0;
    RecipientCursor cursor;
    for (bool more = FirstRecipient(cursor, m_message.recipients.c_str()); more; more = NextRecipient(cursor)) {
        LUtf8Text address(cursor.address);
        result = CommandWithField(m_task, m_connection, "RCPT TO:<", address.text, ">\r\n");
        if (result == kNetDone)
            result = ReadSmtpReply(m_task, m_connection, code, nullptr);
        if (result != kNetDone)
            return result;
        if (code == 250 || code == 251)
            ++accepted;
    }
    if (accepted == 0) {
        if (m_task.IsStopRequested())
            return kNetStopped;
        return Fail(L"Error while trying to send email. Email address may be wrong or your SMTP server may require a "
                    L"username or password. Please check address again and see Email Settings. (%d): %s",
                    code, m_message.recipients.c_str());
    }

    m_task.EndMarquee();
    result = Command(m_task, m_connection, "DATA\r\n");
    if (result == kNetDone)
        result = ReadSmtpReply(m_task, m_connection, code, nullptr);
    if (result != kNetDone)
        return result;
    if (code != 354)
        return Fail(L"Mail host server error (DATA not accepted)");
    result = WriteMimeMessage(m_task, m_message, m_connection, sender.Text());
    if (result != kNetDone)
        return result;
    if (m_task.IsStopRequested())
        return kNetStopped;
    result = Command(m_task, m_connection, "\r\n.\r\n");
    if (result == kNetDone)
        result = ReadReply(m_task, m_connection, kReplyTimeoutMs, code, m_reply);
    if (result != kNetDone)
        return result;
    if (code == 250) {
        m_task.SetProgress(0.95);
        m_task.SetStatusText(L"Email sent", 1);
        result = Command(m_task, m_connection, "QUIT\r\n");
        if (result == kNetDone)
            result = ReadSmtpReply(m_task, m_connection, code, nullptr);
        // The message is delivered: only a stop during the farewell changes the result.
        return result == kNetStopped ? kNetStopped : kNetDone;
    }
    if (m_task.IsStopRequested())
        return kNetStopped;
    ReplyText(m_reply, text);
    LWideText textWide(text);
    switch (code) {
    case 550:
        return Fail(L"The recipient's email server does not allow email to be received in this manner.  Please use an "
                    L"SMTP account for sending email to this address. emailto: %s mailhost: %s error: %s",
                    m_message.recipients.c_str(), m_message.mailHost.c_str(), textWide.text);
    case 552:
        return Fail(L"The email exceeds the size limits set for this account. (Subject %s)", m_message.subject.c_str());
    case 554:
        return Fail(L"The recipient's email server rejected this email because of an unspecified reason.  Try using an "
                    L"SMTP account for sending email to this address.");
    default:
        return Fail(L"Mail host server error (data terminator not accepted) emailto: %s mailhost: %s error: %d",
                    m_message.recipients.c_str(), m_message.mailHost.c_str(), code);
    }
}

// Delivery to the mail exchanger of one recipient's domain, with one more try after 5 seconds.
int DeliverDirect(LTaskContext& task, const EmailMessage& message)
{
    wchar_t domain[260] = {};
    if (!GetMailDomain(message.recipients.c_str(), domain)) {
        task.ReportErrorF(kInvalidRecipient, message.recipients.c_str());
        return kNetFailed;
    }
    sockaddr_in address = {};
    ResolveMailExchanger(domain, address);
    TlsConnection connection;
    int result = connection.ConnectAddress(task, domain, address);
    if (result == kNetFailed) {
        if (task.Sleep(kDirectRetryWaitMs) == LWaitStopped)
            return kNetStopped;
        result = connection.ConnectAddress(task, domain, address);
    }
    if (result == kNetStopped)
        return kNetStopped;
    if (result != kNetDone) {
        if (!message.mailHost.empty())
            task.ReportErrorF(L"Unable to connect to either mail server \"%s\" or the mail server at \"%s\".",
                              message.mailHost.c_str(), domain);
        else
            task.ReportErrorF(L"Unable to connect to mail server \"%s\".", domain);
        return kNetFailed;
    }
    SmtpSession session(task, message, connection);
    return session.Run(false, false);
}

int SendToServerOrDirect(LTaskContext& task, const EmailMessage& message)
{
    wchar_t status[300];
    _snwprintf(status, 299, L"To: %.259ls", message.recipients.c_str());
    status[299] = 0;
    task.SetStatusText(status, 0);
    task.SetStatusText(L"Connecting to server", 1);
    task.SetProgress(0);

    if (!message.mailHost.empty()) {
        wchar_t host[260];
        const uint16_t explicitPort = ParseHostPortW(message.mailHost.c_str(), 0, host);
        HostAddressList list;
        ParseHostAddressesW(message.mailHost.c_str(), 587, list);
        bool implicitTls = list.port == 465;
        TlsConnection connection;
        int result = connection.ConnectAddresses(task, list, host);
        if (result == kNetFailed && explicitPort == 0) {
            ParseHostAddressesW(message.mailHost.c_str(), 25, list);
            implicitTls = false;
            result = connection.ConnectAddresses(task, list, host);
        }
        if (result == kNetStopped)
            return kNetStopped;
        if (result == kNetDone) {
            SmtpSession session(task, message, connection);
            return session.Run(true, implicitTls);
        }
        if (!message.allowDirect) {
            task.ReportErrorF(L"Unable to connect to mail server \"%s\" when sending an email to \"%s\".",
                              message.mailHost.c_str(), message.recipients.c_str());
            return kNetFailed;
        }
    }
    RecipientCursor cursor;
    if (!FirstRecipient(cursor, message.recipients.c_str()))
        return kNetFailed;
    if (!cursor.next)
        return DeliverDirect(task, message);
    // One session per recipient, each reporting its own failures; the last one's result counts.
    int result = kNetFailed;
    EmailMessage single = message;
    for (bool more = true; more; more = NextRecipient(cursor)) {
        if (task.IsStopRequested())
            return kNetStopped;
        single.recipients = cursor.address;
        result = DeliverDirect(task, single);
        if (result == kNetStopped)
            return kNetStopped;
    }
    return result;
}

} // namespace

int ReadSmtpReply(LTaskContext& task, TlsConnection& connection, int& code, char* text)
{
    LByteString reply;
    const int result = ReadReply(task, connection, kReplyTimeoutMs, code, reply);
    if (text)
        ReplyText(reply, text);
    return result;
}

int ReadEhloReply(LTaskContext& task, TlsConnection& connection, bool& startTls, int& code)
{
    LByteString reply;
    const int result = ReadReply(task, connection, kEhloReplyTimeoutMs, code, reply);
    startTls = result == kNetDone && std::strstr(reply.Text(), "STARTTLS") != nullptr;
    return result;
}

int SendSmtpBase64Line(LTaskContext& task, TlsConnection& connection, const void* bytes, uint32_t count)
{
    LByteString lines;
    EncodeBase64(lines, bytes, count, 0);
    if (count && lines.IsEmpty())
        return kNetFailed;
    // Lines between end in CR LF; the last, partial one is given its own.
    if (lines.IsEmpty() || lines.Text()[lines.length - 1] != '\n')
        lines.Append("\r\n");
    const int result = connection.SendBytes(task, lines, kCommandTimeoutMs);
    if (lines.length)
        SecureZeroMemory(lines.characters, lines.length);
    return result;
}

int SendEmailSmtp(LTaskContext& task, const EmailMessage& message)
{
    task.BeginMarquee();
    int result = kNetFailed;
    if (message.recipients.find_first_not_of(L" \t,") == std::wstring::npos) {
        task.ReportError(L"No recipients listed to receive email.");
    } else if (!IsValidRecipientList(message.recipients.c_str())) {
        task.ReportErrorF(kInvalidRecipient, message.recipients.c_str());
    } else if (!message.from.empty() && !IsValidRecipientList(message.from.c_str())) {
        task.ReportError(L"Please enter a valid reply-to email address.");
    } else if (message.mailHost.find_first_of(L"\r\n") != std::wstring::npos) {
        task.ReportErrorF(L"Unable to connect to mail server \"%s\" when sending an email to \"%s\".",
                          message.mailHost.c_str(), message.recipients.c_str());
    } else {
        // A dial-up line is brought up for the session and hung up after it.
        const bool dialled = !IsInternetConnected() &&
                             InternetAutodial(INTERNET_AUTODIAL_FORCE_ONLINE | INTERNET_AUTODIAL_FORCE_UNATTENDED,
                                              GetDesktopWindow());
        result = SendToServerOrDirect(task, message);
        if (dialled)
            InternetAutodialHangup(0);
    }
    task.EndMarquee();
    return result;
}
