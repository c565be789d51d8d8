// Builds small compound files byte by byte for the readers' tests. Layout: the FAT sectors first
// (sectors 0 to fatSectors - 1), then the directory, the mini FAT, the mini stream and the regular
// streams, so a test knows where each field lies and can damage it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace compound_fixture {

struct Entry {
    std::string name;
    std::string bytes;
    uint8_t type = 2; // 1 storage, 2 stream
    int32_t left = -1;
    int32_t right = -1;
    int32_t child = -1;
};

struct Layout {
    int version = 3;
    // Entry 0 is the root; its child is rootChild (1, the first entry, by default).
    std::vector<Entry> entries;
    int32_t rootChild = 1;
    uint32_t fatSectors = 1;
    bool miniFat = true; // false: no mini FAT at all (the header's first mini FAT sector -2)
};

inline void Put16(std::string& s, size_t at, uint32_t v)
{
    s[at] = char(v & 0xFF);
    s[at + 1] = char((v >> 8) & 0xFF);
}

inline void Put32(std::string& s, size_t at, uint32_t v)
{
    Put16(s, at, v);
    Put16(s, at + 2, v >> 16);
}

inline uint32_t Get32(const std::string& s, size_t at)
{
    return uint32_t(uint8_t(s[at])) | uint32_t(uint8_t(s[at + 1])) << 8 | uint32_t(uint8_t(s[at + 2])) << 16 |
           uint32_t(uint8_t(s[at + 3])) << 24;
}

struct Built {
    std::string bytes;
    uint32_t sectorSize = 512;
    uint32_t directorySector = 0;
    uint32_t miniFatSector = 0;
    std::vector<int32_t> starts; // per entry (root first)

    size_t SectorOffset(uint32_t n) const { return (size_t(n) + 1) * sectorSize; }
    size_t EntryOffset(uint32_t index) const
    {
        return SectorOffset(directorySector + index / (sectorSize / 128)) + (index % (sectorSize / 128)) * 128;
    }
    size_t FatOffset(uint32_t entry) const
    {
        return SectorOffset(entry / (sectorSize / 4)) + (entry % (sectorSize / 4)) * 4;
    }
};

inline Built Build(const Layout& layout)
{
    Built b;
    const uint32_t ss = layout.version == 4 ? 4096 : 512;
    b.sectorSize = ss;
    const uint32_t perSector = ss / 4;
    const size_t entryCount = layout.entries.size() + 1;
    const uint32_t dirSectors = uint32_t((entryCount + ss / 128 - 1) / (ss / 128));
    std::vector<int32_t> fat(size_t(layout.fatSectors) * perSector, -1);
    uint32_t next = 0;
    for (uint32_t i = 0; i < layout.fatSectors; ++i)
        fat[next++] = -3;
    auto chain = [&](uint32_t count) {
        const uint32_t first = next;
        for (uint32_t i = 0; i < count; ++i, ++next)
            fat[next] = i + 1 < count ? int32_t(next + 1) : -2;
        return count ? int32_t(first) : -2;
    };
    b.directorySector = uint32_t(chain(dirSectors));
    b.miniFatSector = layout.miniFat ? uint32_t(chain(1)) : uint32_t(-2);

    // Small streams go into the mini stream one after the other.
    std::string mini;
    std::vector<int32_t> miniFat(perSector, -1);
    b.starts.assign(entryCount, 0);
    for (size_t i = 0; i < layout.entries.size(); ++i) {
        const Entry& e = layout.entries[i];
        if (e.type != 2 || e.bytes.empty() || e.bytes.size() >= 4096)
            continue;
        const uint32_t count = uint32_t((e.bytes.size() + 63) / 64);
        const uint32_t first = uint32_t(mini.size() / 64);
        for (uint32_t k = 0; k < count; ++k)
            miniFat[first + k] = k + 1 < count ? int32_t(first + k + 1) : -2;
        b.starts[i + 1] = int32_t(first);
        std::string padded = e.bytes;
        padded.resize(size_t(count) * 64, '\0');
        mini += padded;
    }
    b.starts[0] = chain(uint32_t((mini.size() + ss - 1) / ss));
    const int32_t miniStart = b.starts[0];
    for (size_t i = 0; i < layout.entries.size(); ++i) {
        const Entry& e = layout.entries[i];
        if (e.type == 2 && e.bytes.size() >= 4096)
            b.starts[i + 1] = chain(uint32_t((e.bytes.size() + ss - 1) / ss));
    }
    const uint32_t sectors = next;
    b.bytes.assign(size_t(sectors + 1) * ss, '\0');
    std::string& s = b.bytes;
    const uint8_t signature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    for (int i = 0; i < 8; ++i)
        s[i] = char(signature[i]);
    Put16(s, 24, 0x3E);
    Put16(s, 26, layout.version == 4 ? 4 : 3);
    Put16(s, 28, 0xFFFE);
    Put16(s, 30, layout.version == 4 ? 12 : 9);
    Put16(s, 32, 6);
    Put32(s, 44, layout.fatSectors);
    Put32(s, 48, b.directorySector);
    Put32(s, 56, 4096);
    Put32(s, 60, b.miniFatSector);
    Put32(s, 64, layout.miniFat ? 1 : 0);
    Put32(s, 68, uint32_t(-2));
    for (uint32_t i = 0; i < 109; ++i)
        Put32(s, 76 + 4 * i, i < layout.fatSectors ? i : uint32_t(-1));
    for (size_t i = 0; i < fat.size(); ++i)
        Put32(s, b.FatOffset(uint32_t(i)), uint32_t(fat[i]));
    if (layout.miniFat)
        for (uint32_t i = 0; i < perSector; ++i)
            Put32(s, b.SectorOffset(b.miniFatSector) + 4 * i, uint32_t(miniFat[i]));
    auto writeEntry = [&](size_t index, const std::string& name, uint8_t type, int32_t left, int32_t right,
                          int32_t child, int32_t start, uint32_t size) {
        const size_t at = b.EntryOffset(uint32_t(index));
        for (size_t c = 0; c < name.size(); ++c)
            Put16(s, at + 2 * c, uint8_t(name[c]));
        Put16(s, at + 64, uint32_t(name.size() * 2 + 2));
        s[at + 66] = char(type);
        s[at + 67] = 1;
        Put32(s, at + 68, uint32_t(left));
        Put32(s, at + 72, uint32_t(right));
        Put32(s, at + 76, uint32_t(child));
        Put32(s, at + 116, uint32_t(start));
        Put32(s, at + 120, size);
    };
    writeEntry(0, "Root Entry", 5, -1, -1, layout.rootChild, miniStart, uint32_t(mini.size()));
    for (size_t i = 0; i < layout.entries.size(); ++i) {
        const Entry& e = layout.entries[i];
        writeEntry(i + 1, e.name, e.type, e.left, e.right, e.child, e.type == 2 ? b.starts[i + 1] : 0,
                   e.type == 2 ? uint32_t(e.bytes.size()) : 0);
    }
    if (miniStart >= 0)
        s.replace(b.SectorOffset(uint32_t(miniStart)), mini.size(), mini);
    for (size_t i = 0; i < layout.entries.size(); ++i) {
        const Entry& e = layout.entries[i];
        if (e.type == 2 && e.bytes.size() >= 4096)
            s.replace(b.SectorOffset(uint32_t(b.starts[i + 1])), e.bytes.size(), e.bytes);
    }
    return b;
}

// A plain layout: the streams as a chain of right siblings under the root.
inline Layout Streams(std::vector<std::pair<std::string, std::string>> streams, int version = 3)
{
    Layout layout;
    layout.version = version;
    for (size_t i = 0; i < streams.size(); ++i) {
        Entry e;
        e.name = streams[i].first;
        e.bytes = streams[i].second;
        e.right = i + 1 < streams.size() ? int32_t(i + 2) : -1;
        layout.entries.push_back(e);
    }
    return layout;
}

} // namespace compound_fixture
