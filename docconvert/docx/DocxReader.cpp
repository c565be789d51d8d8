#include "docconvert/docx/DocxReader.h"

#include <cstdlib>
#include <cwchar>
#include <new>
#include <string>
#include <unordered_map>
#include <vector>

#include "docconvert/ConversionHelpers.h"
#include "docconvert/DocTextHelpers.h"
#include "docconvert/DocumentModel.h"
#include "docconvert/package/PackageParts.h"
#include "docconvert/package/ZipPackage.h"
#include "foundation/files/FileQueries.h"
#include "foundation/files/FolderTree.h"
#include "foundation/files/Paths.h"
#include "foundation/files/TempNames.h"
#include "foundation/markup/LXmlNode.h"
#include "foundation/memory/LBuffer.h"
#include "foundation/text/TextHelpers.h"
#include "foundation/threads/LProgressRange.h"

namespace {

constexpr int kNoList = -1;
constexpr int kLevelsPerNumbering = 9;

const wchar_t* Attr(const LXmlNode* node, const wchar_t* name)
{
    return node->GetAttribute(name, L"");
}

bool Is(const LXmlNode* node, const wchar_t* name)
{
    return node->name && wcscmp(node->name, name) == 0;
}

const LXmlNode* Child(const LXmlNode* node, const wchar_t* name)
{
    return node ? node->FindChild(name) : nullptr;
}

// The w:val of a named child, or null when the child is missing.
const wchar_t* ChildValue(const LXmlNode* node, const wchar_t* name)
{
    const LXmlNode* child = Child(node, name);
    return child ? Attr(child, L"w:val") : nullptr;
}

int ToInt(const wchar_t* text)
{
    return int(wcstol(text, nullptr, 10));
}

void CopyName(std::wstring& out, const wchar_t* text)
{
    out.assign(text, wcsnlen(text, kDocNameChars - 1));
}

// The number after "key" in a style attribute ("width:72pt;height:36pt"); false when absent.
bool StyleNumber(const wchar_t* style, const wchar_t* key, double& out)
{
    const wchar_t* at = wcsstr(style, key);
    if (!at)
        return false;
    out = wcstod(at + wcslen(key), nullptr);
    return true;
}

// The six-digit colour of a w:highlight name.
const wchar_t* HighlightColor(const wchar_t* name)
{
    static const struct {
        const wchar_t* name;
        const wchar_t* color;
    } table[] = {{L"black", L"000000"},      {L"blue", L"0000FF"},        {L"cyan", L"00FFFF"},
                 {L"green", L"00FF00"},      {L"magenta", L"FF00FF"},     {L"red", L"FF0000"},
                 {L"yellow", L"FFFF00"},     {L"darkBlue", L"000077"},    {L"darkCyan", L"007777"},
                 {L"darkGreen", L"007700"},  {L"darkMagenta", L"770077"}, {L"darkRed", L"770000"},
                 {L"darkYellow", L"777700"}, {L"darkGray", L"777777"}};
    for (const auto& row : table)
        if (wcscmp(row.name, name) == 0)
            return row.color;
    return L"AAAAAA";
}

// The text colour that reads on a shading colour: black on light, white on dark; null when the
// shading is not six hexadecimal digits.
const wchar_t* ContrastingTextColor(const wchar_t* shading)
{
    if (!IsHexColorText(shading))
        return nullptr;
    const unsigned long rgb = wcstoul(shading, nullptr, 16);
    const unsigned r = (rgb >> 16) & 255, g = (rgb >> 8) & 255, b = rgb & 255;
    const unsigned luminance = (306 * r + 601 * g + 117 * b + 512) / 1024;
    return luminance / 255.0 > 0.5 ? L"000000" : L"FFFFFF";
}

struct DocxStyle {
    std::wstring name;
    std::wstring font;
    std::wstring size;
    std::wstring color;
    std::wstring shading;
    std::wstring alignment;
    int lineSpacing = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    int numId = 0;
};

struct NumberingLevel {
    int start = 0;
    int format = kListNone;
    int indentSteps = 0;
    std::wstring text;
};

// Character state of a paragraph or run that a style may open.
struct RunState {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool fontOpened = false;
    bool sizeOpened = false;
};

class DocxReader {
public:
    DocxReader(ConvertedDocument& document, const wchar_t* outputExtension, LTaskContext* task)
            : m_document(document), m_out(document), m_task(task),
              m_outputExtension(outputExtension ? outputExtension : L"")
    {}

    bool Read(const wchar_t* inputPath);

private:
    bool Stopping() const { return m_task && m_task->IsStopRequested(); }
    bool LoadPart(const wchar_t* path, LXmlNode& root);
    bool ReadPart(const wchar_t* path);
    void ReadNumbering(const LXmlNode* numbering);
    void ReadStyles(const LXmlNode* styles);
    int ReadBody(const LXmlNode* body);
    int ReadSection(const LXmlNode* body, const LXmlNode*& cursor, int blocks, const LXmlNode* sectPr);
    int ReadBlock(const LXmlNode* block);
    int ReadParagraph(const LXmlNode* paragraph);
    void ReadParagraphProperties(const LXmlNode* properties);
    int ReadRun(const LXmlNode* run, bool withStyle);
    void ReadRunProperties(const LXmlNode* properties, RunState& run, bool withStyle);
    int ReadTable(const LXmlNode* table);
    int ReadCell(const LXmlNode* cell, const std::vector<int>& grid, size_t index);
    int ReadContentControl(const LXmlNode* control);
    int ReadDrawing(const LXmlNode* drawing, int alignment, int wrap, int64_t extent[2]);
    int ReadGraphic(const LXmlNode* graphic, int alignment, int wrap, const int64_t extent[2]);
    int ReadObject(const LXmlNode* object);
    int AppendPictureFile(const wchar_t* path, double width, double height, int alignment, int wrap);
    void ReadPageMargins(const LXmlNode* sectPr);
    void ApplyStyle(const DocxStyle& style, RunState& state);
    void AppendAlignment(const wchar_t* value);
    const DocxStyle* FindStyle(const wchar_t* name) const;
    std::wstring FindRelationshipTarget(const wchar_t* id) const;
    void AppendName(int kind, const wchar_t* text) { m_out.Append(kind, MakeNamePayload(text, m_out.Arena())); }
    void AppendPair(int kind, const wchar_t* a, const wchar_t* b)
    {
        m_out.Append(kind, MakeNamePair(a, b, m_out.Arena()));
    }
    void AppendFont(const std::wstring& face)
    {
        const wchar_t* alias = AliasFontName(face.c_str());
        AppendPair(DocKind::FontOn, alias, alias);
    }

    ConvertedDocument& m_document;
    DocTokenAppender m_out;
    LTaskContext* m_task;
    std::wstring m_outputExtension;
    wchar_t m_folder[kPathChars] = {};
    wchar_t m_wordFolder[kPathChars] = {};
    std::vector<std::wstring> m_files;
    LXmlNode m_relationships;
    bool m_haveRelationships = false;

    std::vector<NumberingLevel> m_numbering;
    std::unordered_map<std::wstring, int> m_instances; // w:numId -> abstract numbering index
    std::vector<DocxStyle> m_styles;                   // searched from the back: the last definition wins
    std::wstring m_defaultStyle;
    bool m_documentDefaultFont = false;
    int m_pictureCounter = 0;

    // List state.
    bool m_listOpen = false;
    int m_currentList = kNoList;
    int m_currentLevel = 0;
    int m_lastLevel = -1;

    // Paragraph state.
    DocxStyle m_paragraphStyle;
    RunState m_styleOpened;
    bool m_isList = false;
    int m_numberingIndex = kNoList;
    bool m_numberingKnown = false;
    bool m_ownShading = false;
    bool m_textSeen = false;
    bool m_endsWithBreak = false;
    bool m_itemStarted = false;
    bool m_alignmentSet = false;
    bool m_lineSpacingSet = false;
    bool m_lineSpacingToEnd = false;
    bool m_shadingToEnd = false;
    bool m_colorToEnd = false;
    bool m_verticalToEnd = false;

    // Section state.
    bool m_continuous = false;
    bool m_pageBreakEmitted = false;
};

bool DocxReader::LoadPart(const wchar_t* path, LXmlNode& root)
{
    wchar_t error[260] = {};
    const int loaded = root.LoadFromFile(path, error, m_task);
    if (loaded == 0 && !error[0])
        return true;
    if (m_task && loaded != 1)
        m_task->ReportError(error[0] ? error : L"The document part could not be read.");
    return false;
}

bool DocxReader::Read(const wchar_t* inputPath)
{
    FreeTokenList(m_document.tokens);
    m_out.MoveToEnd();
    if (!CreateUniqueTempFolder(m_folder))
        return false;
    bool ok = false;
    {
        LProgressRange unpack(m_task, 0, 0.15);
        ok = UnpackPackage(inputPath, m_folder, m_task ? &unpack : nullptr) == 0;
    }
    if (ok) {
        JoinPath(m_wordFolder, m_folder, L"word");
        CollectPackageFiles(m_folder, m_files);
        ok = !Stopping();
    }
    wchar_t path[kPathChars];
    if (ok) {
        JoinPath(path, m_wordFolder, L"_rels\\document.xml.rels");
        if (PathExists(path)) {
            ok = LoadPart(path, m_relationships);
            m_haveRelationships = ok;
        }
    }
    if (ok) {
        JoinPath(path, m_wordFolder, L"numbering.xml");
        if (PathExists(path))
            ok = ReadPart(path) && !Stopping();
    }
    if (ok) {
        JoinPath(path, m_wordFolder, L"styles.xml");
        if (PathExists(path))
            ok = ReadPart(path) && !Stopping();
    }
    if (ok) {
        JoinPath(path, m_wordFolder, L"document.xml");
        ok = PathExists(path) && ReadPart(path) && !Stopping();
    }
    DeleteFolderRecursive(m_folder);
    if (m_task)
        m_task->SetProgress(1.0);
    return ok;
}

bool DocxReader::ReadPart(const wchar_t* path)
{
    LXmlNode root;
    if (!LoadPart(path, root))
        return false;
    if (wcsstr(path, L"numbering.xml")) {
        ReadNumbering(Child(&root, L"w:numbering"));
        return true;
    }
    if (wcsstr(path, L"styles.xml")) {
        ReadStyles(Child(&root, L"w:styles"));
        return true;
    }
    const LXmlNode* body = Child(Child(&root, L"w:document"), L"w:body");
    if (!body)
        return true;
    const int result = ReadBody(body);
    if (m_listOpen) {
        m_out.Append(DocKind::ListEnd);
        m_listOpen = false;
    }
    return result == 0;
}

void DocxReader::ReadNumbering(const LXmlNode* numbering)
{
    if (!numbering)
        return;
    size_t count = 0;
    for (const LXmlNode* c = numbering->firstChild; c; c = c->next)
        if (Is(c, L"w:abstractNum"))
            ++count;
    m_numbering.assign(count * kLevelsPerNumbering, NumberingLevel());
    std::unordered_map<std::wstring, int> abstractIds;
    int index = 0;
    for (const LXmlNode* c = numbering->firstChild; c; c = c->next) {
        if (!Is(c, L"w:abstractNum"))
            continue;
        abstractIds.emplace(Attr(c, L"w:abstractNumId"), index);
        int level = 0;
        for (const LXmlNode* l = c->firstChild; l && level < kLevelsPerNumbering; l = l->next) {
            if (!Is(l, L"w:lvl"))
                continue;
            NumberingLevel& entry = m_numbering[size_t(index) * kLevelsPerNumbering + size_t(level++)];
            entry.format = kListUpperRoman;
            entry.text.clear();
            for (const LXmlNode* p = l->firstChild; p; p = p->next) {
                if (Is(p, L"w:start")) {
                    entry.start = ToInt(Attr(p, L"w:val"));
                } else if (Is(p, L"w:numFmt")) {
                    const wchar_t* format = Attr(p, L"w:val");
                    if (wcscmp(format, L"decimal") == 0)
                        entry.format = kListDecimal;
                    else if (wcscmp(format, L"upperLetter") == 0)
                        entry.format = kListUpperLetter;
                    else if (wcscmp(format, L"lowerLetter") == 0)
                        entry.format = kListLowerLetter;
                    else if (wcscmp(format, L"none") == 0)
                        entry.format = kListNone;
                    else if (wcscmp(format, L"bullet") == 0)
                        entry.format = kListBullet;
                } else if (Is(p, L"w:lvlText")) {
                    CopyName(entry.text, Attr(p, L"w:val"));
                } else if (Is(p, L"w:pPr")) {
                    if (const LXmlNode* indent = Child(p, L"w:ind")) {
                        const int steps = ToInt(Attr(indent, L"w:left")) / 720;
                        entry.indentSteps = steps < 0 ? 0 : steps;
                    }
                }
            }
            if (entry.format == kListNone && !entry.text.empty())
                entry.format = kListBullet;
        }
        ++index;
    }
    for (const LXmlNode* c = numbering->firstChild; c; c = c->next) {
        if (!Is(c, L"w:num"))
            continue;
        const wchar_t* abstractId = ChildValue(c, L"w:abstractNumId");
        if (!abstractId)
            continue;
        auto found = abstractIds.find(abstractId);
        if (found != abstractIds.end())
            m_instances[Attr(c, L"w:numId")] = found->second;
    }
}

void DocxReader::ReadStyles(const LXmlNode* styles)
{
    if (!styles)
        return;
    const LXmlNode* defaults = Child(styles, L"w:docDefaults");
    if (const LXmlNode* fonts = Child(Child(Child(defaults, L"w:rPrDefault"), L"w:rPr"), L"w:rFonts")) {
        AppendPair(DocKind::DefaultFont, fonts->GetAttribute(L"w:ascii", L"Calibri"),
                   fonts->GetAttribute(L"w:hAnsi", L"Calibri"));
        m_documentDefaultFont = true;
    }
    if (const LXmlNode* spacing = Child(Child(Child(defaults, L"w:pPrDefault"), L"w:pPr"), L"w:spacing")) {
        if (Attr(spacing, L"w:line")[0])
            m_out.AppendInt(DocKind::DefaultLineSpacing, ToInt(Attr(spacing, L"w:line")) / 20);
    }
    for (const LXmlNode* c = styles->firstChild; c; c = c->next) {
        if (!Is(c, L"w:style") || !Attr(c, L"w:styleId")[0])
            continue;
        DocxStyle style;
        CopyName(style.name, Attr(c, L"w:styleId"));
        if (const LXmlNode* run = Child(c, L"w:rPr")) {
            if (const LXmlNode* fonts = Child(run, L"w:rFonts"))
                CopyName(style.font, Attr(fonts, L"w:ascii"));
            if (const wchar_t* size = ChildValue(run, L"w:sz"))
                CopyName(style.size, size);
            if (const wchar_t* color = ChildValue(run, L"w:color"))
                CopyName(style.color, color);
            style.bold = Child(run, L"w:b") != nullptr;
            style.italic = Child(run, L"w:i") != nullptr;
            style.underline = Child(run, L"w:u") != nullptr;
        }
        if (const LXmlNode* paragraph = Child(c, L"w:pPr")) {
            if (const wchar_t* numId = ChildValue(Child(paragraph, L"w:numPr"), L"w:numId"))
                style.numId = ToInt(numId);
            if (const wchar_t* alignment = ChildValue(paragraph, L"w:jc"))
                CopyName(style.alignment, alignment);
            if (const LXmlNode* shading = Child(paragraph, L"w:shd"))
                CopyName(style.shading, Attr(shading, L"w:fill"));
            if (const LXmlNode* spacing = Child(paragraph, L"w:spacing"))
                if (Attr(spacing, L"w:line")[0])
                    style.lineSpacing = ToInt(Attr(spacing, L"w:line")) / 20;
        }
        m_styles.push_back(style);
        if (wcscmp(Attr(c, L"w:type"), L"paragraph") == 0 && wcscmp(Attr(c, L"w:default"), L"1") == 0)
            m_defaultStyle = style.name;
    }
}

const DocxStyle* DocxReader::FindStyle(const wchar_t* name) const
{
    for (size_t i = m_styles.size(); i-- > 0;)
        if (_wcsicmp(m_styles[i].name.c_str(), name) == 0)
            return &m_styles[i];
    return nullptr;
}

std::wstring DocxReader::FindRelationshipTarget(const wchar_t* id) const
{
    if (!id || !id[0] || !m_haveRelationships)
        return std::wstring();
    const LXmlNode* relationships = Child(&m_relationships, L"Relationships");
    for (const LXmlNode* c = relationships ? relationships->firstChild : nullptr; c; c = c->next)
        if (Is(c, L"Relationship") && wcscmp(Attr(c, L"Id"), id) == 0) {
            // Targets outside the package are never followed.
            if (_wcsicmp(Attr(c, L"TargetMode"), L"External") == 0)
                return std::wstring();
            return Attr(c, L"Target");
        }
    return std::wstring();
}

void DocxReader::ReadPageMargins(const LXmlNode* sectPr)
{
    const LXmlNode* margins = Child(sectPr, L"w:pgMar");
    if (!margins)
        return;
    const struct {
        const wchar_t* name;
        int32_t* field;
    } sides[] = {{L"w:left", &m_document.marginLeft},
                 {L"w:right", &m_document.marginRight},
                 {L"w:top", &m_document.marginTop},
                 {L"w:bottom", &m_document.marginBottom}};
    for (const auto& side : sides)
        if (Attr(margins, side.name)[0])
            *side.field = ToInt(Attr(margins, side.name));
}

int DocxReader::ReadBody(const LXmlNode* body)
{
    const LXmlNode* cursor = body->firstChild;
    int blocks = 0;
    bool sections = false;
    for (const LXmlNode* c = body->firstChild; c; c = c->next) {
        if (Is(c, L"w:tbl")) {
            ++blocks;
        } else if (Is(c, L"w:p")) {
            ++blocks;
            if (const LXmlNode* sectPr = Child(Child(c, L"w:pPr"), L"w:sectPr")) {
                sections = true;
                ReadPageMargins(sectPr);
                const int result = ReadSection(body, cursor, blocks, sectPr);
                if (result != 0)
                    return result;
                blocks = 0;
            }
        } else if (Is(c, L"w:sectPr")) {
            sections = true;
            ReadPageMargins(c);
            const int result = ReadSection(body, cursor, blocks, c);
            if (result != 0)
                return result;
            blocks = 0;
        }
    }
    // Blocks after the last section's end (or a body without sections) are read as they stand.
    for (const LXmlNode* c = sections ? cursor : body->firstChild; c; c = c->next) {
        const int result = ReadBlock(c);
        if (result != 0)
            return result;
    }
    return 0;
}

int DocxReader::ReadSection(const LXmlNode* body, const LXmlNode*& cursor, int blocks, const LXmlNode* sectPr)
{
    (void)body;
    const wchar_t* type = ChildValue(sectPr, L"w:type");
    m_continuous = type && wcscmp(type, L"continuous") == 0;
    for (; cursor && blocks > 0; cursor = cursor->next) {
        if (Is(cursor, L"w:tbl") || Is(cursor, L"w:p"))
            --blocks;
        const int result = ReadBlock(cursor);
        if (result != 0)
            return result;
    }
    return 0;
}

int DocxReader::ReadBlock(const LXmlNode* block)
{
    if (Stopping())
        return 1;
    if (Is(block, L"w:tbl"))
        return ReadTable(block);
    if (Is(block, L"w:sdt"))
        return ReadContentControl(block);
    if (Is(block, L"w:p"))
        return ReadParagraph(block);
    return 0;
}

void DocxReader::AppendAlignment(const wchar_t* value)
{
    int kind = DocKind::AlignLeft;
    if (wcscmp(value, L"center") == 0)
        kind = DocKind::AlignCenter;
    else if (wcscmp(value, L"right") == 0)
        kind = DocKind::AlignRight;
    else if (wcscmp(value, L"both") == 0)
        kind = DocKind::AlignJustify;
    m_out.Append(kind);
    m_alignmentSet = true;
}

void DocxReader::ApplyStyle(const DocxStyle& style, RunState& state)
{
    if (!style.alignment.empty())
        AppendAlignment(style.alignment.c_str());
    if (!style.font.empty()) {
        AppendFont(style.font);
        state.fontOpened = true;
    }
    if (!style.size.empty()) {
        AppendName(DocKind::FontSizeOn, style.size.c_str());
        state.sizeOpened = true;
    }
    if (IsHexColorText(style.color.c_str())) {
        AppendName(DocKind::TextColorOn, style.color.c_str());
        m_colorToEnd = true;
    }
    if (style.lineSpacing > 0) {
        m_out.AppendInt(DocKind::SpaceAfter, style.lineSpacing);
        m_lineSpacingSet = true;
        m_lineSpacingToEnd = true;
    }
    if (style.bold && !state.bold) {
        m_out.Append(DocKind::BoldOn);
        state.bold = true;
    }
    if (style.italic && !state.italic) {
        m_out.Append(DocKind::ItalicOn);
        state.italic = true;
    }
    if (style.underline && !state.underline) {
        m_out.Append(DocKind::UnderlineOn);
        state.underline = true;
    }
}

int DocxReader::ReadParagraph(const LXmlNode* paragraph)
{
    m_textSeen = m_endsWithBreak = m_itemStarted = m_alignmentSet = false;
    m_lineSpacingSet = m_lineSpacingToEnd = m_shadingToEnd = m_colorToEnd = m_verticalToEnd = false;
    m_paragraphStyle = DocxStyle();
    m_styleOpened = RunState();
    for (const LXmlNode* c = paragraph->firstChild; c; c = c->next)
        if (Is(c, L"w:pPr"))
            ReadParagraphProperties(c);
    if (m_listOpen && !m_itemStarted) {
        m_out.Append(DocKind::ListEnd);
        m_listOpen = false;
    }
    int result = 0;
    for (const LXmlNode* c = paragraph->firstChild; c && result == 0; c = c->next) {
        if (Is(c, L"w:r")) {
            result = ReadRun(c, true);
        } else if (Is(c, L"w:ins") || Is(c, L"w:hyperlink")) {
            for (const LXmlNode* r = c->firstChild; r && result == 0; r = r->next)
                if (Is(r, L"w:r"))
                    result = ReadRun(r, true);
        } else if (Is(c, L"w:sdt")) {
            result = ReadContentControl(c);
        }
    }
    for (const LXmlNode* c = paragraph->firstChild; c && result == 0; c = c->next)
        if (Is(c, L"w:smartTag"))
            for (const LXmlNode* r = c->firstChild; r && result == 0; r = r->next)
                if (Is(r, L"w:r"))
                    result = ReadRun(r, true);
    if (result != 0)
        return result;
    if (m_itemStarted && !m_textSeen)
        m_out.AppendText(L"", 0);
    if (m_lineSpacingToEnd)
        m_out.Append(DocKind::SpaceAfterAuto);
    if (m_alignmentSet)
        m_out.Append(DocKind::AlignLeft);
    if (!m_itemStarted && (!m_textSeen || !m_endsWithBreak))
        m_out.Append(DocKind::ParagraphEnd);
    if (m_shadingToEnd)
        m_out.Append(DocKind::ShadingOff);
    if (m_styleOpened.bold)
        m_out.Append(DocKind::BoldOff);
    if (m_styleOpened.italic)
        m_out.Append(DocKind::ItalicOff);
    if (m_styleOpened.underline)
        m_out.Append(DocKind::UnderlineOff);
    if (m_styleOpened.fontOpened)
        m_out.Append(DocKind::FontOff);
    if (m_styleOpened.sizeOpened)
        m_out.Append(DocKind::FontSizeOff);
    if (m_verticalToEnd)
        m_out.AppendInt(DocKind::VerticalPosition, 0);
    if (m_colorToEnd)
        m_out.Append(DocKind::TextColorOff);
    return 0;
}

void DocxReader::ReadParagraphProperties(const LXmlNode* properties)
{
    m_currentLevel = 0;
    m_paragraphStyle.name = m_defaultStyle;
    m_isList = false;
    m_numberingKnown = false;
    m_numberingIndex = kNoList;
    m_ownShading = false;
    for (const LXmlNode* c = properties->firstChild; c; c = c->next) {
        if (Is(c, L"w:pageBreakBefore")) {
            m_out.Append(DocKind::PageBreak);
        } else if (Is(c, L"w:numPr")) {
            if (const wchar_t* level = ChildValue(c, L"w:ilvl")) {
                m_currentLevel = ToInt(level);
                m_isList = true;
            }
            if (const wchar_t* numId = ChildValue(c, L"w:numId")) {
                m_isList = true;
                if (wcscmp(numId, L"0") == 0) {
                    // Numbering id 0 takes the paragraph out of any list.
                    m_isList = false;
                } else if (numId[0]) {
                    auto found = m_instances.find(numId);
                    m_numberingKnown = found != m_instances.end();
                    m_numberingIndex = m_numberingKnown ? found->second : kNoList;
                }
            }
        } else if (Is(c, L"w:spacing")) {
            if (Attr(c, L"w:line")[0]) {
                m_out.AppendInt(DocKind::SpaceAfter, ToInt(Attr(c, L"w:line")) / 20);
                m_lineSpacingSet = m_lineSpacingToEnd = true;
            }
        } else if (Is(c, L"w:pStyle")) {
            const wchar_t* name = Attr(c, L"w:val");
            if (!name[0])
                continue;
            CopyName(m_paragraphStyle.name, name);
            if (wcsstr(name, L"BulletedList"))
                m_isList = true;
            if (const DocxStyle* style = FindStyle(name)) {
                const std::wstring keep = m_paragraphStyle.name;
                m_paragraphStyle = *style;
                m_paragraphStyle.name = keep;
                ApplyStyle(*style, m_styleOpened);
                if (style->numId > 0)
                    m_isList = true;
            }
        } else if (Is(c, L"w:shd")) {
            const wchar_t* fill = c->GetAttribute(L"w:fill", nullptr);
            if (fill) {
                m_ownShading = true;
                if (IsHexColorText(fill)) {
                    AppendName(DocKind::ShadingOn, fill);
                    m_shadingToEnd = true;
                }
            }
        } else if (Is(c, L"w:ind")) {
            if (Attr(c, L"w:firstLine")[0])
                m_out.AppendInt(DocKind::FirstLineIndent, ToInt(Attr(c, L"w:firstLine")));
        } else if (Is(c, L"w:jc")) {
            if (Attr(c, L"w:val")[0])
                AppendAlignment(Attr(c, L"w:val"));
        }
    }
    if (!m_lineSpacingSet && m_paragraphStyle.lineSpacing > 0) {
        m_out.AppendInt(DocKind::SpaceAfter, m_paragraphStyle.lineSpacing);
        m_lineSpacingSet = m_lineSpacingToEnd = true;
    }
    const std::wstring& shading = m_paragraphStyle.shading;
    if (!m_ownShading && IsHexColorText(shading.c_str()) && _wcsicmp(shading.c_str(), L"FFFFFF") != 0) {
        AppendName(DocKind::ShadingOn, shading.c_str());
        m_shadingToEnd = true;
    }
    if (!m_isList)
        return;
    if (!m_numberingKnown) {
        auto found = m_instances.find(std::to_wstring(m_paragraphStyle.numId));
        if (found != m_instances.end())
            m_numberingIndex = found->second;
    }
    if (m_numberingIndex != m_currentList) {
        if (m_listOpen) {
            m_out.Append(DocKind::ListEnd);
            m_listOpen = false;
        }
        m_currentList = m_numberingIndex;
    }
    if (!m_listOpen) {
        m_listOpen = true;
        m_out.Append(DocKind::ListBegin);
        m_lastLevel = -1;
        ListLevelDef def;
        if (m_numberingIndex == kNoList || size_t(m_numberingIndex + 1) * kLevelsPerNumbering > m_numbering.size()) {
            def.Init(L"%1.", 0, 1, kListDecimal);
            m_out.Append(DocKind::ListLevelDefinition, MakeListLevelPayload(def));
        } else {
            for (int level = 0; level < kLevelsPerNumbering; ++level) {
                const NumberingLevel& entry = m_numbering[size_t(m_numberingIndex) * kLevelsPerNumbering + level];
                def.Init(entry.text.c_str(), level, entry.start, entry.format);
                m_out.Append(DocKind::ListLevelDefinition, MakeListLevelPayload(def));
            }
        }
    }
    if (m_currentLevel != m_lastLevel) {
        m_out.AppendInt(DocKind::ListLevel, m_currentLevel);
        m_lastLevel = m_currentLevel;
    }
    if (!m_itemStarted) {
        m_out.Append(DocKind::ListItem);
        m_itemStarted = true;
    }
}

int DocxReader::ReadRun(const LXmlNode* run, bool withStyle)
{
    RunState state;
    if (withStyle)
        state = m_styleOpened;
    bool fontMarked = false, sizeMarked = false, reopenColor = false, shadingMarked = false, colorMarked = false;
    std::wstring shadingColor;
    for (const LXmlNode* c = run->firstChild; c; c = c->next) {
        if (!c->name)
            continue;
        if (Is(c, L"w:t")) {
            std::wstring text;
            for (const LXmlNode* t = c->firstChild; t; t = t->next)
                if (!t->name && t->text)
                    text += t->text;
            if (text.empty())
                continue;
            m_out.AppendText(text.c_str(), uint32_t(text.size()));
            m_textSeen = true;
            const wchar_t last = text.back();
            m_endsWithBreak = last == L'\r' || last == L'\n';
        } else if (Is(c, L"w:tab")) {
            m_out.Append(DocKind::Tab);
        } else if (Is(c, L"w:cr")) {
            m_out.Append(DocKind::LineBreak);
        } else if (Is(c, L"w:br")) {
            const wchar_t* type = c->GetAttribute(L"w:type", L"textWrapping");
            if (wcscmp(type, L"column") == 0) {
                m_out.Append(DocKind::ColumnBreak);
            } else if (wcscmp(type, L"page") == 0) {
                m_out.Append(DocKind::PageBreak);
                m_pageBreakEmitted = true;
            } else {
                m_out.Append(DocKind::LineBreak);
            }
        } else if (Is(c, L"w:lastRenderedPageBreak")) {
            if (m_pageBreakEmitted)
                m_pageBreakEmitted = false;
            else if (!m_continuous)
                m_out.Append(DocKind::PageBreak);
        } else if (Is(c, L"w:sym")) {
            if (Attr(c, L"w:font")[0] && Attr(c, L"w:char")[0])
                AppendPair(DocKind::Symbol, Attr(c, L"w:font"), Attr(c, L"w:char"));
        } else if (Is(c, L"w:drawing") || Is(c, L"w:pict")) {
            int64_t extent[2] = {0, 0};
            const int result = ReadDrawing(c, 0, 1, extent);
            if (result != 0)
                return result;
        } else if (Is(c, L"w:object")) {
            const int result = ReadObject(c);
            if (result != 0)
                return result;
        } else if (Is(c, L"w:rPr")) {
            // What the paragraph style opened gives way to the run's own formatting.
            if (withStyle && m_styleOpened.fontOpened) {
                m_out.Append(DocKind::FontOff);
                fontMarked = true;
            }
            if (withStyle && m_styleOpened.sizeOpened) {
                m_out.Append(DocKind::FontSizeOff);
                sizeMarked = true;
            }
            if (m_colorToEnd) {
                m_out.Append(DocKind::TextColorOff);
                m_colorToEnd = false;
                reopenColor = true;
            }
            if (m_verticalToEnd) {
                m_out.AppendInt(DocKind::VerticalPosition, 0);
                m_verticalToEnd = false;
            }
            shadingColor.clear();
            for (const LXmlNode* p = c->firstChild; p; p = p->next) {
                if (Is(p, L"w:b") || Is(p, L"w:i")) {
                    const bool bold = Is(p, L"w:b");
                    bool& on = bold ? state.bold : state.italic;
                    const wchar_t* value = Attr(p, L"w:val");
                    if (!value[0] || wcscmp(value, L"1") == 0 || wcscmp(value, L"true") == 0) {
                        if (!on)
                            m_out.Append(bold ? DocKind::BoldOn : DocKind::ItalicOn);
                        on = true;
                    } else if (on) {
                        m_out.Append(bold ? DocKind::BoldOff : DocKind::ItalicOff);
                        on = false;
                    }
                } else if (Is(p, L"w:u")) {
                    if (wcscmp(Attr(p, L"w:val"), L"none") == 0) {
                        if (state.underline)
                            m_out.Append(DocKind::UnderlineOff);
                        state.underline = false;
                    } else {
                        if (!state.underline)
                            m_out.Append(DocKind::UnderlineOn);
                        state.underline = true;
                    }
                } else if (Is(p, L"w:sz")) {
                    if (Attr(p, L"w:val")[0]) {
                        AppendName(DocKind::FontSizeOn, Attr(p, L"w:val"));
                        sizeMarked = true;
                    }
                } else if (Is(p, L"w:color")) {
                    if (IsHexColorText(Attr(p, L"w:val"))) {
                        AppendName(DocKind::TextColorOn, Attr(p, L"w:val"));
                        colorMarked = true;
                    }
                } else if (Is(p, L"w:highlight")) {
                    shadingColor = HighlightColor(Attr(p, L"w:val"));
                    AppendName(DocKind::RunShadingOn, shadingColor.c_str());
                    shadingMarked = true;
                } else if (Is(p, L"w:shd")) {
                    const wchar_t* fill = Attr(p, L"w:fill");
                    if (shadingColor.empty() && IsHexColorText(fill)) {
                        AppendName(DocKind::HighlightOn, fill);
                        shadingColor = fill;
                        shadingMarked = true;
                    }
                    const wchar_t* color = Attr(p, L"w:color");
                    const wchar_t* text =
                            wcscmp(color, L"auto") == 0
                                    ? (shadingColor.empty() ? nullptr : ContrastingTextColor(shadingColor.c_str()))
                                    : (IsHexColorText(color) ? color : nullptr);
                    if (text) {
                        AppendName(DocKind::TextColorOn, text);
                        colorMarked = true;
                    }
                } else if (Is(p, L"w:rFonts")) {
                    const wchar_t* ascii = Attr(p, L"w:ascii");
                    const wchar_t* other = Attr(p, L"w:hAnsi");
                    if (!ascii[0] && !other[0]) {
                        if (m_documentDefaultFont)
                            m_out.Append(DocKind::FontDefault);
                        else
                            AppendPair(DocKind::FontOn, L"Calibri", L"Calibri");
                    } else {
                        AppendPair(DocKind::FontOn, AliasFontName(ascii), AliasFontName(other));
                    }
                    fontMarked = true;
                } else if (Is(p, L"w:vertAlign")) {
                    const wchar_t* value = Attr(p, L"w:val");
                    if (value[0]) {
                        const int position = wcscmp(value, L"superscript") == 0 ? 1
                                             : wcscmp(value, L"subscript") == 0 ? 2
                                                                                : 0;
                        m_out.AppendInt(DocKind::VerticalPosition, position);
                        m_verticalToEnd = true;
                    }
                } else if (Is(p, L"w:rStyle")) {
                    if (const DocxStyle* style = FindStyle(Attr(p, L"w:val"))) {
                        RunState opened = state;
                        opened.fontOpened = opened.sizeOpened = false;
                        ApplyStyle(*style, opened);
                        state.bold = opened.bold;
                        state.italic = opened.italic;
                        state.underline = opened.underline;
                        fontMarked = fontMarked || opened.fontOpened;
                        sizeMarked = sizeMarked || opened.sizeOpened;
                    }
                }
            }
        }
    }
    // Back to the paragraph style's formatting.
    const DocxStyle* style = withStyle ? &m_paragraphStyle : nullptr;
    const RunState base = withStyle ? m_styleOpened : RunState();
    if (shadingMarked)
        m_out.Append(DocKind::HighlightOff);
    if (colorMarked)
        m_out.Append(DocKind::TextColorOff);
    if (reopenColor && style && IsHexColorText(style->color.c_str())) {
        AppendName(DocKind::TextColorOn, style->color.c_str());
        m_colorToEnd = true;
    }
    const struct {
        bool styleOn, runOn;
        int on, off;
    } flags[] = {{base.bold, state.bold, DocKind::BoldOn, DocKind::BoldOff},
                 {base.italic, state.italic, DocKind::ItalicOn, DocKind::ItalicOff},
                 {base.underline, state.underline, DocKind::UnderlineOn, DocKind::UnderlineOff}};
    for (const auto& flag : flags) {
        if (flag.styleOn && !flag.runOn)
            m_out.Append(flag.on);
        else if (!flag.styleOn && flag.runOn)
            m_out.Append(flag.off);
    }
    if (fontMarked) {
        if (style && !style->font.empty() && base.fontOpened)
            AppendFont(style->font);
        else
            m_out.Append(DocKind::FontOff);
    }
    if (sizeMarked) {
        if (style && !style->size.empty() && base.sizeOpened)
            AppendName(DocKind::FontSizeOn, style->size.c_str());
        else
            m_out.Append(DocKind::FontSizeOff);
    }
    return 0;
}

int DocxReader::ReadContentControl(const LXmlNode* control)
{
    for (const LXmlNode* content = control->firstChild; content; content = content->next) {
        if (!Is(content, L"w:sdtContent"))
            continue;
        for (const LXmlNode* c = content->firstChild; c; c = c->next) {
            int result = 0;
            if (Is(c, L"w:p"))
                result = ReadParagraph(c);
            else if (Is(c, L"w:r"))
                result = ReadRun(c, false);
            else if (Is(c, L"w:tbl"))
                result = ReadTable(c);
            if (result != 0)
                return result;
        }
    }
    return 0;
}

int DocxReader::ReadTable(const LXmlNode* table)
{
    if (_wcsicmp(m_outputExtension.c_str(), L".doc") == 0)
        m_out.Append(DocKind::LineBreak);
    m_out.Append(DocKind::TableBegin);
    std::vector<int> grid;
    for (const LXmlNode* c = table->firstChild; c; c = c->next) {
        if (Stopping())
            return 1;
        if (Is(c, L"w:tblPr")) {
            m_out.Append(DocKind::TableProperties);
        } else if (Is(c, L"w:tblGrid")) {
            for (const LXmlNode* column = c->firstChild; column; column = column->next)
                if (Is(column, L"w:gridCol"))
                    grid.push_back(ToInt(column->GetAttribute(L"w:w", L"0")));
        } else if (Is(c, L"w:tr")) {
            m_out.Append(DocKind::RowBegin);
            size_t index = 0;
            for (const LXmlNode* cell = c->firstChild; cell; cell = cell->next) {
                int result = 0;
                if (Is(cell, L"w:tc")) {
                    result = ReadCell(cell, grid, index++);
                } else if (Is(cell, L"w:sdt")) {
                    for (const LXmlNode* content = cell->firstChild; content && result == 0; content = content->next)
                        if (Is(content, L"w:sdtContent"))
                            for (const LXmlNode* inner = content->firstChild; inner && result == 0; inner = inner->next)
                                if (Is(inner, L"w:tc"))
                                    result = ReadCell(inner, grid, index++);
                }
                if (result != 0)
                    return result;
            }
            m_out.Append(DocKind::RowEnd);
        } else if (Is(c, L"w:tc")) {
            m_out.Append(DocKind::RowBegin);
            m_out.Append(DocKind::RowEnd);
        }
    }
    m_out.Append(DocKind::TableEnd);
    return 0;
}

int DocxReader::ReadCell(const LXmlNode* cell, const std::vector<int>& grid, size_t index)
{
    bool hasWidth = index < grid.size();
    CellWidthPayload width;
    width.width = hasWidth ? grid[index] : 0;
    width.unit = 2;
    const wchar_t* shading = nullptr;
    if (const LXmlNode* properties = Child(cell, L"w:tcPr")) {
        for (const LXmlNode* p = properties->firstChild; p; p = p->next) {
            if (Is(p, L"w:shd")) {
                if (IsHexColorText(Attr(p, L"w:fill")))
                    shading = Attr(p, L"w:fill");
            } else if (Is(p, L"w:tcW")) {
                const wchar_t* type = p->GetAttribute(L"w:type", L"auto");
                const wchar_t* value = Attr(p, L"w:w");
                if (wcscmp(type, L"pct") == 0) {
                    // Fiftieths of a percent, or a percentage when written with its sign.
                    const double number = wcstod(value, nullptr);
                    width.width = wcschr(value, L'%') ? number / 100.0 : number * 0.0002;
                    width.unit = 1;
                    hasWidth = true;
                } else if (wcscmp(type, L"dxa") == 0) {
                    width.width = ToInt(value);
                    width.unit = 2;
                    hasWidth = true;
                }
            }
        }
    }
    CellWidthPayload* payload = nullptr;
    if (hasWidth) {
        payload = new (std::nothrow) CellWidthPayload;
        if (payload) {
            payload->width = width.width;
            payload->unit = width.unit;
        }
    }
    m_out.Append(DocKind::CellBegin, payload);
    if (shading)
        AppendName(DocKind::ShadingOn, shading);
    for (const LXmlNode* c = cell->firstChild; c; c = c->next) {
        int result = 0;
        if (Is(c, L"w:p"))
            result = ReadParagraph(c);
        else if (Is(c, L"w:sdt"))
            result = ReadContentControl(c);
        else if (Is(c, L"w:tbl"))
            result = ReadTable(c);
        if (result != 0)
            return result;
    }
    // A list that ran to the cell's end closes with it.
    if (m_listOpen) {
        m_out.Append(DocKind::ListEnd);
        m_listOpen = false;
    }
    if (shading)
        m_out.Append(DocKind::ShadingOff);
    m_out.Append(DocKind::CellEnd);
    return 0;
}

int DocxReader::AppendPictureFile(const wchar_t* path, double width, double height, int alignment, int wrap)
{
    LBuffer bytes;
    wchar_t fileType[kPathChars];
    const int loaded = LoadPackagePicture(m_task, path, bytes, fileType);
    if (loaded == 1)
        return 1;
    if (loaded != 0)
        return 0; // a picture that cannot be read is left out
    auto* picture = new (std::nothrow) PicturePayload;
    if (!picture)
        return 0;
    picture->Init();
    picture->width = width;
    picture->height = height;
    picture->alignment = alignment;
    picture->wrap = wrap;
    CopyToBufferW(picture->fileType, fileType, kDocNameChars);
    if (!picture->SetBytes(bytes.data, bytes.size)) {
        DestroyPayload(picture);
        return 0;
    }
    m_out.Append(DocKind::Picture, picture);
    return 0;
}

int DocxReader::ReadDrawing(const LXmlNode* drawing, int alignment, int wrap, int64_t extent[2])
{
    for (const LXmlNode* c = drawing->firstChild; c; c = c->next) {
        int result = 0;
        if (Is(c, L"v:shape")) {
            const wchar_t* style = Attr(c, L"style");
            double width = 0, height = 0;
            StyleNumber(style, L"width:", width);
            StyleNumber(style, L"height:", height);
            wchar_t name[64];
            _snwprintf(name, 63, L"media\\image%d.", ++m_pictureCounter);
            name[63] = 0;
            for (const std::wstring& file : m_files)
                if (file.find(name) != std::wstring::npos && result == 0)
                    result = AppendPictureFile(file.c_str(), double(int(width)) / 72.0, double(int(height)) / 72.0,
                                               alignment, wrap);
        } else if (Is(c, L"wp:extent")) {
            extent[0] = _wcstoi64(Attr(c, L"cx"), nullptr, 10);
            extent[1] = _wcstoi64(Attr(c, L"cy"), nullptr, 10);
        } else if (Is(c, L"a:graphic")) {
            result = ReadGraphic(c, alignment, wrap, extent);
        } else if (Is(c, L"wp:inline")) {
            result = ReadDrawing(c, alignment, 1, extent);
        } else if (Is(c, L"wp:anchor")) {
            int anchorAlignment = alignment, anchorWrap = wrap;
            const LXmlNode* position = Child(c, L"wp:positionH");
            if (position && wcscmp(Attr(position, L"relativeFrom"), L"column") == 0) {
                if (const LXmlNode* align = Child(position, L"wp:align")) {
                    const wchar_t* text = align->GetText();
                    const int value = wcscmp(text, L"left") == 0     ? 1
                                      : wcscmp(text, L"right") == 0  ? 2
                                      : wcscmp(text, L"center") == 0 ? 3
                                                                     : 0;
                    if (value) {
                        anchorAlignment = value;
                        anchorWrap = 2;
                    }
                }
            }
            result = ReadDrawing(c, anchorAlignment, anchorWrap, extent);
        }
        if (result != 0)
            return result;
    }
    return 0;
}

int DocxReader::ReadGraphic(const LXmlNode* graphic, int alignment, int wrap, const int64_t extent[2])
{
    for (const LXmlNode* c = graphic->firstChild; c; c = c->next) {
        int result = 0;
        if (Is(c, L"pic:pic") || Is(c, L"a:graphicData") || Is(c, L"pic:nvPicPr")) {
            result = ReadGraphic(c, alignment, wrap, extent);
        } else if (Is(c, L"pic:blipFill")) {
            const LXmlNode* blip = Child(c, L"a:blip");
            const std::wstring target = FindRelationshipTarget(blip ? Attr(blip, L"r:embed") : L"");
            wchar_t path[kPathChars];
            if (ResolvePackageTarget(m_folder, m_wordFolder, target.c_str(), path))
                result = AppendPictureFile(path, double(extent[0]) / 914400.0, double(extent[1]) / 914400.0, alignment,
                                           wrap);
        }
        if (result != 0)
            return result;
    }
    return 0;
}

int DocxReader::ReadObject(const LXmlNode* object)
{
    const wchar_t* dxa = Attr(object, L"w:dxaOrig");
    const wchar_t* dya = Attr(object, L"w:dyaOrig");
    auto digits = [](const wchar_t* text) {
        if (!text[0])
            return false;
        for (; *text; ++text)
            if (*text < L'0' || *text > L'9')
                return false;
        return true;
    };
    if (!digits(dxa) || !digits(dya))
        return 0;
    double width = ToInt(dxa) / 1440.0;
    double height = ToInt(dya) / 1440.0;
    for (const LXmlNode* shape = object->firstChild; shape; shape = shape->next) {
        if (!Is(shape, L"v:rect") && !Is(shape, L"v:shape"))
            continue;
        double number = 0;
        if (StyleNumber(Attr(shape, L"style"), L"width:", number))
            width = number / 72.0;
        if (StyleNumber(Attr(shape, L"style"), L"height:", number))
            height = number / 72.0;
        for (const LXmlNode* image = shape->firstChild; image; image = image->next) {
            if (!Is(image, L"v:imagedata"))
                continue;
            const std::wstring target = FindRelationshipTarget(Attr(image, L"r:id"));
            if (target.empty())
                continue;
            wchar_t path[kPathChars];
            if (ResolvePackageTarget(m_folder, m_wordFolder, target.c_str(), path))
                return AppendPictureFile(path, width, height, 0, 1);
            return 0;
        }
    }
    return 0;
}

} // namespace

bool ReadDocxDocument(const wchar_t* inputPath, ConvertedDocument& document, const wchar_t* outputExtension,
                      LTaskContext* task)
{
    DocxReader reader(document, outputExtension, task);
    return reader.Read(inputPath);
}
