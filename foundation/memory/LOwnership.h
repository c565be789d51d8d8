#pragma once
// Ownership helpers: the polymorphic base LObject, the owned-object entries a window keeps, and the
// delete, replace and delete-and-clear helpers of owning pointer fields. Objects are made with new,
// which takes its memory from LMalloc, and destroyed with delete.

// Base of objects deleted through their virtual destructor.
class LObject {
public:
    virtual ~LObject() = default;
};

// One entry of a window's owned-object list: deleting the entry deletes what it holds. Entries of
// other kinds (held windows, held dialogs) derive from it and delete their object in their own
// destructor.
class LOwnedNode : public LObject {
public:
    LOwnedNode* next = nullptr;
};

class LOwnedObjectNode : public LOwnedNode {
public:
    LObject* object = nullptr;

    explicit LOwnedObjectNode(LObject* held) : object(held) {}
    ~LOwnedObjectNode() override { delete object; }

    // Links a new entry holding object at the head of a window's list. Null when the entry cannot
    // be allocated; the object then stays with the caller.
    static LOwnedObjectNode* AddToWindow(LOwnedNode*& listHead, LObject* object);
};

// Deletes every entry of a window's list (and so every object held); the head becomes null.
void DeleteOwnedNodeList(LOwnedNode*& listHead);

// Destroys and frees the object when the pointer is not null; the pointer itself is left as it is.
template <typename T>
void DeleteOwned(T* object)
{
    delete object;
}

// Stores newObject in held, destroying the object held before, unless both are the same pointer.
template <typename T>
void ReplaceOwned(T*& held, T* newObject)
{
    if (newObject == held)
        return;
    T* old = held;
    held = newObject;
    delete old;
}

// Destroys and frees the held object, then clears the pointer.
template <typename T>
void DeleteOwnedAndClear(T*& held)
{
    T* old = held;
    held = nullptr;
    delete old;
}

// Move between owning pointer fields: destroys the object target holds, hands it source's object and
// clears source. Given the same field twice it does nothing.
template <typename T>
void AssignOwnedObject(T*& target, T*& source)
{
    if (&target == &source)
        return;
    T* taken = source;
    source = nullptr;
    ReplaceOwned(target, taken);
}

// ReplaceOwned for pointers to LObject: the old object goes through its virtual destructor.
void ResetOwnedObject(LObject*& held, LObject* newObject);
