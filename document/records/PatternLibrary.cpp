#include "document/records/PatternLibrary.h"

#include "foundation/streams/Md5.h"
#include "imaging/PixelFormat.h"

#include <cwchar>
#include <new>

namespace {

PatternImageLoader g_loader = nullptr;

// A format-0 copy of source in target (left without pixels when the allocation fails).
void CopyAsFormatZero(LImage& source, LImage& target)
{
    target.Create(kPixelFormatBGRA32, source.format.width, source.format.height);
    if (target.IsValid())
        LImage::CopyRect(source, target, 0, 0, 0, 0, source.format.width, source.format.height);
}

} // namespace

PatternLibrary& GetPatternLibrary()
{
    static PatternLibrary library;
    return library;
}

void PatternLibrary::SetImageLoader(PatternImageLoader loader)
{
    g_loader = loader;
}

LImage* PatternLibrary::GetEntryImage(PatternEntry& entry)
{
    if (!entry.image.IsValid() && entry.builtInResource != -1 && g_loader)
        g_loader(entry);
    return &entry.image;
}

LImage* PatternLibrary::Add(PatternEntry* entry, bool select)
{
    if (!entry)
        return nullptr;
    int32_t position = 0;
    PatternEntry* last = nullptr;
    for (PatternEntry* listed = m_first; listed; listed = listed->next, ++position) {
        last = listed;
        // An entry without a key yet (a built-in pattern not loaded) matches nothing.
        if (entry->key[0] && std::wcscmp(listed->key, entry->key) == 0) {
            delete entry;
            if (select)
                m_selected = position;
            return GetEntryImage(*listed);
        }
    }
    ++m_count;
    entry->next = nullptr;
    if (select) {
        entry->next = m_first;
        m_first = entry;
        m_selected = 0;
    } else if (last) {
        last->next = entry;
    } else {
        m_first = entry;
    }
    // A built-in pattern's pixels are made on first use, not when it is listed.
    return entry->key[0] ? GetEntryImage(*entry) : &entry->image;
}

LImage* PatternLibrary::FindOrAdd(LImage& image)
{
    for (PatternEntry* listed = m_first; listed; listed = listed->next)
        if (&listed->image == &image)
            return &listed->image;
    auto* entry = new (std::nothrow) PatternEntry();
    if (!entry)
        return nullptr;
    CopyAsFormatZero(image, entry->image);
    if (uint8_t* pixels = entry->image.IsValid() ? entry->image.GetPixels() : nullptr)
        Md5Hex(entry->key, pixels, static_cast<size_t>(entry->image.GetByteSize()));
    return Add(entry, false);
}

LImage* PatternLibrary::SetUnlistedImage(LImage& image)
{
    m_unlisted.Free();
    CopyAsFormatZero(image, m_unlisted);
    return &m_unlisted;
}

void PatternLibrary::Clear()
{
    while (m_first) {
        PatternEntry* next = m_first->next;
        delete m_first;
        m_first = next;
    }
    m_count = 0;
    m_selected = -1;
    m_unlisted.Free();
}
