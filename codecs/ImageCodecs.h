// The one road between image files and LImage: the load and save requests on paths, and the decode
// and encode dispatchers over file and memory streams, which select the codec by format code
// (imaging/ImageFileTypes.h). Results: 0 done, 1 stopped, 2 failed.
#pragma once

#include <cstdint>

#include "foundation/files/Paths.h"
#include "imaging/LImageSaveOptions.h"

class LComStream;
class LFileReadStream;
class LFileWriteStream;
class LImage;
class LMemoryReadStreamBase;
class LMemoryWriteStream;
class LTaskContext;
class ImageFormatFilter;

struct ImageLoadRequest {
    wchar_t path[kPathChars];
    uint32_t openWaitMs;
    ImageFormatFilter* filter; // not owned; null accepts every code
    LImage* target;            // not owned
    int32_t sourceBits;        // bits per pixel as stored in the file; set on success

    // Copies at most 259 characters of the path.
    void Init(const wchar_t* sourcePath, uint32_t waitMs, ImageFormatFilter* formatFilter, LImage* image);
};

struct ImageSaveRequest {
    LImage* image;
    wchar_t path[kPathChars];
    const LImageSaveOptions* options;
    uint32_t openWaitMs;

    void Init(LImage* source, const wchar_t* targetPath, const LImageSaveOptions* saveOptions);
};

// What an image metadata reader is asked to scan: the reader opens the path, scans the file and stores
// its result in the last field.
struct ImageScanRequest {
    int32_t value;
    wchar_t path[kPathChars];
    uint8_t active; // 1 from InitImageScanRequest
    int32_t result; // the reader's result; 0 until it stores one
};

// The value and at most 259 characters of the path (null counts as empty); the flag 1, the result 0.
void InitImageScanRequest(int32_t value, const wchar_t* path, ImageScanRequest& request);

// What a decoder receives. The stream is a file or a memory read stream; hasSource is false for a
// file stream without an open file or a memory stream without a byte range.
struct ImageDecodeRequest {
    LComStream* stream;
    bool hasSource;
    int32_t code;
    LImage* target;
    int32_t sourceBits;

    void InitFile(LFileReadStream* source, int32_t formatCode, LImage* image);
    void InitMemory(LMemoryReadStreamBase* source, int32_t formatCode, LImage* image);
};

struct ImageEncodeRequest {
    LImage* image;
    int32_t code;
    const LImageSaveOptions* options;
    LComStream* stream;
    bool hasSink;

    void InitFile(LImage* source, int32_t formatCode, const LImageSaveOptions* saveOptions, LFileWriteStream* sink);
    void InitMemory(LImage* source, int32_t formatCode, const LImageSaveOptions* saveOptions, LMemoryWriteStream* sink);
};

// Runs a load request: status "Loading <name>", the file checks, the decode with progress 0.1 to 1.
int LoadImageFileByType(LTaskContext* task, ImageLoadRequest& request);
// Runs a save request: encodes into a temporary file in the target's folder, closes it and moves it
// onto the target, so a failed or stopped save leaves the old file as it was.
int SaveImageFileByType(LTaskContext* task, ImageSaveRequest& request);

// The dispatchers. A codec-level failure is reported once ("The image could not be loaded." or "The
// image could not be saved"); codes without a codec (PDF, APNG, camera RAW for saving) fail silently.
int DecodeImageStream(LTaskContext* task, ImageDecodeRequest& request);
int EncodeImageStream(LTaskContext* task, ImageEncodeRequest& request);

// The codec table. Every format code has an entry: a codec, a pending entry that fails (a codec not
// built yet, reported as a codec failure) or none (fails silently). Codecs register at start-up,
// before any other thread decodes or encodes; registering null makes the entry pending again.
using ImageDecoder = int (*)(LTaskContext* task, ImageDecodeRequest& request);
using ImageEncoder = int (*)(LTaskContext* task, ImageEncodeRequest& request);
void RegisterImageDecoder(int32_t code, ImageDecoder decoder);
void RegisterImageEncoder(int32_t code, ImageEncoder encoder);
ImageDecoder GetImageDecoder(int32_t code);
ImageEncoder GetImageEncoder(int32_t code);
