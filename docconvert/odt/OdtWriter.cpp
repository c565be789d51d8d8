#include "docconvert/odt/OdtWriter.h"

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cwchar>
#include <vector>

#include "docconvert/ConversionHelpers.h"
#include "docconvert/DocTextHelpers.h"
#include "docconvert/DocumentModel.h"
#include "docconvert/package/PackageWriting.h"
#include "docconvert/package/ZipPackage.h"
#include "foundation/files/FileRetry.h"
#include "foundation/files/FolderTree.h"
#include "foundation/files/Paths.h"
#include "foundation/files/TempNames.h"
#include "foundation/memory/LBuffer.h"

namespace {

constexpr int kOdtListLevels = 256;
constexpr int kOdtStyleLevels = 10;
// content.xml goes to its file in pieces of about this size: a long document's automatic styles and
// body run to tens of megabytes, which would otherwise be grown and then copied whole in memory.
constexpr size_t kContentPieceBytes = 1 << 20;

std::string Utf8(const std::wstring& text)
{
    std::string out;
    EscapeOdtText(out, text.c_str(), text.size());
    return out;
}

// wcstod's value of the text. Plain digits, as sizes come in half points, are read here without the
// runtime's locale look-ups, which cost more than the rest of a size token's handling.
double TextToDouble(const wchar_t* text)
{
    uint32_t value = 0;
    int digits = 0;
    for (; digits < 9 && text[digits] >= L'0' && text[digits] <= L'9'; ++digits)
        value = value * 10 + uint32_t(text[digits] - L'0');
    return digits > 0 && text[digits] == 0 ? double(value) : wcstod(text, nullptr);
}

// One level of a written list style.
struct OdtListLevel {
    std::wstring bullet;
    std::wstring numberFormat; // empty: a bullet level
};

struct OdtListStyle {
    std::wstring name;
    OdtListLevel levels[kOdtStyleLevels];

    explicit OdtListStyle(const std::wstring& styleName) : name(styleName)
    {
        static const wchar_t* const bullets[] = {L"\u2022", L"\u25E6", L"\u25AA"};
        for (int i = 0; i < kOdtStyleLevels; ++i)
            levels[i].bullet = bullets[i % 3];
    }
};

// The pending and written paragraph and text styles. state: 2 a paragraph change, 1 a character
// change, 0 none.
struct OdtStyle {
    std::wstring name;
    std::wstring font = L"Times New Roman";
    double size = 12.0;
    std::wstring color = L"000000";
    std::wstring textBackground = L"transparent";
    std::wstring paragraphBackground = L"transparent";
    std::wstring alignment = L"start";
    std::wstring listStyle;
    int state = 2;
    int bold = 0, italic = 0, underline = 0, position = 0; // 0 unset, 1 off, 2 on (position: 1 super, 2 sub)
    int lineHeight = 100;
    int marginLeft = 0; // whole inches
    bool inList = false;
    int format = 0;

    // Everything but the name.
    bool SameProperties(const OdtStyle& other) const
    {
        return font == other.font && std::fabs(size - other.size) < 1e-4 && color == other.color &&
               textBackground == other.textBackground && paragraphBackground == other.paragraphBackground &&
               alignment == other.alignment && listStyle == other.listStyle && state == other.state &&
               bold == other.bold && italic == other.italic && underline == other.underline &&
               position == other.position && lineHeight == other.lineHeight && marginLeft == other.marginLeft &&
               inList == other.inList && format == other.format;
    }
};

struct OdtListRecord {
    unsigned id;
    int format;
    size_t style; // index into the list styles
    int counter;
    int level;
};

struct TableFlags {
    bool inTable, rowOpen, cellOpen, cellEmpty;
};

class OdtWriter {
public:
    OdtWriter(const ConvertedDocument& document, const wchar_t* folder, LTaskContext* task)
            : m_document(document), m_folder(folder), m_task(task)
    {}

    bool WriteParts();

private:
    void Token(const DocToken* token);
    void Text(const wchar_t* text, uint32_t length);
    std::string ChooseStyle(const char* prefix, int& counter);
    void WriteStyle(const OdtStyle& style);
    void WriteListStyle(const OdtListStyle& style);
    void DeclareFont(const std::wstring& name);
    void DeclareFonts();
    void CharacterChange()
    {
        if (m_pending.state != 2)
            m_pending.state = 1;
    }
    void ParagraphChange() { m_pending.state = 2; }
    void CloseParagraph(bool lineFeed);
    void CloseList();
    void ListItem();
    void ListLevel(int level);
    void BeginTable(const DocToken* token);
    void CellEnd();
    void Picture(const PicturePayload& picture);

    const ConvertedDocument& m_document;
    const wchar_t* m_folder;
    LTaskContext* m_task;
    std::string m_fonts, m_textStyles, m_lists, m_text, m_styles, m_manifest;
    std::vector<std::string> m_textPieces; // the body before m_text, oldest first

    OdtStyle m_pending, m_written;
    int m_paragraphStyles = 0, m_textStyleCount = 0, m_tables = 0, m_pictures = 0;
    unsigned m_listIds = 0;
    bool m_paragraph = false, m_inList = false, m_firstText = true;
    TableFlags m_table = {false, false, false, false};
    std::vector<TableFlags> m_tableStack;
    int m_tabs = 0;
    double m_textWidth = 6.5;

    int m_level = 0;
    int m_nesting = 0;
    int m_counters[kOdtListLevels] = {};
    ListDefinitionStore m_store;
    std::vector<OdtListRecord> m_records; // oldest first
    int m_currentRecord = -1;
    std::vector<OdtListStyle> m_listStyles; // oldest first
    std::vector<std::wstring> m_fontNames;
    std::wstring m_defaultFont = L"Times New Roman";
};

void OdtWriter::DeclareFont(const std::wstring& name)
{
    for (const std::wstring& known : m_fontNames)
        if (known == name)
            return;
    m_fontNames.push_back(name);
    const std::string face = Utf8(name);
    m_fonts.append("<style:font-face style:name=\"")
            .append(face)
            .append("\" svg:font-family=\"&apos;")
            .append(face)
            .append("&apos;\" style:font-family-generic=\"roman\" style:font-pitch=\"variable\"  />\n ");
}

// Declares every font the tokens name, in the order they name it, so that the declarations, which
// come first in content.xml, are whole before the styles after them are written out.
void OdtWriter::DeclareFonts()
{
    std::wstring defaultFont = m_defaultFont;
    DeclareFont(defaultFont);
    for (const DocToken* token = m_document.tokens; token; token = token->next) {
        const auto* pair = token->kind == DocKind::FontOn || token->kind == DocKind::DefaultFont
                                   ? dynamic_cast<const NamePairPayload*>(token->payload)
                                   : nullptr;
        if (token->kind == DocKind::FontOff)
            DeclareFont(defaultFont);
        else if (pair && pair->first[0]) {
            if (token->kind == DocKind::DefaultFont)
                defaultFont = pair->first;
            DeclareFont(pair->first);
        }
    }
}

// Appends the text escaped between two literal pieces.
void AppendBetween(std::string& out, const char* before, const std::wstring& text, const char* after)
{
    out += before;
    EscapeOdtText(out, text.c_str(), text.size());
    out += after;
}

// Styles are written for every change of run properties, tens of thousands in a long document, so
// they are appended piece by piece rather than formatted.
void OdtWriter::WriteStyle(const OdtStyle& style)
{
    std::string& out = m_textStyles;
    AppendBetween(out, "<style:style style:name=\"", style.name, "\" ");
    out += style.state == 2 ? "style:family=\"paragraph\" " : "style:family=\"text\" ";
    if (style.state == 2 && style.inList)
        AppendBetween(out, "style:list-style-name=\"", style.listStyle, "\" ");
    out += style.state == 2 ? "style:parent-style-name=\"Standard\">\n" : ">\n";
    out += "<style:paragraph-properties ";
    if (!style.alignment.empty())
        AppendBetween(out, "fo:text-align=\"", style.alignment, "\" ");
    if (style.lineHeight > 0)
        out.append("fo:line-height=\"").append(std::to_string(style.lineHeight)).append("%\" ");
    if (!style.inList && style.marginLeft != 0)
        out.append("fo:margin-left=\"").append(std::to_string(style.marginLeft)).append("in\" ");
    if (SameTextNoCase(style.paragraphBackground.c_str(), L"transparent"))
        out += "fo:background-color=\"transparent\" ";
    else
        AppendBetween(out, "fo:background-color=\"#", style.paragraphBackground, "\" ");
    out += ">\n</style:paragraph-properties> \n<style:text-properties ";
    if (!style.font.empty()) {
        // The escaped name with its closing quote and blank, made once and repeated.
        out += "style:font-name=\"";
        const size_t name = out.size();
        EscapeOdtText(out, style.font.c_str(), style.font.size());
        out += "\" ";
        const size_t length = out.size() - name;
        out += "style:font-name-asian=\"";
        out.append(out, name, length);
        out += "style:font-name-complex=\"";
        out.append(out, name, length);
    }
    if (style.size > 0)
        AppendPartText(out, "fo:font-size=\"%0.2fpt\" ", style.size);
    if (style.bold)
        out += style.bold == 2 ? "fo:font-weight=\"bold\" " : "fo:font-weight=\"normal\" ";
    if (style.italic)
        out += style.italic == 2 ? "fo:font-style=\"italic\" " : "fo:font-style=\"normal\" ";
    if (style.underline)
        out += style.underline == 2 ? "style:text-underline-style=\"solid\" " : "style:text-underline-style=\"none\" ";
    if (style.position == 1)
        out += "style:text-position=\"super\" ";
    else if (style.position == 2)
        out += "style:text-position=\"sub\" ";
    if (!style.color.empty())
        AppendBetween(out, "fo:color=\"#", style.color, "\" ");
    if (SameTextNoCase(style.textBackground.c_str(), L"transparent"))
        out += "fo:background-color=\"transparent\"\n";
    else
        AppendBetween(out, "fo:background-color=\"#", style.textBackground, "\" ");
    out += ">\n</style:text-properties> \n</style:style>\n";
}

// The name of a style for the pending properties: the last one when they are unchanged, else a new one.
std::string OdtWriter::ChooseStyle(const char* prefix, int& counter)
{
    char name[32];
    snprintf(name, sizeof(name), "%s%d", prefix, counter);
    if (counter > 0 && m_written.name.size() == strlen(name) &&
        std::equal(m_written.name.begin(), m_written.name.end(), name,
                   [](wchar_t a, char b) { return a == wchar_t(uint8_t(b)); }) &&
        m_pending.SameProperties(m_written))
        return name;
    snprintf(name, sizeof(name), "%s%d", prefix, ++counter);
    m_pending.name.assign(name, name + strlen(name));
    WriteStyle(m_pending);
    m_written = m_pending;
    return name;
}

void OdtWriter::CloseParagraph(bool lineFeed)
{
    if (!m_paragraph)
        return;
    m_text += lineFeed ? "</text:p>\n" : "</text:p>";
    if (m_inList)
        m_text += lineFeed ? "</text:list-item>\n" : "</text:list-item>";
    m_paragraph = false;
}

void OdtWriter::CloseList()
{
    if (m_inList) {
        if (m_paragraph) {
            m_text += "</text:p></text:list-item>";
            m_paragraph = false;
        }
        for (; m_nesting > 0; --m_nesting)
            m_text += "</text:list></text:list-item>";
        m_text += "</text:list>\n";
    }
    m_inList = false;
    m_pending.inList = false;
    m_currentRecord = -1;
    ParagraphChange();
}

void OdtWriter::ListLevel(int level)
{
    level = level < 0 ? 0 : level >= kOdtListLevels ? kOdtListLevels - 1 : level;
    const int previous = m_level < 0 ? 0 : m_level;
    for (int j = previous; j < level; ++j)
        if (m_counters[j] == 0)
            m_counters[j] = m_store.StartAt(j);
    if (m_counters[level] == 0 || level > m_level)
        m_counters[level] = m_store.StartAt(level) - 1;
    m_level = level;
}

void OdtWriter::ListItem()
{
    if (!m_inList) {
        CloseParagraph(false);
        const int format = m_store.FormatOf(m_level);
        const int start = m_store.StartAt(m_level);
        int found = -1;
        if (format != kListBullet && format != kListNone && start >= 2)
            for (size_t i = m_records.size(); i-- > 0;)
                if (m_records[i].format == format && m_records[i].level == m_level &&
                    m_records[i].counter == start - 1) {
                    found = int(i);
                    break;
                }
        OdtListRecord record{m_listIds, format, 0, 0, 0};
        if (found >= 0) {
            record.style = m_records[size_t(found)].style;
            AppendPartText(
                    m_text,
                    "<text:list xml:id=\"list%u\" text:continue-list=\"list%u\" text:continue-numbering=\"true\" "
                    "text:style-name=\"%s\">\n",
                    m_listIds, m_records[size_t(found)].id, Utf8(m_listStyles[record.style].name).c_str());
        } else {
            m_listStyles.emplace_back(L"L" + std::to_wstring(m_listStyles.size()));
            record.style = m_listStyles.size() - 1;
            record.format = format == kListNone ? kListBullet : format;
            AppendPartText(m_text, "<text:list xml:id=\"list%u\" text:style-name=\"%s\">\n", m_listIds,
                           Utf8(m_listStyles.back().name).c_str());
        }
        ++m_listIds;
        m_records.push_back(record);
        m_currentRecord = int(m_records.size() - 1);
        m_inList = true;
        m_nesting = 0;
        ParagraphChange();
    } else if (m_paragraph) {
        m_text += "</text:p></text:list-item>";
        m_paragraph = false;
        ParagraphChange();
    }
    if (m_currentRecord >= 0) {
        OdtListRecord& record = m_records[size_t(m_currentRecord)];
        record.level = m_level;
        record.counter = ++m_counters[m_level];
    }
}

void OdtWriter::BeginTable(const DocToken* token)
{
    if (m_table.inTable) {
        m_tableStack.push_back(m_table);
        m_table = {false, false, false, false};
    }
    if (!m_table.inTable) {
        if (m_paragraph) {
            CloseParagraph(true);
            ParagraphChange();
        }
        if (m_inList) {
            for (; m_nesting > 0; --m_nesting)
                m_text += "</text:list></text:list-item>\n";
            m_text += "</text:list>\n";
            m_inList = false;
            m_pending.inList = false;
            m_currentRecord = -1;
        }
        // The cells of the first row, nested tables not counted.
        int depth = 0, columns = 0;
        for (const DocToken* t = token ? token->next : nullptr; t; t = t->next) {
            if (t->kind == DocKind::TableBegin)
                ++depth;
            else if (t->kind == DocKind::TableEnd && depth-- == 0)
                break;
            else if (depth == 0 && t->kind == DocKind::RowEnd)
                break;
            else if (depth == 0 && t->kind == DocKind::CellBegin)
                ++columns;
        }
        AppendPartText(m_text, "<table:table table:name=\"Table%d\" table:style-name=\"P1\">\n", ++m_tables);
        AppendPartText(m_text, "<table:table-column table:number-columns-repeated=\"%d\"/>\n",
                       columns < 1 ? 1 : columns);
        m_table.inTable = true;
        m_table.rowOpen = true;
    }
}

void OdtWriter::CellEnd()
{
    if (m_paragraph) {
        CloseParagraph(true);
    } else if (m_table.cellEmpty) {
        ParagraphChange();
        const std::string style = ChooseStyle("P", m_paragraphStyles);
        AppendPartText(m_text, "<text:p><text:span text:style-name=\"%s\">\n</text:span>\n</text:p>\n", style.c_str());
        m_pending.state = 0;
    }
    if (m_inList)
        for (; m_nesting > 0; --m_nesting)
            m_text += "</text:list></text:list-item>";
    if (m_table.cellOpen) {
        if (m_inList) {
            m_text += "</text:list>\n";
            m_inList = false;
            m_pending.inList = false;
            m_currentRecord = -1;
        }
        m_text += "</table:table-cell>\n";
        m_table.cellOpen = false;
    }
}

void OdtWriter::Picture(const PicturePayload& picture)
{
    CloseParagraph(true);
    wchar_t folder[kPathChars];
    JoinPath(folder, m_folder, L"Pictures");
    CreateFolderTree(folder);
    ++m_pictures;
    std::wstring type = picture.fileType;
    for (wchar_t& c : type)
        c = wchar_t(towlower(c));
    if (type.empty())
        type = L"png";
    wchar_t path[kPathChars];
    JoinPathF(path, folder, L"Image%d.%s", m_pictures, type.c_str());
    LBuffer bytes;
    if (!picture.CopyBytes(bytes))
        bytes.Free();
    WritePartFile(path, bytes.data, bytes.size);
    const std::string name = "Image" + std::to_string(m_pictures) + "." + Utf8(type);
    const std::string media = type == L"jpg" ? "jpeg" : Utf8(type);
    AppendPartText(m_manifest,
                   " <manifest:file-entry manifest:media-type=\"image/%s\" manifest:full-path=\"Pictures/%s\"/>\r\n",
                   media.c_str(), name.c_str());
    double width = picture.width, height = picture.height;
    if (width > m_textWidth && width > 0) {
        height = height * m_textWidth / width;
        width = m_textWidth;
    }
    AppendPartText(m_text,
                   "<text:p text:style-name=\"Standard\"><draw:frame draw:name=\"graphics1\" draw:z-index=\"0\" "
                   "svg:height=\"%fin\" svg:width=\"%fin\"  svg:y=\"%fin\" svg:x=\"%fin\" text:anchor-type=\"as-char\">"
                   "<draw:image xlink:actuate=\"onLoad\" xlink:show=\"embed\" xlink:type=\"simple\" "
                   "xlink:href=\"Pictures/%s\"/></draw:frame></text:p>",
                   height, width, 0.0, 0.0, name.c_str());
}

void OdtWriter::Text(const wchar_t* text, uint32_t length)
{
    if (m_table.inTable && !m_table.cellOpen)
        return;
    if (m_inList && m_currentRecord >= 0 && m_level < kOdtStyleLevels) {
        OdtListLevel& level = m_listStyles[m_records[size_t(m_currentRecord)].style].levels[m_level];
        const int format = m_store.FormatOf(m_level);
        level.numberFormat = format == kListBullet        ? L""
                             : format == kListNone        ? L""
                             : format == kListUpperRoman  ? L"I"
                             : format == kListLowerLetter ? L"a"
                             : format == kListUpperLetter ? L"A"
                                                          : L"1";
        if (format == kListBullet)
            level.bullet = L"\u2022";
        else if (format == kListNone)
            level.bullet = L" ";
        m_pending.format = format;
    }
    if (m_firstText) {
        ParagraphChange();
        m_firstText = false;
    }
    if (m_paragraph && m_pending.state == 2)
        m_pending.state = 1;
    const char* closing = nullptr;
    if (m_pending.state < 2) {
        const std::string style = ChooseStyle("T", m_textStyleCount);
        if (m_paragraph) {
            m_text.append("<text:span text:style-name=\"").append(style).append("\">");
            closing = "</text:span>";
        } else {
            m_text.append("<text:p text:style-name=\"").append(style).append("\">");
            closing = "</text:p>";
        }
    } else {
        if (m_inList && m_currentRecord >= 0) {
            const OdtListRecord& record = m_records[size_t(m_currentRecord)];
            const std::string listStyle = Utf8(m_listStyles[record.style].name);
            for (; m_nesting < m_level; ++m_nesting)
                AppendPartText(m_text, "<text:list-item>  <text:list text:style-name=\"%s\">\n", listStyle.c_str());
            for (; m_nesting > m_level; --m_nesting)
                m_text += "</text:list></text:list-item>";
            const int format = m_store.FormatOf(m_level);
            if (format != kListBullet && format != kListNone)
                m_text.append("<text:list-item text:start-value=\"")
                        .append(std::to_string(record.counter))
                        .append("\">");
            else
                m_text += "<text:list-item>";
            m_pending.inList = true;
            m_pending.listStyle = m_listStyles[record.style].name;
        } else if (m_inList) {
            m_text += "<text:list-item>";
        }
        const std::string style = ChooseStyle("P", m_paragraphStyles);
        m_text.append("<text:p text:style-name=\"").append(style).append("\">\n");
        m_paragraph = true;
    }
    // Leading tabs join the pending ones; runs of two or more blanks become one text:s element.
    uint32_t i = 0;
    for (; i < length && text[i] == L'\t'; ++i)
        ++m_tabs;
    for (; m_tabs > 0; --m_tabs)
        m_text += "<text:tab />";
    uint32_t from = i;
    while (i < length) {
        if (text[i] == L' ' && i + 1 < length && text[i + 1] == L' ') {
            EscapeOdtText(m_text, text + from, i - from);
            uint32_t run = i;
            while (run < length && text[run] == L' ')
                ++run;
            m_text.append("<text:s text:c=\"").append(std::to_string(run - i)).append("\"/>");
            i = from = run;
        } else {
            ++i;
        }
    }
    EscapeOdtText(m_text, text + from, length - from);
    if (closing)
        m_text += closing;
    m_pending.state = 0;
    m_table.cellEmpty = false;
}

void OdtWriter::Token(const DocToken* token)
{
    const DocPayload* payload = token->payload;
    auto setFlag = [&](int& field, int value) {
        if (field != value) {
            field = value;
            CharacterChange();
        }
    };
    auto setText = [&](std::wstring& field, const wchar_t* value, bool paragraph) {
        if (value[0] && !SameTextNoCase(field.c_str(), value)) {
            field = value;
            if (paragraph)
                ParagraphChange();
            else
                CharacterChange();
        }
    };
    switch (token->kind) {
    case DocKind::Text:
        if (const auto* text = dynamic_cast<const TextPayload*>(payload))
            if (text->Length() > 0)
                Text(text->Text(), text->Length());
        break;
    case DocKind::LineBreak:
        if (m_firstText)
            break;
        if (m_pending.bold != 1) {
            m_pending.bold = m_pending.italic = 1;
            CharacterChange();
        }
        if (!m_paragraph)
            m_text += "<text:p></text:p>";
        else if (!m_table.inTable) {
            CloseParagraph(true);
            ParagraphChange();
        }
        break;
    case DocKind::ParagraphEnd:
        if (m_firstText)
            break;
        if (m_paragraph)
            CloseParagraph(true);
        else
            m_text += "<text:p></text:p>";
        ParagraphChange();
        break;
    case DocKind::Tab:
        if (!m_inList)
            ++m_tabs;
        break;
    case DocKind::BoldOn:
    case DocKind::BoldOff:
        setFlag(m_pending.bold, token->kind == DocKind::BoldOn ? 2 : 1);
        break;
    case DocKind::ItalicOn:
    case DocKind::ItalicOff:
        setFlag(m_pending.italic, token->kind == DocKind::ItalicOn ? 2 : 1);
        break;
    case DocKind::UnderlineOn:
    case DocKind::UnderlineOff:
        setFlag(m_pending.underline, token->kind == DocKind::UnderlineOn ? 2 : 1);
        break;
    case DocKind::VerticalPosition:
        setFlag(m_pending.position, PackagePayloadInt(payload));
        break;
    case DocKind::AlignDefault:
    case DocKind::AlignLeft:
        setText(m_pending.alignment, L"start", true);
        break;
    case DocKind::AlignRight:
        setText(m_pending.alignment, L"end", true);
        break;
    case DocKind::AlignCenter:
        setText(m_pending.alignment, L"center", true);
        break;
    case DocKind::AlignJustify:
        setText(m_pending.alignment, L"justify", true);
        break;
    case DocKind::HighlightOn:
    case DocKind::RunShadingOn:
        if (IsHexColorText(PackagePayloadText(payload)))
            setText(m_pending.textBackground, PackagePayloadText(payload), false);
        break;
    case DocKind::HighlightOff:
        m_pending.textBackground = L"transparent";
        break;
    case DocKind::TextColorOn:
        if (IsHexColorText(PackagePayloadText(payload)))
            setText(m_pending.color, PackagePayloadText(payload), false);
        break;
    case DocKind::TextColorOff:
        m_pending.color = L"000000";
        break;
    case DocKind::ShadingOn:
        if (IsHexColorText(PackagePayloadText(payload)))
            setText(m_pending.paragraphBackground, PackagePayloadText(payload), true);
        break;
    case DocKind::ShadingOff:
        m_pending.paragraphBackground = L"transparent";
        break;
    case DocKind::FontOn:
        if (const auto* pair = dynamic_cast<const NamePairPayload*>(payload)) {
            if (pair->first[0] && !SameTextNoCase(m_pending.font.c_str(), pair->first)) {
                m_pending.font = pair->first;
                CharacterChange();
            }
        }
        break;
    case DocKind::FontOff:
        m_pending.font = m_defaultFont;
        CharacterChange();
        break;
    case DocKind::FontSizeOn: {
        const double size = TextToDouble(PackagePayloadText(payload)) * 0.5;
        if (size > 0 && std::fabs(size - m_pending.size) > 1e-4) {
            m_pending.size = size;
            CharacterChange();
        }
        break;
    }
    case DocKind::DefaultFont:
        if (const auto* pair = dynamic_cast<const NamePairPayload*>(payload))
            if (pair->first[0]) {
                m_defaultFont = pair->first;
                m_pending.font = pair->first;
            }
        break;
    case DocKind::FontSizeOff:
        m_pending.size = 12.0;
        CharacterChange();
        break;
    case DocKind::SpaceAfter: {
        const int value = PackagePayloadInt(payload);
        if (value != m_pending.lineHeight) {
            m_pending.lineHeight = (value / 12) * 100;
            ParagraphChange();
        }
        break;
    }
    case DocKind::Picture:
        if (const auto* picture = dynamic_cast<const PicturePayload*>(payload))
            Picture(*picture);
        break;
    case DocKind::PageBreak:
        if (m_paragraph) {
            m_text += "</text:p>";
            if (m_inList)
                m_text += "</text:list-item>";
            m_paragraph = false;
        }
        m_text += "<text:p text:style-name=\"PageBreak\"></text:p>";
        ParagraphChange();
        break;
    case DocKind::TableBegin:
        BeginTable(token);
        break;
    case DocKind::RowBegin:
        if (!m_table.inTable)
            BeginTable(token);
        m_text += "<table:table-row>\n";
        m_table.rowOpen = true;
        break;
    case DocKind::RowEnd:
        if (m_table.cellOpen)
            CellEnd();
        m_text += "</table:table-row>\n";
        m_table.rowOpen = false;
        break;
    case DocKind::CellBegin:
        if (m_table.cellOpen)
            CellEnd();
        m_text += "<table:table-cell table:style-name=\"Table1\" office:value-type=\"string\">\n";
        m_table.cellOpen = true;
        m_table.cellEmpty = true;
        ParagraphChange();
        break;
    case DocKind::CellEnd:
        CellEnd();
        break;
    case DocKind::TableEnd:
        // An open cell, and the paragraph in it, close before the table.
        if (m_table.cellOpen)
            CellEnd();
        if (m_table.rowOpen && m_table.inTable)
            m_text += "</table:table-row>\n";
        m_text += "</table:table>\n";
        m_table.inTable = false;
        ParagraphChange();
        if (!m_tableStack.empty()) {
            m_table = m_tableStack.back();
            m_tableStack.pop_back();
        }
        break;
    case DocKind::ListLevelDefinition:
        if (const auto* level = dynamic_cast<const ListLevelPayload*>(payload))
            m_store.Add(level->def);
        break;
    case DocKind::ListLevel:
        ListLevel(PackagePayloadInt(payload));
        break;
    case DocKind::ListItem:
        ListItem();
        break;
    case DocKind::ListBegin:
        if (m_inList) {
            CloseList();
        } else if (m_paragraph) {
            CloseParagraph(false);
            ParagraphChange();
        }
        break;
    case DocKind::ListEnd:
        CloseList();
        m_store.Clear();
        for (int& counter : m_counters)
            counter = 0;
        break;
    case DocKind::LeftIndent: {
        const int inches = PackagePayloadInt(payload) / 72;
        if (inches != m_pending.marginLeft) {
            m_pending.marginLeft = inches;
            ParagraphChange();
        }
        break;
    }
    default:
        break;
    }
}

void OdtWriter::WriteListStyle(const OdtListStyle& style)
{
    AppendPartText(m_lists, "<text:list-style style:name=\"%s\"> \n", Utf8(style.name).c_str());
    for (int i = 0; i < kOdtStyleLevels; ++i) {
        const OdtListLevel& level = style.levels[i];
        const bool bullet = level.numberFormat.empty();
        if (bullet)
            AppendPartText(m_lists,
                           "<text:list-level-style-bullet text:level=\"%d\" text:style-name=\"Bullet_20_Symbols\" "
                           "style:num-suffix=\"%s\" text:bullet-char=\"%s\">\n",
                           i + 1, Utf8(L"\uFE52").c_str(), Utf8(level.bullet).c_str());
        else
            AppendPartText(
                    m_lists,
                    "<text:list-level-style-number text:level=\"%d\" style:num-suffix=\".\" style:num-format=\"%s\">\n",
                    i + 1, Utf8(level.numberFormat).c_str());
        const double margin = 0.25 * (i + 2);
        AppendPartText(m_lists,
                       "<style:list-level-properties text:list-level-position-and-space-mode=\"label-alignment\">\n"
                       "<style:list-level-label-alignment text:label-followed-by=\"listtab\" "
                       "text:list-tab-stop-position=\"%gin\" fo:text-indent=\"-0.25in\" fo:margin-left=\"%gin\" />\n"
                       "</style:list-level-properties>\n%s\n",
                       margin, margin, bullet ? "</text:list-level-style-bullet>" : "</text:list-level-style-number>");
    }
    m_lists += "</text:list-style>\n";
}

const char kOdtNamespaces[] =
        " xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\""
        " xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\""
        " xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\""
        " xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\""
        " xmlns:draw=\"urn:oasis:names:tc:opendocument:xmlns:drawing:1.0\""
        " xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\""
        " xmlns:xlink=\"http://www.w3.org/1999/xlink\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\""
        " xmlns:meta=\"urn:oasis:names:tc:opendocument:xmlns:meta:1.0\""
        " xmlns:number=\"urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0\""
        " xmlns:svg=\"urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0\""
        " xmlns:chart=\"urn:oasis:names:tc:opendocument:xmlns:chart:1.0\""
        " xmlns:dr3d=\"urn:oasis:names:tc:opendocument:xmlns:dr3d:1.0\""
        " xmlns:math=\"http://www.w3.org/1998/Math/MathML\""
        " xmlns:form=\"urn:oasis:names:tc:opendocument:xmlns:form:1.0\""
        " xmlns:script=\"urn:oasis:names:tc:opendocument:xmlns:script:1.0\""
        " xmlns:ooo=\"http://openoffice.org/2004/office\" xmlns:ooow=\"http://openoffice.org/2004/writer\""
        " xmlns:oooc=\"http://openoffice.org/2004/calc\" xmlns:dom=\"http://www.w3.org/2001/xml-events\""
        " xmlns:rpt=\"http://openoffice.org/2005/report\""
        " xmlns:of=\"urn:oasis:names:tc:opendocument:xmlns:of:1.2\""
        " xmlns:rdfa=\"http://docs.oasis-open.org/opendocument/meta/rdfa#\"";

bool OdtWriter::WriteParts()
{
    const DocumentMargins margins = GetEffectiveMargins(m_document);
    m_textWidth = 8.5 - (margins.left + margins.right) / 1440.0;
    m_fonts = "<office:font-face-decls>\n";
    m_textStyles = "<office:automatic-styles>\n";
    m_text = "<office:body>\n<office:text>\n";
    m_styles = "<office:automatic-styles>\n";
    AppendPartText(m_styles,
                   "<style:page-layout style:name=\"Mpm1\">\r\n<style:page-layout-properties \r\n"
                   "fo:margin-left=\"%0.4fin\" fo:margin-top=\"%0.4fin\" fo:margin-right=\"%0.4fin\" "
                   "fo:margin-bottom=\"%0.4fin\"> </style:page-layout-properties>\r\n</style:page-layout>\n\r\n",
                   margins.left * 0.00069444446, margins.top * 0.00069444446, margins.right * 0.00069444446,
                   margins.bottom * 0.00069444446);
    OdtStyle standard;
    standard.name = L"Standard";
    WriteStyle(standard);
    m_written = standard;
    m_pending = standard;
    m_pending.name = L"P1";
    DeclareFonts();
    m_fonts += "</office:font-face-decls>\n";
    m_textStyles += "<style:style style:name=\"PageBreak\" style:family=\"paragraph\" "
                    "style:parent-style-name=\"Standard\"><style:paragraph-properties fo:break-before=\"page\" />"
                    "</style:style>";
    m_styles += "<style:style style:name=\"fr2\" style:parent-style-name=\"Graphics\" style:family=\"graphic\">"
                "<style:graphic-properties draw:color-mode=\"standard\" draw:image-opacity=\"100%\" "
                "draw:color-inversion=\"false\" draw:gamma=\"100%\" draw:blue=\"0%\" draw:green=\"0%\" draw:red=\"0%\" "
                "draw:contrast=\"0%\" draw:luminance=\"0%\" fo:clip=\"rect(0in, 0in, 0in, 0in)\" "
                "style:mirror=\"none\"/></style:style>";

    // content.xml: its head and font declarations, then the styles as they are made; the body waits
    // in pieces for the list styles, which are known only at the end.
    wchar_t path[kPathChars];
    PartFileWriter content;
    std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n<office:document-content";
    head += kOdtNamespaces;
    head += " office:version=\"1.2\">\r\n";
    if (!content.Open(JoinPath(path, m_folder, L"content.xml")) || !content.Write(head) || !content.Write(m_fonts))
        return false;
    for (const DocToken* token = m_document.tokens; token; token = token->next) {
        if (IsTaskStopping(m_task))
            return false;
        Token(token);
        if (m_textStyles.size() >= kContentPieceBytes && !content.Drain(m_textStyles))
            return false;
        if (m_text.size() >= kContentPieceBytes) {
            m_textPieces.emplace_back().swap(m_text);
            m_text.reserve(kContentPieceBytes + kContentPieceBytes / 4);
        }
    }
    // Open structures close innermost first.
    if (m_inList)
        CloseList();
    while (m_table.inTable) {
        if (m_table.cellOpen)
            CellEnd();
        if (m_table.rowOpen)
            m_text += "</table:table-row>\n";
        m_text += "</table:table>\n";
        m_table.inTable = false;
        if (!m_tableStack.empty()) {
            m_table = m_tableStack.back();
            m_tableStack.pop_back();
        }
    }
    CloseParagraph(true);
    m_lists += "<style:style style:name=\"Table1\" style:family=\"table-cell\"><style:table-cell-properties "
               "fo:border-left=\"0.0007in solid #000000\" fo:border-right=\"0.0007in solid #000000\" "
               "fo:border-top=\"0.0007in solid #000000\" fo:border-bottom=\"0.0007in solid #000000\" />"
               "</style:style>\n";
    for (size_t i = m_listStyles.size(); i-- > 0;)
        WriteListStyle(m_listStyles[i]);
    m_lists += "</office:automatic-styles>\n";
    m_text += "</office:text>\n</office:body>\n</office:document-content>\n";
    m_styles += "</office:automatic-styles>\n";
    content.Write(m_textStyles);
    content.Write(m_lists);
    for (const std::string& piece : m_textPieces)
        content.Write(piece);
    content.Write(m_text);
    if (!content.Close())
        return false;
    std::string styles = "<office:document-styles office:version=\"1.2\"";
    styles += kOdtNamespaces;
    styles += ">";
    styles += m_fonts + m_styles +
              "<office:master-styles>\r\n<style:master-page style:name=\"Standard\" "
              "style:page-layout-name=\"Mpm1\"/>\r\n</office:master-styles>\r\n</office:document-styles>";
    std::string manifest =
            "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
            "<manifest:manifest xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\" "
            "manifest:version=\"1.2\">\n"
            " <manifest:file-entry manifest:media-type=\"application/vnd.oasis.opendocument.text\" "
            "manifest:version=\"1.2\" manifest:full-path=\"/\" />\n"
            " <manifest:file-entry manifest:media-type=\"text/xml\" manifest:full-path=\"content.xml\" />\n"
            " <manifest:file-entry manifest:media-type=\"text/xml\" manifest:full-path=\"styles.xml\"/>\n";
    manifest += m_manifest + "</manifest:manifest>";
    const std::string mimetype = "application/vnd.oasis.opendocument.text";
    wchar_t metaFolder[kPathChars];
    JoinPath(metaFolder, m_folder, L"META-INF");
    return CreateFolderTree(metaFolder) &&
           WritePartFile(JoinPath(path, m_folder, L"mimetype"), mimetype.data(), mimetype.size()) &&
           WritePartFile(JoinPath(path, m_folder, L"styles.xml"), styles.data(), styles.size()) &&
           WritePartFile(JoinPath(path, metaFolder, L"manifest.xml"), manifest.data(), manifest.size());
}

} // namespace

void EscapeOdtText(std::string& out, const wchar_t* text, size_t count)
{
    AppendXmlText(out, text, count, XmlTextFlavour::Odt);
}

bool WriteOdtDocument(const wchar_t* outputPath, const ConvertedDocument& document, LTaskContext* task)
{
    wchar_t folder[kPathChars];
    if (!CreateUniqueTempFolder(folder))
        return false;
    OdtWriter writer(document, folder, task);
    bool ok = writer.WriteParts() && !IsTaskStopping(task);
    if (ok)
        ok = PackFolder(folder, outputPath, task, L"mimetype") == 0;
    DeleteFolderRecursive(folder);
    return ok;
}
