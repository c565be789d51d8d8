// Extraction through a staging folder: a tool extracts into a fresh folder beside the target, and only
// when it succeeds is what it wrote moved into the target; a failed extraction leaves nothing behind.
#pragma once

// Makes a new empty folder in the nearest existing folder above targetFolder (its parent, when that
// exists) and puts its path into out (260 characters). False when no folder could be made.
bool CreateStagingFolder(const wchar_t* targetFolder, wchar_t* out);

// Moves everything in the staging folder into the target folder (made when missing), replacing files of
// the same names and merging folders, then deletes the staging folder. False when an item could not be
// moved (a folder where a file should go, or the reverse); the staging folder is deleted either way.
bool MoveStagedFilesInto(const wchar_t* stagingFolder, const wchar_t* targetFolder);
