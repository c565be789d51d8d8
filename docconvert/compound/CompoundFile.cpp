#include "docconvert/compound/CompoundFile.h"

#include "foundation/files/FileRetry.h"
#include "foundation/files/LFile.h"
#include "foundation/threads/LTaskContext.h"

#include <windows.h>

#include <algorithm>
#include <cstring>

namespace {

constexpr uint8_t kSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
constexpr uint32_t kHeaderDifatEntries = 109;
constexpr uint32_t kDirectoryEntrySize = 128;
constexpr uint32_t kOpenRetryMs = 3000;
// Larger files are refused: every offset in them must fit the 32-bit sizes of the loaded streams.
constexpr uint64_t kLargestFile = 0x7FFFFFFFu;

uint16_t Get16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

uint32_t Get32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

void Put16(uint8_t* p, uint32_t v)
{
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}

void Put32(uint8_t* p, uint32_t v)
{
    Put16(p, v);
    Put16(p + 2, v >> 16);
}

int64_t CeilDiv(int64_t a, int64_t b)
{
    return (a + b - 1) / b;
}

int64_t CountFree(const int32_t* begin, const int32_t* end)
{
    return std::count(begin, end, static_cast<int32_t>(kCompoundFree));
}

int64_t CountFree(const std::vector<int32_t>& table)
{
    return CountFree(table.data(), table.data() + table.size());
}

int32_t FirstFree(const std::vector<int32_t>& table)
{
    for (size_t i = 0; i < table.size(); ++i)
        if (table[i] == kCompoundFree)
            return static_cast<int32_t>(i);
    return -1;
}

// Frees a chain: each entry becomes free; the walk ends after an entry that held free or end of
// chain, and at an entry below end of chain or a sector beyond the table (left unchanged).
void FreeCompoundChain(std::vector<int32_t>& table, int32_t start)
{
    int32_t sector = start;
    while (sector >= 0 && static_cast<size_t>(sector) < table.size()) {
        const int32_t next = table[sector];
        if (next < kCompoundEndOfChain)
            return;
        table[sector] = kCompoundFree;
        if (next < 0)
            return;
        sector = next;
    }
}

// The DIFAT slots that name the next DIFAT sector rather than a FAT sector.
bool IsDifatLink(size_t index, uint32_t entriesPerSector)
{
    return index > kHeaderDifatEntries && (index - 108) % entriesPerSector == 0;
}

// Appends to out, growing it with zero bytes up to position first (a sector beyond the end).
class SectorWriter {
public:
    // Sectors from sectorLimit on are refused: every sector of a file has its FAT entry.
    SectorWriter(std::vector<uint8_t>& out, uint32_t sectorSize, size_t sectorLimit)
            : m_out(out), m_sectorSize(sectorSize), m_sectorLimit(sectorLimit)
    {}

    // Writes bytes into the listed sectors in turn, zero-filling the rest of the last one written and
    // every listed sector the data did not reach. False for an empty buffer or list.
    bool Write(const uint8_t* bytes, size_t count, const std::vector<int32_t>& sectors)
    {
        if (count == 0 || sectors.empty())
            return false;
        size_t done = 0;
        for (int32_t sector : sectors) {
            if (sector < 0 || static_cast<size_t>(sector) >= m_sectorLimit)
                return false;
            const uint64_t position = (static_cast<uint64_t>(sector) + 1) * m_sectorSize;
            if (position + m_sectorSize > kLargestFile)
                return false;
            const size_t end = static_cast<size_t>(position) + m_sectorSize;
            if (m_out.size() < end)
                m_out.resize(end, 0);
            const size_t n = std::min<size_t>(m_sectorSize, count - done);
            if (n)
                std::memcpy(m_out.data() + position, bytes + done, n);
            std::memset(m_out.data() + position + n, 0, m_sectorSize - n);
            done += n;
        }
        return true;
    }

private:
    std::vector<uint8_t>& m_out;
    uint32_t m_sectorSize;
    size_t m_sectorLimit;
};

bool NameEquals(const char* a, const char* b)
{
    return std::strncmp(a, b, 32) == 0;
}

} // namespace

void CollectCompoundChain(const std::vector<int32_t>& table, int32_t start, std::vector<int32_t>& chain)
{
    chain.clear();
    const size_t count = table.size();
    int32_t sector = start;
    if (sector < 0 || static_cast<size_t>(sector) >= count)
        return;
    for (;;) {
        chain.push_back(sector);
        if (chain.size() >= count)
            return;
        const int32_t next = table[sector];
        if (next < 0 || next == sector || static_cast<size_t>(next) >= count)
            return;
        sector = next;
    }
}

bool CheckCompoundSignature(const uint8_t* bytes, uint32_t count)
{
    return bytes && count >= 8 && std::memcmp(bytes, kSignature, 8) == 0;
}

// The whole file in memory; sector reads are checked against its size.
class CompoundFile::FileImage {
public:
    LBuffer bytes;
    uint32_t sectorSize = 512;

    // The n-th sector, or null when it does not lie whole within the file.
    const uint8_t* Sector(int32_t n) const
    {
        if (n < 0)
            return nullptr;
        const uint64_t position = (static_cast<uint64_t>(n) + 1) * sectorSize;
        if (position + sectorSize > bytes.size)
            return nullptr;
        return bytes.data + position;
    }
    // Bytes of the n-th sector that the file holds (a short last sector counts); 0 when none.
    uint32_t Available(int32_t n, const uint8_t** out) const
    {
        const uint64_t position = (static_cast<uint64_t>(n) + 1) * sectorSize;
        if (n < 0 || position >= bytes.size)
            return 0;
        *out = bytes.data + position;
        return static_cast<uint32_t>(std::min<uint64_t>(sectorSize, bytes.size - position));
    }
    // How many sectors of this size the file can hold at most: the bound of every table count.
    uint64_t SectorCount() const { return bytes.size / sectorSize + 1; }
};

CompoundFile::CompoundFile() = default;

CompoundFile::~CompoundFile()
{
    Reset();
}

void CompoundFile::Reset()
{
    while (m_streams) {
        CompoundStream* next = m_streams->next;
        delete m_streams;
        m_streams = next;
    }
    m_header = CompoundHeader();
    m_difat.clear();
    m_fat.clear();
    m_miniFat.clear();
    m_directory.clear();
    m_sectorSize = 512;
    m_miniSectorSize = 64;
    m_open = false;
}

bool CompoundFile::Open(const wchar_t* path)
{
    Reset();
    FileImage file;
    HANDLE handle = OpenFileWithRetry(path, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING, kOpenRetryMs);
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    LARGE_INTEGER size{};
    bool read = GetFileSizeEx(handle, &size) && size.QuadPart >= 512 &&
                static_cast<uint64_t>(size.QuadPart) <= kLargestFile &&
                file.bytes.Allocate(static_cast<uint32_t>(size.QuadPart));
    if (read) {
        DWORD got = 0;
        read = ReadFile(handle, file.bytes.data, file.bytes.size, &got, nullptr) && got == file.bytes.size;
    }
    CloseHandle(handle);
    if (!read || !ReadHeader(file))
        return false;
    file.sectorSize = m_sectorSize;
    if (!ReadFat(file) || !ReadMiniFat(file) || !ReadDirectory(file)) {
        Reset();
        return false;
    }
    LoadStreams(file);
    m_open = true;
    return true;
}

bool CompoundFile::ReadHeader(const FileImage& file)
{
    const uint8_t* h = file.bytes.data;
    if (!CheckCompoundSignature(h, file.bytes.size))
        return false;
    CompoundHeader header;
    header.minorVersion = Get16(h + 24);
    header.majorVersion = Get16(h + 26);
    header.byteOrder = Get16(h + 28);
    header.sectorShift = Get16(h + 30);
    header.miniSectorShift = Get16(h + 32);
    header.fatSectors = Get32(h + 44);
    header.firstDirectorySector = static_cast<int32_t>(Get32(h + 48));
    header.miniCutoff = Get32(h + 56);
    header.firstMiniFatSector = static_cast<int32_t>(Get32(h + 60));
    header.miniFatSectors = Get32(h + 64);
    header.firstDifatSector = static_cast<int32_t>(Get32(h + 68));
    header.difatSectors = Get32(h + 72);
    if ((header.majorVersion != 3 && header.majorVersion != 4) || header.byteOrder != 0xFFFE)
        return false;
    if (header.sectorShift != (header.majorVersion == 3 ? 9 : 12))
        return false;
    // Mini sectors are cut from regular ones: a shift beyond the sector's own is refused too.
    if (header.miniSectorShift > header.sectorShift)
        return false;
    m_header = header;
    m_sectorSize = 1u << header.sectorShift;
    m_miniSectorSize = header.miniSectorShift < 2 ? 2u : 1u << header.miniSectorShift;
    m_difat.resize(kHeaderDifatEntries);
    for (uint32_t i = 0; i < kHeaderDifatEntries; ++i)
        m_difat[i] = static_cast<int32_t>(Get32(h + 76 + 4 * i));
    return true;
}

bool CompoundFile::ReadFat(const FileImage& file)
{
    const uint32_t perSector = m_sectorSize / 4;
    // Each FAT sector must be a sector of the file: a larger count is damage, refused before any
    // table is sized from it.
    if (m_header.fatSectors > file.SectorCount())
        return false;
    const uint64_t fatEntries = static_cast<uint64_t>(m_header.fatSectors) * perSector;
    // The DIFAT sector count becomes what was read, so that growing the tables later never sizes the
    // DIFAT from a damaged header.
    const uint32_t claimedDifatSectors = m_header.difatSectors;
    m_header.difatSectors = 0;
    if (m_header.fatSectors > kHeaderDifatEntries) {
        const uint64_t room =
                kHeaderDifatEntries +
                perSector * static_cast<uint64_t>(CeilDiv(m_header.fatSectors - kHeaderDifatEntries, perSector - 1));
        int32_t sector = m_header.firstDifatSector;
        for (uint32_t n = 0; n < claimedDifatSectors && sector != kCompoundEndOfChain; ++n) {
            if (m_difat.size() + perSector > room)
                return false;
            const uint8_t* data = file.Sector(sector);
            if (!data)
                return false;
            for (uint32_t i = 0; i < perSector; ++i)
                m_difat.push_back(static_cast<int32_t>(Get32(data + 4 * i)));
            sector = m_difat.back();
            ++m_header.difatSectors;
        }
    }
    if (m_header.difatSectors == 0)
        m_header.firstDifatSector = kCompoundEndOfChain;
    m_fat.assign(static_cast<size_t>(fatEntries), kCompoundFree);
    size_t filled = 0;
    for (size_t i = 0; i < m_difat.size() && filled < m_fat.size(); ++i) {
        if (IsDifatLink(i, perSector))
            continue;
        const int32_t sector = m_difat[i];
        if (sector < 0) {
            m_fat.resize(filled);
            return true;
        }
        const uint8_t* data = file.Sector(sector);
        if (!data)
            return false;
        for (uint32_t k = 0; k < perSector && filled < m_fat.size(); ++k)
            m_fat[filled++] = static_cast<int32_t>(Get32(data + 4 * k));
    }
    return true;
}

bool CompoundFile::ReadMiniFat(const FileImage& file)
{
    std::vector<int32_t> chain;
    CollectCompoundChain(m_fat, m_header.firstMiniFatSector, chain);
    if (chain.empty())
        return false;
    const uint32_t perSector = m_sectorSize / 4;
    m_miniFat.reserve(chain.size() * perSector);
    for (int32_t sector : chain) {
        const uint8_t* data = file.Sector(sector);
        if (!data)
            return false;
        for (uint32_t i = 0; i < perSector; ++i)
            m_miniFat.push_back(static_cast<int32_t>(Get32(data + 4 * i)));
    }
    return true;
}

bool CompoundFile::ReadDirectory(const FileImage& file)
{
    if (m_fat.empty() || m_header.firstDirectorySector < 0)
        return false;
    std::vector<int32_t> chain;
    CollectCompoundChain(m_fat, m_header.firstDirectorySector, chain);
    for (int32_t sector : chain) {
        const uint8_t* data = file.Sector(sector);
        if (!data)
            return false;
        for (uint32_t offset = 0; offset + kDirectoryEntrySize <= m_sectorSize; offset += kDirectoryEntrySize) {
            const uint8_t* e = data + offset;
            CompoundDirectoryEntry entry;
            const uint16_t length = Get16(e + 64);
            if (length != 0) {
                uint32_t characters = 0;
                while (characters < 32 && e[2 * characters] != 0)
                    ++characters;
                if (length > 64 || length != 2 * characters + 2)
                    return false;
                for (uint32_t i = 0; i < characters; ++i)
                    entry.name[i] = static_cast<char>(e[2 * i]);
                entry.nameLength = length;
                entry.type = e[66];
                entry.color = e[67];
                entry.left = static_cast<int32_t>(Get32(e + 68));
                entry.right = static_cast<int32_t>(Get32(e + 72));
                entry.child = static_cast<int32_t>(Get32(e + 76));
                entry.start = static_cast<int32_t>(Get32(e + 116));
                entry.size = Get32(e + 120);
            } else {
                entry.left = entry.right = entry.child = 0;
            }
            m_directory.push_back(entry);
        }
    }
    return true;
}

int32_t CompoundFile::RootIndex() const
{
    for (size_t i = 0; i < m_directory.size(); ++i)
        if (m_directory[i].type == 5 && m_directory[i].nameLength != 0)
            return static_cast<int32_t>(i);
    return -1;
}

void CompoundFile::AddStream(CompoundStream* stream)
{
    CompoundStream** tail = &m_streams;
    while (*tail)
        tail = &(*tail)->next;
    *tail = stream;
}

void CompoundFile::LoadStreams(const FileImage& file)
{
    // The mini stream is read once, as long as the root entry says or as the highest mini sector any
    // small stream uses needs, but never beyond what the root's chain holds.
    const int32_t root = RootIndex();
    std::vector<int32_t> rootChain;
    uint64_t miniLength = 0;
    if (root >= 0) {
        CollectCompoundChain(m_fat, m_directory[root].start, rootChain);
        miniLength = m_directory[root].size;
    }
    std::vector<int32_t> chain;
    for (const CompoundDirectoryEntry& entry : m_directory) {
        if (entry.type == 5 || entry.nameLength == 0 || entry.size >= m_header.miniCutoff || entry.size == 0)
            continue;
        CollectCompoundChain(m_miniFat, entry.start, chain);
        for (int32_t m : chain)
            miniLength = std::max<uint64_t>(miniLength, (static_cast<uint64_t>(m) + 1) * m_miniSectorSize);
    }
    miniLength = std::min<uint64_t>(miniLength, static_cast<uint64_t>(rootChain.size()) * m_sectorSize);
    std::vector<uint8_t> mini;
    mini.reserve(static_cast<size_t>(miniLength));
    for (int32_t sector : rootChain) {
        if (mini.size() >= miniLength)
            break;
        const uint8_t* data = nullptr;
        const uint32_t n = file.Available(sector, &data);
        if (n == 0)
            break;
        const size_t take = std::min<size_t>(n, static_cast<size_t>(miniLength - mini.size()));
        mini.insert(mini.end(), data, data + take);
        if (n < m_sectorSize)
            break;
    }

    for (const CompoundDirectoryEntry& entry : m_directory) {
        if (entry.type == 5 || entry.nameLength == 0)
            continue;
        auto* stream = new (std::nothrow) CompoundStream;
        if (!stream)
            continue;
        std::memcpy(stream->name, entry.name, sizeof(stream->name));
        stream->start = entry.start;
        AddStream(stream);
        if (entry.size < m_header.miniCutoff) {
            stream->kind = kCompoundMiniChain;
            CollectCompoundChain(m_miniFat, entry.start, chain);
            std::vector<uint8_t> data;
            for (int32_t m : chain) {
                if (data.size() >= entry.size)
                    break;
                const uint64_t at = static_cast<uint64_t>(m) * m_miniSectorSize;
                if (at >= mini.size())
                    break;
                const size_t take = static_cast<size_t>(
                        std::min<uint64_t>({m_miniSectorSize, entry.size - data.size(), mini.size() - at}));
                data.insert(data.end(), mini.data() + at, mini.data() + at + take);
            }
            if (!data.empty())
                stream->data.CopyFrom(data.data(), static_cast<uint32_t>(data.size()));
        } else {
            stream->kind = kCompoundRegularChain;
            CollectCompoundChain(m_fat, entry.start, chain);
            const uint64_t wanted = std::min<uint64_t>(entry.size, static_cast<uint64_t>(chain.size()) * m_sectorSize);
            if (wanted == 0 || !stream->data.Allocate(static_cast<uint32_t>(wanted)))
                continue;
            uint32_t got = 0;
            for (int32_t sector : chain) {
                if (got >= wanted)
                    break;
                const uint8_t* data = nullptr;
                const uint32_t n = file.Available(sector, &data);
                const uint32_t take = std::min<uint32_t>(n, static_cast<uint32_t>(wanted - got));
                if (take)
                    std::memcpy(stream->data.data + got, data, take);
                got += take;
                if (n < m_sectorSize)
                    break;
            }
            if (got == 0)
                stream->data.Free();
            else
                stream->data.size = got;
        }
    }
}

int32_t CompoundFile::FindInTree(const char* name, uint32_t nameLength) const
{
    const int32_t count = static_cast<int32_t>(m_directory.size());
    const int32_t root = RootIndex();
    if (root < 0)
        return -1;
    // An explicit stack of entries still to search; each entry is visited once, so a damaged tree
    // with cycles still ends.
    std::vector<uint8_t> visited(m_directory.size(), 0);
    struct Frame {
        int32_t entry;
        bool siblingDone;
    };
    std::vector<Frame> stack{{root, false}};
    while (!stack.empty()) {
        Frame& frame = stack.back();
        const int32_t index = frame.entry;
        const CompoundDirectoryEntry& e = m_directory[index];
        if (!frame.siblingDone) {
            if (visited[index]) {
                stack.pop_back();
                continue;
            }
            visited[index] = 1;
            frame.siblingDone = true;
            int32_t next = -1;
            if (nameLength == e.nameLength) {
                if (NameEquals(name, e.name))
                    return index;
                next = (e.left >= 0 && e.left < count) ? e.left : e.right;
            } else {
                next = nameLength < e.nameLength ? e.left : e.right;
            }
            if (next >= 0 && next < count) {
                stack.push_back({next, false});
                continue;
            }
        }
        // The sibling search found nothing: the child subtree is next.
        const int32_t child = e.child;
        stack.pop_back();
        if (child >= 0 && child < count)
            stack.push_back({child, false});
    }
    return -1;
}

CompoundStream* CompoundFile::FindStream(const char* name, uint32_t minimumSize)
{
    if (!m_open || !name)
        return nullptr;
    const size_t characters = strnlen(name, 32);
    if (characters == 0 || characters > 31)
        return nullptr;
    const uint32_t nameLength = static_cast<uint32_t>(2 * characters + 2);
    int32_t found = FindInTree(name, nameLength);
    if (found >= 0 && m_directory[found].size < minimumSize)
        found = -1;
    if (found < 0) {
        for (size_t i = 0; i < m_directory.size(); ++i) {
            const CompoundDirectoryEntry& e = m_directory[i];
            if (e.nameLength != 0 && e.name[0] && NameEquals(e.name, name) && e.size >= minimumSize) {
                found = static_cast<int32_t>(i);
                break;
            }
        }
    }
    if (found < 0)
        return nullptr;
    const CompoundDirectoryEntry& e = m_directory[found];
    const int32_t kind = e.size < m_header.miniCutoff ? kCompoundMiniChain : kCompoundRegularChain;
    for (CompoundStream* s = m_streams; s; s = s->next)
        if (s->kind == kind && s->start == e.start && NameEquals(s->name, e.name))
            return s;
    return nullptr;
}

void CompoundFile::GrowFat(int64_t wanted)
{
    const int64_t perSector = m_sectorSize / 4;
    const int64_t s = wanted - CountFree(m_fat);
    if (s <= 0)
        return;
    const int64_t freeDifat = CountFree(m_difat);
    const int64_t freeHeader = m_difat.size() > kHeaderDifatEntries
                                       ? CountFree(m_difat.data(), m_difat.data() + kHeaderDifatEntries)
                                       : freeDifat;
    // F FAT sectors and D DIFAT sectors are needed for s new entries, the new sectors' own entries
    // included; the sums are repeated until the FAT sector count settles.
    int64_t d = s;
    int64_t difatNeeded = 0;
    int64_t fatNeeded = 0;
    int64_t previous = 0;
    for (int guard = 0; guard < 64; ++guard) {
        fatNeeded = CeilDiv(d + CeilDiv(d, perSector), perSector);
        if (fatNeeded == previous)
            break;
        previous = fatNeeded;
        const int64_t t = CeilDiv(fatNeeded + d, perSector);
        if (t > freeDifat) {
            const int64_t t2 = t - freeHeader;
            difatNeeded = CeilDiv(t2 + CeilDiv(t2, perSector), perSector - 1);
            d += difatNeeded;
        }
    }
    const int64_t total = s + fatNeeded + difatNeeded;
    if (total > 0)
        m_fat.resize(m_fat.size() + static_cast<size_t>(perSector * CeilDiv(total, perSector)), kCompoundFree);
    if (difatNeeded > 0) {
        if (m_difat.size() < kHeaderDifatEntries)
            m_difat.resize(kHeaderDifatEntries, kCompoundFree);
        // The DIFAT array always ends with whole DIFAT sectors after the header's entries.
        m_difat.resize(kHeaderDifatEntries + static_cast<size_t>(m_header.difatSectors) * perSector, kCompoundFree);
        m_difat.resize(m_difat.size() + static_cast<size_t>(difatNeeded * perSector), kCompoundFree);
        for (int64_t k = 0; k < difatNeeded; ++k) {
            const int64_t number = m_header.difatSectors + k;
            const int32_t sector = FirstFree(m_fat);
            if (sector < 0)
                break;
            m_fat[sector] = kCompoundDifatSector;
            if (number == 0) {
                if (m_header.firstDifatSector < 0)
                    m_header.firstDifatSector = sector;
            } else {
                m_difat[static_cast<size_t>(108 + number * perSector)] = sector;
            }
        }
        m_difat.back() = kCompoundEndOfChain;
        m_header.difatSectors += static_cast<uint32_t>(difatNeeded);
    }
    for (int64_t k = 0; k < fatNeeded; ++k) {
        const int32_t slot = FirstFree(m_difat);
        const int32_t sector = FirstFree(m_fat);
        if (slot < 0 || sector < 0)
            break;
        m_difat[slot] = sector;
        m_fat[sector] = kCompoundFatSector;
    }
    m_header.fatSectors = static_cast<uint32_t>(CeilDiv(static_cast<int64_t>(m_fat.size()), perSector));
}

void CompoundFile::GrowMiniFat(int64_t wanted)
{
    const int64_t perSector = m_sectorSize / 4;
    const int64_t perRegular = m_sectorSize / m_miniSectorSize;
    const int64_t m = wanted - CountFree(m_miniFat);
    if (m <= 0)
        return;
    GrowFat(CeilDiv(m, perRegular) + CeilDiv(m, perSector));
    m_miniFat.resize(m_miniFat.size() + static_cast<size_t>(perSector * CeilDiv(m, perSector)), kCompoundFree);
    m_header.miniFatSectors = static_cast<uint32_t>(m_miniFat.size() / perSector);
    std::vector<int32_t> chain;
    CollectCompoundChain(m_fat, m_header.firstMiniFatSector, chain);
    while (chain.size() < m_header.miniFatSectors) {
        const int32_t sector = FirstFree(m_fat);
        if (sector < 0)
            return;
        m_fat[sector] = kCompoundEndOfChain;
        if (chain.empty())
            m_header.firstMiniFatSector = sector;
        else
            m_fat[chain.back()] = sector;
        chain.push_back(sector);
    }
}

int32_t CompoundFile::AllocateChain(int32_t kind, uint32_t bytes)
{
    const uint32_t unit = kind == kCompoundMiniChain ? m_miniSectorSize : m_sectorSize;
    const int64_t k = CeilDiv(bytes, unit);
    if (k == 0)
        return kCompoundEndOfChain;
    if (kind == kCompoundMiniChain)
        GrowMiniFat(k);
    else
        GrowFat(k);
    std::vector<int32_t>& table = kind == kCompoundMiniChain ? m_miniFat : m_fat;
    int32_t first = -1;
    int32_t last = -1;
    int64_t taken = 0;
    for (size_t i = 0; i < table.size() && taken < k; ++i) {
        if (table[i] != kCompoundFree)
            continue;
        if (last >= 0)
            table[last] = static_cast<int32_t>(i);
        else
            first = static_cast<int32_t>(i);
        last = static_cast<int32_t>(i);
        table[i] = kCompoundEndOfChain;
        ++taken;
    }
    return first;
}

bool CompoundFile::ReallocateStream(const char* name, uint32_t newSize)
{
    if (!m_open || !name || !name[0])
        return false;
    CompoundDirectoryEntry* entry = nullptr;
    for (CompoundDirectoryEntry& e : m_directory)
        if (e.nameLength != 0 && e.name[0] && NameEquals(e.name, name)) {
            entry = &e;
            break;
        }
    if (!entry)
        return false;
    const size_t entryIndex = static_cast<size_t>(entry - m_directory.data());
    const int32_t oldKind = entry->size < m_header.miniCutoff ? kCompoundMiniChain : kCompoundRegularChain;
    const int32_t oldStart = entry->start;
    FreeCompoundChain(oldKind == kCompoundMiniChain ? m_miniFat : m_fat, oldStart);
    const int32_t newKind = newSize < m_header.miniCutoff ? kCompoundMiniChain : kCompoundRegularChain;
    const int32_t newStart = AllocateChain(newKind, newSize);
    CompoundDirectoryEntry& e = m_directory[entryIndex];
    e.size = newSize;
    e.start = newStart;
    for (CompoundStream* s = m_streams; s; s = s->next) {
        if (s->kind == oldKind && s->start == oldStart && NameEquals(s->name, e.name)) {
            s->kind = newKind;
            s->start = newStart;
            return true;
        }
    }
    return false;
}

void CompoundFile::BuildMiniStream(LBuffer& out) const
{
    out.Free();
    int32_t last = -1;
    for (size_t i = m_miniFat.size(); i > 0; --i)
        if (m_miniFat[i - 1] != kCompoundFree) {
            last = static_cast<int32_t>(i - 1);
            break;
        }
    if (last < 0)
        return;
    const uint64_t length = (static_cast<uint64_t>(last) + 1) * m_miniSectorSize;
    if (!out.Allocate(static_cast<uint32_t>(length)))
        return;
    std::memset(out.data, 0, out.size);
    std::vector<int32_t> chain;
    for (const CompoundStream* s = m_streams; s; s = s->next) {
        if (s->kind != kCompoundMiniChain || !s->data.data)
            continue;
        CollectCompoundChain(m_miniFat, s->start, chain);
        uint32_t done = 0;
        for (int32_t m : chain) {
            if (done >= s->data.size)
                break;
            const uint64_t at = static_cast<uint64_t>(m) * m_miniSectorSize;
            if (at + m_miniSectorSize > out.size)
                break;
            const uint32_t n = std::min(m_miniSectorSize, s->data.size - done);
            std::memcpy(out.data + at, s->data.data + done, n);
            done += n;
        }
    }
}

void CompoundFile::FatSectorList(std::vector<int32_t>& sectors) const
{
    sectors.clear();
    const uint32_t perSector = m_sectorSize / 4;
    for (size_t i = 0; i < m_difat.size(); ++i)
        if (!IsDifatLink(i, perSector) && m_difat[i] >= 0)
            sectors.push_back(m_difat[i]);
}

bool CompoundFile::Save(const wchar_t* path, LTaskContext* task)
{
    if (!m_open)
        return false;
    // The mini stream's final chain goes into the FAT before any table is written.
    LBuffer mini;
    BuildMiniStream(mini);
    const int32_t root = RootIndex();
    if (root >= 0) {
        FreeCompoundChain(m_fat, m_directory[root].start);
        m_directory[root].start = AllocateChain(kCompoundRegularChain, mini.size);
        m_directory[root].size = mini.size;
    }

    std::vector<uint8_t> out(512, 0);
    if (m_sectorSize > 512)
        out.resize(m_sectorSize, 0);
    uint8_t* h = out.data();
    std::memcpy(h, kSignature, 8);
    Put16(h + 24, m_header.minorVersion);
    Put16(h + 26, m_header.majorVersion);
    Put16(h + 28, m_header.byteOrder);
    Put16(h + 30, m_header.sectorShift);
    Put16(h + 32, m_header.miniSectorShift);
    Put32(h + 44, m_header.fatSectors);
    Put32(h + 48, static_cast<uint32_t>(m_header.firstDirectorySector));
    Put32(h + 56, m_header.miniCutoff);
    Put32(h + 60, static_cast<uint32_t>(m_header.firstMiniFatSector));
    Put32(h + 64, m_header.miniFatSectors);
    Put32(h + 68, static_cast<uint32_t>(m_header.firstDifatSector));
    Put32(h + 72, m_header.difatSectors);
    for (uint32_t i = 0; i < kHeaderDifatEntries; ++i)
        Put32(h + 76 + 4 * i, static_cast<uint32_t>(i < m_difat.size() ? m_difat[i] : kCompoundFree));

    SectorWriter writer(out, m_sectorSize, m_fat.size());
    const uint32_t perSector = m_sectorSize / 4;
    std::vector<uint8_t> bytes;
    std::vector<int32_t> sectors;
    auto tableBytes = [&](const std::vector<int32_t>& table) {
        const size_t entries = static_cast<size_t>(CeilDiv(static_cast<int64_t>(table.size()), perSector)) * perSector;
        bytes.assign(entries * 4, 0xFF);
        for (size_t i = 0; i < table.size(); ++i)
            Put32(bytes.data() + 4 * i, static_cast<uint32_t>(table[i]));
    };
    if (!m_fat.empty()) {
        tableBytes(m_fat);
        FatSectorList(sectors);
        if (!writer.Write(bytes.data(), bytes.size(), sectors))
            return false;
    }
    if (!m_miniFat.empty()) {
        tableBytes(m_miniFat);
        CollectCompoundChain(m_fat, m_header.firstMiniFatSector, sectors);
        if (!writer.Write(bytes.data(), bytes.size(), sectors))
            return false;
    }
    if (!m_directory.empty()) {
        CollectCompoundChain(m_fat, m_header.firstDirectorySector, sectors);
        bytes.assign(sectors.size() * m_sectorSize, 0);
        const size_t fit = std::min(m_directory.size(), bytes.size() / kDirectoryEntrySize);
        for (size_t i = 0; i < fit; ++i) {
            const CompoundDirectoryEntry& e = m_directory[i];
            uint8_t* p = bytes.data() + i * kDirectoryEntrySize;
            for (uint32_t c = 0; c < e.nameLength / 2u && c < 32; ++c)
                Put16(p + 2 * c, static_cast<uint8_t>(e.name[c]));
            Put16(p + 64, e.nameLength);
            p[66] = e.type;
            p[67] = e.color;
            Put32(p + 68, static_cast<uint32_t>(e.left));
            Put32(p + 72, static_cast<uint32_t>(e.right));
            Put32(p + 76, static_cast<uint32_t>(e.child));
            Put32(p + 116, static_cast<uint32_t>(e.start));
            Put32(p + 120, e.size);
        }
        if (!writer.Write(bytes.data(), bytes.size(), sectors))
            return false;
    }
    if (task && task->IsStopRequested())
        return false;
    if (m_streams) {
        if (root >= 0 && m_directory[root].start >= 0) {
            CollectCompoundChain(m_fat, m_directory[root].start, sectors);
            if (!writer.Write(mini.data, mini.size, sectors))
                return false;
        }
        for (const CompoundStream* s = m_streams; s; s = s->next) {
            if (s->kind != kCompoundRegularChain || !s->data.data || s->data.size == 0)
                continue;
            CollectCompoundChain(m_fat, s->start, sectors);
            if (!writer.Write(s->data.data, s->data.size, sectors))
                return false;
        }
    }
    if (task && task->IsStopRequested())
        return false;
    if (m_header.difatSectors != 0 && m_difat.size() > kHeaderDifatEntries) {
        // The DIFAT's own chain: the first sector, then the sector each one names in its last slot.
        sectors.clear();
        int32_t sector = m_header.firstDifatSector;
        for (uint32_t n = 0; n < m_header.difatSectors && sector >= 0; ++n) {
            sectors.push_back(sector);
            const size_t link = kHeaderDifatEntries + (static_cast<size_t>(n) + 1) * perSector - 1;
            sector = link < m_difat.size() ? m_difat[link] : kCompoundEndOfChain;
        }
        const std::vector<int32_t> tail(m_difat.begin() + kHeaderDifatEntries, m_difat.end());
        bytes.resize(tail.size() * 4);
        for (size_t i = 0; i < tail.size(); ++i)
            Put32(bytes.data() + 4 * i, static_cast<uint32_t>(tail[i]));
        if (!writer.Write(bytes.data(), bytes.size(), sectors))
            return false;
    }
    if (out.size() > kLargestFile)
        return false;
    return SaveBufferToFile(path, out.data(), static_cast<uint32_t>(out.size()));
}
