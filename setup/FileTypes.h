// The program's file types and shell verbs: the ".qvl" ProgID with the registered application and its
// capabilities, the user's default program for an extension (the previous one kept in "Quorvel.BAK"
// so that uninstall gives it back), and the "Edit with Quorvel" verb on the image types. Classes go
// below the registration root: HKEY_LOCAL_MACHINE for a machine-wide installation, else
// HKEY_CURRENT_USER. Registry failures are not reported: each write is tried and the next one follows.
// Registration that needs rights the process lacks is handed to an elevated child of the program.
#pragma once

#include <windows.h>

class LString;

// The verb and the extensions it is added to (comma and blank separated).
extern const wchar_t kEditWithVerb[];
extern const wchar_t kEditWithExtensions[];
// The project type's description.
extern const wchar_t kProjectTypeDescription[];

// The setting "InstalledByAdmin" of section "Settings": true for a machine-wide installation.
bool IsInstalledByAdmin();
// HKEY_LOCAL_MACHINE for a machine-wide installation, else HKEY_CURRENT_USER.
HKEY GetRegistrationRoot();

// "Qib.Quorvel" + the extension with its dot, into 260 characters.
void FormatProgId(wchar_t* out, const wchar_t* extension);

// The capabilities, the registered application (Vista on), the ProgID and application keys and the
// extension's OpenWithProgIds entry. An empty description takes that of the extension's current class
// (or of "<extension without dot>file").
void RegisterFileType(const wchar_t* extension, const wchar_t* description, const wchar_t* programPath, int icon);
// Makes the program the user's default for the extension, keeping the previous choice in the user's
// FileExts key ("Quorvel.BAK"; never the program's own ProgID).
void SetUserDefaultForExtension(const wchar_t* extension);
// Both of the above, then takes the extension key's default, keeping another program's in "Quorvel.BAK".
void RegisterFileTypeAndDefault(const wchar_t* extension, const wchar_t* description, const wchar_t* programPath,
                                int icon);
// Gives the extension back: the user's previous choice and the extension key's previous default (only
// while the key still names the program), and deletes the program's ProgID.
void UnregisterFileType(const wchar_t* extension);
void RestoreUserDefaultForExtension(const wchar_t* extension);
// The registered application that owns a ProgID for the extension, into 260 characters; false (out
// empty) when none does.
bool FindRegisteredAppForProgId(const wchar_t* extension, const wchar_t* progId, wchar_t* appName);
// Uninstall: every file type, OpenWithProgIds entry, the registered application and the ProgIDs the
// capabilities name.
void UnregisterAllFileTypes();

// The switch handlers and what the installer calls. Lists: extensions to add and to remove are
// blank separated, descriptions ";" separated in the order of the added extensions; verb lists are
// ";" separated entries "verb[=extra arguments]"; extension lists are comma separated.
void AddRemoveFileTypes(const wchar_t* addExtensions, const wchar_t* removeExtensions, const wchar_t* descriptions,
                        const wchar_t* programPath, int icon);
void AddEditWithEntries(const wchar_t* programPath);
void RemoveEditWithEntries();
void AddVerbForExtensions(const wchar_t* verbList, const wchar_t* extensionList, const wchar_t* programPath, int icon);
void RemoveVerbForExtensions(const wchar_t* verbList, const wchar_t* extensionList);
void AddVerbForExtension(const wchar_t* extension, const wchar_t* verb, const wchar_t* programPath,
                         const wchar_t* extraArguments, int icon);
void RemoveVerbForExtension(const wchar_t* extension, const wchar_t* verb);
// The ProgID that carries the extension's verbs into 260 characters (Algorithms of the verb code).
void EnsureExtensionProgId(const wchar_t* extension, wchar_t* progId);

// Starts file with the parameters ("runas" when elevate, else "open") through the installer launcher
// (setup/InstallerRun.h) and waits up to 20 s for it to be idle; true when it started.
bool RunShellVerbAndWait(bool elevate, const wchar_t* file, const wchar_t* parameters);
// A value follows "-installer" on the command line.
bool IsRunFromInstaller();

// The children's parameters: the switch, then each argument quoted so that it comes back whole, the
// icon index last and bare.
void BuildAddRemoveFileTypesParameters(LString& out, const wchar_t* addExtensions, const wchar_t* removeExtensions,
                                       const wchar_t* descriptions, const wchar_t* programPath, int icon);
void BuildAddEditWithParameters(LString& out, const wchar_t* programPath);
void BuildRemoveEditWithParameters(LString& out);

// Tests answer whether the user is an administrator (the shell's own test otherwise; null restores it).
void SetUserIsAdminForTesting(bool (*isAdmin)());
