#include "shell/notify/NotificationRules.h"

#include "foundation/settings/LSettings.h"
#include "shell/notify/NotificationFile.h"

#include <climits>
#include <cstdio>
#include <cwchar>

namespace {

int64_t SystemClock()
{
    return static_cast<int64_t>(time(nullptr));
}

bool SystemAtLeast(int major, int minor)
{
    OSVERSIONINFOEXW info = {};
    info.dwOSVersionInfoSize = sizeof(info);
    info.dwMajorVersion = static_cast<DWORD>(major);
    info.dwMinorVersion = static_cast<DWORD>(minor);
    DWORDLONG mask = 0;
    mask = VerSetConditionMask(mask, VER_MAJORVERSION, VER_GREATER_EQUAL);
    mask = VerSetConditionMask(mask, VER_MINORVERSION, VER_GREATER_EQUAL);
    return VerifyVersionInfoW(&info, VER_MAJORVERSION | VER_MINORVERSION, mask) != FALSE;
}

NotificationClock g_clock = SystemClock;
WindowsAtLeastFunction g_windowsAtLeast = SystemAtLeast;

// "PushNotifications\<id>"; false for an id that could not name a key of its own.
bool StateSection(const NotificationEntry& entry, wchar_t* section)
{
    if (!IsPlainIdentifier(entry.id))
        return false;
    _snwprintf(section, 300, L"PushNotifications\\%s", entry.id);
    section[299] = 0;
    return true;
}

int32_t Now32()
{
    const int64_t now = NotificationNow();
    return now > INT32_MAX ? INT32_MAX : static_cast<int32_t>(now);
}

} // namespace

NotificationClock SetNotificationClockForTesting(NotificationClock clock)
{
    const NotificationClock old = g_clock;
    g_clock = clock ? clock : SystemClock;
    return old;
}

int64_t NotificationNow()
{
    return g_clock();
}

WindowsAtLeastFunction SetWindowsAtLeastForTesting(WindowsAtLeastFunction function)
{
    const WindowsAtLeastFunction old = g_windowsAtLeast;
    g_windowsAtLeast = function ? function : SystemAtLeast;
    return old;
}

int64_t NotificationDateTime(const wchar_t* text, int hour, int minute, int second)
{
    int year = 0;
    int month = 0;
    int day = 0;
    if (!text || swscanf(text, L"%d-%d-%d", &year, &month, &day) != 3)
        return -1;
    if (year < 70)
        year += 2000;
    else if (year < 1900)
        year += 1900;
    if (year > 3000)
        return -1;
    tm parts = {};
    parts.tm_year = year - 1900;
    parts.tm_mon = month - 1;
    parts.tm_mday = day;
    parts.tm_hour = hour;
    parts.tm_min = minute;
    parts.tm_sec = second;
    parts.tm_isdst = -1;
    const time_t value = mktime(&parts);
    return value == static_cast<time_t>(-1) ? -1 : static_cast<int64_t>(value);
}

bool ShouldShowNotification(const NotificationEntry& entry)
{
    wchar_t section[300];
    if (!StateSection(entry, section))
        return false;
    wchar_t keyPath[600];
    FormatSectionKeyPath(keyPath, section);
    if (RegistryKeyExists(HKEY_CURRENT_USER, keyPath)) {
        if (ReadSettingInt(section, L"Viewed", 0) > 0)
            return false;
        const int later = ReadSettingInt(section, L"RemindLater", 0);
        if (later > 0 && later < INT32_MAX - 43199 && NotificationNow() < later + kRemindLaterSeconds)
            return false;
    }
    if (entry.os != 0 && entry.os != 2)
        return false;
    if (entry.osmin > 0 && !g_windowsAtLeast(entry.osmin / 100, entry.osmin % 100))
        return false;
    if (entry.osmax != INT32_MAX && g_windowsAtLeast(entry.osmax / 100, entry.osmax % 100 + 1))
        return false;
    if ((entry.appmin >= 1 && kNotificationAppVersion < entry.appmin) || kNotificationAppVersion > entry.appmax)
        return false;
    if (entry.svnmin > 0 && kNotificationBuildNumber < entry.svnmin)
        return false;
    if (entry.svnmax != INT32_MAX && kNotificationBuildNumber > entry.svnmax)
        return false;
    // A bound that does not read as a date hides the entry: its sender meant some limit.
    if (entry.datemin[0]) {
        const int64_t from = NotificationDateTime(entry.datemin, 0, 0, 0);
        if (from < 0 || from > NotificationNow())
            return false;
    }
    if (entry.datemax[0]) {
        const int64_t until = NotificationDateTime(entry.datemax, 23, 59, 59);
        if (until < 0 || until < NotificationNow())
            return false;
    }
    return true;
}

void MarkNotificationViewed(const NotificationEntry& entry)
{
    wchar_t section[300];
    if (!StateSection(entry, section))
        return;
    WriteSettingInt(section, L"Viewed", Now32());
    DeleteSettingValue(section, L"RemindLater");
}

void RemindNotificationLater(const NotificationEntry& entry)
{
    wchar_t section[300];
    if (!StateSection(entry, section))
        return;
    WriteSettingInt(section, L"RemindLater", Now32());
    DeleteSettingValue(section, L"Viewed");
}
