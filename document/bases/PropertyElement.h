#pragma once
// PropertyElement<P>: the level between Element and every concrete kind. The element keeps all it
// stores in one copyable record of kind P under its own lock, and that record is read and changed
// only whole: GetProperties hands out a copy, SetProperties replaces it and, when asked, records the
// change as one PropertyChangeAction<P>. It also keeps the element's image and implements the erase
// stroke and image operations for every kind.
//
// P needs a default constructor, a deep copy constructor and assignment, and EraseMaskList as a
// base (the record's erase strokes).
#include "document/drawing/DrawTarget.h"
#include "document/bases/Element.h"
#include "document/bases/PropertyChangeAction.h"
#include "document/history/UndoAction.h"
#include "document/strokes/EraseStroke.h"
#include "imaging/LImage.h"

#include <windows.h>

template <typename P>
class PropertyElement : public Element {
public:
    using Properties = P;

    // The record is a copy of the given one.
    explicit PropertyElement(const P& record) : m_record(record) { InitializeCriticalSection(&m_lock); }
    // The record is P's default; the kind sets its own afterwards.
    PropertyElement() : m_record() { InitializeCriticalSection(&m_lock); }
    ~PropertyElement() override { DeleteCriticalSection(&m_lock); }

    // A copy of the record, taken under the lock.
    P GetProperties() const
    {
        Guard guard(m_lock);
        return m_record;
    }

    // Replaces the record. With addUndo, the change is recorded into container, or else into the
    // element's undo list; with neither, or when the action cannot be had, the change is made
    // without a record. Redo actions that the container discards are destroyed after the lock is
    // left: their elements' destructors may wait for render workers that need this lock.
    void SetProperties(const P& record, bool addUndo, UndoActionGroup* container)
    {
        UndoAction* discarded = nullptr;
        {
            Guard guard(m_lock);
            UndoActionGroup* target = container ? container : m_undoList;
            if (addUndo && target) {
                if (auto* action = new PropertyChangeAction<P>(this, m_record, record)) {
                    discarded = target->DetachRedo();
                    target->Add(action);
                }
            }
            m_record = record;
        }
        DeleteUndoChain(discarded);
    }

    UndoList* GetUndoList() const { return m_undoList; }

    void SetUndoList(UndoList* list) override { m_undoList = list; }

    void AddEraseStroke(const EraseStroke& stroke, bool addUndo, UndoActionGroup* container) override
    {
        P copy = GetProperties();
        static_cast<EraseMaskList&>(copy).AddStroke(stroke);
        SetProperties(copy, addUndo, container);
    }

    void AddEraseStrokes(const EraseStroke* const* strokes, uint32_t count, bool addUndo,
                         UndoActionGroup* container) override
    {
        if (!strokes || count == 0)
            return;
        P copy = GetProperties();
        for (uint32_t i = 0; i < count; ++i) {
            if (strokes[i])
                static_cast<EraseMaskList&>(copy).AddStroke(*strokes[i]);
        }
        SetProperties(copy, addUndo, container);
    }

    bool HasEraseStrokes() const override
    {
        Guard guard(m_lock);
        return static_cast<const EraseMaskList&>(m_record).head != nullptr;
    }

    void UpdateEraseStrokes(uint32_t colour, uint8_t alpha) override
    {
        P copy = GetProperties();
        for (EraseStroke* stroke = static_cast<EraseMaskList&>(copy).head; stroke; stroke = stroke->next) {
            stroke->colour = colour;
            stroke->alpha = alpha;
        }
        SetProperties(copy, false, nullptr);
    }

    // Applies the record's erase strokes on the target; on an element-tile target they are moved by
    // (-left, -top) of the element's bounds. The element's own strokes never move.
    int DrawEraseMask(int* status, LTaskContext* task, DrawTarget* target) override
    {
        int local = 0;
        int* result = status ? status : &local;
        P copy = GetProperties();
        EraseMaskList& strokes = copy;
        if (!strokes.head) {
            *result = 0;
            return 0;
        }
        if (target->IsElementTile()) {
            LRectF bounds{};
            GetBounds(bounds);
            strokes.Offset(-bounds.left, -bounds.top);
        }
        return target->DrawEraseMask(result, task, strokes.head);
    }

    // The element's name; the kinds with a fixed text replace it.
    const wchar_t* GetDisplayName() const override { return name; }

    // The image itself, not a copy, taken without the lock.
    LImage& GetImage() override { return m_image; }

    void SetImage(LImage& image) override
    {
        Guard guard(m_lock);
        if (!image.IsValid())
            return;
        m_image.TakeFrom(image);
    }

    // The backdrop copied under the lock, so a render worker never sees it half replaced.
    bool CopyBackdrop(LImage& out) override
    {
        Guard guard(m_lock);
        return m_image.IsValid() && out.CopyFrom(m_image);
    }

    // Takes over the style values of another record of the kind (each kind says which) and stores
    // the result through SetProperties with the undo arguments.
    virtual void ApplyStyleFrom(const P& style, bool addUndo, UndoActionGroup* container) = 0;

protected:
    // Holds the element's lock for a scope.
    class Guard {
    public:
        explicit Guard(CRITICAL_SECTION& lock) : m_held(lock) { EnterCriticalSection(&m_held); }
        ~Guard() { LeaveCriticalSection(&m_held); }
        Guard(const Guard&) = delete;
        Guard& operator=(const Guard&) = delete;

    private:
        CRITICAL_SECTION& m_held;
    };

    UndoList* m_undoList = nullptr; // the project's history; not owned
    P m_record;
    LImage m_image;
    mutable CRITICAL_SECTION m_lock; // guards the record and the image
};
