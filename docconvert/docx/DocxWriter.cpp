#include "docconvert/docx/DocxWriter.h"

#include <windows.h>

#include <cmath>
#include <cstdio>
#include <cwchar>
#include <vector>

#include "docconvert/ConversionHelpers.h"
#include "docconvert/DocTextHelpers.h"
#include "docconvert/DocumentModel.h"
#include "docconvert/docx/DocxFixedParts.h"
#include "docconvert/package/PackageWriting.h"
#include "docconvert/package/ZipPackage.h"
#include "foundation/files/FileRetry.h"
#include "foundation/files/FolderTree.h"
#include "foundation/files/Paths.h"
#include "foundation/files/TempNames.h"
#include "foundation/memory/LBuffer.h"

namespace {

void AppendWide(std::string& out, const wchar_t* text)
{
    AppendUtf8(out, text, wcslen(text));
}

// A colour payload as six lower-case digits; false when the text is not six hexadecimal digits.
bool ParseColor(const DocPayload* payload, std::string& out)
{
    const auto* name = dynamic_cast<const NamePayload*>(payload);
    if (!name || !IsHexColorText(name->name))
        return false;
    out.clear();
    for (int i = 0; i < 6; ++i)
        out += char(towlower(name->name[i]));
    return true;
}

bool WritePart(const wchar_t* folder, const wchar_t* name, const std::string& text)
{
    wchar_t path[kPathChars];
    JoinPath(path, folder, name);
    wchar_t parent[kPathChars];
    ExtractFolderPath(parent, path);
    return CreateFolderTree(parent) && WritePartFile(path, text.data(), text.size());
}

struct HeaderFooterEntry {
    unsigned relationship;
    std::wstring text;
    int kind; // 0 first page, 1 even pages, other: every page
};

class DocxWriter {
public:
    DocxWriter(const ConvertedDocument& document, const wchar_t* folder, LTaskContext* task)
            : m_document(document), m_folder(folder), m_task(task)
    {}

    // Builds every part in the folder; false when a part cannot be written or the task stopped.
    bool WriteParts();

private:
    void WriteBody(std::string& out);
    void Prepare(std::string& out, const DocToken* token);
    void Handle(std::string& out, const DocToken* token);
    void Toggle(std::string& out, int element);
    void CloseAll(std::string& out);
    void OpenParagraphWithProperties(std::string& out);
    void WriteParagraphProperties(std::string& out);
    void WriteRunProperties(std::string& out);
    void WritePicture(std::string& out, const PicturePayload& picture);
    void BeginTable(std::string& out, const DocToken* token);
    bool CloseCell(std::string& out);
    void WriteSectionReferences(std::string& out, bool withElement);
    void WriteHeaderFooterPart(const HeaderFooterEntry& entry, bool footer, unsigned number);

    const ConvertedDocument& m_document;
    const wchar_t* m_folder;
    LTaskContext* m_task;
    std::string m_relationships;
    std::string m_contentTypes;
    std::string m_settings;
    bool m_evenAndOdd = false;

    // Element state.
    bool m_paragraph = false, m_paragraphProperties = false, m_run = false, m_runProperties = false;
    bool m_content = false;
    bool m_cellOpen = false, m_cellHasParagraph = false, m_inTable = false, m_inList = false;
    int m_columns = 0;
    int m_textWidth = 0;
    unsigned m_listItems = 0;
    int m_level = 0;
    unsigned m_relationship = 6;
    unsigned m_pictures = 0, m_headers = 0, m_footers = 0;
    int m_inHeader = -1, m_inFooter = -1; // the placement of an open header or footer, else -1

    // Pending paragraph properties.
    int m_alignment = -1;
    bool m_firstLineSet = false;
    int m_firstLine = 0;
    int m_dropCap = 0;
    std::vector<int32_t> m_tabs;
    std::string m_paragraphShading;
    // Pending run properties.
    std::wstring m_asciiFace, m_otherFace;
    double m_size = 0;
    bool m_bold = false, m_italic = false, m_underline = false;
    int m_vertical = -1;
    std::string m_color, m_shading;
    bool m_spacingSet = false;
    int m_spacing = 0;

    std::vector<HeaderFooterEntry> m_headerList, m_footerList; // newest first
};

enum { kParagraph = 0, kParagraphProperties = 1, kRun = 2, kRunProperties = 3 };

void DocxWriter::Toggle(std::string& out, int element)
{
    switch (element) {
    case kParagraph:
        m_paragraph = !m_paragraph;
        if (m_paragraph)
            m_cellHasParagraph = true;
        out += m_paragraph ? "<w:p>" : "</w:p>";
        break;
    case kParagraphProperties:
        m_paragraphProperties = !m_paragraphProperties;
        if (m_paragraphProperties) {
            out += "<w:pPr>";
        } else {
            WriteParagraphProperties(out);
            out += "</w:pPr>";
            m_firstLineSet = false;
            m_dropCap = 0;
            m_tabs.clear();
        }
        break;
    case kRun:
        m_run = !m_run;
        out += m_run ? "<w:r>" : "</w:r>";
        break;
    case kRunProperties:
        m_runProperties = !m_runProperties;
        if (m_runProperties) {
            out += "<w:rPr>";
        } else {
            WriteRunProperties(out);
            out += "</w:rPr>";
            m_vertical = -1;
            m_spacingSet = false;
        }
        break;
    }
}

void DocxWriter::CloseAll(std::string& out)
{
    if (m_runProperties)
        Toggle(out, kRunProperties);
    if (m_run)
        Toggle(out, kRun);
    if (m_paragraphProperties)
        Toggle(out, kParagraphProperties);
    if (m_paragraph)
        Toggle(out, kParagraph);
}

void DocxWriter::OpenParagraphWithProperties(std::string& out)
{
    Toggle(out, kParagraph);
    Toggle(out, kParagraphProperties);
    Toggle(out, kParagraphProperties);
}

void DocxWriter::WriteParagraphProperties(std::string& out)
{
    static const char* const alignments[] = {"left", "right", "center", "both"};
    if (m_alignment >= 0 && m_alignment <= 3)
        AppendPartText(out, "<w:jc w:val=\"%s\"/>", alignments[m_alignment]);
    if (m_firstLineSet)
        AppendPartText(out, "<w:ind w:firstLine=\"%d\"/>", m_firstLine);
    if (m_dropCap > 0)
        AppendPartText(out, "<w:framePr w:hAnchor=\"text\" w:wrap=\"around\" w:lines=\"%d\" w:dropCap=\"drop\"/>",
                       m_dropCap);
    if (!m_tabs.empty()) {
        out += "<w:tabs>";
        for (int32_t stop : m_tabs)
            AppendPartText(out, "<w:tab w:val=\"left\" w:pos=\"%d\"/>", int(stop));
        out += "</w:tabs>";
    }
    if (!m_paragraphShading.empty())
        AppendPartText(out, "<w:shd w:val=\"clear\" w:color=\"auto\" w:fill=\"%s\"/>", m_paragraphShading.c_str());
}

void DocxWriter::WriteRunProperties(std::string& out)
{
    if (!m_asciiFace.empty() || !m_otherFace.empty()) {
        out += "<w:rFonts";
        if (!m_asciiFace.empty()) {
            out += " w:ascii=\"";
            EscapeDocxText(out, m_asciiFace.c_str(), m_asciiFace.size());
            out += "\"";
        }
        if (!m_otherFace.empty()) {
            out += " w:hAnsi=\"";
            EscapeDocxText(out, m_otherFace.c_str(), m_otherFace.size());
            out += "\"";
        }
        out += "/>";
    }
    if (m_size > 0)
        AppendPartText(out, "<w:sz w:val=\"%d\"/>", int(std::lround(m_size * 2)));
    if (m_bold)
        out += "<w:b/>";
    if (m_italic)
        out += "<w:i/>";
    if (m_underline)
        out += "<w:u w:val=\"single\"/>";
    if (m_vertical >= 0)
        out += m_vertical == 1   ? "<w:vertAlign w:val=\"superscript\"/>"
               : m_vertical == 2 ? "<w:vertAlign w:val=\"subscript\"/>"
                                 : "<w:vertAlign w:val=\"baseline\"/>";
    if (!m_color.empty())
        AppendPartText(out, "<w:color w:val=\"%s\"/>", m_color.c_str());
    if (!m_shading.empty())
        AppendPartText(out, "<w:shd w:val=\"clear\" w:color=\"auto\" w:fill=\"%s\"/>", m_shading.c_str());
    if (m_spacingSet)
        AppendPartText(out, "<w:spacing w:val=\"%d\"/>", m_spacing);
}

bool IsContentKind(int kind)
{
    return kind == DocKind::Text || kind == DocKind::LineBreak || kind == DocKind::Tab || kind == DocKind::Picture ||
           kind == DocKind::PageBreak || kind == DocKind::LineBreakAlt;
}

bool IsCharacterKind(int kind)
{
    switch (kind) {
    case DocKind::BoldOn:
    case DocKind::BoldOff:
    case DocKind::ItalicOn:
    case DocKind::ItalicOff:
    case DocKind::UnderlineOn:
    case DocKind::UnderlineOff:
    case DocKind::VerticalPosition:
    case DocKind::HighlightOn:
    case DocKind::HighlightOff:
    case DocKind::TextColorOn:
    case DocKind::TextColorOff:
    case DocKind::RunShadingOn:
    case DocKind::FontOn:
    case DocKind::FontOff:
    case DocKind::FontSizeOn:
    case DocKind::FontSizeOff:
        return true;
    default:
        return false;
    }
}

bool IsTableKind(int kind)
{
    return kind >= DocKind::TableBegin && kind <= DocKind::CellEnd && kind != DocKind::TableProperties;
}

void DocxWriter::Prepare(std::string& out, const DocToken* token)
{
    const int kind = token->kind;
    if (IsContentKind(kind)) {
        if (m_content)
            return;
        if (m_runProperties)
            Toggle(out, kRunProperties);
        if (m_paragraphProperties)
            Toggle(out, kParagraphProperties);
        if (!m_paragraph) {
            if (m_run)
                Toggle(out, kRun);
            OpenParagraphWithProperties(out);
        }
        if (!m_run) {
            Toggle(out, kRun);
            Toggle(out, kRunProperties);
            Toggle(out, kRunProperties);
        }
        m_content = true;
    } else if (kind == DocKind::ParagraphEnd) {
        if (m_inList)
            return;
        m_content = false;
        if (m_runProperties)
            Toggle(out, kRunProperties);
        if (m_run)
            Toggle(out, kRun);
        if (m_paragraphProperties)
            Toggle(out, kParagraphProperties);
        if (!m_paragraph)
            OpenParagraphWithProperties(out);
        Toggle(out, kParagraph);
    } else if (IsCharacterKind(kind)) {
        if (m_content && m_run) {
            Toggle(out, kRun);
            m_content = false;
        }
    } else if (kind == DocKind::SectionBreak) {
        CloseAll(out);
        m_content = false;
        Toggle(out, kParagraph);
        Toggle(out, kParagraphProperties);
        WriteSectionReferences(out, true);
        Toggle(out, kParagraphProperties);
        Toggle(out, kParagraph);
    } else if (IsTableKind(kind)) {
        m_content = false;
        CloseAll(out);
    } else if (kind == DocKind::ListItem) {
        CloseAll(out);
        m_content = false;
        Toggle(out, kParagraph);
        Toggle(out, kParagraphProperties);
    } else if (kind == DocKind::ListEnd) {
        CloseAll(out);
        m_content = false;
    }
}

void DocxWriter::Handle(std::string& out, const DocToken* token)
{
    const DocPayload* payload = token->payload;
    switch (token->kind) {
    case DocKind::Text: {
        const auto* text = dynamic_cast<const TextPayload*>(payload);
        if (!text || text->Length() == 0)
            return;
        if (m_inFooter >= 0 || m_inHeader >= 0) {
            const bool footer = m_inFooter >= 0;
            HeaderFooterEntry entry{++m_relationship, std::wstring(text->Text(), wcsnlen(text->Text(), 259)),
                                    footer ? m_inFooter : m_inHeader};
            auto& list = footer ? m_footerList : m_headerList;
            list.insert(list.begin(), entry);
            return;
        }
        if (!m_run) {
            if (m_paragraphProperties)
                Toggle(out, kParagraphProperties);
            Toggle(out, kRun);
            Toggle(out, kRunProperties);
            Toggle(out, kRunProperties);
        }
        out += "<w:t xml:space=\"preserve\">";
        EscapeDocxText(out, text->Text(), text->Length());
        out += "</w:t>";
        break;
    }
    case DocKind::LineBreak:
    case DocKind::LineBreakAlt:
        out += "<w:br/>";
        break;
    case DocKind::Tab:
        out += "<w:tab/>";
        break;
    case DocKind::PageBreak:
        out += "<w:br w:type=\"page\"/>";
        break;
    case DocKind::BoldOn:
    case DocKind::BoldOff:
        m_bold = token->kind == DocKind::BoldOn;
        break;
    case DocKind::ItalicOn:
    case DocKind::ItalicOff:
        m_italic = token->kind == DocKind::ItalicOn;
        break;
    case DocKind::UnderlineOn:
    case DocKind::UnderlineOff:
        m_underline = token->kind == DocKind::UnderlineOn;
        break;
    case DocKind::VerticalPosition:
        m_vertical = PackagePayloadInt(payload);
        break;
    case DocKind::HighlightOn:
    case DocKind::RunShadingOn:
        if (!ParseColor(payload, m_shading))
            m_shading.clear();
        break;
    case DocKind::HighlightOff:
        m_shading.clear();
        break;
    case DocKind::TextColorOn:
        if (!ParseColor(payload, m_color))
            m_color.clear();
        break;
    case DocKind::TextColorOff:
        m_color.clear();
        break;
    case DocKind::ShadingOn:
        if (!ParseColor(payload, m_paragraphShading))
            m_paragraphShading.clear();
        break;
    case DocKind::ShadingOff:
        m_paragraphShading.clear();
        break;
    case DocKind::FontOn:
        if (const auto* pair = dynamic_cast<const NamePairPayload*>(payload)) {
            m_asciiFace = pair->first;
            m_otherFace = pair->second;
        }
        break;
    case DocKind::FontOff:
        m_asciiFace.clear();
        m_otherFace.clear();
        break;
    case DocKind::FontSizeOn:
        m_size = wcstod(PackagePayloadText(payload), nullptr) / 2.0;
        break;
    case DocKind::FontSizeOff:
        m_size = 0;
        break;
    case DocKind::CharSpacing:
        m_spacing = PackagePayloadInt(payload);
        m_spacingSet = true;
        break;
    case DocKind::DropCap:
        m_dropCap = PackagePayloadInt(payload);
        break;
    case DocKind::HeaderBegin:
        m_inHeader = PackagePayloadInt(payload, 2);
        break;
    case DocKind::HeaderEnd:
        m_inHeader = -1;
        break;
    case DocKind::FooterBegin:
        m_inFooter = PackagePayloadInt(payload, 2);
        break;
    case DocKind::FooterEnd:
        m_inFooter = -1;
        break;
    case DocKind::Picture:
        if (const auto* picture = dynamic_cast<const PicturePayload*>(payload))
            WritePicture(out, *picture);
        break;
    case DocKind::TableBegin:
        BeginTable(out, token);
        break;
    case DocKind::RowBegin:
        out += "<w:tr>";
        m_cellOpen = false;
        break;
    case DocKind::CellBegin:
        if (!m_cellOpen && m_columns > 0) {
            AppendPartText(out,
                           "<w:tc><w:tcPr><w:tcW w:w=\"%u\" w:type=\"dxa\"/><w:tcBorders>"
                           "<w:top w:val=\"single\" w:sz=\"1\" w:space=\"0\" w:color=\"000000\"/>"
                           "<w:left w:val=\"single\" w:sz=\"1\" w:space=\"0\" w:color=\"000000\"/>"
                           "<w:right w:val=\"single\" w:sz=\"1\" w:space=\"0\" w:color=\"000000\"/>"
                           "<w:bottom w:val=\"single\" w:sz=\"1\" w:space=\"0\" w:color=\"000000\"/></w:tcBorders>",
                           unsigned((m_textWidth - 1) / m_columns + 1));
            std::string fill = "auto";
            for (const DocToken* t = token->next; t && t->kind != DocKind::CellEnd; t = t->next)
                if (t->kind == DocKind::ShadingOn) {
                    if (!ParseColor(t->payload, fill))
                        fill = "auto";
                    break;
                }
            AppendPartText(out, "<w:shd w:val=\"clear\" w:color=\"auto\" w:fill=\"%s\"/></w:tcPr>", fill.c_str());
            m_cellOpen = true;
            m_cellHasParagraph = false;
        }
        break;
    case DocKind::CellEnd:
        CloseCell(out);
        break;
    case DocKind::RowEnd:
        CloseCell(out);
        out += "</w:tr>";
        break;
    case DocKind::TableEnd:
        if (CloseCell(out))
            out += "</w:tr>";
        if (m_columns > 0)
            out += "</w:tbl>";
        m_inTable = false;
        break;
    case DocKind::ListItem:
        ++m_listItems;
        m_inList = true;
        AppendPartText(
                out,
                "\r\n<w:numPr><w:ilvl w:val=\"%d\" /><w:numId w:val=\"%u\" /></w:numPr><w:spacing w:after=\"0\" />",
                m_level, m_listItems);
        break;
    case DocKind::AlignLeft:
    case DocKind::AlignRight:
    case DocKind::AlignCenter:
    case DocKind::AlignJustify:
        m_alignment = token->kind - DocKind::AlignLeft;
        break;
    case DocKind::FirstLineIndent:
        m_firstLine = PackagePayloadInt(payload);
        m_firstLineSet = true;
        break;
    case DocKind::TabStops:
        m_tabs.clear();
        if (const auto* stops = dynamic_cast<const TabStopsPayload*>(payload))
            for (uint32_t i = 0; i + 4 <= stops->stops.size; i += 4) {
                int32_t stop;
                memcpy(&stop, stops->stops.data + i, 4);
                m_tabs.push_back(stop);
            }
        break;
    case DocKind::ListLevel:
        m_level = PackagePayloadInt(payload);
        break;
    case DocKind::ListEnd:
        m_inList = false;
        break;
    default:
        break;
    }
}

bool DocxWriter::CloseCell(std::string& out)
{
    if (!m_cellOpen)
        return false;
    if (!m_cellHasParagraph)
        out += "<w:p></w:p>";
    out += "</w:tc>";
    m_cellOpen = false;
    return true;
}

void DocxWriter::BeginTable(std::string& out, const DocToken* token)
{
    m_inTable = true;
    // The widest row of this table (nested tables not counted) gives the column count.
    int depth = 0, cells = 0, columns = 0;
    for (const DocToken* t = token->next; t; t = t->next) {
        if (t->kind == DocKind::TableBegin) {
            ++depth;
        } else if (t->kind == DocKind::TableEnd) {
            if (depth-- == 0)
                break;
        } else if (depth == 0 && t->kind == DocKind::CellBegin) {
            columns = ++cells > columns ? cells : columns;
        } else if (depth == 0 && t->kind == DocKind::RowEnd) {
            cells = 0;
        }
    }
    m_columns = columns;
    m_cellOpen = false;
    if (columns < 1)
        return;
    AppendPartText(
            out,
            "<w:tbl><w:tblPr><w:tblW w:w=\"%d\" w:type=\"dxa\"/><w:tblBorders>"
            "<w:top w:val=\"single\" w:sz=\"1\" w:space=\"0\" w:color=\"auto\"/>"
            "<w:left w:val=\"single\" w:sz=\"1\" w:space=\"0\" w:color=\"auto\"/>"
            "<w:bottom w:val=\"single\" w:sz=\"1\" w:space=\"0\" w:color=\"auto\"/>"
            "<w:right w:val=\"single\" w:sz=\"1\" w:space=\"0\" w:color=\"auto\"/></w:tblBorders></w:tblPr><w:tblGrid>",
            m_textWidth);
    for (int i = 0; i < columns; ++i)
        AppendPartText(out, "<w:gridCol w:w=\"%u\" w:type=\"dxa\"/>", unsigned((m_textWidth - 1) / columns + 1));
    out += "</w:tblGrid>";
}

void DocxWriter::WritePicture(std::string& out, const PicturePayload& picture)
{
    wchar_t media[kPathChars];
    JoinPath(media, m_folder, L"word\\media");
    CreateFolderTree(media);
    ++m_pictures;
    ++m_relationship;
    const bool jpeg = _wcsicmp(picture.fileType, L"jpg") == 0;
    char name[300];
    std::string type;
    AppendWide(type, jpeg ? L"jpeg" : picture.fileType);
    snprintf(name, sizeof(name), "image%u.%s", m_pictures, type.c_str());
    LBuffer bytes;
    wchar_t path[kPathChars];
    JoinPathF(path, media, L"image%u.%s", m_pictures, jpeg ? L"jpeg" : picture.fileType);
    if (picture.CopyBytes(bytes))
        WritePartFile(path, bytes.data, bytes.size);
    AppendPartText(m_relationships, "<Relationship Id=\"rId%u\" Type=\"%simage\" Target=\"media/%s\"/>", m_relationship,
                   "http://schemas.openxmlformats.org/officeDocument/2006/relationships/", name);
    long long cx = (long long)(picture.width * 914400.0);
    long long cy = (long long)(picture.height * 914400.0);
    const long long widest = (long long)m_textWidth * 635;
    if (cx > widest && cx > 0) {
        cy = std::llround(double(cy) * double(widest) / double(cx));
        cx = widest;
    }
    AppendPartText(
            out,
            "<w:drawing><wp:inline distT=\"0\" distB=\"0\" distL=\"0\" distR=\"0\"><wp:extent cx=\"%lld\" cy=\"%lld\"/>"
            "<wp:effectExtent l=\"0\" t=\"0\" r=\"0\" b=\"0\"/><wp:docPr id=\"1\" name=\"Picture 0\" descr=\"%s\"/>"
            "<wp:cNvGraphicFramePr/>",
            cx, cy, name);
    out += "<a:graphic xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\">"
           "<a:graphicData uri=\"http://schemas.openxmlformats.org/drawingml/2006/picture\">"
           "<pic:pic xmlns:pic=\"http://schemas.openxmlformats.org/drawingml/2006/picture\"><pic:nvPicPr>";
    AppendPartText(out,
                   "<pic:cNvPr id=\"0\" name=\"%s\"/><pic:cNvPicPr/></pic:nvPicPr><pic:blipFill>"
                   "<a:blip r:embed=\"rId%u\" cstate=\"print\"/><a:stretch><a:fillRect/></a:stretch></pic:blipFill>"
                   "<pic:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"%lld\" cy=\"%lld\"/></a:xfrm>"
                   "<a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></pic:spPr></pic:pic></a:graphicData></a:graphic>"
                   "</wp:inline></w:drawing>",
                   name, m_relationship, cx, cy);
}

void DocxWriter::WriteHeaderFooterPart(const HeaderFooterEntry& entry, bool footer, unsigned number)
{
    const char* root = footer ? "w:ftr" : "w:hdr";
    const char* style = footer ? "Footer" : "Header";
    std::string part = kDocxDeclaration;
    AppendPartText(part, "<%s", root);
    part += kDocxNamespaceDeclarations;
    AppendPartText(part,
                   "><w:p w:rsidRDefault=\"00966B7C\" w:rsidR=\"00966B7C\"><w:pPr><w:pStyle w:val=\"%s\"/></w:pPr>"
                   "<w:r><w:t xml:space=\"preserve\">",
                   style);
    EscapeDocxText(part, entry.text.c_str(), entry.text.size());
    AppendPartText(
            part,
            "</w:t></w:r></w:p><w:p w:rsidRDefault=\"00966B7C\" w:rsidR=\"00966B7C\"><w:pPr><w:pStyle w:val=\"%s\"/>"
            "</w:pPr></w:p></%s>",
            style, root);
    wchar_t name[64];
    _snwprintf(name, 63, footer ? L"word\\footer%u.xml" : L"word\\header%u.xml", number);
    name[63] = 0;
    WritePart(m_folder, name, part);
    AppendPartText(m_relationships,
                   "<Relationship Target=\"%s%u.xml\" "
                   "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/%s\" Id=\"rId%u\"/>",
                   footer ? "footer" : "header", number, footer ? "footer" : "header", entry.relationship);
    AppendPartText(m_contentTypes,
                   "<Override ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.%s+xml\" "
                   "PartName=\"/word/%s%u.xml\"/> ",
                   footer ? "footer" : "header", footer ? "footer" : "header", number);
}

void DocxWriter::WriteSectionReferences(std::string& out, bool withElement)
{
    if (withElement)
        out += "<w:sectPr>";
    bool titlePage = false;
    for (int footer = 1; footer >= 0; --footer) {
        auto& list = footer ? m_footerList : m_headerList;
        for (const HeaderFooterEntry& entry : list) {
            const unsigned number = footer ? ++m_footers : ++m_headers;
            WriteHeaderFooterPart(entry, footer != 0, number);
            const char* type = entry.kind == 0 ? "first" : entry.kind == 1 ? "even" : "default";
            if (entry.kind == 0)
                titlePage = true;
            if (entry.kind == 1)
                m_evenAndOdd = true;
            AppendPartText(out, "<w:%sReference r:id=\"rId%u\" w:type=\"%s\"/> ", footer ? "footer" : "header",
                           entry.relationship, type);
        }
        list.clear();
    }
    if (titlePage)
        out += "<w:titlePg/>";
    if (withElement)
        out += "</w:sectPr>";
}

void DocxWriter::WriteBody(std::string& out)
{
    out += "<w:document";
    out += kDocxNamespaceDeclarations;
    out += "><w:body>";
    const DocumentMargins margins = GetEffectiveMargins(m_document);
    m_textWidth = 12240 - margins.left - margins.right;
    for (const DocToken* token = m_document.tokens; token; token = token->next) {
        if (IsTaskStopping(m_task))
            return;
        Prepare(out, token);
        Handle(out, token);
    }
    CloseAll(out);
    AppendPartText(out, "<w:sectPr><w:pgMar w:bottom=\"%d\" w:left=\"%d\" w:right=\"%d\" w:top=\"%d\"/>",
                   margins.bottom, margins.left, margins.right, margins.top);
    WriteSectionReferences(out, false);
    out += "</w:sectPr></w:body></w:document>";
}

bool DocxWriter::WriteParts()
{
    m_contentTypes = kDocxContentTypes;
    m_relationships = kDocxDocumentRelationships;
    m_settings = kDocxSettings;
    std::string numbering = kDocxDeclaration;
    numbering += "<w:numbering";
    numbering += kDocxNamespaceDeclarations;
    numbering += ">";
    WriteDocxNumbering(m_document, numbering);
    numbering += "</w:numbering>";
    bool ok = WritePart(m_folder, L"word\\numbering.xml", numbering) &&
              WritePart(m_folder, L"word\\fontTable.xml", kDocxFontTable) &&
              WritePart(m_folder, L"word\\styles.xml", kDocxStyles) &&
              WritePart(m_folder, L"word\\webSettings.xml", kDocxWebSettings) &&
              WritePart(m_folder, L"_rels\\.rels", kDocxPackageRelationships) &&
              WritePart(m_folder, L"docProps\\core.xml", kDocxCoreProperties) &&
              WritePart(m_folder, L"docProps\\app.xml", kDocxAppProperties) &&
              WritePart(m_folder, L"word\\theme\\theme1.xml", kDocxTheme);
    if (!ok)
        return false;
    std::string body = kDocxDeclaration;
    WriteBody(body);
    if (IsTaskStopping(m_task))
        return false;
    m_relationships += " </Relationships>";
    m_contentTypes += " </Types>";
    if (m_evenAndOdd)
        m_settings += "<w:evenAndOddHeaders />";
    m_settings += " </w:settings>";
    return WritePart(m_folder, L"word\\document.xml", body) &&
           WritePart(m_folder, L"word\\_rels\\document.xml.rels", m_relationships) &&
           WritePart(m_folder, L"[Content_Types].xml", m_contentTypes) &&
           WritePart(m_folder, L"word\\settings.xml", m_settings);
}

// One list item's numbering record.
struct ListItemRecord {
    int start;
    int format;
    int level;
};

void AppendLevelContent(std::string& out, const ListItemRecord& record, const std::wstring& bullet,
                        const std::wstring& bulletFont)
{
    const int indent = record.level * 720;
    switch (record.format) {
    case kListBullet: {
        out += "<w:start w:val=\"1\"/>\n<w:numFmt w:val=\"bullet\"/> \n<w:lvlText w:val=\"";
        EscapeDocxText(out, bullet.empty() ? L"\u00B7" : bullet.c_str(), bullet.empty() ? 1 : bullet.size());
        out += "\" />\n<w:lvlJc w:val=\"left\" />\n<w:pPr>\n";
        AppendPartText(out, "<w:ind w:left=\"%d\" w:hanging=\"360\" /> \n</w:pPr> \n<w:rPr>\n", indent);
        const std::wstring font = bulletFont.empty() ? L"Symbol" : bulletFont;
        std::string escaped;
        EscapeDocxText(escaped, font.c_str(), font.size());
        AppendPartText(out, "<w:rFonts w:ascii=\"%s\" w:hAnsi=\"%s\" w:hint=\"default\" /> \n</w:rPr>\n",
                       escaped.c_str(), escaped.c_str());
        break;
    }
    case kListUpperRoman:
    case kListDecimal:
    case kListLowerLetter:
    case kListUpperLetter: {
        const char* format = record.format == kListUpperRoman    ? "upperRoman"
                             : record.format == kListDecimal     ? "decimal"
                             : record.format == kListLowerLetter ? "lowerLetter"
                                                                 : "upperLetter";
        AppendPartText(out, "<w:start w:val=\"%d\"/>\n<w:numFmt w:val=\"%s\"/>\n<w:lvlText w:val=\"%%%d.\" />\n",
                       record.start, format, record.level + 1);
        AppendPartText(out,
                       "<w:lvlJc w:val=\"left\" />\n<w:pPr>\n<w:ind w:left=\"%d\" w:hanging=\"360\" /> \n</w:pPr> \n",
                       indent);
        break;
    }
    case kListNone:
        AppendPartText(out,
                       "<w:numFmt w:val=\"none\"/> \n<w:lvlText w:val=\"\"/><w:lvlJc w:val=\"left\" />\n<w:pPr>\n"
                       "<w:ind w:left=\"%d\" w:hanging=\"360\" /> \n</w:pPr> \n",
                       indent);
        break;
    default:
        break;
    }
}

} // namespace

void EscapeDocxText(std::string& out, const wchar_t* text, size_t count)
{
    AppendXmlText(out, text, count, XmlTextFlavour::Docx);
}

void WriteDocxNumbering(const ConvertedDocument& document, std::string& out)
{
    size_t items = 0;
    for (const DocToken* t = document.tokens; t; t = t->next)
        if (t->kind == DocKind::ListItem)
            ++items;
    if (items == 0)
        return;
    std::vector<ListItemRecord> records;
    records.reserve(items);
    ListItemRecord record{1, kListDecimal, 0};
    ListDefinitionStore store;
    std::wstring bullet, bulletFont;
    bool inList = false, startGiven = false;
    int previous = -1;
    std::string instances;
    for (const DocToken* t = document.tokens; t; t = t->next) {
        switch (t->kind) {
        case DocKind::ListLevelDefinition:
            if (const auto* level = dynamic_cast<const ListLevelPayload*>(t->payload))
                store.Add(level->def);
            break;
        case DocKind::ListBulletFont:
            if (const auto* pair = dynamic_cast<const NamePairPayload*>(t->payload)) {
                bulletFont = pair->first;
                bullet = pair->second;
            }
            break;
        case DocKind::ListEnd:
            inList = false;
            store.Clear();
            bullet.clear();
            bulletFont.clear();
            break;
        case DocKind::ListLevel: {
            record.level = PackagePayloadInt(t->payload);
            if (record.level > previous) {
                record.start = store.StartAt(record.level);
                startGiven = true;
            }
            record.format = store.FormatOf(record.level);
            break;
        }
        case DocKind::ListItem: {
            if (!inList) {
                inList = true;
                previous = -1;
            }
            if (record.format != kListBullet) {
                if (startGiven) {
                } else if (record.level > previous) {
                    record.start = 1;
                } else if (record.level == previous && !records.empty()) {
                    record.start = records.back().start + 1;
                } else {
                    record.start = 1;
                    for (size_t i = records.size(); i-- > 0;)
                        if (records[i].level == record.level) {
                            record.start = records[i].start + 1;
                            break;
                        }
                }
            }
            const unsigned j = unsigned(records.size());
            AppendPartText(out,
                           "\n<w:abstractNum w:abstractNumId=\"%u\">\n<w:multiLevelType w:val=\"hybridMultilevel\"/>\n"
                           "<w:lvl w:ilvl=\"%d\"> \n",
                           j, record.level);
            AppendLevelContent(out, record, bullet, bulletFont);
            out += "</w:lvl> \n</w:abstractNum>\n";
            AppendPartText(instances, "<w:num w:numId=\"%u\">\n<w:abstractNumId w:val=\"%u\" /> \n</w:num> \n", j + 1,
                           j);
            records.push_back(record);
            previous = record.level;
            // The next item keeps this level until a level token changes it (levels are only given
            // when they change).
            record = ListItemRecord{1, store.FormatOf(record.level), record.level};
            startGiven = false;
            break;
        }
        default:
            break;
        }
    }
    out += instances;
}

bool WriteDocxDocument(const wchar_t* outputPath, const ConvertedDocument& document, LTaskContext* task)
{
    wchar_t folder[kPathChars];
    if (!CreateUniqueTempFolder(folder))
        return false;
    DocxWriter writer(document, folder, task);
    bool ok = writer.WriteParts() && !IsTaskStopping(task);
    if (ok)
        ok = PackFolder(folder, outputPath, task) == 0;
    DeleteFolderRecursive(folder);
    return ok;
}
