#include "foundation/markup/LJsonTree.h"

#include <cstring>
#include <new>

namespace {

// The node named by the bytes [name, name + length), with the array or object the caller asks for.
const LJsonTreeNode* FindNamed(const LJsonTree* tree, const char* name, size_t length, bool wantArray, bool wantObject)
{
    if (length > 259)
        return nullptr;
    for (const LJsonTreeNode* node = tree->first; node; node = node->next) {
        if (std::strncmp(node->name, name, length) != 0 || node->name[length] != 0)
            continue;
        if ((wantArray && !node->array) || (wantObject && !node->object))
            continue;
        return node;
    }
    return nullptr;
}

} // namespace

LJsonTreeNode::~LJsonTreeNode()
{
    LJsonTree* tree = array;
    while (tree) {
        LJsonTree* next = tree->nextInArray;
        delete tree;
        tree = next;
    }
    delete object;
}

LJsonTree::~LJsonTree()
{
    LJsonTreeNode* node = first;
    while (node) {
        LJsonTreeNode* next = node->next;
        delete node;
        node = next;
    }
}

LJsonTreeNode* LJsonTree::AddNode()
{
    LJsonTreeNode* node = new (std::nothrow) LJsonTreeNode;
    if (!node)
        return nullptr;
    if (m_last)
        m_last->next = node;
    else
        first = node;
    m_last = node;
    return node;
}

void LJsonTree::SetNode(LJsonTreeNode& node, const char* name, const char* value)
{
    size_t n = 0;
    if (name) {
        for (; n < 259 && name[n]; ++n)
            node.name[n] = name[n];
    }
    node.name[n] = 0;
    node.value.Assign(value ? value : "");
}

const LJsonTreeNode* LJsonTree::FindNode(const char* path) const
{
    if (!path)
        return nullptr;
    const LJsonTree* tree = this;
    const char* p = path;
    for (;;) {
        const char* segment = p;
        while (*p && *p != '[' && *p != '/')
            ++p;
        size_t length = size_t(p - segment);
        if (*p == '[') {
            ++p;
            uint32_t index = 0;
            for (; *p >= '0' && *p <= '9'; ++p)
                index = index < 100000000u ? index * 10 + uint32_t(*p - '0') : index;
            if (*p != ']')
                return nullptr;
            ++p;
            if (*p == '/')
                ++p;
            const LJsonTreeNode* node = FindNamed(tree, segment, length, true, false);
            if (!node)
                return nullptr;
            tree = node->array;
            for (; tree && index; --index)
                tree = tree->nextInArray;
            if (!tree || !*p)
                return nullptr;
            continue;
        }
        if (*p == '/' && p[1]) {
            const LJsonTreeNode* node = FindNamed(tree, segment, length, false, true);
            if (!node)
                return nullptr;
            tree = node->object;
            ++p;
            continue;
        }
        return FindNamed(tree, segment, length, false, false);
    }
}

bool LJsonTree::GetText(const char* path, LByteString& out) const
{
    const LJsonTreeNode* node = FindNode(path);
    if (!node) {
        out.Assign("");
        return false;
    }
    out.Assign(node->value);
    if (!out.characters)
        out.Assign("");
    return true;
}

bool LJsonTree::GetTextW(const char* path, LString& out) const
{
    const LJsonTreeNode* node = FindNode(path);
    out.SetText(L"");
    if (!node)
        return false;
    out.AssignUtf8(node->value.Text());
    return true;
}

bool LJsonTree::GetTextW(const char* path, wchar_t out[260]) const
{
    const LJsonTreeNode* node = FindNode(path);
    out[0] = 0;
    if (!node)
        return false;
    LString wide;
    wide.AssignUtf8(node->value.Text());
    uint32_t n = wide.length < 259 ? wide.length : 259;
    std::memcpy(out, wide.Text(), n * sizeof(wchar_t));
    out[n] = 0;
    return true;
}

void LJsonTree::GetAccessToken(LByteString& out) const
{
    GetText("access_token", out);
}
