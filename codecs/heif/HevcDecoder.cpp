#include "codecs/heif/HevcDecoder.h"

#include "codecs/FfmpegLibrary.h"
#include "codecs/FfmpegPixelFormats.h"
#include "codecs/FfmpegScaler.h"
#include "codecs/ImageFileCodecs.h"
#include "foundation/files/Paths.h"
#include "foundation/memory/LMemory.h"
#include "foundation/threads/TaskResult.h"
#include "imaging/LImage.h"
#include "imaging/PixelFormat.h"
#include "codecs/libraries/ComponentLookup.h"

#include <cstdlib>

HevcPacket::~HevcPacket()
{
    LFree(owned);
}

void HevcPacket::TakeBlock(uint8_t*& block, uint32_t blockSize)
{
    LFree(owned);
    owned = block;
    block = nullptr;
    data = owned;
    size = owned ? blockSize : 0;
}

void FreeHevcPackets(HevcPacket*& packets)
{
    while (packets) {
        HevcPacket* next = packets->next;
        delete packets;
        packets = next;
    }
}

HevcDecoder::HevcDecoder()
{
    FfmpegLibrary& ffmpeg = FfmpegLibrary::Get();
    const AVCodec* codec = FfmpegFindHevcDecoder();
    if (!codec || !ffmpeg.avcodecAllocContext3 || !ffmpeg.avcodecOpen2 || !ffmpeg.avFrameAlloc ||
        !ffmpeg.avPacketAlloc || !ffmpeg.avcodecSendPacket || !ffmpeg.avcodecReceiveFrame)
        return;
    m_context = ffmpeg.avcodecAllocContext3(codec);
    if (!m_context)
        return;
    m_context->width = 0;
    m_context->height = 0;
    // Wavefront rows of one picture spread over the processors; no frame delay.
    m_context->thread_count = 0;
    m_context->thread_type = FF_THREAD_SLICE;
    if (ffmpeg.avcodecOpen2(m_context, codec, nullptr) < 0)
        return;
    m_opened = true;
    ffmpeg.ChangeOpenCodecCount(1);
    m_frame = ffmpeg.avFrameAlloc();
    m_packet = ffmpeg.avPacketAlloc();
    if (m_context->pix_fmt != AV_PIX_FMT_NONE) {
        m_outputFormat = AvPixelFormatToLImageFormat(m_context->pix_fmt);
        m_noFormat = m_outputFormat < 0;
    }
}

HevcDecoder::~HevcDecoder()
{
    FfmpegLibrary& ffmpeg = FfmpegLibrary::Get();
    if (m_frame && ffmpeg.avFrameFree)
        ffmpeg.avFrameFree(&m_frame);
    if (m_packet && ffmpeg.avPacketFree)
        ffmpeg.avPacketFree(&m_packet);
    if (!m_context)
        return;
    if (m_context->extradata && ffmpeg.avFreep)
        ffmpeg.avFreep(&m_context->extradata);
    if (m_opened)
        FfmpegCloseCodec(m_context);
    if (ffmpeg.avcodecFreeContext)
        ffmpeg.avcodecFreeContext(&m_context);
}

bool HevcDecoder::Decode(const HevcPacket& packet)
{
    if (!m_frame || !m_packet || !m_opened || packet.timeBaseDenominator == 0)
        return false;
    if (m_timeBaseDenominator == 0) {
        m_timeBaseNumerator = packet.timeBaseNumerator;
        m_timeBaseDenominator = packet.timeBaseDenominator;
    }
    FfmpegLibrary& ffmpeg = FfmpegLibrary::Get();
    // A drained decoder takes no more input until it is flushed.
    if (m_drained && packet.size)
        Flush();
    int result = 0;
    if (!packet.size) {
        result = ffmpeg.avcodecSendPacket(m_context, nullptr);
        m_drained = true;
        if (result == AVERROR_EOF)
            result = 0;
    } else {
        m_packet->data = const_cast<uint8_t*>(packet.data);
        m_packet->size = int(packet.size);
        m_packet->pts = packet.presentationTime;
        m_packet->dts = packet.decodingTime;
        m_packet->time_base = AVRational{packet.timeBaseNumerator, packet.timeBaseDenominator};
        // The packet has no buffer of its own, so FFmpeg copies the data into a padded one.
        result = ffmpeg.avcodecSendPacket(m_context, m_packet);
        m_packet->data = nullptr;
        m_packet->size = 0;
    }
    m_frameReady = result >= 0 && TakeDecodedFrame();
    return result >= 0;
}

bool HevcDecoder::TakeDecodedFrame()
{
    if (FfmpegLibrary::Get().avcodecReceiveFrame(m_context, m_frame) < 0)
        return false;
    const int64_t time = m_frame->best_effort_timestamp;
    m_frameTimeMs = time == AV_NOPTS_VALUE || m_timeBaseDenominator == 0
                            ? -1
                            : time * m_timeBaseNumerator * 1000 / m_timeBaseDenominator;
    return true;
}

void HevcDecoder::Flush()
{
    m_frameTimeMs = -1;
    m_endOfInput = false;
    m_frameReady = false;
    m_drained = false;
    FfmpegLibrary& ffmpeg = FfmpegLibrary::Get();
    if (m_context && m_opened && ffmpeg.avcodecFlushBuffers)
        ffmpeg.avcodecFlushBuffers(m_context);
}

bool HevcDecoder::Drain()
{
    // Frames of a drained decoder keep coming until it reports the end.
    if (m_drained) {
        m_frameReady = TakeDecodedFrame();
        return m_frameReady;
    }
    HevcPacket empty;
    empty.timeBaseNumerator = m_timeBaseNumerator;
    empty.timeBaseDenominator = m_timeBaseDenominator;
    return Decode(empty) && m_frameReady;
}

bool HevcDecoder::ReceiveFrame(LTaskContext*, LImage& image)
{
    if (!m_frameReady && !(m_endOfInput && Drain()))
        return false;
    m_frameReady = false;
    return WrapFrame(image);
}

bool HevcDecoder::WrapFrame(LImage& image)
{
    if (!m_context) {
        m_frameTimeMs = -1;
        return false;
    }
    const int32_t width = m_frame->width, height = m_frame->height;
    int32_t code = AvPixelFormatToLImageFormat(m_frame->format);
    // HEVC states full range in the stream, not by a pixel format of its own.
    if (code == kPixelFormatI420 && m_frame->color_range == AVCOL_RANGE_JPEG)
        code = kPixelFormatI420Full;
    if (code >= 0) {
        m_outputFormat = code;
        m_noFormat = false;
    }
    if (code == kPixelFormatI420 || code == kPixelFormatI420Full) {
        LImageFormat descriptor;
        descriptor.InitPlanar(code, width, height, m_frame->linesize[0], m_frame->linesize[1], m_frame->linesize[2], 1);
        LImageFrameStorage* storage = new LImageFrameStorage(m_frame->data[0], m_frame->data[1], m_frame->data[2]);
        if (!storage) {
            image.Free();
            return false;
        }
        image.AttachStorage(descriptor, storage);
        return image.IsValid();
    }
    // Any other format (4:4:4, 4:2:2, more than 8 bits) is converted to 32-bit B,G,R,A.
    image.Create(kPixelFormatBGRA32, width, height);
    if (!image.IsValid())
        return false;
    SwsContext* scaler = FfmpegCreateScaler(width, height, m_frame->format, width, height, AV_PIX_FMT_BGRA);
    if (!scaler) {
        image.Free();
        return false;
    }
    uint8_t* destination[4] = {image.GetPixels(), nullptr, nullptr, nullptr};
    const int32_t destinationStrides[4] = {int32_t(image.rowStride0), 0, 0, 0};
    const uint8_t* source[4] = {m_frame->data[0], m_frame->data[1], m_frame->data[2], m_frame->data[3]};
    const int32_t sourceStrides[4] = {m_frame->linesize[0], m_frame->linesize[1], m_frame->linesize[2],
                                      m_frame->linesize[3]};
    const int32_t rows = FfmpegScale(destination, scaler, source, sourceStrides, height, destinationStrides);
    FfmpegFreeScaler(scaler);
    if (rows != height) {
        image.Free();
        return false;
    }
    // The decoded picture carries no alpha.
    uint8_t* row = image.GetPixels();
    for (int32_t y = 0; y < height; ++y, row += image.rowStride0)
        for (int32_t x = 0; x < width; ++x)
            row[x * 4 + 3] = 255;
    return true;
}

int EnsureHevcDecoder(LTaskContext* task, AvCodecContext*& slot)
{
    if (slot)
        return kTaskDone;
    wchar_t path[kPathChars];
    if (!GetFormatComponentPath(3, task, path))
        return kTaskFailed;
    if (!FindFfmpegComponent(path) && !InstallComponentPathOnDemand(L"ffmpeg23", L"Video Component", path, task))
        return kTaskFailed;
    HevcDecoder* decoder = new HevcDecoder;
    if (!decoder)
        return kTaskFailed;
    delete slot;
    slot = decoder;
    return kTaskDone;
}
