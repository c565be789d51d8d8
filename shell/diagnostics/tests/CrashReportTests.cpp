#include "foundation/settings/EncryptedSettings.h"
#include "foundation/settings/LSettings.h"
#include "net/WebTransfers.h"
#include "shell/FaultRecording.h"
#include "shell/diagnostics/CrashRecord.h"
#include "shell/diagnostics/CrashReports.h"
#include "shell/diagnostics/DiagnosticRecord.h"
#include "shell/diagnostics/RunLock.h"
#include "shell/diagnostics/ShellPrompts.h"
#include "shell/diagnostics/WebPages.h"
#include "shell/tests/ShellTestChildren.h"
#include "testsupport/SettingsTestRoot.h"
#include "testsupport/TempFilePath.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr char kSecret[] = "Qv-secret-7731-zebra";
constexpr wchar_t kSecretW[] = L"Qv-secret-7731-zebra";

std::string ReadAll(const wchar_t* path)
{
    std::string bytes;
    HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return bytes;
    char chunk[65536];
    DWORD got = 0;
    while (ReadFile(file, chunk, sizeof(chunk), &got, nullptr) && got)
        bytes.append(chunk, got);
    CloseHandle(file);
    return bytes;
}

uint32_t At32(const std::string& bytes, size_t offset)
{
    uint32_t value = 0;
    if (offset + 4 <= bytes.size())
        memcpy(&value, bytes.data() + offset, 4);
    return value;
}

// The exception code of the dump's exception stream (type 6), 0 when there is none.
uint32_t DumpExceptionCode(const std::string& dump)
{
    const uint32_t streams = At32(dump, 8);
    const uint32_t directory = At32(dump, 12);
    for (uint32_t i = 0; i < streams && i < 64; ++i) {
        const size_t entry = directory + i * 12u;
        if (At32(dump, entry) == 6)
            return At32(dump, At32(dump, entry + 8) + 8);
    }
    return 0;
}

bool ContainsWide(const std::string& bytes, const wchar_t* text)
{
    std::string wide(reinterpret_cast<const char*>(text), wcslen(text) * sizeof(wchar_t));
    return bytes.find(wide) != std::string::npos;
}

class CrashReportTest : public SettingsTestRoot {
protected:
    void SetUp() override
    {
        SettingsTestRoot::SetUp();
        SetEnvironmentVariableW(shelltest::kChildSettingsRoot, root);
        SetEnvironmentVariableW(shelltest::kChildRecordFile, record.c_str());
    }
    void TearDown() override
    {
        SetEnvironmentVariableW(shelltest::kChildSettingsRoot, nullptr);
        SetEnvironmentVariableW(shelltest::kChildRecordFile, nullptr);
        SettingsTestRoot::TearDown();
    }
    TempFilePath record;
};

std::vector<std::wstring> g_opened;
std::vector<std::wstring> g_asked;
bool g_answer = true;

void RecordOpen(const wchar_t* address)
{
    g_opened.push_back(address);
}

bool RecordAsk(const ShellPrompt& prompt)
{
    g_asked.push_back(prompt.caption);
    return g_answer;
}

// Pages and questions recorded in this process while it lives.
class RecordedPrompts {
public:
    RecordedPrompts()
    {
        g_opened.clear();
        g_asked.clear();
        g_answer = true;
        m_opener = SetWebPageOpener(RecordOpen);
        m_prompt = SetShellPromptFunction(RecordAsk);
    }
    ~RecordedPrompts()
    {
        SetWebPageOpener(m_opener);
        SetShellPromptFunction(m_prompt);
    }

private:
    WebPageOpener m_opener;
    ShellPromptFunction m_prompt;
};

} // namespace

TEST_F(CrashReportTest, CrashInChildWritesDump)
{
    ASSERT_TRUE(WriteEncryptedSettingString(L"Mail", L"SmtpPassword", kSecretW));
    wchar_t dumpPath[MAX_PATH];
    GetDumpFilePath(dumpPath, kCrashDumpName);
    DeleteFileW(dumpPath);

    std::wstring line = L"\"" + shelltest::TestProgramPath() + L"\" -crashchild";
    STARTUPINFOW startup = {sizeof(startup)};
    PROCESS_INFORMATION child = {};
    // A console of its own: the child ends by its fault handler, which must not touch this program's console.
    ASSERT_TRUE(CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, CREATE_NEW_CONSOLE, nullptr, nullptr,
                               &startup, &child));
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(child.hProcess, 120000));
    DWORD exitCode = 0;
    GetExitCodeProcess(child.hProcess, &exitCode);
    CloseHandle(child.hProcess);
    CloseHandle(child.hThread);
    EXPECT_EQ(1u, exitCode);

    const std::string dump = ReadAll(dumpPath);
    wchar_t copyTo[MAX_PATH];
    if (GetEnvironmentVariableW(L"QUORVEL_CRASH_DUMP_OUT", copyTo, MAX_PATH) > 0) {
        std::wstring target = std::wstring(copyTo) + L"\\Quorvel.dmp";
        CopyFileW(dumpPath, target.c_str(), FALSE);
    }
    DeleteFileW(dumpPath);
    ASSERT_GE(dump.size(), 32u);
    EXPECT_EQ("MDMP", dump.substr(0, 4));
    EXPECT_EQ(0xC0000005u, DumpExceptionCode(dump));
    EXPECT_EQ(std::string::npos, dump.find(kSecret));
    EXPECT_FALSE(ContainsWide(dump, kSecretW));

    const std::wstring recorded = shelltest::ReadChildRecord(record.c_str());
    EXPECT_NE(std::wstring::npos, recorded.find(L"secret-read yes"));
    EXPECT_NE(std::wstring::npos, recorded.find(L"ask Abnormal Execution Problem"));
    const size_t open = recorded.find(L"open ");
    ASSERT_NE(std::wstring::npos, open);
    const std::wstring address = recorded.substr(open, recorded.find(L'\n', open) - open);
    EXPECT_NE(std::wstring::npos, address.find(L"xi=GUI-AccessViolation"));
    EXPECT_NE(std::wstring::npos, address.find(L"-wine"));
    EXPECT_EQ(0u, address.find(L"open https://"));
    EXPECT_EQ(std::wstring::npos, address.find(kSecretW));
    EXPECT_NE(std::wstring::npos, recorded.find(L"upload 2"));
    EXPECT_TRUE(ReadSettingBool(L"Settings", L"VersionCheckAfterCrash", false));
}

TEST(CrashTexts, ExceptionTextsAndLowHeap)
{
    const struct {
        DWORD code;
        DWORD largestMb;
        const wchar_t* text;
    } cases[] = {
            {EXCEPTION_ACCESS_VIOLATION, 150, L"AccessViolationLowHeap"},
            {EXCEPTION_ACCESS_VIOLATION, 200, L"AccessViolation"},
            {EXCEPTION_ILLEGAL_INSTRUCTION, 900, L"IllegalInstruction"},
            {EXCEPTION_FLT_DIVIDE_BY_ZERO, 900, L"FltDivideByZero"},
            {EXCEPTION_INT_DIVIDE_BY_ZERO, 10, L"IntDivideByZeroLowHeap"},
            {EXCEPTION_STACK_OVERFLOW, 900, L"StackOverflow"},
            {kExceptionPossibleDeadlock, 900, L"PossibleDeadlock"},
            {EXCEPTION_BREAKPOINT, 10, L""},
    };
    for (const auto& row : cases) {
        wchar_t text[260];
        FormatExceptionText(text, row.code, row.largestMb);
        EXPECT_STREQ(row.text, text) << row.code;
    }
    wchar_t state[260];
    FormatApplicationStateText(state, 5, 273, 9090);
    EXPECT_STREQ(L"Ukn0(Msg273LstCmd9090)", state);
    FormatApplicationStateText(state, 32800, 0, 0);
    EXPECT_STREQ(L"(Cmd32800)", state);
    FormatApplicationStateText(state, 3, 0, 0);
    EXPECT_STREQ(L"GuiDes3", state);
}

TEST(CrashTexts, DumpUploadNames)
{
    SYSTEMTIME utc = {};
    utc.wYear = 2026;
    utc.wMonth = 3;
    utc.wDay = 7;
    utc.wHour = 4;
    utc.wMinute = 5;
    utc.wSecond = 9;
    wchar_t name[260];
    MakeDumpUploadName(name, utc, 42, false);
    EXPECT_STREQ(L"2026-03-07-04-05-09-0042.dmp", name);
    MakeDumpUploadName(name, utc, 9999, true);
    EXPECT_STREQ(L"zero-2026-03-07-04-05-09-9999.dmp", name);
}

TEST_F(CrashReportTest, FaultRecordIsEncodedTwice)
{
    wchar_t text[260];
    FormatFaultRecord(text);
    EXPECT_STREQ(L"", text);
    WriteSettingString(L"RDF", L"ID", L"LMallocFail");
    WriteSettingString(L"RDF", L"Time", L"1700000000");
    WriteSettingString(L"RDF", L"Thread", L"MAIN");
    WriteSettingString(L"RDF", L"CallStack", L"1 2");
    FormatFaultRecord(text);
    EXPECT_STREQ(L"id%3DLMallocFail%26th%3DMAIN%26cs%3D1%25202", text);
}

TEST_F(CrashReportTest, RunLockAsksOnceAfterAKilledRun)
{
    RecordedPrompts prompts;
    g_answer = false; // "Something Else"
    TempFilePath lock;
    DeleteFileW(lock.c_str());
    const uint32_t start = 1700000000;
    // A run that was killed left its file.
    ASSERT_FALSE(StartRunLockAt(lock.c_str(), start, 500000, nullptr));
    EndRunLock();
    ASSERT_FALSE(PathFileExistsW(lock.c_str()));
    HANDLE file = CreateFileW(lock.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    const uint32_t killed[2] = {start, 500000};
    DWORD written = 0;
    WriteFile(file, killed, 8, &written, nullptr);
    CloseHandle(file);

    // Same session, 60 s later: asked once; the file is gone and none is made for this run.
    EXPECT_TRUE(StartRunLockAt(lock.c_str(), start + 60, 560000 + 500, nullptr));
    ASSERT_EQ(1u, g_asked.size());
    EXPECT_EQ(L"Abnormal Termination Detected", g_asked[0]);
    EXPECT_FALSE(PathFileExistsW(lock.c_str()));
    // The next start makes its file and asks nothing.
    EXPECT_FALSE(StartRunLockAt(lock.c_str(), start + 70, 570000, nullptr));
    EXPECT_EQ(1u, g_asked.size());
    // A second copy while the first holds the file asks nothing.
    EXPECT_FALSE(StartRunLockAt(lock.c_str(), start + 71, 571000, nullptr));
    EXPECT_EQ(1u, g_asked.size());
    EndRunLock();

    // After a restart of Windows the ticks are 3 s off: nothing is asked.
    file = CreateFileW(lock.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    WriteFile(file, killed, 8, &written, nullptr);
    CloseHandle(file);
    EXPECT_FALSE(StartRunLockAt(lock.c_str(), start + 60, 560000 + 3000, nullptr));
    EXPECT_EQ(1u, g_asked.size());
    EXPECT_FALSE(PathFileExistsW(lock.c_str()));
}

TEST(RunLock, TicksCompareAsAWrappedDifference)
{
    EXPECT_TRUE(IsSameSession(100, 0xFFFFFF00u, 101, 0xFFFFFF00u + 1000u)); // wraps past zero
    EXPECT_TRUE(IsSameSession(100, 1000, 100, 2999));
    EXPECT_FALSE(IsSameSession(100, 1000, 100, 3000));
    EXPECT_FALSE(IsSameSession(100, 5000, 100, 3000));
    EXPECT_TRUE(IsSameSession(100, 5000, 100, 3001));
}

namespace {
int g_hangDialogs = 0;
int NoReport(HWND)
{
    ++g_hangDialogs;
    return 1004;
}
} // namespace

TEST_F(CrashReportTest, HangCallbackAsksAndMarksTheNextStart)
{
    g_hangDialogs = 0;
    HangDialogFunction previous = SetHangDialogFunction(NoReport);
    RecoverFromHang(nullptr);
    SetHangDialogFunction(previous);
    EXPECT_EQ(1, g_hangDialogs);
    EXPECT_TRUE(ReadSettingBool(L"Settings", L"VersionCheckAfterCrash", false));
}
