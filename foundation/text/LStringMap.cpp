#include "foundation/text/LStringMap.h"

#include "foundation/text/TextHelpers.h"

#include <new>

namespace {

constexpr uint8_t kRed = 1;
constexpr uint8_t kBlack = 0;

bool IsRed(const LStringMapNode* node)
{
    return node && node->colour == kRed;
}

// A heap copy of text; null when memory runs out (a copy of a non-empty text that lost its block
// counts as failed, so that no value is silently emptied).
LString* CopyValue(const wchar_t* text)
{
    auto* value = new LString(text);
    if (!value)
        return nullptr;
    if (text && text[0] && !value->characters) {
        delete value;
        return nullptr;
    }
    return value;
}

void FreeSubtree(LStringMapNode* node)
{
    while (node) {
        FreeSubtree(node->left);
        LStringMapNode* right = node->right;
        delete node->value;
        delete node;
        node = right;
    }
}

} // namespace

bool LStringMap::Set(const wchar_t* key, const wchar_t* value)
{
    return InsertNode(key, value, true);
}

bool LStringMap::Insert(const wchar_t* key, const wchar_t* value)
{
    return InsertNode(key, value, false);
}

bool LStringMap::InsertNode(const wchar_t* key, const wchar_t* value, bool replaceEqual)
{
    if (!key)
        return false;
    LStringMapNode* parent = nullptr;
    bool goLeft = false;
    for (LStringMapNode* walk = root; walk;) {
        const int order = CompareWideStrings(walk->key.Text(), key);
        if (order == 0 && replaceEqual) {
            LString* copy = CopyValue(value);
            if (!copy)
                return false;
            delete walk->value;
            walk->value = copy;
            return true;
        }
        parent = walk;
        goLeft = order > 0;
        walk = goLeft ? walk->left : walk->right;
    }

    LString* copy = CopyValue(value);
    if (!copy)
        return false;
    auto* node = new LStringMapNode{LString(key), copy, kRed, nullptr, nullptr, parent};
    if (!node || (key[0] && !node->key.characters)) {
        delete node;
        delete copy;
        return false;
    }
    Link(node, parent, goLeft);
    return true;
}

void LStringMap::InsertTextKeyed(LStringMapNode* node)
{
    if (!node)
        return;
    const wchar_t* key = node->key.Text();
    LStringMapNode* parent = nullptr;
    bool goLeft = false;
    for (LStringMapNode* walk = root; walk;) {
        parent = walk;
        goLeft = CompareWideStrings(key, walk->key.Text()) <= 0;
        walk = goLeft ? walk->left : walk->right;
    }
    Link(node, parent, goLeft);
}

void LStringMap::Link(LStringMapNode* node, LStringMapNode* parent, bool goLeft)
{
    node->colour = kRed;
    node->left = nullptr;
    node->right = nullptr;
    node->parent = parent;
    if (!parent)
        root = node;
    else if (goLeft)
        parent->left = node;
    else
        parent->right = node;
    Rebalance(node);
}

void LStringMap::RotateLeft(LStringMapNode* node)
{
    LStringMapNode* pivot = node->right;
    node->right = pivot->left;
    if (pivot->left)
        pivot->left->parent = node;
    pivot->parent = node->parent;
    if (!node->parent)
        root = pivot;
    else if (node == node->parent->left)
        node->parent->left = pivot;
    else
        node->parent->right = pivot;
    pivot->left = node;
    node->parent = pivot;
}

void LStringMap::RotateRight(LStringMapNode* node)
{
    LStringMapNode* pivot = node->left;
    node->left = pivot->right;
    if (pivot->right)
        pivot->right->parent = node;
    pivot->parent = node->parent;
    if (!node->parent)
        root = pivot;
    else if (node == node->parent->right)
        node->parent->right = pivot;
    else
        node->parent->left = pivot;
    pivot->right = node;
    node->parent = pivot;
}

void LStringMap::Rebalance(LStringMapNode* node)
{
    while (node != root && IsRed(node->parent)) {
        LStringMapNode* parent = node->parent;
        LStringMapNode* grandparent = parent->parent;
        if (parent == grandparent->left) {
            LStringMapNode* uncle = grandparent->right;
            if (IsRed(uncle)) {
                parent->colour = kBlack;
                uncle->colour = kBlack;
                grandparent->colour = kRed;
                node = grandparent;
                continue;
            }
            if (node == parent->right) {
                node = parent;
                RotateLeft(node);
                parent = node->parent;
            }
            parent->colour = kBlack;
            grandparent->colour = kRed;
            RotateRight(grandparent);
        } else {
            LStringMapNode* uncle = grandparent->left;
            if (IsRed(uncle)) {
                parent->colour = kBlack;
                uncle->colour = kBlack;
                grandparent->colour = kRed;
                node = grandparent;
                continue;
            }
            if (node == parent->left) {
                node = parent;
                RotateRight(node);
                parent = node->parent;
            }
            parent->colour = kBlack;
            grandparent->colour = kRed;
            RotateLeft(grandparent);
        }
    }
    root->colour = kBlack;
    root->parent = nullptr;
}

LString* LStringMap::Find(const wchar_t* key) const
{
    if (!key)
        return nullptr;
    for (LStringMapNode* walk = root; walk;) {
        const int order = CompareWideStrings(walk->key.Text(), key);
        if (order == 0)
            return walk->value;
        walk = order > 0 ? walk->left : walk->right;
    }
    return nullptr;
}

const wchar_t* LStringMap::GetText(const wchar_t* key, const wchar_t* defaultText) const
{
    for (LStringMapNode* walk = root; key && walk;) {
        const int order = CompareWideStrings(walk->key.Text(), key);
        if (order == 0)
            return walk->value ? walk->value->Text() : L"";
        walk = order > 0 ? walk->left : walk->right;
    }
    return defaultText;
}

void LStringMap::CopyText(const wchar_t* key, wchar_t* buffer) const
{
    const LString* value = Find(key);
    CopyToBufferW(buffer, value ? value->Text() : L"", 260);
}

void LStringMap::FreeTree()
{
    FreeSubtree(root);
    root = nullptr;
}

bool LStringMapIterator::Begin(const LStringMap& map)
{
    root = &map.root;
    current = map.root;
    while (current && current->left)
        current = current->left;
    return current != nullptr;
}

bool LStringMapIterator::Next()
{
    if (!current)
        return false;
    if (current->right) {
        current = current->right;
        while (current->left)
            current = current->left;
        return true;
    }
    LStringMapNode* child = current;
    current = current->parent;
    while (current && child == current->right) {
        child = current;
        current = current->parent;
    }
    return current != nullptr;
}

const wchar_t* LStringMapIterator::GetKey() const
{
    return current ? current->key.Text() : L"";
}

const wchar_t* LStringMapIterator::GetValue() const
{
    return current && current->value ? current->value->Text() : L"";
}
