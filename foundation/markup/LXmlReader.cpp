// The forgiving XML reader behind LXmlNode::Parse and LXmlNode::LoadFromFile.
//
// It is not validating: an error ends only the element in which it occurs and the parent goes on, so a
// damaged document yields as much of the tree as could be read. The first error is kept, with the line
// and column where it was found.
#include "foundation/markup/LXmlNode.h"

#include <cstring>
#include <cwchar>
#include <new>

#include "foundation/text/LFormat.h"
#include "foundation/memory/LMemory.h"
#include "foundation/threads/LTaskContext.h"

namespace {

const wchar_t kErrorEntity[] =
        L"Strings starting with an ampersand (&) must end with a semicolon (;). Either replace the '&' with "
        L"'&amp;' or add a ';' at the end of the control string.";
const wchar_t kErrorUnterminatedAtEnd[] =
        L"(EOF) Element <%s> should be terminated with </%s>. Check you have terminated your element properly.";
const wchar_t kErrorNoClosingBracket[] = L"Tag <%s> does not have a closing '>'";
const wchar_t kErrorMisplacedOpen[] = L"Misplaced < without name. Use &lt; instead of < if appropriate.";
const wchar_t kErrorMisplacedClose[] = L"Misplaced </%s> which does not match a <%s>.";
const wchar_t kErrorWrongClose[] =
        L"Element <%s> should be terminated with </%s>, was with %s. Check you have terminated your element "
        L"properly.";
const wchar_t kErrorTooDeep[] = L"Elements are nested too deeply.";
const wchar_t kErrorMemory[] = L"Not enough memory to read the document.";

// The position moves this many characters between two stop checks.
constexpr size_t kStopCheckInterval = 512;
// Longest entity name between "&" and ";".
constexpr int kMaxEntityLength = 23;

wchar_t* CopyUnits(const wchar_t* units, uint32_t count)
{
    auto* copy = static_cast<wchar_t*>(LMalloc((size_t(count) + 1) * sizeof(wchar_t)));
    if (copy) {
        std::memcpy(copy, units, size_t(count) * sizeof(wchar_t));
        copy[count] = 0;
    }
    return copy;
}

bool IsNameEnd(wchar_t c)
{
    return c == '\t' || c == '\n' || c == ' ' || c == '/' || c == '=' || c == '>';
}

} // namespace

// The parser's cursor: position, line and column over the text, the caller's error buffer and an
// optional task context.
class XmlTextReader {
public:
    XmlTextReader(const wchar_t* source, wchar_t* error, LTaskContext* task)
            : source(source ? source : L""), error(error), task(task)
    {}

    void ParseContent(LXmlNode& node, int depth);
    bool Stopped() const { return stopped; }

private:
    // The character at the position, advancing; CR, LF, CR LF and LF CR come out as one LF. At the end
    // it returns 0 and stays.
    wchar_t Next()
    {
        wchar_t c = source[position];
        if (c == 0)
            return 0;
        ++position;
        if (c == '\r' || c == '\n') {
            wchar_t d = source[position];
            if ((d == '\r' || d == '\n') && d != c)
                ++position;
            ++line;
            column = 1;
            return '\n';
        }
        ++column;
        return c;
    }
    wchar_t Peek() const { return source[position]; }

    void ReportError(const wchar_t* message);
    void ReportErrorF(const wchar_t* format, const wchar_t* a, const wchar_t* b, const wchar_t* c = nullptr);
    int ReadEntity(wchar_t out[2]);
    wchar_t ReadNameToken(wchar_t name[260], bool instruction = false);
    wchar_t ReadAttributeValue(LString& value, bool instruction);
    // Inside a processing instruction only "?>" ends the tag: a ">" met there is plain text unless the
    // character before it is "?".
    bool IsPlainInInstruction(wchar_t c) const { return c == '>' && source[position - 2] != '?'; }
    LXmlNode* ParseElement(const wchar_t* tagName, wchar_t ended, const LXmlNode& parent, int depth);
    void ReadSpecialContent(LXmlNode& node, wchar_t ended);
    bool ReadAttributes(LXmlNode& node, wchar_t ended, bool& empty);

    const wchar_t* source;
    wchar_t* error;
    size_t position = 0;
    int line = 1;
    int column = 1;
    LTaskContext* task;
    size_t lastStopCheck = 0;
    bool stopped = false; // a stop request ended the parse
    bool aborted = false; // nesting too deep or out of memory ended the parse
    // Scratch shared by all levels: text is always turned into a node before a child element is read,
    // so one buffer serves every element; attribute values are read one at a time.
    LString text;
    LString value;
};

void XmlTextReader::ReportError(const wchar_t* message)
{
    if (!error || error[0])
        return;
    FormatToBuffer(error, L"Ln %d, Col %d: %s", line, column, message);
}

void XmlTextReader::ReportErrorF(const wchar_t* format, const wchar_t* a, const wchar_t* b, const wchar_t* c)
{
    if (!error || error[0])
        return;
    wchar_t message[260];
    FormatToBuffer(message, format, a, b, c);
    ReportError(message);
}

// After "&": decodes the entity up to ";" into one or two UTF-16 units and returns their count; 0 for
// an entity that gives no text.
int XmlTextReader::ReadEntity(wchar_t out[2])
{
    wchar_t entity[kMaxEntityLength + 1];
    int n = 0;
    for (;;) {
        wchar_t c = Peek();
        if (c == ';') {
            Next();
            break;
        }
        if (c == 0 || c == '\t' || c == '\n' || c == '\r' || c == ' ' || n == kMaxEntityLength) {
            ReportError(kErrorEntity);
            return 0;
        }
        entity[n++] = Next();
    }
    entity[n] = 0;

    static const struct {
        const wchar_t* name;
        wchar_t unit;
    } kNamed[] = {{L"amp", '&'}, {L"lt", '<'}, {L"gt", '>'}, {L"quot", '"'}, {L"apos", '\''}};
    for (const auto& named : kNamed) {
        if (std::wcscmp(entity, named.name) == 0) {
            out[0] = named.unit;
            return 1;
        }
    }
    if (entity[0] != '#') {
        out[0] = '&'; // an unknown name gives the ampersand alone
        return 1;
    }
    uint32_t code = 0;
    if (entity[1] == 'x' || entity[1] == 'X') {
        for (const wchar_t* p = entity + 2; *p; ++p) {
            int digit = (*p >= '0' && *p <= '9')   ? *p - '0'
                        : (*p >= 'a' && *p <= 'f') ? *p - 'a' + 10
                        : (*p >= 'A' && *p <= 'F') ? *p - 'A' + 10
                                                   : -1;
            if (digit >= 0 && code <= 0x10FFFF)
                code = code * 16 + uint32_t(digit);
        }
    } else {
        for (const wchar_t* p = entity + 1; *p; ++p) {
            if (*p >= '0' && *p <= '9' && code <= 0x10FFFF)
                code = code * 10 + uint32_t(*p - '0');
        }
    }
    // A character reference beyond the 16-bit range becomes a surrogate pair; code 0 would end the text
    // and gives nothing.
    if (code == 0)
        return 0;
    if (code > 0x10FFFF) {
        out[0] = 0xFFFD;
        return 1;
    }
    if (code >= 0x10000) {
        out[0] = wchar_t(0xD800 + ((code - 0x10000) >> 10));
        out[1] = wchar_t(0xDC00 + (code & 0x3FF));
        return 2;
    }
    out[0] = wchar_t(code);
    return 1;
}

// Reads a tag or attribute name (at most 259 characters kept) up to, outside quotes, the end of the
// text, a tab, a line break, a blank, "/", "=" or ">"; returns that character. Quotes are not stored.
// "!--", "!DOCTYPE" and "![CDATA[" end the token at once (it then returns a blank). Within a processing
// instruction (or its name) a ">" not preceded by "?" belongs to the token.
wchar_t XmlTextReader::ReadNameToken(wchar_t name[260], bool instruction)
{
    int n = 0;
    wchar_t quote = 0;
    for (;;) {
        wchar_t c = Next();
        if (c == 0)
            break;
        if (quote) {
            if (c == quote) {
                quote = 0;
                continue;
            }
        } else if (IsNameEnd(c) && !((instruction || (n && name[0] == '?')) && IsPlainInInstruction(c))) {
            name[n] = 0;
            return c;
        } else if (c == '"' || c == '\'') {
            quote = c;
            continue;
        }
        if (c == '&') {
            wchar_t units[2];
            if (ReadEntity(units) == 0)
                continue;
            c = units[0];
        }
        if (n < 259)
            name[n++] = c;
        if ((n == 3 && std::wcsncmp(name, L"!--", 3) == 0) ||
            (n == 8 && (std::wcsncmp(name, L"!DOCTYPE", 8) == 0 || std::wcsncmp(name, L"![CDATA[", 8) == 0))) {
            name[n] = 0;
            return ' ';
        }
    }
    name[n] = 0;
    return 0;
}

// Reads an attribute value as a name token, but whole entities are kept and reading goes on unquoted
// after a closing quote (name="a"b gives "ab"). Returns the character that ended it.
wchar_t XmlTextReader::ReadAttributeValue(LString& value, bool instruction)
{
    wchar_t quote = 0;
    for (;;) {
        wchar_t c = Next();
        if (c == 0)
            return 0;
        if (quote) {
            if (c == quote) {
                quote = 0;
                continue;
            }
        } else if (IsNameEnd(c) && !(instruction && IsPlainInInstruction(c))) {
            return c;
        } else if (c == '"' || c == '\'') {
            quote = c;
            continue;
        }
        if (c == '&') {
            wchar_t units[2];
            int count = ReadEntity(units);
            value.AppendUnits(units, uint32_t(count));
            continue;
        }
        value.AppendChar(c);
    }
}

// The content of "!" nodes is read raw up to "]]>" (CDATA), "-->" (comment) or, for the others, a ">"
// outside square brackets; it becomes one text child.
void XmlTextReader::ReadSpecialContent(LXmlNode& node, wchar_t ended)
{
    bool cdata = std::wcscmp(node.name, L"![CDATA[") == 0;
    bool comment = std::wcscmp(node.name, L"!--") == 0;
    LString content;
    if (cdata || comment || ended != '>') {
        int brackets = 0;
        for (;;) {
            wchar_t c = Next();
            if (c == 0) {
                ReportErrorF(kErrorUnterminatedAtEnd, node.name, node.name);
                break;
            }
            content.AppendChar(c);
            const wchar_t* tail = content.characters + content.length;
            if (cdata || comment) {
                if (content.length >= 3 && tail[-1] == '>' && tail[-2] == (cdata ? ']' : '-') && tail[-3] == tail[-2]) {
                    content.length -= 3;
                    break;
                }
            } else if (c == '[') {
                ++brackets;
            } else if (c == ']' && brackets > 0) {
                --brackets;
            } else if (c == '>' && brackets == 0) {
                content.length -= 1;
                break;
            }
        }
    }
    LXmlNode* child = new (std::nothrow) LXmlNode;
    if (child) {
        child->text = CopyUnits(content.Text(), content.length);
        if (child->text) {
            child->keepWhitespace = node.keepWhitespace;
            node.firstChild = child;
        } else {
            delete child;
        }
    }
}

// Reads the attributes up to ">"; false when the text ends first. A "/" marks the element empty.
bool XmlTextReader::ReadAttributes(LXmlNode& node, wchar_t ended, bool& empty)
{
    const bool instruction = node.name[0] == '?';
    wchar_t c = ended;
    wchar_t attributeName[260];
    for (;;) {
        if (c == '>')
            return true;
        if (c == 0)
            return false;
        if (c == '/') {
            empty = true;
            c = Next();
            if (instruction && IsPlainInInstruction(c))
                c = ' '; // "/>" does not end an instruction
            continue;
        }
        // After a blank (or a stray "="): an attribute, or nothing for a run of blanks.
        c = ReadNameToken(attributeName, instruction);
        bool hasValue = false;
        if (c == ' ' && Peek() == '=')
            c = Next();
        value.length = 0;
        if (value.characters)
            value.characters[0] = 0;
        if (c == '=') {
            if (Peek() == ' ')
                Next();
            c = ReadAttributeValue(value, instruction);
            hasValue = true;
        }
        // The last attribute of an instruction must not keep the "?" of "?>" (nor be that "?" alone).
        if (instruction && c == '>' && !hasValue) {
            size_t n = std::wcslen(attributeName);
            if (n && attributeName[n - 1] == '?')
                attributeName[n - 1] = 0;
        }
        if (!attributeName[0])
            continue;
        if (_wcsicmp(attributeName, L"xml:space") == 0) {
            node.keepWhitespace = 1;
            continue;
        }
        if (c == '>' && value.length && value.characters[value.length - 1] == '?')
            value.characters[--value.length] = 0;
        if (!node.SetAttribute(attributeName, value.Text()))
            aborted = true;
    }
}

LXmlNode* XmlTextReader::ParseElement(const wchar_t* tagName, wchar_t ended, const LXmlNode& parent, int depth)
{
    if (depth > kXmlMaxDepth) {
        ReportError(kErrorTooDeep);
        aborted = true;
        return nullptr;
    }
    // An instruction's name followed directly by "?>" ends with that "?": it is no part of the name.
    wchar_t trimmed[260];
    if (tagName[0] == '?' && ended == '>') {
        size_t n = std::wcslen(tagName);
        if (n > 1 && tagName[n - 1] == '?') {
            std::wmemcpy(trimmed, tagName, n - 1);
            trimmed[n - 1] = 0;
            tagName = trimmed;
        }
    }
    LXmlNode* node = new (std::nothrow) LXmlNode;
    if (!node || !node->SetName(tagName)) {
        delete node;
        ReportError(kErrorMemory);
        aborted = true;
        return nullptr;
    }
    node->keepWhitespace = parent.keepWhitespace;
    if (tagName[0] == '!') {
        ReadSpecialContent(*node, ended);
        return node;
    }
    bool empty = false;
    if (!ReadAttributes(*node, ended, empty)) {
        ReportErrorF(kErrorNoClosingBracket, tagName, nullptr);
        return node;
    }
    if (!empty && tagName[0] != '?' && !aborted)
        ParseContent(*node, depth);
    return node;
}

void XmlTextReader::ParseContent(LXmlNode& node, int depth)
{
    const bool isDocument = node.name == nullptr;
    LXmlNode* last = node.firstChild;
    while (last && last->next)
        last = last->next;
    auto append = [&](LXmlNode* child) {
        if (last)
            last->next = child;
        else
            node.firstChild = child;
        last = child;
    };

    text.length = 0;
    // Before a child element is added, and at the end, the collected text becomes a text node: trimmed
    // of control characters unless whitespace is kept, dropped when empty.
    auto flushText = [&] {
        const wchar_t* begin = text.Text();
        const wchar_t* end = begin + text.length;
        if (!node.keepWhitespace) {
            while (begin < end && *begin >= 1 && *begin <= 31)
                ++begin;
            while (end > begin && end[-1] >= 1 && end[-1] <= 31)
                --end;
        }
        if (end > begin) {
            LXmlNode* child = new (std::nothrow) LXmlNode;
            if (child) {
                child->text = CopyUnits(begin, uint32_t(end - begin));
                child->keepWhitespace = node.keepWhitespace;
                if (child->text)
                    append(child);
                else
                    delete child;
            }
        }
        if (text.characters) {
            text.length = 0;
            text.characters[0] = 0;
        }
    };

    wchar_t name[260];
    for (;;) {
        if (position - lastStopCheck >= kStopCheckInterval) {
            lastStopCheck = position;
            if (task && task->IsStopRequested()) {
                stopped = true;
                flushText();
                return;
            }
        }
        // Plain text runs are taken whole.
        const wchar_t* run = source + position;
        const wchar_t* p = run;
        while (*p && *p != '<' && *p != '&' && *p != '\r' && *p != '\n')
            ++p;
        if (p != run) {
            uint32_t count = uint32_t(p - run);
            text.AppendUnits(run, count);
            position += count;
            column += int(count);
            continue;
        }

        wchar_t c = Next();
        if (c == 0) {
            if (!isDocument)
                ReportErrorF(kErrorUnterminatedAtEnd, node.name, node.name);
            flushText();
            return;
        }
        if (c == '\n') {
            text.AppendChar('\n');
            continue;
        }
        if (c == '&') {
            wchar_t units[2];
            int count = ReadEntity(units);
            text.AppendUnits(units, uint32_t(count));
            continue;
        }

        // c is "<".
        if (Peek() == '/') {
            Next();
            wchar_t ended = ReadNameToken(name);
            while (ended != '>' && ended != 0)
                ended = Next();
            flushText();
            if (!isDocument && std::wcscmp(name, node.name) == 0)
                return;
            if (isDocument)
                ReportErrorF(kErrorMisplacedClose, name, name);
            else
                ReportErrorF(kErrorWrongClose, node.name, node.name, name);
            return;
        }
        wchar_t ended = ReadNameToken(name);
        if (!name[0]) {
            ReportError(kErrorMisplacedOpen);
            flushText();
            return;
        }
        flushText();
        LXmlNode* child = ParseElement(name, ended, node, depth + 1);
        if (child)
            append(child);
        if (stopped || aborted)
            return;
    }
}

void LXmlNode::Parse(const wchar_t* source, wchar_t* error)
{
    Parse(source, error, nullptr);
}

bool LXmlNode::Parse(const wchar_t* source, wchar_t* error, LTaskContext* task)
{
    if (error)
        error[0] = 0;
    XmlTextReader reader(source, error, task);
    reader.ParseContent(*this, 0);
    return !reader.Stopped();
}
