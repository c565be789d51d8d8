// Structured storage (compound files): a 512-byte header, a sector allocation table whose sectors a
// double-indirect table lists, a mini table for small streams kept inside a mini stream, and a
// directory of 128-byte entries. The whole container lives in memory: opening loads every stream,
// saving writes every table and stream anew.
#pragma once

#include "foundation/memory/LBuffer.h"

#include <cstdint>
#include <vector>

class LTaskContext;

// Special sector numbers.
enum : int32_t {
    kCompoundFree = -1,
    kCompoundEndOfChain = -2,
    kCompoundFatSector = -3,
    kCompoundDifatSector = -4,
};

// Chain kinds.
enum : int32_t {
    kCompoundRegularChain = 1,
    kCompoundMiniChain = 2,
};

struct CompoundDirectoryEntry {
    char name[32] = {};      // low bytes of the UTF-16 units, zero-terminated
    uint16_t nameLength = 0; // in bytes as stored, terminator included; 0 marks an unused entry
    uint8_t type = 0;        // 0 unused, 1 storage, 2 stream, 5 root storage
    uint8_t color = 0;       // 0 red, 1 black
    int32_t left = -1;
    int32_t right = -1;
    int32_t child = -1;
    int32_t start = 0;
    uint32_t size = 0; // low half of the stored 64-bit size
};

struct CompoundStream {
    CompoundStream* next = nullptr;
    char name[32] = {};
    int32_t start = 0;
    int32_t kind = kCompoundRegularChain;
    LBuffer data;
};

struct CompoundHeader {
    uint16_t minorVersion = 0x3E;
    uint16_t majorVersion = 3;
    uint16_t byteOrder = 0xFFFE;
    uint16_t sectorShift = 9;
    uint16_t miniSectorShift = 6;
    uint32_t fatSectors = 0;
    int32_t firstDirectorySector = kCompoundEndOfChain;
    uint32_t miniCutoff = 4096;
    int32_t firstMiniFatSector = kCompoundEndOfChain;
    uint32_t miniFatSectors = 0;
    int32_t firstDifatSector = kCompoundEndOfChain;
    uint32_t difatSectors = 0;
};

// Lists a chain from its start through a table: ends at a negative value, at an entry naming itself,
// at a sector beyond the table, or once it holds as many sectors as the table has entries (a loop).
void CollectCompoundChain(const std::vector<int32_t>& table, int32_t start, std::vector<int32_t>& chain);

// True when the eight bytes are the compound-file signature (null or short input: false).
bool CheckCompoundSignature(const uint8_t* bytes, uint32_t count);

class CompoundFile {
public:
    // Closed and empty, with version-3 values (512-byte sectors, 64-byte mini sectors, cut-off 4096).
    CompoundFile();
    CompoundFile(const CompoundFile&) = delete;
    CompoundFile& operator=(const CompoundFile&) = delete;
    ~CompoundFile();

    // Reads the whole file. On failure the object is closed and empty. An open object is reset first.
    bool Open(const wchar_t* path);
    // The built-in empty Word 97-2003 document (its six streams in the mini stream), opened.
    bool CreateFromWordTemplate();
    // The stream of that name (case-sensitive, eight-bit) whose size is at least minimumSize; found in
    // the directory tree first, else in directory order, whatever storage holds it. Null when closed.
    CompoundStream* FindStream(const char* name, uint32_t minimumSize);
    // Gives the named stream a new chain for newSize bytes (mini sectors below the cut-off); the caller
    // then puts the bytes into the stream's data. False when closed, when no entry has the name, or
    // when no loaded stream was updated.
    bool ReallocateStream(const char* name, uint32_t newSize);
    // Writes the container, all or nothing: a stop request (asked twice) or a failed write leaves an
    // existing file as it was. False when closed.
    bool Save(const wchar_t* path, LTaskContext* task);
    void Reset();

    bool IsOpen() const { return m_open; }
    const CompoundHeader& Header() const { return m_header; }
    const std::vector<int32_t>& Difat() const { return m_difat; }
    const std::vector<int32_t>& Fat() const { return m_fat; }
    const std::vector<int32_t>& MiniFat() const { return m_miniFat; }
    const std::vector<CompoundDirectoryEntry>& Directory() const { return m_directory; }
    const CompoundStream* Streams() const { return m_streams; }
    uint32_t SectorSize() const { return m_sectorSize; }
    uint32_t MiniSectorSize() const { return m_miniSectorSize; }

private:
    class FileImage;

    bool ReadHeader(const FileImage& file);
    bool ReadFat(const FileImage& file);
    bool ReadMiniFat(const FileImage& file);
    bool ReadDirectory(const FileImage& file);
    void LoadStreams(const FileImage& file);
    void FatSectorList(std::vector<int32_t>& sectors) const;
    int32_t RootIndex() const;
    int32_t FindInTree(const char* name, uint32_t nameLength) const;
    int32_t AllocateChain(int32_t kind, uint32_t bytes);
    void GrowFat(int64_t wanted);
    void GrowMiniFat(int64_t wanted);
    void BuildMiniStream(LBuffer& out) const;
    void AddStream(CompoundStream* stream);

    CompoundHeader m_header;
    std::vector<int32_t> m_difat;
    std::vector<int32_t> m_fat;
    std::vector<int32_t> m_miniFat;
    std::vector<CompoundDirectoryEntry> m_directory;
    CompoundStream* m_streams = nullptr;
    uint32_t m_sectorSize = 512;
    uint32_t m_miniSectorSize = 64;
    bool m_open = false;
};
