// HEIF files read as ISO base media boxes: the item tables of the "meta" box, the primary item, and
// for every coded tile one self-contained HEVC bitstream in start-code form (parameter sets first).
// Nothing is decoded here.
//
// Every function answers true or false and reads big-endian numbers. Sizes and offsets are 64-bit.
// A box smaller than its header, a box running past its parent or the file, and item data whose
// extents add up to more than the file holds are refused before anything is allocated for them.
#pragma once

#include <windows.h>

#include <cstdint>

class LFileReadStream;
class LMemoryReadStreamBase;
class LComStream;

// Where the boxes are read from: a file or a memory stream, with absolute 64-bit positions.
class HeifSource {
public:
    virtual ~HeifSource() = default;
    // Bytes read; fewer at the end of the data.
    virtual uint32_t Read(void* buffer, uint32_t count) = 0;
    virtual uint64_t Tell() = 0;
    virtual bool Seek(uint64_t position) = 0;
    virtual uint64_t Size() = 0;
    bool ReadByte(uint8_t& out) { return Read(&out, 1) == 1; }
};

// A HeifSource over a file or memory stream of the program; not valid for any other stream.
class HeifStreamSource final : public HeifSource {
public:
    explicit HeifStreamSource(LComStream* stream);
    bool IsValid() const { return m_file || m_memory; }
    uint32_t Read(void* buffer, uint32_t count) override;
    uint64_t Tell() override;
    bool Seek(uint64_t position) override;
    uint64_t Size() override;

private:
    LFileReadStream* m_file = nullptr;
    LMemoryReadStreamBase* m_memory = nullptr;
};

// Four-character codes as the four bytes in file order, big-endian: "meta" is 0x6D657461.
constexpr uint32_t HeifFourCc(const char (&code)[5])
{
    return uint32_t(uint8_t(code[0])) << 24 | uint32_t(uint8_t(code[1])) << 16 | uint32_t(uint8_t(code[2])) << 8 |
           uint8_t(code[3]);
}

struct HeifItemInfo {
    uint32_t itemId = 0;
    uint32_t itemType = 0; // 0 when the entry carries none
};

struct HeifInfoEntry {
    HeifInfoEntry* next = nullptr;
    HeifItemInfo info;
};

struct HeifExtent {
    HeifExtent* next = nullptr;
    uint64_t index = 0;
    uint64_t offset = 0;
    uint64_t length = 0;
};

struct HeifItemLocation {
    HeifItemLocation* next = nullptr;
    uint32_t itemId = 0;
    uint8_t version = 0;
    uint16_t dataReferenceIndex = 0;
    uint16_t constructionMethod = 0; // 0 file, 1 idat, 2 item (refused)
    uint64_t baseOffset = 0;
    HeifExtent* extents = nullptr; // file order
};

struct HeifItemReference {
    HeifItemReference* next = nullptr;
    uint32_t fromItemId = 0;
    uint32_t* toItemIds = nullptr; // from ResizeIntArray
    uint32_t count = 0;
    uint32_t type = 0; // "dimg", "cdsc", ...
};

struct HevcNalUnit {
    uint8_t* data = nullptr;
    uint16_t length = 0;
};

struct HevcNalArray {
    bool complete = false;
    uint8_t nalType = 0; // low 6 bits
    uint16_t count = 0;
    HevcNalUnit* units = nullptr;
};

// The HEVC decoder configuration record ("hvcC"), shared by reference count (1 at creation).
struct HevcConfig {
    volatile LONG references = 1;
    uint8_t version = 0;
    uint8_t profileSpace = 0;
    uint8_t tierFlag = 0;
    uint8_t profileIndication = 0;
    uint32_t compatibilityFlags = 0;
    uint8_t constraintFlags[6] = {};
    uint8_t level = 0;
    uint16_t minSpatialSegmentation = 0;
    uint8_t parallelismType = 0;
    uint8_t chromaFormat = 0;
    uint8_t lumaBitDepthMinus8 = 0;
    uint8_t chromaBitDepthMinus8 = 0;
    uint16_t averageFrameRate = 0;
    uint8_t layerNestingLengthByte = 0; // temporal layers (3 bits), nesting (1 bit), length size - 1 (2 bits)
    uint8_t arrayCount = 0;
    HevcNalArray* arrays = nullptr;
};

// Drops one reference; the record is freed at 0. Null does nothing.
void ReleaseHevcConfig(HevcConfig* config);
inline void RetainHevcConfig(HevcConfig* config)
{
    InterlockedIncrement(&config->references);
}

// One property box of the property container.
struct HeifProperty {
    HeifProperty* next = nullptr;
    uint32_t type = 0;
    uint32_t width = 0;           // "ispe"
    uint32_t height = 0;          // "ispe"
    int32_t rotation = 0;         // "irot": degrees, a multiple of 90
    HevcConfig* config = nullptr; // "hvcC": one reference
    virtual ~HeifProperty() { ReleaseHevcConfig(config); }
};

struct HeifItemProperties {
    HeifItemProperties* next = nullptr;
    uint32_t itemId = 0;
    uint32_t width = 0;
    uint32_t height = 0;
    int32_t rotation = 0;
    HevcConfig* config = nullptr; // one reference, may be null
};

// What the "meta" box holds; the caller owns it and calls FreeHeifItemTables.
struct HeifItemTables {
    HeifItemProperties* properties = nullptr;
    HeifItemLocation* locations = nullptr;   // reverse file order
    HeifInfoEntry* infos = nullptr;          // file order
    HeifItemReference* references = nullptr; // file order
    uint8_t* idat = nullptr;
    uint32_t idatSize = 0;
};

struct HeifGrid {
    uint32_t outputWidth = 0;
    uint32_t outputHeight = 0;
    uint32_t columns = 0; // 1 to 256
    uint32_t rows = 0;
};

// An owned byte block.
struct HeifBytes {
    uint8_t* data = nullptr;
    uint32_t size = 0;
    void Free();
    ~HeifBytes() { Free(); }
};

struct HevcTile {
    HevcTile* next = nullptr;
    uint32_t width = 0; // from the tile's "ispe"; 0 when it has none
    uint32_t height = 0;
    uint8_t* bitstream = nullptr; // owned (LMalloc)
    uint32_t size = 0;
};

// The result of ReadHeifPrimaryImage.
struct HeifPrimaryImage {
    uint32_t width = 0;
    uint32_t height = 0;
    int32_t rotation = 0;
    uint32_t columns = 0;
    uint32_t rows = 0;
    HevcTile* tiles = nullptr; // reference order
};

// A 32-bit size and a type, and a 64-bit size when the first is 1. The size counts from the box's
// first byte; 0 is passed on as 0. False when fewer bytes are there.
bool ReadBoxHeader(HeifSource& source, uint32_t& type, uint64_t& size);
// Version (the first byte) and flags (the low 24 bits) of one 32-bit word.
bool ReadFullBoxHeader(HeifSource& source, uint8_t& version, uint32_t& flags);
// An unsigned big-endian number of 0 to 8 bytes (0 bytes gives 0); false above 8 or on a short read.
bool ReadBigEndianN(HeifSource& source, uint32_t byteCount, uint64_t& value);

// Walks the top-level boxes from 0 and reads the "meta" box into the tables. A walk that reaches
// the end of the file succeeds even without a "meta" box; a last box of size 0 succeeds only after
// a "meta" box with children.
bool ParseHeifMeta(HeifSource& source, HeifItemTables& tables, uint32_t& primaryItemId);
// The readers of the "meta" children, from just after their box header to boxEnd.
bool ParseItemProperties(HeifSource& source, HeifItemTables& tables, uint64_t boxEnd);
bool ParseItemLocations(HeifSource& source, HeifItemTables& tables, uint64_t boxEnd);
bool ParseItemInfos(HeifSource& source, HeifItemTables& tables, uint64_t boxEnd);
bool ParseItemReferences(HeifSource& source, HeifItemTables& tables, uint64_t boxEnd);
// The record after an "hvcC" header, read up to boxEnd.
bool ParseHevcConfig(HeifSource& source, HevcConfig& config, uint64_t boxEnd);

// The item's info entry, or one with the asked ID and type 0.
HeifItemInfo FindItemInfo(const HeifItemTables& tables, uint32_t itemId);
const HeifItemProperties* FindItemProperties(const HeifItemTables& tables, uint32_t itemId);
// The item's data assembled from its extents (construction methods 0 and 1); the source's position
// is restored afterwards. The output is replaced only on success.
bool ReadItemData(HeifSource& source, const HeifItemTables& tables, uint32_t itemId, HeifBytes& out);
bool ParseImageGrid(const uint8_t* data, uint32_t size, HeifGrid& grid);
// Appends the tile of an "hvc1" item: its parameter sets (the first VPS, SPS and PPS) and its data,
// each unit behind a 00 00 00 01 start code. tail points at the list's last next-link.
bool AddHevcTile(const HeifItemInfo& info, HeifSource& source, uint32_t itemId, const HeifItemTables& tables,
                 HevcTile**& tail);
// The entry of decoding and the frame source: the primary item's size and rotation, its grid and
// its tiles. The image's old tile list is freed first; the tables are the caller's to free.
bool ReadHeifPrimaryImage(HeifSource& source, HeifItemTables& tables, HeifPrimaryImage& image);

void FreeHeifItemTables(HeifItemTables& tables);
void FreeHevcTiles(HevcTile*& tiles);
void FreeHeifProperties(HeifProperty*& properties);
