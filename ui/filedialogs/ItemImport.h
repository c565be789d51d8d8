// Import of the items chosen in the item dialog: ordinary files are passed on as they are, items that
// exist only as shell streams (phones, cameras, archive contents) are copied into a folder first.
#pragma once

#include <windows.h>

#include <shlguid.h>
#include <shobjidl.h>

#include <cstdint>

#include "foundation/files/Paths.h"

class LStringArray;
class LTaskContext;

struct ImportJob {
    IShellItemArray* items = nullptr; // not owned
    LStringArray* result = nullptr;   // paths are appended
    wchar_t destination[kPathChars] = {};
    uint64_t totalBytes = 0;
    uint64_t copiedBytes = 0;
};

// Sets the job's total to the bytes of its stream items (items that are streams but not file-system
// items); answers it.
uint64_t MeasureImport(ImportJob& job);

// Appends every file-system item's path and copies every stream item into the destination (created with
// its parents when missing; when it cannot be made, stream items are skipped) under the name the item
// reports, reduced to its last component. The copy's path is appended also when its copy failed. The task
// is asked before every item and every 8,192-byte block: 0 finished, 1 stopped (copies made so far stay).
int RunItemImport(LTaskContext& task, ImportJob& job);

// RunItemImport under the progress window "Importing Files"; 2 when the task never ran.
int ImportFilesProgressDialog(HWND owner, ImportJob& job);
