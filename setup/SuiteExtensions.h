// What the installed program registers for the maker's other programs (setup/SuiteHandOverTables.h):
// file types that nothing opens and verbs on types another program of the maker handles, both starting
// this program in its "-extfind" hand-over mode (setup/HandOverMode.h); the suite and quick-install
// shortcuts of the Start menu and the profile, the Start pin, and the favourites link to the maker's
// site. No step reports a failure: each one goes on with the next.
#pragma once

// The shell32 icon of unhandled types and quick-install shortcuts.
extern const wchar_t kHandOverIcon[];
// The class description of a type given to the hand-over.
extern const wchar_t kUnhandledClassDescription[];
// The suite shortcut and folder names.
extern const wchar_t kSuiteStartShortcutName[];
extern const wchar_t kSuiteFolderName[];
extern const wchar_t kFavoritesLinkName[];

// True when "Software\Qib Software\<key>" or "Software\Qib Ferro Audio\<key>" exists under
// HKEY_LOCAL_MACHINE or HKEY_CURRENT_USER.
bool IsMakerProgramInstalled(const wchar_t* key);
// "quorvel.exe" in the installed-program folder, into 260 characters; false (out empty) when the
// folder is not known.
bool GetInstalledExePath(wchar_t* out);
// "\"<program>\" -extfind <key> \"%L\"" into 520 characters.
void FormatHandOverCommand(wchar_t* out, const wchar_t* programPath, const wchar_t* key);

// A shortcut offering to install a program: description "Quick Install-on-Demand <display name>" and
// the shell32 icon (no icon without arguments). True when saved.
bool CreateQuickInstallShortcut(const wchar_t* linkPath, const wchar_t* target, const wchar_t* arguments,
                                const wchar_t* displayName);

// After installation: hand-over classes and verbs, the suite shortcut with its pin (Windows 8 on), the
// quick-install shortcuts, the favourites link.
void RegisterSuiteExtensions();
// The same with the program the registrations start.
void RegisterSuiteExtensionsFor(const wchar_t* programPath);
// "Qib Suite.lnk" in the common Programs folder, else the user's, pinned to Start; nothing when it is
// there already.
void CreateSuiteStartShortcut(const wchar_t* programPath);
// One quick-install shortcut per row in the profile's "Qib Software Suite" folder (made when missing).
void CreateProfileQuickInstallShortcuts(const wchar_t* programPath);
// One quick-install shortcut per row in the common Programs folder's "Qib Software Suite" folder, or the
// user's when the common one cannot be made; none when the common one exists but cannot be written.
void CreateStartMenuQuickInstallShortcuts(const wchar_t* programPath);

// Takes away this program's hand-over verbs of the programs that are installed now.
void RemoveHandOverVerbsOfInstalledPrograms();
// The same with the program the verbs start.
void RemoveHandOverVerbsOfInstalledProgramsFor(const wchar_t* programPath);
// Before installing over programPath: its hand-over commands of other programs' unhandled types, its own
// row's verbs, and every verb that hands over to this program.
void RemoveHandOverRegistrations(const wchar_t* programPath);
// Uninstall: every registration above of this program, the suite shortcuts and folders, the favourites
// link.
void UnregisterSuiteExtensions();
void UnregisterSuiteExtensionsFor(const wchar_t* programPath);
