// Creating and deleting whole folder trees.
// The deletes never descend into junctions or symbolic links: such an entry is removed as a link,
// and what it points to is left alone.
#pragma once

#include <cstdint>

// Creates missing parents first, then the folder; true when the folder exists afterwards.
bool CreateFolderTree(const wchar_t* path);
// Deletes every file and subfolder, then the folder; the result of the final removal.
bool DeleteFolderTree(const wchar_t* path);
// The same, resetting each file's attributes to normal first (so read-only files go too).
bool DeleteFolderRecursive(const wchar_t* path);
// The same with every file delete and the final removal retried under the sharing rule.
bool DeleteFolderTreeWithRetry(const wchar_t* path, uint32_t timeoutMs);
// Deletes the files directly in the folder (not its subfolders), then tries to remove it.
bool DeleteFolderFiles(const wchar_t* path);
