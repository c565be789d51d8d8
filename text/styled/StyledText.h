// StyledText: the character store of the rich-text engine. The text (UTF-16 code units), a table of font
// names, a table of colours and a list of attribute runs sorted by position that say, from each run's
// position on, which font, size, colour, bold, italic and underline apply.
//
// The format in effect at position p starts from all attributes 0 and applies, in list order, every run
// whose position is at most p; a later run overrides an earlier one. Runs are never merged, and among runs
// at one position the one inserted last comes last. The store does no layout and no drawing.
//
// The tables come from outside data (RTF of any program), so neither ever holds more than
// kMaxStyleTableEntries entries: a request past that limit is refused as stated below.
#pragma once

#include "foundation/memory/LArray.h"
#include "foundation/memory/LList.h"
#include "foundation/text/LString.h"
#include "graphics/LColor.h"

#include <cstdint>

enum AttributeKind : uint32_t {
    kAttributeFont = 0,      // index into the font names
    kAttributeSize = 1,      // size in half units
    kAttributeColour = 2,    // index into the colours
    kAttributeBold = 3,      // 0 or 1
    kAttributeItalic = 4,    // 0 or 1
    kAttributeUnderline = 5, // 0 or 1
    kAttributeKindCount = 6
};

constexpr uint32_t kMaxStyleTableEntries = 32768;
constexpr uint32_t kMaxFontNameUnits = 259;
// An end position that stands for the end of the text.
constexpr uint32_t kTextEnd = 0xFFFFFFFFu;

struct AttributeRun : LListNode {
    uint32_t kind;
    uint32_t position; // code-unit index into the text
    int32_t value;
};

// The folded format at a position.
struct CharFormat {
    int32_t font;
    int32_t size;
    int32_t bold;
    int32_t italic;
    int32_t underline;
    int32_t colour;

    // The value of one attribute kind (0 for an unknown kind), and setting it.
    int32_t Get(uint32_t kind) const;
    void Set(uint32_t kind, int32_t value);
};

class StyledText {
public:
    LString text;
    AttributeRun* runs = nullptr; // head of the sorted list
    LArray<wchar_t*> fontNames;   // 260-unit buffers; an entry may be null
    LArray<LColor> colors;

    StyledText() = default;
    StyledText(const StyledText&) = delete;
    StyledText& operator=(const StyledText&) = delete;
    ~StyledText() { Clear(); }

    // Frees the text, every run, every font name and both tables: an empty record again.
    void Clear();

    // The text, "" when there is none. Never null.
    const wchar_t* GetText() const { return text.Text(); }
    uint32_t Length() const { return text.length; }
    // The font name at index, or "" when the index is out of the table or the entry is null.
    const wchar_t* GetFontName(uint32_t index) const;
    // The colour at index; black and opaque when the index is out of the table.
    LColor GetColor(uint32_t index) const;

    // The index of the first entry equal to name (case-sensitive), else a new entry holding name cut to
    // 259 units. A full table or a failed allocation gives 0.
    uint32_t InternFontName(const wchar_t* name);
    // The index of the first entry with the same colour word and alpha, else a new entry. A full table
    // or a failed allocation gives 0.
    uint32_t InternColor(LColor color);
    // Grows the table to index + 1 entries (new entries null), replaces the entry at index by a new buffer
    // holding name cut to 259 units and returns it. Null, with the table unchanged, for an index at or
    // past kMaxStyleTableEntries or a failed allocation.
    wchar_t* SetFontName(uint32_t index, const wchar_t* name);
    // Grows the table to index + 1 entries (new entries black and opaque) and stores color at index.
    // False, with the table unchanged, for an index at or past kMaxStyleTableEntries or a failed growth.
    bool SetColor(uint32_t index, LColor color);

    // A run at the current text length, at the end of the list. A caller that appends many runs keeps the
    // last run in tail (null at first; no other change of the list in between), so each append is direct.
    bool AppendRun(uint32_t kind, int32_t value, AttributeRun** tail = nullptr);
    // A run after every run whose position is at most position: the last run at its position. A caller that
    // inserts many runs in rising positions keeps the last inserted run in hint (null at first; no run
    // removed in between), so each walk starts there.
    bool InsertRun(uint32_t position, uint32_t kind, int32_t value, AttributeRun** hint = nullptr);
    // Unlinks every run of kind in [start, end); the walk stops at the first run of another kind past
    // end. False when a run of kind stands exactly at end, true otherwise.
    bool RemoveRunsOfKind(uint32_t kind, uint32_t start, uint32_t end);
    // Removes every run in [start, end) and, unless end is kTextEnd or not below the length, puts at end
    // the last removed value of each kind that has no run of its own at end: the text after the range
    // keeps its format.
    void ClearRunsInRange(uint32_t start, uint32_t end);
    // The folded format at position (all zeros without runs).
    CharFormat FormatAt(uint32_t position) const;
};

// Walks the text in ranges of equal format: Begin, then Apply and NextRange while Valid.
struct FormatCursor {
    const StyledText* source = nullptr;
    const AttributeRun* next = nullptr; // first run not folded yet
    uint32_t start = 0;
    uint32_t end = 0;
    bool valid = false;

    // The first range: [0, first run position past 0) or [0, length). Not valid without runs.
    void Begin(const StyledText& text);
    // Folds the runs that start the current range into format.
    void Apply(CharFormat& format);
    // The next range; not valid once its start reaches the text length.
    void NextRange();
};

// Reads the text character by character with the runs that come before each (the RTF writer).
struct StyledTextReader {
    const AttributeRun* run = nullptr;
    const wchar_t* text = nullptr;
    uint32_t position = 0;
    uint32_t end = 0;
    wchar_t character = 0;
    bool isAscii = false;

    void Begin(const StyledText& source);
    // The next unread run at or before the current position (and past it), or null.
    const AttributeRun* NextRunAt();
    // Loads the character at the current position.
    void LoadChar();
};
