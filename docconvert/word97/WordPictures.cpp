#include "docconvert/word97/WordPictures.h"

#include "docconvert/ConversionHelpers.h"
#include "docconvert/DocumentModel.h"
#include "docconvert/compound/CompoundFile.h"
#include "foundation/memory/LBuffer.h"
#include "imaging/ImageFileTypes.h"

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <new>
#include <string>
#include <vector>

namespace {

// A read cursor over one stream: every read checks the end and then fails.
class ArtReader {
public:
    ArtReader(const uint8_t* data, uint32_t size, uint64_t at) : m_data(data), m_size(size), m_at(at < size ? at : size)
    {}

    bool Skip(uint64_t n)
    {
        if (!Has(n))
            return false;
        m_at += n;
        return true;
    }
    // Moves to an absolute position within the data.
    bool Seek(uint64_t at)
    {
        if (at > m_size)
            return false;
        m_at = at;
        return true;
    }
    bool Has(uint64_t n) const { return n <= m_size - m_at; }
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
        if (!Has(n))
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

struct ArtProperty {
    uint16_t id = 0; // the id proper in the low 14 bits; 0x4000 a blip id, 0x8000 complex
    uint32_t value = 0;
};

// One property table of a shape: its entries in order, then the complex entries' data in one buffer.
struct ArtPropertyTable {
    bool present = false;
    std::vector<ArtProperty> entries;
    std::vector<uint8_t> complex;
};

// What a shape container holds; each part stays absent until its record is met.
struct ArtShape {
    bool hasFsp = false;
    int32_t spid = 0;
    uint32_t flags = 0;
    ArtPropertyTable primary, secondary, tertiary;
    bool hasChildAnchor = false;
    int32_t child[4] = {}; // left, top, right, bottom
    bool hasClientAnchor = false;
    int32_t client[4] = {};
};

// The property table record whose header h was just read; the cursor ends after its complex data.
bool ReadOfficeArtPropertyTable(ArtPropertyTable& table, ArtReader& r, const RecordHeader& h)
{
    table = ArtPropertyTable();
    uint64_t complexSize = 0;
    for (uint16_t i = 0; i < h.Instance(); ++i) {
        ArtProperty p;
        if (!r.U16(p.id) || !r.U32(p.value))
            return false;
        if (p.id & 0x8000)
            complexSize += p.value;
        table.entries.push_back(p);
    }
    // The complex data is bounded by what is left of the stream before anything is allocated.
    if (!r.Has(complexSize))
        return false;
    table.complex.resize(static_cast<size_t>(complexSize));
    if (complexSize && !r.Read(table.complex.data(), complexSize))
        return false;
    table.present = true;
    return true;
}

bool ReadAnchor(ArtReader& r, int32_t (&out)[4], bool sixteenBit)
{
    for (int32_t& v : out) {
        uint32_t value = 0;
        uint16_t half = 0;
        if (sixteenBit ? !r.U16(half) : !r.U32(value))
            return false;
        v = sixteenBit ? int32_t(half) : int32_t(value);
    }
    return true;
}

// The records of a shape container whose body (length bytes) begins at the cursor; false when a header
// or a body cannot be read. The cursor ends at the container's end.
bool ReadOfficeArtShape(ArtShape& shape, ArtReader& r, uint32_t length)
{
    const uint64_t end = r.Position() + length;
    while (r.Position() < end) {
        RecordHeader h;
        if (!ReadHeader(r, h))
            return false;
        const uint64_t body = r.Position();
        bool ok = true;
        if (h.type == 0xF00A && h.Version() == 2) {
            uint32_t spid = 0;
            ok = r.U32(spid) && r.U32(shape.flags);
            shape.spid = int32_t(spid);
            shape.hasFsp = ok;
        } else if (h.type == 0xF00B && h.Version() == 3) {
            ok = ReadOfficeArtPropertyTable(shape.primary, r, h);
        } else if (h.type == 0xF121 && h.Version() == 3) {
            ok = ReadOfficeArtPropertyTable(shape.secondary, r, h);
        } else if (h.type == 0xF122 && h.Version() == 3) {
            ok = ReadOfficeArtPropertyTable(shape.tertiary, r, h);
        } else if (h.type == 0xF00F) {
            ok = shape.hasChildAnchor = ReadAnchor(r, shape.child, false);
        } else if (h.type == 0xF010 && (h.length == 8 || h.length == 16)) {
            ok = shape.hasClientAnchor = ReadAnchor(r, shape.client, h.length == 8);
        }
        if (!ok || !r.Seek(body + h.length))
            return false;
    }
    return r.Seek(end);
}

const ArtProperty* FindProperty(const ArtPropertyTable& table, uint16_t id, uint64_t* complexOffset = nullptr)
{
    uint64_t offset = 0;
    for (const ArtProperty& p : table.entries) {
        if ((p.id & 0x3FFF) == id) {
            if (complexOffset)
                *complexOffset = offset;
            return &p;
        }
        if (p.id & 0x8000)
            offset += p.value;
    }
    return nullptr;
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

// A picture token's payload from a blip's format code and image bytes: a device-independent bitmap and
// TIFF become PNG; null when the conversion fails or the bytes cannot be kept.
PicturePayload* MakePicture(int32_t code, const uint8_t* bytes, uint32_t count, double width, double height,
                            LTaskContext* task)
{
    LBuffer converted;
    std::string withHeader;
    if (code == kImageFileBmp) {
        // A device-independent bitmap: the file header a BMP decoder expects goes in front.
        uint32_t headerSize = 0;
        if (count >= 4)
            std::memcpy(&headerSize, bytes, 4);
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
        const uint64_t offset = 14ull + headerSize + 4ull * colors;
        if (offset > count + 14ull)
            return nullptr; // the palette or header would lie beyond the bitmap
        const uint32_t offset32 = static_cast<uint32_t>(offset);
        std::memcpy(&withHeader[10], &offset32, 4);
        withHeader.append(reinterpret_cast<const char*>(bytes), count);
        bytes = reinterpret_cast<const uint8_t*>(withHeader.data());
        count = static_cast<uint32_t>(withHeader.size());
    }
    if (code == kImageFileBmp || code == kImageFileTiff) {
        if (ConvertPictureToPngBytes(task, code, bytes, count, converted) != 0)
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
    picture->width = width;
    picture->height = height;
    if (!picture->SetBytes(bytes, count)) {
        DestroyPayload(picture);
        return nullptr;
    }
    return picture;
}

// Where a blip of the drawing data's blip store lies: in the table stream inside the store (embedded in
// its entry) or in "WordDocument" at the entry's delay offset.
struct BlipReference {
    bool inTable = false;
    uint64_t offset = 0;
};

// One floating picture's search: the streams, the anchor and where the pictures go.
struct FloatingSearch {
    const uint8_t* table = nullptr;
    uint32_t drawingEnd = 0; // fcDggInfo + lcbDggInfo
    const CompoundStream* word = nullptr;
    int32_t spid = 0;
    int32_t anchor[4] = {}; // xaLeft, yaTop, xaRight, yaBottom in twips
    std::vector<BlipReference> blips;
    LTaskContext* task = nullptr;
    std::vector<PicturePayload*>* out = nullptr;
};

// Nested groups deeper than this are not searched: each level costs a stack frame.
constexpr int kMaxGroupDepth = 64;

void EmitShapePicture(FloatingSearch& search, const ArtShape& shape)
{
    uint64_t complexOffset = 0;
    const ArtProperty* pib = FindProperty(shape.primary, 0x0104, &complexOffset);
    if (!pib)
        return;
    int32_t code = -1;
    const uint8_t* bytes = nullptr;
    uint32_t count = 0;
    if (pib->id & 0x8000) {
        // The blip record lies in the complex data itself.
        const std::vector<uint8_t>& data = shape.primary.complex;
        if (complexOffset + pib->value > data.size())
            return;
        ArtReader r(data.data() + complexOffset, pib->value, 0);
        if (!ReadOfficeArtBlip(r, code, bytes, count))
            return;
    } else {
        if (pib->value < 1 || pib->value > search.blips.size())
            return;
        const BlipReference& ref = search.blips[pib->value - 1];
        const uint8_t* data = ref.inTable ? search.table : search.word->data.data;
        const uint32_t size = ref.inTable ? search.drawingEnd : search.word->data.size;
        if (!data || ref.offset >= size)
            return;
        ArtReader r(data, size, ref.offset);
        if (!ReadOfficeArtBlip(r, code, bytes, count))
            return;
    }
    double width = 0, height = 0;
    const int64_t childWidth = int64_t(shape.child[2]) - shape.child[0];
    const int64_t childHeight = int64_t(shape.child[3]) - shape.child[1];
    if (childWidth <= 0 || childHeight <= 0) {
        width = (int64_t(search.anchor[2]) - search.anchor[0]) / 1440.0;
        height = (int64_t(search.anchor[3]) - search.anchor[1]) / 1440.0;
    } else {
        width = childWidth / 914400.0;
        height = childHeight / 914400.0;
    }
    if (PicturePayload* picture = MakePicture(code, bytes, count, width, height, search.task))
        search.out->push_back(picture);
}

// Searches the group container whose body (length bytes) begins at the cursor for the anchored shape.
// A match on the group's own (first) shape brings out every shape of the group; a match on a later shape
// brings out that shape alone, as does emitAll for every shape. True when the group holds the shape; the
// cursor ends at the group's end, or where the search failed.
bool FindShapeInGroup(ArtReader& r, uint32_t length, FloatingSearch& search, bool emitAll, int depth)
{
    const uint64_t end = r.Position() + length;
    bool found = false;
    bool first = true;
    while (r.Position() < end) {
        RecordHeader h;
        if (!ReadHeader(r, h))
            return found;
        const uint64_t body = r.Position();
        bool stop = false;
        if (h.type == 0xF003) {
            if (depth < kMaxGroupDepth && FindShapeInGroup(r, h.length, search, found || emitAll, depth + 1)) {
                found = true;
                stop = true;
            }
            first = false;
        } else if (h.type == 0xF004) {
            ArtShape shape;
            if (!ReadOfficeArtShape(shape, r, h.length))
                return found;
            const bool match = shape.hasFsp && shape.spid == search.spid;
            if (match)
                found = true;
            if (found || emitAll)
                EmitShapePicture(search, shape);
            if (match && !first)
                stop = true;
            first = false;
        }
        // Group rectangles (0xF009), shape records (0xF00A) and every other record are passed by length.
        if (!r.Seek(body + h.length))
            return found;
        if (stop)
            break;
    }
    r.Seek(end);
    return found;
}

// The blip store's entries, in order, as references to their blips.
void ReadBlipStore(ArtReader& r, uint32_t length, std::vector<BlipReference>& blips)
{
    const uint64_t end = r.Position() + length;
    while (r.Position() < end) {
        RecordHeader h;
        if (!ReadHeader(r, h))
            return;
        const uint64_t body = r.Position();
        if (h.type == 0xF007) {
            uint32_t foDelay = 0;
            uint8_t nameLength = 0;
            if (!r.Skip(28) || !r.U32(foDelay) || !r.Skip(1) || !r.U8(nameLength) || !r.Skip(2) || !r.Skip(nameLength))
                return;
            BlipReference ref;
            ref.inTable = h.length > 36u + nameLength; // the blip record follows the name inside the entry
            ref.offset = ref.inTable ? r.Position() : foDelay;
            blips.push_back(ref);
        }
        if (!r.Seek(body + h.length))
            return;
    }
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
    ArtShape art;
    if (!ReadOfficeArtShape(art, r, shape.length))
        return nullptr;
    const ArtProperty* blipFlags = FindProperty(art.primary, 0x0106);
    if (blipFlags && (blipFlags->value & 0x04))
        return nullptr; // the picture is not saved in the file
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
    return MakePicture(code, bytes, count, goal[2] / 1000.0 * (int16_t(goal[0]) / 1440.0),
                       goal[3] / 1000.0 * (int16_t(goal[1]) / 1440.0), task);
}

void ReadFloatingPicture(CompoundFile& file, const WordDrawingInfo& info, uint32_t cp, LTaskContext* task,
                         std::vector<PicturePayload*>& out)
{
    if (info.lcbDggInfo == 0 || info.lcbPlcSpaMom <= 3)
        return;
    const uint64_t anchorsEnd = uint64_t(info.fcPlcSpaMom) + info.lcbPlcSpaMom;
    const uint64_t drawingEnd = uint64_t(info.fcDggInfo) + info.lcbDggInfo;
    const uint64_t minimum = std::max(anchorsEnd, drawingEnd);
    if (minimum > 0xFFFFFFFFu)
        return;
    const CompoundStream* table = file.FindStream(info.tableStream, static_cast<uint32_t>(minimum));
    if (!table || !table->data.data || table->data.size == 0)
        return;

    // The shape anchors: n + 1 character positions, then n 26-byte anchors, filling the structure exactly.
    const uint32_t n = (info.lcbPlcSpaMom - 4) / 30;
    if (4ull * (n + 1) + 26ull * n != info.lcbPlcSpaMom)
        return;
    ArtReader anchors(table->data.data, static_cast<uint32_t>(anchorsEnd), info.fcPlcSpaMom);
    FloatingSearch search;
    bool anchored = false;
    uint32_t index = 0;
    for (uint32_t i = 0, previous = 0; i <= n; ++i) {
        uint32_t position = 0;
        if (!anchors.U32(position))
            return;
        if (i > 0 && previous <= cp && cp < position) {
            anchored = true;
            index = i - 1;
            break;
        }
        previous = position;
    }
    if (!anchored)
        return;
    ArtReader fspa(table->data.data, static_cast<uint32_t>(anchorsEnd),
                   info.fcPlcSpaMom + 4ull * (n + 1) + 26ull * index);
    uint32_t spid = 0;
    uint32_t rect[4] = {};
    if (!fspa.U32(spid) || !fspa.U32(rect[0]) || !fspa.U32(rect[1]) || !fspa.U32(rect[2]) || !fspa.U32(rect[3]))
        return;
    search.spid = int32_t(spid);
    for (int i = 0; i < 4; ++i)
        search.anchor[i] = int32_t(rect[i]);
    search.table = table->data.data;
    search.drawingEnd = static_cast<uint32_t>(drawingEnd);
    search.word = file.FindStream("WordDocument", 0);
    search.task = task;
    search.out = &out;
    if (!search.word)
        return;

    // The drawing group container: its blip store gives the blip references.
    ArtReader r(table->data.data, static_cast<uint32_t>(drawingEnd), info.fcDggInfo);
    RecordHeader group;
    if (!ReadHeader(r, group))
        return;
    const uint64_t groupEnd = r.Position() + group.length;
    while (r.Position() < groupEnd) {
        RecordHeader h;
        if (!ReadHeader(r, h))
            return;
        const uint64_t body = r.Position();
        if (h.type == 0xF001)
            ReadBlipStore(r, h.length, search.blips);
        if (!r.Seek(body + h.length))
            return;
    }
    if (!r.Seek(groupEnd))
        return;

    // The drawings, each a label byte and a drawing container, searched until the shape is found.
    for (bool found = false; !found;) {
        uint8_t label = 0;
        RecordHeader drawing;
        if (!r.U8(label) || !ReadHeader(r, drawing) || drawing.type != 0xF002 || drawing.Version() != 0xF ||
            drawing.Instance() != 0)
            return;
        const uint64_t drawingRecordEnd = r.Position() + drawing.length;
        while (!found && r.Position() < drawingRecordEnd) {
            RecordHeader h;
            if (!ReadHeader(r, h))
                return;
            const uint64_t body = r.Position();
            if (h.type == 0xF003) {
                found = FindShapeInGroup(r, h.length, search, false, 0);
            } else if (h.type == 0xF004) {
                ArtShape shape;
                if (!ReadOfficeArtShape(shape, r, h.length))
                    return;
                if (shape.hasFsp && shape.primary.present && shape.spid == search.spid) {
                    EmitShapePicture(search, shape);
                    found = true;
                }
            }
            if (!r.Seek(body + h.length))
                return;
        }
        if (!r.Seek(drawingRecordEnd))
            return;
    }
}
