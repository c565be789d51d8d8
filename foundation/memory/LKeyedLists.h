#pragma once
// Small head-first lists keyed by a number, a wide name or a narrow name, and the counted list with
// 1-based lookup. Nodes come from LMalloc (through new); a failed allocation leaves the list as it
// was and reports false.
#include "foundation/memory/LMemory.h"

#include <cstdint>
#include <cstring>

// {next, key, value}: one value per 32-bit key.
template <typename Value>
class LKeyedList {
public:
    struct Node {
        Node* next;
        uint32_t key;
        Value value;
    };
    Node* head = nullptr;

    LKeyedList() = default;
    LKeyedList(const LKeyedList&) = delete;
    LKeyedList& operator=(const LKeyedList&) = delete;
    ~LKeyedList() { FreeAll(); }

    // Replaces the value of the node with that key, or pushes a new node at the head.
    bool Set(uint32_t key, const Value& value)
    {
        if (Node* node = FindNode(key)) {
            node->value = value;
            return true;
        }
        Node* node = new Node{head, key, value};
        if (!node)
            return false;
        head = node;
        return true;
    }
    Node* FindNode(uint32_t key) const
    {
        for (Node* walk = head; walk; walk = walk->next)
            if (walk->key == key)
                return walk;
        return nullptr;
    }
    void FreeAll()
    {
        while (Node* node = head) {
            head = node->next;
            delete node;
        }
    }
};

// {next, key (260 wide characters), value}, newest first: values are blocks from LMalloc that the
// list owns. The owner locks it where several threads use it.
class LKeyedPointerList {
public:
    struct Node {
        Node* next;
        wchar_t key[260];
        void* value;
    };
    Node* head = nullptr;

    LKeyedPointerList() = default;
    LKeyedPointerList(const LKeyedPointerList&) = delete;
    LKeyedPointerList& operator=(const LKeyedPointerList&) = delete;
    ~LKeyedPointerList();

    // A node with an equal key (ordinal) takes the new value, the old one being freed unless it is
    // the same pointer; otherwise a new node, its key cut to 259 characters, goes to the head.
    // False when that node cannot be allocated (the value then stays with the caller).
    bool Set(const wchar_t* key, void* value);
    // The value of the key, or null.
    void* Find(const wchar_t* key) const;
    // Frees every node and every value.
    void FreeAll();
};

class LObject;

// {next, name (260 bytes), object}, newest first; the list owns the objects.
class LNamedList {
public:
    struct Node {
        Node* next;
        char name[260];
        LObject* object;
    };
    Node* head = nullptr;

    LNamedList() = default;
    LNamedList(const LNamedList&) = delete;
    LNamedList& operator=(const LNamedList&) = delete;
    ~LNamedList();

    // A node with that name (narrow, ordinal) destroys its old object, unless it is the same one,
    // and keeps the new one; otherwise a new node with the name cut at 259 bytes goes to the head.
    // False when that node cannot be allocated (the object then stays with the caller).
    bool Set(const char* name, LObject* object);
    LObject* Find(const char* name) const;
    // Deletes every object and frees every node.
    void FreeAll();
};

// A list that keeps its count beside head and tail; nodes hold a copied payload, a value and 16
// zero bytes. Lookup is by a 1-based index.
template <typename Payload>
class LIndexedList {
public:
    struct Node {
        Node* next;
        Payload payload;
        uint32_t value;
        uint8_t reserved[16];
    };
    Node* head = nullptr;
    Node* tail = nullptr;
    uint32_t count = 0;

    LIndexedList() = default;
    LIndexedList(const LIndexedList&) = delete;
    LIndexedList& operator=(const LIndexedList&) = delete;
    ~LIndexedList() { FreeAll(); }

    // Node at a 1-based index; null for 0 or an index above the count.
    Node* GetAt(uint32_t index) const
    {
        if (index == 0 || index > count)
            return nullptr;
        Node* walk = head;
        while (walk && --index)
            walk = walk->next;
        return walk;
    }
    // Copies the payload at a 1-based index into out; false (out untouched) when there is none.
    bool GetAt(uint32_t index, Payload& out) const
    {
        const Node* node = GetAt(index);
        if (!node)
            return false;
        out = node->payload;
        return true;
    }
    // Appends a node holding a copy of payload and value at the tail.
    bool Append(const Payload& payload, uint32_t value)
    {
        Node* node = new Node{nullptr, payload, value, {}};
        if (!node)
            return false;
        if (tail)
            tail->next = node;
        else
            head = node;
        tail = node;
        ++count;
        return true;
    }
    void FreeAll()
    {
        while (Node* node = head) {
            head = node->next;
            delete node;
        }
        tail = nullptr;
        count = 0;
    }
};
