// Pixel storages of raster images: the abstract base, CPU memory, and decoder frames whose
// data points to a table of three plane pointers.
#pragma once

#include <cstdint>

enum : int32_t {
    kImageStorageMemory = 1,       // LImageMemoryStorage
    kImageStorageGpuInterface = 2, // a COM interface of the GPU engine
    kImageStorageFrame = 3,        // LImageFrameStorage
    kImageStorageTexture = 8,      // a GPU texture: the image is GPU-held and data is no CPU pointer
    kImageStorageZero = 10,        // stands for an all-zero image
};

class LImageStorage {
public:
    uint8_t* data = nullptr; // the pixels, or with indirect planes the table of three plane pointers
    int32_t kind = 0;
    uint8_t movable = 0; // 1 when LImage::TakeFrom may hand it to another image

    virtual ~LImageStorage() = default;
    // Whether this storage is of the given kind and fits the key; the base fits nothing.
    virtual bool Matches(int32_t queryKind, uint64_t key) const;
};

// CPU memory aligned to 64 bytes, from the checked allocator.
class LImageMemoryStorage : public LImageStorage {
public:
    // For size > 0 allocates size + 64 bytes; on failure data stays null. Size 0 has no block.
    explicit LImageMemoryStorage(uint32_t size);
    ~LImageMemoryStorage() override;
    // Kind 1 and capacity / 2 <= key <= capacity (key is a byte count).
    bool Matches(int32_t queryKind, uint64_t key) const override;

    void* raw = nullptr;
    uint32_t capacity = 0;
};

// A decoder frame: data points to the frame's table of three plane pointers (plane 0 luma or
// pixels, planes 1 and 2 chroma). The planes belong to the decoder.
class LImageFrameStorage : public LImageStorage {
public:
    LImageFrameStorage(uint8_t* plane0, uint8_t* plane1, uint8_t* plane2);
    // Kind 3 and key equal to its data pointer.
    bool Matches(int32_t queryKind, uint64_t key) const override;

    uint8_t* planes[3];
};
