// Planar 4:2:0 (format 8) into luma plus interleaved chroma (format 10).
#pragma once

class LImage;

// The destination is allocated as format 8 of the source's size rounded up to even, then takes
// the exact format-10 layout of the source's size; luma rows are copied and each chroma row gets
// the (Cb, Cr) pairs of the same column of the source's two chroma planes. False when the source
// is not format 8 or a plane cannot be reached (a valid destination is then filled magenta).
bool ConvertPlanarToNV12(LImage& destination, LImage& source);
