// The pages of a TIFF file as its chain of IFDs holds them, counted before GDI+ walks them. Wine's
// GDI+ follows a chain that leads back into itself to 65,535 pages, and its metadata reader may take
// very long over damaged pages: the program walks no more pages than the chain holds, at most
// kMaxImagePages, within kPageWalkTimeMs.
#pragma once

#include <objidl.h>

#include <cstdint>

constexpr uint32_t kMaxImagePages = 1024;
constexpr uint32_t kPageWalkTimeMs = 10000;

// The number of IFDs of the chain that begins at the header's first offset: each one counted once
// (the chain ends where it leads back to an IFD already counted, at offset 0, at an IFD whose entry
// count cannot be read, or after an IFD whose next offset cannot be), at most kMaxImagePages. 0 when the stream holds no TIFF header ("II*\0" or
// "MM\0*"). The stream's position is put back to its start.
uint32_t CountTiffPages(IStream* stream);
