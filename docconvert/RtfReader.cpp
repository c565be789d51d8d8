#include "docconvert/RtfReader.h"

#include "docconvert/DocTextHelpers.h"
#include "docconvert/DocumentModel.h"
#include "foundation/files/FileRetry.h"
#include "foundation/threads/LTaskContext.h"
#include "text/styled/Rtf.h"

#include <windows.h>

#include <climits>
#include <cstring>
#include <cwchar>
#include <new>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace {

enum KeywordKind { kKindChar, kKindDestination, kKindProperty, kKindSpecial };

// What a control word does: properties (kind 2), special actions (kind 3) and, for destinations
// (kind 1), kReadDestination or kSkipDestination.
enum Action : int32_t {
    kReadDestination = 2,
    kSkipDestination = 3,
    // Character properties: a change flushes the pending text.
    kPropBold = 10,
    kPropItalic,
    kPropUnderline,
    kPropVertical,
    kPropFont,
    kPropSize,
    kPropForeground,
    kPropHighlight,
    // Paragraph, table, section and document properties.
    kPropLeftIndent,
    kPropSecondLeftIndent,
    kPropRightIndent,
    kPropFirstIndent,
    kPropAlignment,
    kPropRevision,
    kPropParaShading,
    kPropCellShading,
    kPropCellX,
    kPropPard,
    kPropPlain,
    kPropSection,
    kPropDocument,
    kPropRed,
    kPropGreen,
    kPropBlue,
    // Special actions.
    kSpecBin = 50,
    kSpecHex,
    kSpecSkipUnknown,
    kSpecListText,
    kSpecPar,
    kSpecTrowd,
    kSpecCell,
    kSpecRow,
    kSpecLastRow,
    kSpecPage,
    kSpecFldInst,
    kSpecDefPap,
    kSpecStyleSheet,
    kSpecColorTable,
    kSpecFontTable,
    kSpecPn,
    kSpecListTable,
    kSpecFootnote,
    kSpecHeader,
    kSpecFooter,
    kSpecLineSpacing,
    kSpecLineMultiple,
    kSpecUc,
    kSpecUnicode,
    kSpecAnsiCodePage,
    kSpecFontCharset,
    kSpecFontNumber,
    kSpecStyle,
    kSpecBasedOn,
    kSpecAdditive,
    kSpecSmallCaps,
    kSpecRevisionIds,
    kSpecNothing,
};

struct RtfKeyword {
    const char* word;
    int32_t defaultValue;
    bool useDefault; // the default is used even when a parameter is given
    KeywordKind kind;
    int32_t index;
};

// The main table, in force outside the special destinations.
const RtfKeyword kMainKeywords[] = {
        {"par", 0, false, kKindSpecial, kSpecPar},
        {"pard", 0, false, kKindProperty, kPropPard},
        {"line", 0, false, kKindSpecial, kSpecPar},
        {"'", 0, false, kKindSpecial, kSpecHex},
        {"tab", 9, false, kKindChar, 0},
        {"b", 1, false, kKindProperty, kPropBold},
        {"ul", 1, false, kKindProperty, kPropUnderline},
        {"ulnone", 0, true, kKindProperty, kPropUnderline},
        {"i", 1, false, kKindProperty, kPropItalic},
        {"lin", 0, false, kKindProperty, kPropSecondLeftIndent},
        {"li", 0, false, kKindProperty, kPropLeftIndent},
        {"ri", 0, false, kKindProperty, kPropRightIndent},
        {"fi", 0, false, kKindProperty, kPropFirstIndent},
        {"f", 0, false, kKindProperty, kPropFont},
        {"fs", 24, false, kKindProperty, kPropSize},
        {"afs", 24, false, kKindProperty, kPropSize},
        {"cols", 1, false, kKindProperty, kPropSection},
        {"plain", 0, false, kKindProperty, kPropPlain},
        {"scaps", 1, false, kKindSpecial, kSpecSmallCaps},
        {"listtext", 0, false, kKindSpecial, kSpecListText},
        {"pntext", 0, false, kKindSpecial, kSpecListText},
        {"ilvl", 0, false, kKindSpecial, kSpecNothing},
        {"sbknone", 0, true, kKindProperty, kPropSection},
        {"sbkcol", 1, true, kKindProperty, kPropSection},
        {"sbkeven", 2, true, kKindProperty, kPropSection},
        {"sbkodd", 3, true, kKindProperty, kPropSection},
        {"sbkpage", 4, true, kKindProperty, kPropSection},
        {"pgnx", 0, false, kKindProperty, kPropSection},
        {"pgny", 0, false, kKindProperty, kPropSection},
        {"pgndec", 0, true, kKindProperty, kPropSection},
        {"pgnucrm", 1, true, kKindProperty, kPropSection},
        {"pgnlcrm", 2, true, kKindProperty, kPropSection},
        {"pgnucltr", 3, true, kKindProperty, kPropSection},
        {"pgnlcltr", 4, true, kKindProperty, kPropSection},
        {"qc", 2, true, kKindProperty, kPropAlignment},
        {"ql", 0, true, kKindProperty, kPropAlignment},
        {"qr", 1, true, kKindProperty, kPropAlignment},
        {"qj", 3, true, kKindProperty, kPropAlignment},
        {"paperw", 12240, false, kKindProperty, kPropDocument},
        {"paperh", 15480, false, kKindProperty, kPropDocument},
        {"margl", 1800, false, kKindProperty, kPropDocument},
        {"margr", 1800, false, kKindProperty, kPropDocument},
        {"margt", 1440, false, kKindProperty, kPropDocument},
        {"margb", 1440, false, kKindProperty, kPropDocument},
        {"pgnstart", 1, true, kKindProperty, kPropDocument},
        {"facingp", 1, true, kKindProperty, kPropDocument},
        {"pararsid", 0, false, kKindProperty, kPropRevision},
        {"landscape", 1, true, kKindProperty, kPropDocument},
        {"sl", 0, false, kKindSpecial, kSpecLineSpacing},
        {"slmult", 0, false, kKindSpecial, kSpecLineMultiple},
        {"bullet", 0x2022, false, kKindChar, 0},
        {"emdash", 0x2014, false, kKindChar, 0},
        {"endash", 0x2013, false, kKindChar, 0},
        {"ldblquote", 0x201C, false, kKindChar, 0},
        {"rdblquote", 0x201D, false, kKindChar, 0},
        {"lquote", 0x2018, false, kKindChar, 0},
        {"rquote", 0x2019, false, kKindChar, 0},
        {"*", 0, false, kKindSpecial, kSpecSkipUnknown},
        {"author", 0, false, kKindDestination, kSkipDestination},
        {"buptim", 0, false, kKindDestination, kReadDestination},
        {"colortbl", 0, false, kKindSpecial, kSpecColorTable},
        {"listtable", 0, false, kKindSpecial, kSpecListTable},
        {"listoverridetable", 0, false, kKindSpecial, kSpecListTable},
        {"comment", 0, false, kKindDestination, kSkipDestination},
        {"creatim", 0, false, kKindDestination, kReadDestination},
        {"doccomm", 0, false, kKindDestination, kReadDestination},
        {"fonttbl", 0, false, kKindSpecial, kSpecFontTable},
        {"footer", 2, true, kKindSpecial, kSpecFooter},
        {"footerf", 0, true, kKindSpecial, kSpecFooter},
        {"footerl", 1, true, kKindSpecial, kSpecFooter},
        {"footerr", 2, true, kKindSpecial, kSpecFooter},
        {"header", 2, true, kKindSpecial, kSpecHeader},
        {"headerf", 0, true, kKindSpecial, kSpecHeader},
        {"headerl", 1, true, kKindSpecial, kSpecHeader},
        {"headerr", 2, true, kKindSpecial, kSpecHeader},
        {"footnote", 0, false, kKindSpecial, kSpecFootnote},
        {"ftncn", 0, false, kKindSpecial, kSpecFootnote},
        {"ftnsep", 0, false, kKindSpecial, kSpecFootnote},
        {"ftnsepc", 0, false, kKindSpecial, kSpecFootnote},
        {"aftnsep", 0, false, kKindSpecial, kSpecFootnote},
        {"aftnsepc", 0, false, kKindSpecial, kSpecFootnote},
        {"info", 0, false, kKindDestination, kSkipDestination},
        {"keywords", 0, false, kKindDestination, kSkipDestination},
        {"operator", 0, false, kKindDestination, kSkipDestination},
        {"cf", 0, false, kKindProperty, kPropForeground},
        {"chcbpat", 0, false, kKindProperty, kPropHighlight},
        {"chcfpat", 0, false, kKindProperty, kPropHighlight},
        {"highlight", 0, false, kKindProperty, kPropHighlight},
        {"printim", 0, false, kKindDestination, kReadDestination},
        {"private1", 0, false, kKindDestination, kReadDestination},
        {"revtim", 0, false, kKindDestination, kReadDestination},
        {"rxe", 0, false, kKindDestination, kReadDestination},
        {"stylesheet", 0, false, kKindSpecial, kSpecStyleSheet},
        {"cs", 0, false, kKindSpecial, kSpecStyle},
        {"s", 0, false, kKindSpecial, kSpecStyle},
        {"subject", 0, false, kKindDestination, kSkipDestination},
        {"tc", 0, false, kKindDestination, kReadDestination},
        {"title", 0, false, kKindDestination, kSkipDestination},
        {"txe", 0, false, kKindDestination, kReadDestination},
        {"xe", 0, false, kKindDestination, kReadDestination},
        {"bin", 0, false, kKindSpecial, kSpecBin},
        {"pict", 0, false, kKindDestination, kSkipDestination},
        {"{", '{', false, kKindChar, 0},
        {"}", '}', false, kKindChar, 0},
        {"\\", '\\', false, kKindChar, 0},
        {"rtlch", 0, false, kKindDestination, kReadDestination},
        {"fcs", 0, false, kKindDestination, kReadDestination},
        {"ltrch", 0, false, kKindDestination, kReadDestination},
        {"insrsid", 0, false, kKindSpecial, kSpecRevisionIds},
        {"charrsid", 0, false, kKindSpecial, kSpecRevisionIds},
        {"page", 0, false, kKindSpecial, kSpecPage},
        {"pagebb", 0, false, kKindSpecial, kSpecPage},
        {"pn", 0, false, kKindSpecial, kSpecPn},
        {"trowd", 0, false, kKindSpecial, kSpecTrowd},
        {"cell", 0, false, kKindSpecial, kSpecCell},
        {"lastrow", 0, false, kKindSpecial, kSpecLastRow},
        {"row", 0, false, kKindSpecial, kSpecRow},
        {"defchp", 0, false, kKindDestination, kSkipDestination},
        {"defpap", 0, false, kKindSpecial, kSpecDefPap},
        {"intbl", 0, false, kKindSpecial, kSpecNothing},
        {"fldinst", 0, false, kKindSpecial, kSpecFldInst},
        {"uc", 1, false, kKindSpecial, kSpecUc},
        {"u", 0, false, kKindSpecial, kSpecUnicode},
        {"ansicpg", 1252, false, kKindSpecial, kSpecAnsiCodePage},
        {"clcbpat", 0, false, kKindProperty, kPropCellShading},
        {"cbpat", 0, false, kKindProperty, kPropParaShading},
        {"cellx", 0, false, kKindProperty, kPropCellX},
        {"ltrmark", 0, false, kKindDestination, kReadDestination},
        {"nosupersub", 0, true, kKindProperty, kPropVertical},
        {"super", 1, true, kKindProperty, kPropVertical},
        {"sub", 2, true, kKindProperty, kPropVertical},
};

const RtfKeyword kColorKeywords[] = {
        {"red", 0, false, kKindProperty, kPropRed},
        {"green", 0, false, kKindProperty, kPropGreen},
        {"blue", 0, false, kKindProperty, kPropBlue},
        {"ctint", 0, false, kKindDestination, kReadDestination},
        {"cshade", 0, false, kKindDestination, kReadDestination},
        {"cmaindarktone", 0, false, kKindDestination, kReadDestination},
        {"cmainlighttone", 0, false, kKindDestination, kReadDestination},
        {"cmaindarktwo", 0, false, kKindDestination, kReadDestination},
        {"cmainlighttwo", 0, false, kKindDestination, kReadDestination},
        {"caccenttone", 0, false, kKindDestination, kReadDestination},
        {"caccenttwo", 0, false, kKindDestination, kReadDestination},
        {"caccentthree", 0, false, kKindDestination, kReadDestination},
        {"caccentfour", 0, false, kKindDestination, kReadDestination},
        {"caccentfive", 0, false, kKindDestination, kReadDestination},
        {"caccentsix", 0, false, kKindDestination, kReadDestination},
        {"chyperlink", 0, false, kKindDestination, kReadDestination},
        {"cfollowedhyperlink", 0, false, kKindDestination, kReadDestination},
        {"cbackgroundone", 0, false, kKindDestination, kReadDestination},
        {"ctexttone", 0, false, kKindDestination, kReadDestination},
        {"cbackgroundtwo", 0, false, kKindDestination, kReadDestination},
        {"ctexttwo", 0, false, kKindDestination, kReadDestination},
        {";", 0, false, kKindDestination, kSkipDestination},
};

const RtfKeyword kFontKeywords[] = {
        {"f", 0, false, kKindSpecial, kSpecFontNumber},
        {"fcharset", 0, false, kKindSpecial, kSpecFontCharset},
        {"fontinfo", 0, false, kKindDestination, kReadDestination},
        {"themefont", 0, false, kKindDestination, kReadDestination},
        {"fontfamily", 0, false, kKindDestination, kReadDestination},
        {"panose", 0, false, kKindDestination, kReadDestination},
        {"nontaggedname", 0, false, kKindDestination, kReadDestination},
        {"fontname", 0, false, kKindDestination, kReadDestination},
        {"fontaltname", 0, false, kKindDestination, kReadDestination},
        {"fontemb", 0, false, kKindDestination, kReadDestination},
        {"fonttype", 0, false, kKindDestination, kReadDestination},
        {"fontfname", 0, false, kKindDestination, kReadDestination},
        {"fprq2", 0, false, kKindDestination, kReadDestination},
};

const RtfKeyword kStyleKeywords[] = {
        {"bin", 0, false, kKindSpecial, kSpecBin},
        {"*", 0, false, kKindSpecial, kSpecSkipUnknown},
        {"cs", 0, false, kKindSpecial, kSpecStyle},
        {"s", 0, false, kKindSpecial, kSpecStyle},
        {"sbasedon", 0, false, kKindSpecial, kSpecBasedOn},
        {"additive", 0, false, kKindSpecial, kSpecAdditive},
        {"b", 1, false, kKindProperty, kPropBold},
        {"ul", 1, false, kKindProperty, kPropUnderline},
        {"i", 1, false, kKindProperty, kPropItalic},
        {"f", 0, false, kKindProperty, kPropFont},
        {"fs", 24, false, kKindProperty, kPropSize},
        {"cf", 0, false, kKindProperty, kPropForeground},
        {"chcbpat", 0, false, kKindProperty, kPropHighlight},
        {"chcfpat", 0, false, kKindProperty, kPropHighlight},
        {"highlight", 0, false, kKindProperty, kPropHighlight},
        {"ds", 0, false, kKindSpecial, kSpecNothing},
        {"ts", 0, false, kKindSpecial, kSpecNothing},
        {"tsrowd", 0, false, kKindSpecial, kSpecNothing},
        {"snext", 0, false, kKindSpecial, kSpecNothing},
        {"sautoupd", 0, false, kKindSpecial, kSpecNothing},
        {"shidden", 0, false, kKindSpecial, kSpecNothing},
        {"slink", 0, false, kKindSpecial, kSpecNothing},
        {"slocked", 0, false, kKindSpecial, kSpecNothing},
        {"spersonal", 0, false, kKindSpecial, kSpecNothing},
        {"scompose", 0, false, kKindSpecial, kSpecNothing},
        {"sreply", 0, false, kKindSpecial, kSpecNothing},
        {"styrsid", 0, false, kKindSpecial, kSpecNothing},
        {"ssemihidden", 0, false, kKindSpecial, kSpecNothing},
        {"keycode", 0, false, kKindSpecial, kSpecNothing},
        {"alt", 0, false, kKindSpecial, kSpecNothing},
        {"shift", 0, false, kKindSpecial, kSpecNothing},
        {"ctrl", 0, false, kKindSpecial, kSpecNothing},
        {"fn", 0, false, kKindSpecial, kSpecNothing},
        {"sqformat", 0, false, kKindSpecial, kSpecNothing},
        {"spriority", 0, false, kKindSpecial, kSpecNothing},
        {"sunhideused", 0, false, kKindSpecial, kSpecNothing},
};

const RtfKeyword kPnKeywords[] = {
        {"bin", 0, false, kKindSpecial, kSpecBin},
        {"f", 0, false, kKindProperty, kPropFont},
        {"ilvl", 0, false, kKindSpecial, kSpecNothing},
        {"pntxtb", 0, false, kKindDestination, kSkipDestination},
        {"pntxta", 0, false, kKindDestination, kSkipDestination},
};

const RtfKeyword kBinOnlyKeywords[] = {
        {"bin", 0, false, kKindSpecial, kSpecBin},
};

// A control-word table with its lookup index (first row wins, case matters).
class KeywordTable {
public:
    template <size_t N>
    explicit KeywordTable(const RtfKeyword (&rows)[N])
    {
        for (const RtfKeyword& row : rows)
            m_index.emplace(std::string_view(row.word), &row);
    }
    const RtfKeyword* Find(std::string_view word) const
    {
        auto found = m_index.find(word);
        return found == m_index.end() ? nullptr : found->second;
    }

private:
    std::unordered_map<std::string_view, const RtfKeyword*> m_index;
};

const KeywordTable& MainTable()
{
    static const KeywordTable table(kMainKeywords);
    return table;
}
const KeywordTable& ColorTable()
{
    static const KeywordTable table(kColorKeywords);
    return table;
}
const KeywordTable& FontTable()
{
    static const KeywordTable table(kFontKeywords);
    return table;
}
const KeywordTable& StyleTable()
{
    static const KeywordTable table(kStyleKeywords);
    return table;
}
const KeywordTable& PnTable()
{
    static const KeywordTable table(kPnKeywords);
    return table;
}
const KeywordTable& BinOnlyTable()
{
    static const KeywordTable table(kBinOnlyKeywords);
    return table;
}

enum ParseState { kParseNormal, kParseBinary, kParseHex };

struct CharProps {
    uint8_t bold = 0;
    uint8_t underline = 0;
    uint8_t italic = 0;
    uint8_t vertical = 0;
    uint8_t smallCaps = 0;
    int32_t font = -1;
    int32_t size = 0; // half-points; 0 none
    int32_t foreground = -1;
    int32_t highlight = -1;
};

struct ParaProps {
    int32_t leftIndent = 0;
    int32_t rightIndent = 0;
    int32_t firstIndent = 0;
    int32_t secondLeftIndent = 0;
    uint8_t alignment = 0;
    int32_t revision = 0;
    int32_t shading = -1;
};

// The destination flags and the document values, saved with every group.
struct DocProps {
    bool inColorTable = false;
    bool inFontTable = false;
    bool inListTable = false;
    bool inFootnote = false;
    bool inStyleSheet = false;
    bool inDefaultParagraph = false;
};

struct SavedState {
    int skip;
    ParseState parse;
    CharProps chars;
    ParaProps para;
    DocProps doc;
    uint8_t red, green, blue;
    const KeywordTable* table;
    int32_t destination;
    int32_t unicodeSkip;
};

struct FontEntry {
    int32_t number;
    std::wstring name; // at most 259 characters
    int32_t charset;
};

struct ColorEntry {
    uint8_t r, g, b;
};

struct StyleEntry {
    int32_t key = -1;
    int32_t basedOn = -1;
    CharProps chars;
};

constexpr int kRowShadingSlots = 500;
constexpr int kDestinationListText = 11;

class RtfReader {
public:
    RtfReader(ConvertedDocument& document, const wchar_t* outputExtension, LTaskContext* task);

    bool Parse(const char* bytes, size_t size);

private:
    bool ParseKeyword();
    void TranslateKeyword(std::string_view word, int32_t parameter, bool hasParameter);
    void ApplyProperty(int32_t index, int32_t value);
    void ApplySpecialProperty(int32_t index);
    void ChangeDestination(int32_t kind);
    void ParseSpecial(int32_t index, int32_t value);
    bool PushState();
    void PopState();
    void PutChar(uint8_t byte);
    void PutWideChar(wchar_t value);
    void AppendChar(uint8_t byte);
    void AppendWideChar(wchar_t value);
    void HexDigit(uint8_t byte);
    void DecodeEscapedByte(uint8_t byte);
    void FlushText();
    void EmitAlignment();
    void EndParagraph();
    void BeginListItem();
    void BeginTable();
    void BeginCell();
    void EndCell();
    void EndRow();
    void CloseTable();
    void AddColorEntry();
    void AddFontEntry();
    void AddColorToken(int32_t kind, int32_t index);
    void EndStyleEntry();
    void ApplyStyle(int32_t key);
    const FontEntry* FindFont(int32_t number) const;
    int32_t CurrentCodePage() const;
    wchar_t SingleByteChar(int32_t codePage, uint8_t byte);
    void AppendListEnd();
    DocToken* InsertAfter(DocToken* at, int32_t kind, DocPayload* payload = nullptr);

    ConvertedDocument& m_document;
    DocTokenAppender m_append;
    LTaskContext* m_task;
    bool m_doubleParagraphEnds;

    const char* m_text = nullptr;
    size_t m_size = 0;
    size_t m_pos = 0;

    ParseState m_parse = kParseNormal;
    int32_t m_binaryRemaining = 0;
    int m_hexCount = 0;
    uint8_t m_hexValue = 0;
    uint8_t m_leadByte = 0;
    int m_skip = 0;
    bool m_skipIfUnknown = false;
    CharProps m_chars;
    CharProps m_savedChars;
    ParaProps m_para;
    DocProps m_doc;
    int32_t m_spacing = 0;
    uint8_t m_red = 0, m_green = 0, m_blue = 0;
    const KeywordTable* m_table;
    int32_t m_destination = 1;
    int32_t m_unicodeSkip = 1;
    int32_t m_skipRemaining = 0;
    std::wstring m_pending;
    std::vector<FontEntry> m_fonts;
    std::vector<ColorEntry> m_colors;
    std::vector<StyleEntry> m_styles;
    bool m_definingStyle = false;
    bool m_additive = false;
    StyleEntry m_style;
    int32_t m_fontCharset = 0;
    int32_t m_documentCodePage = 1252;
    std::vector<SavedState> m_stack;

    bool m_inTable = false;
    bool m_inRow = false;
    bool m_inCell = false;
    int32_t m_tableCells = 0;
    int32_t m_cellDefinitions = 0;
    int32_t m_rowShading[kRowShadingSlots];
    int32_t m_rowShadingPos = 0;
    DocToken* m_lastRowEnd = nullptr;
    bool m_lastRow = false;

    bool m_inList = false;
    int32_t m_listLevel = 0;
    int32_t m_lastListIndent = 0;
    int32_t m_listFormat = kListBullet;
    bool m_newItem = false;
    bool m_inListText = false;
    bool m_itemAlignment = false;
    std::wstring m_listNumber;
    DocToken** m_lastItemLink = nullptr; // the link that holds the last ListItem

    int32_t m_lastAlignment = 0;
    int32_t m_lastShading = -1;
    int32_t m_paragraphEnds = 0;
    bool m_previousWasParagraphEnd = false;
    bool m_inHeader = false;
    bool m_inFooter = false;
    size_t m_headerDepth = 0;

    int32_t m_cachedCodePage = -1;
    wchar_t m_codePageChars[128];
};

RtfReader::RtfReader(ConvertedDocument& document, const wchar_t* outputExtension, LTaskContext* task)
        : m_document(document), m_append(document), m_task(task), m_table(&MainTable())
{
    const wchar_t* extension = outputExtension ? outputExtension : L"";
    m_doubleParagraphEnds = _wcsicmp(extension, L".odt") == 0 || _wcsicmp(extension, L".html") == 0;
    for (int32_t& slot : m_rowShading)
        slot = -1;
}

bool RtfReader::Parse(const char* bytes, size_t size)
{
    m_text = bytes;
    m_size = size;
    while (m_pos < m_size) {
        if (m_task && m_task->IsStopRequested())
            break;
        const uint8_t c = uint8_t(m_text[m_pos++]);
        if (m_parse == kParseBinary) {
            PutChar(c);
            continue;
        }
        switch (c) {
        case '\\':
            if (!ParseKeyword())
                return false;
            break;
        case '{':
            if (!PushState())
                return false;
            break;
        case '}':
            PopState();
            break;
        case '\r':
        case '\n':
            break;
        case ';':
            if (m_doc.inColorTable)
                AddColorEntry();
            else if (m_doc.inFontTable)
                AddFontEntry();
            else if (m_doc.inListTable)
                m_pending.clear();
            else if (m_doc.inStyleSheet)
                EndStyleEntry();
            else if (m_parse == kParseHex)
                HexDigit(c);
            else
                PutChar(c);
            break;
        default:
            if (m_parse == kParseHex)
                HexDigit(c);
            else
                PutChar(c);
            break;
        }
    }
    if (m_inList)
        AppendListEnd();
    if (m_inTable && !m_inRow)
        CloseTable();
    return true;
}

bool RtfReader::ParseKeyword()
{
    if (m_pos >= m_size)
        return false; // the text ends inside a control word
    const uint8_t first = uint8_t(m_text[m_pos]);
    if (first == '\n') {
        ++m_pos;
        EndParagraph();
        return true;
    }
    auto isLetter = [](uint8_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    auto isDigit = [](uint8_t c) { return c >= '0' && c <= '9'; };
    if (!isLetter(first)) {
        ++m_pos;
        TranslateKeyword(std::string_view(m_text + m_pos - 1, 1), 0, false);
        return true;
    }
    const size_t start = m_pos;
    while (m_pos < m_size && isLetter(uint8_t(m_text[m_pos])))
        ++m_pos;
    const size_t letters = m_pos - start;
    bool hasParameter = false;
    int64_t parameter = 0;
    bool negative = false;
    if (m_pos + 1 < m_size && m_text[m_pos] == '-' && isDigit(uint8_t(m_text[m_pos + 1]))) {
        negative = true;
        ++m_pos;
    }
    size_t digits = 0;
    while (m_pos < m_size && isDigit(uint8_t(m_text[m_pos]))) {
        hasParameter = true;
        if (parameter < INT64_C(0x100000000))
            parameter = parameter * 10 + (m_text[m_pos] - '0');
        ++m_pos;
        ++digits;
    }
    if (m_pos < m_size && m_text[m_pos] == ' ')
        ++m_pos;
    if (letters > 259 || digits > 259)
        return true; // too long to be a control word: not translated
    if (negative)
        parameter = -parameter;
    // Parameters are 16- or 32-bit in practice; larger values are held at the 32-bit limits.
    if (parameter > INT_MAX)
        parameter = INT_MAX;
    if (parameter < INT_MIN)
        parameter = INT_MIN;
    TranslateKeyword(std::string_view(m_text + start, letters), int32_t(parameter), hasParameter);
    return true;
}

void RtfReader::TranslateKeyword(std::string_view word, int32_t parameter, bool hasParameter)
{
    const RtfKeyword* row = m_table->Find(word);
    if (!row) {
        if (m_skipIfUnknown) {
            m_skip = 1;
            m_skipIfUnknown = false;
        }
        return;
    }
    m_skipIfUnknown = false;
    const int32_t value = row->useDefault || !hasParameter ? row->defaultValue : parameter;
    switch (row->kind) {
    case kKindChar:
        if (!hasParameter)
            PutWideChar(wchar_t(row->defaultValue));
        break;
    case kKindDestination:
        ChangeDestination(row->index);
        break;
    case kKindProperty:
        ApplyProperty(row->index, value);
        break;
    case kKindSpecial:
        ParseSpecial(row->index, value);
        break;
    }
    if (!(row->kind == kKindSpecial && row->index == kSpecPar))
        m_paragraphEnds = 0;
}

void RtfReader::ChangeDestination(int32_t kind)
{
    if (m_skip)
        return;
    m_destination = kind;
    if (kind != kReadDestination)
        m_skip = 1;
}

void RtfReader::ApplyProperty(int32_t index, int32_t value)
{
    if (m_skip)
        return;
    auto setChar = [this](auto& field, auto newValue) {
        if (field != newValue) {
            FlushText();
            field = newValue;
        }
    };
    switch (index) {
    case kPropBold:
        setChar(m_chars.bold, uint8_t(value != 0));
        break;
    case kPropItalic:
        setChar(m_chars.italic, uint8_t(value != 0));
        break;
    case kPropUnderline:
        setChar(m_chars.underline, uint8_t(value != 0));
        break;
    case kPropVertical:
        setChar(m_chars.vertical, uint8_t(value));
        break;
    case kPropFont:
        setChar(m_chars.font, value);
        break;
    case kPropSize:
        setChar(m_chars.size, value);
        break;
    case kPropForeground:
        setChar(m_chars.foreground, value);
        break;
    case kPropHighlight:
        setChar(m_chars.highlight, value);
        break;
    case kPropLeftIndent:
        if (m_inList) {
            // The list level follows the indentation: deeper raises it, shallower lowers it by the
            // number of steps of the new indent the difference holds.
            const int32_t v = value;
            const int32_t w = m_lastListIndent;
            if (v > w) {
                ++m_listLevel;
            } else if (v < w && m_listLevel > 0 && v > 0) {
                int64_t d = int64_t(w) - v;
                while (d > 1 && m_listLevel > 0) {
                    --m_listLevel;
                    d -= v;
                }
            }
            m_lastListIndent = v;
        }
        m_para.leftIndent = value;
        break;
    case kPropSecondLeftIndent:
        m_para.secondLeftIndent = value;
        break;
    case kPropRightIndent:
        m_para.rightIndent = value;
        break;
    case kPropFirstIndent:
        m_para.firstIndent = value;
        break;
    case kPropAlignment:
        m_para.alignment = uint8_t(value & 3);
        break;
    case kPropRevision:
        m_para.revision = value;
        break;
    case kPropParaShading:
        m_para.shading = value;
        break;
    case kPropCellShading:
        if (!m_inTable)
            BeginTable();
        if (m_cellDefinitions >= 0 && m_cellDefinitions < kRowShadingSlots)
            m_rowShading[m_cellDefinitions] = value;
        break;
    case kPropCellX:
        ++m_cellDefinitions;
        break;
    case kPropPard:
    case kPropPlain:
        ApplySpecialProperty(index);
        break;
    case kPropRed:
        m_red = uint8_t(value);
        break;
    case kPropGreen:
        m_green = uint8_t(value);
        break;
    case kPropBlue:
        m_blue = uint8_t(value);
        break;
    default:
        break; // section and document values are not used
    }
}

void RtfReader::ApplySpecialProperty(int32_t index)
{
    if (index == kPropPard) {
        if (m_spacing) {
            m_append.AppendInt(DocKind::SpaceAfter, 0);
            m_spacing = 0;
        }
        m_skip = 0;
        m_para = ParaProps();
        m_para.shading = -1;
        m_lastShading = -1;
        m_para.alignment = 0;
        m_lastAlignment = 4;
        return;
    }
    // \plain: the text before it keeps the formatting it was written with.
    FlushText();
    m_chars = CharProps();
    m_chars.font = 0;
    m_chars.size = 0;
    m_chars.foreground = -1;
    m_chars.highlight = -1;
    m_chars.smallCaps = 0;
}

void RtfReader::AppendListEnd()
{
    m_append.Append(DocKind::ListEnd);
    m_inList = false;
    m_newItem = false;
    m_inListText = false;
    m_itemAlignment = false;
}

void RtfReader::ParseSpecial(int32_t index, int32_t value)
{
    if (m_skip && index != kSpecBin)
        return;
    if (m_inList && m_previousWasParagraphEnd && index != kSpecListText)
        AppendListEnd();
    m_previousWasParagraphEnd = index == kSpecPar;
    switch (index) {
    case kSpecBin:
        if (value > 0) {
            // The data is bounded by what is left of the file.
            const size_t left = m_size - m_pos;
            m_binaryRemaining = size_t(value) > left ? int32_t(left) : value;
            if (m_binaryRemaining > 0)
                m_parse = kParseBinary;
        }
        break;
    case kSpecHex:
        m_parse = kParseHex;
        m_hexCount = 0;
        m_hexValue = 0;
        break;
    case kSpecSkipUnknown:
        m_skipIfUnknown = true;
        break;
    case kSpecListText:
        BeginListItem();
        break;
    case kSpecPar:
        EndParagraph();
        break;
    case kSpecTrowd:
        BeginTable();
        break;
    case kSpecCell:
        EndCell();
        break;
    case kSpecRow:
        EndRow();
        break;
    case kSpecLastRow:
        m_lastRow = true;
        break;
    case kSpecPage:
        if (!m_inTable) {
            FlushText();
            m_append.Append(DocKind::PageBreak);
        }
        break;
    case kSpecFldInst:
        m_table = &BinOnlyTable();
        m_skip = 1;
        break;
    case kSpecDefPap:
        m_table = &BinOnlyTable();
        m_doc.inDefaultParagraph = true;
        m_skip = 1;
        break;
    case kSpecStyleSheet:
        // Entries are read in their own groups; the group itself carries no text.
        m_table = &StyleTable();
        m_doc.inStyleSheet = true;
        break;
    case kSpecColorTable:
        m_table = &ColorTable();
        m_doc.inColorTable = true;
        break;
    case kSpecFontTable:
        m_table = &FontTable();
        m_doc.inFontTable = true;
        break;
    case kSpecPn:
        m_table = &PnTable();
        break;
    case kSpecListTable:
        m_doc.inListTable = true;
        m_skipIfUnknown = true;
        break;
    case kSpecFootnote:
        m_doc.inFootnote = true;
        break;
    case kSpecHeader:
    case kSpecFooter:
        FlushText();
        if (index == kSpecHeader)
            m_inHeader = true;
        else
            m_inFooter = true;
        m_headerDepth = m_stack.size();
        break;
    case kSpecLineSpacing:
        m_spacing = value / 20;
        m_append.AppendInt(DocKind::SpaceAfter, m_spacing);
        break;
    case kSpecLineMultiple:
        if (value > 0) {
            m_spacing = int32_t((int64_t(value) + 1) * m_spacing);
            m_append.AppendInt(DocKind::SpaceAfter, m_spacing);
        }
        break;
    case kSpecUc:
        m_unicodeSkip = value < 0 ? 0 : value;
        break;
    case kSpecUnicode:
        // A new escape: the fallback characters of an earlier one are no longer awaited.
        m_skipRemaining = 0;
        PutWideChar(wchar_t(uint16_t(value)));
        m_skipRemaining = m_unicodeSkip;
        break;
    case kSpecAnsiCodePage:
        m_documentCodePage = value;
        break;
    case kSpecFontCharset:
        m_fontCharset = value;
        break;
    case kSpecFontNumber:
        m_chars.font = value;
        break;
    case kSpecStyle:
        if (m_doc.inStyleSheet) {
            m_style = StyleEntry();
            m_style.key = value;
            m_definingStyle = true;
            m_savedChars = m_chars;
            m_chars = CharProps();
            m_chars.size = -1;
        } else {
            ApplyStyle(value);
        }
        break;
    case kSpecBasedOn:
        m_style.basedOn = value;
        break;
    case kSpecAdditive:
        m_additive = true;
        break;
    case kSpecSmallCaps:
        if (uint8_t(value != 0) != m_chars.smallCaps) {
            FlushText();
            m_chars.smallCaps = uint8_t(value != 0);
        }
        break;
    case kSpecRevisionIds:
        m_skip = 0;
        break;
    default:
        break;
    }
}

bool RtfReader::PushState()
{
    m_skipRemaining = 0;
    if (!m_doc.inFontTable && !m_doc.inColorTable && !m_doc.inStyleSheet && !m_inTable)
        FlushText();
    if (m_stack.size() >= kMaxRtfGroupDepth)
        return false;
    m_stack.push_back(
            {m_skip, m_parse, m_chars, m_para, m_doc, m_red, m_green, m_blue, m_table, m_destination, m_unicodeSkip});
    return true;
}

void RtfReader::PopState()
{
    m_skipRemaining = 0;
    if (m_doc.inFontTable || m_doc.inColorTable || m_doc.inStyleSheet)
        m_pending.clear();
    else
        FlushText();
    if (m_stack.empty())
        return; // more "}" than "{"
    const bool leftListText = m_destination == kDestinationListText;
    const SavedState& saved = m_stack.back();
    m_skip = saved.skip;
    m_parse = saved.parse == kParseBinary ? kParseNormal : saved.parse;
    m_chars = saved.chars;
    m_para = saved.para;
    m_doc = saved.doc;
    m_red = saved.red;
    m_green = saved.green;
    m_blue = saved.blue;
    m_table = saved.table;
    m_destination = saved.destination;
    m_unicodeSkip = saved.unicodeSkip;
    m_stack.pop_back();
    if (m_doc.inFontTable || m_doc.inStyleSheet)
        m_skip = 0;
    // A list-number group that held no text ends its number text all the same.
    if (leftListText && m_destination != kDestinationListText)
        m_inListText = false;
    // Header and footer text ends with its group.
    if ((m_inHeader || m_inFooter) && m_stack.size() < m_headerDepth)
        m_inHeader = m_inFooter = false;
}

void RtfReader::PutChar(uint8_t byte)
{
    if (m_parse == kParseBinary) {
        if (--m_binaryRemaining <= 0)
            m_parse = kParseNormal;
        return;
    }
    if (byte == ' ' && m_doc.inFontTable)
        m_skip = 0;
    if (m_skip)
        return;
    AppendChar(byte);
}

void RtfReader::PutWideChar(wchar_t value)
{
    if (m_parse == kParseBinary) {
        if (--m_binaryRemaining <= 0)
            m_parse = kParseNormal;
        return;
    }
    if (value == L' ' && m_doc.inFontTable)
        m_skip = 0;
    if (m_skip)
        return;
    AppendWideChar(value);
}

void RtfReader::AppendChar(uint8_t byte)
{
    if (m_skipRemaining > 0) {
        --m_skipRemaining;
        return;
    }
    if (byte == '\t') {
        const bool numberText = m_inListText;
        FlushText();
        if (!numberText)
            m_append.Append(DocKind::Tab);
        return;
    }
    if (m_doc.inListTable)
        return;
    m_pending.push_back(byte < 128 ? wchar_t(byte) : SingleByteChar(m_documentCodePage, byte));
}

void RtfReader::AppendWideChar(wchar_t value)
{
    if (m_skipRemaining > 0)
        return;
    if (value == L'\t') {
        const bool numberText = m_inListText;
        FlushText();
        if (!numberText)
            m_append.Append(DocKind::Tab);
        return;
    }
    if (m_doc.inListTable)
        return;
    if (value == 0x93)
        value = 0x201C;
    else if (value == 0x94)
        value = 0x201D;
    else if (value == 0x85)
        value = 0x2026;
    m_pending.push_back(value);
}

void RtfReader::HexDigit(uint8_t byte)
{
    uint8_t c = byte;
    if (c >= 'A' && c <= 'Z')
        c = uint8_t(c + 32);
    const int digit = c >= '0' && c <= '9' ? c - '0' : c - 87;
    m_hexValue = uint8_t(m_hexValue * 16 + digit);
    if (++m_hexCount < 2)
        return;
    m_parse = kParseNormal;
    DecodeEscapedByte(m_hexValue);
}

wchar_t RtfReader::SingleByteChar(int32_t codePage, uint8_t byte)
{
    if (codePage != m_cachedCodePage) {
        m_cachedCodePage = codePage;
        for (int i = 0; i < 128; ++i) {
            const char c = char(128 + i);
            wchar_t out = 0;
            if (codePage <= 0 || MultiByteToWideChar(UINT(codePage), MB_ERR_INVALID_CHARS, &c, 1, &out, 1) != 1)
                out = wchar_t(128 + i);
            m_codePageChars[i] = out;
        }
    }
    return m_codePageChars[byte - 128];
}

void RtfReader::DecodeEscapedByte(uint8_t byte)
{
    if (m_skip)
        return;
    if (m_skipRemaining > 0) {
        --m_skipRemaining;
        return;
    }
    const int32_t codePage = CurrentCodePage();
    if (codePage == 932 || codePage == 936 || codePage == 949 || codePage == 950) {
        if (m_leadByte) {
            const char pair[2] = {char(m_leadByte), char(byte)};
            m_leadByte = 0;
            wchar_t out[2];
            if (MultiByteToWideChar(UINT(codePage), MB_ERR_INVALID_CHARS, pair, 2, out, 2) == 1)
                AppendWideChar(out[0]);
            return;
        }
        if (byte >= 128 && IsDBCSLeadByteEx(UINT(codePage), byte)) {
            m_leadByte = byte;
            return;
        }
    }
    AppendWideChar(byte < 128 ? wchar_t(byte) : SingleByteChar(codePage, byte));
}

const FontEntry* RtfReader::FindFont(int32_t number) const
{
    for (const FontEntry& entry : m_fonts)
        if (entry.number == number)
            return &entry;
    return nullptr;
}

int32_t RtfReader::CurrentCodePage() const
{
    // A font outside the font table reads its bytes in the document's code page.
    const FontEntry* font = FindFont(m_chars.font);
    if (!font || font->charset < 0 || font->charset == 1)
        return m_documentCodePage;
    const uint32_t codePage = CodePageOfCharset(font->charset);
    return codePage ? int32_t(codePage) : m_documentCodePage;
}

DocToken* RtfReader::InsertAfter(DocToken* at, int32_t kind, DocPayload* payload)
{
    DocToken* token = NewDocToken(kind, payload);
    if (!token)
        return nullptr;
    token->next = at->next;
    at->next = token;
    m_append.MoveToEnd();
    return token;
}

void RtfReader::AddColorToken(int32_t kind, int32_t index)
{
    if (m_colors.empty() || index < 0 || size_t(index) >= m_colors.size())
        return;
    if (index == 0) {
        m_append.Append(kind == DocKind::TextColorOn
                                ? DocKind::TextColorOff
                                : (kind == DocKind::ShadingOn ? DocKind::ShadingOff : DocKind::HighlightOff));
        return;
    }
    const ColorEntry& color = m_colors[size_t(index)];
    m_append.Append(kind, MakeColorPayload(color.r, color.g, color.b, m_append.Arena()));
}

void RtfReader::FlushText()
{
    if (m_pending.empty())
        return;
    if (m_inTable && !m_inRow)
        CloseTable();
    if (m_inHeader || m_inFooter) {
        m_pending.clear();
        return;
    }
    if (m_inTable) {
        if (!m_inRow) {
            m_append.Append(DocKind::RowBegin);
            m_inRow = true;
        }
        BeginCell();
    }
    m_append.AppendInt(DocKind::LeftIndent, m_para.secondLeftIndent / 20 + m_para.leftIndent / 20);
    if (!m_inTable) {
        if (m_para.alignment != m_lastAlignment) {
            EmitAlignment();
            m_lastAlignment = m_para.alignment;
        }
        if (m_para.shading != m_lastShading) {
            AddColorToken(DocKind::ShadingOn, m_para.shading);
            m_lastShading = m_para.shading;
        }
    }
    if (m_chars.bold)
        m_append.Append(DocKind::BoldOn);
    if (m_chars.italic)
        m_append.Append(DocKind::ItalicOn);
    if (m_chars.underline)
        m_append.Append(DocKind::UnderlineOn);
    if (m_chars.vertical)
        m_append.AppendInt(DocKind::VerticalPosition, m_chars.vertical);
    if (m_chars.size > 0)
        m_append.Append(DocKind::FontSizeOn, MakeNumberPayload(m_chars.size, m_append.Arena()));
    if (const FontEntry* font = FindFont(m_chars.font)) {
        const wchar_t* name = AliasFontName(font->name.c_str());
        m_append.Append(DocKind::FontOn, MakeNamePair(name, name, m_append.Arena()));
    }
    if (m_chars.foreground >= 0)
        AddColorToken(DocKind::TextColorOn, m_chars.foreground);
    if (m_chars.highlight >= 0)
        AddColorToken(DocKind::HighlightOn, m_chars.highlight);
    if (m_chars.smallCaps) {
        for (wchar_t& c : m_pending)
            if (c >= L'a' && c <= L'z')
                c = wchar_t(c - 32);
    }
    if (m_inListText && m_listNumber.empty()) {
        // The item's number or bullet: its first two characters tell the list's format.
        m_listNumber = m_pending;
        m_pending.clear();
        if (m_inList) {
            const wchar_t a = m_listNumber[0];
            const wchar_t b = m_listNumber.size() > 1 ? m_listNumber[1] : 0;
            if (a >= L'1' && a <= L'9' && b == L'.')
                m_listFormat = kListDecimal;
            else if (a >= L'A' && a <= L'Z' && b == L'.')
                m_listFormat = kListUpperLetter;
            else if (a >= L'a' && a <= L'z' && b == L'.')
                m_listFormat = kListLowerLetter;
            else
                m_listFormat = kListBullet;
            m_append.Append(DocKind::HighlightOff);
            m_append.Append(DocKind::TextColorOff);
        } else {
            m_append.AppendText(m_listNumber.data(), uint32_t(m_listNumber.size()));
        }
        m_listNumber.clear();
        m_inListText = false;
        return;
    }
    if (m_inList && m_newItem && m_lastItemLink && *m_lastItemLink) {
        ListLevelDef def;
        const int32_t level = m_listLevel > 0 ? m_listLevel - 1 : 0;
        def.Init(L"", level, 1, m_listFormat);
        for (DocToken* token : {NewDocToken(DocKind::ListLevelDefinition, MakeListLevelPayload(def)),
                                NewDocToken(DocKind::ListLevel, new (std::nothrow) IntPayload(level))}) {
            if (!token)
                continue;
            token->next = *m_lastItemLink;
            *m_lastItemLink = token;
            m_lastItemLink = &token->next;
        }
    }
    m_append.AppendText(m_pending.data(), uint32_t(m_pending.size()));
    m_pending.clear();
    m_newItem = false;
    m_itemAlignment = false;
    if (m_chars.bold)
        m_append.Append(DocKind::BoldOff);
    if (m_chars.italic)
        m_append.Append(DocKind::ItalicOff);
    if (m_chars.underline)
        m_append.Append(DocKind::UnderlineOff);
    if (m_chars.vertical)
        m_append.AppendInt(DocKind::VerticalPosition, 0);
    if (m_chars.highlight >= 0)
        m_append.Append(DocKind::HighlightOff);
    if (m_chars.foreground >= 0)
        m_append.Append(DocKind::TextColorOff);
}

void RtfReader::EmitAlignment()
{
    const int32_t kind = DocKind::AlignLeft + (m_para.alignment & 3);
    if (m_itemAlignment && m_lastItemLink && *m_lastItemLink) {
        DocToken* item = *m_lastItemLink;
        if (item->next && (item->next->kind == DocKind::AlignRight || item->next->kind == DocKind::AlignCenter))
            item->next->kind = kind;
        else
            InsertAfter(item, kind);
        return;
    }
    m_append.Append(kind);
}

void RtfReader::EndParagraph()
{
    FlushText();
    m_inHeader = m_inFooter = false;
    if (m_para.shading != -1 || m_lastShading != -1) {
        m_append.Append(DocKind::ShadingOff);
        m_para.shading = -1;
    }
    m_append.Append(DocKind::ParagraphEnd);
    if (m_doubleParagraphEnds && ++m_paragraphEnds == 2) {
        m_append.Append(DocKind::LineBreak);
        m_paragraphEnds = 0;
    }
    EmitAlignment();
}

void RtfReader::BeginListItem()
{
    if (m_inTable)
        return;
    FlushText();
    if (!m_inList) {
        m_inList = true;
        m_append.Append(DocKind::ListBegin);
        m_listLevel = 0;
    }
    DocToken** link = m_append.Tail();
    if (m_append.Append(DocKind::ListItem))
        m_lastItemLink = link;
    m_newItem = true;
    m_inListText = true;
    m_itemAlignment = true;
    m_destination = kDestinationListText;
}

void RtfReader::BeginTable()
{
    m_lastRowEnd = nullptr;
    if (m_inTable)
        return;
    m_inTable = true;
    m_tableCells = 0;
    m_cellDefinitions = 0;
    m_rowShadingPos = 0;
    m_append.Append(DocKind::TableBegin);
}

void RtfReader::BeginCell()
{
    if (m_inCell)
        return;
    m_append.Append(DocKind::CellBegin);
    m_inCell = true;
    ++m_tableCells;
    if (m_rowShadingPos < kRowShadingSlots) {
        const int32_t shading = m_rowShading[m_rowShadingPos];
        if (shading != -1) {
            m_para.shading = shading;
            m_rowShading[m_rowShadingPos] = -1;
        }
        ++m_rowShadingPos;
    }
    if (m_para.shading != -1)
        AddColorToken(DocKind::ShadingOn, m_para.shading);
    EmitAlignment();
}

void RtfReader::EndCell()
{
    if (!m_inTable)
        BeginTable();
    if (!m_inRow) {
        m_append.Append(DocKind::RowBegin);
        m_inRow = true;
    }
    BeginCell();
    FlushText();
    m_append.Append(DocKind::CellEnd);
    m_inCell = false;
    if (m_para.shading != -1)
        m_append.Append(DocKind::ShadingOff);
    m_para.shading = -1;
}

void RtfReader::EndRow()
{
    if (!m_inTable)
        return;
    FlushText();
    if (m_inCell) {
        m_append.Append(DocKind::CellEnd);
        m_inCell = false;
    }
    if (m_inRow) {
        DocToken* rowEnd = m_append.Append(DocKind::RowEnd);
        if (!m_lastRow && m_tableCells > 0)
            m_lastRowEnd = rowEnd;
        m_inRow = false;
    }
    m_cellDefinitions = 0;
    m_rowShadingPos = 0;
    for (int32_t& slot : m_rowShading)
        slot = -1;
    if (m_lastRow && m_tableCells > 0) {
        m_append.Append(DocKind::TableEnd);
        m_inTable = false;
        m_lastRowEnd = nullptr;
    }
    m_lastRow = false;
}

void RtfReader::CloseTable()
{
    if (!m_lastRowEnd)
        return;
    InsertAfter(m_lastRowEnd, DocKind::TableEnd);
    m_lastRowEnd = nullptr;
    m_inTable = false;
}

void RtfReader::AddColorEntry()
{
    m_colors.push_back({m_red, m_green, m_blue});
}

void RtfReader::AddFontEntry()
{
    size_t first = 0;
    size_t last = m_pending.size();
    while (first < last && m_pending[first] == L' ')
        ++first;
    while (last > first && m_pending[last - 1] == L' ')
        --last;
    if (last > first) {
        if (last - first > 259)
            last = first + 259;
        m_fonts.push_back({m_chars.font, m_pending.substr(first, last - first), m_fontCharset});
    }
    m_pending.clear();
    m_fontCharset = 0;
}

void RtfReader::EndStyleEntry()
{
    if (m_definingStyle && !m_additive) {
        StyleEntry entry = m_style;
        entry.chars = CharProps();
        entry.chars.size = -1;
        auto take = [](CharProps& to, const CharProps& from) {
            if (from.font != -1)
                to.font = from.font;
            if (from.size != -1)
                to.size = from.size;
            if (from.foreground != -1)
                to.foreground = from.foreground;
            if (from.highlight != -1)
                to.highlight = from.highlight;
        };
        for (const StyleEntry& base : m_styles) {
            if (base.key == entry.basedOn && entry.basedOn != -1) {
                take(entry.chars, base.chars);
                break;
            }
        }
        take(entry.chars, m_chars);
        entry.chars.bold = m_chars.bold;
        entry.chars.italic = m_chars.italic;
        entry.chars.underline = m_chars.underline;
        entry.chars.vertical = m_chars.vertical;
        m_styles.push_back(entry);
        m_chars = m_savedChars;
    }
    m_definingStyle = false;
    m_pending.clear();
    m_additive = false;
}

void RtfReader::ApplyStyle(int32_t key)
{
    for (const StyleEntry& entry : m_styles) {
        if (entry.key != key)
            continue;
        FlushText();
        if (entry.chars.font != -1)
            m_chars.font = entry.chars.font;
        if (entry.chars.size != -1)
            m_chars.size = entry.chars.size;
        if (entry.chars.foreground != -1)
            m_chars.foreground = entry.chars.foreground;
        if (entry.chars.highlight != -1)
            m_chars.highlight = entry.chars.highlight;
        m_chars.bold = entry.chars.bold;
        m_chars.italic = entry.chars.italic;
        m_chars.underline = entry.chars.underline;
        m_chars.vertical = entry.chars.vertical;
        return;
    }
}

} // namespace

bool ReadRtfBytes(ConvertedDocument& document, const char* bytes, size_t size, const wchar_t* outputExtension,
                  LTaskContext* task)
{
    FreeTokenList(document.tokens);
    RtfReader reader(document, outputExtension, task);
    return reader.Parse(bytes, size);
}

bool ReadRtfDocument(ConvertedDocument& document, const wchar_t* path, const wchar_t* outputExtension,
                     LTaskContext* task)
{
    FreeTokenList(document.tokens);
    HANDLE file = OpenFileWithRetry(path, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING, 2500);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    LARGE_INTEGER size{};
    std::vector<char> bytes;
    bool whole = GetFileSizeEx(file, &size) && size.QuadPart < 0x7FFFFFF0;
    if (whole) {
        bytes.resize(size_t(size.QuadPart) + 1, 0);
        DWORD read = 0;
        whole = size.QuadPart == 0 ||
                (ReadFile(file, bytes.data(), DWORD(size.QuadPart), &read, nullptr) && read == DWORD(size.QuadPart));
    }
    CloseHandle(file);
    if (!whole)
        return false;
    return ReadRtfBytes(document, bytes.data(), size_t(size.QuadPart), outputExtension, task);
}
