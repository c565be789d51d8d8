// The program's entry in the Windows list of installed programs, the removal of its folders, and the
// test for other programs of the maker that share the install-on-demand components.
#pragma once

#include <windows.h>

#include <cstdint>

constexpr wchar_t kUninstallEntryKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Quorvel";

// Writes every value of the entry under HKEY_LOCAL_MACHINE, reads "UninstallString" back and, when it
// differs from command (the machine key could not be written), writes them under HKEY_CURRENT_USER.
// The root written last.
HKEY WriteUninstallEntry(const wchar_t* programPath, const wchar_t* command);
// Deletes the entry under both roots in both registry views.
void RemoveUninstallEntry();
// The bytes of the files in folder and its subfolders.
uint64_t MeasureFolderBytes(const wchar_t* folder);

// Deletes the install folder with its content (sharing violations retried for 3 s), "Qib Software" below
// Program Files when empty, and the per-user "Qib Software\Program Files\Quorvel" with its two parents
// when empty.
void RemoveProgramFolders();
// True when a maker folder below Program Files or the per-user "Program Files" ("Qib Software", "Qib
// Ferro Audio") holds a program folder other than "Components".
bool AreOtherMakerProgramsInstalled();

// The installation steps of the installation subsystem that the shell's bookkeeping runs by name
// (setup/InstallSteps.h): "data-folders", "shared-folders", "application-registration", "app-path",
// "installed-by", "uninstall-entry", "remove-program-folders", "remove-shared-folders",
// "remove-uninstall-entry", "final-removal", then those of the shell registration.
bool RunSetupInstallStep(const wchar_t* step, const wchar_t* argument);
