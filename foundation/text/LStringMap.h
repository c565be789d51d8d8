#pragma once
// LStringMap: ordered map from wide-text keys to owned wide-text values, a red-black tree. The map
// object is the pointer to the root. Keys compare ordinally, code unit by code unit and
// case-sensitively (a null key block counts as ""), so an in-order walk yields ascending ordinal
// order: 'B' before 'a' before 'b'.
#include "foundation/text/LString.h"

#include <cstdint>

struct LStringMapNode {
    LString key;    // owned copy
    LString* value; // owned heap string; may be null
    uint8_t colour; // 1 red, 0 black
    LStringMapNode* left;
    LStringMapNode* right;
    LStringMapNode* parent;
};

class LStringMap {
public:
    LStringMapNode* root = nullptr;

    LStringMap() = default;
    LStringMap(const LStringMap&) = delete;
    LStringMap& operator=(const LStringMap&) = delete;
    ~LStringMap() { FreeTree(); }

    // Stores a heap copy of value under key (a null value is stored as an empty string). An existing
    // key keeps its node and its old value is freed and replaced. A null key does nothing. False,
    // with the map unchanged, when the copies cannot be made.
    bool Set(const wchar_t* key, const wchar_t* value);
    // Inserts a new node without looking for an equal key; an equal key goes to the right, so a
    // repeated key is stored once per insert, in insertion order (the query-string parser's rule).
    bool Insert(const wchar_t* key, const wchar_t* value);
    // Links a node the caller made (key set, value owned or null) into the tree and rebalances: a key
    // not greater than a node's goes to its left, so a repeated key lands before the nodes it
    // equals. The map owns the node from then on (freed with delete). Null does nothing.
    void InsertTextKeyed(LStringMapNode* node);
    // The value of key (the first node met from the root), or null when the key is missing.
    LString* Find(const wchar_t* key) const;
    // The value's characters; "" when the key exists with an empty value block; defaultText when
    // the key is missing.
    const wchar_t* GetText(const wchar_t* key, const wchar_t* defaultText) const;
    // Copies the value of key, or "" when it is missing, into a 260-unit buffer (at most 259 units).
    void CopyText(const wchar_t* key, wchar_t* buffer) const;
    // Frees the tree: left subtree, right subtree, then each node with its key and value.
    void FreeTree();

private:
    bool InsertNode(const wchar_t* key, const wchar_t* value, bool replaceEqual);
    // Hangs a red node under parent (the root when parent is null) and rebalances.
    void Link(LStringMapNode* node, LStringMapNode* parent, bool goLeft);
    void RotateLeft(LStringMapNode* node);
    void RotateRight(LStringMapNode* node);
    void Rebalance(LStringMapNode* node);
};

class LStringMapIterator {
public:
    LStringMapNode* current = nullptr;
    LStringMapNode* const* root = nullptr;

    // Places the iterator on the smallest entry; false for an empty map.
    bool Begin(const LStringMap& map);
    // Moves to the in-order successor; false at the end.
    bool Next();
    // Key and value text of the current entry ("" when it has none).
    const wchar_t* GetKey() const;
    const wchar_t* GetValue() const;
};
