// The install-data file that comes with the self-installer, and its unpacking.
//
// The file holds the contents of the rows of kInstallFileTable one after the other from offset 0, then
// one 32-bit little-endian size per row (0: the row is not carried) and last a 32-bit check value, the
// sum of all content bytes modulo 2^32. The build writes the file and embeds, per row, the size and the
// SHA-256 digest of what it wrote in the executable (resource "INSTALLDIGESTS"); the sum only detects
// damage, the digests refuse a file that was changed on purpose.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>

class LTaskContext;

// One carried file: its folder (null: the install folder; "": the program's shared data folder; a
// name: that subfolder of the shared data folder) and its name.
struct InstallFileRow {
    const wchar_t* folder;
    const wchar_t* name;
};

constexpr size_t kInstallFileCount = 103;
extern const InstallFileRow kInstallFileTable[kInstallFileCount];
// The sizes and check value at the end of the file.
constexpr uint32_t kInstallDataTrailerBytes = 4 * (kInstallFileCount + 1);

// What the executable carries for one row: the size and digest the build wrote.
struct InstallFileDigest {
    uint32_t size;
    uint8_t sha256[32];
};
// The digests embedded in module (null: the process's executable); null when it carries none or the
// resource does not hold one record per row.
const InstallFileDigest* LoadInstallDigests(HMODULE module);

// Where the rows go: the install folder and the shared data folder (both existing).
struct InstallTargets {
    const wchar_t* installFolder;
    const wchar_t* commonFolder;
};

// Install statuses (the "Install" thread's result).
enum InstallStatus : int {
    kInstallDone = 0,
    kInstallNotFinished = 1,
    kInstallNotInstalled = 2,
    kInstallDataMissing = 5,
    kInstallFolderFailed = 6,
    kInstallWriteFailed = 7,
    kInstallChecksumFailed = 8,
};

// Unpacks the open data file into targets. The layout is checked first: a file too short for its
// trailer, or whose sizes do not add up to exactly the bytes before the trailer, gives 8 and writes
// nothing. Then every carried row is written (files already there are replaced; missing folders are
// created, shared ones opened to all users), the stop request checked every 256 blocks and between
// files (1 when stopped), and a write failure gives 7 at once. A changed byte gives 8 only once every
// file is written: the check value, or a row whose size or digest differs from digests (null: the
// executable carries none, so every carried row differs). 0 when everything matched.
int UnpackInstallData(HANDLE data, const InstallTargets& targets, const InstallFileDigest* digests,
                      LTaskContext& context);
