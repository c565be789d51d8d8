#include "codecs/raster/PsdWriter.h"

#include <windows.h>

#include <cstdio>
#include <cstring>

#include "codecs/ImageCodecs.h"
#include "codecs/raster/PackBits.h"
#include "codecs/raster/PsdReader.h"
#include "codecs/raster/RasterStreams.h"
#include "foundation/memory/LBuffer.h"
#include "foundation/memory/LMemory.h"
#include "foundation/threads/LNullTaskContext.h"
#include "foundation/threads/LProgressRange.h"
#include "imaging/BgraRowReader.h"
#include "imaging/ImageFileTypes.h"
#include "imaging/LImage.h"

namespace {

bool IsPsdSourceFormat(int32_t format)
{
    return format == 0 || format == 1 || format == 2 || format == 3 || format == 5 || format == 6;
}

// The name's bytes in the Pascal string: at most 255, not cutting a UTF-8 sequence.
uint32_t PascalNameBytes(const char* name)
{
    uint32_t n = uint32_t(std::strlen(name));
    if (n <= 255)
        return n;
    n = 255;
    while (n > 0 && (uint8_t(name[n]) & 0xC0) == 0x80)
        --n;
    return n;
}

uint32_t NamePadding(uint32_t n)
{
    return (4 - (1 + n) % 4) % 4;
}

// The UTF-16 form of the stored UTF-8 name; units written into out (260 at most), count returned.
uint32_t Utf16Name(const char* name, wchar_t* out)
{
    if (!*name)
        return 0;
    const int units = MultiByteToWideChar(CP_UTF8, 0, name, -1, out, 260);
    return units > 0 ? uint32_t(units - 1) : 0;
}

// Stores the name as UTF-8 in 259 bytes at most, cut before an incomplete sequence.
void StoreName(const wchar_t* name, char* out)
{
    out[0] = 0;
    char bytes[1040];
    const int written = WideCharToMultiByte(CP_UTF8, 0, name, -1, bytes, sizeof(bytes), nullptr, nullptr);
    if (written <= 0)
        return;
    uint32_t n = uint32_t(written - 1);
    if (n > 259) {
        n = 259;
        while (n > 0 && (uint8_t(bytes[n]) & 0xC0) == 0x80)
            --n;
    }
    std::memcpy(out, bytes, n);
    out[n] = 0;
}

uint64_t LayerBytes(const PsdLayerRecord& layer)
{
    wchar_t units[260];
    const uint32_t n = PascalNameBytes(layer.name);
    const uint32_t u = Utf16Name(layer.name, units);
    return 111 + n + NamePadding(n) + 2 * u + uint64_t(layer.sizes[0]) + layer.sizes[1] + layer.sizes[2] +
           layer.sizes[3];
}

// Big-endian writing into a memory stream; stays failed after a failed write.
struct BigEndianBlock {
    LMemoryWriteStream& stream;
    bool ok = true;

    void U16(uint32_t v) { ok = ok && stream.WriteUInt16BE(uint16_t(v)); }
    void U32(uint32_t v) { ok = ok && stream.WriteUInt32BE(v); }
    void Bytes(const void* data, uint32_t count) { ok = ok && (count == 0 || stream.Write(data, count) == count); }
    void Zeros(uint32_t count)
    {
        static const uint8_t zeros[16] = {};
        Bytes(zeros, count);
    }
};

bool WriteChannel(DibSink& sink, const uint8_t* data, uint32_t size, uint64_t planeBytes)
{
    const uint8_t compression[2] = {0, uint8_t(size < planeBytes ? 1 : 0)};
    return sink.Write(compression, 2) && sink.Write(data, size);
}

} // namespace

PsdChannelPlanes::~PsdChannelPlanes()
{
    LFree(planes);
    LFree(encoded);
}

int PsdEncodeChannels(LTaskContext* task, LImage& image, PsdChannelPlanes& planes, uint32_t sizes[4])
{
    task->SetProgress(0);
    if (!image.IsValid() || !IsPsdSourceFormat(image.format.format))
        return kTaskFailed;
    const int32_t width = image.format.width;
    const int32_t height = image.format.height;
    const uint64_t planeBytes = uint64_t(width) * uint64_t(height);
    if (planeBytes * 4 > UINT32_MAX)
        return kTaskFailed;
    // The blocks of an earlier encoding of the same size are used again (fresh pages cost more
    // than the packing itself).
    if (!planes.planes || !planes.encoded || planes.width != width || planes.height != height) {
        LFree(planes.planes);
        LFree(planes.encoded);
        planes.planes = static_cast<uint8_t*>(AllocateChecked(size_t(planeBytes * 4)));
        planes.encoded = planes.planes ? static_cast<uint8_t*>(AllocateChecked(size_t(planeBytes * 4))) : nullptr;
        planes.width = width;
        planes.height = height;
    }
    BgraRowReader rows;
    if (!planes.encoded || !rows.Init(image))
        return kTaskFailed;
    uint8_t* red = planes.planes;
    uint8_t* green = red + planeBytes;
    uint8_t* blue = green + planeBytes;
    uint8_t* alpha = blue + planeBytes;
    for (int32_t y = 0; y < height; ++y) {
        const uint8_t* pixel = rows.Row(y);
        const size_t at = size_t(y) * width;
        for (int32_t x = 0; x < width; ++x, pixel += 4) {
            blue[at + x] = pixel[0];
            green[at + x] = pixel[1];
            red[at + x] = pixel[2];
            alpha[at + x] = pixel[3];
        }
    }
    task->SetProgress(0.2);
    for (int k = 0; k < 4; ++k) {
        LProgressRange range(task, 0.2 + 0.2 * k, 0.2);
        uint8_t* out = planes.encoded + planeBytes * k;
        uint64_t size = 0;
        const int result = PackBitsEncodeRows(&range, planes.planes + planeBytes * k, uint32_t(width), uint32_t(height),
                                              out, size);
        if (result == kTaskStopped)
            return kTaskStopped;
        if (result == kTaskFailed) {
            std::memcpy(out, planes.planes + planeBytes * k, size_t(planeBytes));
            size = planeBytes;
        }
        sizes[k] = uint32_t(size);
    }
    task->SetProgress(1.0);
    return kTaskDone;
}

uint32_t PsdWriter::LayerCount() const
{
    uint32_t count = 0;
    for (const PsdLayerRecord* layer = m_layers; layer; layer = layer->next)
        ++count;
    return count;
}

int PsdWriter::Begin(LTaskContext* task, LImage& image)
{
    task->SetProgress(0);
    if (m_width != -1)
        return kTaskFailed;
    m_width = image.format.width;
    m_height = image.format.height;
    task->SetProgress(1.0);
    return kTaskDone;
}

int PsdWriter::AddLayer(LTaskContext* task, LImage& image, const wchar_t* name)
{
    task->SetProgress(0);
    if (m_headerWritten || !image.IsValid())
        return kTaskFailed;
    uint32_t sizes[4];
    {
        LProgressRange range(task, 0, 0.9);
        const int result = PsdEncodeChannels(&range, image, m_planes, sizes);
        if (result != kTaskDone)
            return result;
    }
    if (task->IsStopRequested())
        return kTaskStopped;
    PsdLayerRecord* record = new PsdLayerRecord;
    if (!record)
        return kTaskFailed;
    std::memcpy(record->sizes, sizes, sizeof(sizes));
    record->width = image.format.width;
    record->height = image.format.height;
    const uint32_t count = LayerCount();
    if (name) {
        StoreName(name, record->name);
    } else {
        std::snprintf(record->name, sizeof(record->name), "Layer %u", count);
    }
    PsdLayerRecord** tail = &m_layers;
    while (*tail)
        tail = &(*tail)->next;
    *tail = record;
    task->SetProgress(1.0);
    return kTaskDone;
}

int PsdWriter::WriteHeaderAndRecords(LTaskContext* task)
{
    task->SetProgress(0);
    task->SetStatusTextF(0, L"Encoding %s image", L"PSD");
    uint64_t information = 2; // the layer count
    for (const PsdLayerRecord* layer = m_layers; layer; layer = layer->next)
        information += LayerBytes(*layer);
    // Other readers want an even layer information length: one counted zero byte ends an odd one.
    information += information & 1;
    if (information + 4 > UINT32_MAX)
        return kTaskFailed;
    LBuffer buffer;
    LMemoryWriteStream* stream = new LMemoryWriteStream;
    if (!stream)
        return kTaskFailed;
    stream->Attach(buffer);
    BigEndianBlock out{*stream};
    out.Bytes("8BPS", 4);
    out.U16(1);
    out.Zeros(6);
    out.U16(4);
    out.U32(uint32_t(m_height));
    out.U32(uint32_t(m_width));
    out.U16(8);
    out.U16(3);
    out.U32(0); // colour mode data
    out.U32(0); // image resources
    out.U32(uint32_t(information + 4));
    out.U32(uint32_t(information));
    out.U16(LayerCount());
    for (const PsdLayerRecord* layer = m_layers; layer; layer = layer->next) {
        wchar_t units[260];
        const uint32_t n = PascalNameBytes(layer->name);
        const uint32_t p = NamePadding(n);
        const uint32_t u = Utf16Name(layer->name, units);
        out.U32(0);
        out.U32(0);
        out.U32(uint32_t(layer->height));
        out.U32(uint32_t(layer->width));
        out.U16(4);
        const uint32_t ids[4] = {0, 1, 2, 0xFFFF};
        for (int k = 0; k < 4; ++k) {
            out.U16(ids[k]);
            out.U32(layer->sizes[k] + 2);
        }
        out.Bytes("8BIMnorm", 8);
        const uint8_t flags[4] = {255, 0, 0, 0};
        out.Bytes(flags, 4);
        out.U32(45 + n + p + 2 * u);
        out.U32(0); // layer mask data
        out.U32(0); // blending ranges
        const uint8_t length = uint8_t(n);
        out.Bytes(&length, 1);
        out.Bytes(layer->name, n);
        out.Zeros(p);
        out.Bytes("8BIMluni", 8);
        out.U32(2 * u + 4);
        out.U32(u);
        for (uint32_t i = 0; i < u; ++i)
            out.U16(units[i]);
        out.Bytes("8BIMlclr", 8);
        out.U32(8);
        out.Zeros(8);
    }
    stream->Release();
    if (!out.ok || !m_sink.Write(buffer.data, buffer.size))
        return kTaskFailed;
    task->SetProgress(1.0);
    return kTaskDone;
}

int PsdWriter::WriteLayerData(LTaskContext* task, LImage& image)
{
    task->SetProgress(0);
    const uint32_t count = LayerCount();
    if (count == 0 || m_written >= count || !image.IsValid())
        return kTaskFailed;
    if (!m_headerWritten) {
        LProgressRange range(task, 0, 0.1);
        const int result = WriteHeaderAndRecords(&range);
        if (result != kTaskDone)
            return result;
        if (task->IsStopRequested())
            return kTaskStopped;
        m_headerWritten = true;
    }
    PsdLayerRecord* record = m_layers;
    for (uint32_t i = 0; i < m_written; ++i)
        record = record->next;
    PsdChannelPlanes& planes = m_planes;
    uint32_t sizes[4];
    {
        LProgressRange range(task, 0.1, 0.8);
        const int result = PsdEncodeChannels(&range, image, planes, sizes);
        if (result != kTaskDone)
            return result;
    }
    if (task->IsStopRequested())
        return kTaskStopped;
    if (std::memcmp(sizes, record->sizes, sizeof(sizes)) != 0 || record->width != image.format.width ||
        record->height != image.format.height)
        return kTaskFailed;
    const uint64_t planeBytes = uint64_t(planes.width) * uint64_t(planes.height);
    for (int k = 0; k < 4; ++k)
        if (!WriteChannel(m_sink, planes.encoded + planeBytes * k, sizes[k], planeBytes))
            return kTaskFailed;
    ++m_written;
    if (m_written == count) {
        uint64_t information = 2;
        for (const PsdLayerRecord* layer = m_layers; layer; layer = layer->next)
            information += LayerBytes(*layer);
        const uint8_t pad = 0;
        if ((information & 1) && !m_sink.Write(&pad, 1))
            return kTaskFailed;
    }
    task->SetProgress(1.0);
    return kTaskDone;
}

int PsdWriter::WriteComposite(LTaskContext* task, LImage& image)
{
    task->SetProgress(0);
    if (m_finished || m_written != LayerCount() || !image.IsValid() || image.format.width != m_width ||
        image.format.height != m_height)
        return kTaskFailed;
    PsdChannelPlanes& planes = m_planes;
    uint32_t sizes[4];
    {
        LProgressRange range(task, 0, 0.4);
        const int result = PsdEncodeChannels(&range, image, planes, sizes);
        if (result != kTaskDone)
            return result;
    }
    if (task->IsStopRequested())
        return kTaskStopped;
    const uint64_t planeBytes = uint64_t(m_width) * uint64_t(m_height);
    uint64_t size = 0;
    int packed;
    {
        LProgressRange range(task, 0.4, 0.4);
        packed = PackBitsEncodeRows(&range, planes.planes, uint32_t(m_width), uint32_t(m_height) * 4, planes.encoded,
                                    size);
    }
    if (packed == kTaskStopped)
        return kTaskStopped;
    const uint8_t compression[2] = {0, uint8_t(packed == kTaskDone ? 1 : 0)};
    const uint8_t* data = packed == kTaskDone ? planes.encoded : planes.planes;
    if (packed != kTaskDone)
        size = planeBytes * 4;
    if (!m_sink.Write(compression, 2) || !m_sink.Write(data, uint32_t(size)))
        return kTaskFailed;
    m_finished = true;
    task->SetProgress(1.0);
    return kTaskDone;
}

void PsdWriter::FreeLayers()
{
    while (m_layers) {
        PsdLayerRecord* next = m_layers->next;
        delete m_layers;
        m_layers = next;
    }
}

int SavePsdLayers(LTaskContext* task, DibSink& sink, LImage* const* layers, const wchar_t* const* names, uint32_t count,
                  LImage& composite)
{
    LNullTaskContext nullTask;
    if (!task)
        task = &nullTask;
    PsdWriter writer(sink);
    int result;
    {
        LProgressRange range(task, 0, 0.1);
        result = writer.Begin(&range, composite);
    }
    if (result == kTaskDone && task->IsStopRequested())
        result = kTaskStopped;
    for (uint32_t i = 0; i < count && result == kTaskDone; ++i) {
        LProgressRange range(task, 0.1 + 0.3 * i / count, 0.3 / count);
        result = writer.AddLayer(&range, *layers[i], names ? names[i] : nullptr);
        if (result == kTaskDone && task->IsStopRequested())
            result = kTaskStopped;
    }
    for (uint32_t i = 0; i < count && result == kTaskDone; ++i) {
        LProgressRange range(task, 0.4 + 0.3 * i / count, 0.3 / count);
        result = writer.WriteLayerData(&range, *layers[i]);
        if (result == kTaskDone && task->IsStopRequested())
            result = kTaskStopped;
    }
    if (result == kTaskDone) {
        LProgressRange range(task, 0.7, 0.3);
        result = writer.WriteComposite(&range, composite);
        if (result == kTaskDone && task->IsStopRequested())
            result = kTaskStopped;
    }
    writer.FreeLayers();
    return result;
}

namespace {

int DecodePsdEntry(LTaskContext* task, ImageDecodeRequest& request)
{
    return RunRasterDecoder(&DecodePsd, task, request);
}

} // namespace

int EncodePsd(LTaskContext* task, ImageEncodeRequest& request)
{
    if (!request.image)
        return kTaskFailed;
    return WithDibSink(request.stream, [&](DibSink& sink) {
        LImage* layers[1] = {request.image};
        return SavePsdLayers(task, sink, layers, nullptr, 1, *request.image);
    });
}

void RegisterPsdCodecs()
{
    RegisterImageDecoder(kImageFilePsd, &DecodePsdEntry);
    RegisterImageEncoder(kImageFilePsd, &EncodePsd);
}
