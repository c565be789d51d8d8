#include "shell/CommandWindow.h"

#include "foundation/memory/LMemory.h"
#include "foundation/system/WindowUser.h"
#include "shell/InstanceHandOff.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int32_t kUntouchedResult = 0x7777;
constexpr uint32_t kUntouchedLength = 0xFFFF;

// A reply block as a sender makes it, marked so that an untouched block can be told apart.
class SenderReplyBlock {
public:
    explicit SenderReplyBlock(uint32_t id)
    {
        wchar_t name[64];
        _snwprintf(name, 64, L"Local_Response_%u", id);
        m_mapping =
                CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(CommandReplyBlock), name);
        if (m_mapping != nullptr)
            m_block = static_cast<CommandReplyBlock*>(MapViewOfFile(m_mapping, FILE_MAP_ALL_ACCESS, 0, 0, 0));
        Mark();
    }
    ~SenderReplyBlock()
    {
        if (m_block != nullptr)
            UnmapViewOfFile(m_block);
        if (m_mapping != nullptr)
            CloseHandle(m_mapping);
    }
    void Mark()
    {
        if (m_block == nullptr)
            return;
        m_block->result = kUntouchedResult;
        m_block->length = kUntouchedLength;
        wcscpy(m_block->text, L"untouched");
    }
    const CommandReplyBlock* Block() const { return m_block; }

private:
    HANDLE m_mapping = nullptr;
    CommandReplyBlock* m_block = nullptr;
};

// A request built field by field.
class Request {
public:
    Request(uint32_t magic, uint32_t replyId, uint32_t count)
    {
        Put(magic);
        Put(replyId);
        Put(count);
    }
    Request& Put(uint32_t value)
    {
        const auto* p = reinterpret_cast<const uint8_t*>(&value);
        bytes.insert(bytes.end(), p, p + 4);
        return *this;
    }
    // The byte length (by default the text's), then the text's UTF-16 units, cut to the length.
    Request& Argument(const wchar_t* text, int byteLength = -1)
    {
        const uint32_t length = byteLength < 0 ? static_cast<uint32_t>(wcslen(text) * 2) : byteLength;
        Put(length);
        const auto* p = reinterpret_cast<const uint8_t*>(text);
        bytes.insert(bytes.end(), p, p + length);
        return *this;
    }
    std::vector<uint8_t> bytes;
};

class RecordingTarget : public AppCommandTarget {
public:
    int32_t HandleArguments(int count, const wchar_t* const* arguments, wchar_t* reply) override
    {
        ++calls;
        received.assign(arguments, arguments + count);
        wcscpy(reply, L"done");
        return 7;
    }
    int calls = 0;
    std::vector<std::wstring> received;
};

class CommandWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!CreateCommandWindow(window, &target))
            GTEST_SKIP() << "no desktop for top-level windows here";
    }
    void TearDown() override { SetWindowUserCheckForTesting(nullptr); }

    // Sends the bytes as WM_COPYDATA from the command window itself, a window of this process.
    LRESULT Send(const std::vector<uint8_t>& bytes, uint32_t size)
    {
        COPYDATASTRUCT copy = {0, size, const_cast<uint8_t*>(bytes.data())};
        return SendMessageW(window.Handle(), WM_COPYDATA, reinterpret_cast<WPARAM>(window.Handle()),
                            reinterpret_cast<LPARAM>(&copy));
    }

    RecordingTarget target;
    CommandWindow window;
};

TEST_F(CommandWindowTest, WindowIsFoundByClassAndTitle)
{
    EXPECT_EQ(window.Handle(), FindWindowW(kCommandWindowClass, L"Quorvel"));
    EXPECT_EQ(0, GetWindowLongW(window.Handle(), GWL_STYLE) & (WS_VISIBLE | WS_CHILD));
    EXPECT_EQ(reinterpret_cast<LONG_PTR>(&window), GetWindowLongPtrW(window.Handle(), GWLP_USERDATA));
}

TEST_F(CommandWindowTest, RequestsAndReplies)
{
    constexpr uint32_t kId = 4711;
    SenderReplyBlock reply(kId);
    ASSERT_NE(nullptr, reply.Block());
    struct Case {
        const char* name;
        Request request;
        int size; // -1: the whole request
        bool replied;
        int32_t result;
        const wchar_t* text;
        int targetCalls;
    };
    const Case cases[] = {
            {"eleven bytes", Request(kCommandRequestMagic, kId, 0), 11, false, 0, nullptr, 0},
            {"wrong magic", Request(0x12345679, kId, 0), -1, false, 0, nullptr, 0},
            {"no command", Request(kCommandRequestMagic, kId, 0), -1, true, -2, L"Command Not Specified.", 0},
            {"test with data", Request(kCommandRequestMagic, kId, 2).Argument(L"-testapi").Argument(L"hello"), -1, true,
             0, L"API Test OK [hello].", 0},
            {"odd length takes whole units",
             Request(kCommandRequestMagic, kId, 2).Argument(L"-testapi").Argument(L"hello", 5), -1, true, 0,
             L"API Test OK [he].", 0},
            {"test without data", Request(kCommandRequestMagic, kId, 1).Argument(L"-testapi"), -1, true, -1,
             L"API Test Fail (No data).", 0},
            {"version", Request(kCommandRequestMagic, kId, 1).Argument(L"-version"), -1, true, 0, L"12.00", 0},
            {"file goes to the target", Request(kCommandRequestMagic, kId, 1).Argument(L"C:\\a b.qvl"), -1, true, 7,
             L"done", 1},
            {"fewer arguments than counted", Request(kCommandRequestMagic, kId, 2).Argument(L"-version"), -1, false, 0,
             nullptr, 0},
            {"length past the end", Request(kCommandRequestMagic, kId, 1).Put(100).Put(0x00410041), -1, false, 0,
             nullptr, 0},
            {"no reply block", Request(kCommandRequestMagic, kId + 1, 1).Argument(L"a.qvl"), -1, false, 0, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reply.Mark();
        target.calls = 0;
        const uint32_t size = c.size < 0 ? static_cast<uint32_t>(c.request.bytes.size()) : c.size;
        EXPECT_EQ(TRUE, Send(c.request.bytes, size));
        EXPECT_EQ(c.targetCalls, target.calls);
        if (!c.replied) {
            EXPECT_EQ(kUntouchedResult, reply.Block()->result);
            EXPECT_EQ(kUntouchedLength, reply.Block()->length);
            EXPECT_STREQ(L"untouched", reply.Block()->text);
            continue;
        }
        EXPECT_EQ(c.result, reply.Block()->result);
        EXPECT_STREQ(c.text, reply.Block()->text);
        EXPECT_EQ(wcslen(c.text), reply.Block()->length);
    }
    ASSERT_EQ(1u, target.received.size());
    EXPECT_EQ(L"C:\\a b.qvl", target.received[0]);
}

size_t g_largestRequest = 0;
bool RecordLargest(size_t size)
{
    if (size > g_largestRequest)
        g_largestRequest = size;
    return true;
}

TEST_F(CommandWindowTest, CountBeyondTheBytesIsRefusedBeforeAllocating)
{
    SenderReplyBlock reply(77);
    ASSERT_NE(nullptr, reply.Block());
    // n = 1,000,000 in a request of 20 bytes: 8 bytes could hold at most 2 lengths.
    Request request(kCommandRequestMagic, 77, 1000000);
    request.Put(4).Put(0x00620061);
    ASSERT_EQ(20u, request.bytes.size());
    g_largestRequest = 0;
    AllocationObserver old = SetAllocationObserverForTesting(RecordLargest);
    Send(request.bytes, 20);
    SetAllocationObserverForTesting(old);
    EXPECT_LT(g_largestRequest, 1000000u);
    EXPECT_EQ(kUntouchedResult, reply.Block()->result);
}

bool OtherUser(HWND)
{
    return false;
}

TEST_F(CommandWindowTest, SenderOfAnotherUserIsRefused)
{
    SenderReplyBlock reply(78);
    ASSERT_NE(nullptr, reply.Block());
    Request request(kCommandRequestMagic, 78, 1);
    request.Argument(L"a.qvl");
    SetWindowUserCheckForTesting(OtherUser);
    Send(request.bytes, static_cast<uint32_t>(request.bytes.size()));
    EXPECT_EQ(0, target.calls);
    EXPECT_EQ(kUntouchedResult, reply.Block()->result);
    SetWindowUserCheckForTesting(nullptr);
    Send(request.bytes, static_cast<uint32_t>(request.bytes.size()));
    EXPECT_EQ(1, target.calls);
    EXPECT_EQ(7, reply.Block()->result);
}

TEST(CommandDispatchTest, CommandLineSkipsTheProgramPath)
{
    RecordingTarget target;
    const wchar_t* arguments[] = {L"quorvel.exe", L"a.qvl", L"b.qvl"};
    RunCommandLineArguments(&target, arguments, 3);
    ASSERT_EQ(1, target.calls);
    EXPECT_EQ((std::vector<std::wstring>{L"a.qvl", L"b.qvl"}), target.received);
    // Only the program path: the dispatcher answers "Command Not Specified." and the target hears nothing.
    RunCommandLineArguments(&target, arguments, 1);
    RunCommandLineArguments(&target, arguments, 0);
    EXPECT_EQ(1, target.calls);
    // "-version" is built in wherever it comes from.
    const wchar_t* version[] = {L"quorvel.exe", L"-version"};
    RunCommandLineArguments(&target, version, 2);
    EXPECT_EQ(1, target.calls);
}

TEST(CommandDispatchTest, TestReplyIsCutToTheReplyBuffer)
{
    std::wstring data(10000, L'x');
    const wchar_t* arguments[] = {L"-testapi", data.c_str()};
    std::vector<wchar_t> reply(kCommandReplyChars + 1, L'#');
    EXPECT_EQ(0, DispatchCommand(nullptr, 2, arguments, reply.data()));
    EXPECT_EQ(static_cast<size_t>(kCommandReplyChars - 1), wcslen(reply.data()));
    EXPECT_EQ(L'#', reply[kCommandReplyChars]);
}

TEST(CommandDispatchTest, GuardNameOfTheReplyBlock)
{
    wchar_t name[MAX_PATH];
    FormatReplyGuardName(name, L"Local_Response_12");
    EXPECT_STREQ(L"fmmLocal_Response_12", name);
    FormatReplyGuardName(name, L"Local\\Response_12");
    EXPECT_STREQ(L"fmmLocal_Response_12", name);
}

} // namespace

namespace {

std::wstring ProgramBesideTests()
{
    wchar_t path[MAX_PATH];
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring text(path);
    return text.substr(0, text.find_last_of(L"\\/") + 1) + L"quorvel.exe";
}

// Handles this thread's messages for a while (a window of this process sends the requests).
void PumpFor(DWORD milliseconds)
{
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < milliseconds) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&message);
    }
}

// The editor started as a program of its own answers another program through its command window,
// and closes when an installer asks every running instance to.
TEST(CommandWindowOfTheProgram, AnswersAnotherProcessAndClosesOnRequest)
{
    const std::wstring program = ProgramBesideTests();
    if (GetFileAttributesW(program.c_str()) == INVALID_FILE_ATTRIBUTES)
        GTEST_SKIP() << "quorvel.exe is not beside the test program";
    ASSERT_EQ(nullptr, FindWindowW(kCommandWindowClass, L"Quorvel"));
    std::wstring line = L"\"" + program + L"\"";
    STARTUPINFOW startup = {sizeof(startup)};
    PROCESS_INFORMATION process = {};
    ASSERT_TRUE(CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process));
    CloseHandle(process.hThread);
    HWND commandWindow = nullptr;
    for (int i = 0; i < 300 && commandWindow == nullptr; ++i) {
        PumpFor(100);
        if (FindInstanceWindow() != nullptr)
            commandWindow = FindWindowW(kCommandWindowClass, L"Quorvel");
    }
    ASSERT_NE(nullptr, commandWindow) << "the editor did not come up";
    DWORD owner = 0;
    GetWindowThreadProcessId(commandWindow, &owner);
    EXPECT_EQ(process.dwProcessId, owner);

    HWND sender = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, sender);
    const uint32_t id = 0x51000 + GetCurrentProcessId() % 1000;
    SenderReplyBlock reply(id);
    ASSERT_NE(nullptr, reply.Block());
    Request request(kCommandRequestMagic, id, 2);
    request.Argument(L"-testapi").Argument(L"hello");
    COPYDATASTRUCT copy = {0, static_cast<DWORD>(request.bytes.size()), request.bytes.data()};
    DWORD_PTR answer = 0;
    EXPECT_NE(0, SendMessageTimeoutW(commandWindow, WM_COPYDATA, reinterpret_cast<WPARAM>(sender),
                                     reinterpret_cast<LPARAM>(&copy), SMTO_NORMAL, 30000, &answer));
    EXPECT_EQ(TRUE, static_cast<BOOL>(answer));
    EXPECT_EQ(0, reply.Block()->result);
    EXPECT_STREQ(L"API Test OK [hello].", reply.Block()->text);
    DestroyWindow(sender);

    EXPECT_TRUE(CloseRunningInstances());
    EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(process.hProcess, 30000));
    DWORD exitCode = 0xBAD;
    GetExitCodeProcess(process.hProcess, &exitCode);
    EXPECT_EQ(0u, exitCode);
    if (exitCode == STILL_ACTIVE)
        TerminateProcess(process.hProcess, 1);
    CloseHandle(process.hProcess);
}

} // namespace
