// In-app notifications: the rules that pick an entry, the weekly fetch, the commands of the message
// bar and the poller thread. Downloads and installers are fakes of the tests; the clock is fixed.
#include "shell/notify/NotificationFile.h"
#include "shell/notify/NotificationRules.h"
#include "shell/notify/NotificationThread.h"

#include "foundation/settings/LSettings.h"
#include "shell/diagnostics/WebPages.h"
#include "shell/tests/ShellFrameFixture.h"
#include "testsupport/SettingsTestRoot.h"
#include "ui/mainwindow/InfoBarControl.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace {

// Noon of 15 June 2026, local time.
int64_t g_notifyNow = 0;
int64_t FixedNoon()
{
    return g_notifyNow;
}
int64_t NoonOf(int year, int month, int day)
{
    tm parts = {};
    parts.tm_year = year - 1900;
    parts.tm_mon = month - 1;
    parts.tm_mday = day;
    parts.tm_hour = 12;
    parts.tm_isdst = -1;
    return static_cast<int64_t>(mktime(&parts));
}

bool AlwaysWindows7(int major, int minor)
{
    return major < 6 || (major == 6 && minor <= 1);
}

std::vector<std::wstring> g_downloads;
int g_downloadResult = 2;
std::string g_downloadBody;
int FakeDownload(const wchar_t* address, const wchar_t* path)
{
    g_downloads.push_back(address);
    if (g_downloadResult == 0) {
        HANDLE file = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        DWORD written = 0;
        WriteFile(file, g_downloadBody.data(), static_cast<DWORD>(g_downloadBody.size()), &written, nullptr);
        CloseHandle(file);
    }
    return g_downloadResult;
}

std::vector<std::wstring> g_notifyPages;
void RecordNotifyPage(const wchar_t* address)
{
    g_notifyPages.push_back(address);
}

std::vector<std::wstring> g_installs;
int g_installResult = 0;
int FakeInstall(HWND, const wchar_t* comp, const wchar_t* key, bool ferro)
{
    g_installs.push_back(std::wstring(comp) + L"/" + key + (ferro ? L"/ferro" : L""));
    return g_installResult;
}

std::vector<std::wstring> g_notifyMessages;
void RecordNotifyMessage(HWND, const wchar_t* text)
{
    g_notifyMessages.push_back(text);
}

NotificationEntry* ParseOne(const std::string& line)
{
    NotificationEntry* head = nullptr;
    ParseNotificationText(line.data(), line.size(), head);
    return head;
}

class Notifications : public SettingsTestRoot {
protected:
    void SetUp() override
    {
        SettingsTestRoot::SetUp();
        g_notifyNow = NoonOf(2026, 6, 15);
        m_clock = SetNotificationClockForTesting(FixedNoon);
        m_windows = SetWindowsAtLeastForTesting(AlwaysWindows7);
        m_download = SetNotificationDownloadFunction(FakeDownload);
        m_install = SetNotificationInstallFunction(FakeInstall);
        m_message = SetNotificationMessageForTesting(RecordNotifyMessage);
        m_opener = SetWebPageOpener(RecordNotifyPage);
        g_downloads.clear();
        g_notifyPages.clear();
        g_installs.clear();
        g_notifyMessages.clear();
        g_downloadResult = 2;
        g_installResult = 0;
        GetNotificationFilePath(m_file);
        DeleteFileW(m_file);
    }
    void TearDown() override
    {
        DeleteFileW(m_file);
        SetWebPageOpener(m_opener);
        SetNotificationMessageForTesting(m_message);
        SetNotificationInstallFunction(m_install);
        SetNotificationDownloadFunction(m_download);
        SetWindowsAtLeastForTesting(m_windows);
        SetNotificationClockForTesting(m_clock);
        SettingsTestRoot::TearDown();
    }

    wchar_t m_file[MAX_PATH] = {};
    NotificationClock m_clock = nullptr;
    WindowsAtLeastFunction m_windows = nullptr;
    NotificationDownloadFunction m_download = nullptr;
    NotificationInstallFunction m_install = nullptr;
    NotificationMessageFunction m_message = nullptr;
    WebPageOpener m_opener = nullptr;
};

} // namespace

TEST_F(Notifications, NotificationRules)
{
    struct Case {
        const char* line;
        bool kept;
        bool shown;
    } cases[] = {
            {"id=n1&body=Hello&btn1act=later&btn1label=Later", true, true},
            // An unknown key named in "vital" drops the line; unnamed it is only ignored.
            {"id=n1&body=Hello&shape=round&vital=shape", false, false},
            {"id=n1&body=Hello&shape=round&vital=colour,size", true, true},
            {"id=n1&body=Hello&vital=appmin,body", true, true},
            // The program is version 12.00 (1200), build 840275.
            {"id=n1&body=Hello&appmin=1300", true, false},
            {"id=n1&body=Hello&appmax=1199", true, false},
            {"id=n1&body=Hello&appmin=1200&appmax=1200", true, true},
            {"id=n1&body=Hello&svnmin=840276", true, false},
            {"id=n1&body=Hello&svnmax=840274", true, false},
            {"id=n1&body=Hello&os=mac", true, false},
            {"id=n1&body=Hello&os=win&osmin=601", true, true},
            {"id=n1&body=Hello&osmin=602", true, false},
            {"id=n1&body=Hello&osmax=600", true, false},
            // Dates: from midnight of datemin, to the last second of datemax; two-digit years.
            {"id=n1&body=Hello&datemin=2026-6-16", true, false},
            {"id=n1&body=Hello&datemin=2026-6-15&datemax=2026-6-15", true, true},
            {"id=n1&body=Hello&datemax=2026-6-14", true, false},
            {"id=n1&body=Hello&datemin=69-1-1", true, false}, // 2069
            {"id=n1&body=Hello&datemax=69-1-1", true, true},
            {"id=n1&body=Hello&datemax=70-1-1", true, false}, // 1970
            {"id=n1&body=Hello&datemin=70-1-1", true, true},
            {"id=n1&body=Hello&datemin=soon", true, false},
            // Ids name registry keys: anything but letters, digits, "_" and "-" drops the line.
            {"id=spring%5C..%5Cx&body=Hello", false, false},
            {"id=a%2Fb&body=Hello", false, false},
            {"id=offer_2026-b&body=Hello", true, true},
            {"id=n1&body=Hello&btn1act=install&btn1data=comp%3Dtoolsetup%26key%3DTools%26ferro%3D1", true, true},
            {"id=n1&body=Hello&btn1act=install&btn1data=comp%3D..%255Cevil%26key%3DTools", false, false},
            {"id=n1&body=Hello&btn1act=install&btn1data=comp%3Dtoolsetup%26key%3DTo%2520ols", false, false},
            // Incomplete entries are kept but never shown.
            {"id=n1", true, false},
            {"id=n1&body=Hello&btn2act=later", true, false},
    };
    for (const Case& c : cases) {
        NotificationEntry* entry = ParseOne(c.line);
        EXPECT_EQ(c.kept, entry != nullptr) << c.line;
        if (entry) {
            EXPECT_EQ(c.shown, entry->IsValid() && ShouldShowNotification(*entry)) << c.line;
        }
        FreeNotificationList(entry);
    }
}

TEST_F(Notifications, FileLinesKeysAndBounds)
{
    const std::string text =
            "id=first&body=One+%26+%C3%A9t%C3%A9&btn1act=webpage&btn1label=Open&btn1data=https%3A%2F"
            "%2Fwww.quorvel.com%2Fnews.html\r\n"
            "id=second&body=Two&btn1act=install&btn1data=comp%3Dtoolsetup%26key%3DTools%26ferro%3D1\n\r"
            "id=third&body=Three\r"
            "id=fourth&body=" +
            std::string(300, 'x') + "\n\nid=afterTheEnd&body=No\n";
    NotificationEntry* head = nullptr;
    ASSERT_EQ(4, ParseNotificationText(text.data(), text.size(), head));
    EXPECT_STREQ(L"first", head->id);
    EXPECT_STREQ(L"One & \u00E9t\u00E9", head->body);
    EXPECT_EQ(1, head->buttons[0].action);
    EXPECT_STREQ(L"https://www.quorvel.com/news.html", head->buttons[0].data.Text());
    const NotificationEntry* second = head->next;
    EXPECT_STREQ(L"toolsetup", second->buttons[0].comp);
    EXPECT_STREQ(L"Tools", second->buttons[0].key);
    EXPECT_EQ(1, second->buttons[0].flag);
    EXPECT_STREQ(L"third", second->next->id);
    EXPECT_EQ(259u, wcslen(second->next->next->body));
    FreeNotificationList(head);
    EXPECT_EQ(nullptr, head);

    // A line longer than the bound, or button data longer than its bound, drops its entry only.
    const std::string longLine = "id=long&body=" + std::string(kNotificationLineLimit, 'y') + "\nid=short&body=S\n";
    ASSERT_EQ(1, ParseNotificationText(longLine.data(), longLine.size(), head));
    EXPECT_STREQ(L"short", head->id);
    FreeNotificationList(head);
    const std::string bigData = "id=big&body=B&btn1act=webpage&btn1data=https://www.quorvel.com/" +
                                std::string(kNotificationDataLimit, 'z') + "\n";
    EXPECT_EQ(0, ParseNotificationText(bigData.data(), bigData.size(), head));

    // Only the first megabyte of a file counts; a line that crosses it goes.
    std::string huge = "id=early&body=E\n";
    huge += std::string(kNotificationFileLimit - huge.size() - 5, 'k') + "\nid=late&body=L\n";
    HANDLE file = CreateFileW(m_file, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written = 0;
    WriteFile(file, huge.data(), static_cast<DWORD>(huge.size()), &written, nullptr);
    CloseHandle(file);
    EXPECT_EQ(1, ReadNotificationFile(m_file, head));
    EXPECT_STREQ(L"early", head->id);
    FreeNotificationList(head);
}

TEST_F(Notifications, LaterHidesForTwelveHoursAndViewedForGood)
{
    NotificationEntry* entry = ParseOne("id=n1&body=Hello");
    ASSERT_NE(nullptr, entry);
    RemindNotificationLater(*entry);
    EXPECT_FALSE(ShouldShowNotification(*entry));
    g_notifyNow += kRemindLaterSeconds - 1;
    EXPECT_FALSE(ShouldShowNotification(*entry));
    g_notifyNow += 1;
    EXPECT_TRUE(ShouldShowNotification(*entry));
    MarkNotificationViewed(*entry);
    EXPECT_FALSE(SettingExists(L"PushNotifications\\n1", L"RemindLater"));
    g_notifyNow += 365 * 86400;
    EXPECT_FALSE(ShouldShowNotification(*entry));
    FreeNotificationList(entry);
}

TEST_F(Notifications, PolledWithinAWeekAsksNothingAndFailuresStillCount)
{
    struct Case {
        int64_t polledDaysBack; // 0: never polled
        bool fileThere;
        int download;
        size_t asked;
        bool polledWritten;
        bool ready;
    } cases[] = {
            {6, true, 0, 0, false, true},  {6, false, 0, 0, false, false},
            {8, true, 2, 1, true, false},                                  // a failed download fails the fetch
            {8, false, 2, 1, true, false}, {8, false, 1, 1, false, false}, // cancelled: the poll does not count
            {0, false, 0, 1, true, true},
    };
    for (const Case& c : cases) {
        DeleteFileW(m_file);
        if (c.fileThere) {
            HANDLE file = CreateFileW(m_file, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
            CloseHandle(file);
        }
        const int polled = c.polledDaysBack ? static_cast<int>(g_notifyNow - c.polledDaysBack * 86400) : 0;
        if (polled)
            WriteSettingInt(L"PushNotifications", L"Polled", polled);
        else
            DeleteSettingValue(L"PushNotifications", L"Polled");
        g_downloads.clear();
        g_downloadResult = c.download;
        g_downloadBody = "id=fetched&body=F\n";
        EXPECT_EQ(c.ready, FetchNotificationsFile()) << c.polledDaysBack << " " << c.download;
        ASSERT_EQ(c.asked, g_downloads.size());
        if (c.asked) {
            EXPECT_EQ(L"https://versions.qibsoftware.com/components/notifications/quorvel.txt", g_downloads[0]);
        }
        EXPECT_EQ(c.polledWritten ? static_cast<int>(g_notifyNow) : polled,
                  ReadSettingInt(L"PushNotifications", L"Polled", 0));
    }
    NotificationEntry* head = nullptr;
    EXPECT_EQ(1, ReadNotificationFile(m_file, head));
    EXPECT_STREQ(L"fetched", head->id);
    FreeNotificationList(head);
}

namespace {

class NotificationFrame : public shelltest::FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        g_notifyNow = NoonOf(2026, 6, 15);
        m_clock = SetNotificationClockForTesting(FixedNoon);
        m_install = SetNotificationInstallFunction(FakeInstall);
        m_message = SetNotificationMessageForTesting(RecordNotifyMessage);
        m_opener = SetWebPageOpener(RecordNotifyPage);
        g_notifyPages.clear();
        g_installs.clear();
        g_notifyMessages.clear();
        g_installResult = 0;
    }
    void TearDown() override
    {
        SetWebPageOpener(m_opener);
        SetNotificationMessageForTesting(m_message);
        SetNotificationInstallFunction(m_install);
        SetNotificationClockForTesting(m_clock);
        FrameTest::TearDown();
    }

    // Command 810 with the entry of the line, as the thread hands it over.
    void Show(NotificationThread& thread, const char* line)
    {
        NotificationEntry* entry = ParseOne(line);
        ASSERT_NE(nullptr, entry) << line;
        thread.TakeEntry(*entry);
        FreeNotificationList(entry);
        EXPECT_TRUE(thread.OnCommand(kCmdShowNotification));
    }
    bool Viewed(const wchar_t* id)
    {
        return ReadSettingInt((std::wstring(L"PushNotifications\\") + id).c_str(), L"Viewed", 0) > 0;
    }

    NotificationClock m_clock = nullptr;
    NotificationInstallFunction m_install = nullptr;
    NotificationMessageFunction m_message = nullptr;
    WebPageOpener m_opener = nullptr;
};

} // namespace

TEST_F(NotificationFrame, ShowingAndTheButtons)
{
    NotificationThread thread(&editor);
    InfoBarControl* bar = editor.MessageBar();
    Show(thread, "id=n1&body=New+brushes&btn1act=webpage&btn1label=See+them&btn1data=https%3A%2F%2Fwww.quorvel.com%2F"
                 "brushes.html&btn2act=later&btn2label=Later");
    ASSERT_TRUE(bar->IsShown());
    EXPECT_STREQ(L"New brushes", bar->Message());
    EXPECT_STREQ(L"See them", bar->ButtonAt(0).text);
    EXPECT_EQ(kCmdNotificationButton1, bar->ButtonAt(0).command);
    EXPECT_STREQ(L"Later", bar->ButtonAt(1).text);
    EXPECT_EQ(kCmdNotificationButton2, bar->ButtonAt(1).command);
    EXPECT_EQ(kCmdCloseNotification, bar->CloseCommand());
    EXPECT_TRUE(thread.OnCommand(kCmdNotificationButton1));
    ASSERT_EQ(1u, g_notifyPages.size());
    EXPECT_EQ(L"https://www.quorvel.com/brushes.html", g_notifyPages[0]);
    EXPECT_TRUE(Viewed(L"n1"));
    EXPECT_FALSE(bar->IsShown());
    EXPECT_FALSE(thread.OnCommand(kCmdNotificationButton1 + 100));

    // Only the body and the close command without a first action.
    Show(thread, "id=n2&body=Just+so");
    EXPECT_TRUE(bar->IsShown());
    EXPECT_EQ(0, bar->ButtonAt(0).command);
    EXPECT_TRUE(thread.OnCommand(kCmdCloseNotification));
    EXPECT_TRUE(Viewed(L"n2"));
    EXPECT_FALSE(bar->IsShown());
}

TEST_F(NotificationFrame, PagesOutsideTheMakersHttpsSitesOpenNothing)
{
    NotificationThread thread(&editor);
    const char* lines[] = {
            "id=p1&body=B&btn1act=webpage&btn1label=Go&btn1data=file%3A%2F%2F%2FC%3A%2Fwindows%2Fsystem32%2Fcalc.exe",
            "id=p2&body=B&btn1act=webpage&btn1label=Go&btn1data=https%3A%2F%2Fwww.example.org%2Fquorvel.com%2F",
            "id=p3&body=B&btn1act=webpage&btn1label=Go&btn1data=http%3A%2F%2Fwww.quorvel.com%2F",
            "id=p4&body=B&btn1act=webpage&btn1label=Go&btn1data=https%3A%2F%2Fwww.quorvel.com.example.org%2F",
    };
    for (const char* line : lines) {
        Show(thread, line);
        EXPECT_TRUE(thread.OnCommand(kCmdNotificationButton1));
    }
    EXPECT_TRUE(g_notifyPages.empty());
    for (const wchar_t* id : {L"p1", L"p2", L"p3", L"p4"})
        EXPECT_FALSE(Viewed(id)) << id;
}

TEST_F(NotificationFrame, InstallAndLater)
{
    NotificationThread thread(&editor);
    const char* install = "id=i1&body=Tools&btn1act=install&btn1label=Install&btn1data=comp%3Dtoolsetup%26key%3DQib+"
                          "Tools%26ferro%3D1";
    // "key" with a blank is no plain name: the entry never gets this far.
    EXPECT_EQ(nullptr, ParseOne(install));
    const char* plain = "id=i1&body=Tools&btn1act=install&btn1label=Install&btn1data=comp%3Dtoolsetup%26key%3DTools%26"
                        "ferro%3D1";
    g_installResult = 2;
    Show(thread, plain);
    EXPECT_TRUE(thread.OnCommand(kCmdNotificationButton1));
    ASSERT_EQ(1u, g_installs.size());
    EXPECT_EQ(L"toolsetup/Tools/ferro", g_installs[0]);
    ASSERT_EQ(1u, g_notifyMessages.size());
    EXPECT_NE(std::wstring::npos, g_notifyMessages[0].find(L"The installer could not be downloaded."));
    EXPECT_FALSE(Viewed(L"i1"));
    g_installResult = 0;
    Show(thread, plain);
    EXPECT_TRUE(thread.OnCommand(kCmdNotificationButton1));
    EXPECT_TRUE(Viewed(L"i1"));

    Show(thread, "id=l1&body=Later&btn1act=later&btn1label=Later");
    EXPECT_TRUE(thread.OnCommand(kCmdNotificationButton1));
    EXPECT_EQ(static_cast<int>(g_notifyNow), ReadSettingInt(L"PushNotifications\\l1", L"RemindLater", 0));
    EXPECT_FALSE(Viewed(L"l1"));
}

namespace {

int g_readyCalls = 0;
bool ReadyOnThirdAsk(HWND)
{
    return ++g_readyCalls >= 3;
}

} // namespace

TEST_F(NotificationFrame, ThreadWaitsForTheWindowInFrontAndStopsAtOnce)
{
    // Stopping during the first five-minute wait returns at once (well within a minute, even on a loaded
    // machine).
    {
        NotificationThread thread(&editor);
        ASSERT_TRUE(thread.Start(0));
        const DWORD start = GetTickCount();
        thread.Stop();
        EXPECT_LT(GetTickCount() - start, 60000u);
    }
    wchar_t path[MAX_PATH];
    GetNotificationFilePath(path);
    const char text[] = "id=old&body=Seen\nid=fresh&body=Fresh+news\n";
    HANDLE file = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    WriteFile(file, text, sizeof(text) - 1, &written, nullptr);
    CloseHandle(file);
    WriteSettingInt(L"PushNotifications", L"Polled", static_cast<int>(g_notifyNow - 3600));
    WriteSettingInt(L"PushNotifications\\old", L"Viewed", 5);
    g_readyCalls = 0;
    const NotificationWindowReady oldReady = SetNotificationWindowReadyForTesting(ReadyOnThirdAsk);
    SetNotificationWaitsForTesting(1, 10);
    {
        NotificationThread thread(&editor);
        ASSERT_TRUE(thread.Start(0));
        for (int i = 0; i < 200 && thread.IsRunning(); ++i)
            Sleep(10);
        EXPECT_FALSE(thread.IsRunning());
        EXPECT_EQ(3, g_readyCalls);
        EXPECT_STREQ(L"fresh", thread.Current().id);
        MSG message = {};
        ASSERT_TRUE(PeekMessageW(&message, window, WM_COMMAND, WM_COMMAND, PM_REMOVE));
        EXPECT_EQ(static_cast<WPARAM>(kCmdShowNotification), message.wParam);
    }
    SetNotificationWaitsForTesting(300000, 60000);
    SetNotificationWindowReadyForTesting(oldReady);
    DeleteFileW(path);
}
