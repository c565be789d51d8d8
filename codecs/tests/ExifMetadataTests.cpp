// Fixtures (codecs/tests/data):
//   exif-old.jpg  convert -size 16x8 gradient:red-blue -quality 90 exif-old.jpg;
//                 exiftool -Artist="Old Artist" -UserComment="old comment" exif-old.jpg
//                 (JFIF APP0, then a big-endian Exif APP1 with an Exif sub-IFD)
//   pages-mm.tif  convert -size 12x6 xc:green -size 10x4 xc:yellow -depth 8 -endian MSB -compress none
//                 pages-mm.tif; exiftool -UserComment="kept comment" -Software="Fixture" pages-mm.tif
//   pages.tif     three little-endian pages (100x10, 200x20, 150x30)
#include "codecs/ExifMetadata.h"
#include "codecs/ImageMetadataTags.h"
#include "testsupport/ImageCodecsSession.h"
#include "imaging/LImage.h"
#include "imaging/LImageMetadata.h"
#include "imaging/PixelFormat.h"
#include "testsupport/ScratchFolder.h"
#include "testsupport/TestDataFiles.h"

#include <gtest/gtest.h>
#include <windows.h>
#include <gdiplus.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

namespace {

const bool kImageCodecsExifMetadata = RegisterImageCodecsSession();

std::string TagText(const ExifTag* list, uint16_t number)
{
    const ExifTag* tag = FindExifTag(list, number);
    if (!tag || !tag->data.size)
        return "<none>";
    return std::string(reinterpret_cast<const char*>(tag->data.data),
                       strnlen(reinterpret_cast<const char*>(tag->data.data), tag->data.size));
}

// The Exif sub-IFD's UserComment without its 8-byte character-code prefix.
std::string UserComment(const ExifTag* list)
{
    const ExifTag* exif = FindExifTag(list, kExifTagExifIfd);
    const ExifTag* comment = exif ? FindExifTag(exif->subList, 37510) : nullptr;
    if (!comment || comment->data.size < 8)
        return "<none>";
    return std::string(reinterpret_cast<const char*>(comment->data.data) + 8, comment->data.size - 8);
}

uint32_t CountGdiplusPages(const std::wstring& path)
{
    Gdiplus::GpImage* image = nullptr;
    if (Gdiplus::DllExports::GdipLoadImageFromFile(path.c_str(), &image) != Gdiplus::Ok)
        return 0;
    const GUID pageDimension = {0x7462dc86, 0x6180, 0x4c7e, {0x8e, 0x3f, 0xee, 0x73, 0x33, 0xa7, 0xa4, 0x83}};
    UINT pages = 0;
    Gdiplus::DllExports::GdipImageGetFrameCount(image, &pageDimension, &pages);
    Gdiplus::DllExports::GdipDisposeImage(image);
    return pages;
}

// IFD0 of a TIFF file with the entries whose values are not read kept, as the rewrite reads it.
ExifTag* ReadKeepingAll(const std::wstring& path, uint64_t size)
{
    LBufferedFile file;
    if (!file.OpenRead(path.c_str()))
        return nullptr;
    MetadataReader reader;
    reader.file = &file;
    reader.size = size;
    return ReadExifBlock(reader, true, false, nullptr);
}

void Put16ExifMetadata(std::string& bytes, size_t at, uint16_t value)
{
    bytes[at] = static_cast<char>(value);
    bytes[at + 1] = static_cast<char>(value >> 8);
}

void Put32ExifMetadata(std::string& bytes, size_t at, uint32_t value)
{
    Put16ExifMetadata(bytes, at, static_cast<uint16_t>(value));
    Put16ExifMetadata(bytes, at + 2, static_cast<uint16_t>(value >> 16));
}

using ExifEntryList = std::vector<std::array<uint32_t, 4>>;

// A little-endian TIFF header with an IFD0 of the given entries at 8 and filler after it.
std::string TiffWithEntries(const ExifEntryList& entries, size_t filler)
{
    std::string bytes(8 + 2 + 12 * entries.size() + 4 + filler, '\0');
    bytes[0] = 'I';
    bytes[1] = 'I';
    Put16ExifMetadata(bytes, 2, 42);
    Put32ExifMetadata(bytes, 4, 8);
    Put16ExifMetadata(bytes, 8, static_cast<uint16_t>(entries.size()));
    size_t at = 10;
    for (const auto& entry : entries) {
        Put16ExifMetadata(bytes, at, static_cast<uint16_t>(entry[0]));
        Put16ExifMetadata(bytes, at + 2, static_cast<uint16_t>(entry[1]));
        Put32ExifMetadata(bytes, at + 4, entry[2]);
        Put32ExifMetadata(bytes, at + 8, entry[3]);
        at += 12;
    }
    for (size_t i = at + 4; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>('a' + i % 26);
    return bytes;
}

class ExifMetadata : public ScratchFolderTest {
protected:
    std::wstring CopyFixture(const wchar_t* name, const wchar_t* as)
    {
        const std::string bytes = ReadTestDataFile(name);
        EXPECT_FALSE(bytes.empty()) << "set QUORVEL_TEST_DATA";
        return WriteScratchFile(as, bytes);
    }
};

TEST_F(ExifMetadata, JpegGetsNewSegmentInPlaceOfTheOldAndKeepsEveryOtherByte)
{
    const std::wstring path = CopyFixture(L"exif-old.jpg", L"photo.jpg");
    const std::string before = ReadWholeFile(path);
    // The old APP1 segment follows the 18-byte APP0 segment.
    ASSERT_EQ('\xE1', before[21]);
    const size_t oldEnd = 20 + 2 + ((static_cast<uint8_t>(before[22]) << 8) | static_cast<uint8_t>(before[23]));

    LImageMetadata metadata;
    metadata.Set(L"XPAUTHOR", L"Jane Doe");
    metadata.Set(L"COPYRIGHT", L"(c) Jane");
    ASSERT_TRUE(metadata.SetTag(270, kExifAscii, 5, "desc", 5));
    ASSERT_TRUE(metadata.SetTag(kExifTagExifIfd, kExifLong, 1, "\x10\0\0\0", 4)); // the writer's own: skipped
    ASSERT_TRUE(metadata.WriteToFile(path.c_str()));

    const std::string after = ReadWholeFile(path);
    EXPECT_EQ(before.substr(0, 20), after.substr(0, 20));
    ASSERT_EQ('\xE1', after[21]);
    const size_t newEnd = 20 + 2 + ((static_cast<uint8_t>(after[22]) << 8) | static_cast<uint8_t>(after[23]));
    EXPECT_EQ(before.substr(oldEnd), after.substr(newEnd));

    ExifTag* tags = ReadExifTags(path.c_str());
    EXPECT_EQ("Jane Doe", TagText(tags, kExifTagArtist));
    EXPECT_EQ("(c) Jane", TagText(tags, kExifTagCopyright));
    EXPECT_EQ("Quorvel graphic design editor", TagText(tags, kExifTagSoftware));
    EXPECT_EQ("desc", TagText(tags, 270));
    EXPECT_EQ(nullptr, FindExifTag(tags, kExifTagExifIfd)); // nothing of the old segment is merged into a JPEG
    const ExifTag* xpAuthor = FindExifTag(tags, kExifTagXpAuthor);
    ASSERT_NE(nullptr, xpAuthor);
    EXPECT_EQ(18u, xpAuthor->count); // UTF-16LE with its terminator
    FreeExifTagList(tags);

    LImage image;
    ASSERT_TRUE(LImage::LoadFile(path.c_str(), image));
    EXPECT_EQ(16, image.format.width);
}

TEST_F(ExifMetadata, SavedJpegAndTiffFilesCarryTheTags)
{
    LImage image;
    image.Create(kPixelFormatBGR24, 6, 4);
    ASSERT_TRUE(image.IsValid());
    memset(image.GetPixels(), 0x80, static_cast<size_t>(image.rowStride0) * 4);
    for (const wchar_t* name : {L"saved.jpg", L"saved.tif", L"saved.png"}) {
        SCOPED_TRACE(name);
        const std::wstring path = PathOf(name);
        ASSERT_TRUE(LImage::SaveToFile(image, path.c_str()));
        const bool carries = wcscmp(name, L"saved.png") != 0;
        LImageMetadata metadata;
        metadata.Set(L"XPAUTHOR", L"Jane Doe");
        metadata.Set(L"COPYRIGHT", L"(c) Jane");
        const std::string saved = ReadWholeFile(path);
        EXPECT_EQ(carries, metadata.WriteToFile(path.c_str()));
        if (!carries) {
            EXPECT_EQ(saved, ReadWholeFile(path));
            continue;
        }
        ExifTag* tags = ReadExifTags(path.c_str());
        EXPECT_EQ("Jane Doe", TagText(tags, kExifTagArtist));
        EXPECT_EQ("(c) Jane", TagText(tags, kExifTagCopyright));
        FreeExifTagList(tags);
        LImage loaded;
        ASSERT_TRUE(LImage::LoadFile(path.c_str(), loaded));
        EXPECT_EQ(6, loaded.format.width);
    }
}

TEST_F(ExifMetadata, JpegWithoutAppSegmentsGetsTheSegmentAfterSoi)
{
    const std::string tail("\xFF\xFE\x00\x04hi\xFF\xD9", 8);
    const std::wstring path = WriteScratchFile(L"bare.jpg", std::string("\xFF\xD8", 2) + tail);
    ExifTag* tags = NewExifTag(kExifTagCopyright, kExifAscii, 2, "C", 2);
    tags->next = NewExifTag(kExifTagArtist, kExifAscii, 2, "A", 2); // out of order: written sorted
    ASSERT_TRUE(WriteImageMetadata(tags, path.c_str()));
    FreeExifTagList(tags);
    const std::string after = ReadWholeFile(path);
    ExifTag* read = ReadExifTags(path.c_str());
    ASSERT_TRUE(read && read->next);
    EXPECT_EQ(kExifTagArtist, read->tag);
    EXPECT_EQ(kExifTagCopyright, read->next->tag);
    FreeExifTagList(read);
    ASSERT_GT(after.size(), 12u);
    EXPECT_EQ(std::string("\xFF\xD8\xFF\xE1", 4), after.substr(0, 4));
    EXPECT_EQ(std::string("Exif\0\0II", 8), after.substr(6, 8));
    EXPECT_EQ(tail, after.substr(after.size() - tail.size()));
}

TEST_F(ExifMetadata, JpegSegmentStaysWithinItsLimitByDroppingWhatDoesNotFit)
{
    const std::wstring path = CopyFixture(L"exif-old.jpg", L"big.jpg");
    LImageMetadata metadata;
    metadata.Set(L"XPAUTHOR", L"Jane");
    metadata.Set(L"COPYRIGHT", std::wstring(70000, L'c').c_str());
    ASSERT_TRUE(metadata.WriteToFile(path.c_str()));
    const std::string after = ReadWholeFile(path);
    ExifTag* tags = ReadExifTags(path.c_str());
    EXPECT_EQ("Jane", TagText(tags, kExifTagArtist));
    const ExifTag* copyright = FindExifTag(tags, kExifTagCopyright);
    EXPECT_TRUE(!copyright || copyright->count == 0);
    FreeExifTagList(tags);
    LImage image;
    EXPECT_TRUE(LImage::LoadFile(path.c_str(), image));
}

TEST_F(ExifMetadata, TiffKeepsItsPagesBytesAndTagsInBothByteOrders)
{
    for (const wchar_t* fixture : {L"pages-mm.tif", L"pages.tif"}) {
        SCOPED_TRACE(fixture);
        const std::wstring path = CopyFixture(fixture, L"pages.tif");
        const std::string before = ReadWholeFile(path);
        const uint32_t pages = CountGdiplusPages(path);
        ASSERT_GE(pages, 2u);
        ExifTag* old = ReadExifTags(path.c_str());
        ASSERT_NE(nullptr, old);

        LImageMetadata metadata;
        metadata.Set(L"XPAUTHOR", L"Jane Doe");
        metadata.Set(L"COPYRIGHT", L"(c) Jane");
        metadata.Set(L"SOFTWARE", L"New software");
        const uint32_t width = 1;
        metadata.SetTag(256, kExifLong, 1, &width, 4); // the image layout is never taken from new tags
        ASSERT_TRUE(metadata.WriteToFile(path.c_str()));

        const std::string after = ReadWholeFile(path);
        ASSERT_GT(after.size(), before.size());
        EXPECT_EQ(before.substr(0, 4), after.substr(0, 4));
        EXPECT_EQ(before.substr(8), after.substr(8, before.size() - 8));
        EXPECT_EQ(pages, CountGdiplusPages(path));

        ExifTag* tags = ReadExifTags(path.c_str());
        EXPECT_EQ("Jane Doe", TagText(tags, kExifTagArtist));
        EXPECT_EQ("(c) Jane", TagText(tags, kExifTagCopyright));
        const ExifTag* oldWidth = FindExifTag(old, 256);
        const ExifTag* newWidth = FindExifTag(tags, 256);
        ASSERT_TRUE(oldWidth && newWidth);
        EXPECT_EQ(0, memcmp(oldWidth->data.data, newWidth->data.data, oldWidth->data.size));
        if (FindExifTag(old, kExifTagSoftware)) { // the file's own value wins
            EXPECT_EQ(TagText(old, kExifTagSoftware), TagText(tags, kExifTagSoftware));
        }
        EXPECT_EQ(UserComment(old), UserComment(tags));
        FreeExifTagList(old);
        FreeExifTagList(tags);

        LImage image;
        ASSERT_TRUE(LImage::LoadFile(path.c_str(), image));
        EXPECT_GT(image.format.width, 0);
    }
}

TEST_F(ExifMetadata, ReaderCapsCountsAndAppliesItsRules)
{
    // Entries in tag order; values out of line start at 8 + 2 + 12 x 6 + 4 = 86.
    const std::string bytes = TiffWithEntries(
            {
                    {274, kExifShort, 1, 6},           // orientation: set to normal
                    {282, kExifRational, 1, 0},        // resolution at offset 0: dropped
                    {315, kExifAscii, 3, 0x00004241},  // "AB\0" stored reversed: read the other way
                    {700, kExifByte, 100000, 86},      // read with 16,384 values
                    {37500, kExifUndefined, 100, 86},  // long UNDEFINED value: dropped
                    {50706, kExifByte, 4, 0x01020304}, // the private DNG range: dropped
            },
            20000);
    const std::wstring path = WriteScratchFile(L"rules.tif", bytes);
    ExifTag* tags = ReadExifTags(path.c_str());
    const ExifTag* orientation = FindExifTag(tags, kExifTagOrientation);
    ASSERT_NE(nullptr, orientation);
    EXPECT_EQ(1, orientation->data.data[0]);
    EXPECT_EQ(nullptr, FindExifTag(tags, 282));
    EXPECT_EQ("AB", TagText(tags, kExifTagArtist));
    const ExifTag* capped = FindExifTag(tags, 700);
    ASSERT_NE(nullptr, capped);
    EXPECT_EQ(kExifMaxReadCount, capped->count);
    EXPECT_EQ(kExifMaxReadCount, capped->data.size);
    EXPECT_EQ(bytes.substr(86, 16), std::string(reinterpret_cast<const char*>(capped->data.data), 16));
    EXPECT_EQ(nullptr, FindExifTag(tags, 37500));
    EXPECT_EQ(nullptr, FindExifTag(tags, 50706));
    FreeExifTagList(tags);

    // Rewriting the same file keeps the capped entry's full count and its bytes in place.
    ExifTag* added = NewExifTag(kExifTagCopyright, kExifAscii, 2, "C", 2);
    ASSERT_TRUE(WriteImageMetadata(added, path.c_str()));
    FreeExifTagList(added);
    tags = ReadExifTags(path.c_str());
    capped = FindExifTag(tags, 700);
    ASSERT_NE(nullptr, capped);
    EXPECT_EQ(100000u, capped->fileCount);
    EXPECT_EQ(86u, capped->storedOffset);
    EXPECT_EQ("C", TagText(tags, kExifTagCopyright));
    FreeExifTagList(tags);
    tags = ReadKeepingAll(path, ReadWholeFile(path).size());
    const ExifTag* unread = FindExifTag(tags, 37500); // kept as it was, though not read
    ASSERT_NE(nullptr, unread);
    EXPECT_EQ(100u, unread->fileCount);
    EXPECT_EQ(86u, unread->storedOffset);
    FreeExifTagList(tags);
}

// Tags in a list and all its sub-lists.
size_t CountExifTags(const ExifTag* list)
{
    size_t count = 0;
    for (; list; list = list->next)
        count += 1 + CountExifTags(list->subList);
    return count;
}

TEST_F(ExifMetadata, PointersBackIntoIfdsAlreadyReadAreNotFollowed)
{
    // 1.2 KB: IFD0 of 100 Exif, GPS and Interoperability pointers, every one pointing at IFD0 itself
    // (followed each time, they cost 100 + 100^2 + 100^3 entries).
    ExifEntryList selfPointers;
    const uint16_t pointerTags[] = {kExifTagExifIfd, kExifTagGpsIfd, kExifTagInteropIfd};
    for (uint32_t i = 0; i < 100; ++i)
        selfPointers.push_back({pointerTags[i % 3], kExifLong, 1, 8});
    const std::string loop = TiffWithEntries(selfPointers, 0);
    ExifTag* tags = ReadExifTags(WriteScratchFile(L"loop.tif", loop).c_str());
    EXPECT_EQ(100u, CountExifTags(tags)) << "IFD0 once, without sub-lists";
    FreeExifTagList(tags);

    // IFD0 -> Exif IFD at 26, whose pointers lead back to IFD0 and to itself; its other entry is read.
    const uint32_t exifIfd = 8 + 2 + 12 + 4;
    std::string cycle = TiffWithEntries({{kExifTagExifIfd, kExifLong, 1, exifIfd}}, 2 + 12 * 3 + 4);
    Put16ExifMetadata(cycle, exifIfd, 3);
    const uint32_t entries[3][4] = {{kExifTagInteropIfd, kExifLong, 1, 8},
                                    {kExifTagExifIfd, kExifLong, 1, exifIfd},
                                    {kExifTagArtist, kExifAscii, 2, 'E'}};
    for (uint32_t i = 0; i < 3; ++i) {
        Put16ExifMetadata(cycle, exifIfd + 2 + 12 * i, static_cast<uint16_t>(entries[i][0]));
        Put16ExifMetadata(cycle, exifIfd + 4 + 12 * i, static_cast<uint16_t>(entries[i][1]));
        Put32ExifMetadata(cycle, exifIfd + 6 + 12 * i, entries[i][2]);
        Put32ExifMetadata(cycle, exifIfd + 10 + 12 * i, entries[i][3]);
    }
    Put32ExifMetadata(cycle, exifIfd + 2 + 36, 0);
    tags = ReadExifTags(WriteScratchFile(L"cycle.tif", cycle).c_str());
    const ExifTag* exif = FindExifTag(tags, kExifTagExifIfd);
    ASSERT_NE(nullptr, exif);
    EXPECT_EQ(4u, CountExifTags(tags));
    EXPECT_EQ("E", TagText(exif->subList, kExifTagArtist));
    for (const ExifTag* sub = exif->subList; sub; sub = sub->next)
        EXPECT_EQ(nullptr, sub->subList) << sub->tag;
    FreeExifTagList(tags);
}

TEST_F(ExifMetadata, EntriesReadAreBoundedAndAnIfd0OverTheBoundIsNotRewritten)
{
    ExifEntryList many(5000, {700, kExifByte, 1, 7});
    const std::string bytes = TiffWithEntries(many, 0);
    const std::wstring path = WriteScratchFile(L"many.tif", bytes);
    ExifTag* tags = ReadExifTags(path.c_str());
    EXPECT_EQ(4096u, CountExifTags(tags));
    FreeExifTagList(tags);
    ExifTag* added = NewExifTag(kExifTagCopyright, kExifAscii, 2, "C", 2);
    EXPECT_FALSE(WriteImageMetadata(added, path.c_str()));
    FreeExifTagList(added);
    EXPECT_EQ(bytes, ReadWholeFile(path));
}

TEST_F(ExifMetadata, FailedWritesLeaveTheFileUnchanged)
{
    std::string badOffset = TiffWithEntries({{315, kExifAscii, 2, 0x41}}, 8);
    Put32ExifMetadata(badOffset, 4, 0x7FFFFFF0);
    const struct {
        const wchar_t* name;
        std::string bytes;
    } cases[] = {
            {L"offset.tif", badOffset},
            {L"camera.dng", TiffWithEntries({{315, kExifAscii, 2, 0x41}}, 8)}, // RAW files are never written
            {L"header.tif", std::string("II\x2B\0\x08\0\0\0", 8)},             // not a classic TIFF
            {L"text.jpg", std::string("not a jpeg")},
            {L"picture.png", std::string("\x89PNG\r\n\x1A\n", 8)},
    };
    ExifTag* tags = NewExifTag(kExifTagCopyright, kExifAscii, 2, "C", 2);
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        const std::wstring path = WriteScratchFile(test.name, test.bytes);
        EXPECT_FALSE(WriteImageMetadata(tags, path.c_str()));
        EXPECT_EQ(test.bytes, ReadWholeFile(path));
    }
    FreeExifTagList(tags);
    EXPECT_FALSE(WriteImageMetadata(nullptr, PathOf(L"missing.jpg").c_str()));
}

TEST_F(ExifMetadata, TruncatedAndBitFlippedBlocksReadWithoutFault)
{
    for (const wchar_t* fixture : {L"exif-old.jpg", L"pages-mm.tif"}) {
        const std::string bytes = ReadTestDataFile(fixture);
        ASSERT_FALSE(bytes.empty());
        const std::wstring path = PathOf(fixture);
        for (size_t length = 0; length < bytes.size() && length < 420; length += 7) {
            WriteScratchFile(fixture, bytes.substr(0, length));
            FreeExifTagList(ReadExifTags(path.c_str()));
        }
        uint32_t seed = 12345;
        for (int round = 0; round < 120; ++round) {
            std::string flipped = bytes;
            for (int flip = 0; flip < 4; ++flip) {
                seed = seed * 1103515245u + 12345u;
                const size_t at = (seed >> 8) % (flipped.size() < 420 ? flipped.size() : 420);
                flipped[at] = static_cast<char>(flipped[at] ^ (1 << (seed & 7)));
            }
            WriteScratchFile(fixture, flipped);
            FreeExifTagList(ReadExifTags(path.c_str()));
        }
    }
}

} // namespace
