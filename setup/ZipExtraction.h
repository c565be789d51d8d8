// Unpacking a zip file into a folder: through the shell's zip folders, or through the install-on-demand
// 7-Zip component (which refuses archives whose entries would land outside the folder).
#pragma once

class LTaskContext;

// Copies every item of the zip (folders recursively) into destinationFolder through the shell's
// storage interfaces; true only when every item was copied. False at once for empty paths and where
// the shell has no zip folders (Wine).
bool ExtractZipWithShell(const wchar_t* zipPath, const wchar_t* destinationFolder);

// Unpacks the zip into destinationFolder\<zip title>, creating that folder; installs "7za32" on demand
// first when it is not registered. False for empty paths or when 7-Zip did not succeed; a folder this
// call created is then removed again.
bool ExtractZipToNamedFolder(LTaskContext& task, const wchar_t* zipPath, const wchar_t* destinationFolder);
