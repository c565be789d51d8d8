#include "foundation/files/FileQueries.h"
#include "foundation/memory/LBuffer.h"
#include "foundation/files/LFile.h"
#include "foundation/threads/LNullTaskContext.h"
#include "foundation/text/LStringMap.h"
#include "foundation/system/MessageWindows.h"
#include "foundation/files/OldFiles.h"
#include "foundation/files/ReadFileByKey.h"

#include "testsupport/ScratchFolder.h"

#include <ctime>
#include <string>
#include <vector>

namespace {

class FileExtrasTest : public ScratchFolderTest {
protected:
    // Sets a file's last-write time to the given number of seconds before now.
    void Age(const std::wstring& path, int64_t seconds)
    {
        FILETIME now;
        GetSystemTimeAsFileTime(&now);
        ULARGE_INTEGER value;
        value.LowPart = now.dwLowDateTime;
        value.HighPart = now.dwHighDateTime;
        value.QuadPart -= static_cast<uint64_t>(seconds) * 10000000ull;
        FILETIME then = {value.LowPart, value.HighPart};
        HANDLE file =
                CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_TRUE(SetFileTime(file, nullptr, nullptr, &then));
        CloseHandle(file);
    }
};

TEST_F(FileExtrasTest, PrintfWritesFormattedText)
{
    std::wstring path = PathOf(L"p.txt");
    LFile file(path.c_str());
    EXPECT_EQ(6u, file.PrintfA("%s=%d\n", "ab", 42));
    EXPECT_EQ(7u, file.PrintfUtf8(L"%s:%d", L"\u00e9t\u00e9", 7));
    file.Close();
    EXPECT_EQ("ab=42\n\xC3\xA9t\xC3\xA9:7", ReadWholeFile(path));
    wchar_t joined[kPathChars];
    EXPECT_STREQ(L"C:\\d\\page-3.png", JoinPathF(joined, L"C:\\d", L"page-%d.%s", 3, L"png"));
}

TEST_F(FileExtrasTest, ReadFileByKey)
{
    std::wstring data = WriteScratchFile(L"data.bin", "payload");
    std::wstring empty = WriteScratchFile(L"empty.bin", "");
    LStringMap map;
    map.Set(L"data", data.c_str());
    map.Set(L"empty", empty.c_str());
    map.Set(L"missing", PathOf(L"missing.bin").c_str());
    LBuffer buffer;
    ASSERT_TRUE(ReadFileByKey(map, L"data", buffer));
    EXPECT_EQ("payload", std::string(reinterpret_cast<char*>(buffer.data), buffer.size));
    EXPECT_TRUE(ReadFileByKey(map, L"empty", buffer));
    EXPECT_EQ(0u, buffer.size);
    ASSERT_TRUE(ReadFileByKey(map, L"data", buffer));
    EXPECT_TRUE(ReadFileByKey(map, L"missing", buffer)); // unreadable counts as empty
    EXPECT_EQ(0u, buffer.size);
    ASSERT_TRUE(ReadFileByKey(map, L"data", buffer));
    EXPECT_FALSE(ReadFileByKey(map, L"nokey", buffer));
    EXPECT_EQ(0u, buffer.size);
    EXPECT_EQ(nullptr, buffer.data);
}

// Records what a task context is told.
class RecordingTask : public LNullTaskContext {
public:
    bool IsStopRequested() override { return m_stopAfter >= 0 && m_checks++ >= m_stopAfter; }
    void SetStatusText(const wchar_t* text, int level) override
    {
        if (level == 0)
            m_status = text;
    }
    void SetProgress(double fraction) override { m_progress.push_back(fraction); }
    int m_stopAfter = -1;
    int m_checks = 0;
    std::wstring m_status;
    std::vector<double> m_progress;
};

TEST_F(FileExtrasTest, DeleteOldFilesKeepsYoungerOnes)
{
    std::wstring root = PathOf(L"cache");
    ASSERT_TRUE(CreateFolderTree((root + L"\\old").c_str()));
    ASSERT_TRUE(CreateFolderTree((root + L"\\mixed").c_str()));
    std::wstring a = WriteScratchFile(L"cache\\a.tmp", "a");
    std::wstring b = WriteScratchFile(L"cache\\old\\b.tmp", "b");
    std::wstring c = WriteScratchFile(L"cache\\mixed\\c.tmp", "c");
    std::wstring d = WriteScratchFile(L"cache\\mixed\\d.tmp", "d");
    Age(a, 3600);
    Age(b, 3600);
    Age(c, 3600);
    Age(d, 60);
    RecordingTask task;
    EXPECT_EQ(kTaskDone, DeleteOldFiles(root.c_str(), 600, task));
    EXPECT_EQ(L"Please wait...", task.m_status);
    EXPECT_FALSE(PathExists(a.c_str()));
    EXPECT_FALSE(PathExists((root + L"\\old").c_str()));
    EXPECT_FALSE(PathExists(c.c_str()));
    EXPECT_TRUE(PathExists(d.c_str()));
    ASSERT_FALSE(task.m_progress.empty());
    EXPECT_DOUBLE_EQ(1.0, task.m_progress.back());
    for (double p : task.m_progress)
        EXPECT_LE(p, 1.0 + 1e-9);

    // Age 0: everything written at or before this second goes.
    EXPECT_EQ(kTaskDone, DeleteOldFiles(root.c_str(), 0, task));
    EXPECT_FALSE(PathExists(d.c_str()));
    EXPECT_EQ(kTaskFailed, DeleteOldFiles(PathOf(L"missing").c_str(), 0, task));
    EXPECT_EQ(kTaskFailed, DeleteOldFiles(L"", 0, task));
}

TEST_F(FileExtrasTest, DeleteOldFilesStops)
{
    std::wstring root = PathOf(L"cache");
    ASSERT_TRUE(CreateFolder(root.c_str()));
    std::wstring a = WriteScratchFile(L"cache\\a.tmp", "a");
    RecordingTask stopAtOnce;
    stopAtOnce.m_stopAfter = 0;
    EXPECT_EQ(kTaskStopped, DeleteOldFiles(root.c_str(), 0, stopAtOnce));
    EXPECT_TRUE(PathExists(a.c_str()));
}

// Target window of the forwarding test: keeps the text it was handed.
std::string g_received;
LRESULT CALLBACK TargetProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COPYDATA) {
        auto* copy = reinterpret_cast<COPYDATASTRUCT*>(lParam);
        g_received.assign(static_cast<const char*>(copy->lpData), copy->cbData);
        return 77;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

void* g_application = nullptr;
HWND g_sender = nullptr;
void RecordCommand(void* application, HWND sender, const void* data, uint32_t size)
{
    g_application = application;
    g_sender = sender;
    g_received.assign(static_cast<const char*>(data), size);
}

HWND CreateHelperWindow(const wchar_t* className, WNDPROC procedure)
{
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = className;
    RegisterClassW(&windowClass);
    return CreateWindowExW(0, className, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, GetModuleHandleW(nullptr), nullptr);
}

TEST(MessageWindowsTest, InstanceWindowForwardsCopyData)
{
    HWND target = CreateHelperWindow(L"QuorvelTestTarget", TargetProc);
    ASSERT_NE(nullptr, target);
    HWND forwarder = nullptr;
    if (!CreateMessageWindow(forwarder, target, L"QuorvelTestInstanceWindow")) {
        DestroyWindow(target);
        GTEST_SKIP() << "no desktop for top-level windows here";
    }
    EXPECT_EQ(forwarder, FindWindowW(L"QuorvelTestInstanceWindow", L"Quorvel"));
    COPYDATASTRUCT copy = {1, 5, const_cast<char*>("hello")};
    g_received.clear();
    EXPECT_EQ(77, SendMessageW(forwarder, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&copy)));
    EXPECT_EQ("hello", g_received);
    DestroyWindow(forwarder);
    DestroyWindow(target);
}

TEST(MessageWindowsTest, CommandWindowHandsCopyDataToTheShell)
{
    HWND command = CreateHelperWindow(L"QuorvelTestCommandWindow", CommandWindowProc);
    ASSERT_NE(nullptr, command);
    int application = 0;
    SetWindowLongPtrW(command, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&application));
    COPYDATASTRUCT copy = {1, 5, const_cast<char*>("hello")};
    g_received.clear();
    EXPECT_EQ(TRUE, SendMessageW(command, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&copy)));
    EXPECT_EQ("", g_received); // no handler installed yet
    SetCommandApiHandler(RecordCommand);
    EXPECT_EQ(TRUE,
              SendMessageW(command, WM_COPYDATA, reinterpret_cast<WPARAM>(command), reinterpret_cast<LPARAM>(&copy)));
    EXPECT_EQ("hello", g_received);
    EXPECT_EQ(&application, g_application);
    EXPECT_EQ(command, g_sender); // the sending window reaches the handler for its owner check
    SetCommandApiHandler(nullptr);
    DestroyWindow(command);
}

} // namespace
