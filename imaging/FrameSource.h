// The interface of multi-frame image sources (image sequences, PDF pages, SVG documents,
// multi-page TIFF files): the frames found by Open, each with its format and source bit depth,
// and ReadFrame to decode one into an image. Frame indexes are 1-based.
#pragma once

#include <cstdint>

#include "imaging/LImageFormat.h"
#include "foundation/threads/TaskResult.h"

class LImage;
class LTaskContext;

struct FrameRecord {
    FrameRecord* next;
    LImageFormat format;
    int32_t bitDepth;
    uint32_t extra[4]; // zero when added; the last is what GetFrameExtra answers
};

// The pair GetSelfPair writes: this object and 1.
struct FrameSourcePair {
    void* source;
    uint32_t value;
};

class FrameSource {
public:
    explicit FrameSource(uint32_t ownerValue) : m_owner(ownerValue) {}
    virtual ~FrameSource();
    FrameSource(const FrameSource&) = delete;
    FrameSource& operator=(const FrameSource&) = delete;

    // Reads the file and appends the frames: 0 done, 1 stopped, 2 failed.
    virtual int Open(LTaskContext* task) = 0;
    virtual void GetSelfPair(FrameSourcePair& out);
    virtual uint32_t GetFrameCount() const { return m_frameCount; }
    // A copy of the frame's descriptor, or a reset one for an index out of range.
    virtual LImageFormat GetFrameFormat(uint32_t index) const;
    virtual int32_t GetFrameBitDepth(uint32_t index) const;
    virtual int ReadFrame(LTaskContext* task, uint32_t index, LImage& destination) = 0;
    virtual uint32_t GetFrameExtra(uint32_t index) const;
    // Releases what Open kept.
    virtual void Close() = 0;
    virtual bool SupportsExtra() const { return false; }
    virtual void** GetBlock() { return &m_block; }

    // Appends a frame record at the tail; false when it cannot be allocated.
    bool AppendFrame(const LImageFormat& descriptor, int32_t bitDepth);

protected:
    uint32_t m_owner;
    FrameRecord* m_first = nullptr;
    uint32_t m_frameCount = 0;
    FrameRecord* m_last = nullptr;
    void* m_block = nullptr; // freed by the destructor (LFree)
    uintptr_t m_blockWords[2] = {};

private:
    const FrameRecord* Find(uint32_t index) const;
};
