#include "codecs/ExifMetadata.h"

#include "foundation/files/FileRetry.h"
#include "foundation/files/LFile.h"
#include "foundation/files/Paths.h"
#include "foundation/files/TempNames.h"
#include "foundation/memory/LMemory.h"
#include "imaging/ImageFileTypes.h"

#include <cstring>
#include <new>

namespace {

constexpr uint32_t kExifOpenWaitMs = 100;
// The camera RAW code besides DNG whose files are TIFF-structured.
constexpr int32_t kExifRawTiffCode = 19;
// The TIFF block of a JPEG segment: APP1's length field (65,535 at most) counts itself and "Exif\0\0".
constexpr uint32_t kExifJpegBlockLimit = 65535 - 2 - 6;
// The data area after a TIFF's new IFD0.
constexpr uint32_t kExifTiffDataLimit = 65536;
// All values of one block read together at most; keeps a hostile block from asking for gigabytes.
constexpr uint64_t kExifReadBudget = 16u << 20;
// Entries of one block read together at most, over all its IFDs; and the IFDs followed at most. A
// block whose pointer entries lead back into IFDs already read would otherwise be read again and
// again (N entries pointing at their own IFD cost N + N^2 + N^3 entries).
constexpr uint32_t kExifEntryBudget = 4096;
constexpr uint32_t kExifMaxIfds = 16;
constexpr uint32_t kExifCopyChunk = 1u << 20;

uint16_t ExifGet16(const uint8_t* p, bool bigEndian)
{
    return bigEndian ? static_cast<uint16_t>((p[0] << 8) | p[1]) : static_cast<uint16_t>(p[0] | (p[1] << 8));
}

uint32_t ExifGet32(const uint8_t* p, bool bigEndian)
{
    return bigEndian ? (static_cast<uint32_t>(ExifGet16(p, true)) << 16) | ExifGet16(p + 2, true)
                     : ExifGet16(p, false) | (static_cast<uint32_t>(ExifGet16(p + 2, false)) << 16);
}

void ExifPut16(uint8_t* p, uint16_t value, bool bigEndian)
{
    p[bigEndian ? 0 : 1] = static_cast<uint8_t>(value >> 8);
    p[bigEndian ? 1 : 0] = static_cast<uint8_t>(value);
}

void ExifPut32(uint8_t* p, uint32_t value, bool bigEndian)
{
    ExifPut16(p + (bigEndian ? 0 : 2), static_cast<uint16_t>(value >> 16), bigEndian);
    ExifPut16(p + (bigEndian ? 2 : 0), static_cast<uint16_t>(value), bigEndian);
}

// Bytes per value of a type; 0 for a type outside the list.
uint32_t ExifTypeSize(uint16_t type)
{
    switch (type) {
    case kExifByte:
    case kExifAscii:
    case kExifUndefined:
        return 1;
    case kExifShort:
        return 2;
    case kExifLong:
    case kExifSLong:
    case kExifFloat:
        return 4;
    case kExifRational:
    case kExifSRational:
    case kExifDouble:
        return 8;
    default:
        return 0;
    }
}

// The unit whose bytes are swapped between byte orders (a rational is two 32-bit values).
uint32_t ExifSwapUnit(uint16_t type)
{
    switch (type) {
    case kExifShort:
        return 2;
    case kExifLong:
    case kExifSLong:
    case kExifFloat:
    case kExifRational:
    case kExifSRational:
        return 4;
    case kExifDouble:
        return 8;
    default:
        return 1;
    }
}

void ExifSwapValues(uint8_t* bytes, uint32_t size, uint16_t type)
{
    const uint32_t unit = ExifSwapUnit(type);
    if (unit < 2)
        return;
    for (uint32_t at = 0; at + unit <= size; at += unit)
        for (uint32_t i = 0; i < unit / 2; ++i) {
            const uint8_t keep = bytes[at + i];
            bytes[at + i] = bytes[at + unit - 1 - i];
            bytes[at + unit - 1 - i] = keep;
        }
}

bool IsSubIfdTag(uint16_t tag)
{
    return tag == kExifTagExifIfd || tag == kExifTagGpsIfd || tag == kExifTagInteropIfd;
}

bool IsResolutionTag(uint16_t tag)
{
    return tag == kExifTagXResolution || tag == kExifTagYResolution || tag == 48258 || tag == 48259;
}

bool IsImageLayoutTag(uint16_t tag)
{
    return tag == 256 || tag == 257 || tag == 273 || tag == 278 || tag == 279 || (tag >= 322 && tag <= 325);
}

bool ExifReadAt(MetadataReader& reader, uint64_t offset, void* out, uint32_t count)
{
    if (offset > reader.size || count > reader.size - offset)
        return false;
    return reader.file->Seek(reader.base + offset) && reader.file->Read(out, count) == count;
}

struct ExifBlockReadState {
    ExifBlockReadState(MetadataReader* blockReader, bool keep, bool mark, uint64_t bytes)
            : reader(blockReader), keepUnread(keep), markFromFile(mark), budget(bytes)
    {}

    MetadataReader* reader;
    bool keepUnread;
    bool markFromFile;
    uint64_t budget;
    uint32_t entryBudget = kExifEntryBudget;
    bool overBudget = false; // entries were left unread for the budget
    uint32_t ifdCount = 0;
    uint32_t ifdOffsets[kExifMaxIfds] = {};

    // Marks the IFD at offset as read; false when it was read already or no more IFDs may be.
    bool Visit(uint32_t offset)
    {
        for (uint32_t i = 0; i < ifdCount; ++i)
            if (ifdOffsets[i] == offset)
                return false;
        if (ifdCount == kExifMaxIfds)
            return false;
        ifdOffsets[ifdCount++] = offset;
        return true;
    }
};

ExifTag* ReadExifIfd(ExifBlockReadState& state, uint32_t offset, int depth, uint16_t parentTag, uint32_t* nextIfd);

// One entry of an IFD; null when it is dropped.
ExifTag* ReadExifEntry(ExifBlockReadState& state, const uint8_t* entry, int depth, uint16_t parentTag)
{
    MetadataReader& reader = *state.reader;
    const bool bigEndian = !reader.littleEndian;
    const uint16_t tag = ExifGet16(entry, bigEndian);
    const uint16_t type = ExifGet16(entry + 2, bigEndian);
    const uint32_t fileCount = ExifGet32(entry + 4, bigEndian);
    const uint32_t word = ExifGet32(entry + 8, bigEndian);
    if (fileCount == 0 || (depth == 0 && tag >= 50706 && tag <= 52552))
        return nullptr;

    const uint32_t unit = ExifTypeSize(type);
    const uint32_t count = fileCount < kExifMaxReadCount ? fileCount : kExifMaxReadCount;
    const uint32_t size = count * unit;
    bool fromEntry = size <= 4;
    bool read = unit != 0;
    if (type == kExifUndefined) {
        if (tag == 2 || tag == 0x9000 || tag == 37121 || tag == 40960)
            fromEntry = true;
        else if (tag == 27 || tag == 28 || tag == 37510)
            fromEntry = size <= 4;
        else
            read = size <= 4;
    }
    if (read && !fromEntry && word == 0 && IsResolutionTag(tag))
        return nullptr;

    ExifTag* result = new (std::nothrow) ExifTag;
    if (!result)
        return nullptr;
    result->tag = tag;
    result->type = type;
    result->fileCount = fileCount;
    result->storedOffset = word;
    result->fromFile = state.markFromFile ? 1 : 0;
    result->bigEndian = bigEndian ? 1 : 0;
    if (!read) {
        if (!state.keepUnread) {
            delete result;
            return nullptr;
        }
        result->count = fileCount;
        result->keepAsStored = 1;
        return result;
    }

    if (fromEntry) {
        uint8_t value[4];
        memcpy(value, entry + 8, 4);
        // Some writers store short text and bytes in the wrong order.
        if ((type == kExifAscii || type == kExifByte) && value[0] == 0)
            for (int i = 0; i < 2; ++i) {
                const uint8_t keep = value[i];
                value[i] = value[3 - i];
                value[3 - i] = keep;
            }
        const uint32_t taken = size < 4 ? size : 4;
        result->count = unit == 1 && count > 4 ? 4 : count;
        if (!result->data.CopyFrom(value, taken)) {
            delete result;
            return nullptr;
        }
    } else {
        // The range is checked against the block before anything is allocated.
        const bool inBlock = word <= reader.size && size <= reader.size - word;
        if (!inBlock || size > state.budget || !result->data.Allocate(size) ||
            !ExifReadAt(reader, word, result->data.data, size)) {
            delete result;
            return nullptr;
        }
        state.budget -= size;
        result->count = count;
    }

    if (tag == kExifTagOrientation && type == kExifShort && count == 1)
        ExifPut16(result->data.data, 1, bigEndian);

    // The sub-IFDs of IFD0, and those of the Exif sub-IFD.
    const bool follow = depth == 0 || (depth == 1 && parentTag == kExifTagExifIfd);
    if (follow && IsSubIfdTag(tag) && type == kExifLong && count == 1)
        result->subList = ReadExifIfd(state, ExifGet32(result->data.data, bigEndian), depth + 1, tag, nullptr);
    return result;
}

ExifTag* ReadExifIfd(ExifBlockReadState& state, uint32_t offset, int depth, uint16_t parentTag, uint32_t* nextIfd)
{
    MetadataReader& reader = *state.reader;
    if (nextIfd)
        *nextIfd = 0;
    uint8_t countBytes[2];
    if (!state.Visit(offset) || !ExifReadAt(reader, offset, countBytes, 2))
        return nullptr;
    const uint32_t entries = ExifGet16(countBytes, !reader.littleEndian);
    ExifTag* head = nullptr;
    ExifTag** tail = &head;
    bool complete = true;
    for (uint32_t i = 0; i < entries; ++i) {
        uint8_t entry[12];
        if (state.entryBudget == 0)
            state.overBudget = true;
        if (state.overBudget || !ExifReadAt(reader, offset + 2ull + 12ull * i, entry, 12)) {
            complete = false;
            break;
        }
        --state.entryBudget;
        if (ExifTag* tag = ReadExifEntry(state, entry, depth, parentTag)) {
            *tail = tag;
            tail = &tag->next;
        }
    }
    if (nextIfd) {
        uint8_t next[4];
        *nextIfd = complete && ExifReadAt(reader, offset + 2ull + 12ull * entries, next, 4)
                           ? ExifGet32(next, !reader.littleEndian)
                           : 0;
    }
    return head;
}

// The sizes a tag's value takes when written: its count and bytes (an ASCII terminator included).
void ExifWrittenSize(const ExifTag& tag, uint32_t& count, uint32_t& bytes, bool& terminate)
{
    count = tag.count;
    bytes = tag.data.size;
    terminate = tag.type == kExifAscii && bytes > 0 && tag.data.data[bytes - 1] != 0 && tag.tag != 36867 &&
                tag.tag != 36868;
    if (terminate) {
        ++count;
        ++bytes;
    }
}

// Lays out IFDs with their data in one buffer that starts at blockStart (relative to the TIFF header).
class ExifBlockBuilder {
public:
    ExifBlockBuilder(bool bigEndian, bool padEven, uint32_t blockStart, uint32_t limit, uint32_t newDataStart)
            : m_bigEndian(bigEndian), m_padEven(padEven), m_blockStart(blockStart), m_limit(limit),
              m_newDataStart(newDataStart)
    {}
    ~ExifBlockBuilder() { LFree(m_bytes); }
    ExifBlockBuilder(const ExifBlockBuilder&) = delete;
    ExifBlockBuilder& operator=(const ExifBlockBuilder&) = delete;

    bool Init()
    {
        m_bytes = static_cast<uint8_t*>(LMalloc(m_limit));
        return m_bytes != nullptr;
    }

    // Reserves bytes at the front (the JPEG segment's TIFF header).
    uint8_t* Reserve(uint32_t count)
    {
        if (count > m_limit - m_used)
            return nullptr;
        uint8_t* at = m_bytes + m_used;
        memset(at, 0, count);
        m_used += count;
        return at;
    }

    // Writes an IFD at the current end, then its data, then its sub-IFDs. False for a failure that
    // fails the whole write.
    bool WriteIfd(const ExifTag* list, uint32_t nextIfd)
    {
        uint32_t entries = 0;
        for (const ExifTag* tag = list; tag; tag = tag->next)
            ++entries;
        if (entries > 0xFFFF)
            return false;
        const uint32_t ifdPosition = m_used;
        uint8_t* ifd = Reserve(2 + 12 * entries + 4);
        if (!ifd)
            return false;
        ExifPut16(ifd, static_cast<uint16_t>(entries), m_bigEndian);
        ExifPut32(ifd + 2 + 12 * entries, nextIfd, m_bigEndian);

        uint32_t index = 0;
        for (const ExifTag* tag = list; tag; tag = tag->next, ++index)
            if (!WriteEntry(*tag, ifdPosition + 2 + 12 * index))
                return false;
        index = 0;
        for (const ExifTag* tag = list; tag; tag = tag->next, ++index) {
            if (!tag->subList || !IsSubIfdTag(tag->tag))
                continue;
            const uint32_t subPosition = m_used;
            if (!WriteIfd(tag->subList, 0))
                return false;
            uint8_t* entry = m_bytes + ifdPosition + 2 + 12 * index;
            ExifPut16(entry + 2, kExifLong, m_bigEndian);
            ExifPut32(entry + 4, 1, m_bigEndian);
            ExifPut32(entry + 8, m_blockStart + subPosition, m_bigEndian);
        }
        return true;
    }

    const uint8_t* Bytes() const { return m_bytes; }
    uint32_t Size() const { return m_used; }

private:
    bool WriteEntry(const ExifTag& tag, uint32_t position)
    {
        ExifPut16(m_bytes + position, tag.tag, m_bigEndian);
        ExifPut16(m_bytes + position + 2, tag.type, m_bigEndian);
        uint8_t* countField = m_bytes + position + 4;
        uint8_t* value = m_bytes + position + 8;
        if (tag.keepAsStored) {
            ExifPut32(countField, tag.fileCount, m_bigEndian);
            ExifPut32(value, tag.storedOffset, m_bigEndian);
            return true;
        }
        if (tag.subList && IsSubIfdTag(tag.tag))
            return true; // filled in when the sub-IFD is written
        uint32_t count = 0;
        uint32_t bytes = 0;
        bool terminate = false;
        ExifWrittenSize(tag, count, bytes, terminate);
        if (bytes <= 4) {
            ExifPut32(countField, count, m_bigEndian);
            CopyValue(tag, value, terminate);
            return true;
        }
        // A value of the rewritten file that stays where it was.
        if (tag.fromFile && tag.storedOffset < m_newDataStart) {
            ExifPut32(countField, tag.fileCount, m_bigEndian);
            ExifPut32(value, tag.storedOffset, m_bigEndian);
            return true;
        }
        const uint32_t padded = m_padEven ? bytes + (bytes & 1) : bytes;
        if (padded > m_limit - m_used) {
            // Dropped: the entry stays with count 0, unless the value is a resolution.
            return !IsResolutionTag(tag.tag);
        }
        uint8_t* at = m_bytes + m_used;
        memset(at, 0, padded);
        CopyValue(tag, at, terminate);
        ExifPut32(countField, count, m_bigEndian);
        ExifPut32(value, m_blockStart + m_used, m_bigEndian);
        m_used += padded;
        return true;
    }

    void CopyValue(const ExifTag& tag, uint8_t* out, bool terminate)
    {
        memcpy(out, tag.data.data, tag.data.size);
        if (terminate)
            out[tag.data.size] = 0;
        if ((tag.bigEndian != 0) != m_bigEndian)
            ExifSwapValues(out, tag.data.size, tag.type);
    }

    bool m_bigEndian;
    bool m_padEven;
    uint32_t m_blockStart;
    uint32_t m_limit;
    uint32_t m_newDataStart;
    uint8_t* m_bytes = nullptr;
    uint32_t m_used = 0;
};

// Copies count bytes from the source's position to the target.
bool ExifCopyRange(LBufferedFile& source, uint64_t from, uint64_t count, LFile& target, uint8_t* chunk)
{
    if (!source.Seek(from))
        return false;
    while (count > 0) {
        const uint32_t step = count < kExifCopyChunk ? static_cast<uint32_t>(count) : kExifCopyChunk;
        if (source.Read(chunk, step) != step || target.Write(chunk, step) != step)
            return false;
        count -= step;
    }
    return true;
}

uint64_t ExifFileSize(const wchar_t* path)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(path, GetFileExInfoStandard, &data))
        return 0;
    return (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

// The segments of a JPEG before its image data. The Exif segment goes after SOI or after the last APP0
// before the image data, or in place of the first Exif APP1 segment (exifStart then is that
// segment's position and exifEnd where the bytes after it resume; both are insertAt without one).
struct JpegExifLayout {
    uint64_t insertAt = 2;
    uint64_t exifStart = 0;
    uint64_t exifEnd = 2;
    bool hasExif = false;
};

JpegExifLayout ScanJpegForExif(LBufferedFile& file, uint64_t fileSize)
{
    JpegExifLayout layout;
    uint64_t at = 2;
    for (int segment = 0; segment < 256 && at + 4 <= fileSize; ++segment) {
        uint8_t header[10];
        if (!file.Seek(at) || file.Read(header, 4) != 4 || header[0] != 0xFF)
            break;
        const uint8_t marker = header[1];
        if (marker == 0xDA || marker == 0xD9 || (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xCC))
            break;
        const uint32_t length = (header[2] << 8) | header[3];
        if (length < 2 || at + 2 + length > fileSize)
            break;
        if (marker == 0xE1 && length >= 8 && file.Read(header + 4, 6) == 6 && memcmp(header + 4, "Exif\0\0", 6) == 0) {
            layout.insertAt = at;
            layout.exifStart = at;
            layout.exifEnd = at + 2 + length;
            layout.hasExif = true;
            return layout;
        }
        at += 2ull + length;
        if (marker == 0xE0)
            layout.insertAt = at;
    }
    layout.exifEnd = layout.insertAt;
    return layout;
}

struct ExifTempFile {
    wchar_t path[kPathChars] = {};
    LFile file;

    bool Create(const wchar_t* target, const wchar_t* suffix)
    {
        wchar_t folder[kPathChars];
        ExtractFolderPath(folder, target);
        if (!folder[0]) {
            folder[0] = L'.';
            folder[1] = 0;
        }
        MakeUniqueFilePath(path, folder, suffix);
        return file.OpenWrite(path);
    }
    // Closes and moves the file onto the target; on failure removes it.
    bool Finish(bool written, const wchar_t* target)
    {
        file.Close();
        if (written && MoveFileWithRetry(path, target, kExifOpenWaitMs))
            return true;
        DeleteFileWithRetry(500, path);
        return false;
    }
};

bool CopySortedExifTags(const ExifTag* list, ExifTag*& out);

bool WriteJpegExif(LBufferedFile& source, uint64_t fileSize, const ExifTag* tags, const wchar_t* path)
{
    ExifBlockBuilder builder(false, false, 0, kExifJpegBlockLimit, 0);
    if (!builder.Init())
        return false;
    uint8_t* header = builder.Reserve(8);
    if (!header)
        return false;
    header[0] = 'I';
    header[1] = 'I';
    ExifPut16(header + 2, 42, false);
    ExifPut32(header + 4, 8, false);
    // Entries go out in ascending tag order, as readers expect.
    ExifTag* sorted = nullptr;
    if (!CopySortedExifTags(tags, sorted))
        return false;
    const bool built = builder.WriteIfd(sorted, 0);
    FreeExifTagList(sorted);
    if (!built)
        return false;

    const JpegExifLayout layout = ScanJpegForExif(source, fileSize);
    uint8_t segment[10] = {0xFF, 0xE1, 0, 0, 'E', 'x', 'i', 'f', 0, 0};
    const uint32_t length = builder.Size() + 8;
    segment[2] = static_cast<uint8_t>(length >> 8);
    segment[3] = static_cast<uint8_t>(length);

    uint8_t* chunk = static_cast<uint8_t*>(LMalloc(kExifCopyChunk));
    if (!chunk)
        return false;
    ExifTempFile temp;
    bool written = temp.Create(path, L".jpg") && ExifCopyRange(source, 0, layout.insertAt, temp.file, chunk) &&
                   temp.file.Write(segment, 10) == 10 &&
                   temp.file.Write(builder.Bytes(), builder.Size()) == builder.Size() &&
                   ExifCopyRange(source, layout.exifEnd, fileSize - layout.exifEnd, temp.file, chunk);
    LFree(chunk);
    source.Close();
    return temp.Finish(written, path);
}

bool WriteTiffExif(LBufferedFile& source, uint64_t fileSize, bool bigEndian, const ExifTag* tags, const wchar_t* path)
{
    MetadataReader reader;
    reader.file = &source;
    reader.littleEndian = !bigEndian;
    reader.size = fileSize;
    uint32_t ifd0 = 0;
    if (!source.Seek(4) || !ReadMetadataUInt32(reader, ifd0) || ifd0 < 8 || ifd0 >= fileSize)
        return false;
    ExifBlockReadState state(&reader, true, true, kExifReadBudget);
    uint32_t nextIfd = 0;
    ExifTag* fileTags = ReadExifIfd(state, ifd0, 0, 0, &nextIfd);
    // An IFD0 not read whole would lose its other entries and the link to the next page.
    if (!fileTags || state.overBudget) {
        FreeExifTagList(fileTags);
        return false;
    }
    ExifTag* merged = MergeExifTags(fileTags, tags);
    FreeExifTagList(fileTags);
    if (!merged)
        return false;

    // The new IFD0 goes at the end of the file, on a word boundary.
    const uint64_t start = fileSize + (fileSize & 1);
    uint32_t entries = 0;
    for (const ExifTag* tag = merged; tag; tag = tag->next)
        ++entries;
    const uint64_t limit = 2ull + 12ull * entries + 4 + kExifTiffDataLimit;
    bool built = false;
    ExifBlockBuilder builder(bigEndian, true, static_cast<uint32_t>(start), static_cast<uint32_t>(limit),
                             static_cast<uint32_t>(start));
    if (start + limit <= 0xFFFFFFFFull && builder.Init())
        built = builder.WriteIfd(merged, nextIfd);
    FreeExifTagList(merged);
    if (!built)
        return false;

    uint8_t* chunk = static_cast<uint8_t*>(LMalloc(kExifCopyChunk));
    if (!chunk)
        return false;
    ExifTempFile temp;
    uint8_t offset[4];
    ExifPut32(offset, static_cast<uint32_t>(start), bigEndian);
    const uint8_t pad = 0;
    bool written = temp.Create(path, L".tif") && ExifCopyRange(source, 0, fileSize, temp.file, chunk) &&
                   (start == fileSize || temp.file.Write(&pad, 1) == 1) &&
                   temp.file.Write(builder.Bytes(), builder.Size()) == builder.Size() && temp.file.Seek(4) &&
                   temp.file.Write(offset, 4) == 4;
    LFree(chunk);
    source.Close();
    return temp.Finish(written, path);
}

ExifTag* CopyExifTag(const ExifTag& source)
{
    ExifTag* copy = new (std::nothrow) ExifTag;
    if (!copy)
        return nullptr;
    copy->tag = source.tag;
    copy->type = source.type;
    copy->count = source.count;
    copy->storedOffset = source.storedOffset;
    copy->fromFile = source.fromFile;
    copy->bigEndian = source.bigEndian;
    copy->keepAsStored = source.keepAsStored;
    copy->fileCount = source.fileCount;
    if (source.data.size && !copy->data.CopyFrom(source.data.data, source.data.size)) {
        delete copy;
        return nullptr;
    }
    ExifTag** tail = &copy->subList;
    for (const ExifTag* sub = source.subList; sub; sub = sub->next) {
        ExifTag* subCopy = CopyExifTag(*sub);
        if (!subCopy) {
            FreeExifTag(copy);
            return nullptr;
        }
        *tail = subCopy;
        tail = &subCopy->next;
    }
    return copy;
}

// A sorted copy of a list; false when a copy fails.
bool CopySortedExifTags(const ExifTag* list, ExifTag*& out)
{
    out = nullptr;
    ExifTag** tail = &out;
    for (const ExifTag* tag = list; tag; tag = tag->next) {
        ExifTag* copy = CopyExifTag(*tag);
        if (!copy) {
            FreeExifTagList(out);
            out = nullptr;
            return false;
        }
        *tail = copy;
        tail = &copy->next;
    }
    out = SortExifTags(out);
    return true;
}

} // namespace

bool ReadFileUInt16BE(LBufferedFile& file, uint16_t& value)
{
    uint8_t bytes[2];
    if (file.Read(bytes, 2) != 2)
        return false;
    value = ExifGet16(bytes, true);
    return true;
}

bool ReadFileUInt32BE(LBufferedFile& file, uint32_t& value)
{
    uint8_t bytes[4];
    if (file.Read(bytes, 4) != 4)
        return false;
    value = ExifGet32(bytes, true);
    return true;
}

bool ReadMetadataUInt32(MetadataReader& reader, uint32_t& value)
{
    if (!ReadFileUInt32BE(*reader.file, value))
        return false;
    if (reader.littleEndian)
        value = (value >> 24) | ((value >> 8) & 0xFF00u) | ((value << 8) & 0xFF0000u) | (value << 24);
    return true;
}

bool ReadMetadataUInt16(MetadataReader& reader, uint16_t& value)
{
    if (!ReadFileUInt16BE(*reader.file, value))
        return false;
    if (reader.littleEndian)
        value = static_cast<uint16_t>((value >> 8) | (value << 8));
    return true;
}

ExifContainerKind DetectExifContainer(LBufferedFile& file, bool& bigEndian, int32_t code)
{
    uint8_t head[4];
    if (!file.Seek(0) || file.Read(head, 4) != 4)
        return kExifContainerNone;
    if (code == kImageFileDng || code == kExifRawTiffCode || code == kImageFileTiff) {
        if (head[0] == 'I' && head[1] == 'I' && head[2] == 42 && head[3] == 0) {
            bigEndian = false;
            return kExifContainerTiff;
        }
        if (head[0] == 'M' && head[1] == 'M' && head[2] == 0 && head[3] == 42) {
            bigEndian = true;
            return kExifContainerTiff;
        }
        return kExifContainerNone;
    }
    if (code == kImageFileJpeg && head[0] == 0xFF && head[1] == 0xD8)
        return kExifContainerJpeg;
    return kExifContainerNone;
}

ExifTag* ReadExifBlock(MetadataReader& reader, bool keepUnread, bool markFromFile, uint32_t* nextIfd)
{
    if (nextIfd)
        *nextIfd = 0;
    uint8_t header[8];
    if (!ExifReadAt(reader, 0, header, 8))
        return nullptr;
    if (header[0] == 'I' && header[1] == 'I')
        reader.littleEndian = true;
    else if (header[0] == 'M' && header[1] == 'M')
        reader.littleEndian = false;
    else
        return nullptr;
    if (ExifGet16(header + 2, !reader.littleEndian) != 42)
        return nullptr;
    ExifBlockReadState state(&reader, keepUnread, markFromFile, kExifReadBudget);
    return ReadExifIfd(state, ExifGet32(header + 4, !reader.littleEndian), 0, 0, nextIfd);
}

ExifTag* ReadExifTags(const wchar_t* path)
{
    LBufferedFile file;
    if (!file.OpenReadWithRetry(path, kExifOpenWaitMs))
        return nullptr;
    const uint64_t fileSize = ExifFileSize(path);
    MetadataReader reader;
    reader.file = &file;
    reader.size = fileSize;
    uint8_t head[2];
    if (file.Read(head, 2) == 2 && head[0] == 0xFF && head[1] == 0xD8) {
        const JpegExifLayout layout = ScanJpegForExif(file, fileSize);
        if (!layout.hasExif || layout.exifEnd - layout.exifStart < 10)
            return nullptr;
        reader.base = layout.exifStart + 10;
        reader.size = layout.exifEnd - reader.base;
    }
    return ReadExifBlock(reader, false, false, nullptr);
}

ExifTag* MergeExifTags(const ExifTag* fileTags, const ExifTag* newTags)
{
    ExifTag* own = nullptr;
    ExifTag* added = nullptr;
    if (!CopySortedExifTags(fileTags, own))
        return nullptr;
    if (!CopySortedExifTags(newTags, added)) {
        FreeExifTagList(own);
        return nullptr;
    }
    ExifTag* head = nullptr;
    ExifTag** tail = &head;
    while (own || added) {
        ExifTag* taken = nullptr;
        if (added && (!own || added->tag < own->tag)) {
            taken = added;
            added = added->next;
            if (IsImageLayoutTag(taken->tag)) {
                taken->next = nullptr;
                FreeExifTag(taken);
                continue;
            }
        } else {
            taken = own;
            own = own->next;
            // The file's own tag wins over a new one of the same number.
            while (added && added->tag == taken->tag) {
                ExifTag* dropped = added;
                added = added->next;
                dropped->next = nullptr;
                FreeExifTag(dropped);
            }
        }
        taken->next = nullptr;
        *tail = taken;
        tail = &taken->next;
    }
    return head;
}

ExifTag* NewExifTag(uint16_t tag, uint16_t type, uint32_t count, const void* bytes, uint32_t size)
{
    ExifTag* result = new (std::nothrow) ExifTag;
    if (!result)
        return nullptr;
    result->tag = tag;
    result->type = type;
    result->count = count;
    result->fileCount = count;
    if (size && !result->data.CopyFrom(bytes, size)) {
        delete result;
        return nullptr;
    }
    return result;
}

ExifTag* SortExifTags(ExifTag* list)
{
    // Insertion sort, stable; lists are short and mostly in order already, so the last tag placed is
    // tried first.
    ExifTag* sorted = nullptr;
    ExifTag* last = nullptr;
    while (list) {
        ExifTag* tag = list;
        list = list->next;
        tag->next = nullptr;
        if (!last || last->tag <= tag->tag) {
            (last ? last->next : sorted) = tag;
            last = tag;
            continue;
        }
        ExifTag** slot = &sorted;
        while ((*slot)->tag <= tag->tag)
            slot = &(*slot)->next;
        tag->next = *slot;
        *slot = tag;
    }
    return sorted;
}

const ExifTag* FindExifTag(const ExifTag* list, uint16_t tag)
{
    for (; list; list = list->next)
        if (list->tag == tag)
            return list;
    return nullptr;
}

void FreeExifTag(ExifTag* tag)
{
    if (!tag)
        return;
    FreeExifTagList(tag->subList);
    delete tag;
}

void FreeExifTagList(ExifTag* list)
{
    while (list) {
        ExifTag* next = list->next;
        FreeExifTag(list);
        list = next;
    }
}

bool WriteImageMetadata(const ExifTag* tags, const wchar_t* path)
{
    int32_t code = -1;
    if (!tags || !GetImageFileTypeFromExtension(path, &code) || code == kImageFileDng || code == kExifRawTiffCode)
        return false;
    LBufferedFile source;
    if (!source.OpenReadWithRetry(path, kExifOpenWaitMs))
        return false;
    const uint64_t fileSize = ExifFileSize(path);
    bool bigEndian = false;
    switch (DetectExifContainer(source, bigEndian, code)) {
    case kExifContainerJpeg:
        return WriteJpegExif(source, fileSize, tags, path);
    case kExifContainerTiff:
        return WriteTiffExif(source, fileSize, bigEndian, tags, path);
    default:
        return false;
    }
}
