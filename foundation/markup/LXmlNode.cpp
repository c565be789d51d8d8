#include "foundation/markup/LXmlNode.h"

#include <cstdarg>
#include <cstring>
#include <cwchar>
#include <new>

#include "foundation/text/LFormat.h"
#include "foundation/memory/LMemory.h"
#include "foundation/text/LStringMap.h"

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

void DeleteChildren(LXmlNode*& first)
{
    LXmlNode* child = first;
    while (child) {
        LXmlNode* following = child->next;
        delete child;
        child = following;
    }
    first = nullptr;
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
    LFree(name);
    LFree(text);
    name = text = nullptr;
    DeleteChildren(firstChild);
    delete attributes;
    attributes = nullptr;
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
    if (!attributes)
        return defaultText;
    return attributes->GetText(attributeName, defaultText);
}

bool LXmlNode::SetAttribute(const wchar_t* attributeName, const wchar_t* value)
{
    if (!attributeName)
        return false;
    if (!attributes) {
        attributes = new (std::nothrow) LStringMap;
        if (!attributes)
            return false;
    }
    return attributes->Set(attributeName, value ? value : L"");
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
    LFree(name);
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
    if (other.attributes) {
        LStringMapIterator it;
        for (bool more = it.Begin(*other.attributes); more; more = it.Next())
            SetAttribute(it.GetKey(), it.GetValue());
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
