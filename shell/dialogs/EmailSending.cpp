#include "shell/dialogs/EmailSending.h"

#include "foundation/settings/EncryptedSettings.h"
#include "foundation/settings/LSettings.h"
#include "foundation/system/WindowsVersion.h"
#include "foundation/threads/LTaskContext.h"

#include <cwchar>

namespace {

constexpr const wchar_t* kEmailSection = L"Email";

int FailingMailClient(LTaskContext*, const EmailMessage&)
{
    return 2;
}
bool FailingMailto(const EmailMessage&)
{
    return false;
}
int FailingSmtp(LTaskContext*, const EmailMessage&, const SmtpSettings&)
{
    return 2;
}
const EmailRoutes kEmailStandIns = {FailingMailClient, FailingMailto, FailingSmtp};
const EmailRoutes* g_emailRoutes = &kEmailStandIns;

std::wstring ReadEmailText(const wchar_t* name)
{
    wchar_t text[260] = {};
    ReadSettingString(kEmailSection, name, L"", text);
    return text;
}

} // namespace

EmailMessage::EmailMessage(const wchar_t* to, const wchar_t* subjectText, const wchar_t* bodyText,
                           const wchar_t* attachmentPath)
        : recipient(to ? to : L""), subject(subjectText ? subjectText : L""), body(bodyText ? bodyText : L""),
          attachment(attachmentPath ? attachmentPath : L"")
{
    ReadSettingString(kEmailSection, L"ReplyToEmail", L"", replyTo);
}

const EmailRoutes* SetEmailRoutes(const EmailRoutes* routes)
{
    const EmailRoutes* old = g_emailRoutes;
    g_emailRoutes = routes ? routes : &kEmailStandIns;
    return old;
}

SmtpSettings ReadSmtpSettings()
{
    SmtpSettings settings;
    if (ReadSettingBool(kEmailSection, L"UseSMTPHost", true)) {
        settings.host = ReadEmailText(L"MailSMTPHost");
        settings.userName = ReadEmailText(L"SMTPUserName");
        wchar_t password[260] = {};
        ReadEncryptedSettingString(kEmailSection, L"SMTPPassword", password);
        settings.password = password;
        SecureZeroMemory(password, sizeof(password));
    }
    settings.sendDirect = ReadSettingBool(kEmailSection, L"SendDirect", true);
    settings.useSsl = ReadSettingBool(kEmailSection, L"UseSSL", false);
    // A password never travels in the clear: authentication waits for TLS.
    if (!settings.password.empty())
        settings.useSsl = true;
    return settings;
}

int SendEmail(LTaskContext* task, const EmailMessage& message, bool (*isWindows10)())
{
    if (task) {
        wchar_t status[400];
        swprintf(status, 400, L"To: %ls", message.recipient.c_str());
        task->SetStatusText(status, 0);
        task->SetStatusText(L"Preparing message", 1);
    }
    if (ReadSettingBool(kEmailSection, L"UseMAPI", true)) {
        const int result = g_emailRoutes->mailClient(task, message);
        if (result != 2)
            return result;
        const bool windows10 = isWindows10 ? isWindows10() : IsWindows10OrLater();
        if (windows10 && !message.HasAttachment()) {
            g_emailRoutes->mailto(message);
            return 0;
        }
        if (task)
            task->ReportError(kMapiFailedMessage);
        return 2;
    }
    return g_emailRoutes->smtp(task, message, ReadSmtpSettings());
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
