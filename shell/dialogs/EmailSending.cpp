#include "shell/dialogs/EmailSending.h"

#include "foundation/settings/EncryptedSettings.h"
#include "foundation/settings/LSettings.h"
#include "foundation/system/WindowsVersion.h"
#include "foundation/threads/LNullTaskContext.h"
#include "foundation/threads/LTaskContext.h"
#include "net/MailClient.h"
#include "net/SmtpClient.h"

#include <cwchar>

namespace {

constexpr const wchar_t* kEmailSection = L"Email";

int NetMailClient(LTaskContext& task, const EmailMessage& message)
{
    return SendEmailViaMailClient(task, message.recipients.c_str(), message.subject.c_str(), message.body.c_str(),
                                  message.attachments.data(), static_cast<uint32_t>(message.attachments.size()));
}
bool NetMailto(const EmailMessage& message)
{
    return OpenMailtoLink(message.subject.c_str(), message.recipients.c_str(), message.body.c_str());
}
const EmailRoutes kNetEmailRoutes = {NetMailClient, NetMailto, SendEmailSmtp};
const EmailRoutes* g_emailRoutes = &kNetEmailRoutes;

std::wstring ReadEmailText(const wchar_t* name)
{
    wchar_t text[260] = {};
    ReadSettingString(kEmailSection, name, L"", text);
    return text;
}

} // namespace

EmailMessage ComposeEmail(const wchar_t* recipient, const wchar_t* subject, const wchar_t* body,
                          const wchar_t* attachment)
{
    EmailMessage message;
    message.recipients = recipient ? recipient : L"";
    message.subject = subject ? subject : L"";
    message.body = body ? body : L"";
    if (attachment && attachment[0])
        message.attachments.push_back(attachment);
    message.from = ReadEmailText(L"ReplyToEmail");
    return message;
}

const EmailRoutes* SetEmailRoutes(const EmailRoutes* routes)
{
    const EmailRoutes* old = g_emailRoutes;
    g_emailRoutes = routes ? routes : &kNetEmailRoutes;
    return old;
}

void ReadSmtpSettings(EmailMessage& message)
{
    message.mailHost.clear();
    message.userName.clear();
    message.password.clear();
    message.allowDirect = true;
    message.useTls = false;
    if (!ReadSettingBool(kEmailSection, L"UseSMTPHost", true))
        return;
    message.mailHost = ReadEmailText(L"MailSMTPHost");
    message.userName = ReadEmailText(L"SMTPUserName");
    wchar_t password[260] = {};
    ReadEncryptedSettingString(kEmailSection, L"SMTPPassword", password);
    message.password = password;
    SecureZeroMemory(password, sizeof(password));
    message.allowDirect = ReadSettingBool(kEmailSection, L"SendDirect", true);
    message.useTls = ReadSettingBool(kEmailSection, L"UseSSL", false);
}

int SendEmail(LTaskContext* task, EmailMessage& message, bool (*isWindows10)())
{
    LNullTaskContext quiet;
    LTaskContext& work = task ? *task : quiet;
    wchar_t status[400];
    swprintf(status, 400, L"To: %ls", message.recipients.c_str());
    work.SetStatusText(status, 0);
    work.SetStatusText(L"Preparing message", 1);
    if (ReadSettingBool(kEmailSection, L"UseMAPI", true)) {
        const int result = g_emailRoutes->mailClient(work, message);
        if (result != 2)
            return result;
        const bool windows10 = isWindows10 ? isWindows10() : IsWindows10OrLater();
        if (windows10 && message.attachments.empty()) {
            g_emailRoutes->mailto(message);
            return 0;
        }
        work.ReportError(kMapiFailedMessage);
        return 2;
    }
    ReadSmtpSettings(message);
    return g_emailRoutes->smtp(work, message);
}

const wchar_t* CheckEmailAddress(const wchar_t* address)
{
    return address && address[0] ? nullptr : L"Please enter an email address.";
}

std::wstring EmailBodyWithCredit(const wchar_t* body)
{
    wchar_t credit[200];
    swprintf(credit, 200, L"\n\nThis image was created with %ls, a product of %ls.", L"Quorvel Graphic Design Software",
             L"Qib Software");
    return std::wstring(body ? body : L"") + credit;
}
