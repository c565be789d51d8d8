#include "codecs/archives/ZipLinkEntries.h"

#include <windows.h>

#include "foundation/files/FileQueries.h"
#include "foundation/files/LBufferedFile.h"
#include "foundation/memory/LBuffer.h"

#include <cstdint>

namespace {

constexpr uint32_t kEndRecordBytes = 22;
constexpr uint32_t kMaxCommentBytes = 65535;
constexpr uint32_t kLocatorBytes = 20;
constexpr uint32_t kZip64EndRecordBytes = 56;
constexpr uint32_t kDirectoryRecordBytes = 46;
// A central directory larger than this is not read (and the archive is refused).
constexpr uint64_t kMaxDirectoryBytes = 256u << 20;
constexpr uint8_t kHostUnix = 3;
constexpr uint32_t kUnixFileType = 0xF000;
constexpr uint32_t kUnixSymbolicLink = 0xA000;

uint16_t Le16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

uint32_t Le32(const uint8_t* p)
{
    return Le16(p) | (static_cast<uint32_t>(Le16(p + 2)) << 16);
}

uint64_t Le64(const uint8_t* p)
{
    return Le32(p) | (static_cast<uint64_t>(Le32(p + 4)) << 32);
}

bool IsSignature(const uint8_t* p, uint8_t third, uint8_t fourth)
{
    return p[0] == 'P' && p[1] == 'K' && p[2] == third && p[3] == fourth;
}

bool ReadAt(LBufferedFile& file, uint64_t offset, void* out, uint32_t count)
{
    return file.Seek(offset) && file.Read(out, count) == count;
}

bool IsLinkRecord(const uint8_t* record)
{
    const uint8_t host = record[5]; // the high byte of "version made by"
    const uint32_t external = Le32(record + 38);
    return (host == kHostUnix && ((external >> 16) & kUnixFileType) == kUnixSymbolicLink) ||
           (external & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

} // namespace

ZipLinkScan ScanZipForLinkEntries(const wchar_t* archivePath)
{
    LBufferedFile file;
    if (!archivePath || !file.OpenRead(archivePath))
        return ZipLinkScan::Unreadable;
    const uint64_t size = GetFileSizeOfPath(archivePath);
    if (size < kEndRecordBytes)
        return ZipLinkScan::Unreadable;

    // The last end record whose comment fits the file.
    const uint32_t tailBytes =
            static_cast<uint32_t>(size < kEndRecordBytes + kMaxCommentBytes ? size : kEndRecordBytes + kMaxCommentBytes);
    LBuffer tail;
    if (!tail.Allocate(tailBytes) || !ReadAt(file, size - tailBytes, tail.data, tailBytes))
        return ZipLinkScan::Unreadable;
    int64_t found = -1;
    for (int64_t at = int64_t(tailBytes) - kEndRecordBytes; at >= 0 && found < 0; --at) {
        const uint8_t* p = tail.data + at;
        if (IsSignature(p, 5, 6) && uint64_t(at) + kEndRecordBytes + Le16(p + 20) <= tailBytes)
            found = at;
    }
    if (found < 0)
        return ZipLinkScan::Unreadable;
    const uint8_t* end = tail.data + found;
    const uint64_t endAt = size - tailBytes + uint64_t(found);
    uint64_t entries = Le16(end + 10);
    uint64_t directoryBytes = Le32(end + 12);
    uint64_t directoryEnd = endAt;
    if (entries == 0xFFFF || directoryBytes == 0xFFFFFFFF || Le32(end + 16) == 0xFFFFFFFF) {
        // ZIP64: the locator right before the end record names the ZIP64 end record.
        uint8_t locator[kLocatorBytes];
        uint8_t record[kZip64EndRecordBytes];
        if (endAt < kLocatorBytes || !ReadAt(file, endAt - kLocatorBytes, locator, kLocatorBytes) ||
            !IsSignature(locator, 6, 7))
            return ZipLinkScan::Unreadable;
        const uint64_t recordAt = Le64(locator + 8);
        if (recordAt > endAt - kLocatorBytes || endAt - kLocatorBytes - recordAt < kZip64EndRecordBytes ||
            !ReadAt(file, recordAt, record, kZip64EndRecordBytes) || !IsSignature(record, 6, 6))
            return ZipLinkScan::Unreadable;
        entries = Le64(record + 32);
        directoryBytes = Le64(record + 40);
        directoryEnd = recordAt;
    }
    if (directoryBytes > directoryEnd || directoryBytes > kMaxDirectoryBytes)
        return ZipLinkScan::Unreadable;
    if (directoryBytes == 0)
        return entries == 0 ? ZipLinkScan::NoLinks : ZipLinkScan::Unreadable;

    LBuffer directory;
    if (!directory.Allocate(static_cast<uint32_t>(directoryBytes)) ||
        !ReadAt(file, directoryEnd - directoryBytes, directory.data, static_cast<uint32_t>(directoryBytes)))
        return ZipLinkScan::Unreadable;
    // Every record, up to what follows them (a digital signature record) or the end.
    uint64_t at = 0;
    uint64_t seen = 0;
    while (at + kDirectoryRecordBytes <= directoryBytes && IsSignature(directory.data + at, 1, 2)) {
        const uint8_t* record = directory.data + at;
        if (IsLinkRecord(record))
            return ZipLinkScan::HasLinks;
        at += kDirectoryRecordBytes + uint64_t(Le16(record + 28)) + Le16(record + 30) + Le16(record + 32);
        ++seen;
    }
    // The end record's count (16 bits without ZIP64) must agree with the records walked.
    const bool countAgrees = directoryEnd != endAt ? seen == entries : (seen & 0xFFFF) == entries;
    return at <= directoryBytes && countAgrees ? ZipLinkScan::NoLinks : ZipLinkScan::Unreadable;
}
