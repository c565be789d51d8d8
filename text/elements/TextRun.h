#pragma once
// TextRun: a piece of text in one character format, the unit rich and curved text are made of, and the
// default face every fresh text record starts with.
#include "document/records/PaintValue.h"
#include "foundation/geometry/LGeometry.h"
#include "foundation/text/LString.h"
#include "graphics/LColor.h"

#include <cstdint>

class LFontFamilyList;

constexpr uint32_t kFaceNameSize = 260; // 259 characters and the terminator

struct TextRun {
    TextRun* next = nullptr; // the list link; copies never take it
    uint8_t bold = 0;
    uint8_t italic = 0;
    uint8_t underline = 0;
    wchar_t faceName[kFaceNameSize] = {};
    float fontSize = 12.0f;
    LColor colour = {0, 255};
    float outlineWidth = 1.0f; // glyph outlines of curved text
    PaintValue paint;          // glyph fill of curved text; rich text draws with colour
    LString text;
    LRectF layoutRect = {0, 0, 0, 0}; // where the run was laid out

    // A fresh run: the default face, size 12, opaque black, a solid paint of that colour.
    TextRun();
    // Every field but the link; the copy's link is null.
    TextRun(const TextRun& other);
    TextRun& operator=(const TextRun& other);
    void CopyFrom(const TextRun& other);
    void SetFace(const wchar_t* face);

    // Styles, face (code units), size and outline width (exact), colour and the paint's colour with their
    // alphas, text and the four edges of the layout rectangle.
    static bool Equals(const TextRun& a, const TextRun& b);
};

// Frees every run of the list and clears the head.
void FreeTextRunList(TextRun*& head);
// Deep copies of the runs in order; runs that cannot be allocated are left out.
TextRun* CopyTextRunList(const TextRun* head);
uint32_t CountTextRuns(const TextRun* head);
// Links the run (owned from here, its link cleared) at the end of the list.
void AppendTextRun(TextRun*& head, TextRun* run);

// Walks the list and copies the first name equal to "Arial" (case-insensitive, at most 259
// characters) into out; false, out untouched, when there is none.
bool FindArialFace(LFontFamilyList& families, wchar_t* out);
// The default face from a sorted family list: Arial as listed when preferArial is set and the list has
// it, else the first name, else empty.
void ChooseDefaultTextFace(LFontFamilyList& families, bool preferArial, wchar_t* out);
// The default face of the installed families with the flag "Gs4d" deciding the preference, found
// once per process.
const wchar_t* GetDefaultTextFace();
// Rounds half away from zero to a whole number, kept within the 32-bit range.
int32_t RoundFontSize(float size);
