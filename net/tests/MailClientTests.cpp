#include "net/MailClient.h"

#include "foundation/text/LString.h"

#include "testsupport/RecordingTaskContext.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <mapi.h>

#include <cwchar>
#include <string>

namespace {

// A registry value of the test prefix, put back (or removed) afterwards.
class RegistryValueScope {
public:
    RegistryValueScope(HKEY root, const wchar_t* path, const wchar_t* name, const std::wstring& value)
            : m_root(root), m_path(path), m_name(name ? name : L"")
    {
        wchar_t old[520] = {};
        DWORD size = sizeof(old) - sizeof(wchar_t);
        m_had = RegGetValueW(root, path, name, RRF_RT_REG_SZ, nullptr, old, &size) == ERROR_SUCCESS;
        m_old = old;
        Set(value);
    }
    ~RegistryValueScope()
    {
        if (m_had)
            Set(m_old);
        else
            RegDeleteKeyValueW(m_root, m_path.c_str(), m_name.empty() ? nullptr : m_name.c_str());
    }

private:
    void Set(const std::wstring& value)
    {
        RegSetKeyValueW(m_root, m_path.c_str(), m_name.empty() ? nullptr : m_name.c_str(), REG_SZ, value.c_str(),
                        static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
    }
    HKEY m_root;
    std::wstring m_path;
    std::wstring m_name;
    bool m_had = false;
    std::wstring m_old;
};

} // namespace

TEST(MailProgram, ScriptTextsStayInsideTheirStrings)
{
    const std::wstring attachments[] = {L"C:\\temp\\a.jpg", L"C:\\temp\\b \"c\".png"};
    const std::wstring script =
            BuildOutlookScript(L"a@b.cd, e@f.gh", L"Say \"hi\"", L"a\nWScript.Quit(0)\r\nb\rc\t", attachments, 2);
    EXPECT_NE(std::wstring::npos, script.find(L"\r\nWith email\r\n.To = \"a@b.cd; e@f.gh\"\r\n"));
    EXPECT_NE(std::wstring::npos, script.find(L"\r\n.Subject = \"Say \"\"hi\"\"\"\r\n"));
    EXPECT_NE(std::wstring::npos, script.find(L"\r\n.Body = \"a\" & Chr(10) & \"WScript.Quit(0)\" & Chr(13) & \"\" & "
                                              L"Chr(10) & \"b\" & Chr(13) & \"c\" & Chr(9) & \"\"\r\n"))
            << std::string(script.begin(), script.end());
    EXPECT_NE(std::wstring::npos,
              script.find(L".Attachments.Add \"C:\\temp\\a.jpg\", olByValue, 1, \"\"\r\n.Attachments.Add "
                          L"\"C:\\temp\\b \"\"c\"\".png\", olByValue, 1, \"\"\r\n.Send\r\n"));
    // Only the template's own lines quit the script.
    size_t quits = 0;
    for (size_t at = 0; (at = script.find(L"\r\nWScript.Quit(", at)) != std::wstring::npos; ++at)
        ++quits;
    EXPECT_EQ(3u, quits);
}

TEST(MailProgram, MailtoLinks)
{
    const struct {
        const wchar_t* subject;
        const wchar_t* recipients;
        const wchar_t* body;
        const wchar_t* link;
    } cases[] = {
            {L"", L"a@b.cd", L"", L"mailto:a@b.cd"},
            {L"", L"a@b.cd", L"Hi there", L"mailto:a@b.cd?body=Hi%20there"},
            {L"Gr\u00fc\u00dfe", L"a@b.cd,e@f.gh", L"x&y=z",
             L"mailto:a@b.cd,e@f.gh?subject=Gr%C3%BC%C3%9Fe&body=x%26y%3Dz"},
            {L"A-b_c.d~!", L"a@b.cd", L"", L"mailto:a@b.cd?subject=A-b_c.d~!"},
    };
    for (const auto& row : cases) {
        LString link;
        BuildMailtoLink(link, row.subject, row.recipients, row.body);
        EXPECT_STREQ(row.link, link.Text());
    }
    EXPECT_TRUE(IsAnsiRepresentable(L"Hello"));
    EXPECT_FALSE(IsAnsiRepresentable(L"\u65e5\u672c"));
}

TEST(MailProgram, SimpleMapiSendsOnceForEachRecipientWithEveryAttachment)
{
    wchar_t folder[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, folder, MAX_PATH);
    *std::wcsrchr(folder, L'\\') = 0;
    const std::wstring provider = std::wstring(folder) + L"\\fake_mapi_provider.dll";
    ASSERT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(provider.c_str()));
    const wchar_t* kName = L"Quorvel Test Mail";
    RegistryValueScope user(HKEY_CURRENT_USER, L"Software\\Clients\\Mail", nullptr, kName);
    RegistryValueScope machine(HKEY_LOCAL_MACHINE, L"Software\\Clients\\Mail", nullptr, kName);
    RegistryValueScope path(HKEY_LOCAL_MACHINE, L"Software\\Clients\\Mail\\Quorvel Test Mail", L"DLLPath", provider);
    wchar_t client[260];
    ASSERT_TRUE(GetDefaultMailClient(client));
    EXPECT_STREQ(kName, client);
    EXPECT_FALSE(SupportsUnicodeMapi(client));

    const std::wstring attachments[] = {L"C:\\pictures\\one.jpg", L"C:\\pictures\\two.png"};
    RecordingTaskContext task;
    ASSERT_EQ(0, SendEmailViaMailClient(task, L"a@b.cd, e@f.gh", L"Hello", L"The picture.", attachments, 2));
    HMODULE fake = GetModuleHandleW(L"fake_mapi_provider.dll");
    ASSERT_NE(nullptr, fake);
    using RecordFunction = const char* (*)();
    const auto record =
            reinterpret_cast<RecordFunction>(reinterpret_cast<void (*)()>(GetProcAddress(fake, "FakeMapiRecord")));
    ASSERT_NE(nullptr, record);
    const std::string files = " file=C:\\pictures\\one.jpg name=one.jpg\n file=C:\\pictures\\two.png name=two.png\n";
    EXPECT_EQ("call flags=" + std::to_string(MAPI_LOGON_UI) +
                      " subject=Hello body=The picture.\n to=a@b.cd address=a@b.cd\n" + files +
                      "call flags=" + std::to_string(MAPI_LOGON_UI) +
                      " subject=Hello body=The picture.\n to=e@f.gh address=e@f.gh\n" + files,
              std::string(record()));
    EXPECT_EQ(std::wstring(L"Preparing for email client. Check to see if it requires confirmation."),
              task.statuses.back());
}

TEST(MailProgram, OutlookScriptRunsUnderTheScriptHostAndFailsWithoutOutlook)
{
    RecordingTaskContext task;
    EXPECT_EQ(2, SendEmailOutlookScript(task, L"a@b.cd", L"Hello", L"Body", nullptr, 0));
    // Its folder is gone afterwards.
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    WIN32_FIND_DATAW found;
    const std::wstring pattern = std::wstring(temp) + L"Quorvel-*";
    HANDLE search = FindFirstFileW(pattern.c_str(), &found);
    bool leftScript = false;
    if (search != INVALID_HANDLE_VALUE) {
        do
            leftScript =
                    leftScript || GetFileAttributesW((std::wstring(temp) + found.cFileName + L"\\Send.vbs").c_str()) !=
                                          INVALID_FILE_ATTRIBUTES;
        while (FindNextFileW(search, &found));
        FindClose(search);
    }
    EXPECT_FALSE(leftScript);
}
