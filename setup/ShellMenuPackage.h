// Windows 11's Explorer menu entries: the shell extension "shellmenu.dll", registered as two sparse
// packages ("shellmenua", "shellmenub") whose external location is the DLL's folder among the shared
// components, and the maker's "suite" registry under HKEY_CURRENT_USER "Software\Qib Software\Suite"
// from which the extension reads its entries: this program's own verbs per extension, its program
// record, and entries that offer the maker's other programs.
#pragma once

#include <cstdint>

// The package manager as these operations use it. The system's client talks to the Windows Runtime
// package manager; tests install a double.
class PackageManagerClient {
public:
    virtual ~PackageManagerClient() = default;
    // Registers a package by path with an external location; true when the operation completed.
    virtual bool RegisterSparsePackage(const wchar_t* packagePath, const wchar_t* externalLocation) = 0;
    // Removes every package of the name (and the maker's publisher) of the current user; true when the
    // list was walked to its end.
    virtual bool RemovePackagesByName(const wchar_t* name) = 0;
    // The major version of the last package of the name found; 0 when none or on failure.
    virtual uint32_t GetPackageMajorVersion(const wchar_t* name) = 0;
};

// Installs a client (it must stay alive while installed); null puts the system's back. Returns the one
// used before.
PackageManagerClient* SetPackageManagerClientForTesting(PackageManagerClient* client);

// The operations through the client in use.
bool RegisterSparsePackage(const wchar_t* packagePath, const wchar_t* externalLocation);
bool RemovePackagesByName(const wchar_t* name);
// The registered "shellmenua" package's major version; 0 when none.
uint32_t GetShellMenuPackageMajor();

// Puts the shell extension in place from the installed program's folder: unless a "shellmenua" of
// major version 6 or later is registered and the DLL is already in the shared components, both
// packages are removed, the DLL is copied over and the packages there are registered. The DLL and the
// two packages are then deleted from the program folder in every case. Nothing without a shared
// components folder.
void InstallShellMenuExtension();
// The same with the program folder given.
void InstallShellMenuExtensionFrom(const wchar_t* programFolder);
// Deletes the extension's folders and removes both packages.
void RemoveShellMenuExtension();

// Windows 11 only: this program's verb for an extension (a leading dot is dropped), as the key
// "quorvel" + the argument without its leading "-"; "Param" keeps the argument as given. True when
// written.
bool WriteSuiteExtension(const wchar_t* extension, const wchar_t* text, const wchar_t* programPath,
                         const wchar_t* argument);
// Windows 11 only: deletes the first entry of the extension whose "Text" is text.
void RemoveSuiteExtension(const wchar_t* extension, const wchar_t* text);
// The program record "Suite\Programs\Quorvel" ("Path" of the installed "quorvel.exe", "Built").
void WriteSuiteProgram();
// The entries offering the maker's programs that are not installed (the old ones removed first).
void RegisterRelatedSuiteExtensions();
void RemoveRelatedSuiteExtensions();
// Windows 11 only (uninstall): the program record goes; when no other suite program is left, the shell
// extension and the related entries go too.
void RemoveSuiteRegistration();

// The suite registry's keys below HKEY_CURRENT_USER.
extern const wchar_t kSuiteExtensionsKey[];
extern const wchar_t kSuiteProgramsKey[];
