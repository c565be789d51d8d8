#include "foundation/files/FileTypeList.h"
#include "foundation/memory/LMemory.h"
#include "imaging/ImageFileTypes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cwchar>

#include <string>
#include <vector>

namespace {

int32_t CodeOf(const wchar_t* path)
{
    int32_t code = 99;
    GetImageFileTypeFromExtension(path, &code);
    return code;
}

// The pairs of a double-NUL-terminated filter text.
std::vector<std::wstring> SplitFilter(const wchar_t* text)
{
    std::vector<std::wstring> parts;
    for (const wchar_t* at = text; at && *at; at += wcslen(at) + 1)
        parts.push_back(at);
    return parts;
}

class AcceptNothing : public ImageFormatFilter {
public:
    bool Accepts(int32_t, int32_t) override { return false; }
};

class AcceptCodes : public ImageFormatFilter {
public:
    explicit AcceptCodes(std::vector<int32_t> codes) : m_codes(std::move(codes)) {}
    bool Accepts(int32_t code, int32_t mode) override
    {
        return mode == kImageModeLoad && std::find(m_codes.begin(), m_codes.end(), code) != m_codes.end();
    }

private:
    std::vector<int32_t> m_codes;
};

} // namespace

TEST(ImageFileTypes, CodeFromExtension)
{
    const struct {
        const wchar_t* path;
        int32_t code;
    } cases[] = {
            {L"Photo.JPEG", 5},
            {L"photo.JPG", 5},
            {L"C:\\pictures\\photo.jpg", 5},
            {L"scan.jfif", 5},
            {L"a.heif", 3},
            {L"a.HEIC", 3},
            {L"page.tif", 36},
            {L"page.tiff", 36},
            {L"shot.CR2", 19},
            {L"x.wbmp", 37},
            {L"archive.tar.gz", -1},
            {L"noextension", -1},
            {L"C:\\folder.png\\name", -1},
            {L"dir/folder.jpg/name", -1},
            {L"trailing.", -1},
            {L"long.jpegxx", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.code, CodeOf(c.path)) << c.path;
    int32_t code = 0;
    EXPECT_FALSE(GetImageFileTypeFromExtension(L"none.xyz", &code));
    EXPECT_EQ(-1, code);
    EXPECT_TRUE(GetImageFileTypeFromExtension(L"one.png", &code));
    EXPECT_EQ(11, code);
}

TEST(ImageFileTypes, EveryExtensionMapsBackAndDefaultExtensionsAreFirst)
{
    for (int32_t i = 0; i < kImageExtensionCount; ++i) {
        const ImageExtensionEntry* entry = GetImageExtensionEntry(i);
        ASSERT_NE(nullptr, entry);
        EXPECT_EQ(entry->code, CodeOf(entry->extension)) << entry->extension;
    }
    EXPECT_EQ(nullptr, GetImageExtensionEntry(kImageExtensionCount));
    EXPECT_STREQ(L".jpg", GetImageFileExtension(5));
    EXPECT_STREQ(L".tif", GetImageFileTypeExtension(36));
    EXPECT_STREQ(L".heic", GetImageFileExtension(3));
    EXPECT_STREQ(L"", GetImageFileExtension(10));
    EXPECT_STREQ(L"", GetImageFileExtension(38));
    EXPECT_STREQ(L"", GetImageFileExtension(-1));
}

TEST(ImageFileTypes, CapabilitiesByMode)
{
    for (int32_t code = 0; code < kImageFileTypeCount; ++code) {
        EXPECT_TRUE(ImageFormatSupports(code, kImageModeLoad)) << code;
        EXPECT_FALSE(ImageFormatSupports(code, 1)) << code;
        EXPECT_FALSE(ImageFormatSupports(code, 4)) << code;
        const bool raw = code == 1 || (code >= 18 && code <= 33);
        EXPECT_EQ(!raw, ImageFileTypeHasFlag(code, kImageModeSave)) << code;
    }
    EXPECT_FALSE(ImageFormatSupports(-1, kImageModeLoad));
    EXPECT_FALSE(ImageFormatSupports(38, kImageModeLoad));
    EXPECT_TRUE(ImageFileTypeHasFlag(34, kImageModeLoad));
    EXPECT_FALSE(ImageFileTypeCanUse(34, kImageModeLoad));
    EditorImageFormatFilter editor;
    EXPECT_FALSE(editor.Accepts(34, kImageModeLoad));
    EXPECT_TRUE(editor.Accepts(11, kImageModeLoad));
    EXPECT_STREQ(L"dcraw", GetImageComponentKey(GetImageFileFormatInfo(25)->component));
    EXPECT_STREQ(L"JPEG 2000", GetImageFileFormatInfo(6)->shortName);
    EXPECT_EQ(nullptr, GetImageComponentKey(GetImageFileFormatInfo(11)->component));
}

TEST(ImageFileTypes, PatternsFollowTableOrderAndTheFilter)
{
    wchar_t pattern[kImagePatternChars];
    EXPECT_TRUE(BuildImageFilePattern(pattern, 5, nullptr));
    EXPECT_STREQ(L"*.jpg;*.jpeg;*.jpe;*.jfif", pattern);
    EXPECT_TRUE(BuildImageFilePattern(pattern, 10, nullptr));
    EXPECT_STREQ(L"", pattern);
    AcceptCodes some({11, 5});
    EXPECT_FALSE(BuildImageFilePattern(pattern, 2, &some));
    EXPECT_STREQ(L"", pattern);
    EXPECT_TRUE(BuildImageFilePattern(pattern, -1, &some));
    EXPECT_STREQ(L"*.jpg;*.jpeg;*.jpe;*.jfif;*.png", pattern);
}

TEST(ImageFileTypes, OpenFilterOfTheEditor)
{
    EditorImageFormatFilter editor;
    FileTypeList list;
    wchar_t* text = nullptr;
    ASSERT_TRUE(BuildOpenImageFilter(list, &text, &editor));
    ASSERT_NE(nullptr, text);
    const std::vector<std::wstring> parts = SplitFilter(text);
    LFree(text);
    ASSERT_GE(parts.size(), 4u);
    EXPECT_EQ(L"All images", parts[0]);
    EXPECT_EQ(0u, parts[1].find(L"*.bmp;*.dng;*.gif;*.heic;*.heif;"));
    EXPECT_EQ(std::wstring::npos, parts[1].find(L"svg"));
    std::vector<std::wstring> descriptions;
    for (size_t i = 2; i < parts.size(); i += 2) {
        descriptions.push_back(parts[i]);
        EXPECT_EQ(std::wstring::npos, parts[i + 1].find(L"svg"));
    }
    // Sorted, each Portable Anymap its own entry, the extension-less APNG left out.
    EXPECT_TRUE(std::is_sorted(descriptions.begin(), descriptions.end()));
    const auto has = [&](const wchar_t* d) {
        return std::find(descriptions.begin(), descriptions.end(), d) != descriptions.end();
    };
    EXPECT_TRUE(has(L"Adobe Photoshop Document (*.psd)"));
    EXPECT_TRUE(has(L"Portable Anymap (*.pbm)"));
    EXPECT_TRUE(has(L"Portable Anymap (*.pgm)"));
    EXPECT_TRUE(has(L"Joint Photographic Experts Group (*.jpg;*.jpeg;*.jpe;*.jfif)"));
    EXPECT_FALSE(has(L"Scalable Vector Graphics (*.svg)"));
    EXPECT_FALSE(has(L"Animated Portable Network Graphics ()"));
    EXPECT_EQ(36u, descriptions.size()); // 38 codes less SVG and the extension-less APNG

    // The list itself keeps the APNG entry with its empty pattern.
    bool apng = false;
    for (const FileTypeEntry* entry = list.head; entry; entry = entry->next)
        apng = apng || std::wstring(entry->description) == L"Animated Portable Network Graphics ()";
    EXPECT_TRUE(apng);
}

TEST(ImageFileTypes, FilterThatAcceptsNothingGivesAnEmptyText)
{
    AcceptNothing nothing;
    FileTypeList list;
    EXPECT_FALSE(BuildImageFileTypeList(list, &nothing));
    EXPECT_EQ(nullptr, list.head);
    wchar_t* text = nullptr;
    EXPECT_FALSE(BuildOpenImageFilter(list, &text, &nothing));
    ASSERT_NE(nullptr, text);
    EXPECT_EQ(L'\0', text[0]);
    EXPECT_EQ(L'\0', text[1]);
    LFree(text);
    // The rebuilt list replaces the old one; the joined text of an existing list is the same.
    AcceptCodes two({16, 35});
    ASSERT_TRUE(BuildImageFileTypeList(list, &two));
    ASSERT_TRUE(JoinImageFilterList(list, &text));
    const std::vector<std::wstring> parts = SplitFilter(text);
    LFree(text);
    const std::vector<std::wstring> expected = {L"Adobe Photoshop Document (*.psd)", L"*.psd", L"Avid TARGA (*.tga)",
                                                L"*.tga"};
    EXPECT_EQ(expected, parts);
}

TEST(ImageFileTypes, MemoryImageTypes)
{
    const int32_t codes[] = {5, 0, 2, 4, 7, 11, 12, 13, 14, 15, 16, 17, 34, 35, 36, -1, 37};
    for (int32_t type = 0; type < 17; ++type)
        EXPECT_EQ(codes[type], FormatCodeFromImageType(type)) << type;
    EXPECT_EQ(-1, FormatCodeFromImageType(-1));
    EXPECT_EQ(-1, FormatCodeFromImageType(17));
    EXPECT_EQ(kMemoryImageJpeg, ImageTypeFromFormatCode(5));
    EXPECT_EQ(kMemoryImageBmp, ImageTypeFromFormatCode(0));
    EXPECT_EQ(kMemoryImageWbmp, ImageTypeFromFormatCode(37));
    EXPECT_EQ(kMemoryImagePng, ImageTypeFromFormatCode(11));
    EXPECT_EQ(kMemoryImagePng, ImageTypeFromFormatCode(34));
    EXPECT_EQ(kMemoryImagePng, ImageTypeFromFormatCode(8));
}
