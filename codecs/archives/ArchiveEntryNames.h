// Entry names of archives: the escaping the archive libraries' wildcard matching needs, and the check
// that keeps an extracted entry inside its target folder.
#pragma once

#include "foundation/text/LString.h"

// '-' becomes "[-]", '[' becomes "[[]" and '\' becomes '/'; every other character stays. False when
// memory runs out.
bool EscapeArchiveEntryName(const wchar_t* name, LString& out);

// True when the entry, extracted into targetFolder, stays inside it: not empty, not absolute (no
// leading separator, drive, UNC or device prefix), no ':' anywhere (no drive or stream), no ".."
// component, and the joined path resolves to a place below the folder.
bool IsSafeArchiveEntryName(const wchar_t* name, const wchar_t* targetFolder);
