// Usage feedback kept across runs: the command usage counts of the last run, in the temporary folder
// ("QuorvelCounts.txt": a 32-bit pair count, then pairs of a command id and its count).
#pragma once

// The usage-count file's path into 260 characters (empty without a temporary folder).
void UsageCountFilePath(wchar_t* out);
// Deletes the file (the installer and uninstaller start the counts afresh).
void DeleteUsageCountFile();
