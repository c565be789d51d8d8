#include "docconvert/word97/WordReader.h"

#include "docconvert/ConversionHelpers.h"
#include "docconvert/DocTextHelpers.h"
#include "docconvert/DocumentModel.h"
#include "docconvert/compound/CompoundFile.h"
#include "docconvert/word97/WordPictures.h"
#include "foundation/files/FileRetry.h"
#include "foundation/text/TextHelpers.h"
#include "foundation/threads/LTaskContext.h"

#include <windows.h>

#include <algorithm>
#include <memory>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr wchar_t kInUseText[] = L"File is in use by other applications";
constexpr wchar_t kInvalidText[] = L"File is not a valid .doc file";
constexpr wchar_t kUnsupportedText[] = L"Unsupported Word Version";

// fc/lcb pairs of the FIB by their index in FibRgFcLcb97 (then FibRgFcLcb2000).
enum FibPair : int {
    kPairStshf = 1,
    kPairPlcfSed = 6,
    kPairPlcfHdd = 11,
    kPairPlcfBteChpx = 12,
    kPairPlcfBtePapx = 13,
    kPairSttbfFfn = 15,
    kPairClx = 33,
    kPairPlcSpaMom = 40,
    kPairDggInfo = 50,
    kPairPlfLst = 73,
    kPairPlfLfo = 74,
    kFibPairs = 108,
};

// Checked little-endian reads: false (out untouched) when the bytes do not lie within the block.
struct ByteBlock {
    const uint8_t* data = nullptr;
    uint32_t size = 0;

    bool Has(uint64_t at, uint64_t count) const { return data && at + count <= size; }
    bool U8(uint64_t at, uint8_t& out) const
    {
        if (!Has(at, 1))
            return false;
        out = data[at];
        return true;
    }
    bool U16(uint64_t at, uint16_t& out) const
    {
        if (!Has(at, 2))
            return false;
        out = uint16_t(data[at] | data[at + 1] << 8);
        return true;
    }
    bool U32(uint64_t at, uint32_t& out) const
    {
        if (!Has(at, 4))
            return false;
        out = uint32_t(data[at]) | uint32_t(data[at + 1]) << 8 | uint32_t(data[at + 2]) << 16 |
              uint32_t(data[at + 3]) << 24;
        return true;
    }
};

ByteBlock BlockOf(const CompoundStream* stream)
{
    ByteBlock block;
    if (stream && stream->data.data) {
        block.data = stream->data.data;
        block.size = stream->data.size;
    }
    return block;
}

struct WordFib {
    uint16_t flags = 0;
    uint32_t ccpText = 0;
    uint32_t ccpFtn = 0;
    uint16_t cbRgFcLcb = 0;
    uint32_t fc[kFibPairs] = {};
    uint32_t lcb[kFibPairs] = {};
};

enum class WordVersion { Word97, Older, None };

WordVersion DetectWordVersion(const ByteBlock& doc)
{
    uint16_t ident = 0;
    if (doc.U16(0, ident) && ident == 0xA5EC)
        return WordVersion::Word97;
    uint32_t first = 0;
    uint32_t second = 0;
    if (!doc.U32(0, first) || !doc.U32(4, second))
        return WordVersion::None;
    static const uint32_t kFirst[] = {0x0065A5DC, 0x0068A5DC, 0x0068A697, 0x0068A699};
    static const uint32_t kSecond[] = {0x04070049, 0x0407C02D, 0x0407C035, 0x0407C03D, 0x0409C033,
                                       0x0409C03F, 0x0409C041, 0x0409C047, 0x0409E057, 0x0409E063};
    const bool firstKnown = std::find(std::begin(kFirst), std::end(kFirst), first) != std::end(kFirst);
    const bool secondKnown = std::find(std::begin(kSecond), std::end(kSecond), second) != std::end(kSecond);
    return firstKnown && secondKnown ? WordVersion::Older : WordVersion::None;
}

bool ReadWordFib(const ByteBlock& doc, WordFib& fib)
{
    uint16_t ident = 0, nFib = 0, nFibBack = 0, csw = 0, cslw = 0;
    if (!doc.U16(0, ident) || ident != 0xA5EC || !doc.U16(2, nFib))
        return false;
    if (nFib != 0x00C1 && nFib != 0x00D9 && nFib != 0x0101 && nFib != 0x010C && nFib != 0x0112)
        return false;
    uint32_t last = 0;
    if (!doc.U16(10, fib.flags) || !doc.U16(12, nFibBack) || (nFibBack != 0x00BF && nFibBack != 0x00C1) ||
        !doc.U32(28, last))
        return false;
    if (!doc.U16(32, csw) || csw != 14 || !doc.U16(62, cslw) || cslw != 22 || !doc.Has(64, 88))
        return false;
    doc.U32(64 + 12, fib.ccpText);
    doc.U32(64 + 16, fib.ccpFtn);
    if (!doc.U16(152, fib.cbRgFcLcb) || fib.cbRgFcLcb < 93)
        return false;
    const int pairs = fib.cbRgFcLcb >= 108 ? 108 : 93;
    for (int i = 0; i < pairs; ++i)
        if (!doc.U32(154 + 8 * i, fib.fc[i]) || !doc.U32(158 + 8 * i, fib.lcb[i]))
            return false;
    uint16_t cswNew = 0;
    return doc.U16(154 + 8ull * fib.cbRgFcLcb, cswNew);
}

struct WordPiece {
    uint32_t cpStart;
    uint32_t cpEnd;
    uint32_t fc; // byte offset in WordDocument
    bool compressed;
};

struct WordRun {
    uint32_t cpStart;
    uint32_t cpEnd;
    uint32_t property; // byte offset of the PAPX or CHPX in WordDocument; 0 none
};

struct WordStyle {
    uint8_t stk = 0;
    uint16_t istdBase = 0xFFF;
    uint32_t papx = 0; // offset in the table stream of the paragraph UPX's grpprl (after its istd)
    uint32_t papxSize = 0;
    uint32_t chpx = 0;
    uint32_t chpxSize = 0;
    bool present = false;
};

struct WordListDef {
    uint32_t lsid = 0;
    bool simple = false;
};

struct WordListLevel {
    int32_t startAt = 0;
    uint8_t nfc = 0;
    int32_t leftIndent = 0;
    std::wstring text;
};

// A token of the segment being built: a kind with a payload, or text.
struct PendingToken {
    int32_t kind;
    DocPayload* payload;
    std::wstring text;
};

using PendingList = std::vector<PendingToken>;

constexpr uint8_t kPalette[17][3] = {{0, 0, 0},       {0, 0, 0},      {0, 0, 255},   {0, 255, 255},   {0, 255, 0},
                                     {255, 0, 255},   {255, 0, 0},    {255, 255, 0}, {255, 255, 255}, {0, 0, 128},
                                     {0, 128, 128},   {0, 128, 0},    {128, 0, 128}, {128, 0, 0},     {128, 128, 0},
                                     {128, 128, 128}, {192, 192, 192}};

bool IsTableKind(int32_t kind)
{
    return kind >= DocKind::TableBegin && kind <= DocKind::CellEnd;
}

class WordDocFile {
public:
    WordDocFile(ConvertedDocument& document, LTaskContext* task) : m_document(document), m_task(task) {}
    ~WordDocFile()
    {
        for (PendingList* list : {&m_props, &m_content})
            for (PendingToken& t : *list)
                DestroyPayload(t.payload);
    }

    CompoundFile file;
    WordFib fib;

    bool ReadBody(wchar_t* error);

private:
    const CompoundStream* TableStream(uint64_t minimum)
    {
        if (minimum > 0xFFFFFFFFu)
            return nullptr;
        return file.FindStream((fib.flags & 0x0200) ? "1Table" : "0Table", static_cast<uint32_t>(minimum));
    }
    // The table-stream block holding a structure, or an empty block when it is absent or short.
    ByteBlock Structure(int pair)
    {
        if (fib.lcb[pair] == 0)
            return {};
        return BlockOf(TableStream(uint64_t(fib.fc[pair]) + fib.lcb[pair]));
    }

    WordDrawingInfo DrawingInfo() const
    {
        WordDrawingInfo info;
        info.tableStream = (fib.flags & 0x0200) ? "1Table" : "0Table";
        info.fcPlcSpaMom = fib.fc[kPairPlcSpaMom];
        info.lcbPlcSpaMom = fib.lcb[kPairPlcSpaMom];
        info.fcDggInfo = fib.fc[kPairDggInfo];
        info.lcbDggInfo = fib.lcb[kPairDggInfo];
        return info;
    }

    void ReadFontTable();
    void ReadLists();
    void ReadStyles();
    void ReadSection();
    bool ReadText();
    void ReadFkpRuns(int pair, bool paragraph, std::vector<WordRun>& runs);
    uint32_t MapFcToCp(uint32_t fc) const;
    void Walk();
    uint32_t ProcessSegment(uint32_t start, uint32_t end);
    void Flush();
    void CloseRunFormats(PendingList& into);

    // Properties.
    void ApplyFkpProperties(uint32_t position, bool paragraph, bool styleOnly, PendingList& into);
    void ApplyGrpprl(const ByteBlock& block, uint64_t at, uint64_t count, PendingList& into, bool insideHuge);
    void ApplyStyle(uint16_t istd, PendingList& into, bool characterOnly);
    void ApplySprm(uint16_t sprm, uint32_t operand, PendingList& into, bool insideHuge);
    void EmitFontSize(uint32_t halfPoints, PendingList& into);
    void EmitSpaceAfter(int32_t height, PendingList& into);
    void ApplyList(uint32_t ilfo, PendingList& into);
    void FontOn(uint32_t index, PendingList& into);
    const wchar_t* FontName(uint32_t index) const
    {
        return index < m_fonts.size() ? m_fonts[index].c_str() : L"Calibri";
    }

    void Add(PendingList& into, int32_t kind, DocPayload* payload = nullptr) { into.push_back({kind, payload, {}}); }
    void AddColor(PendingList& into, int32_t kind, uint8_t r, uint8_t g, uint8_t b)
    {
        Add(into, kind, MakeColorPayload(r, g, b));
    }
    void EmitPendingText(std::wstring& text, bool hyperlink);
    void BeginCellIfNeeded();

    ConvertedDocument& m_document;
    LTaskContext* m_task;
    ByteBlock m_doc;
    std::vector<std::wstring> m_fonts;
    std::vector<WordListDef> m_lists;
    std::vector<WordListLevel> m_levels;
    std::vector<uint32_t> m_lfoLsids;
    std::vector<WordStyle> m_styles;
    std::vector<uint8_t> m_styleActive;
    ByteBlock m_stsh;
    uint16_t m_defaultFont = 0;
    std::vector<WordPiece> m_pieces;
    std::wstring m_text;
    std::vector<WordRun> m_papx;
    std::vector<WordRun> m_chpx;

    // Reading state.
    bool m_bold = false, m_italic = false, m_underline = false, m_color = false, m_highlight = false;
    bool m_font = false, m_fontSize = false, m_vertical = false;
    bool m_alignGiven = false, m_shading = false, m_special = false, m_smallCaps = false;
    bool m_inTable = false, m_rowEnding = false, m_rowOpen = false, m_cellOpen = false, m_listOpen = false;
    int32_t m_lastListLevel = -1;
    int32_t m_depth = 0;
    int32_t m_ilvl = 0;
    double m_lineMultiple = 0;
    int32_t m_lastLineHeight = 0;
    uint32_t m_lastFontSize = 22;
    uint32_t m_pictureLocation = 0;
    std::vector<uint8_t> m_operand;
    std::vector<std::wstring> m_cellColors;
    std::vector<size_t> m_shadingSlots; // indexes into the document's cell-shading tokens
    std::vector<NamePayload*> m_shadingTokens;
    size_t m_shadingRecord = 0;
    bool m_cellBeganHere = false;
    bool m_paragraphEnd = false;
    // Fields.
    bool m_inFieldCode = false;
    bool m_fieldResult = false;
    bool m_hyperlink = false;
    std::wstring m_fieldCode;

    PendingList m_props;
    PendingList m_content;
    std::unique_ptr<DocTokenAppender> m_append;
};

void WordDocFile::ReadFontTable()
{
    const ByteBlock t = Structure(kPairSttbfFfn);
    uint16_t count = 0;
    uint64_t at = fib.fc[kPairSttbfFfn];
    if (!t.U16(at, count))
        return;
    at += 4;
    for (uint16_t i = 0; i < count; ++i) {
        uint8_t cb = 0;
        if (!t.U8(at, cb))
            return;
        std::wstring name;
        for (uint64_t p = at + 1 + 39; p + 1 < at + 1 + cb + 1 && t.Has(p, 2); p += 2) {
            uint16_t unit = 0;
            t.U16(p, unit);
            if (unit == 0)
                break;
            name += wchar_t(unit);
        }
        m_fonts.push_back(name.substr(0, 259));
        at += uint64_t(cb) + 1;
    }
}

void WordDocFile::ReadLists()
{
    const ByteBlock t = Structure(kPairPlfLst);
    uint16_t lists = 0;
    uint64_t at = fib.fc[kPairPlfLst];
    if (t.U16(at, lists)) {
        at += 2;
        uint32_t levelCount = 0;
        for (uint16_t i = 0; i < lists && t.Has(at, 28); ++i, at += 28) {
            WordListDef def;
            t.U32(at, def.lsid);
            uint8_t flags = 0;
            t.U8(at + 26, flags);
            def.simple = flags & 1;
            levelCount += def.simple ? 1 : 9;
            m_lists.push_back(def);
        }
        for (uint32_t l = 0; l < levelCount && t.Has(at, 28); ++l) {
            WordListLevel level;
            uint32_t start = 0;
            t.U32(at, start);
            level.startAt = int32_t(start);
            t.U8(at + 4, level.nfc);
            uint8_t chpxSize = 0, papxSize = 0;
            t.U8(at + 24, chpxSize);
            t.U8(at + 25, papxSize);
            at += 28;
            for (uint64_t p = at; p + 3 < at + papxSize; p += 2) {
                if (t.Has(p, 4) && t.data[p] == 0x0F && t.data[p + 1] == 0x84) {
                    level.leftIndent = int16_t(t.data[p + 2] | t.data[p + 3] << 8);
                    break;
                }
            }
            at += papxSize + chpxSize;
            uint16_t units = 0;
            if (!t.U16(at, units))
                break;
            at += 2;
            for (uint16_t u = 0; u < units && t.Has(at, 2); ++u, at += 2) {
                uint16_t unit = 0;
                t.U16(at, unit);
                if (level.nfc == 0xFF || (level.nfc == 23 && u == 0))
                    level.text += wchar_t(unit & 0x0FFF);
            }
            m_levels.push_back(level);
        }
    }
    const ByteBlock o = Structure(kPairPlfLfo);
    uint32_t overrides = 0;
    if (o.U32(fib.fc[kPairPlfLfo], overrides) && fib.lcb[kPairPlfLfo] >= 4 &&
        (fib.lcb[kPairPlfLfo] - 4) / 16 >= overrides) {
        for (uint32_t i = 0; i < overrides; ++i) {
            uint32_t lsid = 0;
            if (!o.U32(fib.fc[kPairPlfLfo] + 4 + 16ull * i, lsid))
                break;
            m_lfoLsids.push_back(lsid);
        }
    }
}

void WordDocFile::ReadStyles()
{
    m_stsh = Structure(kPairStshf);
    const ByteBlock& t = m_stsh;
    const uint64_t base = fib.fc[kPairStshf];
    uint16_t cbStshi = 0, cstd = 0, cbBase = 0;
    if (!t.U16(base, cbStshi) || !t.U16(base + 2, cstd) || !t.U16(base + 4, cbBase))
        return;
    if (cbStshi >= 14)
        t.U16(base + 2 + 12, m_defaultFont);
    uint64_t at = base + 2 + cbStshi;
    const uint64_t end = base + fib.lcb[kPairStshf];
    m_styles.resize(cstd);
    m_styleActive.assign(cstd, 0);
    for (uint16_t istd = 0; istd < cstd; ++istd) {
        uint16_t cbStd = 0;
        if (at + 2 > end || !t.U16(at, cbStd))
            break;
        const uint64_t std = at + 2;
        at = std + cbStd;
        if (cbStd == 0 || at > end)
            continue;
        WordStyle& style = m_styles[istd];
        uint16_t word1 = 0, word2 = 0;
        t.U16(std + 2, word1);
        t.U16(std + 4, word2);
        style.stk = word1 & 0x0F;
        style.istdBase = word1 >> 4;
        const uint32_t cupx = word2 & 0x0F;
        uint16_t nameLength = 0;
        const uint64_t nameAt = std + cbBase;
        if (!t.U16(nameAt, nameLength))
            continue;
        uint64_t upx = nameAt + 2 + 2ull * nameLength + 2;
        for (uint32_t u = 0; u < cupx; ++u) {
            if ((upx - std) & 1)
                ++upx;
            uint16_t size = 0;
            if (upx + 2 > at || !t.U16(upx, size) || upx + 2 + size > at)
                break;
            if (style.stk == 1 && u == 0) {
                style.papx = static_cast<uint32_t>(upx + 2);
                style.papxSize = size;
            } else if ((style.stk == 1 && u == 1) || (style.stk == 2 && u == 0)) {
                style.chpx = static_cast<uint32_t>(upx + 2);
                style.chpxSize = size;
            }
            upx += 2 + size;
        }
        style.present = true;
    }
}

void WordDocFile::ReadSection()
{
    const ByteBlock t = Structure(kPairPlcfSed);
    const uint32_t lcb = fib.lcb[kPairPlcfSed];
    if (lcb <= 3 || (lcb - 4) % 16 != 0)
        return;
    const uint32_t n = (lcb - 4) / 16;
    uint32_t fcSepx = 0;
    if (n == 0 || !t.U32(fib.fc[kPairPlcfSed] + 4ull * (n + 1) + 2, fcSepx))
        return;
    uint16_t count = 0;
    if (!m_doc.U16(fcSepx, count))
        return;
    // Only fixed-size operands: the section sprms store the page margins, which are not used further.
    PendingList ignored;
    uint64_t at = uint64_t(fcSepx) + 2;
    const uint64_t end = at + count;
    static const uint8_t kSizes[8] = {1, 1, 2, 4, 2, 2, 0, 3};
    while (at + 3 <= end) {
        uint16_t sprm = 0;
        if (!m_doc.U16(at, sprm))
            return;
        at += 2;
        const uint8_t size = kSizes[sprm >> 13];
        if (size == 0)
            return;
        if (!m_doc.Has(at, size))
            return;
        at += size;
    }
}

bool WordDocFile::ReadText()
{
    const ByteBlock t = Structure(kPairClx);
    uint64_t at = fib.fc[kPairClx];
    const uint64_t end = at + fib.lcb[kPairClx];
    uint32_t repeats = 0;
    uint64_t lastAt = UINT64_MAX;
    while (at < end && t.Has(at, 1)) {
        if (at == lastAt && ++repeats >= 100000)
            break;
        lastAt = at;
        const uint8_t type = t.data[at];
        if (type == 1) {
            uint16_t size = 0;
            if (!t.U16(at + 1, size) || at + 3 + size > end)
                break;
            at += 3 + size;
        } else if (type == 2) {
            uint32_t size = 0;
            if (!t.U32(at + 1, size) || at + 5 + size > end)
                break;
            const uint64_t plc = at + 5;
            at = plc + size;
            if (size < 4 || (size - 4) % 12 != 0)
                continue;
            const uint32_t n = (size - 4) / 12;
            m_pieces.clear();
            for (uint32_t i = 0; i < n; ++i) {
                uint32_t cp0 = 0, cp1 = 0, fc = 0;
                t.U32(plc + 4ull * i, cp0);
                t.U32(plc + 4ull * (i + 1), cp1);
                t.U32(plc + 4ull * (n + 1) + 8ull * i + 2, fc);
                WordPiece piece{cp0, cp1, fc, (fc & 0x40000000) != 0};
                if (piece.compressed)
                    piece.fc = (fc & ~0x40000000u) / 2;
                if (cp1 > cp0)
                    m_pieces.push_back(piece);
            }
        } else {
            break;
        }
    }
    m_text.clear();
    for (const WordPiece& piece : m_pieces) {
        if (IsTaskStopping(m_task))
            return false;
        for (uint32_t cp = piece.cpStart; cp < piece.cpEnd && m_text.size() < fib.ccpText; ++cp) {
            const uint64_t offset = uint64_t(piece.fc) + uint64_t(cp - piece.cpStart) * (piece.compressed ? 1 : 2);
            if (piece.compressed) {
                uint8_t b = 0;
                if (!m_doc.U8(offset, b))
                    break;
                wchar_t c = b;
                if (b >= 0x80) {
                    const char narrow = char(b);
                    MultiByteToWideChar(1252, 0, &narrow, 1, &c, 1);
                }
                m_text += c;
            } else {
                uint16_t unit = 0;
                if (!m_doc.U16(offset, unit))
                    break;
                m_text += unit == 0xFEFF ? L' ' : wchar_t(unit);
            }
        }
        if (m_text.size() >= fib.ccpText)
            break;
    }
    return true;
}

uint32_t WordDocFile::MapFcToCp(uint32_t fc) const
{
    if (m_pieces.empty())
        return 0;
    fc = std::max(fc, m_pieces.front().fc);
    for (const WordPiece& piece : m_pieces) {
        const uint32_t width = piece.compressed ? 1 : 2;
        const uint64_t last = uint64_t(piece.fc) + uint64_t(piece.cpEnd - piece.cpStart - 1) * width;
        if (last >= fc) {
            const uint64_t from = fc > piece.fc ? fc - piece.fc : 0;
            return piece.cpStart + static_cast<uint32_t>((from + width - 1) / width);
        }
    }
    return m_pieces.back().cpEnd;
}

void WordDocFile::ReadFkpRuns(int pair, bool paragraph, std::vector<WordRun>& runs)
{
    const ByteBlock t = Structure(pair);
    const uint32_t lcb = fib.lcb[pair];
    if (lcb < 12)
        return;
    const uint32_t pages = (lcb - 4) / 8;
    std::vector<uint32_t> fcs;
    std::vector<uint32_t> props;
    uint32_t finalFc = 0;
    for (uint32_t p = 0; p < pages; ++p) {
        uint32_t pn = 0;
        if (!t.U32(fib.fc[pair] + 4ull * (pages + 1) + 4ull * p, pn))
            break;
        const uint64_t page = uint64_t(pn) * 512;
        if (!m_doc.Has(page, 512))
            continue;
        const uint8_t crun = m_doc.data[page + 511];
        if (4ull * (crun + 1) + crun * (paragraph ? 13ull : 1ull) > 511)
            continue;
        for (uint32_t i = 0; i < crun; ++i) {
            uint32_t fc = 0;
            m_doc.U32(page + 4ull * i, fc);
            const uint64_t offsetAt = page + 4ull * (crun + 1) + i * (paragraph ? 13ull : 1ull);
            const uint8_t offset = m_doc.data[offsetAt];
            fcs.push_back(fc);
            props.push_back(offset ? static_cast<uint32_t>(page + 2ull * offset) : 0);
        }
        m_doc.U32(page + 4ull * crun, finalFc);
    }
    if (fcs.empty())
        return;
    fcs.push_back(finalFc);
    props.push_back(0);
    // Boundaries that do not ascend go with their properties.
    std::vector<uint32_t> keptFc;
    std::vector<uint32_t> keptProps;
    for (size_t i = 0; i < fcs.size(); ++i) {
        if (!keptFc.empty() && fcs[i] <= keptFc.back())
            continue;
        keptFc.push_back(fcs[i]);
        keptProps.push_back(props[i]);
    }
    for (size_t i = 0; i + 1 < keptFc.size(); ++i) {
        const uint32_t a = MapFcToCp(keptFc[i]);
        const uint32_t b = MapFcToCp(keptFc[i + 1]);
        if (b > a)
            runs.push_back({a, b, keptProps[i]});
    }
}

void WordDocFile::FontOn(uint32_t index, PendingList& into)
{
    const wchar_t* name = AliasFontName(FontName(index));
    Add(into, DocKind::FontOn, MakeNamePair(name, name));
    m_font = true;
}

void WordDocFile::EmitSpaceAfter(int32_t height, PendingList& into)
{
    if (height > 0 && height != m_lastLineHeight) {
        Add(into, DocKind::SpaceAfter, new (std::nothrow) IntPayload(height));
        m_lastLineHeight = height;
    }
}

void WordDocFile::EmitFontSize(uint32_t halfPoints, PendingList& into)
{
    Add(into, DocKind::FontSizeOn, MakeNumberPayload(int32_t(halfPoints)));
    m_fontSize = true;
    m_lastFontSize = halfPoints;
    if (m_lineMultiple > 0)
        EmitSpaceAfter(int32_t(std::lround(m_lineMultiple * (halfPoints / 2))), into);
}

void WordDocFile::ApplyFkpProperties(uint32_t position, bool paragraph, bool styleOnly, PendingList& into)
{
    uint8_t cb = 0;
    if (position == 0 || !m_doc.U8(position, cb))
        return;
    uint64_t at = position + 1;
    uint64_t size = 0;
    if (cb == 0) {
        uint8_t next = 0;
        if (!m_doc.U8(at, next))
            return;
        size = uint64_t(next) * 2;
        ++at;
    } else {
        size = paragraph ? 2ull * cb - 1 : cb;
    }
    if (paragraph) {
        uint16_t istd = 0;
        if (size < 2 || !m_doc.U16(at, istd))
            return;
        ApplyStyle(istd, into, styleOnly);
        if (styleOnly)
            return;
        at += 2;
        size -= 2;
    }
    ApplyGrpprl(m_doc, at, size, into, false);
}

void WordDocFile::ApplyGrpprl(const ByteBlock& block, uint64_t at, uint64_t count, PendingList& into, bool insideHuge)
{
    static const uint8_t kSizes[8] = {1, 1, 2, 4, 2, 2, 0, 3};
    const uint64_t end = std::min<uint64_t>(at + count, block.size);
    while (at + 3 <= end) {
        uint16_t sprm = 0;
        block.U16(at, sprm);
        at += 2;
        const uint8_t size = kSizes[sprm >> 13];
        uint32_t operand = 0;
        if (size == 0) {
            uint64_t length = 0;
            if (sprm == 0xD608) {
                uint16_t l = 0;
                if (!block.U16(at, l) || l == 0)
                    return;
                length = l - 1;
                at += 2;
            } else {
                uint8_t l = 0;
                if (!block.U8(at, l))
                    return;
                length = l;
                at += 1;
            }
            if (at + length > end)
                return;
            m_operand.assign(block.data + at, block.data + at + length);
            at += length;
            if (sprm == 0xD670) {
                m_cellColors.clear();
                for (size_t e = 0; e + 10 <= m_operand.size(); e += 10) {
                    const uint8_t* c = m_operand.data() + e + 4;
                    const uint32_t value =
                            uint32_t(c[0]) | uint32_t(c[1]) << 8 | uint32_t(c[2]) << 16 | uint32_t(c[3]) << 24;
                    wchar_t hex[8];
                    if (value >= 0xFF000000u)
                        wcscpy(hex, L"ffffff");
                    else
                        FormatColorHex(hex, c[0], c[1], c[2]);
                    m_cellColors.push_back(hex);
                }
                m_shadingRecord = 0;
                m_shadingTokens.clear();
            }
        } else {
            if (at + size > end)
                return;
            for (uint8_t i = 0; i < size; ++i)
                operand |= uint32_t(block.data[at + i]) << (8 * i);
            at += size;
        }
        ApplySprm(sprm, operand, into, insideHuge);
    }
}

void WordDocFile::ApplyStyle(uint16_t istd, PendingList& into, bool characterOnly)
{
    if (istd >= m_styles.size() || !m_styles[istd].present || m_styleActive[istd])
        return;
    m_styleActive[istd] = 1;
    const WordStyle style = m_styles[istd];
    if (style.stk == 1) {
        if (!characterOnly && style.istdBase != 0xFFF)
            ApplyStyle(style.istdBase, into, false);
        if (istd == 0)
            FontOn(m_defaultFont, into);
        // The paragraph UPX begins with its istd.
        if (!characterOnly && style.papxSize > 2)
            ApplyGrpprl(m_stsh, style.papx + 2ull, style.papxSize - 2u, into, false);
    }
    if (style.stk == 1 || style.stk == 2) {
        if (style.istdBase != 0xFFF)
            ApplyStyle(style.istdBase, into, characterOnly);
        if (istd == 10)
            FontOn(m_defaultFont, into);
        if (style.chpxSize)
            ApplyGrpprl(m_stsh, style.chpx, style.chpxSize, into, false);
    }
    m_styleActive[istd] = 0;
}

void WordDocFile::ApplySprm(uint16_t sprm, uint32_t operand, PendingList& into, bool insideHuge)
{
    auto toggle = [&](bool& open, int32_t on, int32_t off) {
        if (operand != 0 && !open) {
            Add(into, on);
            open = true;
        } else if (operand == 0 && open) {
            Add(into, off);
            open = false;
        }
    };
    switch (sprm) {
    case 0x0835:
    case 0x085C:
        toggle(m_bold, DocKind::BoldOn, DocKind::BoldOff);
        break;
    case 0x0836:
    case 0x085D:
        toggle(m_italic, DocKind::ItalicOn, DocKind::ItalicOff);
        break;
    case 0x2A3E:
        toggle(m_underline, DocKind::UnderlineOn, DocKind::UnderlineOff);
        break;
    case 0x083A:
        m_smallCaps = operand == 1;
        break;
    case 0x0855:
        if (operand == 1) {
            Add(into, DocKind::SpecialRun);
            m_special = true;
        } else {
            m_special = false;
        }
        break;
    case 0x2403:
    case 0x2461:
        if (!m_alignGiven) {
            const int32_t kinds[] = {DocKind::AlignLeft,    DocKind::AlignCenter,  DocKind::AlignRight,
                                     DocKind::AlignJustify, DocKind::AlignJustify, DocKind::AlignJustify};
            Add(into, operand <= 5 ? kinds[operand] : DocKind::AlignLeft);
            m_alignGiven = true;
        }
        break;
    case 0x2407:
        if (operand)
            Add(into, DocKind::PageBreak);
        break;
    case 0x2416:
        m_inTable = operand != 0;
        break;
    case 0x2417:
        if (operand) {
            m_rowEnding = true;
            for (size_t i = 0; i < m_shadingTokens.size() && i < m_cellColors.size(); ++i) {
                NamePayload* shading = m_shadingTokens[i];
                if (shading && !shading->inArena) {
                    delete[] shading->owned;
                    shading->owned = new (std::nothrow) wchar_t[7];
                    if (shading->owned) {
                        wcscpy(shading->owned, m_cellColors[i].c_str());
                        shading->name = shading->owned;
                    }
                }
            }
            m_cellColors.clear();
        } else {
            m_rowEnding = false;
        }
        break;
    case 0x260A:
        m_ilvl = int32_t(operand);
        break;
    case 0x2A0C:
        if (operand >= 1 && operand <= 16)
            AddColor(into, DocKind::HighlightOn, kPalette[operand][0], kPalette[operand][1], kPalette[operand][2]);
        else if (operand > 16)
            AddColor(into, DocKind::HighlightOn, 0, 0, 0);
        if (operand)
            m_highlight = true;
        break;
    case 0x2A42:
        if (operand <= 16)
            AddColor(into, DocKind::TextColorOn, kPalette[operand][0], kPalette[operand][1], kPalette[operand][2]);
        else
            Add(into, DocKind::TextColorOn);
        m_color = true;
        break;
    case 0x2A48:
        Add(into, DocKind::VerticalPosition, new (std::nothrow) IntPayload(int32_t(operand)));
        m_vertical = true;
        break;
    case 0x442C:
        Add(into, DocKind::DropCap, new (std::nothrow) IntPayload(int32_t((operand >> 3) & 0x1F)));
        break;
    case 0x460B:
        ApplyList(operand, into);
        break;
    case 0x4A30:
        ApplyStyle(uint16_t(operand), into, false);
        break;
    case 0x4A43:
        EmitFontSize(operand, into);
        break;
    case 0x4A4F:
        FontOn(operand, into);
        break;
    case 0x6412: {
        m_lineMultiple = 0;
        const uint32_t d = operand & 0xFFFF;
        const bool multiple = (operand >> 16) != 0;
        int32_t height = 0;
        if (d < 31681 && multiple) {
            m_lineMultiple = d / 240.0;
            height = int32_t(std::lround(m_lineMultiple * (m_lastFontSize / 2.0)));
        } else if (d < 31681) {
            height = int32_t(d / 20);
        } else if (d >= 33856) {
            height = int32_t((65536 - d) / 20);
        }
        EmitSpaceAfter(height, into);
        break;
    }
    case 0x6646:
    case 0x646B: {
        // A grpprl kept in "Data"; one found inside such a grpprl is not followed again.
        if (insideHuge)
            break;
        const ByteBlock data = BlockOf(file.FindStream("Data", 0));
        uint16_t count = 0;
        if (data.U16(operand, count))
            ApplyGrpprl(data, uint64_t(operand) + 2, count, into, true);
        break;
    }
    case 0x6870:
        AddColor(into, DocKind::TextColorOn, uint8_t(operand), uint8_t(operand >> 8), uint8_t(operand >> 16));
        m_color = true;
        break;
    case 0x6A03:
        m_pictureLocation = operand;
        m_special = true;
        break;
    case 0x8411:
        Add(into, DocKind::FirstLineIndent, new (std::nothrow) IntPayload(int16_t(operand)));
        break;
    case 0x8840:
        Add(into, DocKind::CharSpacing, new (std::nothrow) IntPayload(int16_t(operand)));
        break;
    case 0xC60D: {
        LBuffer kinds;
        LBuffer stops;
        const std::vector<uint8_t>& v = m_operand;
        if (v.empty())
            break;
        const uint32_t deleted = v[0];
        if (1 + 2ull * deleted >= v.size() + 1)
            break;
        const uint32_t addedAt = 1 + 2 * deleted;
        const uint32_t added = addedAt < v.size() ? v[addedAt] : 0;
        if (addedAt + 1 + 2ull * added > v.size())
            break;
        auto fill = [&](LBuffer& out, uint32_t from, uint32_t n) {
            if (n == 0 || !out.Allocate(n * 4))
                return;
            for (uint32_t i = 0; i < n; ++i) {
                const int32_t pos = int16_t(v[from + 2 * i] | v[from + 2 * i + 1] << 8);
                std::memcpy(out.data + 4 * i, &pos, 4);
            }
            out.size = n;
        };
        fill(kinds, 1, deleted);
        fill(stops, addedAt + 1, added);
        Add(into, DocKind::TabStops, MakeTabStopsPayload(kinds, stops));
        break;
    }
    case 0xC64D:
    case 0xCA71: {
        m_cellColors.clear();
        m_shadingRecord = 0;
        m_shadingTokens.clear();
        if (m_operand.size() < 8)
            break;
        const uint8_t* b = m_operand.data() + 4;
        const uint32_t background = uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
        if (background < 0x01000000u) {
            AddColor(into, sprm == 0xC64D ? DocKind::ShadingOn : DocKind::HighlightOn, b[0], b[1], b[2]);
            if (sprm == 0xC64D)
                m_shading = true;
            else
                m_highlight = true;
        }
        break;
    }
    default:
        break;
    }
}

void WordDocFile::ApplyList(uint32_t ilfo, PendingList& into)
{
    if (ilfo == 0 || ilfo == 0xF801)
        return;
    if (!m_listOpen) {
        Add(into, DocKind::ListBegin);
        m_listOpen = true;
    }
    if (!m_lfoLsids.empty() && ilfo <= m_lfoLsids.size() && !m_lists.empty()) {
        const uint32_t lsid = m_lfoLsids[ilfo - 1];
        size_t list = 0;
        for (size_t i = 0; i < m_lists.size(); ++i)
            if (m_lists[i].lsid == lsid) {
                list = i;
                break;
            }
        size_t record = 0;
        for (size_t i = 0; i < list; ++i)
            record += m_lists[i].simple ? 1 : 9;
        if (!m_lists[list].simple)
            record += size_t(std::max(0, std::min(m_ilvl, 8)));
        const WordListLevel empty;
        const WordListLevel& level = record < m_levels.size() ? m_levels[record] : empty;
        int32_t format = kListBullet;
        switch (level.nfc) {
        case 0:
            format = kListDecimal;
            break;
        case 1:
        case 2:
            format = kListUpperRoman;
            break;
        case 3:
            format = kListUpperLetter;
            break;
        case 4:
            format = kListLowerLetter;
            break;
        case 0xFF:
            format = level.text.empty() ? kListNone : kListBullet;
            break;
        default:
            break;
        }
        int32_t value = m_ilvl;
        if (m_ilvl == 0) {
            m_ilvl = level.leftIndent / 720 - 1;
            if (m_lastListLevel >= 0) {
                if (m_ilvl > m_lastListLevel)
                    ++m_depth;
                else if (m_ilvl < m_lastListLevel)
                    m_depth = std::max(0, m_depth - 1);
            }
            value = m_depth;
        }
        m_ilvl = std::max(0, std::min(m_ilvl, 8));
        if (m_ilvl > m_lastListLevel) {
            ListLevelDef def;
            def.Init(L"", value, level.startAt, format);
            Add(into, DocKind::ListLevelDefinition, MakeListLevelPayload(def));
        }
        m_lastListLevel = m_ilvl;
        Add(into, DocKind::ListLevel, new (std::nothrow) IntPayload(value));
    }
    Add(into, DocKind::ListItem, new (std::nothrow) IntPayload(int32_t(ilfo)));
}

void WordDocFile::CloseRunFormats(PendingList& into)
{
    const struct {
        bool* flag;
        int32_t kind;
    } closes[] = {{&m_bold, DocKind::BoldOff},           {&m_italic, DocKind::ItalicOff},
                  {&m_underline, DocKind::UnderlineOff}, {&m_color, DocKind::TextColorOff},
                  {&m_fontSize, DocKind::FontSizeOff},   {&m_vertical, DocKind::VerticalPosition},
                  {&m_font, DocKind::FontOff},           {&m_highlight, DocKind::HighlightOff}};
    for (const auto& c : closes) {
        if (!*c.flag)
            continue;
        Add(into, c.kind, c.kind == DocKind::VerticalPosition ? new (std::nothrow) IntPayload(0) : nullptr);
        *c.flag = false;
    }
    m_special = false;
}

void WordDocFile::BeginCellIfNeeded()
{
    if (!m_rowOpen) {
        Add(m_content, DocKind::RowBegin);
        m_rowOpen = true;
    }
    if (!m_cellOpen) {
        Add(m_content, DocKind::CellBegin);
        m_cellOpen = true;
        m_cellBeganHere = true;
        if (!m_shading) {
            NamePayload* placeholder = MakeNamePayload(L"0xFFFFFF");
            Add(m_content, DocKind::ShadingOn, placeholder);
            if (m_shadingRecord < 500) {
                m_shadingTokens.push_back(placeholder);
                ++m_shadingRecord;
            }
        }
    }
}

void WordDocFile::EmitPendingText(std::wstring& text, bool hyperlink)
{
    if (text.empty())
        return;
    if (m_inTable)
        BeginCellIfNeeded();
    if (m_smallCaps)
        for (wchar_t& c : text)
            if (c >= L'a' && c <= L'z')
                c = wchar_t(c - 32);
    m_content.push_back({hyperlink ? DocKind::HyperlinkText : DocKind::Text, nullptr, text});
    text.clear();
}

uint32_t WordDocFile::ProcessSegment(uint32_t start, uint32_t end)
{
    if (start >= m_text.size())
        return 0;
    end = std::min<uint32_t>(end, static_cast<uint32_t>(m_text.size()));
    // The segment stops after the first paragraph mark outside a field code, where the loop below ends
    // it: nothing behind that mark is looked at, so a run that spans many paragraphs costs each of them
    // only its own characters.
    uint32_t stop = start;
    for (bool inCode = m_inFieldCode; stop < end;) {
        const wchar_t c = m_text[stop++];
        if (c == 19)
            inCode = true;
        else if (c == 20 || c == 21)
            inCode = false;
        else if (!inCode && (c == 13 || c == 14))
            break;
    }
    const wchar_t* segment = m_text.data() + start;
    const uint32_t length = stop - start;
    const bool special = m_special;
    if (special) {
        // Character 1 is the inline picture at the run's picture location (read once); each character 8
        // is a floating shape anchored at its own position.
        bool inlineRead = false;
        for (uint32_t i = 0; i < length; ++i) {
            if (segment[i] == 1 && !inlineRead) {
                inlineRead = true;
                if (PicturePayload* payload = ReadInlinePicture(file, m_pictureLocation, m_task))
                    Add(m_content, DocKind::Picture, payload);
            } else if (segment[i] == 8) {
                std::vector<PicturePayload*> pictures;
                ReadFloatingPicture(file, DrawingInfo(), start + i, m_task, pictures);
                for (PicturePayload* payload : pictures)
                    Add(m_content, DocKind::Picture, payload);
            }
        }
    }
    std::wstring pending;
    bool fieldEvent = false;
    uint32_t consumed = 0;
    for (; consumed < length; ++consumed) {
        wchar_t c = segment[consumed];
        // Special characters (pictures, field-like marks) are dropped; field marks carry the special flag
        // too, and the field walk below consumes them.
        if (special && ((c >= 1 && c <= 5) || c == 8 || c == 40 || c == 60 || c == 62 || c == 0x2002 || c == 0x2003))
            c = L'\x1F'; // dropped below
        if (c == 19) {
            EmitPendingText(pending, m_hyperlink);
            m_inFieldCode = true;
            m_fieldCode.clear();
            fieldEvent = true;
            continue;
        }
        if (c == 20 || (c == 21 && m_inFieldCode)) {
            if (m_inFieldCode) {
                m_inFieldCode = false;
                const size_t word = m_fieldCode.find(L"HYPERLINK");
                if (word != std::wstring::npos && c == 20) {
                    std::wstring target;
                    const size_t quote = m_fieldCode.find(L'"', word);
                    if (quote != std::wstring::npos) {
                        const size_t close = m_fieldCode.find(L'"', quote + 1);
                        if (close != std::wstring::npos)
                            target = m_fieldCode.substr(quote + 1, close - quote - 1);
                    }
                    auto* link = new (std::nothrow) LinkPayload;
                    if (link)
                        link->target.Assign(target.c_str());
                    Add(m_content, DocKind::HyperlinkBegin, link);
                    m_hyperlink = true;
                }
                m_fieldCode.clear();
            }
            fieldEvent = true;
            continue;
        }
        if (c == 21) {
            EmitPendingText(pending, m_hyperlink);
            if (m_hyperlink) {
                Add(m_content, DocKind::HyperlinkEnd);
                m_hyperlink = false;
            }
            fieldEvent = true;
            continue;
        }
        if (m_inFieldCode) {
            m_fieldCode += c;
            continue;
        }
        if (c <= 6 || c == 31)
            continue;
        if ((c == 7 || c == 13) && m_inTable && !m_rowOpen) {
            Add(m_content, DocKind::RowBegin);
            m_rowOpen = true;
        }
        if (c >= 7 && c <= 14) {
            if (!m_cellOpen && !m_rowEnding && m_rowOpen)
                BeginCellIfNeeded();
            EmitPendingText(pending, m_hyperlink);
            if (c == 7 && m_inTable) {
                if (m_cellOpen) {
                    Add(m_content, DocKind::CellEnd);
                    m_cellOpen = false;
                }
                if (m_rowEnding && m_rowOpen) {
                    Add(m_content, DocKind::RowEnd);
                    m_rowOpen = false;
                    m_rowEnding = false;
                }
            } else if (c == 9) {
                Add(m_content, DocKind::Tab);
            } else if (c == 11) {
                Add(m_content, DocKind::LineBreak);
            } else if (c == 12) {
                Add(m_content, DocKind::PageBreak);
            } else if (c == 13 || c == 14) {
                m_paragraphEnd = true;
                ++consumed;
                break;
            }
            continue;
        }
        pending += c;
    }
    if (fieldEvent)
        CloseRunFormats(m_content);
    EmitPendingText(pending, m_hyperlink);
    if (m_listOpen && m_paragraphEnd) {
        Add(m_content, DocKind::ListEnd);
        m_listOpen = false;
        m_lastListLevel = -1;
    }
    return consumed;
}

void WordDocFile::Flush()
{
    PendingList front;
    PendingList props;
    for (PendingToken& t : m_props) {
        if (IsTableKind(t.kind))
            front.push_back(std::move(t));
        else
            props.push_back(std::move(t));
    }
    PendingList content;
    for (PendingToken& t : m_content) {
        if (t.kind == DocKind::CellBegin || (t.kind >= DocKind::TableBegin && t.kind <= DocKind::RowBegin)) {
            front.push_back(std::move(t));
            continue;
        }
        if (t.kind == DocKind::CellEnd) {
            // Formats opened in the cell are closed before its end, so that they do not leak into the
            // next cell.
            static const int32_t kOpeners[][2] = {
                    {DocKind::AlignLeft, DocKind::AlignDefault},   {DocKind::AlignRight, DocKind::AlignDefault},
                    {DocKind::AlignCenter, DocKind::AlignDefault}, {DocKind::HighlightOn, DocKind::HighlightOff},
                    {DocKind::FontOn, DocKind::FontOff},           {DocKind::FontSizeOn, DocKind::FontSizeOff},
                    {DocKind::TextColorOn, DocKind::TextColorOff}, {DocKind::UnderlineOn, DocKind::UnderlineOff},
                    {DocKind::ItalicOn, DocKind::ItalicOff},       {DocKind::BoldOn, DocKind::BoldOff}};
            bool closed[10] = {};
            for (int k = 0; k < 10; ++k)
                for (const PendingToken& p : props)
                    if (p.kind == kOpeners[k][0])
                        closed[k] = true;
            if (m_cellBeganHere) {
                bool alignDone = false;
                for (int k = 0; k < 10; ++k) {
                    if (!closed[k] || (k < 3 && alignDone))
                        continue;
                    alignDone = alignDone || k < 3;
                    content.push_back({kOpeners[k][1], nullptr, {}});
                }
            } else {
                for (PendingToken& p : props)
                    for (int k = 0; k < 10; ++k)
                        if (p.kind == kOpeners[k][0]) {
                            DestroyPayload(p.payload);
                            p.payload = nullptr;
                            p.kind = -1;
                        }
            }
            m_bold = m_italic = m_underline = m_color = m_highlight = m_font = m_fontSize = false;
            m_alignGiven = false;
            m_cellBeganHere = false;
        }
        content.push_back(std::move(t));
    }
    m_props.clear();
    m_content.clear();
    // One append point for the whole walk: a new one would walk the whole list for every segment.
    if (!m_append)
        m_append.reset(new (std::nothrow) DocTokenAppender(m_document));
    if (!m_append)
        return;
    DocTokenAppender& append = *m_append;
    for (PendingList* list : {&front, &props, &content}) {
        for (PendingToken& t : *list) {
            if (t.kind < 0)
                continue;
            if (t.kind == DocKind::Text || t.kind == DocKind::HyperlinkText) {
                if (!t.text.empty()) {
                    if (DocToken* token = append.AppendText(t.text.c_str(), uint32_t(t.text.size())))
                        token->kind = t.kind;
                }
                DestroyPayload(t.payload);
            } else {
                append.Append(t.kind, t.payload);
            }
            t.payload = nullptr;
        }
    }
}

void WordDocFile::Walk()
{
    uint32_t cp = 0;
    uint32_t nextPara = 0;
    uint32_t nextChar = 0;
    size_t paraRun = 0;
    size_t charRun = 0;
    const WordRun* currentPara = nullptr;
    const WordRun* currentChar = nullptr;
    const uint32_t end = static_cast<uint32_t>(m_text.size());
    while (cp < end) {
        if (IsTaskStopping(m_task))
            return;
        CloseRunFormats(m_props);
        bool appliedPapx = false;
        if (cp == nextPara || m_paragraphEnd) {
            if (m_alignGiven)
                Add(m_props, DocKind::AlignDefault);
            if (m_shading)
                Add(m_props, DocKind::ShadingOff);
            m_alignGiven = false;
            m_shading = false;
            const bool wasInTable = m_inTable;
            m_inTable = false;
            const WordRun* before = currentPara;
            while (paraRun < m_papx.size() && m_papx[paraRun].cpEnd <= cp)
                ++paraRun;
            if (paraRun < m_papx.size()) {
                currentPara = &m_papx[paraRun];
                nextPara = currentPara->cpEnd;
                if (currentPara->property) {
                    ApplyFkpProperties(currentPara->property, true, false, m_props);
                    appliedPapx = true;
                }
            } else {
                currentPara = nullptr;
                nextPara = end;
            }
            if (cp > nextChar)
                nextPara = std::max(nextPara, cp + 1);
            if (m_paragraphEnd) {
                Add(m_props, DocKind::ParagraphEnd);
                m_paragraphEnd = false;
            }
            if (currentPara != before || !before) {
                if (m_inTable && !wasInTable) {
                    Add(m_props, DocKind::TableBegin);
                } else if (!m_inTable && wasInTable) {
                    if (m_cellOpen)
                        Add(m_props, DocKind::CellEnd);
                    if (m_rowOpen)
                        Add(m_props, DocKind::RowEnd);
                    Add(m_props, DocKind::TableEnd);
                    m_cellOpen = m_rowOpen = false;
                }
            }
            if (cp != nextChar && currentChar && currentChar->property)
                ApplyFkpProperties(currentChar->property, false, false, m_props);
        }
        if (cp == nextChar) {
            if (!appliedPapx && currentPara && currentPara->property)
                ApplyFkpProperties(currentPara->property, true, true, m_props);
            while (charRun < m_chpx.size() && m_chpx[charRun].cpEnd <= cp)
                ++charRun;
            if (charRun < m_chpx.size()) {
                currentChar = &m_chpx[charRun];
                nextChar = currentChar->cpEnd;
                if (currentChar->property)
                    ApplyFkpProperties(currentChar->property, false, false, m_props);
            } else {
                currentChar = nullptr;
                nextChar = end;
            }
        }
        uint32_t segmentEnd = nextChar;
        if (nextPara < segmentEnd || nextChar <= cp)
            segmentEnd = nextPara;
        if (segmentEnd <= cp)
            segmentEnd = end;
        const uint32_t consumed = ProcessSegment(cp, segmentEnd);
        Flush();
        if (consumed == 0)
            break;
        cp += consumed;
    }
    // The table open at the end of the text is closed.
    if (m_inTable || m_rowOpen) {
        if (m_cellOpen)
            Add(m_props, DocKind::CellEnd);
        if (m_rowOpen)
            Add(m_props, DocKind::RowEnd);
        Add(m_props, DocKind::TableEnd);
        Flush();
    }
}

bool WordDocFile::ReadBody(wchar_t* error)
{
    FreeTokenList(m_document.tokens);
    m_doc = BlockOf(file.FindStream("WordDocument", 0));
    const WordVersion version = m_doc.data ? DetectWordVersion(m_doc) : WordVersion::None;
    if (version != WordVersion::Word97) {
        CopyToBufferW(error, version == WordVersion::Older ? kUnsupportedText : kInvalidText, 260);
        return false;
    }
    if (!ReadWordFib(m_doc, fib)) {
        CopyToBufferW(error, kUnsupportedText, 260);
        return false;
    }
    if (m_task)
        m_task->BeginMarquee();
    ReadFontTable();
    ReadLists();
    ReadStyles();
    ReadSection();
    if (m_task)
        m_task->SetStatusText(L"Getting Text", 0);
    const bool textRead = ReadText();
    if (m_task)
        m_task->SetStatusText(L"Reading Paragraph Ranges", 1);
    ReadFkpRuns(kPairPlcfBtePapx, true, m_papx);
    if (m_task)
        m_task->SetStatusText(L"Reading Character Ranges", 1);
    ReadFkpRuns(kPairPlcfBteChpx, false, m_chpx);
    if (!textRead || m_text.empty()) {
        if (m_task)
            m_task->EndMarquee();
        return false;
    }
    FontOn(0xFFFFFFFF, m_props);
    EmitFontSize(22, m_props);
    m_font = m_fontSize = false; // the document's defaults are not closed at the first segment
    Flush();
    if (m_task)
        m_task->SetStatusText(L"Generating Document Properties", 2);
    Walk();
    if (m_task)
        m_task->EndMarquee();
    return true;
}

} // namespace

bool ReadWordDocument(wchar_t* error, const wchar_t* path, ConvertedDocument& document, LTaskContext* task)
{
    if (error)
        error[0] = 0;
    wchar_t scratch[260];
    if (!error)
        error = scratch;
    WordDocFile doc(document, task);
    if (!doc.file.Open(path)) {
        CopyToBufferW(error, IsFileLockedForReading(path) ? kInUseText : kInvalidText, 260);
        return false;
    }
    return doc.ReadBody(error);
}
