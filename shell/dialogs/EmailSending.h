// Sending a project by e-mail: the message as the settings make it, the choice of route (the mail
// client, a mailto: link, SMTP) and the checks of the e-mail dialog. The routes are the network layer's;
// tests put fakes in their place through the table.
#pragma once

#include "net/EmailMessage.h"

#include <string>

class LTaskContext;

// 0 sent, 1 cancelled, 2 failed.
struct EmailRoutes {
    int (*mailClient)(LTaskContext& task, const EmailMessage& message);
    // Opens a mailto: link for the message; true when opened.
    bool (*mailto)(const EmailMessage& message);
    int (*smtp)(LTaskContext& task, const EmailMessage& message);
};
// Installs the routes (null puts the network's own back); answers the previous table.
const EmailRoutes* SetEmailRoutes(const EmailRoutes* routes);

constexpr const wchar_t* kMapiFailedMessage =
        L"Couldn't send email using MAPI. Please ensure that you have installed an email application that supports "
        L"MAPI (e.g., Microsoft Outlook), and have configured an email account in that application.";

// The message to a recipient with one attachment at most (null or empty: none); the reply address is
// "Email" "ReplyToEmail".
EmailMessage ComposeEmail(const wchar_t* recipient, const wchar_t* subject, const wchar_t* body,
                          const wchar_t* attachment);
// The server settings of "Email" into the message: host, user and password (decrypted) only with
// "UseSMTPHost" (default on), "SendDirect" as the fallback and "UseSSL" as the TLS wish; without
// "UseSMTPHost" no host, direct delivery on, TLS off.
void ReadSmtpSettings(EmailMessage& message);
// Sends through the mail client when "Email" "UseMAPI" (default true), else SMTP with the settings read
// into the message. A failed mail client on Windows 10 and later without an attachment opens a mailto:
// link instead and counts as sent. isWindows10 null asks the system. Answers 0 sent, 1 cancelled, 2 failed.
int SendEmail(LTaskContext* task, EmailMessage& message, bool (*isWindows10)() = nullptr);

// The e-mail dialog's OK: the refusal shown at the address field, or null when the address is there.
const wchar_t* CheckEmailAddress(const wchar_t* address);
// The body as it is sent: the product's credit line appended.
std::wstring EmailBodyWithCredit(const wchar_t* body);
