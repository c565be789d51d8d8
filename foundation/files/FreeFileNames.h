#pragma once
// File names made from outside text (a project's name read from a file) and new files that never
// replace an existing one.
#include <atomic>
#include <cstdint>

// Reduces a name to one plain file-name component in out (260 units): the part after the last
// separator or drive colon, characters files cannot hold (control characters, < > " | ? * :)
// replaced by '_', trailing dots and spaces removed; "Untitled" when nothing is left (also for "."
// and ".."), and a '_' put before a device name ("con", "lpt1.txt"...).
void ReduceToFileNameComponent(wchar_t* out, const wchar_t* name);

// True when path names an entry directly inside folder (compared without regard to ASCII case).
bool IsPathDirectlyInFolder(const wchar_t* path, const wchar_t* folder);

// Creates a new empty file folder\stem + extension with CREATE_NEW; when that name is taken, tries
// "%s_%lu" + extension with the counter's value, which goes up with each try, until a free name is
// found. The stem is reduced with ReduceToFileNameComponent and cut so the path fits 259 characters;
// the path must lie inside the folder. On success out holds the path of the created (closed) file;
// on failure out is empty. extension is given with its dot.
bool CreateFreeNumberedFile(wchar_t* out, const wchar_t* folder, const wchar_t* stem, const wchar_t* extension,
                            std::atomic<uint32_t>& counter);
