// 7-Zip archives through the install-on-demand component "7za32", 7-Zip's console program, run as a
// hidden child process.
#pragma once

class LString;
class LStringArray;
class LTaskContext;

constexpr wchar_t kSevenZipComponent[] = L"7za32";

// 0 when the component is available; otherwise 1 when the task asks to stop, else 2.
void EnsureSevenZip(int& result, LTaskContext& task);

// The command line "\"program\" -p arguments": " -p " (an empty password, so that 7-Zip never waits
// for one) is left out for the add (a) and delete (d) commands.
void BuildSevenZipCommandLine(LString& out, const wchar_t* program, const wchar_t* arguments);

// Runs 7-Zip with the arguments, hidden, waiting up to an hour through the task. result: 0 ended with
// success, 1 stopped (or not installed while the task asks to stop), 2 not installed, not started,
// timed out or ended with 7-Zip's error codes (2 and above).
void RunSevenZip(int& result, LTaskContext& task, const wchar_t* arguments);

// Extracts the archive with its folders into the target folder, replacing existing files. The archive is
// listed first: when any entry's name would land outside the folder, or any entry is a link, nothing is
// extracted (result 2). 7-Zip extracts into a staging folder beside the target, whose contents are moved
// into the target only when it succeeds: a failed extraction leaves nothing behind.
void ExtractWithSevenZip(int& result, LTaskContext& task, const wchar_t* archivePath, const wchar_t* targetFolder);

// The entry paths of 7-Zip's technical listing ("l -slt") in UTF-8 (entries follow the "----------"
// line; each is a block whose "Path = " line names it); false when the text has no entry section.
bool ParseSevenZipListing(const char* text, LStringArray& paths);
// True when an entry of the technical listing is a link: its "Attributes" carry Windows' reparse-point
// letter L or a Unix mode of type l, its "Mode" is of type l, or it names a "Symbolic Link" or a
// "Hard Link" target.
bool SevenZipListingHasLinks(const char* text);
