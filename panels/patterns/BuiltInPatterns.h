// The built-in patterns of the process-wide pattern list: the GIF images of RCDATA 2229 to 2285, listed
// without their pixels, which are made (32-bit, keyed by their MD5) the first time a pattern is used.
#pragma once

#include <cstdint>

class LImage;
struct PatternEntry;

constexpr int32_t kFirstBuiltInPattern = 2229;
constexpr int32_t kLastBuiltInPattern = 2285;
constexpr int32_t kBuiltInPatternCount = kLastBuiltInPattern - kFirstBuiltInPattern + 1;

// The pattern list's loader of built-in images: the entry's resource as a 32-bit image of the same
// size and its key. The entry stays empty when the resource is missing or cannot be decoded.
void LoadBuiltInPatternImage(PatternEntry& entry);
// Installs that loader in the pattern list.
void InstallBuiltInPatternLoader();
// Adds the 57 built-in entries (2229 to 2285, each at the front and selected), so that the list runs
// from 2285 down to 2229 with 2285 selected. Installs the loader. Entries that cannot be allocated are
// skipped.
void LoadBuiltInPatterns();
// The selected entry's image (made on first use); the first entry's when the selection lies beyond the
// list; null for an empty list.
LImage* GetSelectedPatternImage();
