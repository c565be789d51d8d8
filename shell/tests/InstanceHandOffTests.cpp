#include "shell/InstanceHandOff.h"

#include "foundation/files/Paths.h"
#include "foundation/system/CommandLineQuoting.h"
#include "foundation/system/MessageWindows.h"
#include "foundation/system/PipeServerThread.h"
#include "foundation/system/WindowUser.h"
#include "foundation/text/LString.h"
#include "foundation/threads/LNamedMutex.h"
#include "shell/ProgramEntry.h"
#include "shell/tests/ShellFrameFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

TEST(InstanceArgsPayloadTest, FillCapsCountAndCutsSlots)
{
    auto payload = std::make_unique<InstanceArgsPayload>();
    std::vector<std::wstring> texts;
    texts.push_back(L"C:\\Program Files\\Quorvel\\quorvel.exe");
    texts.push_back(std::wstring(300, L'x'));
    for (int i = 2; i < 200; ++i)
        texts.push_back(L"arg" + std::to_wstring(i));
    std::vector<const wchar_t*> arguments;
    for (const std::wstring& text : texts)
        arguments.push_back(text.c_str());

    FillInstanceArgsPayload(*payload, 200, arguments.data());
    EXPECT_EQ(128u, payload->count);
    EXPECT_STREQ(texts[0].c_str(), payload->slots[0]);
    EXPECT_EQ(std::wstring(259, L'x'), payload->slots[1]);
    EXPECT_STREQ(L"arg127", payload->slots[127]);

    FillInstanceArgsPayload(*payload, 1, arguments.data());
    EXPECT_EQ(1u, payload->count);
    EXPECT_EQ(0, payload->slots[1][0]);
}

TEST(InstanceArgsPayloadTest, ReceiverRefusesWhatDoesNotFit)
{
    auto payload = std::make_unique<InstanceArgsPayload>();
    const wchar_t* arguments[] = {L"quorvel.exe", L"a.qvl"};
    FillInstanceArgsPayload(*payload, 2, arguments);
    HWND sender = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, sender);

    struct Case {
        const char* name;
        DWORD size;
        uint32_t count;
        HWND sender;
        int expected; // received count; 0 refused
    };
    const Case cases[] = {
            {"right size", sizeof(InstanceArgsPayload), 2, sender, 2},
            {"one byte short", sizeof(InstanceArgsPayload) - 1, 2, sender, 0},
            {"one byte long", sizeof(InstanceArgsPayload) + 1, 2, sender, 0},
            {"small", 8, 2, sender, 0},
            {"count 0", sizeof(InstanceArgsPayload), 0, sender, 0},
            {"foreign count cut to the slots", sizeof(InstanceArgsPayload), 100000, sender, 128},
            {"no sending window", sizeof(InstanceArgsPayload), 2, nullptr, 0},
    };
    std::vector<uint8_t> block(sizeof(InstanceArgsPayload) + 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        payload->count = c.count;
        memcpy(block.data(), payload.get(), sizeof(InstanceArgsPayload));
        COPYDATASTRUCT copy = {0, c.size, block.data()};
        int count = -1;
        wchar_t** list = ReadInstanceArgsPayload(c.sender, &copy, count);
        EXPECT_EQ(c.expected, count);
        EXPECT_EQ(c.expected != 0, list != nullptr);
        if (list != nullptr) {
            EXPECT_STREQ(L"a.qvl", list[1]);
            // Slots beyond the sender's own are read only up to 259 characters and terminated.
            EXPECT_LE(wcslen(list[count - 1]), 259u);
        }
        FreeArgumentArray(list, count);
    }
    DestroyWindow(sender);
}

std::wstring ProgramPath()
{
    wchar_t path[MAX_PATH];
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring text(path);
    return text.substr(0, text.find_last_of(L"\\/") + 1) + L"quorvel.exe";
}

// Starts quorvel.exe with the arguments; null when it cannot be started.
HANDLE StartSecondInstance(const std::vector<std::wstring>& arguments)
{
    LString commandLine;
    AppendQuotedArgument(commandLine, ProgramPath().c_str());
    for (const std::wstring& argument : arguments)
        AppendQuotedArgument(commandLine, argument.c_str());
    std::wstring line(commandLine.Text());
    STARTUPINFOW startup = {sizeof(startup)};
    PROCESS_INFORMATION process = {};
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return nullptr;
    CloseHandle(process.hThread);
    return process.hProcess;
}

// Handles this thread's messages (the hand-off arrives as a sent message) until the process ends or
// the time is up; true when it ended.
bool PumpUntilExit(HANDLE process, DWORD milliseconds)
{
    const DWORD start = GetTickCount();
    for (;;) {
        const DWORD elapsed = GetTickCount() - start;
        if (elapsed >= milliseconds)
            return false;
        const DWORD wait = MsgWaitForMultipleObjects(1, &process, FALSE, milliseconds - elapsed, QS_ALLINPUT);
        if (wait == WAIT_OBJECT_0)
            return true;
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
}

DWORD ExitCode(HANDLE process)
{
    DWORD code = 0xDEAD;
    GetExitCodeProcess(process, &code);
    return code;
}

// The running instance: the program's frame as the run makes it, behind an instance window, with the
// entry's command dispatcher, so that a hand-off reaches the editor object as it does in the program.
class SecondInstanceHandsOff : public shelltest::FrameTest {
protected:
    void SetUp() override
    {
        m_oldHooks = SetApplicationRunHooks(&EntryRunHooks());
        FrameTest::SetUp();
        if (HasFatalFailure())
            return;
        if (GetFileAttributesW(ProgramPath().c_str()) == INVALID_FILE_ATTRIBUTES)
            GTEST_SKIP() << "quorvel.exe is not beside the test program";
        ASSERT_TRUE(CreateInstanceWindow());
    }
    void TearDown() override
    {
        if (m_instance != nullptr)
            DestroyWindow(m_instance);
        FrameTest::TearDown();
        SetApplicationRunHooks(m_oldHooks);
    }
    bool CreateInstanceWindow() { return CreateMessageWindow(m_instance, window, kInstanceWindowClass); }

    // Starts the second instance, waits for it and lets the frame open what arrived; its exit code.
    DWORD RunSecondInstance(const std::vector<std::wstring>& arguments)
    {
        HANDLE process = StartSecondInstance(arguments);
        if (process == nullptr)
            return 0xBAD;
        const bool ended = PumpUntilExit(process, 60000);
        const DWORD code = ended ? ExitCode(process) : 0xBAD;
        CloseHandle(process);
        shelltest::Pump(); // the list arrives with message 1030
        return code;
    }

    HWND m_instance = nullptr;
    const ApplicationRunHooks* m_oldHooks = nullptr;
};

TEST_F(SecondInstanceHandsOff, FilesArriveCutToTheSlots)
{
    // A companion program waiting on the hand-over pipe learns which process owns the editor.
    InstallWaitPipeServer pipeServer;
    const bool serving = pipeServer.CreateFirstInstance();
    if (serving)
        pipeServer.Start(THREAD_PRIORITY_NORMAL);

    std::vector<std::wstring> many;
    for (int i = 1; i < 200; ++i)
        many.push_back(L"arg" + std::to_wstring(i));
    struct Case {
        const char* name;
        std::vector<std::wstring> arguments;
        size_t count;      // paths the editor receives
        std::wstring last; // the last of them
    };
    const Case cases[] = {
            {"one project", {L"C:\\My Projects\\card \"one\".qvl"}, 1, L"C:\\My Projects\\card \"one\".qvl"},
            {"200 arguments: 128 with the program path", many, 127, L"arg127"},
            {"300 characters", {std::wstring(300, L'p')}, 1, std::wstring(259, L'p')},
    };
    size_t before = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(0u, RunSecondInstance(c.arguments));
        const std::vector<std::wstring>& paths = editor.ReceivedPaths();
        ASSERT_EQ(before + c.count, paths.size());
        EXPECT_EQ(c.last, paths.back());
        before = paths.size();
    }
    EXPECT_TRUE(editor.OpenedByHandOff());
    if (serving) {
        for (int i = 0; i < 100 && pipeServer.LastValue() == 0; ++i)
            Sleep(20);
        EXPECT_EQ(GetCurrentProcessId(), pipeServer.LastValue());
    }
}

// Notes whether a window of this thread was activated, so that a test still sees the activation when a
// window of another test program on the same display takes the foreground right afterwards.
struct ActivationWatch {
    static inline HWND watched = nullptr;
    static inline bool activated = false;
    HHOOK hook;

    explicit ActivationWatch(HWND window)
    {
        watched = window;
        activated = false;
        hook = SetWindowsHookExW(WH_CALLWNDPROC, &Notice, nullptr, GetCurrentThreadId());
    }
    ~ActivationWatch() { UnhookWindowsHookEx(hook); }

    static LRESULT CALLBACK Notice(int code, WPARAM wParam, LPARAM lParam)
    {
        const CWPSTRUCT* call = reinterpret_cast<const CWPSTRUCT*>(lParam);
        if (code == HC_ACTION && call->hwnd == watched && call->message == WM_ACTIVATE &&
            LOWORD(call->wParam) != WA_INACTIVE)
            activated = true;
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }
};

TEST_F(SecondInstanceHandsOff, WithoutArgumentsTheFirstComesToTheFront)
{
    ShowWindow(window, SW_MINIMIZE);
    shelltest::Pump();
    ASSERT_TRUE(IsIconic(window));
    ActivationWatch watch(window);
    EXPECT_EQ(0u, RunSecondInstance({}));
    EXPECT_TRUE(editor.OpenedByHandOff());
    EXPECT_TRUE(editor.ReceivedPaths().empty());
    EXPECT_FALSE(IsIconic(window));
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_TRUE(ActivationWatch::activated || GetForegroundWindow() == window);
}

TEST_F(SecondInstanceHandsOff, TwoStartsTogetherWaitOnTheStartupLock)
{
    // This process plays the first start: it holds the start-up lock until its windows exist.
    DestroyWindow(m_instance);
    m_instance = nullptr;
    LNamedMutex lock(kStartupLockName);
    ASSERT_TRUE(lock.Lock(0));
    HANDLE process = StartSecondInstance({L"late.qvl"});
    ASSERT_NE(nullptr, process);
    EXPECT_FALSE(PumpUntilExit(process, 1500)); // waiting on the lock
    ASSERT_TRUE(CreateInstanceWindow());
    EXPECT_FALSE(editor.OpenedByHandOff());
    lock.Unlock();
    EXPECT_TRUE(PumpUntilExit(process, 60000));
    EXPECT_EQ(0u, ExitCode(process));
    CloseHandle(process);
    shelltest::Pump();
    ASSERT_EQ(1u, editor.ReceivedPaths().size());
    EXPECT_EQ(L"late.qvl", editor.ReceivedPaths()[0]);
}

// Windows of a running instance on a thread of their own, as another process would run them.
struct ClosingInstance {
    std::atomic<int> closeNow{0};
    std::atomic<int> closeNowForced{0};
    std::atomic<int> closes{0};
    std::atomic<bool> ready{false};
    std::atomic<bool> gone{false};

    static LRESULT CALLBACK MainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        auto* self = reinterpret_cast<ClosingInstance*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        if (self != nullptr && message == kMsgCloseNow) {
            ++self->closeNow;
            if (lParam == 0)
                ++self->closeNowForced;
            return 1;
        }
        if (self != nullptr && message == WM_CLOSE)
            ++self->closes;
        return DefWindowProcW(window, message, wParam, lParam);
    }

    void Run()
    {
        WNDCLASSW windowClass = {};
        windowClass.lpfnWndProc = MainProc;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = L"QuorvelTestClosingMain";
        RegisterClassW(&windowClass);
        HWND main = CreateWindowExW(0, L"QuorvelTestClosingMain", L"Main", 0, 0, 0, 10, 10, nullptr, nullptr,
                                    GetModuleHandleW(nullptr), nullptr);
        SetWindowLongPtrW(main, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        HWND instance = nullptr;
        CreateMessageWindow(instance, main, kInstanceWindowClass);
        ready = true;
        while (IsWindow(main) || IsWindow(instance)) {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
            MSG message;
            while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
                DispatchMessageW(&message);
        }
        gone = true;
    }
};

std::vector<DWORD> g_closeWaits;
void RecordCloseWait(DWORD milliseconds)
{
    g_closeWaits.push_back(milliseconds);
    Sleep(30);
}

TEST(CloseRunningInstancesTest, AsksUntilTheInstanceIsGone)
{
    SetCloseWaitForTesting(RecordCloseWait);
    g_closeWaits.clear();
    EXPECT_TRUE(CloseRunningInstances()); // none running: nothing posted, no waiting
    EXPECT_TRUE(g_closeWaits.empty());

    ClosingInstance closing;
    std::thread thread(&ClosingInstance::Run, &closing);
    while (!closing.ready)
        Sleep(5);
    EXPECT_TRUE(CloseRunningInstances());
    thread.join();
    SetCloseWaitForTesting(nullptr);
    EXPECT_TRUE(closing.gone);
    EXPECT_GE(closing.closeNowForced.load(), 1);
    EXPECT_EQ(closing.closeNow.load(), closing.closeNowForced.load());
    EXPECT_GE(closing.closes.load(), 1);
    // 300 ms after every pass that found a window, then 500 ms once.
    ASSERT_GE(g_closeWaits.size(), 2u);
    EXPECT_LE(g_closeWaits.size(), 19u);
    EXPECT_EQ(500u, g_closeWaits.back());
    for (size_t i = 0; i + 1 < g_closeWaits.size(); ++i)
        EXPECT_EQ(300u, g_closeWaits[i]);
}

} // namespace
