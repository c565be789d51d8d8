#include "foundation/markup/LXmlNode.h"

#include <cstdarg>
#include <cstring>
#include <cwchar>
#include <new>

#include "foundation/markup/XmlNodeArenas.h"
#include "foundation/memory/LMemory.h"
#include "foundation/text/LFormat.h"
#include "foundation/text/TextHelpers.h"

namespace {

// A heap copy of a text (null for null or when out of memory).
wchar_t* CopyText(const wchar_t* source)
{
    if (!source)
        return nullptr;
    size_t bytes = (std::wcslen(source) + 1) * sizeof(wchar_t);
    auto* copy = static_cast<wchar_t*>(LMalloc(bytes));
    if (copy)
        std::memcpy(copy, source, bytes);
    return copy;
}

bool NameEquals(const wchar_t* nodeName, const wchar_t* wanted)
{
    return std::wcscmp(nodeName ? nodeName : L"", wanted ? wanted : L"") == 0;
}

// Deletes a child list: heap nodes with delete, arena nodes by their destructor alone (their memory
// goes with the arena).
void DeleteChildren(LXmlNode*& first)
{
    LXmlNode* child = first;
    while (child) {
        LXmlNode* following = child->next;
        if (child->placement & kXmlNodeInArena)
            child->~LXmlNode();
        else
            delete child;
        child = following;
    }
    first = nullptr;
}

void FreeAttributes(LXmlAttribute*& first)
{
    LXmlAttribute* attribute = first;
    while (attribute) {
        LXmlAttribute* following = attribute->next;
        if (attribute->OnHeap())
            LFree(attribute);
        attribute = following;
    }
    first = nullptr;
}

// A heap attribute: the record and both texts in one block; null when out of memory.
LXmlAttribute* NewAttribute(const wchar_t* name, const wchar_t* value)
{
    size_t nameUnits = std::wcslen(name) + 1;
    size_t valueUnits = std::wcslen(value) + 1;
    auto* attribute =
            static_cast<LXmlAttribute*>(LMalloc(sizeof(LXmlAttribute) + (nameUnits + valueUnits) * sizeof(wchar_t)));
    if (!attribute)
        return nullptr;
    attribute->next = nullptr;
    attribute->name = reinterpret_cast<wchar_t*>(attribute + 1);
    attribute->value = attribute->name + nameUnits;
    std::memcpy(attribute->name, name, nameUnits * sizeof(wchar_t));
    std::memcpy(attribute->value, value, valueUnits * sizeof(wchar_t));
    return attribute;
}

} // namespace

bool LXmlChildIterator::NextNamed()
{
    if (!current)
        return false;
    for (current = current->next; current; current = current->next) {
        if (NameEquals(current->name, name))
            return true;
    }
    return false;
}

LXmlNode::~LXmlNode()
{
    Clear();
}

void LXmlNode::Clear()
{
    if (!(placement & kXmlNameInArena))
        LFree(name);
    if (!(placement & kXmlTextInArena))
        LFree(text);
    name = text = nullptr;
    placement &= kXmlNodeInArena | kXmlOwnsArena;
    DeleteChildren(firstChild);
    FreeAttributes(attributes);
    // Last: the children and attributes may live in it.
    FreeXmlArena(*this);
}

LXmlNode& LXmlNode::operator=(const LXmlNode& other)
{
    if (this != &other) {
        Clear();
        CopyFrom(other);
    }
    return *this;
}

const wchar_t* LXmlNode::GetAttribute(const wchar_t* attributeName, const wchar_t* defaultText) const
{
    if (!attributeName)
        return defaultText;
    for (const LXmlAttribute* attribute = attributes; attribute; attribute = attribute->next) {
        int order = CompareWideStrings(attribute->name, attributeName);
        if (order == 0)
            return attribute->value;
        if (order > 0)
            break;
    }
    return defaultText;
}

bool LXmlNode::SetAttribute(const wchar_t* attributeName, const wchar_t* value)
{
    if (!attributeName)
        return false;
    LXmlAttribute* made = NewAttribute(attributeName, value ? value : L"");
    if (!made)
        return false;
    // In name order; an attribute of the same name is replaced.
    LXmlAttribute** link = &attributes;
    while (*link) {
        int order = CompareWideStrings((*link)->name, attributeName);
        if (order == 0) {
            LXmlAttribute* old = *link;
            made->next = old->next;
            *link = made;
            if (old->OnHeap())
                LFree(old);
            return true;
        }
        if (order > 0)
            break;
        link = &(*link)->next;
    }
    made->next = *link;
    *link = made;
    return true;
}

bool LXmlNode::SetAttributeFormat(const wchar_t* attributeName, const wchar_t* format, ...)
{
    wchar_t value[260];
    va_list arguments;
    va_start(arguments, format);
    FormatToBufferV(value, format, arguments);
    va_end(arguments);
    return SetAttribute(attributeName, value);
}

bool LXmlNode::SetName(const wchar_t* newName)
{
    wchar_t* copy = CopyText(newName);
    if (newName && !copy)
        return false;
    if (!(placement & kXmlNameInArena))
        LFree(name);
    placement &= uint8_t(~kXmlNameInArena);
    name = copy;
    return true;
}

bool LXmlNode::SetText(const wchar_t* newText)
{
    DeleteChildren(firstChild);
    LXmlNode* node = new (std::nothrow) LXmlNode;
    if (!node)
        return false;
    node->text = CopyText(newText ? newText : L"");
    if (!node->text) {
        delete node;
        return false;
    }
    AppendChild(node);
    return true;
}

bool LXmlNode::AppendText(const wchar_t* newText)
{
    LXmlNode* node = new (std::nothrow) LXmlNode;
    if (!node)
        return false;
    node->text = CopyText(newText ? newText : L"");
    if (!node->text) {
        delete node;
        return false;
    }
    AppendChild(node);
    node->keepWhitespace = 1;
    return true;
}

void LXmlNode::AppendChild(LXmlNode* node)
{
    if (!node)
        return;
    node->next = nullptr;
    node->keepWhitespace = keepWhitespace;
    LXmlNode** link = &firstChild;
    while (*link)
        link = &(*link)->next;
    *link = node;
}

const wchar_t* LXmlNode::GetText() const
{
    if (text)
        return text;
    if (firstChild && firstChild->text)
        return firstChild->text;
    return L"";
}

LXmlNode* LXmlNode::FindChild(const wchar_t* childName) const
{
    for (LXmlNode* child = firstChild; child; child = child->next) {
        if (NameEquals(child->name, childName))
            return child;
    }
    return nullptr;
}

LXmlNode* LXmlNode::FirstChildNamed(LXmlChildIterator& iterator, const wchar_t* childName) const
{
    iterator.name = childName;
    iterator.current = FindChild(childName);
    return iterator.current;
}

void LXmlNode::CopyFrom(const LXmlNode& other)
{
    if (this == &other)
        return;
    Clear();
    next = nullptr;
    keepWhitespace = other.keepWhitespace;
    name = CopyText(other.name);
    text = CopyText(other.text);
    // Already in name order: each copy goes to the end; one that cannot be allocated is left out.
    LXmlAttribute** tail = &attributes;
    for (const LXmlAttribute* attribute = other.attributes; attribute; attribute = attribute->next) {
        LXmlAttribute* copy = NewAttribute(attribute->name, attribute->value);
        if (copy) {
            *tail = copy;
            tail = &copy->next;
        }
    }
    // Children are copied in order; one that cannot be allocated is left out.
    LXmlNode** link = &firstChild;
    for (const LXmlNode* child = other.firstChild; child; child = child->next) {
        LXmlNode* copy = new (std::nothrow) LXmlNode;
        if (!copy)
            continue;
        copy->CopyFrom(*child);
        *link = copy;
        link = &copy->next;
    }
}
