// The FreeType binding of the PDF reader: the "freetype" component's DLL, loaded once per process and
// kept, its entry points resolved by name, and faces of embedded font programs whose glyph outlines
// become PDF paths. A library handle and its faces belong to one renderer (one thread).
#pragma once

#include "foundation/geometry/LMatrix4.h"

#include <cstddef>
#include <cstdint>
#include <string>

class PdfPath;

constexpr wchar_t kFreeTypeComponent[] = L"freetype";

// Charmap encodings (FreeType's tags).
constexpr uint32_t kFtEncodingUnicode = 0x756E6963;       // "unic"
constexpr uint32_t kFtEncodingMsSymbol = 0x73796D62;      // "symb"
constexpr uint32_t kFtEncodingAppleRoman = 0x61726D6E;    // "armn"
constexpr uint32_t kFtEncodingAdobeCustom = 0x41444243;   // "ADBC"
constexpr uint32_t kFtEncodingAdobeStandard = 0x41444F42; // "ADOB"

// True when the component could be loaded, every entry point was found and a library initialises.
// The first call loads it (asking for the component with a task context that never stops).
bool FreeTypeUsable();
// Forgets the loaded component, so the next use looks it up again (for tests that unregister it).
void ReloadFreeTypeForTesting();

// One FreeType library with the faces opened in it.
class PdfFreeTypeLibrary {
public:
    PdfFreeTypeLibrary();
    ~PdfFreeTypeLibrary();
    PdfFreeTypeLibrary(const PdfFreeTypeLibrary&) = delete;
    PdfFreeTypeLibrary& operator=(const PdfFreeTypeLibrary&) = delete;

    bool Usable() const { return m_library != nullptr; }
    // A face of the whole program (face index 0, at most 64 MB), its charmap chosen: Adobe custom, else
    // Adobe standard, else the face's current one, else its first. Null when FreeType refuses it. The
    // program's bytes must outlive the face.
    void* OpenFace(const uint8_t* program, size_t size);
    void CloseFace(void* face);

private:
    void* m_library = nullptr;
};

// The family name of the face, a blank and the style name unless it is "Regular" (at most 259 units).
std::wstring FaceDisplayName(void* face);
// Bold (bit 1) and italic (bit 0) of the face's style flags.
uint32_t FaceStyle(void* face);
uint32_t FaceCharmapEncoding(void* face);

// The outlines are read unscaled (font units) and mapped through the transform: size / units per em
// times the matrix (a, b, c, d, e, f), so they come out at full precision at any size.
void SetFaceTransform(void* face, double size, const LMatrix4D& matrix);

// Add the glyph's outline to path (a fresh path); false when there is no such glyph. A blank glyph
// (a space) adds nothing and counts as found.
bool GlyphOutlineByIndex(void* face, uint32_t index, PdfPath& path);
bool GlyphOutlineByCode(void* face, uint32_t code, PdfPath& path);
bool GlyphOutlineByName(void* face, const char* name, PdfPath& path);
bool GlyphOutlineByUnicode(void* face, uint32_t unicode, PdfPath& path);
// The glyph index of a code in the current charmap (0: none).
uint32_t FaceCharIndex(void* face, uint32_t code);
// The glyph index of a glyph name (0: none, or no name).
uint32_t FaceNameIndex(void* face, const char* name);
// The glyph index of a character in the face's Unicode charmap, the current charmap kept (0: none).
uint32_t FaceUnicodeIndex(void* face, uint32_t unicode);

// A glyph's anti-aliased coverage as FreeType renders it: height rows, top row first, of width bytes
// (0 clear to 255 covered) pitch bytes apart. Its top-left pixel lies left pixels right of and top
// pixels below the whole pixel of the glyph's origin (device space, y down).
struct PdfGlyphCoverage {
    const uint8_t* rows = nullptr;
    int32_t pitch = 0;
    uint32_t width = 0;
    uint32_t height = 0;
    int32_t left = 0;
    int32_t top = 0;
};

// Renders glyph index of the face, unhinted, under the matrix (a, b, c, d) that maps one em of glyph
// space (y up) to device pixels (y down: x = a u + c v, y = b u + d v), its origin dx, dy pixels into
// its whole pixel (each in [0, 1)). The coverage rows stay valid until the face loads or renders another
// glyph. False, out untouched, when FreeType cannot render it (no such glyph, no outline, a scale under
// 1/64 pixel per em, an outline over 1024 pixels on a side).
bool RenderGlyphCoverage(void* face, uint32_t index, const double matrix[4], double dx, double dy,
                         PdfGlyphCoverage& out);
