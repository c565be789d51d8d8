#include "panels/patterns/BuiltInPatterns.h"

#include "document/records/PatternLibrary.h"
#include "foundation/streams/Md5.h"
#include "imaging/ImageFileTypes.h"
#include "imaging/PixelFormat.h"

#include <windows.h>

#include <new>

void LoadBuiltInPatternImage(PatternEntry& entry)
{
    if (entry.builtInResource < kFirstBuiltInPattern || entry.builtInResource > kLastBuiltInPattern)
        return;
    LImage decoded;
    if (!LImage::LoadFromResource(decoded, MAKEINTRESOURCEW(entry.builtInResource), kMemoryImageGif) ||
        !decoded.IsValid())
        return;
    entry.image.Create(kPixelFormatBGRA32, decoded.format.width, decoded.format.height);
    if (!entry.image.IsValid())
        return;
    LImage::CopyRect(decoded, entry.image, 0, 0, 0, 0, decoded.format.width, decoded.format.height);
    Md5Hex(entry.key, entry.image.GetPixels(), static_cast<size_t>(entry.image.GetByteSize()));
}

void InstallBuiltInPatternLoader()
{
    PatternLibrary::SetImageLoader(LoadBuiltInPatternImage);
}

void LoadBuiltInPatterns()
{
    InstallBuiltInPatternLoader();
    PatternLibrary& library = GetPatternLibrary();
    for (int32_t id = kFirstBuiltInPattern; id <= kLastBuiltInPattern; ++id) {
        auto* entry = new (std::nothrow) PatternEntry();
        if (!entry)
            continue;
        entry->builtInResource = id;
        library.Add(entry, true);
    }
}

LImage* GetSelectedPatternImage()
{
    PatternLibrary& library = GetPatternLibrary();
    PatternEntry* entry = library.GetFirst();
    if (!entry)
        return nullptr;
    const int32_t selected = library.GetSelectedIndex();
    PatternEntry* walk = entry;
    for (int32_t i = 0; walk && i < selected; ++i)
        walk = walk->next;
    if (selected >= 0 && walk)
        entry = walk;
    return library.GetEntryImage(*entry);
}
