// The in-memory document of a conversion: a flat, ordered list of tokens that a reader appends and a
// writer walks, the payloads tokens carry, list level definitions and their store, and the page-margin
// settings writers start from.
#pragma once

#include "foundation/memory/LBuffer.h"
#include "foundation/memory/LOwnership.h"
#include "foundation/text/LString.h"

#include <cstddef>
#include <cstdint>
#include <new>

constexpr int kDocNameChars = 260;

// Token kinds. They are stored in no file, but every reader and writer relies on the numbers.
namespace DocKind {
enum : int32_t {
    Text = 0,
    LineBreak = 1,
    ParagraphEnd = 2,
    Tab = 3,
    Symbol = 5,
    BoldOn = 10,
    BoldOff = 11,
    ItalicOn = 12,
    ItalicOff = 13,
    UnderlineOn = 14,
    UnderlineOff = 15,
    VerticalPosition = 16,
    Strike = 17,
    Capitals = 18,
    AlignDefault = 31,
    HighlightOn = 32,
    HighlightOff = 33,
    TextColorOn = 34,
    TextColorOff = 35,
    RunShadingOn = 36,
    ShadingOn = 37,
    ShadingOff = 38,
    FontOn = 50,
    FontOff = 51,
    FontSizeOn = 52,
    DefaultFont = 53,
    FontDefault = 54,
    FontSizeOff = 56,
    SpaceAfter = 60,
    SpaceAfterAuto = 61,
    CharSpacing = 62,
    DropCap = 63,
    DefaultLineSpacing = 64,
    HeaderBegin = 71,
    HeaderEnd = 72,
    FooterBegin = 73,
    FooterEnd = 74,
    PageNumberField = 76,
    SectionBreak = 77,
    Picture = 80,
    ColumnBreak = 100,
    PageBreak = 101,
    LineBreakAlt = 102,
    TableBegin = 130,
    TableEnd = 131,
    TableProperties = 132,
    RowBegin = 133,
    RowEnd = 134,
    CellBegin = 135,
    CellEnd = 136,
    ListItem = 200,
    AlignLeft = 300,
    AlignRight = 301,
    AlignCenter = 302,
    AlignJustify = 303,
    LeftIndent = 310,
    FirstLineIndent = 312,
    TabStops = 313,
    HyperlinkBegin = 500,
    HyperlinkText = 501,
    HyperlinkEnd = 502,
    ListLevel = 702,
    ListBegin = 704,
    ListEnd = 705,
    ListBulletFont = 723,
    ListLevelDefinition = 724,
    SpecialRun = 800,
    FormField = 801,
};
} // namespace DocKind

// ListNumberFormat values; writers treat any other value as decimal.
enum ListNumberFormat : int32_t {
    kListBullet = 1,
    kListUpperRoman = 2,
    kListDecimal = 8,
    kListLowerLetter = 16,
    kListUpperLetter = 32,
    kListNone = 64,
};

// One level of a list: its number template ("%1" to "%9" stand for the numbers of levels 0 to 8) or
// bullet text, first number, 0-based level and number format. link chains records in a store.
struct ListLevelDef {
    ListLevelDef* link = nullptr;
    wchar_t text[kDocNameChars] = {};
    int32_t start = 0;
    int32_t level = 0;
    int32_t format = 0;

    // The text is cut to 259 characters (null counts as empty).
    void Init(const wchar_t* levelText, int32_t levelNumber, int32_t startNumber, int32_t numberFormat);
    // Every field but the link.
    void CopyFrom(const ListLevelDef& other);
};

// The list definitions a writer (or the RTF reader) has met in the current list. For a level defined
// more than once the oldest definition answers until the store is cleared.
class ListDefinitionStore {
public:
    ListDefinitionStore() = default;
    ListDefinitionStore(const ListDefinitionStore&) = delete;
    ListDefinitionStore& operator=(const ListDefinitionStore&) = delete;
    ~ListDefinitionStore() { Clear(); }

    void Clear();
    // Keeps a copy; false when it cannot be allocated (the store is then unchanged). Negative levels
    // are kept in the chain but have no slot.
    bool Add(const ListLevelDef& def);
    // Start 0, format bullet and empty text for a level without definition.
    int32_t StartAt(int32_t level) const;
    int32_t FormatOf(int32_t level) const;
    const wchar_t* TextOf(int32_t level) const;

private:
    const ListLevelDef* At(int32_t level) const;

    ListLevelDef* m_head = nullptr;
    ListLevelDef** m_index = nullptr;
    int32_t m_slots = 0;
};

// Payloads. Every payload is destroyed through the one virtual destructor of LObject (DestroyPayload):
// those of a document's arena are only destroyed there, the others deleted as well.
class DocPayload : public LObject {
public:
    bool inArena = false;
};

void DestroyPayload(DocPayload* payload);

// A run of text. The units are terminated; they live in the document's arena when the payload does,
// else in a heap block the payload owns.
class TextPayload : public DocPayload {
public:
    TextPayload() = default;
    TextPayload(const TextPayload&) = delete;
    TextPayload& operator=(const TextPayload&) = delete;
    ~TextPayload() override;

    const wchar_t* Text() const { return m_text; }
    uint32_t Length() const { return m_length; }
    // Points at units that outlive the payload (the arena's); no copy.
    void Borrow(const wchar_t* text, uint32_t length);
    // Copies the text (up to its terminator, at most maxUnits) into a block of its own; false when the
    // block cannot be had.
    bool AssignBounded(const wchar_t* text, uint32_t maxUnits);

private:
    const wchar_t* m_text = L"";
    uint32_t m_length = 0;
    wchar_t* m_owned = nullptr;
};

class LinkPayload : public DocPayload {
public:
    LString target;
    LString text;
};

class IntPayload : public DocPayload {
public:
    explicit IntPayload(int32_t v = 0) : value(v) {}
    int32_t value;
};

// Names hold at most kDocNameChars - 1 units, terminated; their units live in the document's arena when
// the payload does, else in a block the payload owns.
class NamePayload : public DocPayload {
public:
    NamePayload() = default;
    NamePayload(const NamePayload&) = delete;
    NamePayload& operator=(const NamePayload&) = delete;
    ~NamePayload() override;

    const wchar_t* name = L"";
    wchar_t* owned = nullptr;
};

class NamePairPayload : public DocPayload {
public:
    NamePairPayload() = default;
    NamePairPayload(const NamePairPayload&) = delete;
    NamePairPayload& operator=(const NamePairPayload&) = delete;
    ~NamePairPayload() override;

    const wchar_t* first = L"";
    const wchar_t* second = L"";
    wchar_t* owned = nullptr; // both texts
};

class ListLevelPayload : public DocPayload {
public:
    ListLevelDef def;
};

class TabStopsPayload : public DocPayload {
public:
    LBuffer kinds;
    LBuffer stops; // signed 32-bit twips; size counts the stops
};

class PicturePayload : public DocPayload {
public:
    double x = 0;
    double y = 0;
    double width = 0;                     // inches
    double height = 0;                    // inches
    int32_t alignment = 0;                // 0 none, 1 left, 2 right, 3 centred
    int32_t wrap = 1;                     // 1 inline, 2 anchored to a column
    wchar_t fileType[kDocNameChars] = {}; // extension without dot
    uint8_t* bytes = nullptr;
    uint32_t byteCount = 0;

    PicturePayload() = default;
    PicturePayload(const PicturePayload&) = delete;
    PicturePayload& operator=(const PicturePayload&) = delete;
    ~PicturePayload() override;

    // Every field zero, empty or null (the old bytes freed) except the wrap mode 1.
    void Init();
    // Takes a copy of count bytes; false (bytes unchanged) when they cannot be allocated.
    bool SetBytes(const void* data, uint32_t count);
    // Sizes out to the byte count and copies the bytes in; false when it cannot be allocated.
    bool CopyBytes(LBuffer& out) const;
};

class FormFieldPayload : public DocPayload {
public:
    wchar_t value[kDocNameChars] = {};
    uint8_t password = 0;
    uint8_t multiLine = 0;
};

class CellWidthPayload : public DocPayload {
public:
    double width = 0;
    int32_t unit = 1; // 1 fraction of the table width, 2 twips
};

struct DocToken {
    DocToken* next = nullptr;
    int32_t kind = -1;
    bool inArena = false; // allocated in a document's arena: never deleted on its own
    DocPayload* payload = nullptr;

    // Deletes the old payload and takes the new one.
    void ResetPayload(DocPayload* replacement);
};

// Bump allocation in blocks of 64 KiB growing to 8 MiB, all freed together with the arena: a document's tokens and
// payloads (hundreds of thousands in a long document) cost no heap call each.
class DocArena {
public:
    DocArena() = default;
    DocArena(const DocArena&) = delete;
    DocArena& operator=(const DocArena&) = delete;
    ~DocArena();

    // size bytes aligned for any object; null when a block cannot be had.
    void* Allocate(size_t size);
    // A new default-initialised T in the arena (its constructor must not throw); null when it cannot
    // be had.
    template <typename T>
    T* New()
    {
        void* block = Allocate(sizeof(T));
        return block ? new (block) T : nullptr;
    }

private:
    struct Block {
        Block* next;
    };
    Block* m_blocks = nullptr;
    uint32_t m_blockCount = 0;
    char* m_cursor = nullptr;
    char* m_end = nullptr;
};

// One conversion's document: margins in twips (-1 when the source gave none) and the owned tokens.
// The tokens a reader appends live in the arena, which is freed after them.
struct ConvertedDocument {
    int32_t marginLeft = -1;
    int32_t marginRight = -1;
    int32_t marginTop = -1;
    int32_t marginBottom = -1;
    DocToken* tokens = nullptr;
    DocArena arena;

    ConvertedDocument() = default;
    ConvertedDocument(const ConvertedDocument&) = delete;
    ConvertedDocument& operator=(const ConvertedDocument&) = delete;
    ~ConvertedDocument();
};

// Deletes every token and its payload; the head becomes null.
void FreeTokenList(DocToken*& head);

// A new token of the kind, taking the payload (which is deleted when the token cannot be had: the
// result is then null).
DocToken* NewDocToken(int32_t kind, DocPayload* payload = nullptr);

// Inserts token before the given one, found from head; directly after the head when before is the
// first token (or is not found). head must not be empty.
void InsertTokenBefore(DocToken*& head, DocToken* before, DocToken* token);

// The append point of a reader: the next field of the last token.
class DocTokenAppender {
public:
    // Walks to the current end, so a reader adds to whatever the document already holds.
    explicit DocTokenAppender(ConvertedDocument& document);

    // Appends a token; false (the payload deleted) when it cannot be allocated.
    DocToken* Append(int32_t kind, DocPayload* payload = nullptr);
    DocToken* AppendInt(int32_t kind, int32_t value);
    DocToken* AppendText(const wchar_t* text, uint32_t length);
    // Moves the append point to the end of the list again (after an insertion elsewhere).
    void MoveToEnd();
    DocToken** Tail() const { return m_tail; }
    DocArena* Arena() const { return &m_document.arena; }

private:
    ConvertedDocument& m_document;
    DocToken** m_tail;
};

// Payload builders; each returns null when it cannot be allocated. Those given a document's arena
// (DocTokenAppender::Arena) build the payload there, for a token of that document only.
NamePayload* MakeNamePayload(const wchar_t* text, DocArena* arena = nullptr);
NamePayload* MakeColorPayload(uint8_t r, uint8_t g, uint8_t b, DocArena* arena = nullptr);
NamePayload* MakeNumberPayload(int32_t n, DocArena* arena = nullptr);
ListLevelPayload* MakeListLevelPayload(const ListLevelDef& def);
// Takes over both buffers, leaving them empty.
TabStopsPayload* MakeTabStopsPayload(LBuffer& kinds, LBuffer& stops);
// Each text copied to at most 259 characters.
NamePairPayload* MakeNamePair(const wchar_t* first, const wchar_t* second, DocArena* arena = nullptr);

// Optional cells: a value and a flags byte, bit 0 set, bit 1 changed since the last output.
enum : uint8_t { kOptionalSet = 1, kOptionalChanged = 2 };

struct OptionalText {
    wchar_t value[kDocNameChars] = {};
    uint8_t flags = 0;
};
struct OptionalFloat {
    float value = 0;
    uint8_t flags = 0;
};
struct OptionalByte {
    uint8_t value = 0;
    uint8_t flags = 0;
};
struct OptionalInt {
    int32_t value = 0;
    uint8_t flags = 0;
};
struct OptionalColor {
    uint32_t value = 0; // red in the lowest byte, then green, then blue
    uint8_t alpha = 255;
    uint8_t flags = 0;
};
struct OptionalLength {
    int32_t unit = 1;
    float value = 1.0f;
    uint8_t flags = 0;
};

// Set: nothing changes when the cell is set to an equal value; otherwise the value is stored and the
// flags become set and changed.
void SetOptionalText(OptionalText& cell, const wchar_t* value);
void SetOptionalFloat(OptionalFloat& cell, float value);
void SetOptionalByte(OptionalByte& cell, uint8_t value);
void SetOptionalInt(OptionalInt& cell, int32_t value);
void SetOptionalColor(OptionalColor& cell, uint32_t value, uint8_t alpha);
void SetOptionalLength(OptionalLength& cell, int32_t unit, float value);
// Restore: a set source is Set into the target; an unset source turns a set target into "not set but
// changed" (flags exactly 2), which tells a writer to return the property to its default.
void RestoreOptionalText(OptionalText& target, const OptionalText& source);
void RestoreOptionalFloat(OptionalFloat& target, const OptionalFloat& source);
void RestoreOptionalByte(OptionalByte& target, const OptionalByte& source);
void RestoreOptionalInt(OptionalInt& target, const OptionalInt& source);
void RestoreOptionalColor(OptionalColor& target, const OptionalColor& source);
void RestoreOptionalLength(OptionalLength& target, const OptionalLength& source);

struct CharStyle {
    OptionalText primaryFace;
    OptionalText secondaryFace;
    OptionalFloat size; // points
    OptionalByte bold;
    OptionalByte italic;
    OptionalByte underline;
    OptionalByte strike;
    OptionalInt verticalPosition; // 0 baseline, 1 superscript, 2 subscript
    OptionalColor color;
    OptionalColor background;

    void CopyFrom(const CharStyle& other) { *this = other; }
    // Sets every field of target that is set in source.
    static void Overlay(CharStyle& target, const CharStyle& source);
    static void Restore(const CharStyle& source, CharStyle& target);
};

struct BlockStyle {
    int32_t leading = 0;
    OptionalInt alignment; // 0 left, 1 right, 2 centre, 3 justify
    OptionalLength lineHeight;
    OptionalFloat spacingBefore;
    OptionalFloat spacingAfter;
    OptionalColor background;
    CharStyle character;

    void Init() { *this = BlockStyle(); }
    void CopyFrom(const BlockStyle& other) { *this = other; }
    static void Overlay(BlockStyle& target, const BlockStyle& source);
    static void Restore(const BlockStyle& source, BlockStyle& target);
};

// The settings group "SaveDocumentSettingsText".
struct DocumentSettings {
    bool overwriteMargin = false;
    int32_t leftMargin = 1; // inches, or centimetres when metric
    int32_t rightMargin = 1;
    int32_t topMargin = 1;
    int32_t bottomMargin = 1;
    bool metric = false;
    bool rtfWordPadCompatibility = false;

    int32_t LeftMarginTwips() const { return ToTwips(leftMargin); }
    int32_t RightMarginTwips() const { return ToTwips(rightMargin); }
    int32_t TopMarginTwips() const { return ToTwips(topMargin); }
    int32_t BottomMarginTwips() const { return ToTwips(bottomMargin); }
    int32_t ToTwips(int32_t value) const;
};

extern const wchar_t kDocumentSettingsSection[];
DocumentSettings ReadDocumentSettings();

struct DocumentMargins {
    int32_t left;
    int32_t right;
    int32_t top;
    int32_t bottom;
};
// The margins a writer uses: the settings' when "OverwriteMargin" is on, else the document's (1440
// where the document gave none).
DocumentMargins GetEffectiveMargins(const ConvertedDocument& document);
