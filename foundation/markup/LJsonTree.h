// LJsonTree: a light tree of named text values from a JSON answer, queried with slash-separated paths
// in which a segment may carry an index in square brackets ("entries[1]/name").
//
// Each node holds a name, the raw value text (UTF-8), and either an array of trees or an object tree.
#pragma once

#include "foundation/text/LByteString.h"
#include "foundation/text/LString.h"

class LJsonTree;

struct LJsonTreeNode {
    LJsonTreeNode* next = nullptr;
    char name[260] = {};         // at most 259 bytes, UTF-8
    LByteString value;           // the value text, UTF-8
    LJsonTree* array = nullptr;  // first tree of an array value (linked through LJsonTree::nextInArray)
    LJsonTree* object = nullptr; // an object value

    ~LJsonTreeNode();
};

class LJsonTree {
public:
    LJsonTreeNode* first = nullptr;
    LJsonTree* nextInArray = nullptr; // the following tree when this one is an array element

    LJsonTree() = default;
    ~LJsonTree();
    LJsonTree(const LJsonTree&) = delete;
    LJsonTree& operator=(const LJsonTree&) = delete;

    // Appends an empty node; null when out of memory.
    LJsonTreeNode* AddNode();
    // Copies the name (at most 259 bytes) and the value text into a node.
    static void SetNode(LJsonTreeNode& node, const char* name, const char* value);

    // The value text at the path; false and an empty result when the path leads to no node.
    bool GetText(const char* path, LByteString& out) const;
    bool GetTextW(const char* path, LString& out) const;
    bool GetTextW(const char* path, wchar_t out[260]) const;
    // GetText of "access_token"; empty when absent.
    void GetAccessToken(LByteString& out) const;

private:
    const LJsonTreeNode* FindNode(const char* path) const;

    LJsonTreeNode* m_last = nullptr;
};
