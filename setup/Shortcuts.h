// The program's shortcuts: on the desktop and in the Start menu's Programs folder (the common folders,
// else the user's), carrying the notification identity, and the maker's suite launcher on the desktop.
#pragma once

struct IShellLinkW;

extern const wchar_t kProgramShortcutName[];

// A shortcut to target with the program's description and notification identity, saved at linkPath;
// true when saved.
bool CreateShellLink(const wchar_t* linkPath, const wchar_t* target);
// A shortcut to target with arguments and description (each left out when null or empty) and the icon
// (left out without an icon path); the shell is told that the link's picture changed. True when saved.
bool CreateShortcutEx(const wchar_t* linkPath, const wchar_t* target, const wchar_t* arguments,
                      const wchar_t* description, const wchar_t* iconPath, int icon);

bool CreateDesktopShortcut(const wchar_t* target);
void DeleteDesktopShortcuts();
bool CreateStartMenuShortcut(const wchar_t* target);
void DeleteStartMenuShortcuts();
// Removes the older layout's folder "Quorvel Graphic Design Software" from both Programs folders.
void DeleteStartMenuFolders();

// "Qib Suite.lnk" to the installed "quorvel.exe" with "-suite", unless one of the suite shortcuts is
// already on the common desktop; true when created.
bool CreateSuiteShortcut();
// Deletes both suite shortcut names from both desktops where they start this program (or cannot be read).
void DeleteSuiteShortcuts();
// The same for the program at programPath (the uninstaller may run from a copy elsewhere).
void DeleteSuiteShortcutsOf(const wchar_t* programPath);

// The icon path of the suite shortcut for a target: on 64-bit Windows a target below
// "c:\program files (x86)\" is written through "%ProgramFiles(x86)%\", else the path as it is.
void FormatSuiteIconPath(wchar_t* out, const wchar_t* target, bool windows64);

// The folders shortcuts go to: common desktop, user desktop, common Programs, user Programs, the user's
// profile and the user's favourites. Tests move them (the texts must stay alive while installed; a
// null member then means no such folder); null puts the shell's folders back.
struct ShortcutFolders {
    const wchar_t* commonDesktop;
    const wchar_t* userDesktop;
    const wchar_t* commonPrograms;
    const wchar_t* userPrograms;
    const wchar_t* userProfile;
    const wchar_t* favorites;
};
void SetShortcutFoldersForTesting(const ShortcutFolders* folders);

enum class ShortcutFolder { CommonDesktop, UserDesktop, CommonPrograms, UserPrograms, UserProfile, Favorites };
// The folder in use into 260 characters; false (out empty) when there is none.
bool GetShortcutFolder(ShortcutFolder which, wchar_t* out);
