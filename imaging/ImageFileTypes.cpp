#include "imaging/ImageFileTypes.h"

#include "foundation/files/FileTypeList.h"
#include "foundation/memory/LMemory.h"
#include "foundation/text/TextHelpers.h"

#include <cwchar>
#include <initializer_list>

namespace {

const ImageFileFormatInfo kFormats[kImageFileTypeCount] = {
        {L"BMP", L"BMP", L"Microsoft Bitmap", 1, 1, 1, 0, -1},
        {L"DNG", L"DNG", L"Digital Negative", 1, 0, 0, 0, 3},
        {L"GIF", L"GIF", L"Graphics Interchange Format", 1, 1, 0, 0, -1},
        {L"HEIF", L"HEIF", L"High Efficiency Image File Format", 1, 1, 1, 1, 0},
        {L"ICO", L"ICO", L"Microsoft Icon", 1, 1, 1, 0, -1},
        {L"JPEG", L"JPEG", L"Joint Photographic Experts Group", 1, 1, 1, 0, -1},
        {L"JPEG2000", L"JPEG 2000", L"JPEG 2000", 1, 1, 1, 0, 1},
        {L"PCX", L"PCX", L"Personal Computer Exchange", 1, 1, 0, 0, -1},
        {L"PDF", L"PDF", L"Adobe Portable Document Format", 1, 1, 1, 1, -1},
        {L"PGF", L"PGF", L"Progressive Graphics File", 1, 1, 1, 0, 2},
        {L"APNG", L"APNG", L"Animated Portable Network Graphics", 1, 1, 0, 1, -1},
        {L"PNG", L"PNG", L"Portable Network Graphics", 1, 1, 0, 0, -1},
        {L"PNM", L"PNM", L"Portable Anymap", 1, 1, 1, 0, -1},
        {L"PBM", L"PBM", L"Portable Anymap", 1, 1, 1, 0, -1},
        {L"PGM", L"PGM", L"Portable Anymap", 1, 1, 1, 0, -1},
        {L"PPM", L"PPM", L"Portable Anymap", 1, 1, 1, 0, -1},
        {L"PSD", L"PSD", L"Adobe Photoshop Document", 1, 1, 0, 0, -1},
        {L"RAS", L"RAS", L"Sun Raster", 1, 1, 0, 0, -1},
        {L"RAW", L"RAW", L"Raw Digital Photograph", 1, 0, 0, 0, 3},
        {L"RawCanon", L"Raw Canon", L"Canon Digital Photograph", 1, 0, 0, 0, 3},
        {L"RawEpson", L"Raw Epson", L"Epson Digital Photograph", 1, 0, 0, 0, 3},
        {L"RawFuji", L"Raw Fuji", L"Fuji Digital Photograph", 1, 0, 0, 0, 3},
        {L"RawKodak", L"Raw Kodak", L"Kodak Digital Photograph", 1, 0, 0, 0, 3},
        {L"RawLeaf", L"Raw Leaf", L"Leaf Digital Photograph", 1, 0, 0, 0, 3},
        {L"RawMinolta", L"Raw Minolta", L"Minolta Digital Photograph", 1, 0, 0, 0, 3},
        {L"RawNikon", L"Raw Nikon", L"Nikon Digital Photograph", 1, 0, 0, 0, 3},
        {L"RawOlympus", L"Raw Olympus", L"Olympus Digital Photograph", 1, 0, 0, 0, 3},
        {L"RawPanasonic", L"Raw Panasonic", L"Panasonic Digital Photograph", 1, 0, 0, 0, 3},
        {L"RawPentax", L"Raw Pentax", L"Pentax Digital Photograph", 1, 0, 0, 0, 3},
        {L"RawSamsung", L"Raw Samsung", L"Samsung Digital Photograph", 1, 0, 0, 0, 3},
        {L"RawSony", L"Raw Sony", L"Sony Digital Photograph", 1, 0, 0, 0, 3},
        {L"RawMamiya", L"Raw Mamiya", L"Mamiya Digital Photograph", 1, 0, 0, 0, 3},
        {L"RawRed", L"Raw Red", L"Red Digital Photograph", 1, 0, 0, 0, 3},
        {L"RawSignma", L"Raw Signma", L"Sigma Digital Photograph", 1, 0, 0, 0, 3},
        {L"SVG", L"SVG", L"Scalable Vector Graphics", 1, 1, 0, 0, -1},
        {L"TGA", L"TGA", L"Avid TARGA", 1, 1, 0, 0, -1},
        {L"TIFF", L"TIFF", L"Tagged Image File Format", 1, 1, 0, 1, -1},
        {L"WBMP", L"WBMP", L"Wireless Bitmap", 1, 1, 0, 0, -1},
};

const ImageExtensionEntry kExtensions[kImageExtensionCount] = {
        {L".bmp", 0},  {L".dng", 1},  {L".gif", 2},  {L".heic", 3}, {L".heif", 3}, {L".ico", 4},   {L".jpg", 5},
        {L".jpeg", 5}, {L".jpe", 5},  {L".jfif", 5}, {L".jp2", 6},  {L".jpf", 6},  {L".pcx", 7},   {L".pdf", 8},
        {L".pgf", 9},  {L".png", 11}, {L".pnm", 12}, {L".pbm", 13}, {L".pgm", 14}, {L".ppm", 15},  {L".psd", 16},
        {L".ras", 17}, {L".raw", 18}, {L".cr2", 19}, {L".crw", 19}, {L".erf", 20}, {L".raf", 21},  {L".dcr", 22},
        {L".kdc", 22}, {L".mos", 23}, {L".mrw", 24}, {L".nef", 25}, {L".nrw", 25}, {L".orf", 26},  {L".rw2", 27},
        {L".pef", 28}, {L".ptx", 28}, {L".srw", 29}, {L".arw", 30}, {L".srf", 30}, {L".sr2", 30},  {L".mef", 31},
        {L".r3d", 32}, {L".x3f", 33}, {L".svg", 34}, {L".tga", 35}, {L".tif", 36}, {L".tiff", 36}, {L".wbmp", 37},
};

const wchar_t* const kComponentKeys[] = {L"libheif", L"jasper", L"libpgf3", L"dcraw", L"libtiff4"};

// Longest extension in the table, dot included, is five units: anything longer matches none.
constexpr size_t kLongestExtension = 5;

bool IsCode(int32_t code)
{
    return code >= 0 && code < kImageFileTypeCount;
}

// Appends "*<extension>" (with ";" first when text is not empty); false when it does not fit.
bool AppendPattern(wchar_t* text, size_t& length, const wchar_t* extension)
{
    const size_t extensionLength = wcslen(extension);
    const size_t needed = (length ? 1 : 0) + 1 + extensionLength;
    if (length + needed >= static_cast<size_t>(kImagePatternChars))
        return false;
    if (length)
        text[length++] = L';';
    text[length++] = L'*';
    CopyBytes(text + length, extension, extensionLength * sizeof(wchar_t));
    length += extensionLength;
    text[length] = L'\0';
    return true;
}

// Sorts the list ascending by description (ordinal), keeping equal descriptions in list order.
void SortByDescription(FileTypeList& list)
{
    FileTypeEntry* sorted = nullptr;
    FileTypeEntry* entry = list.head;
    while (entry) {
        FileTypeEntry* next = entry->next;
        FileTypeEntry** slot = &sorted;
        while (*slot && CompareWideStrings((*slot)->description, entry->description) <= 0)
            slot = &(*slot)->next;
        entry->next = *slot;
        *slot = entry;
        entry = next;
    }
    list.head = sorted;
}

wchar_t* JoinEntries(const FileTypeEntry* head)
{
    size_t total = 1;
    for (const FileTypeEntry* entry = head; entry; entry = entry->next)
        if (entry->description[0] && entry->pattern[0])
            total += wcslen(entry->description) + wcslen(entry->pattern) + 2;
    wchar_t* text = static_cast<wchar_t*>(LMalloc((total + 1) * sizeof(wchar_t)));
    if (!text)
        return nullptr;
    size_t at = 0;
    for (const FileTypeEntry* entry = head; entry; entry = entry->next) {
        if (!entry->description[0] || !entry->pattern[0])
            continue;
        for (const wchar_t* part : {entry->description, entry->pattern}) {
            const size_t length = wcslen(part);
            CopyBytes(text + at, part, length * sizeof(wchar_t));
            at += length;
            text[at++] = L'\0';
        }
    }
    text[at] = L'\0';
    text[at + 1] = L'\0';
    return text;
}

} // namespace

const ImageFileFormatInfo* GetImageFileFormatInfo(int32_t code)
{
    return IsCode(code) ? &kFormats[code] : nullptr;
}

const ImageExtensionEntry* GetImageExtensionEntry(int32_t index)
{
    return index >= 0 && index < kImageExtensionCount ? &kExtensions[index] : nullptr;
}

const wchar_t* GetImageComponentKey(int32_t component)
{
    return component >= 0 && component < 5 ? kComponentKeys[component] : nullptr;
}

bool GetImageFileTypeFromExtension(const wchar_t* path, int32_t* outCode)
{
    *outCode = -1;
    if (!path)
        return false;
    const wchar_t* dot = nullptr;
    for (const wchar_t* at = path; *at; ++at) {
        if (*at == L'\\' || *at == L'/')
            dot = nullptr;
        else if (*at == L'.')
            dot = at;
    }
    if (!dot)
        return false;
    wchar_t extension[kLongestExtension + 1];
    size_t length = 0;
    for (const wchar_t* at = dot; *at; ++at) {
        if (length == kLongestExtension)
            return false;
        const wchar_t unit = *at;
        extension[length++] = (unit >= L'A' && unit <= L'Z') ? static_cast<wchar_t>(unit + 32) : unit;
    }
    extension[length] = L'\0';
    for (const ImageExtensionEntry& entry : kExtensions) {
        if (CompareWideStrings(entry.extension, extension) == 0) {
            *outCode = entry.code;
            return true;
        }
    }
    return false;
}

const wchar_t* GetImageFileExtension(int32_t code)
{
    for (const ImageExtensionEntry& entry : kExtensions)
        if (entry.code == code)
            return entry.extension;
    return L"";
}

bool ImageFormatSupports(int32_t code, int32_t mode)
{
    if (!IsCode(code))
        return false;
    if (mode == kImageModeLoad)
        return kFormats[code].canLoad != 0;
    if (mode == kImageModeSave)
        return kFormats[code].canSave != 0;
    return false;
}

bool ImageFileTypeCanUse(int32_t code, int32_t mode)
{
    return code != kImageFileSvg && ImageFormatSupports(code, mode);
}

bool BuildImageFilePattern(wchar_t* text, int32_t code, ImageFormatFilter* filter)
{
    text[0] = L'\0';
    if (IsCode(code) && filter && !filter->Accepts(code, kImageModeLoad))
        return false;
    size_t length = 0;
    for (const ImageExtensionEntry& entry : kExtensions) {
        if (code != -1 && entry.code != code)
            continue;
        if (filter && !filter->Accepts(entry.code, kImageModeLoad))
            continue;
        if (!AppendPattern(text, length, entry.extension))
            break;
    }
    return true;
}

bool BuildImageFileTypeList(FileTypeList& list, ImageFormatFilter* filter)
{
    FreeFileTypeList(list);
    bool made = false;
    for (int32_t code = 0; code < kImageFileTypeCount; ++code) {
        if (filter && !filter->Accepts(code, kImageModeLoad))
            continue;
        wchar_t pattern[kImagePatternChars];
        BuildImageFilePattern(pattern, code, filter);
        wchar_t description[kImagePatternChars + 64];
        _snwprintf(description, sizeof(description) / sizeof(description[0]) - 1, L"%s (%s)", kFormats[code].longName,
                   pattern);
        description[sizeof(description) / sizeof(description[0]) - 1] = L'\0';
        FileTypeEntry* entry = CreateFileTypeEntry(description, pattern);
        if (!entry)
            return false;
        entry->next = list.head;
        list.head = entry;
        made = true;
    }
    if (list.head && list.head->next)
        SortByDescription(list);
    return made;
}

bool BuildOpenImageFilter(FileTypeList& list, wchar_t** text, ImageFormatFilter* filter)
{
    *text = nullptr;
    const bool built = BuildImageFileTypeList(list, filter);
    wchar_t pattern[kImagePatternChars];
    BuildImageFilePattern(pattern, -1, filter);
    if (FileTypeEntry* all = CreateFileTypeEntry(L"All images", pattern)) {
        all->next = list.head;
        list.head = all;
    }
    *text = JoinEntries(list.head);
    return built;
}

bool JoinImageFilterList(const FileTypeList& list, wchar_t** text)
{
    *text = JoinEntries(list.head);
    return *text != nullptr;
}

int32_t FormatCodeFromImageType(int32_t type)
{
    static const int32_t kCodes[] = {5, 0, 2, 4, 7, 11, 12, 13, 14, 15, 16, 17, 34, 35, 36, -1, 37};
    return type >= 0 && type < static_cast<int32_t>(sizeof(kCodes) / sizeof(kCodes[0])) ? kCodes[type] : -1;
}

int32_t ImageTypeFromFormatCode(int32_t code)
{
    for (int32_t type = 0; type <= kMemoryImageWbmp; ++type)
        if (type != kMemoryImagePng && type != kMemoryImageSvg && FormatCodeFromImageType(type) == code)
            return type;
    return kMemoryImagePng;
}
