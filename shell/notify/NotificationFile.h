// The notification file: UTF-8 text, one notification per line as a URL-encoded form. The file comes
// from outside, so everything read from it is bounded: at most 1 MB of it is read, longer lines and
// oversized button data drop their entry, texts are cut at 259 characters, and an "id" (it names a
// registry key), "comp" or "key" of anything but letters, digits, "_" and "-" drops the entry.
#pragma once

#include "ui/mainwindow/NotificationEntry.h"

#include <cstddef>

constexpr size_t kNotificationFileLimit = 1024 * 1024;
constexpr size_t kNotificationLineLimit = 16 * 1024;
constexpr int kNotificationDataLimit = 2048;

// Parses the bytes (up to an empty line or the end) into a list in file order, appended at head's
// end; returns how many entries were added. Entries with an unknown key named in "vital" are dropped.
int ParseNotificationText(const char* bytes, size_t size, NotificationEntry*& head);
// Reads the file's first megabyte (without the line the limit cuts) and parses it; 0 when it is
// missing or empty.
int ReadNotificationFile(const wchar_t* path, NotificationEntry*& head);
// Deletes the list entry by entry from its head and clears it.
void FreeNotificationList(NotificationEntry*& head);
// Copies every field of an entry (the next pointer is cleared); false when a text cannot be copied.
bool CopyNotificationEntry(NotificationEntry& to, const NotificationEntry& from);
// True for a text of one or more letters, digits, "_" and "-" (ASCII only).
bool IsPlainIdentifier(const wchar_t* text);
