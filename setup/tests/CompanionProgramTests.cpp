// Companion programs: look-up under both maker roots, the command template, the start and the wait that
// follows a hand-over to a running instance. The stand-in program is tests/companion/TestCompanion.cpp.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "foundation/files/FolderTree.h"
#include "foundation/files/Paths.h"
#include "foundation/files/TempNames.h"
#include "foundation/settings/LSettings.h"
#include "setup/CompanionPrograms.h"
#include "setup/ComponentInstall.h"
#include "testsupport/BuiltComponents.h"
#include "setup/tests/InstallSession.h"
#include "testsupport/RecordingTaskContext.h"

namespace {

const wchar_t kProgram[] = L"QvCompanionTest";

TEST(CompanionCommandTemplate, ArgumentsReplaceTheMarkLiterally)
{
    struct Case {
        const wchar_t* commandTemplate;
        const wchar_t* arguments;
        const wchar_t* expected;
    };
    const Case cases[] = {
            {L"\"C:\\v.exe\" %s", L"50%", L"\"C:\\v.exe\" 50%"},
            {L"\"C:\\v.exe\" %d %s %n", L"%s%x", L"\"C:\\v.exe\" %d %s%x %n"},
            {L"\"C:\\v.exe\" /open", L"C:\\file.qvl", L"\"C:\\v.exe\" /open"},
            {L"%s", L"", L""},
    };
    for (const Case& c : cases) {
        wchar_t out[64];
        ASSERT_TRUE(FillCommandTemplate(out, 64, c.commandTemplate, c.arguments)) << c.commandTemplate;
        EXPECT_STREQ(c.expected, out);
    }
    // A line that does not fit is refused, not cut.
    wchar_t small[12];
    EXPECT_FALSE(FillCommandTemplate(small, 12, L"\"a.exe\" %s", L"long arguments"));
    EXPECT_STREQ(L"", small);
    EXPECT_TRUE(FillCommandTemplate(small, 12, L"\"a.exe\" %s", L"xyz")); // 11 characters
}

TEST(CompanionHandOverMessage, OnlyFourBytesNamingAnotherProcessCount)
{
    const DWORD own = GetCurrentProcessId();
    const uint8_t ownBytes[4] = {uint8_t(own), uint8_t(own >> 8), uint8_t(own >> 16), uint8_t(own >> 24)};
    const uint8_t valid[5] = {0x34, 0x12, 0x01, 0x00, 0x00};
    const uint8_t zero[4] = {};
    uint32_t processId = 7;
    EXPECT_FALSE(DecodeHandOverProcessId(valid, 3, processId));
    EXPECT_FALSE(DecodeHandOverProcessId(valid, 5, processId));
    EXPECT_FALSE(DecodeHandOverProcessId(zero, 4, processId));
    EXPECT_FALSE(DecodeHandOverProcessId(ownBytes, 4, processId));
    EXPECT_FALSE(DecodeHandOverProcessId(nullptr, 4, processId));
    EXPECT_EQ(7u, processId);
    ASSERT_TRUE(DecodeHandOverProcessId(valid, 4, processId));
    EXPECT_EQ(0x11234u, processId);
}

// Waits like the progress window does, and can answer a wait as stopped (Cancel) or open the stand-in's
// gate first, so the test decides when a waited-for program closes.
class WaitingContext : public RecordingTaskContext {
public:
    using RecordingTaskContext::Wait;
    int cancelAtWait = -1;   // this wait answers "stopped" at once
    int openGateAtWait = -1; // before this wait the gate opens
    HANDLE gate = nullptr;
    std::vector<DWORD> waitedFor;        // process ids
    std::vector<bool> runningWhenWaited; // whether each was still running
    HANDLE cancelled = nullptr;          // duplicate of the process whose wait was cancelled

    LWaitResult Wait(HANDLE handle) override
    {
        const int index = static_cast<int>(waitedFor.size());
        waitedFor.push_back(GetProcessId(handle));
        runningWhenWaited.push_back(WaitForSingleObject(handle, 0) == WAIT_TIMEOUT);
        if (index == cancelAtWait) {
            DuplicateHandle(GetCurrentProcess(), handle, GetCurrentProcess(), &cancelled, SYNCHRONIZE, FALSE, 0);
            return LWaitStopped;
        }
        if (index == openGateAtWait)
            SetEvent(gate);
        return WaitForSingleObject(handle, 60000) == WAIT_OBJECT_0 ? LWaitDone : LWaitTimedOut;
    }
};

class CompanionProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(CreateUniqueTempFolder(m_root));
        JoinPath(m_programFiles, m_root, L"pf");
        JoinPath(m_appData, m_root, L"ad");
        SetComponentRootsForTesting(m_programFiles, m_appData);
        m_log = std::wstring(m_root) + L"\\companion.log";
        SetEnvironmentVariableW(L"QUORVEL_TEST_COMPANION_LOG", m_log.c_str());
        _snwprintf(m_gateName, 64, L"QvCompanionGate-%lu", GetCurrentProcessId());
        m_gateName[63] = 0;
        m_gate = CreateEventW(nullptr, TRUE, FALSE, m_gateName);
    }
    void TearDown() override
    {
        SetEvent(m_gate); // lets any stand-in still waiting go
        CloseHandle(m_gate);
        for (const wchar_t* variable :
             {L"QUORVEL_TEST_COMPANION_LOG", L"QUORVEL_TEST_COMPANION_HANDOVER", L"QUORVEL_TEST_COMPANION_GATE"})
            SetEnvironmentVariableW(variable, nullptr);
        for (const wchar_t* maker : {L"Qib Software", L"Qib Ferro Audio"})
            DeleteRegistryTree(HKEY_CURRENT_USER, (std::wstring(L"Software\\") + maker + L"\\" + kProgram).c_str());
        SetComponentRootsForTesting(nullptr, nullptr);
        DeleteFolderRecursive(m_root);
    }

    // Copies the stand-in to "<root>\<maker>[\Program Files]\<program>\<program>.exe".
    std::wstring Install(const wchar_t* maker, bool perUser)
    {
        const std::wstring folder = perUser ? std::wstring(m_appData) + L"\\" + maker + L"\\Program Files\\" + kProgram
                                            : std::wstring(m_programFiles) + L"\\" + maker + L"\\" + kProgram;
        EXPECT_TRUE(CreateFolderTree(folder.c_str()));
        const std::wstring path = folder + L"\\" + kProgram + L".exe";
        EXPECT_TRUE(CopyFileW(BuiltComponentPath(QUORVEL_TEST_COMPANION).c_str(), path.c_str(), FALSE));
        return path;
    }
    static void SetCommand(const wchar_t* maker, const std::wstring& command)
    {
        const std::wstring key = std::wstring(L"Software\\") + maker + L"\\" + kProgram + L"\\Settings";
        ASSERT_TRUE(WriteRegistryString(HKEY_CURRENT_USER, key.c_str(), L"Command", command.c_str()));
    }
    std::string Log() const
    {
        std::string text;
        HANDLE file = CreateFileW(m_log.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  OPEN_EXISTING, 0, nullptr);
        char buffer[4096];
        DWORD got = 0;
        while (file != INVALID_HANDLE_VALUE && ReadFile(file, buffer, sizeof(buffer), &got, nullptr) && got)
            text.append(buffer, got);
        if (file != INVALID_HANDLE_VALUE)
            CloseHandle(file);
        return text;
    }
    static std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }
    CompanionProgramInfo Info(const wchar_t* arguments, const wchar_t* valueName, bool wait) const
    {
        return {arguments, kProgram, valueName, L"qvcompanionsetup", L"Companion Test", wait, false};
    }

    wchar_t m_root[kPathChars] = {};
    wchar_t m_programFiles[kPathChars] = {};
    wchar_t m_appData[kPathChars] = {};
    std::wstring m_log;
    wchar_t m_gateName[64] = {};
    HANDLE m_gate = nullptr;
};

TEST_F(CompanionProgramTest, OlderRootCountsOnlyWithoutNewRootOnly)
{
    const std::wstring older = Install(L"Qib Ferro Audio", true);
    SetCommand(L"Qib Ferro Audio", L"old %s");
    wchar_t path[kPathChars];
    wchar_t value[kCompanionCommandChars];
    EXPECT_FALSE(FindProgramExecutable(true, kProgram, path));
    EXPECT_FALSE(ReadProgramSetting(true, kProgram, L"Command", value));
    ASSERT_TRUE(FindProgramExecutable(false, kProgram, path));
    EXPECT_EQ(older, path);
    ASSERT_TRUE(ReadProgramSetting(false, kProgram, L"Command", value));
    EXPECT_STREQ(L"old %s", value);

    // The current root wins, Program Files before the per-user folder.
    Install(L"Qib Software", true);
    const std::wstring machine = Install(L"Qib Software", false);
    ASSERT_TRUE(BuildProgramCommand(true, kProgram, value));
    EXPECT_EQ(L"\"" + machine + L"\" %s", std::wstring(value));
}

TEST_F(CompanionProgramTest, CommandValueTemplateGetsTheArgumentsAsTyped)
{
    const std::wstring exe = Install(L"Qib Software", true);
    struct Case {
        const wchar_t* commandTemplate; // "<exe>" stands for the quoted path
        const wchar_t* arguments;
        const wchar_t* expectedTail;
    };
    const Case cases[] = {
            {L" %s", L"50% \"C:\\a b.qvl\"", L" 50% \"C:\\a b.qvl\""},
            {L" /animate", L"C:\\ignored.qvl", L" /animate"},
    };
    for (const Case& c : cases) {
        DeleteFileW(m_log.c_str());
        const std::wstring quoted = L"\"" + exe + L"\"";
        SetCommand(L"Qib Software", quoted + c.commandTemplate);
        WaitingContext task;
        EXPECT_EQ(0, RunCompanionProgram(task, Info(c.arguments, L"Command", true)));
        EXPECT_EQ(Narrow(quoted + c.expectedTail) + "\n", Log());
        ASSERT_EQ(1u, task.waitedFor.size()); // no hand-over: only the started process
    }
    // Without a command value the template is built from the executable.
    DeleteFileW(m_log.c_str());
    WaitingContext task;
    EXPECT_EQ(0, RunCompanionProgram(task, Info(L"x%sy", L"", true)));
    EXPECT_EQ(Narrow(L"\"" + exe + L"\" x%sy\n"), Log());
}

TEST_F(CompanionProgramTest, HandedOverInstanceIsWaitedForAndCancelLeavesItRunning)
{
    Install(L"Qib Software", false);
    // The "running instance" is another stand-in that waits for the gate.
    SetEnvironmentVariableW(L"QUORVEL_TEST_COMPANION_GATE", m_gateName);
    std::wstring line = L"\"" + BuiltComponentPath(QUORVEL_TEST_COMPANION) + L"\"";
    STARTUPINFOW startup = {sizeof(startup)};
    PROCESS_INFORMATION instance = {};
    ASSERT_TRUE(CreateProcessW(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &instance));
    CloseHandle(instance.hThread);
    SetEnvironmentVariableW(L"QUORVEL_TEST_COMPANION_GATE", nullptr);
    const std::wstring handOver = std::wstring(L"QIBLSI") + kProgram + L":" + std::to_wstring(instance.dwProcessId);
    SetEnvironmentVariableW(L"QUORVEL_TEST_COMPANION_HANDOVER", handOver.c_str());

    {
        WaitingContext task;
        task.cancelAtWait = 1;
        EXPECT_EQ(1, RunCompanionProgram(task, Info(L"", L"", true)));
        ASSERT_EQ(2u, task.waitedFor.size());
        EXPECT_EQ(instance.dwProcessId, task.waitedFor[1]);
        EXPECT_TRUE(task.runningWhenWaited[1]);
        EXPECT_EQ(WAIT_TIMEOUT, WaitForSingleObject(instance.hProcess, 0)); // Cancel leaves it running
        CloseHandle(task.cancelled);
        EXPECT_EQ((std::vector<std::wstring>{L"Waiting for Companion Test",
                                             L"Quorvel will continue when Companion Test closes."}),
                  task.statuses);
    }
    {
        WaitingContext task;
        task.gate = m_gate;
        task.openGateAtWait = 1;
        EXPECT_EQ(0, RunCompanionProgram(task, Info(L"", L"", true)));
        ASSERT_EQ(2u, task.waitedFor.size());
        EXPECT_EQ(instance.dwProcessId, task.waitedFor[1]);
        EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(instance.hProcess, 0)); // it closed before the call ended
    }
    CloseHandle(instance.hProcess);
}

TEST_F(CompanionProgramTest, AnInstalledProgramIsStartedWithoutDownloading)
{
    const std::wstring exe = Install(L"Qib Software", true);
    RecordingTaskContext task;
    EXPECT_EQ(0, DownloadAndStartProgram({kProgram, true, L"qvcompanionsetup"}, task));
    for (int i = 0; i < 600 && Log().empty(); ++i)
        Sleep(100);
    EXPECT_EQ(Narrow(L"\"" + exe + L"\"\n"), Log());
}

std::vector<std::wstring>* g_opened = nullptr;

void RecordOpenedAddress(const wchar_t* address)
{
    g_opened->push_back(address);
}

bool NeverContinue(const wchar_t*, const wchar_t*)
{
    return false;
}

// A missing program: its installer comes from the TLS fake and registers the program's command.
class CompanionInstallTest : public InstallSessionTest {
protected:
    void SetUp() override
    {
        InstallSessionTest::SetUp();
        g_opened = &m_opened;
        const ComponentInstallPrompts prompts = {RecordOpenedAddress, NeverContinue};
        m_prompts = SetComponentInstallPromptsForTesting(&prompts);
        m_companionLog = std::wstring(m_installDir) + L"\\companion.log";
        SetEnvironmentVariableW(L"QUORVEL_TEST_COMPANION_LOG", m_companionLog.c_str());
        // Outside every program location: only the registered command finds it.
        m_exe = std::wstring(m_installDir) + L"\\Companion.exe";
        ASSERT_TRUE(CopyFileW(BuiltComponentPath(QUORVEL_TEST_COMPANION).c_str(), m_exe.c_str(), FALSE));
    }
    void TearDown() override
    {
        SetEnvironmentVariableW(L"QUORVEL_TEST_COMPANION_LOG", nullptr);
        SetComponentInstallPromptsForTesting(&m_prompts);
        g_opened = nullptr;
        DeleteRegistryTree(HKEY_CURRENT_USER, (std::wstring(L"Software\\Qib Software\\") + kProgram).c_str());
        DeleteRegistryTree(HKEY_CURRENT_USER, L"Software\\Qib Software\\Components\\qvcompanionsetup");
        InstallSessionTest::TearDown();
    }

    std::vector<std::wstring> m_opened;
    ComponentInstallPrompts m_prompts = {};
    std::wstring m_companionLog;
    std::wstring m_exe;
};

TEST_F(CompanionInstallTest, MissingProgramIsInstalledThenStartedWithItsFile)
{
    Serve("good", L"components\\qvcompanionsetup.exe", TestInstallerPath(L"good"));
    SetEnvironmentVariableW(L"QUORVEL_TEST_INSTALLER_PROGRAM", kProgram);
    SetEnvironmentVariableW(L"QUORVEL_TEST_INSTALLER_COMMAND", (L"\"" + m_exe + L"\" %s").c_str());
    RecordingTaskContext task;
    const CompanionProgramInfo program = {L"C:\\art\\50% off.qvl", kProgram, L"Command", L"qvcompanionsetup",
                                          L"Companion Test",       true,     true};
    EXPECT_EQ(0, RunCompanionProgram(task, program));
    EXPECT_NE(std::string::npos, InstallerLog().find(" -LQUIET -instby coQuorvel|LQUIET=1"));
    EXPECT_NE(task.statuses.end(),
              std::find(task.statuses.begin(), task.statuses.end(), L"Download has completed, now installing..."));
    std::string started;
    HANDLE file =
            CreateFileW(m_companionLog.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    char buffer[1024];
    DWORD got = 0;
    while (file != INVALID_HANDLE_VALUE && ReadFile(file, buffer, sizeof(buffer), &got, nullptr) && got)
        started.append(buffer, got);
    if (file != INVALID_HANDLE_VALUE)
        CloseHandle(file);
    EXPECT_EQ("\"" + std::string(m_exe.begin(), m_exe.end()) + "\" C:\\art\\50% off.qvl\n", started);
    EXPECT_TRUE(m_opened.empty());
}

TEST_F(CompanionInstallTest, FailedInstallerDownloadOpensItsAddressOverHttps)
{
    RecordingTaskContext task;
    const CompanionProgramInfo program = {L"",   kProgram, L"Command", L"qvcompanionsetup", L"Companion Test",
                                          false, true};
    EXPECT_EQ(2, RunCompanionProgram(task, program));
    EXPECT_EQ(std::vector<std::wstring>{L"https://" + Wide(InstallTrustEnvironment::Fake().HostText("second")) +
                                        L"/components/qvcompanionsetup.exe"},
              m_opened);
    EXPECT_EQ("", InstallerLog());
}

} // namespace
