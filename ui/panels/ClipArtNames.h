// Clip-art picture names arrive from the clip-art server; they become local file names only when
// they are plain names: no path separators, no drive or stream colon (so no UNC or drive prefix),
// not "." or ".." and not made of dots alone, no control characters.
#pragma once

#include <cstdint>

bool IsSafeClipArtName(const wchar_t* name);
// folder + "\" + name into out (capacity units); false, with out empty, for an unsafe name or when
// the path does not fit.
bool MakeClipArtDestination(const wchar_t* folder, const wchar_t* name, wchar_t* out, uint32_t capacity);
