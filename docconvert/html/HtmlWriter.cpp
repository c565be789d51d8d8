#include "docconvert/html/HtmlWriter.h"

#include "docconvert/ConversionHelpers.h"
#include "docconvert/DocTextHelpers.h"
#include "foundation/memory/LBuffer.h"
#include "foundation/text/Base64.h"
#include "foundation/text/LByteString.h"
#include "foundation/threads/LTaskContext.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

namespace {

// The body goes to a scratch file once it holds this much, so pictures never pile up in memory.
constexpr size_t kBodySpoolBytes = 1u << 20;

constexpr int kListLevels = 256;

std::string Printf(const char* format, ...)
{
    char buffer[1024];
    va_list arguments;
    va_start(arguments, format);
    const int n = vsnprintf(buffer, sizeof(buffer), format, arguments);
    va_end(arguments);
    return std::string(buffer, n < 0 ? 0 : n < int(sizeof(buffer)) ? size_t(n) : sizeof(buffer) - 1);
}

// A font name inside CSS: letters, digits, blanks, "-" and "_" as they are, every other character as a CSS
// escape, so no name can end the declaration, the attribute or the style element.
std::string CssEscapedName(const wchar_t* name)
{
    std::string out;
    for (const wchar_t* c = name; c && *c; ++c) {
        const wchar_t u = *c;
        if ((u >= L'a' && u <= L'z') || (u >= L'A' && u <= L'Z') || (u >= L'0' && u <= L'9') || u == L' ' ||
            u == L'-' || u == L'_')
            out += char(u);
        else
            out += Printf("\\%x ", unsigned(uint16_t(u)));
    }
    return out;
}

// Six hexadecimal digits from a colour text, with "#" and "0x" prefixes (and "auto" as black) read; empty
// when the text is not a colour.
std::string ColorDigits(const wchar_t* text)
{
    if (!text)
        return std::string();
    if (SameTextNoCase(text, L"auto"))
        return "000000";
    std::wstring copied;
    for (const wchar_t* c = text; *c; ++c) {
        if (*c == L'x' || *c == L'X' || *c == L'#')
            copied.clear();
        else
            copied += *c;
    }
    if (!IsHexColorText(copied.c_str()))
        return std::string();
    return std::string(copied.begin(), copied.end());
}

// Text of a run: leading tabs and the blanks after them kept as no-break spaces, entities for the markup
// characters, and every character from 128 up as a decimal reference.
void WriteHtmlText(std::string& out, const wchar_t* text, uint32_t length)
{
    uint32_t i = 0;
    while (i < length && text[i] == L'\t') {
        out += "&nbsp;&nbsp;&nbsp;";
        ++i;
    }
    if (i > 0) {
        while (i < length && text[i] == L' ') {
            out += "&nbsp;";
            ++i;
        }
    }
    for (; i < length; ++i) {
        const wchar_t c = text[i];
        switch (c) {
        case 0x00A0:
            out += "&nbsp;";
            break;
        case L'&':
            out += "&amp;";
            break;
        case 0x2018:
            out += "&lsquo;";
            break;
        case 0x2019:
            out += "&rsquo;";
            break;
        case 0x201C:
            out += "&ldquo;";
            break;
        case 0x201D:
            out += "&rdquo;";
            break;
        case L'\'':
            out += "&#39;";
            break;
        case L'"':
            out += "&quot;";
            break;
        case L'<':
            out += "&lt;";
            break;
        case L'>':
            out += "&gt;";
            break;
        default:
            if (c < 128)
                out += char(c);
            else
                out += Printf("&#%d;", int(uint16_t(c)));
        }
    }
}

std::string EscapedText(const wchar_t* text)
{
    std::string out;
    WriteHtmlText(out, text, uint32_t(wcslen(text)));
    return out;
}

const char* HtmlAlignName(int32_t kind)
{
    switch (kind) {
    case DocKind::AlignRight:
        return "right";
    case DocKind::AlignCenter:
        return "center";
    case DocKind::AlignJustify:
        return "justify";
    default:
        return "";
    }
}

std::string FormatFontStyle(const std::wstring& font, int32_t halfPoints, const std::string& background,
                            const std::string& color, bool bold, bool italic)
{
    std::string style = Printf("font-size:%.1fpt;", halfPoints / 2.0);
    style += "font-family:" + CssEscapedName(font.c_str()) + ";";
    if (!background.empty())
        style += "background-color:#" + background + ";";
    style += bold ? "font-weight:bold;" : "font-weight:normal;";
    style += italic ? "font-style:italic;" : "font-style:normal;";
    style += "color:#" + (color.empty() ? std::string("000000") : color) + ";";
    return style;
}

class HtmlWriter {
public:
    HtmlWriter(HtmlWriterOptions& options, LTaskContext* task) : m_options(options), m_task(task)
    {
        m_counters.assign(kListLevels, 0);
    }
    ~HtmlWriter()
    {
        if (m_spool != INVALID_HANDLE_VALUE)
            CloseHandle(m_spool);
    }

    // 0 done, 1 stopped, 2 failed.
    int WriteTokens(const ConvertedDocument& document);
    int WriteFile(const wchar_t* path);

private:
    void OpenElement(const char* name, const std::string& opening);
    void CloseElement(const char* name);
    void Text(const std::string& text) { m_body += text; }
    void AddStyleLine(const std::string& line);
    bool FlushBody();
    void WriteRun(const DocToken& token);
    void NewParagraph();
    void WritePicture(const PicturePayload& picture);
    void WriteListStart(int32_t format, int32_t level);
    void WriteListEnd(int32_t format);
    bool ChangeLevel(const DocToken& token);
    void StartItem();
    void EndList();
    std::string RunBackground() const;

    HtmlWriterOptions& m_options;
    LTaskContext* m_task;
    std::string m_body;
    HANDLE m_spool = INVALID_HANDLE_VALUE;
    bool m_spoolFailed = false;
    std::vector<std::string> m_open; // innermost last
    std::vector<std::string> m_deferredCloses;
    bool m_bodyOpen = false;
    int m_openParagraphs = 0;
    std::vector<std::string> m_styleLines; // newest first

    bool m_bold = false, m_italic = false, m_underline = false;
    int32_t m_strike = 0, m_vertical = 0, m_capitals = 0;
    std::wstring m_font;
    int32_t m_size = 24;
    std::string m_highlight = "FFFFFF";
    bool m_highlightSet = false;
    std::string m_shading = "FFFFFF";
    bool m_shadingOn = false;
    std::string m_color;
    int32_t m_align = DocKind::AlignLeft;
    bool m_styleChanged = false;
    bool m_header = false, m_footer = false;
    int32_t m_level = -1;
    bool m_listOpen = false;
    bool m_itemPending = false;
    int32_t m_listCounter = 0;
    std::vector<int32_t> m_counters;
    std::wstring m_bulletText, m_bulletFont;
    bool m_cellHasContent = false;
};

void HtmlWriter::OpenElement(const char* name, const std::string& opening)
{
    if (std::strcmp(name, "body") == 0) {
        m_bodyOpen = true;
    } else {
        // A font element holds only inline content: it ends before any other element, and the next run
        // opens a new one.
        if (std::strcmp(name, "font") != 0 && !m_open.empty() && m_open.back() == "font") {
            while (!m_open.empty() && m_open.back() == "font") {
                m_open.pop_back();
                Text("</font>");
            }
            m_styleChanged = true;
        }
        // A paragraph holds only inline content: a block element ends it, as an HTML reader would.
        static const char* const kBlocks[] = {"p", "div", "table", "ul", "ol"};
        for (const char* block : kBlocks) {
            if (std::strcmp(name, block) == 0 && m_openParagraphs > 0) {
                CloseElement("p");
                break;
            }
        }
        if (std::strcmp(name, "p") == 0)
            ++m_openParagraphs;
        // Runs directly in the body go into a paragraph.
        if (m_bodyOpen && m_openParagraphs == 0 && std::strcmp(name, "font") == 0 && !m_open.empty() &&
            m_open.back() == "body") {
            Text("<p>");
            m_open.push_back("p");
            ++m_openParagraphs;
        }
    }
    Text(opening);
    m_open.push_back(name);
}

void HtmlWriter::CloseElement(const char* name)
{
    size_t found = m_open.size();
    for (size_t i = m_open.size(); i-- > 0;) {
        if (m_open[i] == name) {
            found = i;
            break;
        }
    }
    if (found == m_open.size())
        return;
    // A list that ends while a table inside it is still open ends after that table.
    if (std::strcmp(name, "ul") == 0 || std::strcmp(name, "ol") == 0 || std::strcmp(name, "li") == 0) {
        for (size_t i = found + 1; i < m_open.size(); ++i) {
            if (m_open[i] == "table") {
                m_deferredCloses.push_back(name);
                return;
            }
        }
    }
    while (m_open.size() > found) {
        const std::string top = m_open.back();
        m_open.pop_back();
        if (top == "p")
            --m_openParagraphs;
        Text("</" + top + ">");
    }
}

void HtmlWriter::AddStyleLine(const std::string& line)
{
    for (const std::string& existing : m_styleLines) {
        if (existing == line)
            return;
    }
    m_styleLines.insert(m_styleLines.begin(), line);
}

bool HtmlWriter::FlushBody()
{
    if (m_body.empty())
        return !m_spoolFailed;
    if (m_spool == INVALID_HANDLE_VALUE && !m_spoolFailed) {
        m_spool = CreateScratchFile();
        m_spoolFailed = m_spool == INVALID_HANDLE_VALUE;
    }
    if (!m_spoolFailed) {
        DWORD written = 0;
        if (!::WriteFile(m_spool, m_body.data(), DWORD(m_body.size()), &written, nullptr) || written != m_body.size())
            m_spoolFailed = true;
    }
    m_body.clear();
    return !m_spoolFailed;
}

std::string HtmlWriter::RunBackground() const
{
    return (!m_shadingOn || m_highlightSet) ? m_highlight : m_shading;
}

void HtmlWriter::WriteRun(const DocToken& token)
{
    if (m_header || m_footer)
        return;
    const std::string background = RunBackground();
    if (m_listOpen && m_itemPending)
        StartItem();
    const TextPayload* text = dynamic_cast<const TextPayload*>(token.payload);
    const bool isTab = token.kind == DocKind::Tab;
    if (!isTab && (!text || text->Length() == 0))
        return;
    m_cellHasContent = true;
    if (m_styleChanged) {
        OpenElement("font",
                    "<font style=\"" + FormatFontStyle(m_font, m_size, background, m_color, m_bold, m_italic) + "\">");
        m_styleChanged = false;
    }
    std::string closing;
    if (m_vertical == 1 || m_vertical == 2) {
        Text(m_vertical == 1 ? "<sup>" : "<sub>");
        closing = m_vertical == 1 ? "</sup>" : "</sub>";
    }
    if (m_strike) {
        Text("<strike>");
        closing = "</strike>" + closing;
    }
    if (m_underline) {
        Text("<u>");
        closing = "</u>" + closing;
    }
    if (m_capitals == 2 || m_capitals == 1) {
        Text(m_capitals == 2 ? "<span style=\"text-transform:uppercase;\">"
                             : "<span style=\"font-variant:small-caps;\">");
        closing = "</span>" + closing;
    }
    std::string converted;
    if (isTab)
        WriteHtmlText(converted, L"\t", 1);
    else
        WriteHtmlText(converted, text->Text(), text->Length());
    if ((m_shadingOn || m_shading != "FFFFFF") && converted == "&#8204;")
        converted = "&nbsp;";
    Text(converted);
    Text(closing);
}

void HtmlWriter::NewParagraph()
{
    if (m_listOpen) {
        Text("<br/>\n");
        return;
    }
    // Between the cells of a table a paragraph has no place.
    if (!m_open.empty() && (m_open.back() == "tr" || m_open.back() == "table"))
        return;
    if (!m_open.empty() && m_open.back() == "p")
        CloseElement("p");
    else
        Text("<br/>\n");
    const char* align = HtmlAlignName(m_align);
    OpenElement("p", *align ? Printf("<p align=\"%s\">", align) : std::string("<p>"));
    m_styleChanged = true;
}

void HtmlWriter::WritePicture(const PicturePayload& picture)
{
    LBuffer bytes;
    if (!picture.CopyBytes(bytes))
        return;
    std::string alignment;
    if (picture.wrap == 2) {
        if (picture.alignment == 1)
            alignment = " align=\"left\"";
        else if (picture.alignment == 2)
            alignment = " align=\"right\"";
        else if (picture.alignment == 3)
            alignment = " style=\"display: block;margin-left:auto;margin-right:auto;\"";
    }
    Text(Printf("<img width=\"%d\" height=\"%d\"", int(picture.width * 100), int(picture.height * 100)) + alignment +
         " src=\"data:image/png;base64,");
    LByteString base64;
    EncodeBase64(base64, bytes.data, bytes.size, kBase64NoLineBreaks);
    Text(base64.Text());
    Text("\"/>");
    ++m_options.pictureCount;
}

void HtmlWriter::WriteListStart(int32_t format, int32_t level)
{
    const std::string name = Printf("lst_%d_%d", m_listCounter, level);
    if (format == kListBullet) {
        OpenElement("ul", "<ul class=\"" + name + "\">");
        if (!m_bulletText.empty())
            AddStyleLine("ul." + name + " {list-style:none;margin-left:0;padding-left:1.2em;}\n");
    } else if (format == kListNone) {
        OpenElement("ul", "<ul style=\"list-style-type:none;\" class=\"" + name + "\">");
    } else {
        OpenElement("ol", "<ol class=\"" + name + "\">");
    }
}

void HtmlWriter::WriteListEnd(int32_t format)
{
    CloseElement(format == kListBullet || format == kListNone ? "ul" : "ol");
}

bool HtmlWriter::ChangeLevel(const DocToken& token)
{
    const auto* payload = dynamic_cast<const IntPayload*>(token.payload);
    if (!payload || payload->value < 0 || payload->value >= kListLevels)
        return false;
    const int32_t e = payload->value;
    if (e == m_level)
        return true;
    CloseElement("li");
    m_options.listItemOpen = false;
    for (int32_t l = m_level < 0 ? 0 : m_level; l < e; ++l) {
        if (m_counters[size_t(l)] == 0)
            m_counters[size_t(l)] = m_options.lists.StartAt(l);
    }
    if (m_counters[size_t(e)] == 0 || e > m_level)
        m_counters[size_t(e)] = m_options.lists.StartAt(e) - 1;
    if (e > m_level) {
        for (int32_t l = m_level + 1; l <= e; ++l)
            WriteListStart(m_options.lists.FormatOf(l), l);
        m_listOpen = true;
    } else {
        for (int32_t l = m_level; l > e; --l)
            WriteListEnd(m_options.lists.FormatOf(l));
    }
    m_level = e;
    return true;
}

void HtmlWriter::StartItem()
{
    const int32_t level = m_level < 0 ? 0 : m_level;
    const int32_t format = m_options.lists.FormatOf(level);
    const std::string name = Printf("lsti_%d_%d", m_listCounter, level);
    std::string style = FormatFontStyle(m_font, m_size, RunBackground(), m_color, m_bold, m_italic);
    if (format == kListBullet && !m_bulletText.empty()) {
        std::string line = "li." + name + ":before {content:\"";
        for (const wchar_t c : m_bulletText)
            line += Printf("\\%x", unsigned(uint16_t(c)));
        line += "\";display:block;float:left;width:1.2em;";
        if (!m_bulletFont.empty())
            line += "font-family:\"" + CssEscapedName(m_bulletFont.c_str()) + "\";";
        line += "}\n";
        AddStyleLine(line);
    } else if (format == kListUpperRoman) {
        style += "list-style-type:upper-roman;";
    } else if (format == kListLowerLetter) {
        style += "list-style-type:lower-alpha;";
    } else if (format == kListUpperLetter) {
        style += "list-style-type:upper-alpha;";
    }
    std::string opening = "<li class=\"" + name + "\"";
    const int32_t value = m_counters[size_t(level)];
    if (value != 0)
        opening += Printf(" value=\"%d\"", value);
    if (!style.empty())
        opening += " style=\"" + style + "\"";
    opening += ">";
    OpenElement("li", opening);
    m_itemPending = false;
    m_options.listItemOpen = true;
    m_styleChanged = false;
}

void HtmlWriter::EndList()
{
    for (int32_t l = m_level; l >= 0; --l)
        WriteListEnd(m_options.lists.FormatOf(l));
    m_level = -1;
    ++m_listCounter;
    m_listOpen = false;
    m_options.listItemOpen = false;
    m_options.lists.Clear();
    m_counters.assign(kListLevels, 0);
    m_bulletText.clear();
    m_bulletFont.clear();
}

int HtmlWriter::WriteTokens(const ConvertedDocument& document)
{
    OpenElement("body", "<body>\n");
    for (const DocToken* token = document.tokens; token; token = token->next) {
        if (IsTaskStopping(m_task))
            return 1;
        const DocPayload* payload = token->payload;
        const auto* name = dynamic_cast<const NamePayload*>(payload);
        switch (token->kind) {
        case DocKind::Text:
        case DocKind::Tab:
            WriteRun(*token);
            break;
        case DocKind::LineBreak:
            Text("<br/>\n");
            break;
        case DocKind::ParagraphEnd:
        case DocKind::PageBreak:
            NewParagraph();
            break;
        case DocKind::BoldOn:
        case DocKind::BoldOff:
            m_bold = token->kind == DocKind::BoldOn;
            m_styleChanged = true;
            break;
        case DocKind::ItalicOn:
        case DocKind::ItalicOff:
            m_italic = token->kind == DocKind::ItalicOn;
            m_styleChanged = true;
            break;
        case DocKind::UnderlineOn:
        case DocKind::UnderlineOff:
            m_underline = token->kind == DocKind::UnderlineOn;
            m_styleChanged = true;
            break;
        case DocKind::VerticalPosition:
        case DocKind::Strike:
        case DocKind::Capitals:
            if (const auto* value = dynamic_cast<const IntPayload*>(payload))
                (token->kind == DocKind::VerticalPosition ? m_vertical
                 : token->kind == DocKind::Strike         ? m_strike
                                                          : m_capitals) = value->value;
            break;
        case DocKind::FontOn:
            if (const auto* pair = dynamic_cast<const NamePairPayload*>(payload); pair && pair->first[0])
                m_font = pair->first;
            m_styleChanged = true;
            break;
        case DocKind::FontOff:
            m_font.clear();
            m_styleChanged = true;
            break;
        case DocKind::FontSizeOn:
            if (name && name->name[0])
                m_size = _wtoi(name->name);
            m_styleChanged = true;
            break;
        case DocKind::FontSizeOff:
            m_size = 24;
            m_styleChanged = true;
            break;
        case DocKind::HighlightOn:
        case DocKind::RunShadingOn:
            if (name && name->name[0]) {
                const std::string digits = ColorDigits(name->name);
                if (!digits.empty()) {
                    m_highlight = digits;
                    m_highlightSet = true;
                }
            }
            m_styleChanged = true;
            break;
        case DocKind::HighlightOff:
            m_highlight = "FFFFFF";
            m_highlightSet = false;
            m_styleChanged = true;
            break;
        case DocKind::TextColorOn:
            m_color = name ? ColorDigits(name->name) : std::string();
            m_styleChanged = true;
            break;
        case DocKind::TextColorOff:
            m_color.clear();
            m_styleChanged = true;
            break;
        case DocKind::ShadingOn:
            if (name && name->name[0]) {
                const std::string digits = ColorDigits(name->name);
                if (!digits.empty()) {
                    m_shading = digits;
                    m_shadingOn = true;
                }
            }
            m_styleChanged = true;
            break;
        case DocKind::ShadingOff:
            m_shading = "FFFFFF";
            m_shadingOn = false;
            m_styleChanged = true;
            break;
        case DocKind::AlignDefault:
        case DocKind::AlignLeft:
        case DocKind::AlignRight:
        case DocKind::AlignCenter:
        case DocKind::AlignJustify: {
            const int32_t kind = token->kind == DocKind::AlignDefault ? DocKind::AlignLeft : token->kind;
            if (kind != m_align) {
                m_align = kind;
                CloseElement("div");
                const char* align = HtmlAlignName(kind);
                OpenElement("div", *align ? Printf("<div align=\"%s\">", align) : std::string("<div>"));
            }
            break;
        }
        case DocKind::FirstLineIndent:
            if (const auto* value = dynamic_cast<const IntPayload*>(payload))
                OpenElement("div", Printf("<div style=\"text-indent:%.1fpt\">", value->value * 0.05));
            break;
        case DocKind::HeaderBegin:
        case DocKind::HeaderEnd:
            m_header = token->kind == DocKind::HeaderBegin;
            break;
        case DocKind::FooterBegin:
        case DocKind::FooterEnd:
            m_footer = token->kind == DocKind::FooterBegin;
            break;
        case DocKind::TableBegin:
            OpenElement("table", "<table border=\"1\" cellspacing=\"0\">\n");
            break;
        case DocKind::TableEnd: {
            CloseElement("table");
            std::vector<std::string> deferred;
            deferred.swap(m_deferredCloses);
            for (const std::string& element : deferred)
                CloseElement(element.c_str());
            break;
        }
        case DocKind::RowBegin:
            OpenElement("tr", "<tr>");
            break;
        case DocKind::RowEnd:
            CloseElement("tr");
            break;
        case DocKind::CellBegin: {
            std::string shading;
            for (const DocToken* t = token->next; t && t->kind != DocKind::CellEnd; t = t->next) {
                if (t->kind == DocKind::ShadingOn) {
                    if (const auto* colour = dynamic_cast<const NamePayload*>(t->payload))
                        shading = ColorDigits(colour->name);
                    break;
                }
            }
            OpenElement("td",
                        shading.empty() ? std::string("<td>") : "<td style=\"background-color: #" + shading + "\">");
            m_cellHasContent = false;
            break;
        }
        case DocKind::CellEnd:
            if (!m_cellHasContent)
                Text("&nbsp;");
            CloseElement("td");
            m_shading = "FFFFFF";
            m_shadingOn = false;
            break;
        case DocKind::Picture:
            if (const auto* picture = dynamic_cast<const PicturePayload*>(payload))
                WritePicture(*picture);
            break;
        case DocKind::ListBegin:
            m_level = 0;
            break;
        case DocKind::ListLevel:
            if (!ChangeLevel(*token))
                return 2;
            break;
        case DocKind::ListItem:
            CloseElement("li");
            m_options.listItemOpen = false;
            m_level = m_level < 0 ? 0 : m_level > kListLevels - 1 ? kListLevels - 1 : m_level;
            if (!m_listOpen) {
                WriteListStart(m_options.lists.FormatOf(m_level), m_level);
                m_listOpen = true;
            }
            // A list's first item starts from its level's start number (a list that opens at level 0 has
            // had no level change to take it from).
            if (m_counters[size_t(m_level)] == 0 && m_options.lists.StartAt(m_level) > 0)
                m_counters[size_t(m_level)] = m_options.lists.StartAt(m_level) - 1;
            ++m_counters[size_t(m_level)];
            m_itemPending = true;
            break;
        case DocKind::ListEnd:
            EndList();
            break;
        case DocKind::ListBulletFont:
            if (const auto* pair = dynamic_cast<const NamePairPayload*>(payload)) {
                m_bulletFont = pair->first;
                m_bulletText = pair->second;
            }
            break;
        case DocKind::ListLevelDefinition:
            if (const auto* level = dynamic_cast<const ListLevelPayload*>(payload))
                m_options.lists.Add(level->def);
            break;
        case DocKind::FormField:
            if (const auto* field = dynamic_cast<const FormFieldPayload*>(payload)) {
                if (field->multiLine)
                    Text("<textarea>" + EscapedText(field->value) + "</textarea>");
                else
                    Text(Printf("<input type=\"%s\" value=\"", field->password ? "password" : "text") +
                         EscapedText(field->value) + "\" />\n");
            }
            break;
        default:
            break;
        }
        if (m_body.size() >= kBodySpoolBytes && !FlushBody())
            return 2;
    }
    CloseElement("body");
    return 0;
}

int HtmlWriter::WriteFile(const wchar_t* path)
{
    if (!FlushBody())
        return 2;
    PendingOutputFile output(path);
    if (!output.IsOpen())
        return 2;
    std::string head = "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\" "
                       "\"http://www.w3.org/TR/html4/loose.dtd\">\n<html>\n<head>\n<title></title>\n";
    if (!m_styleLines.empty()) {
        head += "<style>\n";
        for (const std::string& line : m_styleLines)
            head += line + "\n";
        head += "</style>\n";
    }
    head += "</head>\n";
    output.Write(head.data(), head.size());
    if (m_spool != INVALID_HANDLE_VALUE) {
        LARGE_INTEGER size{};
        LARGE_INTEGER origin{};
        if (!GetFileSizeEx(m_spool, &size) || !SetFilePointerEx(m_spool, origin, nullptr, FILE_BEGIN))
            return 2;
        std::vector<char> block(8192);
        long long remaining = size.QuadPart;
        while (remaining > 0) {
            if (IsTaskStopping(m_task))
                return 1;
            const DWORD want = DWORD(remaining < 8192 ? remaining : 8192);
            DWORD got = 0;
            if (!ReadFile(m_spool, block.data(), want, &got, nullptr) || got != want)
                return 2;
            output.Write(block.data(), got);
            remaining -= got;
            if (m_task)
                m_task->SetProgress(1.0 - double(remaining) / double(size.QuadPart));
        }
    }
    output.Write("</html>", 7);
    return output.Commit() ? 0 : 2;
}

} // namespace

int WriteHtmlDocument(HtmlWriterOptions& options, const wchar_t* path, const ConvertedDocument& document,
                      LTaskContext* task)
{
    HtmlWriter writer(options, task);
    const int result = writer.WriteTokens(document);
    if (result != 0)
        return result;
    return writer.WriteFile(path);
}
