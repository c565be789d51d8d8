#include "shell/InstanceHandOff.h"

#include "foundation/files/Paths.h"
#include "foundation/system/CommandLineQuoting.h"
#include "foundation/system/MessageWindows.h"
#include "foundation/system/PipeServerThread.h"
#include "foundation/system/WindowUser.h"
#include "foundation/text/LString.h"
#include "foundation/threads/LNamedMutex.h"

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

// The running instance as a test stands in for it: a main window behind the instance window that
// takes hand-offs as the application's main window does (restoring and raising itself for a hand-off
// without arguments).
class RunningInstance {
public:
    bool Create()
    {
        WNDCLASSW windowClass = {};
        windowClass.lpfnWndProc = MainProc;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = L"QuorvelTestRunningMain";
        RegisterClassW(&windowClass);
        m_main = CreateWindowExW(0, L"QuorvelTestRunningMain", L"Main", WS_OVERLAPPEDWINDOW, 10, 10, 300, 200,
                                 nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        if (m_main == nullptr)
            return false;
        SetWindowLongPtrW(m_main, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        return CreateMessageWindow(m_instance, m_main, kInstanceWindowClass);
    }
    ~RunningInstance()
    {
        if (m_instance != nullptr)
            DestroyWindow(m_instance);
        if (m_main != nullptr)
            DestroyWindow(m_main);
    }
    HWND Main() const { return m_main; }

    std::vector<std::vector<std::wstring>> received;

private:
    static LRESULT CALLBACK MainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        auto* self = reinterpret_cast<RunningInstance*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        if (message == WM_COPYDATA && self != nullptr) {
            int count = 0;
            wchar_t** list =
                    ReadInstanceArgsPayload(reinterpret_cast<HWND>(wParam), reinterpret_cast<COPYDATASTRUCT*>(lParam), count);
            if (list == nullptr)
                return 0;
            self->received.emplace_back(list, list + count);
            if (count == 1)
                RestoreAndRaiseWindow(window);
            FreeArgumentArray(list, count);
            return 1;
        }
        return DefWindowProcW(window, message, wParam, lParam);
    }

    HWND m_main = nullptr;
    HWND m_instance = nullptr;
};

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

TEST(SecondInstanceHandsOff, FilesTheProgramPathAndTheCutsArrive)
{
    if (GetFileAttributesW(ProgramPath().c_str()) == INVALID_FILE_ATTRIBUTES)
        GTEST_SKIP() << "quorvel.exe is not beside the test program";
    auto running = std::make_unique<RunningInstance>();
    ASSERT_TRUE(running->Create());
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
        size_t count;          // arguments received, the program path included
        std::wstring last;     // the last one received
    };
    const Case cases[] = {
            {"one project", {L"C:\\My Projects\\card \"one\".qvl"}, 2, L"C:\\My Projects\\card \"one\".qvl"},
            {"200 arguments", many, 128, L"arg127"},
            {"300 characters", {std::wstring(300, L'p')}, 2, std::wstring(259, L'p')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        running->received.clear();
        HANDLE process = StartSecondInstance(c.arguments);
        ASSERT_NE(nullptr, process);
        EXPECT_TRUE(PumpUntilExit(process, 60000));
        EXPECT_EQ(0u, ExitCode(process));
        CloseHandle(process);
        ASSERT_EQ(1u, running->received.size());
        const std::vector<std::wstring>& received = running->received[0];
        ASSERT_EQ(c.count, received.size());
        EXPECT_NE(std::wstring::npos, received[0].find(L"quorvel.exe"));
        EXPECT_EQ(c.last, received.back());
    }
    if (serving) {
        for (int i = 0; i < 100 && pipeServer.LastValue() == 0; ++i)
            Sleep(20);
        EXPECT_EQ(GetCurrentProcessId(), pipeServer.LastValue());
    }
}

TEST(SecondInstanceHandsOff, WithoutArgumentsTheFirstComesToTheFront)
{
    if (GetFileAttributesW(ProgramPath().c_str()) == INVALID_FILE_ATTRIBUTES)
        GTEST_SKIP() << "quorvel.exe is not beside the test program";
    auto running = std::make_unique<RunningInstance>();
    ASSERT_TRUE(running->Create());
    ShowWindow(running->Main(), SW_SHOWMINIMIZED);
    ASSERT_TRUE(IsIconic(running->Main()));
    HANDLE process = StartSecondInstance({});
    ASSERT_NE(nullptr, process);
    EXPECT_TRUE(PumpUntilExit(process, 60000));
    EXPECT_EQ(0u, ExitCode(process));
    CloseHandle(process);
    ASSERT_EQ(1u, running->received.size());
    EXPECT_EQ(1u, running->received[0].size());
    EXPECT_FALSE(IsIconic(running->Main()));
    EXPECT_TRUE(IsWindowVisible(running->Main()));
    EXPECT_EQ(running->Main(), GetForegroundWindow());
}

TEST(SecondInstanceHandsOff, TwoStartsTogetherWaitOnTheStartupLock)
{
    if (GetFileAttributesW(ProgramPath().c_str()) == INVALID_FILE_ATTRIBUTES)
        GTEST_SKIP() << "quorvel.exe is not beside the test program";
    // This process plays the first start: it holds the start-up lock while it makes its windows.
    LNamedMutex lock(kStartupLockName);
    ASSERT_TRUE(lock.Lock(0));
    HANDLE process = StartSecondInstance({L"late.qvl"});
    ASSERT_NE(nullptr, process);
    EXPECT_FALSE(PumpUntilExit(process, 1500)); // waiting on the lock
    auto running = std::make_unique<RunningInstance>();
    ASSERT_TRUE(running->Create());
    EXPECT_TRUE(running->received.empty());
    lock.Unlock();
    EXPECT_TRUE(PumpUntilExit(process, 60000));
    EXPECT_EQ(0u, ExitCode(process));
    CloseHandle(process);
    ASSERT_EQ(1u, running->received.size());
    ASSERT_EQ(2u, running->received[0].size());
    EXPECT_EQ(L"late.qvl", running->received[0][1]);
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
