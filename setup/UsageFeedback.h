// Usage feedback kept across runs: the process-wide command usage table and the usage-count file in the
// temporary folder ("QuorvelCounts.txt": a 32-bit pair count, then pairs of a command id and its count).
// The file is read at start into the table, the table grows with every command handled, and the end of
// the run writes it back, so the counts add up over runs until an installation deletes the file.
#pragma once

#include <cstdint>

struct UsageCount {
    uint32_t command;
    uint32_t count;
};

// Most pairs read from the file.
constexpr int kMaxUsageCountsRead = 256;

// Adds one use of a command (0 is ignored): to its pair, else to the first free pair; a full table
// doubles (it starts with room for 64 pairs). Nothing changes when memory runs out.
void CountCommandUse(int command);
// "&usage=%04X%02X" with one of the used pairs drawn at random (the feedback seams' draw modulo their
// number): the command's 16 bits and its count capped at 255; an empty table gives an empty text.
// out holds 32 characters.
void FormatUsageSample(wchar_t* out);
// The used pairs, from the start of the table.
int UsageCountPairs();
const UsageCount* UsageCountTable();
// Empties the table (tests, and a fresh start).
void ClearUsageCounts();

// The usage-count file's path into 260 characters (empty without a temporary folder).
void UsageCountFilePath(wchar_t* out);
// Reads the file at path (the usage-count file when null) into the table, which it replaces: at most 256
// pairs, the whole pairs of a file cut short, none of id 0. A missing or empty file leaves the table as
// it is; a file held by another process is waited for up to a second. True when pairs were read.
bool ReadUsageCountFile(const wchar_t* path = nullptr);
// Writes the pair count and the used pairs to the file (replacing it); true when all was written.
bool WriteUsageCountFile(const wchar_t* path = nullptr);
// Deletes the file (the installer and uninstaller start the counts afresh).
void DeleteUsageCountFile();
