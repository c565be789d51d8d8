// Exif metadata of saved JPEG and TIFF files: the tag lists, the reader of a file's IFD0 (with the
// Exif, GPS and Interoperability sub-IFDs it points to), the merge of new tags into a file's own and
// the writer that puts a tag list into a file.
//
// A JPEG gets a new APP1 "Exif" segment in place of its old one (at most 65,535 bytes; values that
// do not fit are dropped). A TIFF keeps every byte it had: the merged IFD0 is appended at the end of
// the file and the header's IFD0 offset is patched to it, so strips, later pages and the values of
// the file's own tags stay where they were. Every offset and count read is checked against the file.
#pragma once

#include "foundation/files/LBufferedFile.h"
#include "foundation/memory/LBuffer.h"

#include <cstdint>

enum ExifFieldType : uint16_t {
    kExifByte = 1,
    kExifAscii = 2,
    kExifShort = 3,
    kExifLong = 4,
    kExifRational = 5,
    kExifUndefined = 7,
    kExifSLong = 9,
    kExifSRational = 10,
    kExifFloat = 11,
    kExifDouble = 12,
};

// Tags the reader and writer treat specially.
enum ExifTagNumber : uint16_t {
    kExifTagProcessingSoftware = 11,
    kExifTagOrientation = 274,
    kExifTagXResolution = 282,
    kExifTagYResolution = 283,
    kExifTagSoftware = 305,
    kExifTagArtist = 315,
    kExifTagCopyright = 33432,
    kExifTagExifIfd = 34665,
    kExifTagGpsIfd = 34853,
    kExifTagInteropIfd = 40965,
    kExifTagXpComment = 0x9C9C,
    kExifTagXpAuthor = 0x9C9D,
};

// The most values one entry is read with.
constexpr uint32_t kExifMaxReadCount = 16384;

// One node of a tag list. Values are held in the byte order given by bigEndian (that of the file they
// came from; little-endian for new tags).
struct ExifTag {
    ExifTag* next = nullptr;
    uint16_t tag = 0;
    uint16_t type = 0;
    uint32_t count = 0;
    uint32_t storedOffset = 0; // the value-or-offset word as read
    LBuffer data;
    uint8_t fromFile = 0;  // read from the very file being rewritten
    uint8_t bigEndian = 0; // byte order of data
    // A from-file entry whose value is not held: written back as it was (count and stored word).
    uint8_t keepAsStored = 0;
    uint32_t fileCount = 0;     // the count as stored in the file (before the read cap)
    ExifTag* subList = nullptr; // the sub-IFD of tags 34665, 34853 and 40965
};

enum ExifContainerKind : int32_t {
    kExifContainerNone = -1,
    kExifContainerJpeg = 0, // JPEG marker stream
    kExifContainerTiff = 1, // TIFF header at offset 0
};

// A block of Exif data inside an open file: its TIFF header at base, size bytes long, and its order.
struct MetadataReader {
    LBufferedFile* file = nullptr;
    bool littleEndian = true;
    uint64_t base = 0;
    uint64_t size = 0;
};

// Two or four bytes at the file's position, big-endian; false on a short read.
bool ReadFileUInt16BE(LBufferedFile& file, uint16_t& value);
bool ReadFileUInt32BE(LBufferedFile& file, uint32_t& value);
// Four bytes at the file's position in the reader's byte order; false unless four bytes were there.
bool ReadMetadataUInt32(MetadataReader& reader, uint32_t& value);
bool ReadMetadataUInt16(MetadataReader& reader, uint16_t& value);

// The container of a file from its format code (imaging/ImageFileTypes.h) and its first bytes: TIFF
// for codes 1, 19 and 36 beginning with "II*\0" or "MM\0*" (bigEndian set from the mark), JPEG for
// code 5 beginning with FF D8, none otherwise.
ExifContainerKind DetectExifContainer(LBufferedFile& file, bool& bigEndian, int32_t code);

// The IFD0 tags of a TIFF file, or of the Exif segment of a JPEG file (found by content); null when
// there are none or the file cannot be read. Free with FreeExifTagList.
ExifTag* ReadExifTags(const wchar_t* path);
// The IFD0 tags of a block. Each IFD is read once (a pointer entry back into an IFD already read is
// kept without a sub-list), and at most 4,096 entries of the block are read in all. keepUnread keeps entries whose values are not read (unknown types, long
// UNDEFINED values) as keepAsStored tags, for rewriting the same file; *nextIfd gets IFD0's next-IFD
// offset (0 when there is none).
ExifTag* ReadExifBlock(MetadataReader& reader, bool keepUnread, bool markFromFile, uint32_t* nextIfd);

// A merged copy of both lists in ascending tag order: the file's tag wins over a new one of the same
// number, and new tags about the layout of the image data (256, 257, 273, 278, 279, 322 to 325) are
// never added. Null when both are empty or a copy fails.
ExifTag* MergeExifTags(const ExifTag* fileTags, const ExifTag* newTags);

// A new little-endian tag holding a copy of the bytes; null when it cannot be allocated.
ExifTag* NewExifTag(uint16_t tag, uint16_t type, uint32_t count, const void* bytes, uint32_t size);
// Sorts a list by ascending tag number (stable) and returns its new head.
ExifTag* SortExifTags(ExifTag* list);
const ExifTag* FindExifTag(const ExifTag* list, uint16_t tag);
// Frees one tag with its data and sub-list; FreeExifTagList a whole chain.
void FreeExifTag(ExifTag* tag);
void FreeExifTagList(ExifTag* list);

// Writes the tags into the file at path (a JPEG or TIFF that was just saved). Camera RAW files (codes
// 1 and 19) are never rewritten. The new file is written beside the old one and moved onto it, so
// any failure leaves the file untouched. False when the container cannot take metadata or a step fails.
bool WriteImageMetadata(const ExifTag* tags, const wchar_t* path);
