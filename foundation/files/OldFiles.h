// Clearing old files out of a folder tree under a task context.
#pragma once

#include "foundation/threads/TaskResult.h"

#include <cstdint>

class LTaskContext;

// Deletes every file of the folder tree last written at least maxAgeSeconds ago, and every subfolder
// that was processed to the end and is then empty. Progress runs over the entries of each folder.
// Result: 0 done, 1 stopped, 2 folder missing. Linked folders are left alone.
int DeleteOldFiles(const wchar_t* folder, uint32_t maxAgeSeconds, LTaskContext& task);
