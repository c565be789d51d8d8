#include "docconvert/word97/WordWriter.h"

#include "docconvert/ConversionHelpers.h"
#include "docconvert/DocTextHelpers.h"
#include "docconvert/DocumentModel.h"
#include "docconvert/compound/CompoundFile.h"
#include "foundation/memory/LBuffer.h"
#include "foundation/streams/Md4.h"

#include <cmath>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kTextStart = 3620; // the end of the template's "WordDocument" stream

enum : uint16_t {
    kSprmCFBold = 0x0835,
    kSprmCFItalic = 0x0836,
    kSprmCKul = 0x2A3E,
    kSprmCIss = 0x2A48,
    kSprmCCv = 0x6870,
    kSprmCShd = 0xCA71,
    kSprmCHps = 0x4A43,
    kSprmCRgFtc0 = 0x4A4F,
    kSprmCRgFtc1 = 0x4A50,
    kSprmCRgFtc2 = 0x4A51,
    kSprmPJc = 0x2461,
    kSprmPShd = 0xC64D,
    kSprmCPicLocation = 0x6A03,
    kSprmCFSpec = 0x0855,
};

bool IsParagraphSprm(uint16_t sprm)
{
    static const uint16_t kParagraph[] = {0x2461, 0x2407, 0x460B, 0x260A, 0x2416, 0x6649, 0x664A, 0x2417, 0xD608,
                                          0xD609, 0xD612, 0xD670, 0xD634, 0x3403, 0x3466, 0x646B, 0x6646, 0xC64D};
    return std::find(std::begin(kParagraph), std::end(kParagraph), sprm) != std::end(kParagraph);
}

struct PropertyRun {
    uint16_t sprm;
    uint32_t value;
    std::string bytes; // the variable operand, length byte first
    uint32_t start;
    uint32_t end; // UINT32_MAX while open
};

struct FontRecord {
    std::wstring name;
    uint8_t flags;
    uint8_t charset;
};

void Put16(std::string& s, size_t at, uint32_t v)
{
    s[at] = char(v & 0xFF);
    s[at + 1] = char((v >> 8) & 0xFF);
}

void Put32(std::string& s, size_t at, uint32_t v)
{
    Put16(s, at, v);
    Put16(s, at + 2, v >> 16);
}

void Append16(std::string& s, uint32_t v)
{
    s += char(v & 0xFF);
    s += char((v >> 8) & 0xFF);
}

void Append32(std::string& s, uint32_t v)
{
    Append16(s, v);
    Append16(s, v >> 16);
}

// The colour of a "rrggbb" text as 0x00BBGGRR.
uint32_t ColorRef(const wchar_t* text)
{
    unsigned value = 0;
    if (text && text[0] == L'0' && (text[1] == L'x' || text[1] == L'X'))
        text += 2;
    if (!text || swscanf(text, L"%X", &value) != 1)
        return 0;
    return ((value >> 16) & 0xFF) | (value & 0xFF00) | ((value & 0xFF) << 16);
}

FontRecord MakeFont(const wchar_t* name)
{
    FontRecord f{name && *name ? name : L"Calibri", 0x16, 0};
    const wchar_t* n = f.name.c_str();
    if (_wcsicmp(n, L"Arial") == 0 || _wcsicmp(n, L"Verdana") == 0)
        f.flags = 0x26;
    else if (_wcsicmp(n, L"Symbol") == 0 || _wcsicmp(n, L"Webdings") == 0 || _wcsicmp(n, L"Wingdings") == 0 ||
             _wcsicmp(n, L"Marlett") == 0)
        f.charset = 2;
    return f;
}

const wchar_t* TextOf(const DocToken* token)
{
    if (const auto* text = dynamic_cast<const TextPayload*>(token->payload))
        return text->Text();
    if (const auto* name = dynamic_cast<const NamePayload*>(token->payload))
        return name->name;
    if (const auto* pair = dynamic_cast<const NamePairPayload*>(token->payload))
        return pair->first;
    return L"";
}

int32_t IntOf(const DocToken* token)
{
    if (const auto* value = dynamic_cast<const IntPayload*>(token->payload))
        return value->value;
    return _wtoi(TextOf(token));
}

// Appends a picture to the "Data" stream bytes: its descriptor (PICF), a shape container naming blip 1,
// and a blip store entry holding the image. Returns the block's offset, or -1 for a picture of a type
// other than JPEG, PNG or BMP (written as PNG). A picture wider than the usable width is scaled down.
int64_t WriteWordPicture(std::string& data, const PicturePayload& picture, int32_t usableWidth, uint32_t shapeId)
{
    LBuffer png;
    const uint8_t* image = picture.bytes;
    uint32_t imageSize = picture.byteCount;
    uint16_t blipInstance = 0, blipRecord = 0;
    uint8_t blipType = 0;
    if (_wcsicmp(picture.fileType, L"jpg") == 0) {
        blipInstance = 0x46A;
        blipRecord = 0xF01D;
        blipType = 5;
    } else if (_wcsicmp(picture.fileType, L"png") == 0 || _wcsicmp(picture.fileType, L"bmp") == 0) {
        if (_wcsicmp(picture.fileType, L"bmp") == 0) {
            if (!image || ConvertPictureToPngBytes(nullptr, 0, image, imageSize, png) != 0)
                return -1;
            image = png.data;
            imageSize = png.size;
        }
        blipInstance = 0x6E0;
        blipRecord = 0xF01E;
        blipType = 6;
    } else {
        return -1;
    }
    if (!image || imageSize == 0 || imageSize > 0x7FFFFFFF - 256)
        return -1;

    int64_t width = std::llround(picture.width * 1440.0);
    int64_t height = std::llround(picture.height * 1440.0);
    if (usableWidth > 0 && width > usableWidth) {
        height = height * usableWidth / width;
        width = usableWidth;
    }
    width = std::max<int64_t>(0, std::min<int64_t>(width, 0x7FFF));
    height = std::max<int64_t>(0, std::min<int64_t>(height, 0x7FFF));

    uint8_t uid[16];
    Md4Digest(image, imageSize, uid);
    const std::string uidBytes(reinterpret_cast<const char*>(uid), 16);
    auto header = [](std::string& out, uint32_t verInstance, uint32_t type, uint32_t length) {
        Append16(out, verInstance);
        Append16(out, type);
        Append32(out, length);
    };
    std::string block;
    // PICF: lcb, cbHeader, mm, the metafile header, goal sizes, scaling, borders.
    Append32(block, 0); // lcb, set below
    Append16(block, 68);
    Append16(block, 100);
    block += std::string(20, '\0');
    Append16(block, uint32_t(width));
    Append16(block, uint32_t(height));
    Append16(block, 1000);
    Append16(block, 1000);
    block += std::string(10 + 16 + 6, '\0');
    // The shape: an FSP and the properties naming blip 1 of the entry that follows.
    header(block, 0x000F, 0xF004, 42);
    header(block, 0x04B2, 0xF00A, 8);
    Append32(block, shapeId);
    Append32(block, 0xA00);
    header(block, 0x0033, 0xF00B, 18);
    for (const auto& property :
         {std::make_pair(0x007Fu, 0x00E10080u), std::make_pair(0x4104u, 1u), std::make_pair(0x013Fu, 0u)}) {
        Append16(block, property.first);
        Append32(block, property.second);
    }
    // The blip store entry with its blip embedded.
    header(block, 2 | (uint32_t(blipType) << 4), 0xF007, imageSize + 61);
    block += char(blipType);
    block += char(blipType);
    block += uidBytes;
    Append16(block, 0xFF);
    Append32(block, imageSize + 25);
    Append32(block, 1); // cRef
    Append32(block, 0); // foDelay
    block += std::string(4, '\0');
    header(block, uint32_t(blipInstance) << 4, blipRecord, imageSize + 17);
    block += uidBytes;
    block += char(0xFF);
    block.append(reinterpret_cast<const char*>(image), imageSize);
    Put32(block, 0, static_cast<uint32_t>(block.size()));

    const int64_t offset = static_cast<int64_t>(data.size());
    data += block;
    return offset;
}

class WordTextBuilder {
public:
    WordTextBuilder(std::string& data, int32_t usablePictureWidth)
            : m_data(data), m_usablePictureWidth(usablePictureWidth)
    {
        for (const wchar_t* name :
             {L"Times New Roman", L"Symbol", L"Arial", L"Lucida Sans Unicode", L"Tahoma", L"MS Mincho", L"Tahoma"})
            m_fonts.push_back(MakeFont(name));
        m_fonts[3].flags = m_fonts[4].flags = m_fonts[6].flags = 0x26;
        m_fonts[5].charset = 128;
        Open(kSprmPJc, 0);
    }

    void Walk(const ConvertedDocument& document);
    std::wstring text;
    std::vector<PropertyRun> runs;
    std::vector<FontRecord> m_fonts;

private:
    uint32_t Position() const { return static_cast<uint32_t>(text.size()); }
    // Runs still open are also listed apart: a long document has hundreds of thousands of runs, of
    // which only a few are open at any time.
    void Open(uint16_t sprm, uint32_t value, const std::string& bytes = {})
    {
        m_open.push_back(runs.size());
        runs.push_back({sprm, value, bytes, Position(), UINT32_MAX});
    }
    void End(uint16_t sprm)
    {
        size_t kept = 0;
        for (size_t index : m_open) {
            if (runs[index].sprm == sprm)
                runs[index].end = Position();
            else
                m_open[kept++] = index;
        }
        m_open.resize(kept);
    }
    bool IsOpen(uint16_t sprm) const
    {
        for (size_t index : m_open)
            if (runs[index].sprm == sprm)
                return true;
        return false;
    }
    std::vector<size_t> m_open;
    // The picture character 1 with its location in "Data"; character runs open around it are split so
    // that its own properties cover it alone.
    void WritePicture(const PicturePayload& picture)
    {
        const int64_t offset = WriteWordPicture(m_data, picture, m_usablePictureWidth, m_nextShapeId);
        if (offset < 0)
            return;
        ++m_nextShapeId;
        WriteText(L"", 0); // a pending alignment change or list label comes first
        const uint32_t at = Position();
        std::vector<PropertyRun> reopened;
        size_t kept = 0;
        for (size_t index : m_open) {
            if (IsParagraphSprm(runs[index].sprm)) {
                m_open[kept++] = index;
                continue;
            }
            runs[index].end = at;
            reopened.push_back(runs[index]);
        }
        m_open.resize(kept);
        runs.push_back({kSprmCPicLocation, uint32_t(offset), {}, at, at + 1});
        runs.push_back({kSprmCFSpec, 1, {}, at, at + 1});
        text += L'\x01';
        m_markJustWritten = false;
        for (const PropertyRun& r : reopened)
            Open(r.sprm, r.value, r.bytes);
    }
    std::string& m_data;
    int32_t m_usablePictureWidth;
    uint32_t m_nextShapeId = 1;
    std::string ShadingOperand(uint32_t colorRef)
    {
        std::string b(1, char(10));
        Append32(b, 0x000000FF);
        Append32(b, colorRef);
        Append16(b, 0);
        return b;
    }
    void ParagraphMark()
    {
        text += L'\r';
        m_markJustWritten = true;
    }
    void WriteText(const wchar_t* units, size_t count);
    uint32_t FontIndex(const wchar_t* name)
    {
        const FontRecord wanted = MakeFont(name);
        for (size_t i = 0; i < m_fonts.size(); ++i)
            if (_wcsicmp(m_fonts[i].name.c_str(), wanted.name.c_str()) == 0)
                return static_cast<uint32_t>(i);
        m_fonts.push_back(wanted);
        return static_cast<uint32_t>(m_fonts.size() - 1);
    }
    void OpenFonts(uint32_t index)
    {
        for (uint16_t sprm : {kSprmCRgFtc0, kSprmCRgFtc1, kSprmCRgFtc2}) {
            End(sprm);
            Open(sprm, index);
        }
    }
    void EndFonts()
    {
        for (uint16_t sprm : {kSprmCRgFtc0, kSprmCRgFtc1, kSprmCRgFtc2})
            End(sprm);
    }

    int32_t m_alignment = 0;
    int32_t m_writtenAlignment = 0;
    uint32_t m_shading = UINT32_MAX;
    uint32_t m_writtenShading = UINT32_MAX;
    bool m_inTable = false, m_rowOpen = false, m_cellOpen = false;
    // A new document stands at the start of a paragraph.
    bool m_listActive = false, m_itemPending = false, m_markJustWritten = true;
    int32_t m_skipDepth = 0; // inside headers and footers
    int64_t m_defaultFont = -1;
    ListDefinitionStore m_store;
    int32_t m_level = 0;
    int32_t m_counters[9] = {};
    int32_t m_formats[9] = {};
};

void WordTextBuilder::WriteText(const wchar_t* units, size_t count)
{
    if (m_alignment != m_writtenAlignment) {
        End(kSprmPJc);
        ParagraphMark();
        Open(kSprmPJc, uint32_t(m_alignment));
        m_writtenAlignment = m_alignment;
    }
    if (m_listActive && m_itemPending) {
        if (!m_markJustWritten)
            ParagraphMark();
        for (int32_t i = 0; i <= m_level; ++i)
            text += L"     ";
        const int32_t format = m_formats[m_level];
        if (format == kListBullet) {
            text += L"* ";
        } else if (format != kListNone) {
            std::wstring label = m_store.TextOf(m_level);
            if (!label.empty()) {
                label += L" ";
            } else {
                wchar_t buffer[16];
                swprintf(buffer, 16, L"%%%d. ", m_level + 1);
                label = buffer;
            }
            for (int32_t l = 1; l <= m_level + 1 && l <= 9; ++l) {
                wchar_t find[8];
                swprintf(find, 8, L"%%%d", l);
                const int32_t n = m_counters[l - 1];
                wchar_t number[40];
                switch (m_formats[l - 1]) {
                case kListUpperRoman:
                    FormatRomanWide(number, n);
                    break;
                case kListLowerLetter:
                    swprintf(number, 40, L"%lc", wchar_t(L'a' + n - 1));
                    break;
                case kListUpperLetter:
                    swprintf(number, 40, L"%lc", wchar_t(L'A' + n - 1));
                    break;
                default:
                    swprintf(number, 40, L"%d", n);
                }
                // Every occurrence is replaced; the search goes on behind the replacement.
                for (size_t at = label.find(find); at != std::wstring::npos; at = label.find(find, at)) {
                    label.replace(at, wcslen(find), number);
                    at += wcslen(number);
                }
            }
            text += label;
        }
        m_itemPending = false;
    }
    if (m_shading != m_writtenShading) {
        End(kSprmPShd);
        ParagraphMark();
        if (m_shading != UINT32_MAX)
            Open(kSprmPShd, 0, ShadingOperand(m_shading));
        m_writtenShading = m_shading;
    }
    text.append(units, count);
    if (count)
        m_markJustWritten = false;
}

void WordTextBuilder::Walk(const ConvertedDocument& document)
{
    for (const DocToken* t = document.tokens; t; t = t->next) {
        const int32_t kind = t->kind;
        if (kind == DocKind::HeaderBegin || kind == DocKind::FooterBegin) {
            ++m_skipDepth;
            continue;
        }
        if (kind == DocKind::HeaderEnd || kind == DocKind::FooterEnd) {
            m_skipDepth = std::max(0, m_skipDepth - 1);
            continue;
        }
        const bool tableLike = m_inTable || m_rowOpen || m_cellOpen;
        switch (kind) {
        case DocKind::Text:
        case DocKind::HyperlinkText:
            if (!m_skipDepth) {
                const wchar_t* s = TextOf(t);
                WriteText(s, wcslen(s));
            }
            break;
        case DocKind::Tab:
            if (!m_skipDepth)
                WriteText(L"\t", 1);
            break;
        case DocKind::ParagraphEnd:
            if (!tableLike && !m_skipDepth) {
                text += L'\r';
                m_markJustWritten = m_listActive;
            }
            break;
        case DocKind::LineBreak:
        case DocKind::LineBreakAlt:
            if (!tableLike && !m_skipDepth) {
                text += L'\v';
                m_markJustWritten = m_listActive;
            }
            break;
        case DocKind::PageBreak:
            if (!tableLike && !m_skipDepth)
                text += L'\f';
            break;
        case DocKind::BoldOn:
        case DocKind::BoldOff:
            End(kSprmCFBold);
            if (kind == DocKind::BoldOn)
                Open(kSprmCFBold, 1);
            break;
        case DocKind::ItalicOn:
        case DocKind::ItalicOff:
            End(kSprmCFItalic);
            if (kind == DocKind::ItalicOn)
                Open(kSprmCFItalic, 1);
            break;
        case DocKind::UnderlineOn:
        case DocKind::UnderlineOff:
            End(kSprmCKul);
            if (kind == DocKind::UnderlineOn)
                Open(kSprmCKul, 1);
            break;
        case DocKind::VerticalPosition:
            End(kSprmCIss);
            Open(kSprmCIss, uint32_t(IntOf(t)));
            break;
        case DocKind::TextColorOn:
            End(kSprmCCv);
            Open(kSprmCCv, ColorRef(TextOf(t)));
            break;
        case DocKind::TextColorOff:
            End(kSprmCCv);
            break;
        case DocKind::HighlightOn:
        case DocKind::RunShadingOn:
            End(kSprmCShd);
            if (*TextOf(t))
                Open(kSprmCShd, 0, ShadingOperand(ColorRef(TextOf(t))));
            break;
        case DocKind::HighlightOff:
            End(kSprmCShd);
            break;
        case DocKind::ShadingOn:
            if (!m_inTable)
                m_shading = ColorRef(TextOf(t));
            break;
        case DocKind::ShadingOff:
            End(kSprmPShd);
            m_shading = m_writtenShading = UINT32_MAX;
            break;
        case DocKind::FontOn:
            OpenFonts(FontIndex(TextOf(t)));
            break;
        case DocKind::FontOff:
        case DocKind::FontDefault:
            EndFonts();
            if (m_defaultFont >= 0)
                OpenFonts(uint32_t(m_defaultFont));
            break;
        case DocKind::DefaultFont:
            m_defaultFont = FontIndex(TextOf(t));
            OpenFonts(uint32_t(m_defaultFont));
            break;
        case DocKind::FontSizeOn:
            End(kSprmCHps);
            Open(kSprmCHps, uint32_t(std::max(0, IntOf(t))));
            break;
        case DocKind::FontSizeOff:
            End(kSprmCHps);
            break;
        case DocKind::AlignLeft:
            m_alignment = 0;
            break;
        case DocKind::AlignRight:
            m_alignment = 2;
            break;
        case DocKind::AlignCenter:
            m_alignment = 1;
            break;
        case DocKind::AlignJustify:
            m_alignment = 3;
            break;
        case DocKind::TableBegin:
            m_inTable = true;
            break;
        case DocKind::TableEnd:
            m_inTable = false;
            break;
        case DocKind::RowBegin:
            m_rowOpen = true;
            break;
        case DocKind::RowEnd:
            m_rowOpen = false;
            break;
        case DocKind::CellBegin:
            m_cellOpen = true;
            break;
        case DocKind::CellEnd:
            m_cellOpen = false;
            break;
        case DocKind::Picture:
            if (!m_skipDepth)
                if (const auto* picture = dynamic_cast<const PicturePayload*>(t->payload))
                    WritePicture(*picture);
            break;
        case DocKind::ListBegin:
            m_listActive = true;
            m_itemPending = false;
            break;
        case DocKind::ListLevelDefinition:
            if (const auto* level = dynamic_cast<const ListLevelPayload*>(t->payload))
                m_store.Add(level->def);
            break;
        case DocKind::ListLevel: {
            const int32_t level = std::max(0, std::min(IntOf(t), 8));
            for (int32_t l = 0; l < level; ++l)
                if (m_counters[l] == 0)
                    m_counters[l] = m_store.StartAt(l);
            if (m_counters[level] == 0 || level > m_level)
                m_counters[level] = m_store.StartAt(level) - 1;
            m_formats[level] = m_store.FormatOf(level);
            m_level = level;
            break;
        }
        case DocKind::ListItem:
            ++m_counters[m_level];
            m_itemPending = true;
            break;
        case DocKind::ListEnd:
            if (!tableLike && !m_markJustWritten)
                ParagraphMark();
            m_listActive = false;
            m_itemPending = false;
            std::fill(std::begin(m_counters), std::end(m_counters), 0);
            std::fill(std::begin(m_formats), std::end(m_formats), 0);
            m_store.Clear();
            m_level = 0;
            break;
        default:
            break;
        }
    }
    text += L'\r';
    for (size_t index : m_open)
        runs[index].end = Position();
    m_open.clear();
}

std::string SprmBytes(const PropertyRun& r)
{
    std::string s;
    Append16(s, r.sprm);
    static const uint8_t kSizes[8] = {1, 1, 2, 4, 2, 2, 0, 3};
    const uint8_t size = kSizes[r.sprm >> 13];
    if (size == 0)
        return s + r.bytes;
    for (uint8_t i = 0; i < size; ++i)
        s += char((r.value >> (8 * i)) & 0xFF);
    return s;
}

struct Interval {
    uint32_t start;
    uint32_t end;
    std::string grpprl;
};

std::vector<Interval> SplitRuns(const std::vector<PropertyRun>& runs, bool paragraph, uint32_t textLength)
{
    // The runs of this kind with text, by start; the boundaries are every start and end.
    std::vector<size_t> byStart;
    std::set<uint32_t> bounds{0, textLength};
    for (size_t i = 0; i < runs.size(); ++i) {
        const PropertyRun& r = runs[i];
        if (IsParagraphSprm(r.sprm) == paragraph && r.start < r.end) {
            byStart.push_back(i);
            bounds.insert(std::min(r.start, textLength));
            bounds.insert(std::min(r.end, textLength));
        }
    }
    std::stable_sort(byStart.begin(), byStart.end(), [&](size_t a, size_t b) { return runs[a].start < runs[b].start; });
    // A sweep over the boundaries: the runs covering an interval are those begun at or before its start
    // and not yet ended, kept in their order of opening (the order their sprms are written in).
    std::set<size_t> active;
    size_t next = 0;
    std::vector<Interval> out;
    for (auto it = bounds.begin(); std::next(it) != bounds.end(); ++it) {
        Interval iv{*it, *std::next(it), {}};
        for (; next < byStart.size() && runs[byStart[next]].start <= iv.start; ++next)
            active.insert(byStart[next]);
        bool color = false;
        for (auto a = active.begin(); a != active.end();) {
            const PropertyRun& r = runs[*a];
            if (r.end <= iv.start) {
                a = active.erase(a);
                continue;
            }
            iv.grpprl += SprmBytes(r);
            color = color || r.sprm == kSprmCCv;
            ++a;
        }
        if (!paragraph && !color)
            iv.grpprl += SprmBytes({kSprmCCv, 0, {}, 0, 0});
        if (paragraph && iv.grpprl.empty())
            iv.grpprl += SprmBytes({kSprmPJc, 0, {}, 0, 0});
        out.push_back(iv);
    }
    return out;
}

// Packs the intervals into formatted-disk pages of 512 bytes; FCs count from the text start.
std::vector<std::string> PackPages(const std::vector<Interval>& intervals, bool paragraph,
                                   std::vector<uint32_t>& firstFcs, uint32_t& lastFc)
{
    std::vector<std::string> pages;
    size_t i = 0;
    while (i < intervals.size()) {
        std::string page(512, '\0');
        std::vector<size_t> members;
        std::vector<uint8_t> offsets;
        size_t low = 510;
        const size_t limit = paragraph ? 29 : 101;
        for (; i < intervals.size() && members.size() < limit; ++i) {
            std::string group;
            const std::string& g = intervals[i].grpprl;
            if (paragraph) {
                std::string body(2, '\0');
                body += g;
                if (g.size() % 2)
                    group = std::string(1, char((body.size() + 1) / 2)) + body;
                else
                    group = std::string(1, '\0') + char(body.size() / 2) + body;
            } else {
                group = std::string(1, char(g.size())) + g;
            }
            size_t at = low - group.size();
            at &= ~size_t(1);
            const size_t n = members.size() + 1;
            if (group.size() > low || at <= (paragraph ? 17 * n + 21 : 5 * n + 9)) {
                if (members.empty())
                    ++i; // a group that fits no page is left out
                break;
            }
            page.replace(at, group.size(), group);
            low = at;
            members.push_back(i);
            offsets.push_back(uint8_t(at / 2));
        }
        if (members.empty())
            continue;
        const size_t crun = members.size();
        for (size_t k = 0; k < crun; ++k)
            Put32(page, 4 * k, kTextStart + 2 * intervals[members[k]].start);
        Put32(page, 4 * crun, kTextStart + 2 * intervals[members.back()].end);
        for (size_t k = 0; k < crun; ++k)
            page[4 * (crun + 1) + k * (paragraph ? 13 : 1)] = char(offsets[k]);
        page[511] = char(crun);
        firstFcs.push_back(kTextStart + 2 * intervals[members.front()].start);
        lastFc = kTextStart + 2 * intervals[members.back()].end;
        pages.push_back(page);
    }
    return pages;
}

std::string StreamBytes(const CompoundStream* stream)
{
    if (!stream || !stream->data.data)
        return {};
    return std::string(reinterpret_cast<const char*>(stream->data.data), stream->data.size);
}

bool PutStream(CompoundFile& file, const char* name, const std::string& bytes)
{
    if (!file.ReallocateStream(name, static_cast<uint32_t>(bytes.size())))
        return false;
    CompoundStream* stream = file.FindStream(name, 0);
    return stream && stream->data.CopyFrom(bytes.data(), static_cast<uint32_t>(bytes.size()));
}

} // namespace

bool WriteWordDocument(const wchar_t* path, const ConvertedDocument& document, LTaskContext* task)
{
    CompoundFile file;
    if (!file.CreateFromWordTemplate() || IsTaskStopping(task))
        return false;
    std::string word = StreamBytes(file.FindStream("WordDocument", 0));
    std::string table = StreamBytes(file.FindStream("1Table", 0));
    if (word.size() != kTextStart || table.size() < 1027)
        return false;

    // Pictures fit the page's usable width: the settings' margins when they are to be used, else 1,800
    // twips each.
    const DocumentSettings settings = ReadDocumentSettings();
    const int32_t usableWidth = settings.overwriteMargin
                                        ? 12240 - settings.LeftMarginTwips() - settings.RightMarginTwips()
                                        : 12240 - 2 * 1800;
    CompoundStream* dataStream = file.FindStream("Data", 0);
    std::string data = StreamBytes(dataStream);
    const size_t templateDataSize = data.size();
    WordTextBuilder builder(data, usableWidth);
    builder.Walk(document);
    // The final paragraph mark alone is no text.
    if (builder.text.size() <= 1 || IsTaskStopping(task))
        return false;
    const uint32_t ccpText = static_cast<uint32_t>(builder.text.size());
    for (PropertyRun& r : builder.runs)
        r.end = std::min(r.end, ccpText);

    // The text, then two paragraph marks that are not counted.
    for (wchar_t c : builder.text)
        Append16(word, uint16_t(c));
    Put32(word, 24, kTextStart);
    Put32(word, 28, uint32_t(word.size()));
    Append16(word, 13);
    Append16(word, 13);

    // The piece table: one UTF-16 piece at the text start.
    Put32(table, 576 + 9, ccpText);
    Put32(table, 576 + 15, kTextStart);

    auto pair = [&](int index, uint32_t fc, uint32_t lcb) {
        Put32(word, 154 + 8 * index, fc);
        Put32(word, 158 + 8 * index, lcb);
    };
    for (bool paragraph : {true, false}) {
        if (IsTaskStopping(task))
            return false;
        std::vector<uint32_t> firstFcs;
        uint32_t lastFc = 0;
        const std::vector<std::string> pages =
                PackPages(SplitRuns(builder.runs, paragraph, ccpText), paragraph, firstFcs, lastFc);
        word.resize((word.size() + 511) / 512 * 512, '\0');
        const uint32_t firstPage = static_cast<uint32_t>(word.size() / 512);
        for (const std::string& page : pages)
            word += page;
        const uint32_t fc = static_cast<uint32_t>(table.size());
        for (uint32_t f : firstFcs)
            Append32(table, f);
        Append32(table, lastFc);
        for (size_t p = 0; p < pages.size(); ++p)
            Append32(table, firstPage + static_cast<uint32_t>(p));
        pair(paragraph ? 13 : 12, fc, static_cast<uint32_t>(pages.size() * 8 + 4));
    }

    // One section whose properties hold the page margins.
    const DocumentMargins margins = GetEffectiveMargins(document);
    const uint32_t sedAt = static_cast<uint32_t>(table.size());
    Append32(table, 0);
    Append32(table, ccpText);
    Append16(table, 0);
    Append32(table, static_cast<uint32_t>(word.size()));
    Append16(table, 0);
    Append32(table, 0);
    pair(6, sedAt, 20);
    Append16(word, 16);
    for (const auto& sprm : {std::make_pair(0xB021, margins.left), std::make_pair(0x9023, margins.top),
                             std::make_pair(0xB022, margins.right), std::make_pair(0x9024, margins.bottom)}) {
        Append16(word, sprm.first);
        Append16(word, uint32_t(sprm.second));
    }

    // The font table: the template's is cleared and a new one appended.
    std::fill(table.begin() + 597, table.begin() + 1027, '\0');
    const uint32_t fontsAt = static_cast<uint32_t>(table.size());
    Append16(table, static_cast<uint32_t>(builder.m_fonts.size()));
    Append16(table, 0);
    for (const FontRecord& f : builder.m_fonts) {
        const std::wstring name = f.name.substr(0, 100);
        table += char(name.size() * 2 + 41);
        table += char(f.flags);
        Append16(table, 400);
        table += char(f.charset);
        table += '\0';
        table += std::string(34, '\0');
        for (wchar_t c : name)
            Append16(table, uint16_t(c));
        Append16(table, 0);
    }
    pair(15, fontsAt, static_cast<uint32_t>(table.size() - fontsAt));
    // At least 4,096 bytes, so that the table stream never goes into the mini stream.
    if (table.size() < 4096)
        table.resize(4096, '\0');

    Put32(word, 64, static_cast<uint32_t>(word.size())); // cbMac
    Put32(word, 64 + 12, ccpText);
    if (IsTaskStopping(task))
        return false;
    if (!PutStream(file, "1Table", table) || !PutStream(file, "WordDocument", word))
        return false;
    if (dataStream && data.size() != templateDataSize && !PutStream(file, "Data", data))
        return false;
    return file.Save(path, task);
}
