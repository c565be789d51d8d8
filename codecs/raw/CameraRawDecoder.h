// Camera RAW pictures (format codes 1 and 18 to 33: ".dng", ".cr2", ".nef"...) through the converter of
// the "dcraw" component: the source is copied into a temporary file, the converter writes it as one
// PNM picture to its standard output, and that output, captured in memory, is read by the PNM reader.
#pragma once

#include <windows.h>

class LMemoryWriteStream;
class LTaskContext;
struct ImageDecodeRequest;

// 0 done, 1 stopped, 2 failed (no converter, the copy, the start, no output, output that is not PNM).
int DecodeCameraRaw(LTaskContext* task, ImageDecodeRequest& request);

// Appends everything the pipe delivers until its write end is closed (a child that has ended, or one
// that closed its output), polling so that a stop request is seen. 0 done, 1 stopped, 2 when the
// memory block could not grow.
int CaptureChildOutput(LTaskContext* task, HANDLE process, HANDLE pipe, LMemoryWriteStream& sink);

// Puts the decoder into the codec table for every camera RAW code.
void RegisterCameraRawDecoder();
