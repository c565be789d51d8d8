// EpsExportTarget: images, written as an image dictionary over ASCII85 data of their red, green and
// blue bytes (alpha dropped).
#include "targets/eps/EpsExportTarget.h"

#include "foundation/threads/LTaskContext.h"

#include <cstring>

namespace {

// Stop requests are asked every this many chunks (and at every progress step): asking pumps the
// progress window's messages, far too slow to do for every four pixels.
constexpr uint32_t kStopCheckChunks = 256;
constexpr uint32_t kLineLimit = 255;

// Five base-85 digits of a big-endian group, each plus '!'.
inline void EncodeGroup(uint32_t value, char* out)
{
    out[4] = static_cast<char>(value % 85 + '!');
    value /= 85;
    out[3] = static_cast<char>(value % 85 + '!');
    value /= 85;
    out[2] = static_cast<char>(value % 85 + '!');
    value /= 85;
    out[1] = static_cast<char>(value % 85 + '!');
    out[0] = static_cast<char>(value / 85 + '!');
}

inline uint32_t ReadGroup(const uint8_t* bytes)
{
    return static_cast<uint32_t>(bytes[0]) << 24 | static_cast<uint32_t>(bytes[1]) << 16 |
           static_cast<uint32_t>(bytes[2]) << 8 | bytes[3];
}

// One full chunk of 12 bytes: three groups, "z" for a group of zeros. Returns the characters written.
inline uint32_t EncodeChunk(const uint8_t* bytes, char* out)
{
    char* at = out;
    for (int g = 0; g < 3; ++g) {
        const uint32_t value = ReadGroup(bytes + 4 * g);
        if (value == 0) {
            *at++ = 'z';
        } else {
            EncodeGroup(value, at);
            at += 5;
        }
    }
    return static_cast<uint32_t>(at - out);
}

// The ASCII85 writer of one image: chunks of four pixels, line breaks once a line holds 255
// characters, stop checks and progress. Writes straight into a block reserved for the worst case.
class Ascii85Writer {
public:
    Ascii85Writer(char* out, LTaskContext* task, double total) : m_out(out), m_task(task), m_total(total)
    {
        const double step = total * 0.05;
        m_step = step >= 1.0 ? static_cast<uint64_t>(step) : 1;
    }

    // Encodes whole chunks of the bytes; false when the task asked to stop.
    bool PutChunks(const uint8_t* bytes, uint64_t chunks)
    {
        for (uint64_t i = 0; i < chunks; ++i) {
            BeforeChunk();
            const uint32_t n = EncodeChunk(bytes + 12 * i, m_out);
            m_out += n;
            m_line += n;
            if (!AfterChunk())
                return false;
        }
        return true;
    }

    // The last chunk of 3, 6 or 9 bytes: its full groups, then the partial group cut to its byte count
    // plus one, never "z".
    bool PutTail(const uint8_t* bytes, uint32_t count)
    {
        BeforeChunk();
        const uint32_t full = count / 4;
        for (uint32_t g = 0; g < full; ++g) {
            const uint32_t value = ReadGroup(bytes + 4 * g);
            if (value == 0) {
                *m_out++ = 'z';
            } else {
                EncodeGroup(value, m_out);
                m_out += 5;
            }
        }
        uint8_t padded[4] = {};
        const uint32_t rest = count - 4 * full;
        std::memcpy(padded, bytes + 4 * full, rest);
        char digits[5];
        EncodeGroup(ReadGroup(padded), digits);
        std::memcpy(m_out, digits, rest + 1);
        m_out += rest + 1;
        return AfterChunk();
    }

    char* End() const { return m_out; }

private:
    void BeforeChunk()
    {
        if (m_line >= kLineLimit) {
            *m_out++ = '\n';
            m_line = 0;
        }
    }

    bool AfterChunk()
    {
        const uint64_t k = m_chunk++;
        const bool progressStep = k % m_step == 0;
        if (m_task && (progressStep || k % kStopCheckChunks == 0) && m_task->IsStopRequested())
            return false;
        if (m_task && progressStep)
            m_task->SetProgress(static_cast<double>(k) / m_total);
        return true;
    }

    char* m_out;
    LTaskContext* m_task;
    double m_total;
    uint64_t m_step = 1;
    uint64_t m_chunk = 0;
    uint32_t m_line = 0;
};

} // namespace

int EpsExportTarget::DrawImage(int* status, LTaskContext* task, LImage* image, int x, int y, int width, int height)
{
    if (!image || !image->IsValid())
        return *status = kDrawNotDrawn;
    int ignored = 0;
    Innermost()->DrawImage(&ignored, task, image, x, y, width, height);
    return WriteImageBlock(status, task, image, x, y, width, height);
}

int EpsExportTarget::WriteImageBlock(int* status, LTaskContext* task, LImage* image, int x, int y, int width,
                                     int height)
{
    if (!image || !image->IsValid())
        return *status = kDrawNotDrawn;
    LImage converted;
    LImage* source = image;
    if (image->format.format != 0) {
        converted.Create(0, image->format.width, image->format.height);
        if (!converted.IsValid() || !LImage::CopyConvert(converted, *image))
            return *status = kDrawNotDrawn;
        source = &converted;
    }
    const int32_t iw = source->format.width;
    const int32_t ih = source->format.height;
    const uint8_t* pixels = source->GetPixels();
    if (!pixels)
        return *status = kDrawNotDrawn;

    LByteString block;
    block.Format("gsave\n%d %d translate\n", x, m_height - y - height);
    block.Format("%d %d scale\n", width, height);
    block.Format("<< /ImageType 1\n/Width %d /Height %d\n", iw, ih);
    block.Format("/ImageMatrix [ %d 0 0 -%d 0 %d ]\n", iw, ih, ih);
    block.Append("/BitsPerComponent 8\n/Decode [ 0 1 0 1 0 1 ]\n/DataSource currentfile\n/ASCII85Decode filter\n");
    block.Append(">> image\n");

    // Worst case: 15 characters a chunk, a line feed every 17 chunks, and the ending.
    const uint64_t count = static_cast<uint64_t>(iw) * static_cast<uint64_t>(ih);
    const uint64_t chunks = (count + 3) / 4;
    const uint64_t room = block.length + chunks * 15 + chunks / 17 + 64;
    if (room >= UINT32_MAX || !block.Reserve(static_cast<uint32_t>(room)))
        return *status = kDrawNotDrawn;

    const size_t stride = source->rowStride0 ? source->rowStride0 : static_cast<size_t>(source->format.stride0);
    // One row's red, green and blue bytes after the bytes a chunk left over from the row before.
    const size_t rowBytes = static_cast<size_t>(iw) * 3;
    LByteString rowBuffer;
    if (rowBytes + 16 >= UINT32_MAX || !rowBuffer.Reserve(static_cast<uint32_t>(rowBytes + 16)))
        return *status = kDrawNotDrawn;
    auto* rgb = reinterpret_cast<uint8_t*>(rowBuffer.characters);
    const double total = static_cast<double>(width) * static_cast<double>(height) / 4.0;
    Ascii85Writer writer(block.characters + block.length, task, total > 0 ? total : 1.0);
    size_t carried = 0;
    for (int32_t row = 0; row < ih; ++row) {
        const uint8_t* from = pixels + stride * static_cast<size_t>(row);
        uint8_t* to = rgb + carried;
        for (int32_t column = 0; column < iw; ++column, from += 4, to += 3) {
            to[0] = from[2];
            to[1] = from[1];
            to[2] = from[0];
        }
        const size_t have = carried + rowBytes;
        const size_t whole = have / 12;
        if (!writer.PutChunks(rgb, whole))
            return *status = kDrawCancelled;
        carried = have - whole * 12;
        std::memmove(rgb, rgb + whole * 12, carried);
    }
    if (carried > 0 && !writer.PutTail(rgb, static_cast<uint32_t>(carried)))
        return *status = kDrawCancelled;
    block.length = static_cast<uint32_t>(writer.End() - block.characters);
    block.characters[block.length] = 0;
    block.Append("\n~>\ngrestore\n");
    AppendBlock(block);
    return *status = kDrawDone;
}
