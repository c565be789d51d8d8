// LXmlNode: the program's small XML document model, with a forgiving reader that keeps the first error
// with its line and column, and writers that produce UTF-8, indented with tabs or compact.
//
// A node is an element (it has a name), a text node (it has a text), or a special node whose name
// begins with "?" (processing instruction, such as "?xml") or "!" ("!--" comment, "![CDATA[" section,
// "!DOCTYPE"); special "!" nodes hold their raw content as one text child. The node parsing starts on
// is the document node: no name, the top-level nodes as children. There are no namespaces, no DTD
// processing and no entity declarations.
//
// The nodes, names, texts and attributes the reader makes live in a block arena owned by the node that
// Parse or LoadFromFile was called on (kept beside it, XmlNodeArenas.h), and freed with it (by Clear or
// its destruction): a parsed node is
// valid as long as that node is, and is never deleted on its own. Parsed element and attribute names
// of one spelling, short attribute values (up to 6 units) and texts of blanks alone, share one copy: texts are only ever replaced, never written into. Nodes made by hand are heap nodes
// that their parent deletes; both kinds may be edited and mixed freely within one tree.
#pragma once

#include <windows.h>

#include <cstdint>

#include "foundation/text/LByteString.h"
#include "foundation/text/LString.h"

class LTaskContext;
class LXmlNode;

// Deepest element nesting the reader accepts; deeper input ends the parse with an error.
constexpr int kXmlMaxDepth = 256;

// Walks the children of one name, in order.
class LXmlChildIterator {
public:
    LXmlNode* current = nullptr;
    const wchar_t* name = nullptr;

    // Moves to the next child of the same name; false (current null) at the end.
    bool NextNamed();
};

// One attribute of an element; an element's attributes are listed in the ordinal order of their names.
// One made by hand is one heap block holding the record and then both texts (its name right after the
// record, which tells it apart); one the reader made lives in a document's arena with its texts.
struct LXmlAttribute {
    LXmlAttribute* next;
    wchar_t* name;
    wchar_t* value; // "" for an attribute without a value

    bool OnHeap() const { return name == reinterpret_cast<const wchar_t*>(this + 1); }
};

// Which parts of a node live in a document's arena (LXmlNode::placement).
enum : uint8_t {
    kXmlNodeInArena = 1,
    kXmlNameInArena = 2,
    kXmlTextInArena = 4,
    kXmlOwnsArena = 8, // parsing into this node made an arena (XmlArenaOf)
};

class LXmlNode {
public:
    LXmlNode* next = nullptr;            // next sibling, owned by the parent's child list
    uint8_t keepWhitespace = 0;          // 1 keeps text as read; 0 trims codes 1..31 at both ends
    uint8_t placement = 0;               // kXml...InArena bits
    LXmlAttribute* attributes = nullptr; // null until the first attribute; names in ordinal order
    LXmlNode* firstChild = nullptr;
    wchar_t* name = nullptr; // null for a text node (and the document node)
    wchar_t* text = nullptr; // null for an element

    LXmlNode() = default;
    ~LXmlNode();
    LXmlNode(const LXmlNode&) = delete;
    // Frees what this node held and makes it a deep copy of other.
    LXmlNode& operator=(const LXmlNode& other);

    // The attribute's value; defaultText when absent, "" when present without a value.
    const wchar_t* GetAttribute(const wchar_t* attributeName, const wchar_t* defaultText) const;
    bool SetAttribute(const wchar_t* attributeName, const wchar_t* value);
    // Formats with the in-house formatter into at most 259 characters and sets the attribute.
    bool SetAttributeFormat(const wchar_t* attributeName, const wchar_t* format, ...);
    bool SetName(const wchar_t* newName);
    // Deletes all children and appends one text node (with this node's whitespace flag).
    bool SetText(const wchar_t* newText);
    // Appends a new text node (whitespace flag 1).
    bool AppendText(const wchar_t* newText);
    // Links node as the last child; it takes this node's whitespace flag.
    void AppendChild(LXmlNode* node);
    bool HasNameOrText() const { return name || text; }
    // The node's own text, else the text of its first child, else "".
    const wchar_t* GetText() const;
    // The first child of that name (a text node counts as ""), or null.
    LXmlNode* FindChild(const wchar_t* childName) const;
    // The first child of that name, or null; the iterator then walks the others with NextNamed.
    LXmlNode* FirstChildNamed(LXmlChildIterator& iterator, const wchar_t* childName) const;
    // Makes this node a deep copy of other (flag, attributes, children, name, text), with no sibling.
    void CopyFrom(const LXmlNode& other);
    // Frees name, text, attributes, children and the arena.
    void Clear();

    // Reads an XML file (UTF-16 with a byte-order mark, UTF-8, or the ANSI code page) into this node,
    // which becomes a document node that keeps all whitespace. Returns 0 when read, 1 when the task
    // context asked to stop, 2 when the file is missing, too large for the memory left, or unreadable.
    // Syntax errors do not change the result: error (260 characters) holds the first one, or "".
    int LoadFromFile(const wchar_t* path, wchar_t* error, LTaskContext* task = nullptr);
    // Parses text into this node's children. error (260 characters) is cleared first and holds the
    // first syntax error afterwards; the tree keeps everything that could be read.
    void Parse(const wchar_t* source, wchar_t* error);
    // As Parse, asking task for a stop every 512 characters; false when a stop ended the parse.
    bool Parse(const wchar_t* source, wchar_t* error, LTaskContext* task);
    // As Parse on zero-terminated UTF-8 (no byte-order mark), read in place without a UTF-16 copy of
    // the whole text: the same tree, positions and errors as Parse on its UTF-16 text. Bytes that are not
    // valid UTF-8 are converted as LString::AssignUtf8 does and parsed as that text.
    bool ParseUtf8(const char* source, wchar_t* error, LTaskContext* task = nullptr);

    // Appends the node as UTF-8, indented with level tabs (level -1: no indentation) and with CR LF
    // line ends. True when something was written.
    bool WriteIndented(LByteString& output, int level) const;
    // Appends the node as UTF-8 without indentation or line breaks.
    void WriteCompact(LByteString& output) const;
    // Writes every child of this document node (WriteIndented at level -1) to an open file; true when
    // all bytes were written.
    bool SaveChildren(HANDLE file) const;
};
