// The uninstaller's entry, folders and feedback: the wizard driven by posted input (Next, the reason
// list, typed characters, Finish) with the report read back from the TLS fake's report endpoint.
#include "InstallSession.h"

#include "foundation/files/FileQueries.h"
#include "foundation/text/LString.h"
#include "setup/SelfInstaller.h"
#include "setup/UninstallEntry.h"
#include "setup/Uninstaller.h"
#include "testsupport/ModalDialogDriver.h"
#include "testsupport/PostedSteps.h"

#include <prsht.h>

#include <fstream>
#include <functional>
#include <sstream>

namespace {

constexpr int kReasonList = 413;
constexpr int kComment = 415;
constexpr int kNoRadio = 411;

class UninstallerTest : public InstallSessionTest {
protected:
    void SetUp() override
    {
        InstallSessionTest::SetUp();
        m_reports = Wide(InstallTrustEnvironment::Fake().PathOf("fake\\reports"));
        DeleteFolderRecursive(m_reports.c_str());
    }

    std::vector<std::string> Reports() const
    {
        std::vector<std::string> reports;
        for (int n = 1;; ++n) {
            const std::wstring path = m_reports + L"\\second-" + std::to_wstring(n) + L".txt";
            std::ifstream file(std::string(path.begin(), path.end()), std::ios::binary);
            if (!file)
                break;
            std::stringstream text;
            text << file.rdbuf();
            reports.push_back(text.str());
        }
        return reports;
    }

    // Runs the wizard: Next on the confirmation page, then the feedback steps, then Finish.
    bool RunWizard(std::function<void(HWND page)> feedback)
    {
        HWND sheet = nullptr;
        std::unique_ptr<PostedSteps> steps;
        ModalDialogDriver driver([&](HWND dialog, int index) {
            if (index != 0)
                return;
            sheet = dialog;
            steps.reset(new PostedSteps({
                    [&] { PostMessageW(sheet, PSM_PRESSBUTTON, PSBTN_NEXT, 0); },
                    [&] { feedback(reinterpret_cast<HWND>(SendMessageW(sheet, PSM_GETCURRENTPAGEHWND, 0, 0))); },
                    [&] { PostMessageW(sheet, PSM_PRESSBUTTON, PSBTN_FINISH, 0); },
            }));
            steps->Start();
        });
        return ConfirmUninstall();
    }

    static void SelectReason(HWND page, int index)
    {
        SendDlgItemMessageW(page, kReasonList, CB_SETCURSEL, index, 0);
        PostMessageW(page, WM_COMMAND, MAKEWPARAM(kReasonList, CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(GetDlgItem(page, kReasonList)));
    }
    static void TypeCharacters(HWND page, const std::wstring& text)
    {
        for (wchar_t c : text)
            PostMessageW(GetDlgItem(page, kComment), WM_CHAR, c, 1);
    }

    std::wstring m_reports;
};

std::string FieldOf(const std::string& form, const std::string& key)
{
    const std::string marker = "&" + key + "=";
    size_t at = form.rfind(key + "=", 0) == 0 ? 0 : form.find(marker);
    if (at == std::string::npos)
        return "<missing>";
    at = form.find('=', at) + 1;
    return form.substr(at, form.find('&', at) - at);
}

TEST_F(UninstallerTest, FeedbackPageSendsWhatTheUserChose)
{
    // 1 (Problem) with a comment: the report's fields.
    EXPECT_TRUE(RunWizard([](HWND page) {
        SelectReason(page, 2);
        TypeCharacters(page, L"Crashes on start");
    }));
    std::vector<std::string> reports = Reports();
    ASSERT_EQ(1u, reports.size());
    EXPECT_EQ("Problem-Crashes%20on%20start", FieldOf(reports[0], "text"));
    EXPECT_EQ("UINSTALL", FieldOf(reports[0], "report"));
    EXPECT_EQ("64", FieldOf(reports[0], "osbits")) << "a 64-bit process counts as 64";
    EXPECT_EQ("1", FieldOf(reports[0], "wine"));
    EXPECT_EQ("", FieldOf(reports[0], "refdata"));
    EXPECT_EQ(std::string::npos, reports[0].find("Logs")) << "no search logs";

    // "No, I don't want to tell you" sends nothing, even with a reason chosen.
    DeleteFolderRecursive(m_reports.c_str());
    EXPECT_TRUE(RunWizard([](HWND page) {
        SelectReason(page, 2);
        PostMessageW(GetDlgItem(page, kNoRadio), BM_CLICK, 0, 0);
    }));
    EXPECT_TRUE(Reports().empty());

    // "Other" with no comment and no recorded failure sends nothing.
    EXPECT_TRUE(RunWizard([](HWND page) { SelectReason(page, 5); }));
    EXPECT_TRUE(Reports().empty());

    // The 301st typed character is refused; the 300 are sent.
    EXPECT_TRUE(RunWizard([](HWND page) {
        SelectReason(page, 3);
        TypeCharacters(page, std::wstring(301, L'a'));
    }));
    reports = Reports();
    ASSERT_EQ(1u, reports.size());
    EXPECT_EQ("Features-" + std::string(300, 'a'), FieldOf(reports[0], "text"));
}

TEST_F(UninstallerTest, ReportCarriesTheLastFailureWithinThreeHundredBytes)
{
    WriteSettingString(L"UsageStats", L"LastFailed", L"open");
    WriteSettingString(L"UsageStats", L"LastFailedReason", L"disk");
    struct Case {
        std::wstring comment;
        std::wstring expected;
    };
    const Case cases[] = {
            {L"", L"Other-LastFailKey%3Dopen_disk"},
            {L"slow", L"Other-slow%20LastFailKey%3Dopen_disk"},
            // 290 + " LastFailKey=open_disk" would pass 300 bytes: left as it was.
            {std::wstring(290, L'b'), L"Other-" + std::wstring(290, L'b')},
    };
    for (const Case& c : cases) {
        LString form;
        BuildUninstallReport(L"Other", c.comment.c_str(), form);
        const std::wstring text = form.Text();
        const size_t start = text.find(L"&text=") + 6;
        EXPECT_EQ(c.expected, text.substr(start, text.find(L'&', start) - start));
    }
}

TEST_F(UninstallerTest, EntryIsWrittenAndRemovedInBothViews)
{
    const wchar_t program[] = L"C:\\Program Files\\Qib Software\\Quorvel\\quorvel.exe";
    const wchar_t command[] = L"\"C:\\Program Files\\Qib Software\\Quorvel\\quorvel.exe\" -uninstall";
    EXPECT_EQ(HKEY_LOCAL_MACHINE, WriteUninstallEntry(program, command));
    wchar_t value[MAX_PATH];
    ReadRegistryString(value, HKEY_LOCAL_MACHINE, kUninstallEntryKey, L"UninstallString", L"");
    EXPECT_STREQ(command, value);
    ReadRegistryString(value, HKEY_LOCAL_MACHINE, kUninstallEntryKey, L"InstallLocation", L"");
    EXPECT_STREQ(L"C:\\Program Files\\Qib Software\\Quorvel", value);
    ReadRegistryString(value, HKEY_LOCAL_MACHINE, kUninstallEntryKey, L"VersionMajor", L"");
    EXPECT_STREQ(L"12", value);
    RemoveUninstallEntry();
    EXPECT_FALSE(RegistryKeyExists(HKEY_LOCAL_MACHINE, kUninstallEntryKey));
    HKEY key;
    EXPECT_NE(ERROR_SUCCESS,
              RegOpenKeyExW(HKEY_LOCAL_MACHINE, kUninstallEntryKey, 0, KEY_READ | KEY_WOW64_32KEY, &key));
}

TEST_F(UninstallerTest, OtherMakerProgramsKeepTheComponents)
{
    wchar_t scratch[MAX_PATH];
    ASSERT_TRUE(CreateUniqueTempFolder(scratch));
    const std::wstring programFiles = std::wstring(scratch) + L"\\PF";
    const std::wstring appData = std::wstring(scratch) + L"\\AD";
    const InstallFolderRoots roots = {programFiles.c_str(), appData.c_str(), nullptr};
    SetInstallFolderRootsForTesting(&roots);
    struct Case {
        const wchar_t* folder; // below the scratch folder; null: none
        bool other;
    };
    const Case cases[] = {
            {nullptr, false},
            {L"PF\\Qib Software\\Components", false},
            {L"PF\\Qib Software\\PhotoTool", true},
            {L"PF\\Qib Ferro Audio\\Recorder", true},
            {L"AD\\Qib Software\\Program Files\\Mixer", true},
            {L"AD\\Qib Ferro Audio\\Program Files\\Components", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder ? c.folder : L"none");
        DeleteFolderRecursive(programFiles.c_str());
        DeleteFolderRecursive(appData.c_str());
        if (c.folder)
            CreateFolderTree((std::wstring(scratch) + L"\\" + c.folder).c_str());
        EXPECT_EQ(c.other, AreOtherMakerProgramsInstalled());
    }
    SetInstallFolderRootsForTesting(nullptr);
    DeleteFolderRecursive(scratch);
}

} // namespace
