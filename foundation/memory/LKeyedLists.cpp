#include "foundation/memory/LKeyedLists.h"

#include "foundation/memory/LOwnership.h"
#include "foundation/text/TextHelpers.h"

LKeyedPointerList::~LKeyedPointerList()
{
    FreeAll();
}

bool LKeyedPointerList::Set(const wchar_t* key, void* value)
{
    for (Node* walk = head; walk; walk = walk->next) {
        if (CompareWideStrings(walk->key, key ? key : L"") == 0) {
            if (walk->value != value) {
                LFree(walk->value);
                walk->value = value;
            }
            return true;
        }
    }
    auto* node = static_cast<Node*>(LMalloc(sizeof(Node)));
    if (!node)
        return false;
    CopyToBufferW(node->key, key ? key : L"", 260);
    node->value = value;
    node->next = head;
    head = node;
    return true;
}

void* LKeyedPointerList::Find(const wchar_t* key) const
{
    for (Node* walk = head; walk; walk = walk->next)
        if (CompareWideStrings(walk->key, key ? key : L"") == 0)
            return walk->value;
    return nullptr;
}

void LKeyedPointerList::FreeAll()
{
    while (Node* node = head) {
        head = node->next;
        LFree(node->value);
        LFree(node);
    }
}

LNamedList::~LNamedList()
{
    FreeAll();
}

bool LNamedList::Set(const char* name, LObject* object)
{
    for (Node* walk = head; walk; walk = walk->next) {
        if (CompareTextA(walk->name, name ? name : "") == 0) {
            if (walk->object != object) {
                delete walk->object;
                walk->object = object;
            }
            return true;
        }
    }
    auto* node = static_cast<Node*>(LMalloc(sizeof(Node)));
    if (!node)
        return false;
    CopyToBufferA(node->name, name ? name : "", 260);
    node->object = object;
    node->next = head;
    head = node;
    return true;
}

LObject* LNamedList::Find(const char* name) const
{
    for (Node* walk = head; walk; walk = walk->next)
        if (CompareTextA(walk->name, name ? name : "") == 0)
            return walk->object;
    return nullptr;
}

void LNamedList::FreeAll()
{
    while (Node* node = head) {
        head = node->next;
        delete node->object;
        LFree(node);
    }
}
