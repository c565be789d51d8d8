// "-animate" hands a file back from the animation program: the editor opens a copy of it as a new
// project. The argument comes from another process, so it is taken only as the name of an existing
// file, and the copy gets a name of the editor's own making; the file's own name never becomes a path
// the editor writes to.
#pragma once

// Copies the existing regular file at path into folder under a new unique name that keeps the file's
// extension when that is 1 to 15 letters and digits; outCopy (260 characters) receives the copy's
// path. False, with nothing written, when path is empty, too long, a device or pipe name, a folder or
// missing, or when the copy fails.
bool CopyAnimationHandBack(const wchar_t* path, const wchar_t* folder, wchar_t* outCopy);
// The same into the editor's per-user data folder.
bool CopyAnimationHandBackToUserData(const wchar_t* path, wchar_t* outCopy);
