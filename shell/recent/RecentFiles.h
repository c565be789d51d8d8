// The recent-files list: the last ten projects and images opened or saved, kept in the settings section
// "RecentFileList" as "File0" (the most recent) to "File9", and the "Recent Files" submenu built from
// it. A missing or empty value reads as empty; readers skip it.
#pragma once

#include <windows.h>

#include <cstdint>

class LStringArray;
struct LShortcut;

constexpr int kRecentFileCount = 10;

// What the list needs of the frame that shows it: the editor's open operation, and the frame's menu
// while there is one.
class RecentFilesOwner {
public:
    virtual ~RecentFilesOwner() = default;
    // Opens the file in the editor.
    virtual void OpenRecentPath(const wchar_t* path) = 0;
    // True once the frame's main menu exists.
    virtual bool HasRecentFilesFrame() const = 0;
    // Makes the popup the submenu of the item with the command, destroying the old submenu, and takes
    // the popup over; false (the popup still the caller's) when the item cannot be changed.
    virtual bool ReplaceFrameSubmenu(int command, HMENU popup) = 0;
    // The shortcut rows whose keys the submenu shows (null for none) and their count.
    virtual const LShortcut* RecentFilesShortcuts(int& count) const
    {
        count = 0;
        return nullptr;
    }
};

// "File<index>" into out (260 characters); false, out empty, when it is missing or empty.
bool ReadRecentFile(uint32_t index, wchar_t* out);
// True when "File0" is empty or names no existing file or folder.
bool IsLastFileMissing();
// Puts the path first; an entry equal to it (exact comparison) moves up, otherwise the old "File9" is
// dropped. Adding the path that is already first changes nothing.
void AddRecentFile(const wchar_t* path);
void AddRecentFileAndRefreshMenu(RecentFilesOwner& owner, const wchar_t* path);
// Removes entry index; the entries after it move up to the first empty one.
void RemoveRecentFile(int index);
// Command 9050 + index: opens the entry through the owner and puts it first. An entry whose file no
// longer exists opens nothing; it is removed and the menu rebuilt when the owner has its frame.
void OpenRecentFile(RecentFilesOwner& owner, int index);
// The frame's commands 9050 to 9059: OpenRecentFile with index command - 9050 and true; false for any
// other command.
bool HandleRecentFileCommand(RecentFilesOwner& owner, int command);

// Appends an item (command 9050 + index, the path as its text and the key of the shortcut rows for
// that command when they have one) for every entry that exists on disk, or the greyed "No Recent
// Files" (command 9060) when there is none. Gives the number of entries added.
int BuildRecentFilesMenu(HMENU menu, const LShortcut* shortcuts, int shortcutCount);
// Rebuilds the submenu of the frame's "Recent Files" item (command 9049) when the owner has its frame.
void RefreshRecentFilesMenu(RecentFilesOwner& owner);

// Appends every non-empty entry, "File0" first.
void ListRecentFiles(LStringArray& out);

// Up to n existing documents that Windows' own recent-documents list names, most recent first, none
// older than a day: only names whose extension is one of extensions (each with its dot, any case)
// when a list is given; files on removable or network drives are left out.
void ListShellRecentDocuments(LStringArray& out, const LStringArray* extensions, uint32_t n);
// The program's list mixed with Windows' list (at most 20 of its entries, without those the program's
// list holds): the program's first two entries, then one of each in turn, at most 10 in all.
void ListRecentDocuments(LStringArray& out, const LStringArray* extensions);
// The mixing step of ListRecentDocuments on given lists: program entries P, shell entries S, into out.
void MergeRecentDocuments(const LStringArray& program, const LStringArray& shell, LStringArray& out);

// Tests read Windows' list from a registry key (below HKEY_CURRENT_USER) and a shortcut folder of their
// own; nulls put back the user's. "now" replaces the clock (seconds since 1970) when not 0.
void SetShellRecentSourceForTesting(const wchar_t* keyPath, const wchar_t* folder, int64_t now);
