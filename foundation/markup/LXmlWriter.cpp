// Writing an LXmlNode tree as UTF-8: indented with tabs and CR LF line ends, or compact.
#include "foundation/markup/LXmlNode.h"

#include <cwchar>

#include "foundation/text/StringConvert.h"

namespace {

class XmlWriter {
public:
    XmlWriter(LByteString& output, bool compact) : m_out(output), m_compact(compact) {}

    bool WriteNode(const LXmlNode& node, int level);

private:
    bool WriteText(const wchar_t* text);
    void PutUtf8(const wchar_t* text, uint32_t count, bool escape);
    void PutRaw(const char* bytes) { m_out.Append(bytes); }
    void PutTabs(int level)
    {
        for (int i = 0; i < level; ++i)
            m_out.AppendChar('\t');
    }
    void PutLineEnd() { m_out.AppendBytes("\r\n", 2); }
    bool IsContentText(const wchar_t* text) const;

    LByteString& m_out;
    LByteString m_utf8; // scratch for one converted text
    bool m_compact;
};

bool IsBlankOrBreak(wchar_t c)
{
    return c == '\t' || c == '\n' || c == '\r' || c == ' ';
}

// Converts count units of text to UTF-8 and appends them, escaping the double quote, the ampersand
// and the angle brackets when asked.
void XmlWriter::PutUtf8(const wchar_t* text, uint32_t count, bool escape)
{
    if (!count)
        return;
    // Plain ASCII, by far the most common text in markup, is its own UTF-8: written unit by unit
    // without the conversion call.
    uint32_t ascii = 0;
    while (ascii < count && text[ascii] < 0x80)
        ++ascii;
    if (ascii == count) {
        for (uint32_t i = 0; i < count; ++i) {
            const char c = static_cast<char>(text[i]);
            if (escape && (c == '"' || c == '&' || c == '<' || c == '>')) {
                m_out.Append(c == '"' ? "&quot;" : c == '&' ? "&amp;" : c == '<' ? "&lt;" : "&gt;");
                continue;
            }
            // Runs of plain characters go in one append.
            uint32_t end = i;
            while (end < count &&
                   (!escape || (text[end] != '"' && text[end] != '&' && text[end] != '<' && text[end] != '>')))
                ++end;
            char run[256];
            uint32_t at = i;
            while (at < end) {
                const uint32_t n = end - at < sizeof(run) ? end - at : static_cast<uint32_t>(sizeof(run));
                for (uint32_t k = 0; k < n; ++k)
                    run[k] = static_cast<char>(text[at + k]);
                m_out.AppendBytes(run, n);
                at += n;
            }
            i = end - 1;
        }
        return;
    }
    WideToUtf8String(m_utf8, text, count);
    if (!escape) {
        m_out.AppendBytes(m_utf8.characters, m_utf8.length);
        return;
    }
    const char* p = m_utf8.characters;
    const char* end = p + m_utf8.length;
    while (p < end) {
        const char* run = p;
        while (p < end && *p != '"' && *p != '&' && *p != '<' && *p != '>')
            ++p;
        m_out.AppendBytes(run, uint32_t(p - run));
        if (p == end)
            break;
        switch (*p++) {
        case '"':
            m_out.AppendBytes("&quot;", 6);
            break;
        case '&':
            m_out.AppendBytes("&amp;", 5);
            break;
        case '<':
            m_out.AppendBytes("&lt;", 4);
            break;
        default:
            m_out.AppendBytes("&gt;", 4);
            break;
        }
    }
}

// Whether a text child makes an element non-empty: any character but blanks and line breaks when
// indenting; any character at all when compact.
bool XmlWriter::IsContentText(const wchar_t* text) const
{
    if (!text)
        return false;
    if (m_compact)
        return text[0] != 0;
    for (; *text; ++text) {
        if (!IsBlankOrBreak(*text))
            return true;
    }
    return false;
}

bool XmlWriter::WriteText(const wchar_t* text)
{
    if (!IsContentText(text))
        return false;
    if (m_compact) {
        PutUtf8(text, uint32_t(std::wcslen(text)), true);
        return true;
    }
    // Line by line; every line break (CR, LF, CR LF or LF CR) is written as CR LF.
    const wchar_t* p = text;
    for (;;) {
        const wchar_t* line = p;
        while (*p && *p != '\r' && *p != '\n')
            ++p;
        PutUtf8(line, uint32_t(p - line), true);
        if (!*p)
            break;
        wchar_t first = *p++;
        if ((*p == '\r' || *p == '\n') && *p != first)
            ++p;
        PutLineEnd();
    }
    return true;
}

bool XmlWriter::WriteNode(const LXmlNode& node, int level)
{
    if (!node.name) {
        if (node.text)
            return WriteText(node.text);
        // A document node writes its children.
        bool wrote = false;
        for (const LXmlNode* child = node.firstChild; child; child = child->next)
            wrote |= WriteNode(*child, level);
        return wrote;
    }

    const wchar_t* name = node.name;
    if (!m_compact && level > 0)
        PutTabs(level);
    m_out.AppendChar('<');
    PutUtf8(name, uint32_t(std::wcslen(name)), false);

    if (name[0] == '!') {
        for (const LXmlNode* child = node.firstChild; child; child = child->next) {
            if (child->text)
                PutUtf8(child->text, uint32_t(std::wcslen(child->text)), false);
        }
    } else {
        bool declaration = std::wcscmp(name, L"?xml") == 0;
        if (declaration) {
            const wchar_t* version = node.GetAttribute(L"version", L"");
            if (version[0]) {
                PutRaw(" version=\"");
                PutUtf8(version, uint32_t(std::wcslen(version)), true);
                m_out.AppendChar('"');
            }
        }
        for (const LXmlAttribute* attribute = node.attributes; attribute; attribute = attribute->next) {
            const wchar_t* key = attribute->name;
            if (declaration && _wcsicmp(key, L"version") == 0)
                continue;
            m_out.AppendChar(' ');
            PutUtf8(key, uint32_t(std::wcslen(key)), false);
            PutRaw("=\"");
            const wchar_t* value = attribute->value;
            // The bytes written are UTF-8 whatever the document was read from: say so.
            if (declaration && _wcsicmp(key, L"encoding") == 0 && _wcsicmp(value, L"UTF-8") != 0)
                value = L"UTF-8";
            PutUtf8(value, uint32_t(std::wcslen(value)), true);
            m_out.AppendChar('"');
        }

        bool childElement = false, content = false;
        for (const LXmlNode* child = node.firstChild; child; child = child->next) {
            if (child->name)
                childElement = content = true;
            else if (IsContentText(child->text))
                content = true;
        }
        if (content) {
            m_out.AppendChar('>');
            if (!m_compact && childElement && level >= 0)
                PutLineEnd();
            for (const LXmlNode* child = node.firstChild; child; child = child->next)
                WriteNode(*child, level < 0 ? -1 : level + 1);
            if (!m_compact && childElement && level > 0)
                PutTabs(level);
            PutRaw("</");
            PutUtf8(name, uint32_t(std::wcslen(name)), false);
            m_out.AppendChar('>');
            if (!m_compact)
                PutLineEnd();
            return true;
        }
    }

    if (name[0] == '?')
        PutRaw("?>");
    else if (std::wcscmp(name, L"!--") == 0)
        PutRaw("-->");
    else if (std::wcscmp(name, L"![CDATA[") == 0)
        PutRaw("]]>");
    else if (name[0] == '!')
        PutRaw(">");
    else
        PutRaw("/>");
    if (!m_compact && level >= 0)
        PutLineEnd();
    return true;
}

} // namespace

bool LXmlNode::WriteIndented(LByteString& output, int level) const
{
    XmlWriter writer(output, false);
    return writer.WriteNode(*this, level);
}

void LXmlNode::WriteCompact(LByteString& output) const
{
    XmlWriter writer(output, true);
    writer.WriteNode(*this, 0);
}

bool LXmlNode::SaveChildren(HANDLE file) const
{
    LByteString buffer;
    XmlWriter writer(buffer, false);
    for (const LXmlNode* child = firstChild; child; child = child->next)
        writer.WriteNode(*child, -1);
    const char* p = buffer.characters;
    uint32_t left = buffer.length;
    while (left) {
        DWORD written = 0;
        if (!WriteFile(file, p, left, &written, nullptr) || written == 0)
            return false;
        p += written;
        left -= written;
    }
    return true;
}
