// Sending a project by e-mail: the message record, the choice of route (the mail client, a mailto:
// link, SMTP) and the checks of the e-mail dialog. The routes themselves belong to the network layer;
// they are reached through a table whose stand-ins fail until that layer installs its own.
#pragma once

#include <string>

class LTaskContext;

struct EmailMessage {
    // One attachment at most: the path given, or none.
    EmailMessage(const wchar_t* recipient, const wchar_t* subject, const wchar_t* body, const wchar_t* attachment);

    std::wstring recipient;
    std::wstring subject;
    std::wstring body;
    std::wstring attachment;
    wchar_t replyTo[260] = {}; // "Email" "ReplyToEmail"
    bool HasAttachment() const { return !attachment.empty(); }
};

struct SmtpSettings {
    std::wstring host;
    std::wstring userName;
    std::wstring password;
    bool sendDirect = true;
    bool useSsl = false;
};

// 0 sent, 1 cancelled, 2 failed.
struct EmailRoutes {
    int (*mailClient)(LTaskContext* task, const EmailMessage& message);
    // Opens a mailto: link for the message; true when opened.
    bool (*mailto)(const EmailMessage& message);
    int (*smtp)(LTaskContext* task, const EmailMessage& message, const SmtpSettings& settings);
};
// Installs the routes (null puts the failing stand-ins back); answers the previous table.
const EmailRoutes* SetEmailRoutes(const EmailRoutes* routes);

constexpr const wchar_t* kMapiFailedMessage =
        L"Couldn't send email using MAPI. Please ensure that you have installed an email application that supports "
        L"MAPI (e.g., Microsoft Outlook), and have configured an email account in that application.";

// The SMTP settings of "Email": host, user and password only with "UseSMTPHost"; with a stored
// password TLS is required before the password is sent, whatever "UseSSL" says.
SmtpSettings ReadSmtpSettings();
// Sends through the mail client when "Email" "UseMAPI" (default true), else SMTP. A failed mail client
// on Windows 10 and later without an attachment opens a mailto: link instead and counts as sent.
// isWindows10 null asks the system. Answers 0 sent, 1 cancelled, 2 failed.
int SendEmail(LTaskContext* task, const EmailMessage& message, bool (*isWindows10)() = nullptr);

// The e-mail dialog's OK: the refusal shown at the address field, or null when the address is there.
const wchar_t* CheckEmailAddress(const wchar_t* address);
// The body as it is sent: the product's credit line appended.
std::wstring EmailBodyWithCredit(const wchar_t* body);
