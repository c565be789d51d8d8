#include "docconvert/word97/WordPictures.h"

#include "docconvert/ConversionHelpers.h"
#include "docconvert/DocumentModel.h"
#include "docconvert/compound/CompoundFile.h"
#include "foundation/memory/LBuffer.h"
#include "imaging/ImageFileTypes.h"

#include <cstring>
#include <cwchar>
#include <new>
#include <string>

namespace {

// A read cursor over one stream: every read checks the end and then fails.
class ArtReader {
public:
    ArtReader(const uint8_t* data, uint32_t size, uint64_t at) : m_data(data), m_size(size), m_at(at) {}

    bool Skip(uint64_t n)
    {
        if (m_at + n > m_size)
            return false;
        m_at += n;
        return true;
    }
    bool U8(uint8_t& v) { return Read(&v, 1); }
    bool U16(uint16_t& v)
    {
        uint8_t b[2];
        if (!Read(b, 2))
            return false;
        v = uint16_t(b[0] | b[1] << 8);
        return true;
    }
    bool U32(uint32_t& v)
    {
        uint8_t b[4];
        if (!Read(b, 4))
            return false;
        v = uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
        return true;
    }
    bool Read(void* out, uint64_t n)
    {
        if (m_at + n > m_size)
            return false;
        std::memcpy(out, m_data + m_at, static_cast<size_t>(n));
        m_at += n;
        return true;
    }
    uint64_t Position() const { return m_at; }
    const uint8_t* Here() const { return m_data + m_at; }

private:
    const uint8_t* m_data;
    uint32_t m_size;
    uint64_t m_at;
};

struct RecordHeader {
    uint16_t verInstance = 0;
    uint16_t type = 0;
    uint32_t length = 0;

    uint16_t Version() const { return verInstance & 0x0F; }
    uint16_t Instance() const { return verInstance >> 4; }
};

bool ReadHeader(ArtReader& r, RecordHeader& h)
{
    return r.U16(h.verInstance) && r.U16(h.type) && r.U32(h.length);
}

// Walks a shape container for the blip flags (property 0x0106) of its primary property table.
bool ReadShapeBlipFlags(ArtReader& r, uint32_t length, uint32_t& blipFlags)
{
    const uint64_t end = r.Position() + length;
    while (r.Position() < end) {
        RecordHeader h;
        if (!ReadHeader(r, h))
            return false;
        if (h.type == 0xF00B && h.Version() == 3) {
            const uint64_t body = r.Position();
            for (uint16_t i = 0; i < h.Instance(); ++i) {
                uint16_t id = 0;
                uint32_t value = 0;
                if (!r.U16(id) || !r.U32(value))
                    return false;
                if ((id & 0x3FFF) == 0x0106)
                    blipFlags = value;
            }
            if (!r.Skip(body + h.length - r.Position()))
                return false;
        } else if (!r.Skip(h.length)) {
            return false;
        }
    }
    return true;
}

// The blip record at the cursor: its format code (an image-file code) and image bytes.
bool ReadOfficeArtBlip(ArtReader& r, int32_t& code, const uint8_t*& bytes, uint32_t& count)
{
    RecordHeader h;
    if (!ReadHeader(r, h))
        return false;
    const uint16_t instance = h.Instance();
    bool twoUids = false;
    switch (h.type) {
    case 0xF01D:
        code = kImageFileJpeg;
        twoUids = instance == 0x46B || instance == 0x6E3;
        break;
    case 0xF01E:
        code = kImageFilePng;
        twoUids = instance == 0x6E1;
        break;
    case 0xF01F:
        code = kImageFileBmp;
        twoUids = instance == 0x7A9;
        break;
    case 0xF029:
        code = kImageFileTiff;
        twoUids = instance == 0x6E5;
        break;
    default:
        return false; // metafiles (PICT, EMF, WMF) and unknown records give no picture
    }
    const uint32_t head = (twoUids ? 32u : 16u) + 1u;
    if (h.length <= head || !r.Skip(head))
        return false;
    count = h.length - head;
    bytes = r.Here();
    return r.Skip(count);
}

} // namespace

PicturePayload* ReadInlinePicture(CompoundFile& file, uint32_t location, LTaskContext* task)
{
    const CompoundStream* data = file.FindStream("Data", 0);
    if (!data || !data->data.data || location >= data->data.size)
        return nullptr;
    ArtReader r(data->data.data, data->data.size, location);
    uint16_t mm = 0;
    uint16_t goal[4] = {}; // dxaGoal, dyaGoal, mx, my
    if (!r.Skip(6) || !r.U16(mm) || !r.Skip(20) || !r.Read(goal, 8) || !r.Skip(32))
        return nullptr;
    if (mm == 0x66) {
        uint8_t nameLength = 0;
        if (!r.U8(nameLength) || !r.Skip(nameLength))
            return nullptr;
    }
    RecordHeader shape;
    if (!ReadHeader(r, shape) || shape.type != 0xF004)
        return nullptr;
    uint32_t blipFlags = 0;
    if (!ReadShapeBlipFlags(r, shape.length, blipFlags) || (blipFlags & 0x04))
        return nullptr;
    RecordHeader next;
    if (!ReadHeader(r, next))
        return nullptr;
    if (next.type == 0xF007) {
        // The blip follows the store entry's fields and name inside the entry.
        uint8_t nameLength = 0;
        if (!r.Skip(33) || !r.U8(nameLength) || !r.Skip(2) || !r.Skip(nameLength))
            return nullptr;
        if (next.length <= 36u + nameLength)
            return nullptr;
    }
    int32_t code = -1;
    const uint8_t* bytes = nullptr;
    uint32_t count = 0;
    if (!ReadOfficeArtBlip(r, code, bytes, count))
        return nullptr;
    LBuffer converted;
    std::string withHeader;
    if (code == kImageFileBmp) {
        // A device-independent bitmap: the file header a BMP decoder expects goes in front.
        uint32_t headerSize = 0;
        std::memcpy(&headerSize, bytes, count >= 4 ? 4 : 0);
        withHeader.assign(14, '\0');
        withHeader[0] = 'B';
        withHeader[1] = 'M';
        const uint32_t fileSize = 14 + count;
        std::memcpy(&withHeader[2], &fileSize, 4);
        uint16_t bitCount = 0;
        uint32_t colors = 0;
        if (count >= 16)
            std::memcpy(&bitCount, bytes + 14, 2);
        if (count >= 36)
            std::memcpy(&colors, bytes + 32, 4);
        if (colors == 0 && bitCount <= 8)
            colors = 1u << bitCount;
        const uint32_t offset = 14 + headerSize + colors * 4;
        std::memcpy(&withHeader[10], &offset, 4);
        withHeader.append(reinterpret_cast<const char*>(bytes), count);
        bytes = reinterpret_cast<const uint8_t*>(withHeader.data());
        count = static_cast<uint32_t>(withHeader.size());
    }
    if (code == kImageFileBmp || code == kImageFileTiff) {
        if (TranscodeImageToPng(task, code, bytes, count, nullptr, converted) != 0)
            return nullptr;
        code = kImageFilePng;
        bytes = converted.data;
        count = converted.size;
    }
    auto* picture = new (std::nothrow) PicturePayload;
    if (!picture)
        return nullptr;
    picture->Init();
    wcscpy(picture->fileType, code == kImageFileJpeg ? L"jpg" : L"png");
    picture->width = goal[2] / 1000.0 * (int16_t(goal[0]) / 1440.0);
    picture->height = goal[3] / 1000.0 * (int16_t(goal[1]) / 1440.0);
    if (!picture->SetBytes(bytes, count)) {
        DestroyPayload(picture);
        return nullptr;
    }
    return picture;
}
