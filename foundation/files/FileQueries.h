// Simple questions and actions on single files and folders.
#pragma once

#include <windows.h>

#include <cstdint>

// A file or a folder exists.
bool PathExists(const wchar_t* path);
bool IsFolder(const wchar_t* path);
// The path is on a removable drive, a CD or DVD, a network drive or a network share ("\\server").
bool IsRemovableOrNetworkPath(const wchar_t* path);
bool DeleteFilePath(const wchar_t* path);
// Copies, overwriting the target.
bool CopyFilePath(const wchar_t* from, const wchar_t* to);
// One folder; its parent must exist.
bool CreateFolder(const wchar_t* path);
// 0 on failure.
uint64_t GetFileSizeOfPath(const wchar_t* path);
// Last-write time in seconds since 1970 (local time through mktime); 0 on failure.
uint32_t GetFileModifiedTime(const wchar_t* path);
uint32_t FileTimeToUnixLocal(const FILETIME& time);
// Creates, closes and deletes a scratch file in the folder; true when it could be created.
bool IsFolderWritable(const wchar_t* folder);
