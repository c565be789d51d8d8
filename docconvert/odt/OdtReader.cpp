#include "docconvert/odt/OdtReader.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <new>
#include <string>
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

namespace {

constexpr int kOdtReadLevels = 10;
constexpr int kOdtAncestry = 100;

const wchar_t* OdtAttr(const LXmlNode* node, const wchar_t* name)
{
    return node->GetAttribute(name, L"");
}

bool OdtIs(const LXmlNode* node, const wchar_t* name)
{
    return node->name && wcscmp(node->name, name) == 0;
}

struct OdtReadLevel {
    std::wstring levelNumber, bullet, suffix, numberFormat, marginLeft;
};

// One paragraph, text, cell or list style as read.
struct OdtReadStyle {
    std::wstring name, parent, font, color, textBackground, paragraphBackground, alignment, marginLeft, listStyle;
    float size = 0;
    int family = 0;
    int bold = 0, italic = 0, underline = 0;
    int lineHeight = 100;
    int position = 0, strike = 0, capitals = 0;
    OdtReadLevel levels[kOdtReadLevels];

    // The defaults of "Standard": Times New Roman 12 pt, black, start-aligned.
    void SetDefaults()
    {
        static const wchar_t* const bullets[] = {L"\u2022", L"\u25E6", L"\u25AA"};
        *this = OdtReadStyle();
        name = L"Standard";
        font = L"Times New Roman";
        size = 12.0f;
        color = L"000000";
        textBackground = paragraphBackground = L"transparent";
        alignment = L"start";
        family = 2;
        for (int i = 0; i < kOdtReadLevels; ++i) {
            levels[i].levelNumber = std::to_wstring(i + 1);
            levels[i].bullet = bullets[i % 3];
            levels[i].suffix = L"\uFE52";
            levels[i].marginLeft = std::to_wstring(0.5 + 0.25 * i);
        }
    }
};

bool IsStandardName(const std::wstring& name)
{
    return _wcsicmp(name.c_str(), L"Normal") == 0 || _wcsicmp(name.c_str(), L"Standard") == 0;
}

// A background colour: "#" and six hexadecimal digits give the digits, a value without "#" is kept
// whole, anything else is ignored.
void SetBackground(std::wstring& field, const wchar_t* value)
{
    if (!value[0])
        return;
    const wchar_t* hash = wcschr(value, L'#');
    if (!hash) {
        field = CutToNameLimit(value);
        return;
    }
    if (IsHexColorText(hash + 1))
        field.assign(hash + 1, 6);
}

// The number before the first 'i', else before the first 'c'.
std::wstring MarginNumber(const wchar_t* value)
{
    const wchar_t* cut = wcschr(value, L'i');
    if (!cut)
        cut = wcschr(value, L'c');
    return cut ? std::wstring(value, size_t(cut - value)) : CutToNameLimit(value);
}

bool ParseOdtLength(const wchar_t* text, float& points)
{
    while (*text == L' ' || *text == L'\t')
        ++text;
    const wchar_t* end = text;
    while ((*end >= L'0' && *end <= L'9') || (*end && wcschr(L"+-.Ee", *end)))
        ++end;
    if (end == text)
        return false;
    const double number = wcstod(std::wstring(text, size_t(end - text)).c_str(), nullptr);
    while (*end == L' ' || *end == L'\t')
        ++end;
    double factor = 0;
    if (!*end)
        factor = 1;
    else if (wcsncmp(end, L"pt", 2) == 0)
        factor = 1;
    else if (wcsncmp(end, L"mm", 2) == 0)
        factor = 0.03937007874015748 * 72;
    else if (wcsncmp(end, L"cm", 2) == 0)
        factor = 0.39370078740157477 * 72;
    else if (wcsncmp(end, L"km", 2) == 0)
        factor = 39370.07874015748 * 72;
    else if (wcsncmp(end, L"mi", 2) == 0)
        factor = 4561920;
    else if (end[0] == L'm')
        factor = 39.37007874015748 * 72;
    else if (wcsncmp(end, L"pc", 2) == 0)
        factor = 12;
    else if (wcsncmp(end, L"inch", 4) == 0)
        factor = 72;
    else if (wcscmp(end, L"ft") == 0)
        factor = 864;
    if (factor == 0)
        return false;
    points = float(number * factor);
    return true;
}

int IndentStepFromNumber(double x)
{
    if (x < 1.0)
        return 0;
    return x <= 1.5 ? 1 : x <= 2.0 ? 2 : x <= 2.5 ? 3 : x <= 3.0 ? 4 : x <= 3.5 ? 5 : 0;
}

class OdtReader {
public:
    OdtReader(ConvertedDocument& document, const wchar_t* outputExtension, LTaskContext* task)
            : m_out(document), m_document(document), m_task(task),
              m_outputExtension(outputExtension ? outputExtension : L"")
    {
        OdtReadStyle standard;
        standard.SetDefaults();
        m_styles.push_back(standard);
    }

    bool Read(const wchar_t* inputPath);

private:
    bool Stopping() const { return m_task && m_task->IsStopRequested(); }
    bool ReadPart(const wchar_t* path);
    void ReadStyle(const LXmlNode* element);
    void ReadTextBody(const LXmlNode* body);
    const OdtReadStyle* Find(const std::wstring& name) const;
    bool Resolve(const wchar_t* name, OdtReadStyle& result, const OdtReadStyle& enclosing) const;
    void Apply(const OdtReadStyle& style);
    void ReadParagraph(const LXmlNode* paragraph, const OdtReadStyle& enclosing);
    void ReadList(const LXmlNode* parent, const LXmlNode* list);
    int CountContinued(const wchar_t* id, const LXmlNode* firstSibling, int depth) const;
    void ReadListItems(const LXmlNode* list, int start, const wchar_t* styleName);
    void ReadTable(const LXmlNode* table);
    void ReadRow(const LXmlNode* row);
    void ReadFrame(const LXmlNode* frame);
    void AppendText(const std::wstring& text)
    {
        if (!text.empty())
            m_out.AppendText(text.c_str(), uint32_t(text.size()));
    }

    DocTokenAppender m_out;
    ConvertedDocument& m_document;
    LTaskContext* m_task;
    std::wstring m_outputExtension;
    wchar_t m_folder[kPathChars] = {};
    std::vector<OdtReadStyle> m_styles; // searched from the back: the newest of a name first

    std::wstring m_runBackground = L"transparent";
    bool m_sizeOn = false, m_boldOn = false, m_italicOn = false, m_underlineOn = false;
    bool m_positionOn = false, m_strikeOn = false, m_capitalsOn = false;
    bool m_paragraphStart = true, m_inListItem = false, m_inTable = false;
    int m_depth = 0, m_lastLevel = -1, m_indentStep = 0;
};

const OdtReadStyle* OdtReader::Find(const std::wstring& name) const
{
    if (name.empty())
        return nullptr;
    for (size_t i = m_styles.size(); i-- > 0;)
        if (_wcsicmp(m_styles[i].name.c_str(), name.c_str()) == 0)
            return &m_styles[i];
    return nullptr;
}

void OdtReader::ReadStyle(const LXmlNode* element)
{
    OdtReadStyle style;
    const std::wstring name = CutToNameLimit(OdtAttr(element, L"style:name"));
    const std::wstring parent = CutToNameLimit(OdtAttr(element, L"style:parent-style-name"));
    if (const OdtReadStyle* base = Find(parent)) {
        style = *base;
        style.parent = parent;
    } else if (IsStandardName(name)) {
        style.SetDefaults();
    }
    style.name = name;
    if (OdtAttr(element, L"style:list-style-name")[0])
        style.listStyle = CutToNameLimit(OdtAttr(element, L"style:list-style-name"));
    const wchar_t* family = OdtAttr(element, L"style:family");
    style.family = _wcsicmp(family, L"paragraph") == 0 ? 2 : _wcsicmp(family, L"text") == 0 ? 1 : 0;
    for (const LXmlNode* c = element->firstChild; c; c = c->next) {
        if (OdtIs(c, L"style:paragraph-properties")) {
            if (OdtAttr(c, L"fo:text-align")[0])
                style.alignment = CutToNameLimit(OdtAttr(c, L"fo:text-align"));
            if (OdtAttr(c, L"fo:margin-left")[0])
                style.marginLeft = MarginNumber(OdtAttr(c, L"fo:margin-left"));
            const wchar_t* height = OdtAttr(c, L"fo:line-height");
            if (wcschr(height, L'%'))
                style.lineHeight = int(wcstol(height, nullptr, 10));
            else if (wcschr(height, L'i'))
                style.lineHeight = int(wcstod(height, nullptr) * 5.2631578) * 100;
            SetBackground(style.paragraphBackground, OdtAttr(c, L"fo:background-color"));
        } else if (OdtIs(c, L"style:text-properties")) {
            std::wstring font = OdtAttr(c, L"style:font-name");
            if (font.empty())
                font = OdtAttr(c, L"fo:font-family");
            if (font.size() >= 3 && font.front() == L'\'' && font.back() == L'\'')
                font = font.substr(1, font.size() - 2);
            if (!font.empty())
                style.font = CutToNameLimit(font.c_str());
            float points = 0;
            if (ParseOdtLength(OdtAttr(c, L"fo:font-size"), points))
                style.size = points;
            const wchar_t* hash = wcschr(OdtAttr(c, L"fo:color"), L'#');
            if (hash && IsHexColorText(hash + 1))
                style.color.assign(hash + 1, 6);
            SetBackground(style.textBackground, OdtAttr(c, L"fo:background-color"));
            const wchar_t* weight = OdtAttr(c, L"fo:font-weight");
            if (weight[0])
                style.bold = _wcsicmp(weight, L"bold") == 0 ? 2 : 1;
            const wchar_t* slant = OdtAttr(c, L"fo:font-style");
            if (slant[0])
                style.italic = _wcsicmp(slant, L"italic") == 0 ? 2 : 1;
            const wchar_t* underline = OdtAttr(c, L"style:text-underline-style");
            if (underline[0])
                style.underline = _wcsicmp(underline, L"none") == 0 ? 1 : 2;
            const wchar_t* position = OdtAttr(c, L"style:text-position");
            float first = 0, second = 0;
            if (_wcsnicmp(position, L"super", 5) == 0)
                style.position = 1;
            else if (_wcsnicmp(position, L"sub", 3) == 0)
                style.position = 2;
            else if (swscanf(position, L"%f%% %f%%", &first, &second) == 2 && second < 75)
                style.position = first < -1 ? 2 : first > 1 ? 1 : style.position;
            const wchar_t* through = OdtAttr(c, L"style:text-line-through-style");
            if (through[0] && _wcsicmp(through, L"none") != 0) {
                style.strike = 1;
                const wchar_t* type = OdtAttr(c, L"style:text-line-through-type");
                if (_wcsicmp(type, L"double") == 0)
                    style.strike = 2;
                else if (_wcsicmp(type, L"none") == 0)
                    style.strike = 0;
            }
            if (_wcsicmp(OdtAttr(c, L"fo:font-variant"), L"small-caps") == 0)
                style.capitals = 1;
            else if (_wcsicmp(OdtAttr(c, L"fo:text-transform"), L"uppercase") == 0)
                style.capitals = 2;
        } else if (OdtIs(c, L"text:list-level-style-number") || OdtIs(c, L"text:list-level-style-bullet")) {
            const int level = int(wcstol(OdtAttr(c, L"text:level"), nullptr, 10));
            if (level < 1 || level > 9)
                continue;
            OdtReadLevel& entry = style.levels[level - 1];
            entry.levelNumber = CutToNameLimit(OdtAttr(c, L"text:level"));
            entry.suffix = CutToNameLimit(OdtAttr(c, L"style:num-suffix"));
            entry.bullet = CutToNameLimit(OdtAttr(c, L"text:bullet-char"));
            entry.numberFormat = CutToNameLimit(OdtAttr(c, L"style:num-format"));
            const LXmlNode* properties = c->firstChild;
            while (properties && !properties->name)
                properties = properties->next;
            if (properties) {
                entry.marginLeft = MarginNumber(OdtAttr(properties, L"text:space-before"));
                const LXmlNode* label = properties->firstChild;
                while (label && !label->name)
                    label = label->next;
                if (label && label->GetAttribute(L"fo:margin-left", nullptr))
                    entry.marginLeft = MarginNumber(OdtAttr(label, L"fo:margin-left"));
            }
        } else if (OdtIs(c, L"style:table-cell-properties")) {
            SetBackground(style.paragraphBackground, OdtAttr(c, L"fo:background-color"));
        }
    }
    if (!style.name.empty())
        m_styles.push_back(style);
}

bool OdtReader::Resolve(const wchar_t* name, OdtReadStyle& result, const OdtReadStyle& enclosing) const
{
    result = enclosing;
    const OdtReadStyle* found = Find(CutToNameLimit(name));
    if (!found)
        return false;
    if (IsStandardName(found->name))
        result.SetDefaults();
    // The ancestry, nearest first; it ends at 100 names, at a missing parent and on a cycle.
    std::vector<const OdtReadStyle*> chain;
    for (const OdtReadStyle* style = found; style && chain.size() < size_t(kOdtAncestry);) {
        bool seen = false;
        for (const OdtReadStyle* known : chain)
            seen = seen || _wcsicmp(known->name.c_str(), style->name.c_str()) == 0;
        if (seen)
            break;
        chain.push_back(style);
        if (style->parent.empty() || _wcsicmp(style->parent.c_str(), style->name.c_str()) == 0)
            break;
        style = Find(style->parent);
    }
    for (size_t i = chain.size(); i-- > 0;) {
        const OdtReadStyle& style = *chain[i];
        result.name = style.name;
        result.family = found->family;
        if (!style.alignment.empty())
            result.alignment = style.alignment;
        if (!style.marginLeft.empty())
            result.marginLeft = style.marginLeft;
        if (!style.paragraphBackground.empty())
            result.paragraphBackground = style.paragraphBackground;
        if (!style.font.empty())
            result.font = style.font;
        if (!style.color.empty())
            result.color = style.color;
        if (!style.textBackground.empty())
            result.textBackground = style.textBackground;
        if (style.size > 0)
            result.size = style.size;
        if (style.bold)
            result.bold = style.bold;
        if (style.underline)
            result.underline = style.underline;
        if (style.position)
            result.position = style.position;
        if (style.strike)
            result.strike = style.strike;
        if (style.capitals)
            result.capitals = style.capitals;
        if (style.italic)
            result.italic = style.italic;
        result.lineHeight = style.lineHeight;
        if (!style.listStyle.empty())
            result.listStyle = style.listStyle;
    }
    return true;
}

void OdtReader::Apply(const OdtReadStyle& style)
{
    if (style.family == 2) {
        if (!m_inListItem && !m_paragraphStart)
            m_out.Append(DocKind::ParagraphEnd);
        m_paragraphStart = false;
        if (!style.alignment.empty()) {
            const wchar_t* a = style.alignment.c_str();
            m_out.Append(_wcsicmp(a, L"center") == 0  ? DocKind::AlignCenter
                         : _wcsicmp(a, L"end") == 0   ? DocKind::AlignRight
                         : _wcsicmp(a, L"start") == 0 ? DocKind::AlignLeft
                                                      : DocKind::AlignJustify);
        }
        const bool divide =
                _wcsicmp(m_outputExtension.c_str(), L".pdf") == 0 || _wcsicmp(m_outputExtension.c_str(), L".rtf") == 0;
        m_out.AppendInt(DocKind::SpaceAfter, divide ? style.lineHeight / 100 : style.lineHeight);
        const double margin = style.marginLeft.empty() ? 0 : wcstod(style.marginLeft.c_str(), nullptr);
        m_indentStep = IndentStepFromNumber(margin);
        m_out.AppendInt(DocKind::LeftIndent, m_indentStep);
        if (!style.paragraphBackground.empty()) {
            if (_wcsicmp(style.paragraphBackground.c_str(), L"transparent") == 0)
                m_out.Append(DocKind::ShadingOff);
            else
                m_out.Append(DocKind::ShadingOn, MakeNamePayload(style.paragraphBackground.c_str(), m_out.Arena()));
        }
    }
    const wchar_t* font = style.font.empty() ? L"Times New Roman" : style.font.c_str();
    m_out.Append(DocKind::FontOn, MakeNamePair(font, font, m_out.Arena()));
    if (style.size > 0) {
        m_out.Append(DocKind::FontSizeOn, MakeNumberPayload(int32_t(std::lround(style.size * 2)), m_out.Arena()));
        m_sizeOn = true;
    } else if (m_sizeOn) {
        m_out.Append(DocKind::FontSizeOff);
        m_sizeOn = false;
    }
    const struct {
        int value;
        bool* on;
        int onKind, offKind;
    } toggles[] = {{style.bold, &m_boldOn, DocKind::BoldOn, DocKind::BoldOff},
                   {style.italic, &m_italicOn, DocKind::ItalicOn, DocKind::ItalicOff},
                   {style.underline, &m_underlineOn, DocKind::UnderlineOn, DocKind::UnderlineOff}};
    for (const auto& toggle : toggles) {
        if (toggle.value == 2 && !*toggle.on) {
            m_out.Append(toggle.onKind);
            *toggle.on = true;
        } else if (toggle.value != 2 && *toggle.on) {
            m_out.Append(toggle.offKind);
            *toggle.on = false;
        }
    }
    const struct {
        int value;
        bool* on;
        int kind;
    } levels[] = {{style.position, &m_positionOn, DocKind::VerticalPosition},
                  {style.strike, &m_strikeOn, DocKind::Strike},
                  {style.capitals, &m_capitalsOn, DocKind::Capitals}};
    for (const auto& level : levels) {
        if (level.value == 0) {
            if (*level.on) {
                m_out.AppendInt(level.kind, 0);
                *level.on = false;
            }
        } else {
            m_out.AppendInt(level.kind, level.value);
            *level.on = true;
        }
    }
    if (!style.color.empty())
        m_out.Append(DocKind::TextColorOn, MakeNamePayload(style.color.c_str(), m_out.Arena()));
    if (!style.textBackground.empty() && _wcsicmp(style.textBackground.c_str(), m_runBackground.c_str()) != 0) {
        if (_wcsicmp(style.textBackground.c_str(), L"transparent") == 0)
            m_out.Append(DocKind::HighlightOff);
        else
            m_out.Append(DocKind::RunShadingOn, MakeNamePayload(style.textBackground.c_str(), m_out.Arena()));
        m_runBackground = style.textBackground;
    }
    if (m_inTable && !style.paragraphBackground.empty()) {
        if (_wcsicmp(style.paragraphBackground.c_str(), L"transparent") == 0)
            m_out.Append(DocKind::ShadingOff);
        else
            m_out.Append(DocKind::ShadingOn, MakeNamePayload(style.paragraphBackground.c_str(), m_out.Arena()));
    }
}

void OdtReader::ReadFrame(const LXmlNode* frame)
{
    for (const LXmlNode* image = frame->firstChild; image; image = image->next) {
        if (!OdtIs(image, L"draw:image"))
            continue;
        wchar_t path[kPathChars];
        if (!ResolvePackageTarget(m_folder, m_folder, OdtAttr(image, L"xlink:href"), path) || !PathExists(path))
            continue;
        LBuffer bytes;
        wchar_t fileType[kPathChars];
        if (LoadPackagePicture(m_task, path, bytes, fileType) != 0)
            continue;
        auto* picture = new (std::nothrow) PicturePayload;
        if (!picture)
            return;
        picture->Init();
        picture->width = wcstod(OdtAttr(frame, L"svg:width"), nullptr);
        picture->height = wcstod(OdtAttr(frame, L"svg:height"), nullptr);
        CopyToBufferW(picture->fileType, fileType, kDocNameChars);
        if (!picture->SetBytes(bytes.data, bytes.size)) {
            DestroyPayload(picture);
            return;
        }
        m_out.Append(DocKind::Picture, picture);
    }
}

void OdtReader::ReadParagraph(const LXmlNode* paragraph, const OdtReadStyle& enclosing)
{
    OdtReadStyle resolved;
    const wchar_t* styleName = OdtAttr(paragraph, L"text:style-name");
    const bool found = Resolve(styleName, resolved, enclosing);
    if (found)
        Apply(resolved);
    if (!paragraph->firstChild) {
        if (!styleName[0])
            m_out.Append(DocKind::LineBreak);
        return;
    }
    for (const LXmlNode* c = paragraph->firstChild; c; c = c->next) {
        if (!c->name) {
            const wchar_t* text = c->text ? c->text : L"";
            if (text[0] == L'\n')
                ++text;
            AppendText(text);
        } else if (OdtIs(c, L"text:span")) {
            ReadParagraph(c, resolved);
            if (styleName[0]) {
                OdtReadStyle again = resolved;
                again.family = 1;
                Apply(again);
            }
        } else if (OdtIs(c, L"text:user-defined") || OdtIs(c, L"text:title") || OdtIs(c, L"text:index-body")) {
            AppendText(c->GetText());
        } else if (OdtIs(c, L"text:line-break")) {
            m_out.Append(DocKind::LineBreak);
        } else if (OdtIs(c, L"text:tab")) {
            m_out.Append(DocKind::Tab);
        } else if (OdtIs(c, L"text:s")) {
            long count = wcstol(OdtAttr(c, L"text:c"), nullptr, 10);
            if (count <= 0)
                count = 1;
            AppendText(std::wstring(size_t(count > 10000 ? 10000 : count), L' '));
        } else if (OdtIs(c, L"text:a")) {
            // A link's text, or its content when it holds markup.
            bool plain = true;
            for (const LXmlNode* inner = c->firstChild; inner; inner = inner->next)
                plain = plain && !inner->name;
            if (plain)
                AppendText(c->GetText());
            else
                ReadParagraph(c, resolved);
        } else if (OdtIs(c, L"draw:frame")) {
            ReadFrame(c);
        }
    }
}

int OdtReader::CountContinued(const wchar_t* id, const LXmlNode* firstSibling, int depth) const
{
    int count = 0;
    for (const LXmlNode* s = firstSibling; s && depth < kOdtAncestry; s = s->next) {
        if (!OdtIs(s, L"text:list") || wcscmp(OdtAttr(s, L"xml:id"), id) != 0)
            continue;
        for (const LXmlNode* item = s->firstChild; item; item = item->next)
            if (OdtIs(item, L"text:list-item"))
                ++count;
        const wchar_t* further = OdtAttr(s, L"text:continue-list");
        if (further[0] && wcscmp(further, id) != 0)
            count += CountContinued(further, firstSibling, depth + 1);
    }
    return count;
}

void OdtReader::ReadList(const LXmlNode* parent, const LXmlNode* list)
{
    const wchar_t* continued = OdtAttr(list, L"text:continue-list");
    const int start = continued[0] ? CountContinued(continued, parent->firstChild, 0) + 1 : 0;
    ReadListItems(list, start, OdtAttr(list, L"text:style-name"));
}

void OdtReader::ReadListItems(const LXmlNode* list, int start, const wchar_t* styleName)
{
    OdtReadStyle listStyle;
    listStyle.SetDefaults();
    if (styleName[0])
        if (const OdtReadStyle* named = Find(CutToNameLimit(styleName)))
            listStyle = *named;
    if (m_depth == 0) {
        m_out.Append(DocKind::ListBegin);
        m_lastLevel = -1;
    }
    for (const LXmlNode* item = list->firstChild; item; item = item->next) {
        if (!OdtIs(item, L"text:list-item"))
            continue;
        if (Stopping())
            break;
        bool first = true;
        for (const LXmlNode* c = item->firstChild; c; c = c->next) {
            if (OdtIs(c, L"text:p")) {
                if (first) {
                    first = false;
                    const OdtReadStyle* paragraphStyle = Find(CutToNameLimit(OdtAttr(c, L"text:style-name")));
                    std::wstring margin = listStyle.levels[m_depth < kOdtReadLevels ? m_depth : 0].marginLeft;
                    if (margin.empty() && paragraphStyle)
                        margin = paragraphStyle->marginLeft;
                    const int step = IndentStepFromNumber(margin.empty() ? 0 : wcstod(margin.c_str(), nullptr));
                    if (paragraphStyle && !paragraphStyle->listStyle.empty())
                        if (const OdtReadStyle* named = Find(paragraphStyle->listStyle))
                            listStyle = *named;
                    if (m_depth != m_lastLevel) {
                        if (m_depth > m_lastLevel) {
                            const OdtReadLevel& level = listStyle.levels[m_depth < kOdtReadLevels ? m_depth : 9];
                            const std::wstring& f = level.numberFormat;
                            const int format = f.empty()                ? kListBullet
                                               : f == L"a"              ? kListLowerLetter
                                               : f == L"A"              ? kListUpperLetter
                                               : f == L"I" || f == L"i" ? kListUpperRoman
                                                                        : kListDecimal;
                            std::wstring text;
                            if (!level.bullet.empty())
                                text = level.bullet;
                            else if (!f.empty() && !level.suffix.empty())
                                text = L"%" + level.levelNumber + level.suffix;
                            ListLevelDef def;
                            def.Init(text.c_str(), step + m_depth, start == 0 ? 1 : start, format);
                            m_out.Append(DocKind::ListLevelDefinition, MakeListLevelPayload(def));
                        }
                        m_out.AppendInt(DocKind::ListLevel, step + m_depth);
                        m_lastLevel = m_depth;
                    }
                    m_out.Append(DocKind::ListItem);
                }
                m_inListItem = true;
                ReadParagraph(c, listStyle);
                m_inListItem = false;
            } else if (OdtIs(c, L"text:list")) {
                if (m_depth >= kOdtAncestry)
                    continue;
                ++m_depth;
                const wchar_t* continued = OdtAttr(c, L"text:continue-list");
                const int innerStart = continued[0] ? CountContinued(continued, item->firstChild, 0) + 1 : 0;
                ReadListItems(c, innerStart, OdtAttr(c, L"text:style-name"));
            }
        }
    }
    if (m_depth == 0)
        m_out.Append(DocKind::ListEnd);
    else
        --m_depth;
}

void OdtReader::ReadRow(const LXmlNode* row)
{
    m_out.Append(DocKind::RowBegin);
    for (const LXmlNode* cell = row->firstChild; cell; cell = cell->next) {
        if (!OdtIs(cell, L"table:table-cell"))
            continue;
        m_out.Append(DocKind::CellBegin);
        if (const OdtReadStyle* style = Find(CutToNameLimit(OdtAttr(cell, L"table:style-name"))))
            Apply(*style);
        OdtReadStyle fresh;
        for (const LXmlNode* c = cell->firstChild; c; c = c->next) {
            if (OdtIs(c, L"text:p") || OdtIs(c, L"text:h"))
                ReadParagraph(c, fresh);
            else if (OdtIs(c, L"text:list"))
                ReadList(cell, c);
        }
        m_out.Append(DocKind::CellEnd);
    }
    m_out.Append(DocKind::RowEnd);
}

void OdtReader::ReadTable(const LXmlNode* table)
{
    if (_wcsicmp(m_outputExtension.c_str(), L".rtf") == 0 || _wcsicmp(m_outputExtension.c_str(), L".doc") == 0)
        m_out.Append(DocKind::ParagraphEnd);
    m_out.Append(DocKind::TableBegin);
    const bool outer = m_inTable;
    m_inTable = true;
    for (const LXmlNode* c = table->firstChild; c; c = c->next) {
        if (OdtIs(c, L"table:table-header-rows")) {
            for (const LXmlNode* row = c->firstChild; row; row = row->next)
                if (OdtIs(row, L"table:table-row"))
                    ReadRow(row);
        } else if (OdtIs(c, L"table:table-row")) {
            ReadRow(c);
        }
    }
    m_out.Append(DocKind::TableEnd);
    m_inTable = outer;
}

void OdtReader::ReadTextBody(const LXmlNode* body)
{
    const OdtReadStyle fresh;
    for (const LXmlNode* c = body->firstChild; c; c = c->next) {
        if (Stopping())
            return;
        if (OdtIs(c, L"text:list")) {
            ReadList(body, c);
        } else if (OdtIs(c, L"text:p") || OdtIs(c, L"text:h")) {
            ReadParagraph(c, fresh);
        } else if (OdtIs(c, L"table:table")) {
            ReadTable(c);
        } else if (OdtIs(c, L"text:soft-page-break")) {
            m_out.Append(DocKind::PageBreak);
        } else if (OdtIs(c, L"text:section")) {
            ReadTextBody(c);
        } else if (OdtIs(c, L"text:table-of-content")) {
            for (const LXmlNode* index = c->firstChild; index; index = index->next)
                if (OdtIs(index, L"text:index-body"))
                    for (const LXmlNode* p = index->firstChild; p; p = p->next)
                        if (OdtIs(p, L"text:p"))
                            ReadParagraph(p, fresh);
        }
    }
}

bool OdtReader::ReadPart(const wchar_t* path)
{
    LXmlNode root;
    wchar_t error[260] = {};
    const int loaded = root.LoadFromFile(path, error, m_task);
    if (loaded == 1)
        return true;
    if (loaded != 0 || error[0]) {
        if (m_task)
            m_task->ReportError(error[0] ? error : L"The document part could not be read.");
        return false;
    }
    for (const LXmlNode* top = root.firstChild; top; top = top->next) {
        if (OdtIs(top, L"office:document-content")) {
            for (const LXmlNode* c = top->firstChild; c; c = c->next) {
                if (OdtIs(c, L"office:automatic-styles")) {
                    for (const LXmlNode* s = c->firstChild; s && !Stopping(); s = s->next)
                        if (OdtIs(s, L"style:style") || OdtIs(s, L"text:list-style"))
                            ReadStyle(s);
                } else if (OdtIs(c, L"office:body")) {
                    for (const LXmlNode* text = c->firstChild; text; text = text->next)
                        if (OdtIs(text, L"office:text"))
                            ReadTextBody(text);
                }
            }
        } else if (OdtIs(top, L"office:document-styles")) {
            for (const LXmlNode* c = top->firstChild; c; c = c->next)
                if (OdtIs(c, L"office:styles") || OdtIs(c, L"office:automatic-styles"))
                    for (const LXmlNode* s = c->firstChild; s && !Stopping(); s = s->next)
                        if (OdtIs(s, L"style:style") || OdtIs(s, L"text:list-style"))
                            ReadStyle(s);
        }
    }
    return true;
}

bool OdtReader::Read(const wchar_t* inputPath)
{
    FreeTokenList(m_document.tokens);
    m_out.MoveToEnd();
    if (!CreateUniqueTempFolder(m_folder))
        return false;
    bool ok = UnpackPackage(inputPath, m_folder, m_task) == 0;
    // Only the styles part and then the content part are XML to read; the styles come first.
    for (const wchar_t* part : {L"styles.xml", L"content.xml"}) {
        wchar_t path[kPathChars];
        JoinPath(path, m_folder, part);
        if (ok && PathExists(path))
            ok = ReadPart(path);
    }
    DeleteFolderRecursive(m_folder);
    return ok;
}

} // namespace

bool ReadOdtDocument(const wchar_t* inputPath, ConvertedDocument& document, const wchar_t* outputExtension,
                     LTaskContext* task)
{
    OdtReader reader(document, outputExtension, task);
    return reader.Read(inputPath);
}
