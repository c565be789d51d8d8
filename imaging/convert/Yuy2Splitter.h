// Splits rows of packed 4:2:2 groups (Y0, Cb, Y1, Cr) into a luma row and, optionally, a Cb row
// and a Cr row.
#pragma once

#include <cstdint>

// `groups` whole groups from src: bytes 0 and 2 of group k to luma bytes 2k and 2k + 1, bytes 1 and 3
// to Cb and Cr byte k unless cb is null (then luma only; cr is not used). Uses SSE2, or AVX2 on
// that path (YuvRowPath.h): call it only when the processor has SSE2 (always true on x64).
void SplitYuy2Row(const uint8_t* src, int32_t groups, uint8_t* y, uint8_t* cb, uint8_t* cr);
