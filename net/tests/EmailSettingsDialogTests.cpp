#include "net/EmailSettingsDialog.h"

#include "foundation/markup/LXmlNode.h"
#include "foundation/settings/EncryptedSettings.h"
#include "foundation/settings/LSettings.h"
#include "net/MailAccounts.h"

#include "testsupport/BalloonText.h"
#include "testsupport/ModalDialogDriver.h"
#include "testsupport/SettingsTestRoot.h"

#include <gtest/gtest.h>

#include <shlobj.h>

#include <cwchar>
#include <fstream>
#include <functional>
#include <string>

namespace {

// The default mail program of the prefix for one test ("Software\Clients\Mail" of the user or the
// machine), put back afterwards.
class DefaultMailProgram {
public:
    explicit DefaultMailProgram(const wchar_t* name, HKEY root = HKEY_CURRENT_USER) : m_root(root)
    {
        wchar_t old[260] = {};
        DWORD size = sizeof(old) - sizeof(wchar_t);
        m_had = RegGetValueW(m_root, L"Software\\Clients\\Mail", nullptr, RRF_RT_REG_SZ, nullptr, old, &size) ==
                ERROR_SUCCESS;
        m_old = old;
        Set(name);
    }
    ~DefaultMailProgram()
    {
        if (m_had)
            Set(m_old.c_str());
        else
            RegDeleteKeyValueW(m_root, L"Software\\Clients\\Mail", nullptr);
    }
    void Set(const wchar_t* name)
    {
        RegSetKeyValueW(m_root, L"Software\\Clients\\Mail", nullptr, REG_SZ, name,
                        static_cast<DWORD>((std::wcslen(name) + 1) * sizeof(wchar_t)));
    }

private:
    HKEY m_root;
    bool m_had = false;
    std::wstring m_old;
};

// Thunderbird's profile files in the prefix's roaming folder, removed afterwards.
class ThunderbirdProfile {
public:
    ThunderbirdProfile(const std::string& profiles, const std::string& prefs)
    {
        wchar_t roaming[MAX_PATH] = {};
        SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, 0, roaming);
        m_folder = std::wstring(roaming) + L"\\Thunderbird";
        CreateDirectoryW(m_folder.c_str(), nullptr);
        CreateDirectoryW((m_folder + L"\\Profiles").c_str(), nullptr);
        CreateDirectoryW((m_folder + L"\\Profiles\\ab12.default").c_str(), nullptr);
        Write(m_folder + L"\\profiles.ini", profiles);
        Write(m_folder + L"\\Profiles\\ab12.default\\prefs.js", prefs);
    }
    ~ThunderbirdProfile()
    {
        DeleteFileW((m_folder + L"\\Profiles\\ab12.default\\prefs.js").c_str());
        RemoveDirectoryW((m_folder + L"\\Profiles\\ab12.default").c_str());
        RemoveDirectoryW((m_folder + L"\\Profiles").c_str());
        DeleteFileW((m_folder + L"\\profiles.ini").c_str());
        RemoveDirectoryW(m_folder.c_str());
    }

private:
    static void Write(const std::wstring& path, const std::string& text)
    {
        HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        DWORD written = 0;
        WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
        CloseHandle(file);
    }
    std::wstring m_folder;
};

const char kProfiles[] = "[General]\r\nStartWithLastProfile=1\r\n\r\n"
                         "[Profile1]\r\nName=old\r\nIsRelative=1\r\nPath=Profiles/zz99.old\r\n\r\n"
                         "[Profile0]\r\nName=default\r\nIsRelative=1\r\nPath=Profiles/ab12.default\r\nDefault=1\r\n";
const char kPrefs[] = "// Mozilla User Preferences\n"
                      "user_pref(\"mail.account.account1.identities\", \"id1\");\n"
                      "user_pref(\"mail.account.account2.identities\", \"id3,id2\");\n"
                      "user_pref(\"mail.accountmanager.defaultaccount\", \"account2\");\n"
                      "user_pref(\"mail.identity.id2.smtpServer\", \"smtp2\");\n"
                      "user_pref(\"mail.identity.id2.useremail\", \"me@example.org\");\n"
                      "user_pref(\"mail.identity.id2.useremailx\", \"wrong@example.org\");\n"
                      "user_pref(\"mail.smtpserver.smtp2.hostname\", \"smtp.example.org\");\n";

class EmailSettingsTest : public SettingsTestRoot {
protected:
    // Runs the dialog; step sees each dialog shown (the settings, then any message over it).
    bool RunDialog(const std::function<void(EmailSettingsWindow&, HWND, int)>& step)
    {
        EmailSettingsWindow window;
        ModalDialogDriver driver([&](HWND dialog, int index) { step(window, dialog, index); });
        return window.Run(nullptr);
    }
    static bool Ticked(HWND dialog, int id) { return IsDlgButtonChecked(dialog, id) == BST_CHECKED; }
};

} // namespace

TEST(MailAccountFiles, ThunderbirdAndWindowsMailAccounts)
{
    wchar_t path[260];
    ASSERT_TRUE(ReadThunderbirdProfilePath(kProfiles, path));
    EXPECT_STREQ(L"Profiles/ab12.default", path);
    ASSERT_TRUE(ReadThunderbirdProfilePath("[Profile0]\nPath=first\n[Profile1]\nPath=second\n", path));
    EXPECT_STREQ(L"first", path);
    EXPECT_FALSE(ReadThunderbirdProfilePath("[General]\nPath=x\n", path));

    wchar_t server[260];
    wchar_t address[260];
    ASSERT_TRUE(ReadThunderbirdAccount(kPrefs, server, address));
    EXPECT_STREQ(L"smtp.example.org", server);
    EXPECT_STREQ(L"me@example.org", address);
    // The default server wins over the identity's own.
    const std::string withDefault = std::string(kPrefs) + "user_pref(\"mail.smtp.defaultserver\", \"smtp9\");\n" +
                                    "user_pref(\"mail.smtpserver.smtp9.hostname\", \"mail.example.net\");\n";
    ASSERT_TRUE(ReadThunderbirdAccount(withDefault.c_str(), server, address));
    EXPECT_STREQ(L"mail.example.net", server);
    const char* broken[] = {"", "user_pref(\"mail.accountmanager.defaultaccount\", \"account2\");\n",
                            "user_pref(\"mail.accountmanager.defaultaccount\", \"", "\"\"\"\"", nullptr};
    for (const char* prefs : broken)
        EXPECT_FALSE(ReadThunderbirdAccount(prefs, server, address)) << (prefs ? prefs : "null");

    LXmlNode account;
    wchar_t error[260];
    account.Parse(L"<?xml version=\"1.0\"?><MessageAccount><Account_Name type=\"SZ\">Home</Account_Name>"
                  L"<SMTP_Server type=\"SZ\">smtp.home.test</SMTP_Server>"
                  L"<SMTP_Email_Address type=\"SZ\">me@home.test</SMTP_Email_Address></MessageAccount>",
                  error);
    ASSERT_TRUE(ReadWindowsMailAccount(account, server, address));
    EXPECT_STREQ(L"smtp.home.test", server);
    EXPECT_STREQ(L"me@home.test", address);
    LXmlNode partial;
    partial.Parse(L"<MessageAccount><SMTP_Server>smtp.home.test</SMTP_Server></MessageAccount>", error);
    EXPECT_FALSE(ReadWindowsMailAccount(partial, server, address));
}

TEST_F(EmailSettingsTest, ThunderbirdFillsHostAndReplyOnceOnly)
{
    DefaultMailProgram program(L"Mozilla Thunderbird");
    ThunderbirdProfile profile(kProfiles, kPrefs);
    std::wstring host;
    std::wstring reply;
    RunDialog([&](EmailSettingsWindow& window, HWND dialog, int) {
        host = window.HostText();
        reply = ModalDialogDriver::ItemText(dialog, kEmailReplyAddress);
        ModalDialogDriver::PostPress(dialog, IDCANCEL);
    });
    EXPECT_EQ(L"smtp.example.org", host);
    EXPECT_EQ(L"me@example.org", reply);

    // Cleared later, they stay cleared.
    WriteSettingString(L"Email", L"MailSMTPHost", L"");
    WriteSettingString(L"Email", L"ReplyToEmail", L"");
    RunDialog([&](EmailSettingsWindow& window, HWND dialog, int) {
        host = window.HostText();
        reply = ModalDialogDriver::ItemText(dialog, kEmailReplyAddress);
        ModalDialogDriver::PostPress(dialog, IDCANCEL);
    });
    EXPECT_EQ(L"", host);
    EXPECT_EQ(L"", reply);
}

TEST_F(EmailSettingsTest, PresetsTickTlsAndTheMethodsAskTheirFields)
{
    WriteSettingBool(L"Email", L"DefaultsSet", true);
    std::vector<std::wstring> balloons;
    bool tickedAfterPort25 = true;
    bool tickedAfterOther = false;
    const bool confirmed = RunDialog([&](EmailSettingsWindow& window, HWND dialog, int index) {
        if (index != 0)
            return;
        // A preset ending in ":25" unticks TLS, another ticks it.
        int port25 = -1;
        int other = -1;
        for (int i = 1; i < kEmailHostPresetCount; ++i) {
            const std::wstring entry = kEmailHostPresets[i];
            if (port25 < 0 && entry.find(L":25]") != std::wstring::npos)
                port25 = i;
            if (other < 0 && entry.find(L'[') != std::wstring::npos && entry.find(L":25]") == std::wstring::npos)
                other = i;
        }
        ModalDialogDriver::Press(dialog, kEmailUseSmtp);
        ModalDialogDriver::Choose(dialog, kEmailHost, port25);
        tickedAfterPort25 = Ticked(dialog, kEmailUseTls);
        ModalDialogDriver::Choose(dialog, kEmailHost, other);
        tickedAfterOther = Ticked(dialog, kEmailUseTls);

        // SMTP: an empty host is refused at its field.
        CheckDlgButton(dialog, kEmailUseMapi, BST_UNCHECKED);
        CheckDlgButton(dialog, kEmailUseSmtp, BST_CHECKED);
        ModalDialogDriver::Type(dialog, kEmailReplyAddress, L"me@example.com");
        SetWindowTextW(reinterpret_cast<HWND>(SendDlgItemMessageW(dialog, kEmailHost, CBEM_GETEDITCONTROL, 0, 0)),
                       L"  ");
        ModalDialogDriver::Press(dialog, IDOK);
        balloons.push_back(ItemBalloonText(window));

        // Directly to the other side: only a valid reply address is asked.
        CheckDlgButton(dialog, kEmailUseSmtp, BST_UNCHECKED);
        CheckDlgButton(dialog, kEmailSendDirect, BST_CHECKED);
        ModalDialogDriver::Press(dialog, kEmailSendDirect);
        ModalDialogDriver::Type(dialog, kEmailReplyAddress, L"me@example");
        ModalDialogDriver::Press(dialog, IDOK);
        balloons.push_back(ItemBalloonText(window));
        ModalDialogDriver::Type(dialog, kEmailReplyAddress, L"me@example.com");
        ModalDialogDriver::PostPress(dialog, IDOK);
    });
    EXPECT_FALSE(tickedAfterPort25);
    EXPECT_TRUE(tickedAfterOther);
    EXPECT_EQ((std::vector<std::wstring>{L"If you choose SMTP you must enter an SMTP mail host. Call your ISP if you "
                                         L"don't know what your SMTP mail host is.",
                                         L"Please enter a valid reply-to email address."}),
              balloons);
    ASSERT_TRUE(confirmed);
    EXPECT_FALSE(ReadSettingBool(L"Email", L"UseMAPI", true));
    EXPECT_FALSE(ReadSettingBool(L"Email", L"UseSMTPHost", true));
    EXPECT_TRUE(ReadSettingBool(L"Email", L"SetViewed", false));
    wchar_t reply[260] = {};
    ReadSettingString(L"Email", L"ReplyToEmail", L"", reply);
    EXPECT_STREQ(L"me@example.com", reply);
}

TEST_F(EmailSettingsTest, MapiWithoutAMailProgramStaysOpenAndThePasswordIsKeptEncrypted)
{
    WriteSettingBool(L"Email", L"DefaultsSet", true);
    DefaultMailProgram program(L"No Such Mail Program");
    DefaultMailProgram machine(L"No Such Mail Program", HKEY_LOCAL_MACHINE);
    std::wstring messageTitle;
    bool openAfterMessage = false;
    const bool confirmed = RunDialog([&](EmailSettingsWindow&, HWND dialog, int index) {
        if (index == 0) {
            ModalDialogDriver::PostPress(dialog, IDOK);
        } else if (index == 1) {
            messageTitle = ModalDialogDriver::Text(dialog);
            HWND settings = GetWindow(dialog, GW_OWNER);
            openAfterMessage = settings && IsWindow(settings);
            ModalDialogDriver::PostPress(dialog, IDOK);
            // Back in the settings (the press above ends the message first): SMTP with every field.
            if (openAfterMessage) {
                CheckDlgButton(settings, kEmailUseMapi, BST_UNCHECKED);
                CheckDlgButton(settings, kEmailUseSmtp, BST_CHECKED);
                ModalDialogDriver::Type(settings, kEmailReplyAddress, L"me@example.com");
                SetWindowTextW(
                        reinterpret_cast<HWND>(SendDlgItemMessageW(settings, kEmailHost, CBEM_GETEDITCONTROL, 0, 0)),
                        L"Gmail [smtp.gmail.com]");
                ModalDialogDriver::Type(settings, kEmailUserName, L"me");
                ModalDialogDriver::Type(settings, kEmailPassword, L"pa55");
                ModalDialogDriver::PostPress(settings, IDOK);
            }
        }
    });
    EXPECT_EQ(L"MAPI Not Detected", messageTitle);
    EXPECT_TRUE(openAfterMessage);
    ASSERT_TRUE(confirmed);
    wchar_t text[260] = {};
    ReadSettingString(L"Email", L"MailSMTPHost", L"", text);
    EXPECT_STREQ(L"smtp.gmail.com", text);
    // The password is not among the plain values.
    ReadSettingString(L"Email", L"SMTPPassword", L"", text);
    EXPECT_STREQ(L"", text);
    ReadEncryptedSettingString(L"Email", L"SMTPPassword", text);
    EXPECT_STREQ(L"pa55", text);
}
