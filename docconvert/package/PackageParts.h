// Parts inside an unpacked package: resolving a picture's target against its part, and reading a
// picture part into a picture token's bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class LBuffer;
class LTaskContext;

// Resolves a relationship or link target against the folder of the part that names it (or, for a
// target beginning with "/", against the package root) into out (260 characters). Dot segments are
// resolved; false (out empty) for an empty, external ("scheme:"), drive, UNC or backslash-rooted target
// and for one that would leave the package folder.
bool ResolvePackageTarget(const wchar_t* packageFolder, const wchar_t* partFolder, const wchar_t* target, wchar_t* out);

// Reads a picture file of the package. JPEG and PNG keep their bytes; any other picture type is
// converted to PNG. fileType (260 characters) receives "jpg" or "png". 0 done, 1 stopped, 2 failed
// (an empty, unreadable or unconvertible file).
int LoadPackagePicture(LTaskContext* task, const wchar_t* path, LBuffer& bytes, wchar_t* fileType);

// Appends the full path of every file under the folder, descending into every sub-folder.
void CollectPackageFiles(const wchar_t* folder, std::vector<std::wstring>& out);
