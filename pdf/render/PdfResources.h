// The names a content stream uses (colour spaces, fonts, XObjects, patterns, shadings and graphics-
// state dictionaries), looked up in the stream's own resource dictionaries. Objects reached through
// a reference are cached for the whole document by object number; direct entries belong to the
// resources that hold them, since producers reuse names such as /GS1 with other meanings per page.
#pragma once

#include "pdf/PdfObjects.h"
#include "pdf/PdfStream.h"
#include "pdf/colour/PdfColorSpace.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class PdfFile;

// Per document: the colour spaces and fonts made from referenced objects, by "number generation", and
// the standard 14 fonts (made on the first font look-up).
class PdfResourceCache {
public:
    explicit PdfResourceCache(PdfFile* file = nullptr) : file(file) {}

    PdfFile* file;
    std::map<std::string, PdfPtr<PdfColorSpace>> colorSpaces;
    std::map<std::string, PdfObjectPtr> fonts;
    std::vector<PdfObjectPtr> standardFonts;
};

enum PdfXObjectKind : int { kPdfXObjectNone = 0, kPdfXObjectImage = 1, kPdfXObjectForm = 2, kPdfXObjectPostScript = 3 };

// Makes the font of a Font resource entry (the reader's own font loader unless a test installs
// another). Returns the font object the graphics state keeps, or null.
using PdfFontLoader = PdfObjectPtr (*)(PdfResourceCache& cache, PdfObject* fontEntry);
// Installs the loader (null removes it); returns the one installed before.
PdfFontLoader SetPdfFontLoader(PdfFontLoader loader);

class PdfResources {
public:
    explicit PdfResources(PdfResourceCache* cache) : m_cache(cache) {}

    // Reads the Resources entry of a page, form, pattern or font dictionary (resolved when a
    // reference; a page's inherited Resources count). False when there is none.
    bool Read(PdfDictionary* owner);
    // Takes the dictionaries of a resources dictionary.
    void ReadDictionary(PdfDictionary& resources);

    // A resource colour space, else a device space by its name; null when neither.
    PdfPtr<PdfColorSpace> FindColorSpace(const char* name);
    // The space of an object: a name looked up as above, anything else made directly.
    PdfPtr<PdfColorSpace> ColorSpaceOf(PdfObject* object);
    // The ColorSpace resource entry as written (a reference stays one), or null.
    PdfObjectPtr ColorSpaceEntry(const char* name) const { return Entry(m_colorSpaces.Get(), name); }
    PdfObjectPtr FindFont(const char* name);
    int FindXObjectKind(const char* name);
    PdfPtr<PdfStream> FindXObjectStream(const char* name);
    // The pattern's stream or dictionary.
    PdfObjectPtr FindPattern(const char* name);
    PdfPtr<PdfDictionary> FindExtGState(const char* name);
    PdfPtr<PdfDictionary> FindShading(const char* name);
    // The first pattern named "P" and digits (such as "P0"), for soft-mask groups.
    PdfObjectPtr FindSoftMaskPattern();

    PdfResourceCache* Cache() const { return m_cache; }
    bool Empty() const;

private:
    // The entry's object, resolved when it is a reference (streams stay references' streams).
    PdfObjectPtr Entry(PdfDictionary* dictionary, const char* name) const;

    PdfResourceCache* m_cache;
    PdfPtr<PdfDictionary> m_colorSpaces;
    PdfPtr<PdfDictionary> m_fonts;
    PdfPtr<PdfDictionary> m_xobjects;
    PdfPtr<PdfDictionary> m_patterns;
    PdfPtr<PdfDictionary> m_extGStates;
    PdfPtr<PdfDictionary> m_shadings;
    // Direct colour-space entries and resolved XObject streams of these resources, by name.
    std::map<std::string, PdfPtr<PdfColorSpace>> m_localSpaces;
    std::map<std::string, PdfPtr<PdfStream>> m_xobjectStreams;
};

// The byte count of an inline image's samples from its dictionary (abbreviated keys already expanded),
// or -1 when Width, Height, BitsPerComponent or the colour space is missing or unusable.
int64_t InlineImageDataLength(PdfResources* resources, PdfDictionary& dictionary);
// Replaces an inline image's abbreviated keys and names by their full forms; a ColorSpace that names a
// resource becomes that resource's object.
void ExpandInlineImageDictionary(PdfDictionary& dictionary, PdfResources* resources);
