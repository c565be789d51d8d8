// A zip archive built byte by byte in a test: stored (uncompressed) entries with names written exactly
// as given, so that a test can make names and entry kinds no packer would write.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace docconvert_tests {

struct StoredZipEntry {
    std::string name;  // as stored, UTF-8
    std::string bytes; // content
    bool link = false; // a Unix symbolic link whose target is the content
};

inline uint32_t StoredZipCrc(const std::string& bytes)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char byte : bytes) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

inline void PutLe(std::string& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out += char((value >> (8 * i)) & 0xFF);
}

// The whole archive: local headers with their data, the central directory and its end record.
inline std::string BuildStoredZip(const std::vector<StoredZipEntry>& entries)
{
    std::string out, central;
    for (const StoredZipEntry& entry : entries) {
        const uint32_t offset = uint32_t(out.size());
        const uint32_t crc = StoredZipCrc(entry.bytes);
        const uint32_t size = uint32_t(entry.bytes.size());
        PutLe(out, 0x04034B50, 4); // local header signature
        PutLe(out, 10, 2);         // version needed
        PutLe(out, 0, 2);          // flags
        PutLe(out, 0, 2);          // method: stored
        PutLe(out, 0, 4);          // time and date
        PutLe(out, crc, 4);
        PutLe(out, size, 4); // compressed size
        PutLe(out, size, 4); // uncompressed size
        PutLe(out, uint32_t(entry.name.size()), 2);
        PutLe(out, 0, 2); // extra length
        out += entry.name;
        out += entry.bytes;

        PutLe(central, 0x02014B50, 4);                   // central header signature
        PutLe(central, entry.link ? 0x0314 : 0x0014, 2); // made by: Unix for a link, else DOS
        PutLe(central, 10, 2);                           // version needed
        PutLe(central, 0, 2);                            // flags
        PutLe(central, 0, 2);                            // method
        PutLe(central, 0, 4);                            // time and date
        PutLe(central, crc, 4);
        PutLe(central, size, 4);
        PutLe(central, size, 4);
        PutLe(central, uint32_t(entry.name.size()), 2);
        PutLe(central, 0, 2);                                // extra length
        PutLe(central, 0, 2);                                // comment length
        PutLe(central, 0, 2);                                // disk
        PutLe(central, 0, 2);                                // internal attributes
        PutLe(central, entry.link ? 0xA1FF0000u : 0x20u, 4); // external: symlink mode, else archive bit
        PutLe(central, offset, 4);
        central += entry.name;
    }
    const uint32_t centralOffset = uint32_t(out.size());
    out += central;
    PutLe(out, 0x06054B50, 4); // end record
    PutLe(out, 0, 2);
    PutLe(out, 0, 2);
    PutLe(out, uint32_t(entries.size() & 0xFFFF), 2);
    PutLe(out, uint32_t(entries.size() & 0xFFFF), 2);
    PutLe(out, uint32_t(central.size()), 4);
    PutLe(out, centralOffset, 4);
    PutLe(out, 0, 2);
    return out;
}

} // namespace docconvert_tests
