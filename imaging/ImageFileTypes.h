// The image file types: a format code per file type (0 to 37, -1 none) taken from a file name's
// extension, the capabilities and names of each type, the filter through which callers restrict the
// types a request may use, and the file-type lists of the open dialogs.
#pragma once

#include <cstdint>

struct FileTypeList;

constexpr int32_t kImageFileTypeCount = 38;
constexpr int32_t kImageExtensionCount = 49;

// Format codes named by the code.
enum ImageFileType : int32_t {
    kImageFileNone = -1,
    kImageFileBmp = 0,
    kImageFileDng = 1,
    kImageFileGif = 2,
    kImageFileHeif = 3,
    kImageFileIco = 4,
    kImageFileJpeg = 5,
    kImageFileJpeg2000 = 6,
    kImageFilePcx = 7,
    kImageFilePdf = 8,
    kImageFilePgf = 9,
    kImageFileApng = 10,
    kImageFilePng = 11,
    kImageFilePnm = 12,
    kImageFilePbm = 13,
    kImageFilePgm = 14,
    kImageFilePpm = 15,
    kImageFilePsd = 16,
    kImageFileRas = 17,
    kImageFileRaw = 18,
    kImageFileRawLast = 33,
    kImageFileSvg = 34,
    kImageFileTga = 35,
    kImageFileTiff = 36,
    kImageFileWbmp = 37,
};

// Request modes of the capability flags and of ImageFormatFilter.
constexpr int32_t kImageModeLoad = 2;
constexpr int32_t kImageModeSave = 3;

// One row of the format table, indexed by code.
struct ImageFileFormatInfo {
    const wchar_t* keyName;
    const wchar_t* shortName;
    const wchar_t* longName;
    uint8_t canLoad;
    uint8_t canSave;
    uint8_t hasOptions;
    uint8_t multiFrame;
    int32_t component; // index into the component keys; -1 none
};

struct ImageExtensionEntry {
    const wchar_t* extension; // lower case, with its dot
    int32_t code;
};

// The row of a code 0 to 37; null for any other code.
const ImageFileFormatInfo* GetImageFileFormatInfo(int32_t code);
// The extension table entry at index 0 to 48; null outside.
const ImageExtensionEntry* GetImageExtensionEntry(int32_t index);
// The key of a component index 0 to 4 ("libheif", "jasper", "libpgf3", "dcraw", "libtiff4"); null outside.
const wchar_t* GetImageComponentKey(int32_t component);

// The code of the path's extension (from the last dot after the last separator, A-Z lower-cased,
// compared exactly in table order); -1 and false when none matches.
bool GetImageFileTypeFromExtension(const wchar_t* path, int32_t* outCode);
// The first extension of a code; an empty text for a code outside 0..37 or without one.
const wchar_t* GetImageFileExtension(int32_t code);
inline const wchar_t* GetImageFileTypeExtension(int32_t code)
{
    return GetImageFileExtension(code);
}
// The can-load flag for mode 2, the can-save flag for mode 3; false for any other mode or code.
bool ImageFormatSupports(int32_t code, int32_t mode);
inline bool ImageFileTypeHasFlag(int32_t code, int32_t mode)
{
    return ImageFormatSupports(code, mode);
}
// As ImageFormatSupports, but never for SVG (the editor's own image filter).
bool ImageFileTypeCanUse(int32_t code, int32_t mode);

// Restricts the types a request or a file-type list may use.
class ImageFormatFilter {
public:
    virtual bool Accepts(int32_t code, int32_t mode) = 0;
    virtual ~ImageFormatFilter() = default;
};

// The editor's filter: what ImageFormatSupports accepts, SVG excepted.
class EditorImageFormatFilter : public ImageFormatFilter {
public:
    bool Accepts(int32_t code, int32_t mode) override { return ImageFileTypeCanUse(code, mode); }
};

// The loadable extensions of a code (or of every code for -1) as "*.a;*.b", those the filter accepts
// in mode 2, into text (kImagePatternChars). False, with an empty text, for a code 0..37 that the
// filter refuses.
constexpr int32_t kImagePatternChars = 1024;
bool BuildImageFilePattern(wchar_t* text, int32_t code, ImageFormatFilter* filter);
// Frees the list, then makes one entry {"<long name> (<pattern>)", pattern} per accepted code, sorted by
// description. True when any entry was made; an allocation failure ends the build with false.
bool BuildImageFileTypeList(FileTypeList& list, ImageFormatFilter* filter);
// BuildImageFileTypeList with "All images" and the pattern of every accepted extension in front, then
// the open dialog's filter text of the list. *text is allocated with LMalloc (the caller frees it with
// LFree) and may be null when nothing could be allocated.
bool BuildOpenImageFilter(FileTypeList& list, wchar_t** text, ImageFormatFilter* filter);
// The double-NUL-terminated filter text of an existing list: description NUL pattern NUL for every
// entry whose two texts are both non-empty. *text as above.
bool JoinImageFilterList(const FileTypeList& list, wchar_t** text);

// The short image-kind numbering of the in-memory loaders and encoders.
enum MemoryImageType : int32_t {
    kMemoryImageJpeg = 0,
    kMemoryImageBmp = 1,
    kMemoryImageGif = 2,
    kMemoryImageIco = 3,
    kMemoryImagePcx = 4,
    kMemoryImagePng = 5,
    kMemoryImagePnm = 6,
    kMemoryImagePbm = 7,
    kMemoryImagePgm = 8,
    kMemoryImagePpm = 9,
    kMemoryImagePsd = 10,
    kMemoryImageRas = 11,
    kMemoryImageSvg = 12,
    kMemoryImageTga = 13,
    kMemoryImageTiff = 14,
    kMemoryImageWbmp = 16,
};
// The format code of a memory image type; -1 for a type outside the numbering.
int32_t FormatCodeFromImageType(int32_t type);
// The memory image type of a format code; PNG for every code without one of its own.
int32_t ImageTypeFromFormatCode(int32_t code);
