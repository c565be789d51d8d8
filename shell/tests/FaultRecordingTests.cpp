#include "testsupport/SettingsTestRoot.h"

#include "foundation/system/FaultHooks.h"
#include "foundation/settings/LSettings.h"
#include "shell/FaultRecording.h"

#include <process.h>
#include <time.h>
#include <string>
#include <vector>

namespace {

std::wstring Setting(const wchar_t* section, const wchar_t* name)
{
    wchar_t out[MAX_PATH];
    ReadSettingString(section, name, L"(missing)", out);
    return out;
}

// Runs a function on a thread of its own and waits for it.
template <typename F>
void RunOnThread(F function)
{
    struct Box {
        F* function;
        static unsigned __stdcall Run(void* box)
        {
            (*static_cast<Box*>(box)->function)();
            return 0;
        }
    } box{&function};
    HANDLE thread = reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, &Box::Run, &box, 0, nullptr));
    ASSERT_NE(nullptr, thread);
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
}

bool IsDecimalList(const std::wstring& text, int maxNumbers)
{
    int numbers = 0;
    size_t i = 0;
    while (i < text.size()) {
        if (numbers && text[i++] != L' ')
            return false;
        size_t digits = 0;
        while (i < text.size() && text[i] >= L'0' && text[i] <= L'9')
            ++i, ++digits;
        if (!digits)
            return false;
        ++numbers;
    }
    return numbers >= 1 && numbers <= maxNumbers;
}

// Threads that register a name and hold their table entry until they are told to end.
class HolderThreads {
public:
    HolderThreads() : m_registered(CreateSemaphoreW(nullptr, 0, 1000, nullptr)) { m_holders.reserve(128); }

    ~HolderThreads()
    {
        for (Holder& holder : m_holders) {
            SetEvent(holder.release);
            WaitForSingleObject(holder.thread, INFINITE);
            CloseHandle(holder.thread);
            CloseHandle(holder.release);
        }
        CloseHandle(m_registered);
    }

    bool Start()
    {
        Holder holder;
        holder.release = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        holder.registered = m_registered;
        m_holders.push_back(holder);
        Holder& stored = m_holders.back();
        stored.thread = reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, &Run, &stored, 0, nullptr));
        return stored.thread && WaitForSingleObject(m_registered, 10000) == WAIT_OBJECT_0;
    }

    void StopOne()
    {
        Holder holder = m_holders.back();
        m_holders.pop_back();
        SetEvent(holder.release);
        WaitForSingleObject(holder.thread, INFINITE);
        CloseHandle(holder.thread);
        CloseHandle(holder.release);
    }

private:
    struct Holder {
        HANDLE thread = nullptr;
        HANDLE release = nullptr;
        HANDLE registered = nullptr;
    };

    static unsigned __stdcall Run(void* argument)
    {
        Holder* holder = static_cast<Holder*>(argument);
        HANDLE release = holder->release;
        RegisterThreadName("Hold");
        ReleaseSemaphore(holder->registered, 1, nullptr);
        WaitForSingleObject(release, INFINITE);
        UnregisterThreadName();
        return 0;
    }

    HANDLE m_registered;
    std::vector<Holder> m_holders;
};

const int kEach = 25;

unsigned __stdcall CountParallel(void*)
{
    for (int i = 0; i < kEach; ++i)
        IncrementUsageCounter(L"Parallel");
    return 0;
}

class FaultRecordingTest : public SettingsTestRoot {
protected:
    void SetUp() override
    {
        SettingsTestRoot::SetUp();
        m_previous = InstallFaultHooks(nullptr);
        FaultRecording::Install();
        FaultRecording::SetLastAllocationFailureTime(0);
    }

    void TearDown() override
    {
        InstallFaultHooks(m_previous);
        SettingsTestRoot::TearDown();
    }

    const LFaultHooks* m_previous = nullptr;
};

TEST_F(FaultRecordingTest, FaultRecordNamesIdTimeThreadAndCallStack)
{
    time_t before = time(nullptr);
    RecordFault(L"GpuDeviceLost"); // through the foundation's hooks
    time_t after = time(nullptr);

    EXPECT_EQ(L"GpuDeviceLost", Setting(L"RDF", L"ID"));
    int64_t when = _wtoi64(Setting(L"RDF", L"Time").c_str());
    EXPECT_GE(when, static_cast<int64_t>(before));
    EXPECT_LE(when, static_cast<int64_t>(after));
    EXPECT_EQ(L"Unnamed", Setting(L"RDF", L"Thread"));
    std::wstring stack = Setting(L"RDF", L"CallStack");
    EXPECT_TRUE(IsDecimalList(stack, 4)) << "[" << std::string(stack.begin(), stack.end()) << "]";

    RecordFault(nullptr);
    EXPECT_EQ(L"Unknown", Setting(L"RDF", L"ID"));
    RecordFault(L"");
    EXPECT_EQ(L"Unknown", Setting(L"RDF", L"ID"));
}

TEST_F(FaultRecordingTest, FaultOnANamedThreadCarriesTheFirstFourCharactersOfItsName)
{
    struct Case {
        const char* name;
        std::wstring expected;
    } cases[] = {
            {"Worker", L"Work"},
            {"UI", L"UI"},
            {"ab\xC3\xA9xyz", L"ab\u00E9"}, // a two-byte character that fits
            {"abc\xC3\xA9", L"abc"},        // one that would be cut in two stays out
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunOnThread([&] {
            RegisterThreadName(c.name);
            RecordFault(L"Named");
            UnregisterThreadName();
            RecordFault(L"Unnamed again");
        });
        EXPECT_EQ(L"Unnamed", Setting(L"RDF", L"Thread"));
        RunOnThread([&] {
            RegisterThreadName(c.name);
            RecordFault(L"Named");
            UnregisterThreadName();
        });
        EXPECT_EQ(c.expected, Setting(L"RDF", L"Thread"));
    }

    DWORD threadId = 0;
    RunOnThread([&] {
        threadId = GetCurrentThreadId();
        RegisterThreadName(nullptr);
        RecordFault(L"Anonymous");
        UnregisterThreadName();
    });
    wchar_t expected[8];
    _snwprintf(expected, 8, L"%.4d", static_cast<int>(threadId % 10000));
    EXPECT_EQ(expected, Setting(L"RDF", L"Thread"));
}

TEST_F(FaultRecordingTest, TheTableHoldsSixtyFourThreadsAndReusesFreedEntries)
{
    const int kTable = 64;
    HolderThreads holders;
    for (int i = 0; i < kTable; ++i)
        ASSERT_TRUE(holders.Start());

    RunOnThread([] {
        RegisterThreadName("Late"); // the 65th is refused
        RecordFault(L"Full");
        UnregisterThreadName();
    });
    EXPECT_EQ(L"Unnamed", Setting(L"RDF", L"Thread"));

    holders.StopOne(); // frees one entry
    RunOnThread([] {
        RegisterThreadName("Next");
        RecordFault(L"Room again");
        UnregisterThreadName();
    });
    EXPECT_EQ(L"Next", Setting(L"RDF", L"Thread"));
}

TEST_F(FaultRecordingTest, AllocationFailureIsRecordedAndMarksFailuresOfTheNextSeconds)
{
    WriteSettingString(L"UsageStats", L"LastFailedReason", L"stale");
    RecordAllocationFailure();
    EXPECT_EQ(L"malloc", Setting(L"UsageStats", L"LastFailed"));
    EXPECT_EQ(L"", Setting(L"UsageStats", L"LastFailedReason"));
    EXPECT_EQ(L"LMallocFail", Setting(L"RDF", L"ID"));

    RecordLastFailure(L"editBrush", L"User cancelled");
    EXPECT_EQ(L"editBrush", Setting(L"UsageStats", L"LastFailed"));
    EXPECT_EQ(L"MALLOC User cancelled", Setting(L"UsageStats", L"LastFailedReason"));

    struct Case {
        int64_t secondsAgo; // -1: no allocation failure
        const wchar_t* reason;
    } cases[] = {{-1, L"LImage::Load failed"}, {4, L"MALLOC LImage::Load failed"}, {6, L"LImage::Load failed"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.secondsAgo);
        FaultRecording::SetLastAllocationFailureTime(c.secondsAgo < 0 ? 0 : time(nullptr) - c.secondsAgo);
        RecordLastFailure(L"LImage::Load", L"LImage::Load failed");
        EXPECT_EQ(L"LImage::Load", Setting(L"UsageStats", L"LastFailed"));
        EXPECT_EQ(c.reason, Setting(L"UsageStats", L"LastFailedReason"));
    }
}

TEST_F(FaultRecordingTest, UsageCountersCountFromZeroAndAcrossThreads)
{
    IncrementUsageCounter(L"editBrush");
    EXPECT_EQ(1, ReadSettingInt(L"UsageStats", L"editBrush", -1));
    WriteSettingString(L"UsageStats", L"HelpOpens", L"41");
    IncrementUsageCounter(L"HelpOpens");
    EXPECT_EQ(42, ReadSettingInt(L"UsageStats", L"HelpOpens", -1));

    const int kThreads = 4;
    HANDLE threads[kThreads];
    for (HANDLE& thread : threads) {
        thread = reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, &CountParallel, nullptr, 0, nullptr));
        ASSERT_NE(nullptr, thread);
    }
    WaitForMultipleObjects(kThreads, threads, TRUE, INFINITE);
    for (HANDLE thread : threads)
        CloseHandle(thread);
    EXPECT_EQ(kThreads * kEach, ReadSettingInt(L"UsageStats", L"Parallel", -1));
}

} // namespace
