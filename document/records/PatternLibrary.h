#pragma once
// PatternLibrary: the program-wide list of pattern images. Pattern paints point at its images; equal
// pixels share one entry, so patterns read from files do not pile up copies.
#include "imaging/LImage.h"

#include <cstdint>

constexpr int kPatternKeyLength = 260; // 259 characters and the terminator

struct PatternEntry {
    PatternEntry* next = nullptr;
    int32_t builtInResource = -1;        // resource name of a built-in pattern; -1 for images added at run time
    wchar_t key[kPatternKeyLength] = {}; // run-time images: MD5 of the pixel bytes, 32 lower-case hex digits
    LImage image;                        // owned; a built-in pattern's pixels come from its loader
};

// Loads a built-in pattern's image from its resource into the entry (installed by the pattern browser).
using PatternImageLoader = void (*)(PatternEntry& entry);

class PatternLibrary {
public:
    PatternLibrary() = default;
    PatternLibrary(const PatternLibrary&) = delete;
    PatternLibrary& operator=(const PatternLibrary&) = delete;
    ~PatternLibrary() { Clear(); }

    // Takes the entry. An entry whose key equals a listed one (ordinal) is destroyed and the listed
    // image returned (selected when select is set); otherwise it is listed, first and selected with
    // select, last without. An entry with an empty key (a built-in pattern whose image is made later)
    // is always listed. Returns the image pattern paints are to point at.
    LImage* Add(PatternEntry* entry, bool select);
    // The library image equal to the given one: the given image itself when it is listed, else a new
    // entry holding a format-0 copy keyed by its pixels (an entry with the same pixels is reused).
    LImage* FindOrAdd(LImage& image);
    // Replaces the unlisted image by a format-0 copy of the given one and returns it.
    LImage* SetUnlistedImage(LImage& image);
    LImage* GetUnlistedImage() { return &m_unlisted; }

    uint32_t GetCount() const { return m_count; }
    int32_t GetSelectedIndex() const { return m_selected; }
    void SetSelectedIndex(int32_t index) { m_selected = index; }
    PatternEntry* GetFirst() const { return m_first; }
    // The image of an entry, loaded through the installed loader first when it holds no pixels yet.
    LImage* GetEntryImage(PatternEntry& entry);
    // Frees every entry and the unlisted image.
    void Clear();

    static void SetImageLoader(PatternImageLoader loader);

private:
    PatternEntry* m_first = nullptr;
    uint32_t m_count = 0;
    int32_t m_selected = -1;
    LImage m_unlisted;
};

// The one program-wide library.
PatternLibrary& GetPatternLibrary();
