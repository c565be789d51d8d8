// Zip packages of the document formats (.docx, .odt): unpacking a package into a folder and packing a
// folder into a package, through the install-on-demand Info-ZIP component. Every unpack and pack runs
// under one process-wide lock, since the Info-ZIP libraries keep global state.
#pragma once

#include <cstdint>

class LTaskContext;

// Limits of an unpack, checked on the package's listing before anything is written.
constexpr uint32_t kPackageMaxEntries = 10000;
constexpr uint64_t kPackageMaxUnpackedBytes = 512ull * 1024 * 1024;

// Brings the "infozip3" component up to date and makes sure it is installed. 0 done; when it cannot be
// had, 1 if the task asks to stop, else 2.
int EnsureInfoZipComponent(LTaskContext* task);

// Extracts every entry of the package into the destination folder. A package of more than
// kPackageMaxEntries entries or kPackageMaxUnpackedBytes unpacked, or with a name that would land
// outside the folder or a link entry, extracts nothing. A package path with characters outside ASCII
// is extracted through an ASCII-named temporary copy, deleted afterwards. 0 when at least one entry was
// extracted, 1 stopped, 2 failed.
int UnpackPackage(const wchar_t* packagePath, const wchar_t* destinationFolder, LTaskContext* task);

// Packs every file under the folder into a package at packagePath, by paths relative to the folder.
// firstEntry (may be null), a file name directly in the folder, is added first and stored
// uncompressed. The package is built beside packagePath and moved over it when whole, so a failure or
// a stop leaves an existing file as it was. 0 done, 1 stopped, 2 failed.
int PackFolder(const wchar_t* folder, const wchar_t* packagePath, LTaskContext* task,
               const wchar_t* firstEntry = nullptr);
