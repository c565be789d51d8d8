#include "docconvert/RtfWriter.h"

#include "docconvert/ConversionHelpers.h"
#include "docconvert/DocTextHelpers.h"
#include "docconvert/DocumentModel.h"
#include "foundation/memory/LBuffer.h"
#include "foundation/text/StringConvert.h"
#include "foundation/threads/LTaskContext.h"
#include "imaging/ImageFileTypes.h"
#include "imaging/LImage.h"

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <map>
#include <vector>

namespace {

constexpr size_t kBodySpillBytes = 8388608;
// Metafile pictures are kept to 2^25 pixels (their hexadecimal text is four times the bitmap).
constexpr uint64_t kMaxMetafilePixels = 33554432;

void AppendF(std::string& out, const char* format, ...)
{
    char buffer[512];
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(buffer, sizeof(buffer), format, args);
    va_end(args);
    if (n > 0)
        out.append(buffer, size_t(n) < sizeof(buffer) ? size_t(n) : sizeof(buffer) - 1);
}

void AppendEscapedChar(std::string& out, wchar_t c)
{
    switch (c) {
    case 0x93:
    case 0x201C:
        out += "\\ldblquote ";
        return;
    case 0x94:
    case 0x201D:
        out += "\\rdblquote ";
        return;
    case 0x2013:
        out += "\\endash ";
        return;
    case 0x2014:
        out += "\\emdash ";
        return;
    case 0x2018:
        out += "\\lquote ";
        return;
    case 0x2019:
        out += "\\rquote ";
        return;
    case 0x2022:
        out += "\\bullet ";
        return;
    case L'\\':
    case L'{':
    case L'}':
        out += '\\';
        out += char(c);
        return;
    default:
        break;
    }
    if (uint16_t(c) >= 128)
        AppendF(out, "\\u%d;", int(int16_t(uint16_t(c))));
    else
        out += char(c);
}

// Font names: ASCII as it is (with "\", "{", "}" escaped and ";", which ends a name, as a hexadecimal
// escape), other characters as Unicode escapes with a "?" fallback.
std::string EscapeFontName(const std::wstring& name)
{
    std::string out;
    for (wchar_t c : name) {
        if (c == L'\\' || c == L'{' || c == L'}') {
            out += '\\';
            out += char(c);
        } else if (c == L';') {
            out += "\\'3b";
        } else if (uint16_t(c) >= 128 || c < 32) {
            AppendF(out, "\\u%d?", int(int16_t(uint16_t(c))));
        } else {
            out += char(c);
        }
    }
    return out;
}

class FontRegistry {
public:
    int32_t Register(const wchar_t* name)
    {
        std::wstring key(name ? name : L"");
        if (key.size() > 259)
            key.resize(259);
        auto found = m_numbers.find(key);
        if (found != m_numbers.end())
            return found->second;
        const int32_t number = int32_t(m_names.size());
        m_names.push_back(key);
        m_numbers.emplace(key, number);
        return number;
    }
    void FormatTable(std::string& out) const
    {
        out += "{\\fonttbl ";
        for (size_t i = 0; i < m_names.size(); ++i)
            AppendF(out, "{\\f%d %s;}", int(i), EscapeFontName(m_names[i]).c_str());
        out += "}";
    }

private:
    std::vector<std::wstring> m_names;
    std::map<std::wstring, int32_t> m_numbers;
};

class ColorRegistry {
public:
    uint32_t Register(uint8_t r, uint8_t g, uint8_t b)
    {
        const uint32_t key = uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16;
        for (size_t i = 0; i < m_colors.size(); ++i)
            if (m_colors[i] == key)
                return uint32_t(i + 1);
        m_colors.push_back(key);
        return uint32_t(m_colors.size());
    }
    void FormatTable(std::string& out) const
    {
        out += "{\\colortbl ;";
        for (uint32_t c : m_colors)
            AppendF(out, "\\red%u\\green%u\\blue%u;", c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
        out += "}";
    }

private:
    std::vector<uint32_t> m_colors;
};

struct ListRecord {
    int32_t group = 0;
    int32_t run = 0;
    int32_t format = kListBullet;
    int32_t level = -1;
    std::wstring levelText;
    int32_t start = 1;
    std::wstring bulletText;
    int32_t bulletFont = 0;
};

const wchar_t* TextOf(const DocToken& token)
{
    const auto* payload = dynamic_cast<const TextPayload*>(token.payload);
    return payload ? payload->Text() : L"";
}

uint32_t TextLength(const DocToken& token)
{
    const auto* payload = dynamic_cast<const TextPayload*>(token.payload);
    return payload ? payload->Length() : 0;
}

const wchar_t* NameOf(const DocToken& token)
{
    const auto* payload = dynamic_cast<const NamePayload*>(token.payload);
    return payload ? payload->name : nullptr;
}

bool IntOf(const DocToken& token, int32_t& value)
{
    const auto* payload = dynamic_cast<const IntPayload*>(token.payload);
    if (payload)
        value = payload->value;
    return payload != nullptr;
}

class RtfWriter {
public:
    RtfWriter(const ConvertedDocument& document, LTaskContext* task, bool wordPad)
            : m_document(document), m_task(task), m_wordPad(wordPad)
    {}
    ~RtfWriter()
    {
        if (m_scratch != INVALID_HANDLE_VALUE)
            CloseHandle(m_scratch);
    }

    int Write(const wchar_t* path);

private:
    void ListPass();
    void BuildListTable();
    void Handle(const DocToken& token);
    void HandleText(const DocToken& token);
    void HandleHeaderText(const wchar_t* text, uint32_t length);
    void HandleRowEnd();
    void HandlePicture(const DocToken& token);
    void FlushPending();
    void Flush(std::string& pending);
    bool SpillBody();
    std::string& Target() { return m_inTable ? m_row : m_body; }

    const ConvertedDocument& m_document;
    LTaskContext* m_task;
    bool m_wordPad;
    FontRegistry m_fonts;
    ColorRegistry m_colors;
    std::string m_body, m_paragraph, m_font, m_format, m_headerFonts, m_listTable, m_table, m_row;
    HANDLE m_scratch = INVALID_HANDLE_VALUE;
    bool m_spillFailed = false;

    bool m_inTable = false;
    bool m_inCell = false;
    int32_t m_cells = 0;
    int32_t m_rows = 0;
    bool m_listMode = false;
    int32_t m_level = 0;
    int32_t m_items = 0;
    bool m_prefixPending = false;
    bool m_paragraphStart = true;
    bool m_headerActive = false;
    int32_t m_headerPlacement = 2;
    bool m_footerActive = false;
    int32_t m_footerPlacement = 2;
    bool m_pageFieldPending = false;
    int32_t m_spaceAfter = 0;
    bool m_shadingWritten = false;
    int32_t m_defaultFont = 0;
    int32_t m_marginLeft = 1440;
    int32_t m_marginRight = 1440;
    int32_t m_textWidth = 9360;
    std::vector<ListRecord> m_records;
};

void RtfWriter::ListPass()
{
    const int32_t symbol = m_fonts.Register(L"Symbol");
    AppendF(m_headerFonts, "\\stshfdbch%d ", symbol);
    int32_t smallest = 100;
    for (const DocToken* token = m_document.tokens; token; token = token->next) {
        int32_t value;
        if (token->kind == DocKind::ListItem)
            m_records.emplace_back();
        else if (token->kind == DocKind::ListLevel && IntOf(*token, value) && value < smallest)
            smallest = value;
    }
    const std::wstring defaultBullet = L"\x00B7";
    for (ListRecord& record : m_records) {
        record.bulletText = defaultBullet;
        record.bulletFont = symbol;
    }
    size_t i = 0;
    int32_t current = smallest;
    std::wstring bullet = defaultBullet;
    int32_t bulletFont = symbol;
    int32_t group = 0;
    int32_t runCounter = 0;
    int32_t lastRun = 0;
    bool begun = false;
    ListDefinitionStore store;
    for (const DocToken* token = m_document.tokens; token; token = token->next) {
        switch (token->kind) {
        case DocKind::DefaultFont:
            if (const auto* pair = dynamic_cast<const NamePairPayload*>(token->payload)) {
                m_defaultFont = m_fonts.Register(pair->second);
                AppendF(m_headerFonts, "\\stshfdbch%d ", m_defaultFont);
            }
            break;
        case DocKind::ListLevel: {
            int32_t value;
            if (i < m_records.size() && IntOf(*token, value))
                m_records[i].level = value;
            break;
        }
        case DocKind::ListBegin:
            begun = true;
            current = smallest;
            break;
        case DocKind::ListEnd:
            store.Clear();
            ++group;
            ++runCounter;
            bullet = defaultBullet;
            bulletFont = symbol;
            begun = false;
            break;
        case DocKind::ListBulletFont:
            if (const auto* pair = dynamic_cast<const NamePairPayload*>(token->payload)) {
                bullet = pair->second;
                bulletFont = m_fonts.Register(pair->first);
            }
            break;
        case DocKind::ListLevelDefinition:
            if (const auto* payload = dynamic_cast<const ListLevelPayload*>(token->payload))
                store.Add(payload->def);
            break;
        case DocKind::ListItem: {
            if (i >= m_records.size())
                break;
            ListRecord& record = m_records[i];
            if (i > 0 && record.level == -1)
                record.level = m_records[i - 1].level;
            int32_t run;
            if (begun) {
                run = runCounter;
                begun = false;
            } else if (record.level > current) {
                run = ++runCounter;
            } else if (record.level < current) {
                run = -1;
                for (size_t k = i; k-- > 0 && m_records[k].group == group;) {
                    if (m_records[k].level == record.level) {
                        run = m_records[k].run;
                        break;
                    }
                }
                if (run == -1)
                    run = ++runCounter;
            } else {
                run = lastRun;
            }
            current = record.level;
            lastRun = run;
            record.run = run;
            record.group = group;
            record.format = store.FormatOf(current);
            record.start = store.StartAt(current);
            record.levelText = store.TextOf(current);
            if (record.levelText.size() > 259)
                record.levelText.resize(259);
            record.bulletText = bullet;
            record.bulletFont = bulletFont;
            ++i;
            break;
        }
        default:
            break;
        }
    }
}

void RtfWriter::BuildListTable()
{
    m_listTable += "{\\*\\listtable";
    int32_t greatestRun = -1;
    std::vector<int32_t> groups;
    for (const ListRecord& record : m_records)
        if (groups.empty() || groups.back() != record.group)
            if (std::find(groups.begin(), groups.end(), record.group) == groups.end())
                groups.push_back(record.group);
    for (int32_t group : groups) {
        AppendF(m_listTable, "{\\list\\listtemplateid%d", group);
        std::vector<std::string> slots;
        for (size_t i = 0; i < m_records.size(); ++i) {
            ListRecord& record = m_records[i];
            if (record.group != group || record.run <= greatestRun)
                continue;
            greatestRun = record.run;
            std::string text;
            if (record.format == kListBullet) {
                AppendF(text, "{\\listlevel\\levelnfc23\\levelnfcn23\\leveljcn0\\levelstartat1{\\leveltext\\'%02x",
                        unsigned(record.bulletText.size() & 0xFF));
                for (wchar_t unit : record.bulletText)
                    AppendF(text, "\\u%02d", int(int16_t(uint16_t(unit))));
                AppendF(text, " ?;}\\f%d}", record.bulletFont);
            } else if (record.format == kListNone) {
                AppendF(text,
                        "{\\listlevel\\levelnfc255\\levelnfcn255\\leveljcn0\\levelstartat1{\\leveltext\\'00;}{"
                        "\\levelnumbers;}\\f%d}",
                        m_defaultFont);
            } else {
                const unsigned code = record.format == kListUpperRoman    ? 1
                                      : record.format == kListUpperLetter ? 3
                                      : record.format == kListLowerLetter ? 4
                                                                          : 0;
                for (size_t k = i; k-- > 0;) {
                    if (m_records[k].level < record.level)
                        break;
                    if (m_records[k].level == record.level && m_records[k].format == record.format)
                        ++record.start;
                }
                bool repeated = false;
                for (size_t k = 0; k < i && !repeated; ++k)
                    repeated = m_records[k].group == group && m_records[k].format == record.format &&
                               m_records[k].start == record.start && m_records[k].level == record.level;
                if (repeated)
                    continue;
                std::string levelText, levelNumbers;
                BuildRtfLevelText(record.levelText.c_str(), record.level < 0 ? 0 : record.level, levelText,
                                  levelNumbers);
                AppendF(text, "{\\listlevel\\levelnfc%u\\levelnfcn%u\\leveljcn0\\levelstartat%u\\f%d", code, code,
                        unsigned(record.start), m_defaultFont);
                text += "{\\leveltext " + levelText + ";}{\\levelnumbers " + levelNumbers + ";}}";
            }
            // An item of unknown level stands at level 0.
            const size_t level = record.level < 0 ? 0 : size_t(record.level > 255 ? 255 : record.level);
            while (slots.size() < level + 1)
                slots.push_back(text);
            slots[level] = text;
        }
        for (const std::string& slot : slots)
            m_listTable += slot;
        AppendF(m_listTable, "{\\listname ;}\\listid%d}", group);
    }
    m_listTable += "}{\\*\\listoverridetable";
    int32_t lastGroup = -1;
    for (const ListRecord& record : m_records) {
        if (record.group > lastGroup) {
            AppendF(m_listTable, "{\\listoverride\\listid%d\\listoverridecount0\\ls%d}", record.group, record.group);
            lastGroup = record.group;
        }
    }
    m_listTable += "}";
}

void RtfWriter::Flush(std::string& pending)
{
    if (pending.empty())
        return;
    Target() += pending;
    pending.clear();
}

void RtfWriter::FlushPending()
{
    Flush(m_paragraph);
    Flush(m_font);
    Flush(m_format);
}

void RtfWriter::HandleText(const DocToken& token)
{
    const wchar_t* text = TextOf(token);
    const uint32_t length = TextLength(token);
    if (m_headerActive || m_footerActive) {
        bool visible = false;
        for (uint32_t i = 0; i < length && !visible; ++i)
            visible = uint16_t(text[i]) > 0x21;
        if (visible) {
            HandleHeaderText(text, length);
            return;
        }
    }
    if (m_listMode && m_prefixPending) {
        if (!m_paragraphStart)
            Target() += "\n\\par ";
        const int32_t group = m_items > 0 && size_t(m_items) <= m_records.size() ? m_records[m_items - 1].group : 0;
        AppendF(Target(), "{\\listtext}\\lin%d\\ls%d\\ilvl%d ", (m_level + 1) * 360, group, m_level);
        m_prefixPending = false;
    }
    FlushPending();
    AppendRtfText(Target(), text, length);
    m_paragraphStart = false;
}

void RtfWriter::HandleHeaderText(const wchar_t* text, uint32_t length)
{
    std::string& out = Target();
    auto open = [&out](bool footer, int32_t placement) {
        if (placement == 0)
            out += footer ? "\\titlepg {\\footerf " : "\\titlepg {\\headerf ";
        else if (placement == 1)
            out += footer ? "\\facingp {\\footerl " : "\\facingp {\\headerl ";
        else
            out += footer ? "{\\footerr " : "{\\headerr ";
    };
    if (m_footerActive)
        open(true, m_footerPlacement);
    else
        open(false, m_headerPlacement);
    const bool field = m_pageFieldPending;
    if (field) {
        out += "{\\field{\\*\\fldinst {PAGE   \\\\* MERGEFORMAT }}";
        out += "{\\fldrslt {\\rtlch\\fcs1 ";
    }
    for (uint32_t i = 0; i < length; ++i) {
        const wchar_t c = text[i];
        if (c == L'\r' || c == L'\f') {
            out += " \\par ";
            m_paragraphStart = true;
        } else if (c == L'\t') {
            out += " \\tab ";
        } else {
            AppendEscapedChar(out, c);
        }
    }
    if (field) {
        out += " }}}}";
    } else {
        out += " \\par}";
        m_paragraphStart = true;
    }
    m_pageFieldPending = false;
}

void RtfWriter::HandleRowEnd()
{
    const int32_t n = m_cells > 0 ? m_cells : 7;
    const int32_t w = m_textWidth / n;
    m_table += m_rows <= 1 ? "\\trowd" : "\\row\\trowd";
    for (int32_t k = 1; k <= n; ++k)
        AppendF(m_table, "\\clbrdrt\\brdrs\\clbrdrl\\brdrs\\clbrdrb\\brdrs\\clbrdrr\\brdrs\\cellx%d ", k * w);
    m_table += "\r\n\\intbl ";
    m_table += m_row;
    m_table += "\\pard\\clbrdrt\\brdrs\\clbrdrl\\brdrs\\clbrdrb\\brdrs\\clbrdrr\\brdrs\r\n";
}

void RtfWriter::HandlePicture(const DocToken& token)
{
    const auto* picture = dynamic_cast<const PicturePayload*>(token.payload);
    if (!picture || !picture->bytes || !picture->byteCount)
        return;
    LBuffer bytes;
    if (!picture->CopyBytes(bytes))
        return;
    const char* blip = nullptr;
    if (_wcsicmp(picture->fileType, L"jpg") == 0 || _wcsicmp(picture->fileType, L"jpeg") == 0) {
        blip = "\\jpegblip";
    } else if (_wcsicmp(picture->fileType, L"png") == 0) {
        blip = "\\pngblip";
    } else {
        // Other types are carried as PNG.
        wchar_t probe[kDocNameChars + 4] = L"x.";
        wcsncat(probe, picture->fileType, kDocNameChars - 1);
        int32_t code = -1;
        if (!GetImageFileTypeFromExtension(probe, &code))
            return;
        LBuffer png;
        if (TranscodeImageToPng(m_task, code, bytes.data, bytes.size, nullptr, png) != 0 || !png.size)
            return;
        if (!bytes.Allocate(png.size))
            return;
        std::memcpy(bytes.data, png.data, png.size);
        blip = "\\pngblip";
    }
    std::string metafile;
    if (m_wordPad) {
        // WordPad shows only metafile pictures: the picture goes out as a bitmap inside a metafile.
        LImage image;
        const int32_t code = blip[1] == 'j' ? kImageFileJpeg : kImageFilePng;
        if (DecodeImageBytes(m_task, code, bytes.data, bytes.size, image) != 0 || !image.IsValid())
            return;
        const uint64_t pixels = uint64_t(image.format.width) * uint64_t(image.format.height);
        if (pixels > kMaxMetafilePixels) {
            const int32_t f = int32_t(std::ceil(std::sqrt(double(pixels) / double(kMaxMetafilePixels))));
            LImage smaller;
            if (LImage::ResizeTo(image, smaller, image.format.width / f, image.format.height / f, true, 1) == 0)
                image.TakeFrom(smaller);
        }
        if (!BuildWmfHex(image, metafile))
            return;
    }
    const double available = 8.5 - double(m_marginLeft + m_marginRight) / 1440.0;
    double width = picture->width;
    double height = picture->height;
    if (width > available && height > 0) {
        const double ratio = width / height;
        width = available;
        height = available / ratio;
    }
    const int32_t goalWidth = int32_t(width * 1440.0);
    const int32_t goalHeight = int32_t(height * 1440.0);
    std::string& out = Target();
    if (m_wordPad) {
        AppendF(out,
                "\r\n{\\deff0{\\sp{\\sn\\wzDescription}{\\sv\\embeddedImage}}{\\pict\\wmetafile8\\picwgoal%d\\pichgoal%"
                "d \r\n",
                goalWidth, goalHeight);
        out += metafile;
        out += "\r\n}}\r\n";
        return;
    }
    // The bytes as hexadecimal digits, which every RTF reader takes (binary data stops readers that
    // read the file as text at its first zero byte).
    AppendF(out, "{\\*\\shppict{\\pict\\picwgoal%d\\pichgoal%d%s\r\n", goalWidth, goalHeight, blip);
    static const char kHex[] = "0123456789abcdef";
    out.reserve(out.size() + size_t(bytes.size) * 2 + bytes.size / 64 * 2 + 8);
    for (uint32_t i = 0; i < bytes.size; ++i) {
        out += kHex[bytes.data[i] >> 4];
        out += kHex[bytes.data[i] & 15];
        if (i % 64 == 63)
            out += "\r\n";
    }
    out += "}}";
}

void RtfWriter::Handle(const DocToken& token)
{
    int32_t value = 0;
    switch (token.kind) {
    case DocKind::Text:
        HandleText(token);
        break;
    case DocKind::LineBreak:
    case DocKind::ParagraphEnd: {
        const bool plain = !m_inTable && !m_listMode;
        if (IntOf(token, value) && value == 101)
            Target() += "\\page ";
        if (plain) {
            Target() += "\\par";
            m_paragraphStart = true;
        }
        FlushPending();
        if (plain) {
            m_paragraph += "\r\n";
            if (token.kind == DocKind::ParagraphEnd)
                m_paragraph += "\\pard\\plain ";
        }
        if (m_spaceAfter)
            AppendF(m_paragraph, "\\saauto0\\sa%d ", m_spaceAfter);
        break;
    }
    case DocKind::Tab:
        Flush(m_font);
        Flush(m_format);
        Target() += " \\tab ";
        break;
    case DocKind::BoldOn:
        m_format += "\\b ";
        break;
    case DocKind::BoldOff:
        m_format += "\\b0 ";
        break;
    case DocKind::ItalicOn:
        m_format += "\\i ";
        break;
    case DocKind::ItalicOff:
        m_format += "\\i0 ";
        break;
    case DocKind::UnderlineOn:
        m_format += "\\ul ";
        break;
    case DocKind::UnderlineOff:
        m_format += "\\ul0 ";
        break;
    case DocKind::VerticalPosition:
        if (IntOf(token, value))
            m_format += value == 0 ? "\\nosupersub " : value == 1 ? "\\super " : value == 2 ? "\\sub " : "";
        break;
    case DocKind::AlignDefault:
    case DocKind::AlignLeft:
        m_paragraph += "\\ql ";
        break;
    case DocKind::AlignRight:
        m_paragraph += "\\qr ";
        break;
    case DocKind::AlignCenter:
        m_paragraph += "\\qc ";
        break;
    case DocKind::AlignJustify:
        m_paragraph += "\\qj ";
        break;
    case DocKind::HighlightOn:
    case DocKind::RunShadingOn: {
        uint8_t r, g, b;
        const wchar_t* name = NameOf(token);
        if (IsHexColorText(name) && ParseHexColour(name, r, g, b))
            AppendF(m_format, "\\chcbpat%u ", m_colors.Register(r, g, b));
        break;
    }
    case DocKind::HighlightOff:
        m_format += "\\chcbpat0 ";
        break;
    case DocKind::TextColorOn: {
        const wchar_t* name = NameOf(token);
        uint8_t r = 0, g = 0, b = 0;
        if (name && _wcsicmp(name, L"auto") != 0 && !ParseHexColour(name, r, g, b))
            r = g = b = 0;
        if (name)
            AppendF(m_format, "\\cf%u ", m_colors.Register(r, g, b));
        break;
    }
    case DocKind::TextColorOff:
        m_format += "\\cf0 ";
        break;
    case DocKind::ShadingOn: {
        uint8_t r, g, b;
        const wchar_t* name = NameOf(token);
        if (!IsHexColorText(name) || !ParseHexColour(name, r, g, b))
            break;
        const uint32_t number = m_colors.Register(r, g, b);
        if (!m_shadingWritten)
            AppendF(m_inTable ? m_row : m_paragraph, "\\cbpat%u ", number);
        m_shadingWritten = true;
        break;
    }
    case DocKind::ShadingOff:
        m_shadingWritten = false;
        if (!m_inTable)
            m_paragraph += "\\cbpat1 ";
        break;
    case DocKind::FontOn:
        if (const auto* pair = dynamic_cast<const NamePairPayload*>(token.payload)) {
            const int32_t number = m_fonts.Register(pair->second);
            AppendF(m_font, "\\f%d ", number);
            AppendF(m_headerFonts, "\\stshfdbch%d ", number);
        }
        break;
    case DocKind::FontOff:
    case DocKind::FontDefault:
        Flush(m_font);
        AppendF(Target(), "\\f%d ", m_defaultFont);
        break;
    case DocKind::FontSizeOn:
        if (const wchar_t* name = NameOf(token)) {
            // The size is a number; anything else in the payload is not written.
            wchar_t* end = nullptr;
            const long size = std::wcstol(name, &end, 10);
            if (end != name && size > 0 && size < 100000)
                AppendF(m_format, "\\fs%ld ", size);
        }
        break;
    case DocKind::FontSizeOff:
        m_format += "\\fs24 ";
        break;
    case DocKind::SpaceAfter:
        if (IntOf(token, value)) {
            m_spaceAfter = int32_t(int64_t(value) * 20);
            AppendF(m_paragraph, "\\saauto0\\sa%d ", m_spaceAfter);
        }
        break;
    case DocKind::SpaceAfterAuto:
        m_paragraph += "\\saauto1 ";
        m_spaceAfter = 0;
        break;
    case DocKind::HeaderBegin:
        m_headerActive = true;
        m_headerPlacement = IntOf(token, value) ? value : 2;
        break;
    case DocKind::HeaderEnd:
        m_headerActive = false;
        break;
    case DocKind::FooterBegin:
        m_footerActive = true;
        m_footerPlacement = IntOf(token, value) ? value : 2;
        break;
    case DocKind::FooterEnd:
        m_footerActive = false;
        break;
    case DocKind::PageNumberField:
        m_pageFieldPending = true;
        break;
    case DocKind::SectionBreak:
        Target() += "\\sect ";
        break;
    case DocKind::Picture:
        HandlePicture(token);
        break;
    case DocKind::PageBreak:
        Target() += "\\page ";
        break;
    case DocKind::TableBegin:
        m_inTable = true;
        m_inCell = false;
        m_cells = 0;
        m_rows = 0;
        m_table.clear();
        m_paragraph += "\\sa0 ";
        break;
    case DocKind::TableEnd:
        if (!m_inTable)
            break;
        m_shadingWritten = false;
        m_table += "\\lastrow\\row\\pard ";
        m_body += m_table;
        m_table.clear();
        m_inTable = false;
        break;
    case DocKind::RowBegin:
        m_row.clear();
        m_cells = 0;
        ++m_rows;
        break;
    case DocKind::RowEnd:
        if (m_inTable)
            HandleRowEnd();
        m_inCell = false;
        break;
    case DocKind::CellBegin:
        m_inCell = true;
        break;
    case DocKind::CellEnd:
        if (m_inCell) {
            m_row += " \\cell \\cbpat1 ";
            ++m_cells;
        }
        FlushPending();
        m_inCell = false;
        break;
    case DocKind::ListItem:
        if (!m_listMode) {
            m_level = 0;
            m_listMode = true;
            m_paragraph.clear();
        }
        ++m_items;
        m_prefixPending = true;
        break;
    case DocKind::ListLevel:
        if (IntOf(token, value))
            m_level = value < 0 ? 0 : (value > 255 ? 255 : value);
        break;
    case DocKind::ListBegin:
        m_level = 0;
        m_listMode = true;
        m_paragraph.clear();
        break;
    case DocKind::ListEnd:
        Target() += "\\par\\pard\\plain ";
        m_level = 0;
        m_listMode = false;
        m_paragraphStart = true;
        break;
    default:
        break;
    }
}

bool RtfWriter::SpillBody()
{
    if (m_scratch == INVALID_HANDLE_VALUE) {
        m_scratch = CreateScratchFile();
        if (m_scratch == INVALID_HANDLE_VALUE)
            return false;
    }
    DWORD written = 0;
    if (!WriteFile(m_scratch, m_body.data(), DWORD(m_body.size()), &written, nullptr) || written != m_body.size())
        return false;
    m_body.clear();
    return true;
}

int RtfWriter::Write(const wchar_t* path)
{
    m_body.reserve(100000);
    m_defaultFont = m_fonts.Register(L"Calibri");
    const DocumentMargins margins = GetEffectiveMargins(m_document);
    m_marginLeft = margins.left;
    m_marginRight = margins.right;
    AppendF(m_body, "\\margl%d \\margt%d \\margr%d \\margb%d\r\n", margins.left, margins.top, margins.right,
            margins.bottom);
    m_textWidth = 12240 - margins.left - margins.right;
    bool hasItems = false;
    for (const DocToken* token = m_document.tokens; token && !hasItems; token = token->next)
        hasItems = token->kind == DocKind::ListItem;
    if (hasItems) {
        ListPass();
        BuildListTable();
    }
    m_colors.Register(255, 255, 255);

    for (const DocToken* token = m_document.tokens; token; token = token->next) {
        if (m_task && m_task->IsStopRequested())
            return 1;
        Handle(*token);
        if (m_body.size() > kBodySpillBytes && !SpillBody())
            return 2;
    }

    std::string header = "{\\rtf1\\ansi ";
    header += m_headerFonts;
    m_fonts.FormatTable(header);
    if (hasItems)
        header += m_listTable;
    m_colors.FormatTable(header);

    PendingOutputFile output(path);
    if (!output.Write(header.data(), header.size()))
        return 2;
    if (m_scratch != INVALID_HANDLE_VALUE) {
        if (SetFilePointer(m_scratch, 0, nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER)
            return 2;
        std::vector<char> chunk(65536);
        for (;;) {
            DWORD read = 0;
            if (!ReadFile(m_scratch, chunk.data(), DWORD(chunk.size()), &read, nullptr))
                return 2;
            if (read && !output.Write(chunk.data(), read))
                return 2;
            if (read < chunk.size())
                break;
        }
    }
    if (!m_body.empty() && !output.Write(m_body.data(), m_body.size()))
        return 2;
    if (!output.Write("}", 1))
        return 2;
    return output.Commit() ? 0 : 2;
}

} // namespace

void AppendRtfText(std::string& out, const wchar_t* text, size_t count)
{
    // Runs of plain ASCII are narrowed in one go; the rest goes character by character.
    size_t i = 0;
    while (i < count) {
        size_t run = i;
        while (run < count && uint16_t(text[run]) < 128 && text[run] != L'\\' && text[run] != L'{' && text[run] != L'}')
            ++run;
        if (run > i) {
            const size_t at = out.size();
            out.resize(at + (run - i));
            char* to = &out[at];
            for (size_t k = i; k < run; ++k)
                *to++ = char(text[k]);
            i = run;
        }
        if (i < count)
            AppendEscapedChar(out, text[i++]);
    }
}

std::string EscapeRtfText(const wchar_t* text, size_t count)
{
    std::string out;
    out.reserve(count + 16);
    AppendRtfText(out, text, count);
    return out;
}

void BuildRtfLevelText(const wchar_t* levelTemplate, int32_t level, std::string& levelText, std::string& levelNumbers)
{
    levelText.clear();
    levelNumbers.clear();
    if (!levelTemplate || !*levelTemplate) {
        levelText = "\\'02\\'00.";
        levelNumbers = "\\'01";
        return;
    }
    std::string utf8;
    AppendUtf8(utf8, levelTemplate, wcslen(levelTemplate));
    // Elements: a literal character (as its UTF-8 bytes) or a number of a level (-1 for literals).
    struct Element {
        std::string literal;
        int32_t level;
    };
    std::vector<Element> elements;
    for (size_t i = 0; i < utf8.size();) {
        const unsigned char c = uint8_t(utf8[i]);
        if (c == '%') {
            size_t j = i + 1;
            int64_t n = 0;
            while (j < utf8.size() && utf8[j] >= '0' && utf8[j] <= '9' && j - i < 10)
                n = n * 10 + (utf8[j++] - '0');
            if (j == i + 1) {
                ++i; // a percent sign without digits is dropped
                continue;
            }
            if (n >= 1 && n <= int64_t(level) + 1) {
                elements.push_back({std::string(), int32_t(n - 1)});
            } else {
                // Out of range: kept as literal text, in order.
                for (size_t k = i; k < j; ++k)
                    elements.push_back({std::string(1, utf8[k]), -1});
            }
            i = j;
            continue;
        }
        size_t length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        if (i + length > utf8.size())
            length = utf8.size() - i;
        elements.push_back({utf8.substr(i, length), -1});
        i += length;
    }
    char hex[8];
    std::snprintf(hex, sizeof(hex), "\\'%02x", unsigned(elements.size() & 0xFF));
    levelText = hex;
    for (size_t i = 0; i < elements.size(); ++i) {
        if (elements[i].level >= 0) {
            std::snprintf(hex, sizeof(hex), "\\'%02x", unsigned(elements[i].level & 0xFF));
            levelText += hex;
            std::snprintf(hex, sizeof(hex), "\\'%02x", unsigned((i + 1) & 0xFF));
            levelNumbers += hex;
        } else {
            const std::string& literal = elements[i].literal;
            // Literals that RTF would read as syntax are escaped.
            if (literal == "\\" || literal == "{" || literal == "}")
                levelText += "\\";
            if (literal == ";")
                levelText += "\\'3b";
            else
                levelText += literal;
        }
    }
}

int WriteRtfDocument(const wchar_t* path, const ConvertedDocument& document, LTaskContext* task,
                     bool wordPadCompatibility)
{
    RtfWriter writer(document, task, wordPadCompatibility);
    return writer.Write(path);
}

namespace {

void AppendHexLE(std::string& out, uint32_t value, int bytes)
{
    static const char kHex[] = "0123456789abcdef";
    for (int i = 0; i < bytes; ++i, value >>= 8) {
        out += kHex[(value >> 4) & 15];
        out += kHex[value & 15];
    }
}

} // namespace

bool BuildWmfHex(LImage& image, std::string& out)
{
    LBuffer bmp;
    // The bitmap file needs its 14-byte file header and a whole information header (40 bytes or more).
    if (EncodeImageBytes(nullptr, image, kImageFileBmp, bmp) != 0 || bmp.size < 54)
        return false;
    const uint32_t infoBytes = bmp.data[14] | bmp.data[15] << 8 | bmp.data[16] << 16 | uint32_t(bmp.data[17]) << 24;
    if (infoBytes < 40 || infoBytes > bmp.size - 14)
        return false;
    // The device-independent bitmap is the file without its 14-byte file header.
    const uint8_t* dib = bmp.data + 14;
    const uint32_t dibBytes = bmp.size - 14;
    const uint32_t dibWords = dibBytes / 2;
    const uint16_t bitmapWidth = uint16_t(bmp.data[18] | bmp.data[19] << 8);
    const uint16_t bitmapHeight = uint16_t(bmp.data[22] | bmp.data[23] << 8);
    const uint32_t stretchWords = dibWords + 13;

    out.clear();
    out.reserve(size_t(dibBytes) * 2 + dibBytes / 39 * 2 + 160);
    // Header: a memory metafile of version 3; its size and largest record in 16-bit words.
    out += "010009000003";
    AppendHexLE(out, dibWords + 34, 4);
    out += "0000";
    AppendHexLE(out, stretchWords, 4);
    out += "0000";
    // Anisotropic mapping, and a window of the bitmap's size.
    out += "0400000003010800";
    out += "050000000c02";
    AppendHexLE(out, bitmapHeight, 2);
    AppendHexLE(out, bitmapWidth, 2);
    // The bitmap stretched (source copy) from its own extent to the image's.
    AppendHexLE(out, stretchWords, 4);
    out += "410b2000cc00";
    AppendHexLE(out, bitmapHeight, 2);
    AppendHexLE(out, bitmapWidth, 2);
    out += "00000000";
    AppendHexLE(out, uint32_t(image.format.height), 2);
    AppendHexLE(out, uint32_t(image.format.width), 2);
    out += "00000000";
    static const char kHex[] = "0123456789abcdef";
    for (uint32_t i = 0; i < dibBytes; ++i) {
        out += kHex[dib[i] >> 4];
        out += kHex[dib[i] & 15];
        if (i % 39 == 38)
            out += "\r\n";
    }
    // End of the metafile.
    out += "030000000000";
    return true;
}
