// The image file entry points of LImage (Load, LoadFromMemory, LoadFromResource, EncodeToMemory,
// SaveToFile) reach the codecs, which live in a layer above imaging, through the functions that layer
// installs at start-up. Without them installed every load and save fails.
#pragma once

#include <cstdint>

class LBuffer;
class LImage;
class LTaskContext;
class ImageFormatFilter;
struct LImageSaveOptions;

struct ImageFileHooks {
    // The load request on a path: result 0 done, 1 stopped, 2 failed; *sourceBits set on success.
    int (*loadFile)(LTaskContext* task, const wchar_t* path, uint32_t openWaitMs, ImageFormatFilter* filter,
                    LImage& target, int32_t* sourceBits);
    // The save request: result 0, 1 or 2; a failed save leaves the path untouched.
    int (*saveFile)(LTaskContext* task, LImage& image, const wchar_t* path, const LImageSaveOptions& options);
    // The decode dispatch over bytes in memory, by format code.
    int (*decodeMemory)(LTaskContext* task, const void* bytes, uint64_t count, int32_t code, LImage& target,
                        int32_t* sourceBits);
    // The encode dispatch into the buffer (emptied first), by format code.
    int (*encodeMemory)(LTaskContext* task, LImage& image, int32_t code, const LImageSaveOptions& options,
                        LBuffer& buffer);
};

void InstallImageFileHooks(const ImageFileHooks& hooks);
const ImageFileHooks& GetImageFileHooks();
