// The prompt shown when a save or a disk-hungry operation runs out of disk space, and the remedies it
// offers: empty the recycle bin, delete old temporary files, choose another location, explore the drive,
// or try again.
#pragma once

#include "foundation/files/Paths.h"

#include <windows.h>

// Identifiers of the prompt's commands; the cancel command answers -1.
enum LowDiskSpaceCommand : int {
    kLowDiskEmptyRecycleBin = 300,
    kLowDiskChooseLocation = 301,
    kLowDiskExplore = 302,
    kLowDiskTryAgain = 303,
    kLowDiskDeleteTempFiles = 304,
    kLowDiskCancel = -1,
};

// One command link of the prompt.
struct LowDiskSpaceCommandLink {
    int id;
    const wchar_t* caption;
    const wchar_t* note;
};

class LowDiskSpaceDialog {
public:
    // Results of Run.
    enum : int { kGiveUp = 0, kTryAgain = 1, kTryAgainAfterCleanUp = 2, kChooseLocation = 3 };

    // A null heading is "Save Failed", a null text "Save failed due to insufficient free space.".
    LowDiskSpaceDialog(HWND owner, const wchar_t* failedPath, const wchar_t* heading, const wchar_t* text);
    virtual ~LowDiskSpaceDialog() = default;
    LowDiskSpaceDialog(const LowDiskSpaceDialog&) = delete;
    LowDiskSpaceDialog& operator=(const LowDiskSpaceDialog&) = delete;

    // Shows the prompt titled "Low Disk Space" with the commands of GetCommands; returns the chosen
    // identifier (-1 for Cancel, and when the prompt cannot be shown).
    virtual int Show();
    // Shows the prompt and carries out the chosen remedy: 1 or 2 try the operation again, 3 choose a
    // different location, 0 give up (Cancel records the last failure "LowDiskSpc" / "NoFreeSpace").
    int Run();

    // The command links in display order, ended by an entry with id 0; the cancel command is not among
    // them. withMove includes "Choose a different location".
    static const LowDiskSpaceCommandLink* GetCommands(bool withMove);

    const wchar_t* GetHeading() const { return m_heading; }
    const wchar_t* GetText() const { return m_text; }
    const wchar_t* GetFailedPath() const { return m_failedPath; }

protected:
    // Shows the prompt with the given commands (the classes differ only in that list).
    int ShowPrompt(const LowDiskSpaceCommandLink* commands);

    // The remedies; virtual so that tests can watch them without touching the machine.
    // Empties the recycle bins of all drives without confirmation or sound; true when that succeeded.
    virtual bool EmptyRecycleBins();
    // Opens the folder in the file manager.
    virtual void ExploreFolder(const wchar_t* folder);
    // Deletes the files of the user's temporary folder older than 30 days under a progress window
    // titled "Deleting Temporary Files" over the owner.
    virtual void DeleteTemporaryFiles();

    HWND m_owner;
    wchar_t m_failedPath[kPathChars];
    const wchar_t* m_heading;
    const wchar_t* m_text;
};

// The same prompt without "Choose a different location", for operations that cannot move elsewhere.
class LowDiskSpaceNoMoveDialog : public LowDiskSpaceDialog {
public:
    using LowDiskSpaceDialog::LowDiskSpaceDialog;
    int Show() override;
};
