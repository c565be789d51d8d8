// JPEG 2000 files (format code 6, ".jp2" and ".jpf") through the "jasper" component: the decoder and
// encoder of the dispatch table, over file and memory streams alike. Results: 0 done, 1 stopped,
// 2 failed (a missing component fails at once).
#pragma once

#include <cstdint>

class LTaskContext;
struct ImageDecodeRequest;
struct ImageEncodeRequest;

// Grey files give 24-bit images with equal channels, three components 24-bit and four 32-bit images;
// the source bits are 8 per component. Colour spaces other than grey and RGB (YCbCr) fail.
int DecodeJpeg2000(LTaskContext* task, ImageDecodeRequest& request);
// 24-bit images as three components, others as four with alpha (16-bit 5-6-5 through a 24-bit copy).
int EncodeJpeg2000(LTaskContext* task, ImageEncodeRequest& request);

// The rate handed to the component: mode 0 (lossless) 1.0; mode 1 (lossy) quality x 0.01, at least
// 0.01. False for any other mode.
bool Jpeg2000RateFor(int32_t mode, int32_t quality, double& rate);

// Input of this many bytes or more is decoded, and pictures of this many samples or more encoded,
// holding the lock that lets one large operation run at a time.
constexpr uint64_t kJpeg2000LargeInput = 1048577;
constexpr uint64_t kJpeg2000LargeSamples = 4194304;

void RegisterJpeg2000Codecs();
