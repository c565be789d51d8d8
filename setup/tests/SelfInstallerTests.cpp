// The self-installer's data file and install thread: data files built row by row in the test, unpacked
// into a scratch folder; the install folder choice and the instance window of a second installer.
#include "foundation/files/FileQueries.h"
#include "foundation/files/FolderTree.h"
#include "foundation/files/Paths.h"
#include "foundation/settings/LSettings.h"
#include "foundation/streams/Sha256.h"
#include "foundation/system/CommandLine.h"
#include "setup/InstallData.h"
#include "setup/InstallShellSteps.h"
#include "setup/SelfInstaller.h"
#include "setup/SetupWizardPages.h"
#include "setup/tests/ShellRegistrationFixture.h"
#include "testsupport/ModalDialogDriver.h"
#include "testsupport/PostedSteps.h"
#include "testsupport/RecordingTaskContext.h"
#include "testsupport/ScratchFolder.h"
#include "testsupport/SettingsTestRoot.h"

#include <gtest/gtest.h>
#include <windows.h>
#include <prsht.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// The rows a test file carries: install folder "shellmenu.dll" (row 0) left out, "brush.qvb" (row 3),
// "card.xml" (row 12, Templates) and the last row, which spans three 16 KB blocks.
struct CarriedRow {
    size_t row;
    std::string content;
};

std::vector<CarriedRow> SampleRows()
{
    std::string big(40000, '\0');
    for (size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<char>((i * 131 + 7) & 0xFF);
    return {{3, "brush 12 0.5\n"}, {12, "<template name=\"card\"/>\n"}, {kInstallFileCount - 1, big}};
}

void PutLittleEndian32(std::string& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// The file as the build writes it: contents in table order, the size list, the byte sum.
std::string BuildDataFile(const std::vector<CarriedRow>& rows)
{
    std::string contents;
    std::vector<uint32_t> sizes(kInstallFileCount, 0);
    uint32_t sum = 0;
    for (const CarriedRow& row : rows) {
        contents += row.content;
        sizes[row.row] = static_cast<uint32_t>(row.content.size());
        for (unsigned char c : row.content)
            sum += c;
    }
    for (uint32_t size : sizes)
        PutLittleEndian32(contents, size);
    PutLittleEndian32(contents, sum);
    return contents;
}

std::vector<InstallFileDigest> DigestsOf(const std::vector<CarriedRow>& rows)
{
    std::vector<InstallFileDigest> digests(kInstallFileCount);
    for (InstallFileDigest& digest : digests) {
        digest.size = 0;
        Sha256Context empty;
        uint32_t words[8];
        empty.Final(words);
        for (int i = 0; i < 32; ++i)
            digest.sha256[i] = static_cast<uint8_t>(words[i / 4] >> (24 - 8 * (i % 4)));
    }
    for (const CarriedRow& row : rows) {
        Sha256Context context;
        context.Update(row.content.data(), row.content.size());
        uint32_t words[8];
        context.Final(words);
        digests[row.row].size = static_cast<uint32_t>(row.content.size());
        for (int i = 0; i < 32; ++i)
            digests[row.row].sha256[i] = static_cast<uint8_t>(words[i / 4] >> (24 - 8 * (i % 4)));
    }
    return digests;
}

class InstallDataTest : public ScratchFolderTest {
protected:
    void SetUp() override
    {
        ScratchFolderTest::SetUp();
        m_install = PathOf(L"install");
        m_common = PathOf(L"common");
        ASSERT_TRUE(CreateFolderTree(m_install.c_str()));
        ASSERT_TRUE(CreateFolderTree(m_common.c_str()));
    }

    int Unpack(const std::string& bytes, const InstallFileDigest* digests, LTaskContext& context)
    {
        const std::wstring path = WriteScratchFile(L"data.bin", bytes);
        HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        EXPECT_NE(INVALID_HANDLE_VALUE, file);
        const InstallTargets targets = {m_install.c_str(), m_common.c_str()};
        const int status = UnpackInstallData(file, targets, digests, context);
        CloseHandle(file);
        return status;
    }

    std::wstring TargetOf(size_t row) const
    {
        const InstallFileRow& entry = kInstallFileTable[row];
        std::wstring folder =
                entry.folder ? m_common + (entry.folder[0] ? L"\\" + std::wstring(entry.folder) : L"") : m_install;
        return folder + L"\\" + entry.name;
    }

    std::wstring m_install;
    std::wstring m_common;
};

TEST_F(InstallDataTest, TableHoldsTheCarriedFilesInOrder)
{
    EXPECT_STREQ(L"shellmenu.dll", kInstallFileTable[0].name);
    EXPECT_EQ(nullptr, kInstallFileTable[0].folder);
    EXPECT_STREQ(L"Brushes", kInstallFileTable[3].folder);
    EXPECT_STREQ(L"brush.qvb", kInstallFileTable[3].name);
    EXPECT_STREQ(L"Templates", kInstallFileTable[9].folder);
    EXPECT_STREQ(L"user_default.xml", kInstallFileTable[9].name);
    EXPECT_STREQ(L"thumb_newsletter.png", kInstallFileTable[kInstallFileCount - 1].name);
}

TEST_F(InstallDataTest, CarriedRowsAreWrittenByteForByteAndEmptyRowsSkipped)
{
    const std::vector<CarriedRow> rows = SampleRows();
    const std::vector<InstallFileDigest> digests = DigestsOf(rows);
    RecordingTaskContext context;
    ASSERT_EQ(kInstallDone, Unpack(BuildDataFile(rows), digests.data(), context));
    for (const CarriedRow& row : rows)
        EXPECT_EQ(row.content, ReadWholeFile(TargetOf(row.row))) << row.row;
    EXPECT_FALSE(PathExists(TargetOf(0).c_str())) << "a row of size 0 is not carried";
    EXPECT_FALSE(PathExists(TargetOf(4).c_str()));
}

// Damaged and changed files, each with whether the rows were written before the status came.
TEST_F(InstallDataTest, DamagedFilesFailWithStatusEight)
{
    const std::vector<CarriedRow> rows = SampleRows();
    const std::string good = BuildDataFile(rows);
    const size_t trailer = kInstallDataTrailerBytes;
    struct Case {
        const char* name;
        std::function<std::string()> bytes;
        bool digestsPresent;
        bool rowsWritten;
    };
    const Case cases[] = {
            {"one content byte changed",
             [&] {
                 std::string b = good;
                 b[5] ^= 0x01;
                 return b;
             },
             true, true},
            // The sum is fixed up as well: only the embedded digest tells.
            {"byte changed, sum fixed up",
             [&] {
                 std::string b = good;
                 b[5] = static_cast<char>(b[5] + 1);
                 b[b.size() - 4] = static_cast<char>(b[b.size() - 4] + 1);
                 return b;
             },
             true, true},
            {"no digests in the executable", [&] { return good; }, false, true},
            {"file cut in the contents", [&] { return good.substr(0, 100) + good.substr(good.size() - trailer); }, true,
             false},
            {"file cut before its sizes", [&] { return good.substr(0, good.size() - 1000); }, true, false},
            {"shorter than the trailer", [&] { return good.substr(0, trailer - 1); }, true, false},
            {"empty file", [&] { return std::string(); }, true, false},
            {"a size beyond the file",
             [&] {
                 std::string b = good;
                 b[b.size() - trailer + 4 * 5 + 3] = '\x7f';
                 return b;
             },
             true, false},
            {"contents go on past the sizes", [&] { return good.substr(0, 10) + "x" + good.substr(10); }, true, false},
    };
    const std::vector<InstallFileDigest> digests = DigestsOf(rows);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DeleteFolderRecursive(m_install.c_str());
        DeleteFolderRecursive(m_common.c_str());
        CreateFolderTree(m_install.c_str());
        CreateFolderTree(m_common.c_str());
        RecordingTaskContext context;
        EXPECT_EQ(kInstallChecksumFailed, Unpack(c.bytes(), c.digestsPresent ? digests.data() : nullptr, context));
        EXPECT_EQ(c.rowsWritten, PathExists(TargetOf(kInstallFileCount - 1).c_str()))
                << "a changed byte fails only after every file is written; a cut file writes nothing";
    }
}

TEST_F(InstallDataTest, StopRequestEndsWithStatusOne)
{
    const std::vector<CarriedRow> rows = SampleRows();
    const std::vector<InstallFileDigest> digests = DigestsOf(rows);
    RecordingTaskContext stopAtOnce(0);
    EXPECT_EQ(kInstallNotFinished, Unpack(BuildDataFile(rows), digests.data(), stopAtOnce));
    EXPECT_FALSE(PathExists(TargetOf(3).c_str()));
}

TEST_F(InstallDataTest, UnwritableTargetGivesStatusSeven)
{
    const std::vector<CarriedRow> rows = SampleRows();
    const std::vector<InstallFileDigest> digests = DigestsOf(rows);
    // A folder where the second row's file must go.
    ASSERT_TRUE(CreateFolderTree(TargetOf(12).c_str()));
    RecordingTaskContext context;
    EXPECT_EQ(kInstallWriteFailed, Unpack(BuildDataFile(rows), digests.data(), context));
    EXPECT_TRUE(PathExists(TargetOf(3).c_str())) << "files written before the failure stay";
}

// The install folder and the thread, with the shell's steps recorded.
struct RecordedSteps {
    int preInstalls = 0;
    bool preInstallAnswer = true;
    std::wstring postFolder;
    bool postPerUser = false;
    int postInstalls = 0;
};
RecordedSteps g_steps;

bool RecordPreInstall()
{
    ++g_steps.preInstalls;
    return g_steps.preInstallAnswer;
}

void RecordPostInstall(const wchar_t* folder, bool perUser)
{
    ++g_steps.postInstalls;
    g_steps.postFolder = folder;
    g_steps.postPerUser = perUser;
}

const InstallShellSteps kRecordingSteps = {RecordPreInstall, RecordPostInstall, nullptr, nullptr};

DWORD g_probeAnswer = 0;
DWORD AnswerProbe(const wchar_t*)
{
    return g_probeAnswer;
}

class SelfInstallerTest : public SettingsTestRoot {
protected:
    void SetUp() override
    {
        SettingsTestRoot::SetUp();
        ASSERT_TRUE(CreateUniqueTempFolder(m_scratch));
        m_programFiles = std::wstring(m_scratch) + L"\\Program Files";
        m_appData = std::wstring(m_scratch) + L"\\AppData";
        m_commonData = std::wstring(m_scratch) + L"\\ProgramData";
        for (const std::wstring* folder : {&m_programFiles, &m_appData, &m_commonData})
            CreateFolderTree(folder->c_str());
        m_roots = {m_programFiles.c_str(), m_appData.c_str(), m_commonData.c_str()};
        SetInstallFolderRootsForTesting(&m_roots);
        SetInstallFolderProbeForTesting(AnswerProbe);
        ForgetInstallFolderForTesting();
        g_probeAnswer = 0;
        g_steps = RecordedSteps();
        m_previousSteps = InstallInstallShellSteps(&kRecordingSteps);
    }
    void TearDown() override
    {
        InstallInstallShellSteps(m_previousSteps);
        SetCommandLineArgumentsForTesting(nullptr, 0);
        ForgetInstallFolderForTesting();
        SetInstallFolderProbeForTesting(nullptr);
        SetInstallFolderRootsForTesting(nullptr);
        DeleteFolderRecursive(m_scratch);
        SettingsTestRoot::TearDown();
    }

    std::wstring WriteDataFile(const std::vector<CarriedRow>& rows) const
    {
        const std::wstring data = std::wstring(m_scratch) + L"\\setup.instdata";
        const std::string bytes = BuildDataFile(rows);
        HANDLE file = CreateFileW(data.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        DWORD written = 0;
        WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
        CloseHandle(file);
        return data;
    }

    std::wstring MachineFolder() const { return m_programFiles + L"\\Qib Software\\Quorvel"; }
    std::wstring UserFolder() const { return m_appData + L"\\Qib Software\\Program Files\\Quorvel"; }

    wchar_t m_scratch[MAX_PATH] = {};
    std::wstring m_programFiles;
    std::wstring m_appData;
    std::wstring m_commonData;
    InstallFolderRoots m_roots = {};
    const InstallShellSteps* m_previousSteps = nullptr;
};

TEST_F(SelfInstallerTest, InstallFolderIsMachineWideWhenWritableElsePerUser)
{
    struct Case {
        DWORD probe;
        bool machine;
        bool perUser;
        const wchar_t* installedByAdmin;
    };
    const Case cases[] = {
            {0, true, false, L"1"},
            {ERROR_ACCESS_DENIED, false, true, L""},
            {ERROR_PATH_NOT_FOUND, false, true, L""},
            // Any other failure keeps the machine folder, without the setting.
            {ERROR_WRITE_PROTECT, true, false, L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.probe);
        ForgetInstallFolderForTesting();
        WriteSettingString(L"Settings", L"InstalledByAdmin", L"1");
        g_probeAnswer = c.probe;
        wchar_t folder[MAX_PATH];
        ASSERT_TRUE(DetermineInstallFolder(folder));
        EXPECT_EQ(c.machine ? MachineFolder() : UserFolder(), folder);
        EXPECT_TRUE(IsFolder(folder));
        EXPECT_EQ(c.perUser, IsPerUserInstallation());
        wchar_t admin[MAX_PATH];
        ReadSettingString(L"Settings", L"InstalledByAdmin", L"", admin);
        EXPECT_STREQ(c.installedByAdmin, admin);
        // Kept for the process: a later change of the probe does not move it.
        g_probeAnswer = c.probe == 0 ? ERROR_ACCESS_DENIED : 0;
        wchar_t again[MAX_PATH];
        DetermineInstallFolder(again);
        EXPECT_STREQ(folder, again);
    }
}

TEST_F(SelfInstallerTest, ThreadInstallsPerUserAndRecordsThePath)
{
    const std::vector<CarriedRow> rows = SampleRows();
    const std::vector<InstallFileDigest> digests = DigestsOf(rows);
    const std::wstring data = WriteDataFile(rows);
    const wchar_t* arguments[] = {L"quorvel.exe", L"-installer",   L"x",      L"-instdata",
                                  data.c_str(),   L"-instrefdata", L"ref=abc"};
    SetCommandLineArgumentsForTesting(arguments, 7);
    g_probeAnswer = ERROR_ACCESS_DENIED;

    InstallThread thread(digests.data());
    ASSERT_TRUE(StartInstallThread(thread));
    thread.WaitForEnd();
    EXPECT_EQ(kInstallDone, thread.Status());
    EXPECT_EQ(1, g_steps.preInstalls);
    EXPECT_EQ(1, g_steps.postInstalls);
    EXPECT_EQ(UserFolder(), g_steps.postFolder);
    EXPECT_TRUE(g_steps.postPerUser);
    // The program copied is this running file.
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    EXPECT_EQ(GetFileSizeOfPath(self), GetFileSizeOfPath((UserFolder() + L"\\quorvel.exe").c_str()));
    EXPECT_TRUE(PathExists((m_commonData + L"\\Qib Software\\Quorvel\\Templates\\card.xml").c_str()));
    for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
        wchar_t path[MAX_PATH];
        ReadRegistryString(path, root, SectionPath(L"Settings").c_str(), L"InstallerPath", L"");
        EXPECT_EQ(UserFolder(), path);
    }
    wchar_t referral[MAX_PATH];
    ReadSettingString(L"Software", L"RefData", L"", referral);
    EXPECT_STREQ(L"ref=abc", referral);
}

TEST_F(SelfInstallerTest, MissingDataFileIsStatusFiveAndRefusedStartRunsNothing)
{
    const wchar_t* noData[] = {L"quorvel.exe", L"-installer", L"x"};
    SetCommandLineArgumentsForTesting(noData, 3);
    {
        InstallThread thread(nullptr);
        ASSERT_TRUE(StartInstallThread(thread));
        thread.WaitForEnd();
        EXPECT_EQ(kInstallDataMissing, thread.Status());
        EXPECT_EQ(0, g_steps.postInstalls);
    }
    const std::wstring missing = std::wstring(m_scratch) + L"\\none.instdata";
    const wchar_t* missingData[] = {L"quorvel.exe", L"-installer", L"x", L"-instdata", missing.c_str()};
    SetCommandLineArgumentsForTesting(missingData, 5);
    {
        InstallThread thread(nullptr);
        ASSERT_TRUE(StartInstallThread(thread));
        thread.WaitForEnd();
        EXPECT_EQ(kInstallDataMissing, thread.Status());
    }
    // The shell's preparation refuses: nothing starts, and the quiet installer says so with 9.
    g_steps.preInstallAnswer = false;
    InstallThread refused(nullptr);
    EXPECT_FALSE(StartInstallThread(refused));
    EXPECT_FALSE(refused.WasStarted());
    EXPECT_EQ(kInstallNotFinished, refused.Status());
    SetEnvironmentVariableW(L"LQUIET", L"1");
    EXPECT_EQ(kInstallRefused, RunSelfInstaller(false));
    SetEnvironmentVariableW(L"LQUIET", nullptr);
    EXPECT_EQ(0, g_steps.postInstalls);
    EXPECT_FALSE(PathExists((MachineFolder() + L"\\quorvel.exe").c_str()));
}

TEST_F(SelfInstallerTest, SecondInstallerBringsTheFirstForwardAndEnds)
{
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = kInstallerInstanceClass;
    RegisterClassW(&windowClass);
    HWND running = CreateWindowExW(0, kInstallerInstanceClass, kSetupInstanceTitle, WS_OVERLAPPED, 0, 0, 0, 0, nullptr,
                                   nullptr, windowClass.hInstance, nullptr);
    ASSERT_NE(nullptr, running);
    HWND wizard = CreateWindowExW(0, L"Static", L"wizard", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr,
                                  nullptr, nullptr);
    SetWindowLongPtrW(running, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(wizard));
    EXPECT_EQ(kInstallNotInstalled, RunSelfInstaller(false));
    EXPECT_EQ(0, g_steps.preInstalls) << "nothing else ran";
    DestroyWindow(wizard);
    DestroyWindow(running);
}

// The texts of a dialog and its children.
std::wstring AllTexts(HWND dialog)
{
    std::wstring texts = ModalDialogDriver::Text(dialog);
    EnumChildWindows(
            dialog,
            [](HWND child, LPARAM data) {
                *reinterpret_cast<std::wstring*>(data) += L"|" + ModalDialogDriver::Text(child);
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&texts));
    return texts;
}

constexpr int kSheetNext = 0x3024;
constexpr int kSheetFinish = 0x3025;

bool IsSheetButtonShown(HWND sheet, int id)
{
    HWND button = GetDlgItem(sheet, id);
    return button && IsWindowVisible(button) && IsWindowEnabled(button);
}

// The agreement page by posted input: declining turns Next into Finish, which asks before leaving; the
// Cancel button asks, Escape alone does not; Next with the terms accepted installs, and the progress
// page holds the wizard for at least two seconds and refuses the end of the session.
TEST_F(SelfInstallerTest, WizardAgreementAndProgressPages)
{
    const std::vector<CarriedRow> rows = SampleRows();
    const std::vector<InstallFileDigest> digests = DigestsOf(rows);
    const std::wstring data = WriteDataFile(rows);
    const wchar_t* arguments[] = {L"quorvel.exe", L"-installer", L"x", L"-instdata", data.c_str()};
    SetCommandLineArgumentsForTesting(arguments, 5);
    SetSetupUserLanguageForTesting(L"en");
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"SetupWizardTestInstance";
    RegisterClassW(&windowClass);
    HWND instance = CreateWindowExW(0, windowClass.lpszClassName, L"", WS_OVERLAPPED, 0, 0, 0, 0, nullptr, nullptr,
                                    windowClass.hInstance, nullptr);

    HWND sheet = nullptr;
    std::vector<std::wstring> questions;
    bool declinedShowsFinish = false;
    bool acceptedShowsNext = false;
    DWORD progressShown = 0;
    bool progressPage = false;
    LRESULT endSessionAnswer = -1;
    // Wine counts as older than Vista, where nothing blocks the end of the session: the progress page
    // is shown as on Windows 10.
    std::unique_ptr<shellreg::WindowsVersionScope> windows10;
    InstallThread thread(digests.data());
    std::unique_ptr<PostedSteps> steps;
    auto page = [&] { return reinterpret_cast<HWND>(SendMessageW(sheet, PSM_GETCURRENTPAGEHWND, 0, 0)); };
    auto click = [&](int id) { PostMessageW(GetDlgItem(page(), id), BM_CLICK, 0, 0); };
    ModalDialogDriver driver([&](HWND dialog, int index) {
        if (index > 0) {
            // "Exit Setup": the stay button.
            questions.push_back(AllTexts(dialog));
            PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
            return;
        }
        sheet = dialog;
        steps.reset(new PostedSteps({
                [&] { click(kAgreementDeclineItem); },
                [&] {
                    declinedShowsFinish = IsSheetButtonShown(sheet, kSheetFinish);
                    PostMessageW(sheet, PSM_PRESSBUTTON, PSBTN_FINISH, 0);
                },
                [&] {
                    // Escape held: the sheet's cancel asks nothing.
                    BYTE keys[256] = {};
                    GetKeyboardState(keys);
                    keys[VK_ESCAPE] = 0x80;
                    SetKeyboardState(keys);
                    SendMessageW(sheet, PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
                    keys[VK_ESCAPE] = 0;
                    SetKeyboardState(keys);
                },
                [&] { PostMessageW(sheet, PSM_PRESSBUTTON, PSBTN_CANCEL, 0); },
                [&] { click(kAgreementAcceptItem); },
                [&] {
                    acceptedShowsNext = IsSheetButtonShown(sheet, kSheetNext);
                    windows10 = std::make_unique<shellreg::WindowsVersionScope>(false);
                    PostMessageW(sheet, PSM_PRESSBUTTON, PSBTN_NEXT, 0);
                },
                [&] {
                    // The extras page, when the prefix lacks related programs to offer: skipped.
                    if (!GetDlgItem(page(), kProgressBarItem))
                        PostMessageW(sheet, PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
                },
                // The skip's own move to the next page is posted behind it, and the sheet posts its press again.
                [] {},
                [] {},
                [] {},
                [&] {
                    progressShown = GetTickCount();
                    progressPage = GetDlgItem(page(), kProgressBarItem) != nullptr;
                    endSessionAnswer = SendMessageW(sheet, WM_QUERYENDSESSION, 0, ENDSESSION_CLOSEAPP);
                },
        }));
        steps->Start();
    });
    const SetupWizardResult result = RunSetupWizard(instance, thread);
    const DWORD ended = GetTickCount();
    windows10.reset();
    SetSetupUserLanguageForTesting(nullptr);

    EXPECT_TRUE(declinedShowsFinish);
    EXPECT_TRUE(acceptedShowsNext);
    ASSERT_EQ(2u, questions.size()) << "Finish without the terms and the Cancel button ask; Escape does not";
    for (const std::wstring& question : questions) {
        EXPECT_NE(std::wstring::npos, question.find(L"Exit Setup"));
        EXPECT_NE(std::wstring::npos, question.find(kAgreementExitQuestion));
    }
    EXPECT_EQ(reinterpret_cast<LONG_PTR>(sheet), GetWindowLongPtrW(instance, GWLP_USERDATA))
            << "the first page names the wizard to a second installer";
    EXPECT_FALSE(result.refused);
    EXPECT_TRUE(thread.WasStarted());
    EXPECT_EQ(kInstallDone, thread.Status());
    EXPECT_TRUE(progressPage);
    EXPECT_EQ(0, endSessionAnswer) << "while it installs, the wizard asks Windows not to end the session";
    EXPECT_GE(ended - progressShown, kProgressFirstTickMs - 20);
    EXPECT_EQ(1, g_steps.postInstalls);
    DestroyWindow(instance);
}

TEST(SetupLanguageTest, OfferFollowsTheUserLanguage)
{
    struct Case {
        const wchar_t* language;
        const wchar_t* offered; // null: no page
    };
    const Case cases[] = {
            {L"de", L"DE"},   {L"ja", L"JP"},   {L"fr", L"FR"},   {L"ru", nullptr}, {L"pt", nullptr},
            {L"zh", nullptr}, {L"en", nullptr}, {L"sv", nullptr}, {L"xx", nullptr}, {L"", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        const int row = FindOfferedInstallLanguage(c.language);
        if (!c.offered) {
            EXPECT_EQ(-1, row);
            continue;
        }
        ASSERT_GE(row, 0);
        EXPECT_STREQ(c.offered, kInstallLanguageTable[row].code);
    }
    EXPECT_STREQ(L"Download and install in English (v %s)", GetInstallLanguageTexts(L"en")->button);
    EXPECT_EQ(nullptr, GetInstallLanguageTexts(L"sv"));
}

} // namespace
