// Which implementation the digests run. CRC-32 folds with carry-less multiplication and SHA-1 and SHA-256 use
// the SHA instructions where the processor has them; otherwise they run portable code. MD4 and MD5
// have only portable code. The results are the same on every path.
#pragma once

// True when Crc32 runs its carry-less multiply path (PCLMULQDQ present, not forced off).
bool Crc32UsesCarrylessMultiply();

// True when Sha256Context runs the SHA instructions (SHA, SSSE3 and SSE4.1 present, not forced off).
bool Sha256UsesShaInstructions();

// True when the SHA-1 digest runs the SHA instructions (same conditions as SHA-256).
bool Sha1UsesShaInstructions();

// Test seam: true makes CRC-32, SHA-1 and SHA-256 take their portable paths whatever the processor has, false
// lets them choose by the processor again. Returns the previous setting. Production code never calls it.
bool ForcePortableDigestsForTesting(bool portable);
