// Progressive Graphics File images (format code 9, ".pgf") through the "libpgf3" component: the
// decoder and encoder of the dispatch table, over file and memory streams alike. Results: 0 done,
// 1 stopped, 2 failed.
#pragma once

#include <cstdint>

class LTaskContext;
struct ImageDecodeRequest;
struct ImageEncodeRequest;

// 32-bit images for PGF files with alpha (source bits 32), 24-bit otherwise (24).
int DecodePgf(LTaskContext* task, ImageDecodeRequest& request);
// 24-bit images as RGB, 32-bit and 16-bit 1-5-5-5 ones with alpha; lossless in mode 0, at the low byte
// of the rate as libpgf's quality in mode 1.
int EncodePgf(LTaskContext* task, ImageEncodeRequest& request);

// The quality handed to the component: mode 0 gives 0 (lossless), mode 1 the rate's low byte; false
// for any other mode.
bool PgfQualityFor(int32_t mode, int32_t rate, uint8_t& quality);
// True when a picture of this many bytes a pixel fits eight times into the available memory: the
// working room libpgf takes besides the pixels.
bool PgfPictureFits(int32_t bytesPerPixel, int32_t width, int32_t height, uint64_t availableMemory);

// True when a file of this many bytes can hold a picture of this size: libpgf codes every block of
// up to 16,384 samples of a channel with a 2-byte length of its own, so a file claiming many more
// pixels than its bytes allow is refused before any pixel memory is taken.
bool PgfInputCanHold(uint64_t fileBytes, int32_t width, int32_t height);

// The progress callback handed to the component: reports the fraction to the task context and
// answers whether it asks to stop.
bool PgfTaskProgress(double fraction, bool escapeAllowed, void* context);

void RegisterPgfCodecs();
