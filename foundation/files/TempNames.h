// Unique temporary folders and file names, built from the process id, the thread id and a counter.
#pragma once

// The user's temp folder with its trailing backslash (260 characters); empty when it cannot be had.
void GetTempFolder(wchar_t* out);

// Creates "Quorvel-<thread id>-<n>" in the user's temp folder, n counted from 1 until the name is
// free; out receives its path (260 characters). False when no folder could be created.
bool CreateUniqueTempFolder(wchar_t* out);
// folder \ "<process id>-<thread id>-<n>" + suffix that does not exist yet; n is a process-wide
// counter that grows with every name tried.
void MakeUniqueFilePath(wchar_t* out, const wchar_t* folder, const wchar_t* suffix);
// MakeUniqueFilePath in the temp folder with ".tmp".
void MakeTempFilePath(wchar_t* out);
// MakeUniqueFilePath in the temp folder with the caller's suffix.
void MakeUniqueTempFilePath(wchar_t* out, const wchar_t* suffix);
