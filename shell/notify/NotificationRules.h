// Whether a notification is shown to this installation, and its state per user: the registry key
// named by its id below "PushNotifications" with the times "Viewed" and "RemindLater".
#pragma once

#include "ui/mainwindow/NotificationEntry.h"

#include <cstdint>
#include <ctime>

// The program identity the conditions compare with: version 12.00 and its build number.
constexpr int32_t kNotificationAppVersion = 1200;
constexpr int32_t kNotificationBuildNumber = 840275;
// A postponed notification comes back after 12 hours.
constexpr int64_t kRemindLaterSeconds = 43200;

// The first test that fails means no: its state, the system, the program version and build, the dates.
bool ShouldShowNotification(const NotificationEntry& entry);
// "Viewed" = now and "RemindLater" deleted (the key is made when missing).
void MarkNotificationViewed(const NotificationEntry& entry);
// "RemindLater" = now and "Viewed" deleted.
void RemindNotificationLater(const NotificationEntry& entry);
// A date bound "year-month-day" as local time at the given hour, minute and second; -1 when the text
// does not read as a date or the time cannot be had. Years below 70 are 2000 + year, 70 to 1899
// 1900 + year.
int64_t NotificationDateTime(const wchar_t* text, int hour, int minute, int second);

// The clock (seconds since 1970) the notifications use; null restores time(). Returns the one before.
using NotificationClock = int64_t (*)();
NotificationClock SetNotificationClockForTesting(NotificationClock clock);
int64_t NotificationNow();
// Whether Windows is at least major.minor; null restores VerifyVersionInfo.
using WindowsAtLeastFunction = bool (*)(int major, int minor);
WindowsAtLeastFunction SetWindowsAtLeastForTesting(WindowsAtLeastFunction function);
