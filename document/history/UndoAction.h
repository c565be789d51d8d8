// Undoable changes: the action interface, named groups of actions and undo lists.
//
// Containers keep their actions newest first through each action's link and own them. A list holds
// an undo position: that many actions from the head are undone, every action behind them is done.
// Lists and groups belong to the user-interface thread and take no lock.
#pragma once

#include <cstdint>

// Size of the name buffers of GetName (259 characters and the terminator).
constexpr uint32_t kUndoNameSize = 260;

class UndoAction {
public:
    UndoAction* next = nullptr; // the next older action of the container, null at the end
    bool savedMark = false;     // the newest done action when the project was last saved

    UndoAction() = default;
    UndoAction(const UndoAction&) = delete;
    UndoAction& operator=(const UndoAction&) = delete;
    virtual ~UndoAction() = default;

    virtual void Undo() = 0;
    virtual void Redo() = 0;
    // Writes the display name into a buffer of kUndoNameSize units, always terminated.
    virtual void GetName(wchar_t* buffer) const = 0;
};

// One named step made of several actions; owns its children.
class UndoActionGroup : public UndoAction {
public:
    wchar_t name[kUndoNameSize] = {};
    UndoAction* head = nullptr; // newest child

    // The name is copied and cut silently at 259 characters; null counts as empty.
    explicit UndoActionGroup(const wchar_t* groupName);
    // Deletes every child, newest first.
    ~UndoActionGroup() override;

    // Reverts the children newest first.
    void Undo() override;
    // Re-applies the children oldest first, the order in which they were added.
    void Redo() override;
    void GetName(wchar_t* buffer) const override;
    // Called before every Add; a group keeps all of its children.
    virtual void DiscardRedo() {}
    // Takes what DiscardRedo would destroy out of the container and hands it over, newest first and
    // linked through next, or null. Callers that hold a lock detach under it and destroy the chain
    // with DeleteUndoChain after leaving it: destroying actions may destroy elements, whose
    // destructors wait for workers that may need the same lock.
    virtual UndoAction* DetachRedo() { return nullptr; }

    // Takes ownership of the action (null is ignored): discards what the container says must go,
    // then makes the action the newest.
    void Add(UndoAction* action);
};

// A stack of actions with an undo position. Nothing is ever trimmed from the old end.
class UndoList : public UndoActionGroup {
public:
    uint32_t undoneCount = 0;            // actions from the head that are undone
    bool savedBeforeEveryAction = false; // saved in a state in which no action of the list was done

    UndoList();

    uint32_t GetCount() const;
    // Action at a position from the head (0 = newest), null when the index is not below the count.
    UndoAction* GetAt(uint32_t index) const;
    // Position from the head, or the count when the action is not in the chain.
    uint32_t IndexOf(const UndoAction* action) const;

    // Reverts the newest done action; nothing when every action is undone.
    void Undo() override;
    // Re-applies the oldest undone action; nothing when none is undone.
    void Redo() override;
    // Destroys the undone actions; the undone count becomes 0.
    void DiscardRedo() override;
    // Unlinks the undone actions; the undone count becomes 0.
    UndoAction* DetachRedo() override;
};

// Deletes every action of a chain linked through next; null is ignored.
void DeleteUndoChain(UndoAction* chain);
