// HEVC pictures decoded with the video component's FFmpeg (codecs/FfmpegLibrary.h): the packet, the
// video decoder interface and the HEVC decoder on FFmpeg's send/receive calls. A decoded frame is
// handed out as an LImage that refers to the decoder's frame (no copy), valid until the next Decode
// or Flush; frames FFmpeg gives in a format LImage has no twin of (4:4:4, more than 8 bits) are
// converted to 32-bit B,G,R,A instead.
#pragma once

#include <cstdint>

struct AVCodecContext;
struct AVFrame;
struct AVPacket;
class LImage;
class LTaskContext;

// FFmpeg's no-value time (AV_NOPTS_VALUE).
constexpr int64_t kHevcNoTime = INT64_MIN;

// One unit of compressed input. The packet frees the block it owns.
struct HevcPacket {
    HevcPacket* next = nullptr;
    int64_t presentationTime = kHevcNoTime;
    int64_t decodingTime = kHevcNoTime;
    int32_t timeBaseNumerator = 1;
    int32_t timeBaseDenominator = 25;
    const uint8_t* data = nullptr;
    uint32_t size = 0;
    uint8_t* owned = nullptr; // LMalloc block
    uint32_t width = 0;       // the picture's size as the container states it (a HEIF tile's "ispe")
    uint32_t height = 0;

    HevcPacket() = default;
    HevcPacket(const HevcPacket&) = delete;
    HevcPacket& operator=(const HevcPacket&) = delete;
    ~HevcPacket();
    // Takes over a block: data and size follow it.
    void TakeBlock(uint8_t*& block, uint32_t blockSize);
};

void FreeHevcPackets(HevcPacket*& packets);

// The video decoder interface.
class AvCodecContext {
public:
    virtual ~AvCodecContext() = default;
    // Sends one packet; true when the decoder took it.
    virtual bool Decode(const HevcPacket& packet) = 0;
    virtual void SetEndOfInput() {}
    virtual void Flush() {}
    // The next decoded picture into the image; false when there is none yet.
    virtual bool ReceiveFrame(LTaskContext* task, LImage& image) = 0;
};

class HevcDecoder final : public AvCodecContext {
public:
    // Opens FFmpeg's HEVC decoder; without the component every operation fails.
    HevcDecoder();
    ~HevcDecoder() override;
    HevcDecoder(const HevcDecoder&) = delete;
    HevcDecoder& operator=(const HevcDecoder&) = delete;

    bool IsOpen() const { return m_opened; }
    // False without a frame or with a time base denominator of 0. After an end-of-input drain the
    // decoder is flushed first, so each packet can start a new picture.
    bool Decode(const HevcPacket& packet) override;
    void SetEndOfInput() override { m_endOfInput = true; }
    void Flush() override;
    // The ready frame; else, after SetEndOfInput, what draining the decoder gives; else false.
    bool ReceiveFrame(LTaskContext* task, LImage& image) override;

    // The last frame's time in milliseconds; -1 when not known.
    int64_t FrameTimeMs() const { return m_frameTimeMs; }
    // LImage format code of the last wrapped frame; -1 until one was mapped.
    int32_t OutputFormat() const { return m_outputFormat; }

private:
    bool Drain();
    bool TakeDecodedFrame();
    bool WrapFrame(LImage& image);

    int32_t m_outputFormat = -1;
    int64_t m_frameTimeMs = -1;
    AVCodecContext* m_context = nullptr;
    AVFrame* m_frame = nullptr;
    AVPacket* m_packet = nullptr;
    bool m_opened = false;
    bool m_noFormat = true;
    bool m_frameReady = false;
    bool m_endOfInput = false;
    bool m_drained = false;
    int32_t m_timeBaseNumerator = 0;
    int32_t m_timeBaseDenominator = 0;
};

// Puts a new HEVC decoder into an empty slot: the HEIF component (format 3) and the video component
// must be there. 0 when the slot holds a decoder, else 2.
int EnsureHevcDecoder(LTaskContext* task, AvCodecContext*& slot);
