#include "codecs/archives/ZipLinkEntries.h"

#include <windows.h>

#include "foundation/files/FileQueries.h"
#include "foundation/files/LBufferedFile.h"
#include "foundation/memory/LBuffer.h"

#include <cstdint>

namespace {

constexpr uint32_t kZipEndRecordBytes = 22;
constexpr uint32_t kZipMaxCommentBytes = 65535;
constexpr uint32_t kZip64LocatorBytes = 20;
constexpr uint32_t kZip64EndRecordBytes = 56;
constexpr uint32_t kZipDirectoryRecordBytes = 46;
// A central directory larger than this is not read (and the archive is refused).
constexpr uint64_t kZipMaxDirectoryBytes = 256u << 20;
constexpr uint8_t kZipHostUnix = 3;
constexpr uint32_t kZipUnixFileType = 0xF000;
constexpr uint32_t kZipUnixSymbolicLink = 0xA000;

uint16_t ZipLe16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

uint32_t ZipLe32(const uint8_t* p)
{
    return ZipLe16(p) | (static_cast<uint32_t>(ZipLe16(p + 2)) << 16);
}

uint64_t ZipLe64(const uint8_t* p)
{
    return ZipLe32(p) | (static_cast<uint64_t>(ZipLe32(p + 4)) << 32);
}

bool IsZipSignature(const uint8_t* p, uint8_t third, uint8_t fourth)
{
    return p[0] == 'P' && p[1] == 'K' && p[2] == third && p[3] == fourth;
}

bool ZipReadAt(LBufferedFile& file, uint64_t offset, void* out, uint32_t count)
{
    return file.Seek(offset) && file.Read(out, count) == count;
}

bool IsZipLinkRecord(const uint8_t* record)
{
    const uint8_t host = record[5]; // the high byte of "version made by"
    const uint32_t external = ZipLe32(record + 38);
    return (host == kZipHostUnix && ((external >> 16) & kZipUnixFileType) == kZipUnixSymbolicLink) ||
           (external & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

} // namespace

ZipLinkScan ScanZipForLinkEntries(const wchar_t* archivePath)
{
    LBufferedFile file;
    if (!archivePath || !file.OpenRead(archivePath))
        return ZipLinkScan::Unreadable;
    const uint64_t size = GetFileSizeOfPath(archivePath);
    if (size < kZipEndRecordBytes)
        return ZipLinkScan::Unreadable;

    // The last end record whose comment fits the file.
    const uint32_t tailBytes = static_cast<uint32_t>(
            size < kZipEndRecordBytes + kZipMaxCommentBytes ? size : kZipEndRecordBytes + kZipMaxCommentBytes);
    LBuffer tail;
    if (!tail.Allocate(tailBytes) || !ZipReadAt(file, size - tailBytes, tail.data, tailBytes))
        return ZipLinkScan::Unreadable;
    int64_t found = -1;
    for (int64_t at = int64_t(tailBytes) - kZipEndRecordBytes; at >= 0 && found < 0; --at) {
        const uint8_t* p = tail.data + at;
        if (IsZipSignature(p, 5, 6) && uint64_t(at) + kZipEndRecordBytes + ZipLe16(p + 20) <= tailBytes)
            found = at;
    }
    if (found < 0)
        return ZipLinkScan::Unreadable;
    const uint8_t* end = tail.data + found;
    const uint64_t endAt = size - tailBytes + uint64_t(found);
    uint64_t entries = ZipLe16(end + 10);
    uint64_t directoryBytes = ZipLe32(end + 12);
    uint64_t directoryEnd = endAt;
    if (entries == 0xFFFF || directoryBytes == 0xFFFFFFFF || ZipLe32(end + 16) == 0xFFFFFFFF) {
        // ZIP64: the locator right before the end record names the ZIP64 end record.
        uint8_t locator[kZip64LocatorBytes];
        uint8_t record[kZip64EndRecordBytes];
        if (endAt < kZip64LocatorBytes || !ZipReadAt(file, endAt - kZip64LocatorBytes, locator, kZip64LocatorBytes) ||
            !IsZipSignature(locator, 6, 7))
            return ZipLinkScan::Unreadable;
        const uint64_t recordAt = ZipLe64(locator + 8);
        if (recordAt > endAt - kZip64LocatorBytes || endAt - kZip64LocatorBytes - recordAt < kZip64EndRecordBytes ||
            !ZipReadAt(file, recordAt, record, kZip64EndRecordBytes) || !IsZipSignature(record, 6, 6))
            return ZipLinkScan::Unreadable;
        entries = ZipLe64(record + 32);
        directoryBytes = ZipLe64(record + 40);
        directoryEnd = recordAt;
    }
    if (directoryBytes > directoryEnd || directoryBytes > kZipMaxDirectoryBytes)
        return ZipLinkScan::Unreadable;
    if (directoryBytes == 0)
        return entries == 0 ? ZipLinkScan::NoLinks : ZipLinkScan::Unreadable;

    LBuffer directory;
    if (!directory.Allocate(static_cast<uint32_t>(directoryBytes)) ||
        !ZipReadAt(file, directoryEnd - directoryBytes, directory.data, static_cast<uint32_t>(directoryBytes)))
        return ZipLinkScan::Unreadable;
    // Every record, up to what follows them (a digital signature record) or the end.
    uint64_t at = 0;
    uint64_t seen = 0;
    while (at + kZipDirectoryRecordBytes <= directoryBytes && IsZipSignature(directory.data + at, 1, 2)) {
        const uint8_t* record = directory.data + at;
        if (IsZipLinkRecord(record))
            return ZipLinkScan::HasLinks;
        at += kZipDirectoryRecordBytes + uint64_t(ZipLe16(record + 28)) + ZipLe16(record + 30) + ZipLe16(record + 32);
        ++seen;
    }
    // The end record's count (16 bits without ZIP64) must agree with the records walked.
    const bool countAgrees = directoryEnd != endAt ? seen == entries : (seen & 0xFFFF) == entries;
    return at <= directoryBytes && countAgrees ? ZipLinkScan::NoLinks : ZipLinkScan::Unreadable;
}
